#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/adc/AdcText.h"

namespace varnek {
namespace {

struct HeaderCase {
  std::string_view line;
  AdcMessage expected;
};

// Lines as uhub 0.4.1 and ncdc 1.23.1 sent them, and the other types.
TEST(ParseAdcMessage, CutsEachTypesHeader) {
  const HeaderCase kCases[] = {
      {"ISUP ADBASE ADTIGR ADPING ADUCMD",
       {.type = 'I', .command = "SUP", .parameters = "ADBASE ADTIGR ADPING ADUCMD"}},
      {"ISID AAAB\n", {.type = 'I', .command = "SID", .parameters = "AAAB"}},
      {"IQUI AAAC", {.type = 'I', .command = "QUI", .parameters = "AAAC"}},
      {"HSUP ADBASE ADTIGR", {.type = 'H', .command = "SUP", .parameters = "ADBASE ADTIGR"}},
      {"BINF AAAC HN1", {.type = 'B', .command = "INF", .source = "AAAC", .parameters = "HN1"}},
      {"BINF AAAC", {.type = 'B', .command = "INF", .source = "AAAC"}},
      {"EMSG AAAC AAAB hi\\sthere PMAAAC",
       {.type = 'E', .command = "MSG", .source = "AAAC", .target = "AAAB", .parameters = "hi\\sthere PMAAAC"}},
      {"DCTM AAAB AAAC ADC/1.0 3000 TOKEN",
       {.type = 'D', .command = "CTM", .source = "AAAB", .target = "AAAC", .parameters = "ADC/1.0 3000 TOKEN"}},
      {"FSCH AAAC +TCP4-NAT0 TRABC",
       {.type = 'F', .command = "SCH", .source = "AAAC", .features = "+TCP4-NAT0", .parameters = "TRABC"}},
      {"CSUP ADBASE", {.type = 'C', .command = "SUP", .parameters = "ADBASE"}},
      {"URES W6AIUW3CLDF6OGHNVE4JPDDJ2P74IWRCF2O36TA SI0",
       {.type = 'U', .command = "RES", .source = "W6AIUW3CLDF6OGHNVE4JPDDJ2P74IWRCF2O36TA", .parameters = "SI0"}},
      {"IGPA", {.type = 'I', .command = "GPA"}},
  };
  for (const HeaderCase& c : kCases) {
    SCOPED_TRACE(c.line);
    const std::optional<AdcMessage> message = ParseAdcMessage(c.line);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->type, c.expected.type);
    EXPECT_EQ(message->command, c.expected.command);
    EXPECT_EQ(message->source, c.expected.source);
    EXPECT_EQ(message->target, c.expected.target);
    EXPECT_EQ(message->features, c.expected.features);
    EXPECT_EQ(message->parameters, c.expected.parameters);
  }
}

TEST(ParseAdcMessage, RefusesWhatIsNoAdcHeader) {
  for (std::string_view line : {
           "",
           "\n",
           "XINF AAAB",      // no such type
           "Binf AAAB",      // command in lower case
           "B1NF AAAB",      // command starting with a digit
           "BIN",            // command too short
           "BINFO AAAB",     // command too long
           "BINF",           // a broadcast without its sender
           "BINF AAA",       // SID too short
           "BINF AAA1 NIx",  // 1 is no Base32 digit
           "BINF  AAAB",     // two spaces
           "EMSG AAAB hi",   // direct without its receiver
           "FSCH AAAB TRX",  // features without + or -
           "UINF AAAB",      // a UDP message names its CID, not a SID
           "$MyINFO $ALL x",
       }) {
    SCOPED_TRACE(line);
    EXPECT_EQ(ParseAdcMessage(line), std::nullopt);
  }
}

TEST(AdcParameters, WalksEveryParameterKeepingEmptyOnes) {
  std::vector<std::string_view> seen;
  AdcParameters walk("ID123  EM DEx\\sy");
  std::string_view parameter;
  while (walk.Next(parameter)) {
    seen.push_back(parameter);
  }
  EXPECT_EQ(seen, (std::vector<std::string_view>{"ID123", "", "EM", "DEx\\sy"}));
  AdcParameters none("");
  EXPECT_FALSE(none.Next(parameter));
}

// A message's fixed parameters come first and may look like names.
TEST(AdcParameters, FindsPositionalAndNamedOnes) {
  const std::string_view quit = "AAAC MSPassword\\sis\\swrong RDadc://elsewhere:411 DI1";
  EXPECT_EQ(PositionalParameter(quit, 0), "AAAC");
  EXPECT_EQ(PositionalParameter(quit, 3), "DI1");
  EXPECT_EQ(PositionalParameter(quit, 4), std::nullopt);
  EXPECT_EQ(NamedParameter(quit, "MS", 1), "Password\\sis\\swrong");
  EXPECT_EQ(NamedParameter(quit, "DI", 1), "1");
  EXPECT_EQ(NamedParameter(quit, "TL", 1), std::nullopt);

  const std::string_view message = "HI PMAAAC";
  EXPECT_EQ(NamedParameter(message, "HI", 1), std::nullopt);
  EXPECT_EQ(NamedParameter(message, "PM", 1), "AAAC");
  EXPECT_EQ(NamedParameter("EM U4 I4127.0.0.1", "U4"), "");
}

TEST(AdcEscapes, RoundTripEveryEscapedCharacter) {
  const struct {
    std::string_view text;
    std::string_view escaped;
  } kCases[] = {
      {"hello world", "hello\\sworld"},
      {"line one\nline two", "line\\sone\\nline\\stwo"},
      {"C:\\share", "C:\\\\share"},
      {"\\s is an escape", "\\\\s\\sis\\san\\sescape"},
      {"", ""},
      {"tab\tand\rreturn stay", "tab\tand\rreturn\\sstay"},
      {"Grüße", "Grüße"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AdcEscape(c.text), c.escaped);
    EXPECT_EQ(AdcUnescape(c.escaped), std::string(c.text));
  }
}

// An escape ADC does not define makes the parameter unreadable instead of
// being guessed at, and the text being built is left as it was.
TEST(AdcEscapes, RefuseUnknownAndCutEscapes) {
  for (std::string_view escaped : {"a\\tb", "trailing\\", "\\", "\\S", "ok\\sthen\\x"}) {
    SCOPED_TRACE(escaped);
    EXPECT_EQ(AdcUnescape(escaped), std::nullopt);
    std::string out = "kept";
    EXPECT_FALSE(AppendAdcUnescaped(out, escaped));
    EXPECT_EQ(out, "kept");
  }
}

}  // namespace
}  // namespace varnek
