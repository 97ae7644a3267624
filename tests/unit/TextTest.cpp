/*
 * Checks the text helpers: placeholder formatting, replacement of every occurrence, reading
 * integers into 32 and 64 bits, ASCII-only case folding and comparison, and dropping mnemonic
 * marks from captions. Each test feeds literal inputs and compares the exact output. The integer
 * test runs both readers over one table, so each row shows where their rules differ.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/text/Ascii.h"
#include "core/text/Format.h"
#include "core/text/Integer.h"
#include "core/text/Mnemonics.h"
#include "core/text/Strings.h"

namespace varnek {
namespace {

TEST(FormatMessage, FillsPlaceholdersInOrderAndKeepsOtherPercents) {
  // Placeholders are filled left to right, one argument each.
  EXPECT_EQ(FormatMessage("*** %s is a clone of %s", {"bob", "al"}), "*** bob is a clone of al");
  // A "%" that is not followed by "s" stays as it stands.
  EXPECT_EQ(FormatMessage("100% %s", {"sure"}), "100% sure");
  // Arguments left over after the last placeholder are ignored.
  EXPECT_EQ(FormatMessage("no placeholder", {"ignored"}), "no placeholder");
  // Inserted text is not scanned again, so the second argument's "%s" stays literal.
  EXPECT_EQ(FormatMessage("%s%s", {"a", "%s"}), "a%s");
  // "%%" is no escape: the first "%" is kept, and the "%s" after it takes "1", which gives "%1 at
  // 2".
  EXPECT_EQ(FormatMessage("%%s at %s", {"1", "2"}), "%1 at 2");
  EXPECT_EQ(FormatMessage("", {"x"}), "");
}

TEST(FormatMessage, AppendsAfterTheTextAndLeavesItAsItWasOnAnError) {
  std::string line = "[14:05:09]: ";
  AppendFormatted(line, "%s is sending %s", {"bob", "$MyINFO $ALL bob x$ $$"});
  EXPECT_EQ(line, "[14:05:09]: bob is sending $MyINFO $ALL bob x$ $$");
  // The formatter must build the whole result before it touches the target, or the check below
  // would see a partly appended line.
  EXPECT_THROW(AppendFormatted(line, "%s%s", {"one"}), FormatError);
  EXPECT_EQ(line, "[14:05:09]: bob is sending $MyINFO $ALL bob x$ $$");
}

TEST(FormatMessage, MorePlaceholdersThanArgumentsIsAnError) {
  EXPECT_THROW(FormatMessage("%s and %s", {"one"}), FormatError);
  // One placeholder with an empty argument list fails just as a short list does.
  EXPECT_THROW(FormatMessage("%s", {}), FormatError);
}

TEST(ReplaceAll, ReplacesEveryOccurrenceWithoutRescanning) {
  // The search resumes after each inserted text. With "a" to "aa", "aaa" becomes six letters and
  // does not grow without end.
  EXPECT_EQ(ReplaceAll("a&#36;b&#36;", "&#36;", "$"), "a$b$");
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  // An empty pattern leaves the text unchanged.
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

// The expected result of each reader, where nullopt means the text is rejected. The 32-bit column
// is held in int64 so both columns compare as the same type.
struct IntegerCase {
  const char* text;
  std::optional<std::int64_t> as32;
  std::optional<std::int64_t> as64;
};

TEST(IntegerReading, FollowsTheProgramRule) {
  const std::int64_t max32 = std::numeric_limits<std::int32_t>::max();
  const std::int64_t min32 = std::numeric_limits<std::int32_t>::min();
  // Leading blanks are skipped, but not tabs, and nothing may follow the number. One sign is
  // allowed. "$", "x", "X", "0x" and "0X" mark hex, and a leading zero is still decimal ("050" is
  // 50). The range is checked on the signed value, so "-0x80000000" is the 32-bit minimum while
  // "0x80000000" fits only 64 bits.
  const IntegerCase cases[] = {
      {"42", 42, 42},
      {"  42", 42, 42},
      {"+7", 7, 7},
      {"-7", -7, -7},
      {"050", 50, 50},
      {"$1F", 31, 31},
      {"x1f", 31, 31},
      {"X10", 16, 16},
      {"0x10", 16, 16},
      {"0X10", 16, 16},
      {"-$10", -16, -16},
      {"2147483647", max32, max32},
      {"-2147483648", min32, min32},
      {"2147483648", std::nullopt, 2147483648LL},
      {"9223372036854775807", std::nullopt, std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"-9223372036854775808", std::nullopt, std::numeric_limits<std::int64_t>::min()},
      {"21474836470", std::nullopt, 21474836470LL},
      {"999999999", 999999999, 999999999},
      {"-999999999", -999999999, -999999999},
      {"1000000000", 1000000000, 1000000000},
      {"999999999999999999", std::nullopt, 999999999999999999LL},
      {"-999999999999999999", std::nullopt, -999999999999999999LL},
      {"1000000000000000000", std::nullopt, 1000000000000000000LL},
      {"12345678901234567x", std::nullopt, std::nullopt},
      {"0x7FFFFFFF", max32, max32},
      {"0x80000000", std::nullopt, 2147483648LL},
      {"-0x80000000", min32, min32},
      {"-0x80000001", std::nullopt, -2147483649LL},
      {"$7fffffffffffffff", std::nullopt, std::numeric_limits<std::int64_t>::max()},
      {"$8000000000000000", std::nullopt, std::nullopt},
      {"-$8000000000000000", std::nullopt, std::numeric_limits<std::int64_t>::min()},
      {"99999999999999999999", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"   ", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"$", std::nullopt, std::nullopt},
      {"0x", std::nullopt, std::nullopt},
      {"12 ", std::nullopt, std::nullopt},
      {"1.5", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"\t5", std::nullopt, std::nullopt},
      {"+-5", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    auto got32 = ReadInt32(c.text);
    // The 32-bit result is widened into the table's type. Streaming the text names the failing
    // row.
    EXPECT_EQ(got32 ? std::optional<std::int64_t>(*got32) : std::nullopt, c.as32) << '"' << c.text << '"';
    EXPECT_EQ(ReadInt64(c.text), c.as64) << '"' << c.text << '"';
  }
}

TEST(AsciiCase, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(AsciiEqualsIgnoreCase("LangExit", "langexit"));
  // 0xC4 and 0xE4 differ by 0x20, as ASCII cases do, but bytes outside ASCII are never folded.
  EXPECT_FALSE(AsciiEqualsIgnoreCase("\xC4", "\xE4"));
  // The angle brackets are equal on both sides, so the folded letters decide the order: a, B, c.
  EXPECT_LT(AsciiCompareIgnoreCase("<a>", "<B>"), 0);
  EXPECT_LT(AsciiCompareIgnoreCase("<B>", "<c>"), 0);
  // A prefix sorts before the longer text.
  EXPECT_LT(AsciiCompareIgnoreCase("ab", "abc"), 0);
  EXPECT_EQ(AsciiCompareIgnoreCase("ABC", "abc"), 0);
  // Bytes compare unsigned: a high byte sorts after every ASCII letter.
  EXPECT_GT(AsciiCompareIgnoreCase("\xE4", "z"), 0);
  // Letters fold to upper case, so '_' (between the cases in ASCII) sorts after them.
  EXPECT_LT(AsciiCompareIgnoreCase("A", "_"), 0);
}

// An "&&" pair gives one literal ampersand before any mark is taken, so "&&&x" gives "&x". A
// trailing "&" has nothing to mark and is kept.
TEST(Mnemonics, LeavesOutTheMarksAsTheToolkitReadsThem) {
  const struct {
    const char* caption;
    const char* text;
  } cases[] = {
      {"&Connect", "Connect"},
      {"Dis&connect", "Disconnect"},
      {"Load &default commands", "Load default commands"},
      {"Q&&A", "Q&A"},  // "&&" is an ampersand of the text
      {"&&&x", "&x"},
      {"&\xDC"
       "ber",
       "\xDC"
       "ber"},  // a mark before a high byte of the code page
      {"Ends with &", "Ends with &"},
      {"No mark", "No mark"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutMnemonic(c.caption), c.text) << '"' << c.caption << '"';
  }
}

}  // namespace
}  // namespace varnek
