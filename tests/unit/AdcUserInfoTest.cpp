/*
 * Checks how AdcUserInfo turns ADC INF parameters into the NMDC-shaped MyInfoFields the user list
 * reads. Merge takes the parameters after the SID and layers each INF over what earlier calls
 * announced; it returns false and keeps everything when a field cannot be unescaped. Fields builds
 * the nick, share, tag, hubs, mode, limit and status, while Ip, Cid and IsOperator read other
 * parts of the same state. The last test passes Fields to UserList::ApplyMyInfo to show the row it
 * gives.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/adc/AdcUserInfo.h"
#include "core/model/UserColumns.h"
#include "core/store/LangTable.h"
#include "core/users/UserList.h"

namespace varnek {
namespace {

// INFs of real clients and hubs, captured on loopback from uhub 0.4.1
// (Debian) with ncdc 1.23.1 (Debian) and the bot's own login; the parameters
// after the SID.
constexpr std::string_view kNcdcPassive =
    "IDF7GCCSXRX6GBYGSCZERKYC6FGCA3QUPV5NOSIQI VEncdc\\s1.23.1 NINcUser "
    "KPSHA256/RC75SHJVP66EERU2KW2R55I27NYNV5CMO4RZLC5HNWLHWTCTRBYQ SUADC0,ADCS U4 SS0 SF0 SL10 FS10 HN0 HR0 HO0 "
    "DEhello\\sworld EMnc@example.invalid I4127.0.0.1";
// The same user as uhub sends him to a later arrival: the fields in the
// order they last changed, the removed ones kept with empty values.
constexpr std::string_view kNcdcAsRelayedLater =
    "IDF7GCCSXRX6GBYGSCZERKYC6FGCA3QUPV5NOSIQI VEncdc\\s1.23.1 NINcUser "
    "KPSHA256/RC75SHJVP66EERU2KW2R55I27NYNV5CMO4RZLC5HNWLHWTCTRBYQ SS0 SF0 HR0 HO0 I4127.0.0.1 HN1 US1250000 SL3 "
    "FS3 DEnew\\sdesc EM SUADC0,ADCS U4";
// SU with TCP4 and U4 given a port makes this user active. US1250000 divided by 1024 gives 1220.7,
// shown as 1220.
constexpr std::string_view kNcdcActive =
    "IDF7GCCSXRX6GBYGSCZERKYC6FGCA3QUPV5NOSIQI VEncdc\\s1.23.1 NINcUser "
    "KPSHA256/RC75SHJVP66EERU2KW2R55I27NYNV5CMO4RZLC5HNWLHWTCTRBYQ SUTCP4,UDP4,ADC0,ADCS U44199 SS0 SF0 SL3 FS3 HN0 "
    "HR0 HO0 DEhello\\sworld EMnc@example.invalid US1250000 I4127.0.0.22";
// CT4 makes this user an operator, and HO1 appears in the hubs as 0/0/1.
constexpr std::string_view kBotAsOperator =
    "IDWH5M5IZZ3LUKIC6IESIBAK3BWMV7XDCLEQHDQZY NIGuard DEbot EMa@b.invalid SS0 SL1 HN0 HR0 HO1 VEVarnek\\s2.0.3 "
    "I4127.0.0.1 CT4";
// The hub's VE is one word, so the whole of it serves as the tag's name with no V: part. With no
// SL, the tag shows S:0.
constexpr std::string_view kHub = "CT32 VEuhub/0.4.1-release NIadctest DEA\\stest\\shub";

struct Expected {
  MyInfoFields fields;
  std::string_view ip;
  bool isOperator = false;
};

// Compares each field on its own, so a failure names the field that differs.
void ExpectUser(const AdcUserInfo& user, const Expected& expected) {
  const MyInfoFields actual = user.Fields();
  EXPECT_EQ(actual.nick, expected.fields.nick);
  EXPECT_EQ(actual.share, expected.fields.share);
  EXPECT_EQ(actual.description, expected.fields.description);
  EXPECT_EQ(actual.tag, expected.fields.tag);
  EXPECT_EQ(actual.hubs, expected.fields.hubs);
  EXPECT_EQ(actual.mode, expected.fields.mode);
  EXPECT_EQ(actual.connection, expected.fields.connection);
  EXPECT_EQ(actual.email, expected.fields.email);
  EXPECT_EQ(actual.limit, expected.fields.limit);
  EXPECT_EQ(actual.status, expected.fields.status);
  EXPECT_EQ(user.Ip(), expected.ip);
  EXPECT_EQ(user.IsOperator(), expected.isOperator);
}

TEST(AdcUserInfo, ReadsRealInfsAsMyInfoFields) {
  const struct {
    const char* name;
    std::string_view inf;
    Expected expected;
  } kCases[] = {
      {"ncdc, passive",
       kNcdcPassive,
       {{.nick = "NcUser",
         .share = "0",
         .description = "hello world",
         .tag = "<ncdc V:1.23.1,M:P,H:0/0/0,S:10>",
         .hubs = "0/0/0",
         .mode = "P",
         .email = "nc@example.invalid",
         .status = 1},
        "127.0.0.1"}},
      {"ncdc relayed with removed fields",
       kNcdcAsRelayedLater,
       {{.nick = "NcUser",
         .share = "0",
         .description = "new desc",
         .tag = "<ncdc V:1.23.1,M:P,H:1/0/0,S:3>",
         .hubs = "1/0/0",
         .mode = "P",
         .limit = "1220",
         .status = 1},
        "127.0.0.1"}},
      {"ncdc, active with an upload speed",
       kNcdcActive,
       {{.nick = "NcUser",
         .share = "0",
         .description = "hello world",
         .tag = "<ncdc V:1.23.1,M:A,H:0/0/0,S:3>",
         .hubs = "0/0/0",
         .mode = "A",
         .email = "nc@example.invalid",
         .limit = "1220",
         .status = 1},
        "127.0.0.22"}},
      {"the bot as an operator",
       kBotAsOperator,
       {{.nick = "Guard",
         .share = "0",
         .description = "bot",
         .tag = "<Varnek V:2.0.3,M:P,H:0/0/1,S:1>",
         .hubs = "0/0/1",
         .mode = "P",
         .email = "a@b.invalid",
         .status = 1},
        "127.0.0.1",
        true}},
      {"the hub: one word in VE is a name",
       kHub,
       {{.nick = "adctest",
         .share = "0",
         .description = "A test hub",
         .tag = "<uhub/0.4.1-release,M:P,H:0/0/0,S:0>",
         .hubs = "0/0/0",
         .mode = "P",
         .status = 1},
        "",
        true}},
      {"AP and VE apart, IPv6 only, away",
       "NIx\\sy APEiskaltDC++ VE2.4.2 SUTCP6 SS1234567890 SL2 HN3 HR2 HO1 I6::1 AW1 CT2",
       {{.nick = "x y",
         .share = "1234567890",
         .tag = "<EiskaltDC++ V:2.4.2,M:A,H:3/2/1,S:2>",
         .hubs = "3/2/1",
         .mode = "A",
         .status = 3},
        "::1"}},
      {"a bot without a client: no tag",
       "NIOpChat CT5 DEops\\sonly",
       {{.nick = "OpChat", .share = "0", .description = "ops only", .hubs = "0/0/0", .mode = "P", .status = 1},
        "",
        true}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    AdcUserInfo user;
    // Each case starts from a fresh AdcUserInfo, so nothing carries over between cases.
    ASSERT_TRUE(user.Merge(c.inf));
    ExpectUser(user, c.expected);
  }
}

// ncdc's own partial INFs, in the order it sent them as its settings changed.
TEST(AdcUserInfo, MergesEachPartialInfIntoWhatWasAnnounced) {
  const struct {
    std::string_view inf;
    std::string_view tag;
    std::string_view description;
    std::string_view email;
    std::string_view limit;
  } kSteps[] = {
      {kNcdcPassive, "<ncdc V:1.23.1,M:P,H:0/0/0,S:10>", "hello world", "nc@example.invalid", ""},
      {"HN1", "<ncdc V:1.23.1,M:P,H:1/0/0,S:10>", "hello world", "nc@example.invalid", ""},
      {"SUTCP4,UDP4,ADC0,ADCS U441999", "<ncdc V:1.23.1,M:A,H:1/0/0,S:10>", "hello world", "nc@example.invalid", ""},
      {"US1250000", "<ncdc V:1.23.1,M:A,H:1/0/0,S:10>", "hello world", "nc@example.invalid", "1220"},
      {"SL3 FS3", "<ncdc V:1.23.1,M:A,H:1/0/0,S:3>", "hello world", "nc@example.invalid", "1220"},
      {"DEnew\\sdesc", "<ncdc V:1.23.1,M:A,H:1/0/0,S:3>", "new desc", "nc@example.invalid", "1220"},
      {"EM", "<ncdc V:1.23.1,M:A,H:1/0/0,S:3>", "new desc", "", "1220"},
      {"SUADC0,ADCS U4", "<ncdc V:1.23.1,M:P,H:1/0/0,S:3>", "new desc", "", "1220"},
      {"KPSHA256/OTHER", "<ncdc V:1.23.1,M:P,H:1/0/0,S:3>", "new desc", "", "1220"},
      {"VE SS5000", "", "new desc", "", "1220"},
  };
  AdcUserInfo user;
  // One user is merged step by step, each step holding only the fields ncdc changed. Nick, IP and
  // CID must survive every step.
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.inf);
    ASSERT_TRUE(user.Merge(step.inf));
    const MyInfoFields fields = user.Fields();
    EXPECT_EQ(fields.nick, "NcUser");
    EXPECT_EQ(fields.tag, step.tag);
    EXPECT_EQ(fields.description, step.description);
    EXPECT_EQ(fields.email, step.email);
    EXPECT_EQ(fields.limit, step.limit);
    EXPECT_EQ(user.Ip(), "127.0.0.1");
    EXPECT_EQ(user.Cid(), "F7GCCSXRX6GBYGSCZERKYC6FGCA3QUPV5NOSIQI");
  }
  EXPECT_EQ(user.Fields().share, "5000");
}

TEST(AdcUserInfo, KeepsEverythingWhenAFieldCannotBeRead) {
  AdcUserInfo user;
  ASSERT_TRUE(user.Merge(kNcdcPassive));
  // The bad escape in DE voids the whole INF, so NI is not applied either.
  EXPECT_FALSE(user.Merge("NIrenamed DEbad\\tescape"));
  EXPECT_EQ(user.Fields().nick, "NcUser");
  EXPECT_EQ(user.Fields().description, "hello world");
  EXPECT_FALSE(user.Merge("EMcut\\"));
  EXPECT_EQ(user.Fields().email, "nc@example.invalid");
}

// US is bytes per second, divided by 1024 and rounded down: 1023 gives 0, 1024 gives 1, and 2^64-1
// gives 2^54-1 = 18014398509481983. Zero, overflow, a sign, a suffix or hex leave the limit empty
// without failing the merge. CT values of 4 and up, or any value with the 4 bit set, mark an
// operator, while 1, 2, 3 and empty or non-numeric CT do not.
TEST(AdcUserInfo, ReadsTheNumbersItConverts) {
  const struct {
    std::string_view inf;
    std::string_view limit;
    bool isOperator;
  } kCases[] = {
      {"US0 CT1", "", false},  // speed unknown; a bot
      {"US1023 CT2", "0", false},
      {"US1024 CT3", "1", false},
      {"US18446744073709551615 CT4", "18014398509481983", true},
      {"US18446744073709551616 CT8", "", true},  // past 64 bits
      {"US-5 CT16", "", true},
      {"US12k CT", "", false},
      {"US0x10 CTx", "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.inf);
    AdcUserInfo user;
    ASSERT_TRUE(user.Merge(c.inf));
    EXPECT_EQ(user.Fields().limit, c.limit);
    EXPECT_EQ(user.IsOperator(), c.isOperator);
  }
}

// The fields fill the user list's row as a $MyINFO's do.
TEST(AdcUserInfo, FillsAUserListRow) {
  AdcUserInfo user;
  ASSERT_TRUE(user.Merge(kNcdcActive));
  const LangTable lang;
  UserList list;
  // Fields feeds the same ApplyMyInfo an NMDC $MyINFO would, and the row shows share as "0 B", the
  // mode as the language table's Active text and the limit in KiB/s.
  list.ApplyMyInfo(user.Fields(), lang);
  ASSERT_EQ(list.Count(), 1);
  const UserRecord& row = list.Row(0);
  EXPECT_EQ(row.Cell(UserColumn::Username), "NcUser");
  EXPECT_EQ(row.Cell(UserColumn::ExactShareSize), "0 B");
  EXPECT_EQ(row.Cell(UserColumn::Tag), "<ncdc V:1.23.1,M:A,H:0/0/0,S:3>");
  EXPECT_EQ(row.Cell(UserColumn::Mode), lang.Text(LangActive));
  EXPECT_EQ(row.Cell(UserColumn::Status), lang.Text(LangNormal));
  EXPECT_EQ(row.Cell(UserColumn::UploadLimit), "1220 KiB/s");
}

}  // namespace
}  // namespace varnek
