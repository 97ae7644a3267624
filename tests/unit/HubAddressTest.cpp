/*
 * Checks ReadHubAddress, which turns hub address text into a HubAddressReading that holds either
 * an address or an error. The address has a host, an optional port, a TLS flag, a protocol and a
 * keyprint. The file also checks three helpers: ShowHostAndPort, AddressFieldText and
 * KeyprintOfFingerprint. Table-driven cases pin every accepted form and every refusal, and each
 * refusal's error is matched only as a fragment. A round-trip test requires AddressFieldText's
 * output to read back as the same hub without a port. The last test requires colon-separated and
 * plain hexadecimal SHA-256 text to give kKeyprint.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/hub/HubAddress.h"

namespace varnek {
namespace {

// The keyprint of the bytes 0 to 31, as a hub's link writes it.
constexpr std::string_view kKeyprint = "SHA256/AAAQEAYEAUDAOCAJBIFQYDIOB4IBCEQTCQKRMFYYDENBWHA5DYPQ";

TEST(HubAddressTest, ReadsEveryFormOfAnAddress) {
  // Fields left out of a row take their defaults, so most rows expect a plain NMDC address with no
  // TLS and no keyprint. A port of std::nullopt means the text named none, as with a trailing
  // colon or a bare scheme.
  struct Case {
    std::string text;
    std::string host;
    std::optional<std::uint16_t> port;
    bool tls = false;
    HubProtocol protocol = HubProtocol::Nmdc;
    std::string keyprint;
  };
  // A std::string copy lets the rows join the keyprint to literals with +, which std::string_view
  // does not offer.
  const std::string kp(kKeyprint);
  const Case cases[] = {
      {"hub.example.org", "hub.example.org", std::nullopt},
      {"hub.example.org:4111", "hub.example.org", 4111},
      {"10.0.0.1:411", "10.0.0.1", 411},
      {"hub.example.org:", "hub.example.org", std::nullopt},
      {"  hub.example.org:4111 ", "hub.example.org", 4111},
      {"dchub://hub.example.org", "hub.example.org", std::nullopt},
      {"dchub://hub.example.org:4111", "hub.example.org", 4111},
      {"DCHUB://hub.example.org:4111/", "hub.example.org", 4111},
      {"nmdc://hub.example.org:412", "hub.example.org", 412},
      {"[::1]:4111", "::1", 4111},
      {"[2001:db8::7]", "2001:db8::7", std::nullopt},
      {"dchub://[2001:db8::7]:411", "2001:db8::7", 411},
      {"2001:db8::7", "2001:db8::7", std::nullopt},
      {"::1", "::1", std::nullopt},
      {"nmdcs://hub.example.org:411", "hub.example.org", 411, true},
      {"NMDCS://[2001:db8::7]:4111/", "2001:db8::7", 4111, true},
      {"nmdcs://hub.example.org", "hub.example.org", std::nullopt, true},
      {"hub_1.example-2.org:411", "hub_1.example-2.org", 411},
      {"[fe80::1%eth0]:411", "fe80::1%eth0", 411},
      {"nmdcs://[fe80::1%br-lan.10]:4111", "fe80::1%br-lan.10", 4111, true},
      {"fe80::1%eth0", "fe80::1%eth0", std::nullopt},
      {"[fe80::1%3]", "fe80::1%3", std::nullopt},
      {"[::ffff:10.0.0.1]:411", "::ffff:10.0.0.1", 411},
      {"adc://hub.example.org:1511", "hub.example.org", 1511, false, HubProtocol::Adc},
      {"ADC://[2001:db8::7]:1511/", "2001:db8::7", 1511, false, HubProtocol::Adc},
      {"adc://hub.example.org", "hub.example.org", std::nullopt, false, HubProtocol::Adc},
      {"adcs://hub.example.org:1511", "hub.example.org", 1511, true, HubProtocol::Adc},
      {"ADCS://[::1]/", "::1", std::nullopt, true, HubProtocol::Adc},
      {"adcs://hub.example.org:1511/?kp=" + kp, "hub.example.org", 1511, true, HubProtocol::Adc, kp},
      // Read in any letter case, kept in ADC's own upper case.
      {"adcs://[::1]:1511/?kp=sha256/aaaqeayeaudaocajbifqydiob4ibceqtcqkrmfyydenbwha5dypq", "::1", 1511, true,
       HubProtocol::Adc, kp},
      {"adcs://hub.example.org:1511/?x=1&kp=" + kp + "&y=2", "hub.example.org", 1511, true, HubProtocol::Adc, kp},
      {"nmdcs://hub.example.org:411/?kp=" + kp, "hub.example.org", 411, true, HubProtocol::Nmdc, kp},
      {"adcs://hub.example.org:1511/?other=kp", "hub.example.org", 1511, true, HubProtocol::Adc},
  };
  for (const Case& c : cases) {
    const HubAddressReading reading = ReadHubAddress(c.text);
    // ASSERT ends the test at the first row that does not read, so the checks below never
    // dereference an empty address; the message carries both the text and the reader's error.
    ASSERT_TRUE(reading.address) << c.text << ": " << reading.error;
    EXPECT_EQ(reading.address->host, c.host) << c.text;
    EXPECT_EQ(reading.address->port, c.port) << c.text;
    EXPECT_EQ(reading.address->tls, c.tls) << c.text;
    EXPECT_EQ(reading.address->protocol, c.protocol) << c.text;
    // Rows with no kp parameter, or with kp only as the value of another key as in "?other=kp",
    // expect an empty keyprint.
    EXPECT_EQ(reading.address->keyprint, c.keyprint) << c.text;
  }
}

TEST(HubAddressTest, RefusesWhatNoHubCanBeReachedBy) {
  // Each row pairs a refused text with a fragment that must occur in the error. The port rows show
  // that only 1 to 65535 with nothing after the digits passes. The kp rows show that a keyprint
  // needs the "SHA256/" prefix and the exact Base32 length of the hash, with no padding and no
  // character such as 1 that lies outside the Base32 alphabet.
  const std::pair<std::string, std::string> cases[] = {
      {"", "empty"},
      {"   ", "empty"},
      {":4111", "no host"},
      {"dchub://", "no host"},
      {"dchub://:411", "no host"},
      {"hub.example.org:0", "\"0\" is no number from 1 to 65535"},
      {"hub.example.org:65536", "\"65536\" is no number"},
      {"hub.example.org:41x", "\"41x\" is no number"},
      {"hub.example.org:1:2", "\"1:2\" is no number"},
      {"[::1", "no closing"},
      {"[::1]4111", "only \":port\""},
      {"nmdcs://", "no host"},
      {"adcs://", "no host"},
      {"adc://", "no host"},
      // A keyprint that cannot be checked is never left out for trust on
      // first use instead.
      {"adc://hub.example.org:1511/?kp=" + std::string(kKeyprint), "belongs to a TLS address"},
      {"dchub://hub.example.org:411/?kp=" + std::string(kKeyprint), "belongs to a TLS address"},
      {"adcs://hub.example.org:1511/?kp=SHA1/AAAQEAYEAUDAOCAJBIFQYDIOB4IBCEQT", "does not begin with \"SHA256/\""},
      {"adcs://hub.example.org:1511/?kp=", "does not begin"},
      {"adcs://hub.example.org:1511/?kp=SHA256/", "the Base32 of a SHA-256 hash"},
      {"adcs://hub.example.org:1511/?kp=SHA256/AAAQEAYEAUDAOCAJBIFQYDIOB4IBCEQTCQKRMFYYDENBWHA5DY", "SHA-256 hash"},
      {"adcs://hub.example.org:1511/?kp=SHA256/AAAQEAYEAUDAOCAJBIFQYDIOB4IBCEQTCQKRMFYYDENBWHA5DYPQ====",
       "SHA-256 hash"},
      {"adcs://hub.example.org:1511/?kp=SHA256/AAAQEAYEAUDAOCAJBIFQYDIOB4IBCEQTCQKRMFYYDENBWHA5DYP1", "SHA-256 hash"},
      {"http://hub.example.org", "unknown address scheme \"http://\""},
  };
  for (const auto& [text, error] : cases) {
    const HubAddressReading reading = ReadHubAddress(text);
    EXPECT_FALSE(reading.address) << text;
    // Matching with find makes each expected error a substring, so wording around the fragment can
    // change freely; EXPECT rather than ASSERT lets every failing row report.
    EXPECT_NE(reading.error.find(error), std::string::npos) << text << ": " << reading.error;
  }
}

TEST(HubAddressTest, ShowsAnIpv6HostInBrackets) {
  EXPECT_EQ(ShowHostAndPort("hub.example.org", 411), "hub.example.org:411");
  // Only the IPv6 literal is bracketed, so the colon before the port cannot be read as part of the
  // host.
  EXPECT_EQ(ShowHostAndPort("::1", 4111), "[::1]:4111");
}

// The host ends up in the certificate store's key and in the panes: what
// could break a line of the settings file or pass for another key there is
// refused before any connection, whichever way the address came.
TEST(HubAddressTest, RefusesHostsThatHoldWhatNoHostNameHolds) {
  // The rows pin what a host may not hold: control characters, named by hex code, and the
  // characters "=", "[", "]", space, ";", "#", and "%" outside an IPv6 zone. Brackets may enclose
  // only an IPv6 address. A zone id may not be empty, hold "/", "%" or "=", or run to 16
  // characters, while the earlier test accepts "eth0", "3" and "br-lan.10".
  const std::pair<std::string, std::string> cases[] = {
      {"nmdcs://[::1%a\r\n[Injected\r\nk=v\r\nz]:4111", "control character (0x0D)"},
      {"nmdcs://[::1%a=b]:4111", "the zone id \"a=b\" is no interface name"},
      {"hub\x01.example.org:411", "control character (0x01)"},
      {"hub.example.org\t:411", "control character (0x09)"},
      {"hub\x7F.example.org", "control character (0x7F)"},
      {"hub\nexample.org:411", "control character (0x0A)"},
      {"hub=x.example.org:411", "holds \"=\""},
      {"dchub://a=b:411", "holds \"=\""},
      {"hub[1].example.org:411", "holds \"[\""},
      {"hub]:411", "holds \"]\""},
      {"[[::1]:411", "\"[::1\" is no IPv6 address"},
      {"[::1]]:411", "only \":port\""},
      {"[hub.example.org]:411", "only an IPv6 address stands in brackets"},
      {"hub example.org:411", "holds a space"},
      {"[::1 ]:411", "holds a space"},
      {";hub.example.org:411", "holds \";\""},
      {"#hub.example.org:411", "holds \"#\""},
      {"hub%eth0:411", "holds \"%\""},
      {"[fe80::1%]:411", "the zone id \"\" is no interface name"},
      {"[fe80::1%eth/0]:411", "the zone id \"eth/0\""},
      {"[fe80::1%eth0%1]:411", "the zone id \"eth0%1\""},
      {"[fe80::1%abcdefghijklmnop]:411", "the zone id \"abcdefghijklmnop\""},
      {"fe80::1%a=b", "the zone id \"a=b\""},
      {"[fe80::g1%eth0]:411", "\"fe80::g1\" is no IPv6 address"},
  };
  for (const auto& [text, error] : cases) {
    const HubAddressReading reading = ReadHubAddress(text);
    EXPECT_FALSE(reading.address) << text;
    EXPECT_NE(reading.error.find(error), std::string::npos) << text << ": " << reading.error;
  }
}

// A redirect's target goes into the address field without its port: read
// again, the field must name the same host and keep the encryption.
TEST(HubAddressTest, TheAddressFieldTextReadsBackAsTheSameHub) {
  // Rows fill host, port, tls, protocol and keyprint in that order; the port is set only to show
  // that AddressFieldText drops it.
  const HubAddress addresses[] = {
      {"hub.example.org", 4111, false},
      {"hub.example.org", 4111, true},
      {"2001:db8::7", 411, false},
      {"2001:db8::7", 411, true},
      {"fe80::1%eth0", 411, false},
      {"fe80::1%eth0", 411, true},
      {"hub.example.org", 1511, false, HubProtocol::Adc},
      {"2001:db8::7", 1511, false, HubProtocol::Adc},
      {"hub.example.org", 1511, true, HubProtocol::Adc},
      {"2001:db8::7", 1511, true, HubProtocol::Adc, std::string(kKeyprint)},
      {"hub.example.org", 411, true, HubProtocol::Nmdc, std::string(kKeyprint)},
  };
  for (const HubAddress& address : addresses) {
    const std::string field = AddressFieldText(address);
    const HubAddressReading reading = ReadHubAddress(field);
    ASSERT_TRUE(reading.address) << field << ": " << reading.error;
    EXPECT_EQ(reading.address->host, address.host) << field;
    EXPECT_EQ(reading.address->tls, address.tls) << field;
    EXPECT_EQ(reading.address->protocol, address.protocol) << field;
    EXPECT_EQ(reading.address->keyprint, address.keyprint) << field;
    // The field text carries no port, so the reading has none, while host, TLS, protocol and
    // keyprint must all survive the round trip.
    EXPECT_EQ(reading.address->port, std::nullopt) << field;
  }
}

// The transport reports a certificate's SHA-256 as hexadecimal pairs.
TEST(HubAddressTest, AFingerprintGivesTheKeyprintOfTheSameHash) {
  // colons becomes "00:01:...:1F", 32 pairs and 31 colons making 95 characters; plain holds the
  // same pairs without separators, 64 characters.
  std::string colons;
  std::string plain;
  for (int byte = 0; byte < 32; ++byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    // For byte 26, 26 >> 4 = 1 and 26 & 0x0F = 10, giving the pair "1A".
    const std::string pair{kDigits[byte >> 4], kDigits[byte & 0x0F]};
    colons += (byte == 0 ? "" : ":") + pair;
    plain += pair;
  }
  EXPECT_EQ(KeyprintOfFingerprint(colons), kKeyprint);
  EXPECT_EQ(KeyprintOfFingerprint(plain), kKeyprint);
  // The wrong inputs are: empty text; 31 bytes after "00:" is dropped; 33 bytes with ":20" added;
  // the last pair "1F" replaced by the non-hex "0G"; and a lone trailing "1" left by cutting the
  // last character. Each must give an empty keyprint, never a partial one.
  for (const std::string& wrong :
       {std::string(), colons.substr(3), colons + ":20", colons.substr(0, 93) + "0G", colons.substr(0, 94)}) {
    EXPECT_EQ(KeyprintOfFingerprint(wrong), "") << wrong;
  }
}

}  // namespace
}  // namespace varnek
