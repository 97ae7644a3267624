#include "core/hub/HubAddress.h"

#include <algorithm>
#include <vector>

#include "core/text/Ascii.h"
#include "core/text/Base32.h"

namespace varnek {
namespace {

constexpr std::string_view kTlsScheme = "nmdcs://";
constexpr std::string_view kAdcScheme = "adc://";
constexpr std::string_view kAdcTlsScheme = "adcs://";

struct Scheme {
  std::string_view prefix;
  bool tls = false;
  HubProtocol protocol = HubProtocol::Nmdc;
};

// The schemes the bot speaks.
constexpr Scheme kSchemes[] = {
    {"dchub://"},
    {"nmdc://"},
    {kTlsScheme, true},
    {kAdcScheme, false, HubProtocol::Adc},
    {kAdcTlsScheme, true, HubProtocol::Adc},
};

// The keyprint's hash is SHA-256, the only one ADC names for it.
constexpr std::string_view kKeyprintPrefix = "SHA256/";
constexpr std::size_t kSha256Bytes = 32;

HubAddressReading Refuse(std::string error) {
  return {std::nullopt, std::move(error)};
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// Hexadecimal groups, colons and the dotted IPv4 end an IPv6 address may
// have; a name with two colons ("hub:1:2") is a host with a bad port.
bool LooksLikeIpv6(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
  });
}

// The same, with the zone id a link-local address may carry ("fe80::1%eth0"),
// whatever the zone id holds: the host's own check judges it.
bool LooksLikeIpv6WithZone(std::string_view text) {
  return LooksLikeIpv6(text.substr(0, text.find('%')));
}

bool IsAsciiLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Linux names an interface with at most 15 bytes (IFNAMSIZ less its end);
// Windows names a zone by its number.
constexpr std::size_t kMaxZoneIdLength = 15;

// A zone id names a network interface: letters, digits, "-", "_" and ".".
bool IsInterfaceName(std::string_view zone) {
  return !zone.empty() && zone.size() <= kMaxZoneIdLength && std::all_of(zone.begin(), zone.end(), [](char c) {
    return IsAsciiLetterOrDigit(c) || c == '-' || c == '_' || c == '.';
  });
}

// A host name holds letters, digits, "-", "_" and "."; a byte above ASCII
// passes for a name in the hub's code page, which the resolver judges.
bool IsNameCharacter(char c) {
  return IsAsciiLetterOrDigit(c) || c == '-' || c == '_' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// 0 to 15 for a hexadecimal digit of either case, -1 for any other character.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

std::string ByteCode(char c) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  return {'0', 'x', kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

// Why the host is none the bot connects to, or nothing. The host ends up in
// the certificate store's key and in the panes, so what could not stand
// there as it is (a line break, "=", a bracket) never gets so far. A text
// that holds a control character is not repeated.
std::optional<std::string> HostRefusal(std::string_view host) {
  for (const char c : host) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      return "the host holds a control character (" + ByteCode(c) + ")";
    }
  }
  if (host.find(' ') != std::string_view::npos) {
    return std::string("the host holds a space");
  }
  if (host.find(':') != std::string_view::npos) {
    const std::size_t percent = host.find('%');
    const std::string_view address = host.substr(0, percent);
    if (!LooksLikeIpv6(address)) {
      return "\"" + std::string(address) + "\" is no IPv6 address";
    }
    if (percent != std::string_view::npos && !IsInterfaceName(host.substr(percent + 1))) {
      return "the zone id \"" + std::string(host.substr(percent + 1)) +
             "\" is no interface name (1 to 15 letters, digits, \"-\", \"_\" or \".\")";
    }
    return std::nullopt;
  }
  const auto wrong = std::find_if_not(host.begin(), host.end(), IsNameCharacter);
  if (wrong != host.end()) {
    return "the host \"" + std::string(host) + "\" holds \"" + std::string(1, *wrong) + "\", which no host name holds";
  }
  return std::nullopt;
}

// Takes off a known scheme and tells whether it asks for TLS and which
// protocol it names, leaving the host and port in `text` and what follows
// them ("/?kp=...") in `rest`; a scheme the bot does not speak is an error.
std::optional<std::string> StripScheme(std::string_view& text, std::string_view& rest, bool& tls,
                                       HubProtocol& protocol) {
  const std::size_t separator = text.find("://");
  if (separator == std::string_view::npos) {
    return std::nullopt;
  }
  for (const Scheme& scheme : kSchemes) {
    if (AsciiEqualsIgnoreCase(text.substr(0, scheme.prefix.size()), scheme.prefix)) {
      tls = scheme.tls;
      protocol = scheme.protocol;
      text.remove_prefix(scheme.prefix.size());
      // A link may carry a path ("dchub://host:411/"); the hub is before it.
      const std::size_t slash = std::min(text.find('/'), text.size());
      rest = text.substr(slash);
      text = text.substr(0, slash);
      return std::nullopt;
    }
  }
  return "unknown address scheme \"" + std::string(text.substr(0, separator + 3)) + "\"";
}

// The value of the query's "kp" parameter ("/?kp=SHA256/...&other=..."), or
// nothing when the link's query names none.
std::optional<std::string_view> KeyprintParameter(std::string_view rest) {
  const std::size_t question = rest.find('?');
  if (question == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view query = rest.substr(question + 1);
  while (!query.empty()) {
    const std::size_t amp = std::min(query.find('&'), query.size());
    const std::string_view parameter = query.substr(0, amp);
    if (parameter.starts_with("kp=")) {
      return parameter.substr(3);
    }
    query.remove_prefix(std::min(amp + 1, query.size()));
  }
  return std::nullopt;
}

// "SHA256/" and the Base32 of 32 bytes, in its one upper-case form; the
// text itself is not repeated in the refusal, as it may hold anything.
HubAddressReading WithKeyprint(HubAddressReading reading, std::string_view keyprint) {
  if (!reading.address->tls) {
    return Refuse("a keyprint (kp=) belongs to a TLS address (adcs:// or nmdcs://) only");
  }
  if (!AsciiEqualsIgnoreCase(keyprint.substr(0, kKeyprintPrefix.size()), kKeyprintPrefix)) {
    return Refuse("the keyprint (kp=) does not begin with \"SHA256/\", the only hash the bot checks");
  }
  const auto hash = DecodeBase32(keyprint.substr(kKeyprintPrefix.size()));
  if (!hash || hash->size() != kSha256Bytes) {
    return Refuse("the keyprint (kp=) is no \"SHA256/\" followed by the Base32 of a SHA-256 hash (52 letters)");
  }
  reading.address->keyprint = std::string(kKeyprintPrefix) + EncodeBase32(*hash);
  return reading;
}

// The port after a host: empty means none named.
HubAddressReading WithPort(std::string host, std::string_view port) {
  if (host.empty()) {
    return Refuse("the address names no host");
  }
  if (auto refusal = HostRefusal(host)) {
    return Refuse(std::move(*refusal));
  }
  if (port.empty()) {
    return {HubAddress{std::move(host), std::nullopt}, {}};
  }
  const auto number = ReadPortNumber(port);
  if (!number) {
    return Refuse("the port \"" + std::string(port) + "\" is no number from 1 to 65535");
  }
  return {HubAddress{std::move(host), number}, {}};
}

std::string ShowHost(std::string_view host) {
  if (host.find(':') != std::string_view::npos) {
    return "[" + std::string(host) + "]";
  }
  return std::string(host);
}

// The host and port after the scheme.
HubAddressReading ReadHostAndPort(std::string_view text) {
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) {
      return Refuse("the IPv6 address has no closing \"]\"");
    }
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) {
      return Refuse("only \":port\" may follow the \"]\" of an IPv6 address");
    }
    const std::string_view inside = text.substr(1, close - 1);
    if (!inside.empty() && inside.find(':') == std::string_view::npos) {
      return Refuse("only an IPv6 address stands in brackets");
    }
    return WithPort(std::string(inside), rest.empty() ? rest : rest.substr(1));
  }
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    return WithPort(std::string(text), {});
  }
  // Two colons or more without brackets: a bare IPv6 address, no port.
  if (text.find(':', colon + 1) != std::string_view::npos && LooksLikeIpv6WithZone(text)) {
    return WithPort(std::string(text), {});
  }
  return WithPort(std::string(text.substr(0, colon)), text.substr(colon + 1));
}

}  // namespace

std::optional<std::uint16_t> ReadPortNumber(std::string_view text) {
  if (text.empty() || text.size() > 5 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int value = 0;
  for (const char c : text) {
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

HubAddressReading ReadHubAddress(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty()) {
    return Refuse("the address is empty");
  }
  bool tls = false;
  HubProtocol protocol = HubProtocol::Nmdc;
  std::string_view rest;
  if (auto refusal = StripScheme(text, rest, tls, protocol)) {
    return Refuse(std::move(*refusal));
  }
  HubAddressReading reading = ReadHostAndPort(text);
  if (!reading.address) {
    return reading;
  }
  reading.address->tls = tls;
  reading.address->protocol = protocol;
  if (const auto keyprint = KeyprintParameter(rest)) {
    return WithKeyprint(std::move(reading), *keyprint);
  }
  return reading;
}

std::string KeyprintOfFingerprint(std::string_view fingerprint) {
  std::vector<std::uint8_t> bytes;
  int high = -1;
  for (const char c : fingerprint) {
    if (c == ':') {
      continue;
    }
    const int digit = HexDigitValue(c);
    if (digit < 0) {
      return {};
    }
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
      high = -1;
    }
  }
  if (high >= 0 || bytes.size() != kSha256Bytes) {
    return {};
  }
  return std::string(kKeyprintPrefix) + EncodeBase32(bytes);
}

std::string ShowHostAndPort(std::string_view host, std::uint16_t port) {
  return ShowHost(host) + ":" + std::to_string(port);
}

std::string AddressFieldText(const HubAddress& address) {
  std::string text;
  if (address.protocol == HubProtocol::Adc) {
    text = std::string(address.tls ? kAdcTlsScheme : kAdcScheme) + ShowHost(address.host);
  } else if (!address.tls) {
    return address.host;  // a bare IPv6 address reads back as one
  } else {
    text = std::string(kTlsScheme) + ShowHost(address.host);
  }
  if (!address.keyprint.empty()) {
    text += "/?kp=" + address.keyprint;
  }
  return text;
}

}  // namespace varnek
