#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnek {

// The protocol a hub speaks, which its address's scheme names.
enum class HubProtocol { Nmdc, Adc };

// A hub's address as the operator types it into the address field or a hub
// names it in a redirect: "host", "host:port", "[IPv6]:port", a bare IPv6
// address, or any of these behind "dchub://" or "nmdc://", or behind
// "nmdcs://" for a hub that speaks only TLS, or behind "adc://" for an ADC
// hub, or "adcs://" for an ADC hub over TLS (a trailing "/" and what follows
// it is dropped, as clients write links that way). A TLS address may name the
// hub's certificate in its query, "adcs://host:port/?kp=SHA256/<Base32>": the
// keyprint, the SHA-256 of the certificate's DER form, which is then the one
// certificate the bot accepts from the hub.
struct HubAddress {
  std::string host;                   // without the brackets of an IPv6 address
  std::optional<std::uint16_t> port;  // none when the address names no port
  bool tls = false;                   // "nmdcs://" or "adcs://": the connection is encrypted
  HubProtocol protocol = HubProtocol::Nmdc;
  // "SHA256/" and the hash in upper-case Base32 without padding; empty when
  // the address names no keyprint.
  std::string keyprint;
};

// The keyprint of a certificate whose SHA-256 is given as upper- or
// lower-case hexadecimal pairs, with or without ":" between them, as the
// transport reports it ("SHA256/<Base32>"); empty for a text that is no
// SHA-256.
std::string KeyprintOfFingerprint(std::string_view fingerprint);

struct HubAddressReading {
  std::optional<HubAddress> address;
  std::string error;  // why the text is no address the bot can connect to
};

// The port every NMDC hub listens on unless it says otherwise.
inline constexpr std::uint16_t kDefaultHubPort = 411;

HubAddressReading ReadHubAddress(std::string_view text);

// A port typed on its own (the port field): a number from 1 to 65535.
std::optional<std::uint16_t> ReadPortNumber(std::string_view text);

// "host:port", with an IPv6 host in brackets, as the chat and status panes
// show the hub the bot connects to.
std::string ShowHostAndPort(std::string_view host, std::uint16_t port);

// The address field's text for an address whose port goes into the port
// field: the host, in brackets and behind "nmdcs://" for a TLS hub, "adc://"
// for an ADC hub or "adcs://" for one over TLS, with the keyprint after it,
// so that reading the field again gives the same hub.
std::string AddressFieldText(const HubAddress& address);

}  // namespace varnek
