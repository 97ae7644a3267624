/*
 * Drives the bot through whole ADC sessions with a fixture that stands in for the window's
 * controls, the clock and the transport. Each test sets controls, runs ConnectAction inside the
 * bot, connects the fake transport, then feeds hub lines with Receive and checks what the bot
 * wrote, its status and chat lines, its user and operator lists and its counters. The helpers
 * build on each other in order: Connect opens the link, Identify adds the hub's greeting, and
 * LogIn adds the hub's echo of the bot's own INF. A test that needs a second session ends the
 * first with PeerClose before connecting again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/adc/AdcIdentity.h"
#include "core/hub/AdcSession.h"
#include "core/model/ControlNames.h"
#include "core/model/ProtocolCounters.h"
#include "core/users/UserList.h"
#include "fakes/BotFixture.h"
#include "unit/AdcTestIds.h"

namespace varnek {
namespace {

using test::kCid;
using test::kPid;

// The bot "Guard" on an ADC hub that gives it the SID AAAB.
class AdcSessionTest : public ::testing::Test {
 protected:
  AdcSessionTest() { f.PlainLines(); }

  // An empty password means none is set, and the bot then leaves when the hub asks for one.
  void Connect(const std::string& password = "") {
    f.control(ctl::kUsernameEdit).SetText("Guard");
    f.control(ctl::kHubIpEdit).SetText("adc://127.0.0.1:1511");
    f.control(ctl::kPasswordEdit).SetText(password);
    // Giving the bot the test PID makes it reuse that identity rather than make one, so its BINF
    // carries kPid and kCid and no settings file is written.
    f.control(ctl::kAdcPid).SetText(std::string(kPid));
    f.bot->Run([this] { f.bot->Life().ConnectAction(); });
    f.fakes.transport.Connect();
  }

  // Through the hub's greeting to the bot's INF.
  void Identify(const std::string& password = "") {
    Connect(password);
    // The hub assigns the bot the SID AAAB, and the IINF with CT32 describes the hub itself, whose
    // escaped NI becomes part of the window caption.
    f.Receive("ISUP ADBASE ADTIGR ADPING\nISID AAAB\nIINF CT32 NIThe\\sHub VEuhub/0.4.1\n");
  }

  // Logged in as an operator (CT4), with nothing written yet.
  void LogIn() {
    Identify();
    // Login completes only on the hub's echo of the bot's own INF, and CT4 there gives the bot
    // operator rank. The writes are cleared so a test counts only what follows.
    f.Receive("BINF AAAB ID" + std::string(kCid) + " NIGuard CT4 SS0\n");
    f.Writes().clear();
  }

  // FindUser gives a negative row for a nick that is not in the list.
  bool Online(const std::string& nick) { return f.bot->Users().FindUser(nick) >= 0; }
  // Operator rank is read from the operators' list box, not from a user-list cell.
  bool IsOperator(const std::string& nick) { return f.bot->Controls().List(ctl::kOpsListBox).IndexOf(nick) >= 0; }

  test::BotFixture f;
};

TEST_F(AdcSessionTest, LogsInWithTheKeptIdentityAndNoPassword) {
  Identify();
  // HSUP goes out as soon as the transport connects and offers BASE and TIGR only, though the hub
  // offered PING too. The BINF follows the ISID.
  ASSERT_EQ(f.Writes().size(), 2u);
  EXPECT_EQ(f.Writes()[0], "HSUP ADBASE ADTIGR\n");
  // Only the head of the BINF is fixed, in the order SID, CID, PID, nick. The rest of it is
  // checked only for the closing newline.
  EXPECT_TRUE(f.Writes()[1].starts_with("BINF AAAB ID" + std::string(kCid) + " PD" + std::string(kPid) + " NIGuard"))
      << f.Writes()[1];
  EXPECT_TRUE(f.Writes()[1].ends_with("\n"));
  EXPECT_EQ(f.control(ctl::kMainForm).Caption(), "Varnek : The Hub");

  // Until this echo the bot is identified but not logged in.
  f.Receive("BINF AAAB ID" + std::string(kCid) + " NIGuard CT4\n");
  EXPECT_TRUE(f.bot->Adc().LoggedIn());
  ASSERT_FALSE(f.StatusLines().empty());
  EXPECT_EQ(f.StatusLines().back(), "Logged in to the ADC hub as an operator");
}

TEST_F(AdcSessionTest, AnswersThePasswordRequestOrLeavesWithoutOne) {
  Identify("secret");
  f.Writes().clear();
  // With a password set, the hub's GPA draws one HPAS and the link stays up.
  f.Receive("IGPA AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n");
  ASSERT_EQ(f.Writes().size(), 1u);
  EXPECT_TRUE(f.Writes()[0].starts_with("HPAS ")) << f.Writes()[0];
  EXPECT_TRUE(f.bot->Connection().Connected());

  // The second session has no password, so the same GPA makes the bot disconnect and report why.
  f.fakes.transport.PeerClose();
  Identify();
  f.Receive("IGPA AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n");
  EXPECT_FALSE(f.bot->Connection().Connected());
  EXPECT_EQ(f.StatusLines().back(), "The hub asks for a password, and none is set");
}

// ADC's texts are UTF-8 whatever the Encoding setting says, so the window
// shows that setting disabled; an NMDC hub's are in that setting's code page
// again.
TEST_F(AdcSessionTest, TheHubsTextsAreUtf8OnAnAdcHubOnly) {
  // Held by reference so that its Enabled state can be watched across both sessions.
  const Control& encoding = f.control(ctl::kEncodingComboBox);
  f.control(ctl::kEncodingComboBox).SetText("windows-1251");
  Connect();
  EXPECT_EQ(f.control(ctl::kHubCodePage).Text(), "UTF-8");
  EXPECT_FALSE(encoding.Enabled());
  // A change made while connected to an ADC hub does not reach the hub's code page.
  f.control(ctl::kEncodingComboBox).SetText("KOI8-R");
  EXPECT_EQ(f.control(ctl::kHubCodePage).Text(), "UTF-8");

  // Closing the ADC link alone enables the setting again.
  f.fakes.transport.PeerClose();
  EXPECT_TRUE(encoding.Enabled());
  // After this connection, the code page follows the setting again, both the value chosen during
  // the ADC session and a later change.
  f.Connect();
  EXPECT_TRUE(encoding.Enabled());
  EXPECT_EQ(f.control(ctl::kHubCodePage).Text(), "KOI8-R");
  f.control(ctl::kEncodingComboBox).SetText("windows-1251");
  EXPECT_EQ(f.control(ctl::kHubCodePage).Text(), "windows-1251");
}

// The main timer gives up a login that takes a minute, not a session that
// has logged in.
TEST_F(AdcSessionTest, OnlyALoginThatStallsIsGivenUp) {
  LogIn();
  // 61000 on the fake clock is just past the minute. A session that has logged in survives the
  // tick.
  f.fakes.clock.now += 61000;
  f.bot->TimerTick();
  EXPECT_TRUE(f.bot->Connection().Connected());

  f.fakes.transport.PeerClose();
  // Identify stops short of the INF echo, so this login is still pending when the tick comes and
  // is dropped.
  Identify();
  f.fakes.clock.now += 61000;
  f.bot->TimerTick();
  EXPECT_FALSE(f.bot->Connection().Connected());
}

// Made at the first ADC connection when the settings hold none (or no PID),
// written to Varnek.ini at once without the unsaved settings, and the same at
// the next one.
TEST_F(AdcSessionTest, MakesThePrivateIdOnceAndKeepsIt) {
  // Connect sets the test PID, so nothing is made and no file appears.
  Connect();
  EXPECT_FALSE(std::filesystem::exists(f.dir.Path() / "Varnek.ini")) << "a PID that was there is not written again";
  // Text that is no PID forces a new one at the next connection. The reconnect below skips the
  // Connect helper so that the text stays.
  f.control(ctl::kAdcPid).SetText("not a pid");
  f.fakes.transport.PeerClose();
  f.bot->Run([this] { f.bot->Life().ConnectAction(); });
  f.fakes.transport.Connect();
  const std::string made = f.control(ctl::kAdcPid).Text();
  EXPECT_TRUE(IsAdcPid(made)) << made;
  EXPECT_NE(made, kPid);
  const std::string ini = test::TempDir::ReadFile(f.dir.Path() / "Varnek.ini");
  // The file uses CRLF line ends, and the made PID is stored under AdcPid.
  EXPECT_NE(ini.find("\r\nAdcPid=" + made + "\r\n"), std::string::npos) << ini;
  // The username set before this connection is not in the file, so only the PID was written.
  EXPECT_EQ(ini.find("Username"), std::string::npos) << "the operator's edits wait for their own save";
  // Reloading the settings from the file must give back the same PID, which proves what was
  // written.
  f.bot->Settings().Load();
  EXPECT_EQ(f.control(ctl::kAdcPid).Text(), made);

  f.fakes.transport.PeerClose();
  f.bot->Run([this] { f.bot->Life().ConnectAction(); });
  f.fakes.transport.Connect();
  f.Writes().clear();
  // HSUP went out on connect and was cleared, so the greeting draws only the BINF. It follows the
  // ISID even without an IINF.
  f.Receive("ISUP ADBASE ADTIGR\nISID AAAC\n");
  ASSERT_EQ(f.Writes().size(), 1u);
  // The made PID sits between other fields, hence the spaces on both sides.
  EXPECT_NE(f.Writes()[0].find(" PD" + made + " "), std::string::npos) << f.Writes()[0];
}

// A file that cannot be written costs the record of the PID, not the login.
TEST_F(AdcSessionTest, APrivateIdThatCannotBeWrittenStillLogsIn) {
  // A directory in the file's place makes writing Varnek.ini fail.
  std::filesystem::create_directory(f.dir.Path() / "Varnek.ini");
  // No PID is set here, so the connection has to make one.
  f.control(ctl::kUsernameEdit).SetText("Guard");
  f.control(ctl::kHubIpEdit).SetText("adc://127.0.0.1:1511");
  f.bot->Run([this] { f.bot->Life().ConnectAction(); });
  f.fakes.transport.Connect();
  EXPECT_TRUE(IsAdcPid(f.control(ctl::kAdcPid).Text()));
  ASSERT_FALSE(f.StatusLines().empty());
  EXPECT_TRUE(f.StatusLines().back().starts_with("The settings were not saved. ")) << f.StatusLines().back();
  // Only the HSUP sent on connect: the failed save did not stop the connection, and the hub has
  // not spoken yet.
  EXPECT_EQ(f.Writes(), (std::vector<std::string>{"HSUP ADBASE ADTIGR\n"}));
}

TEST_F(AdcSessionTest, UsersJoinChangeAndLeaveTheUserList) {
  LogIn();
  // The bot builds the tag from VE split into name and version, SU holding TCP4 (mode A), HN/HR/HO
  // (hubs) and SL (slots). DE and I4 fill their own cells once unescaped.
  f.Receive("BINF AAAC IDAAAA NIalice DEa\\sdesc SS1024 SL3 HN1 HR0 HO0 VEncdc\\s1.23.1 SUTCP4 I4127.0.0.2\n");
  const int row = f.bot->Users().FindUser("alice");
  ASSERT_GE(row, 0);
  const UserRecord& alice = f.bot->Users().Row(row);
  EXPECT_EQ(alice.Cell(UserColumn::Tag), "<ncdc V:1.23.1,M:A,H:1/0/0,S:3>");
  EXPECT_EQ(alice.Cell(UserColumn::Description), "a desc");
  EXPECT_EQ(alice.Cell(UserColumn::Ip), "127.0.0.2");

  // A new nick: the old one leaves.
  f.Receive("BINF AAAC NIalicia\n");
  EXPECT_FALSE(Online("alice"));
  EXPECT_TRUE(Online("alicia"));

  f.Receive("BINF AAAD IDBBBB NIboss CT4\nBINF AAAE IDCCCC NIcarol\n");
  EXPECT_TRUE(IsOperator("boss"));
  EXPECT_FALSE(IsOperator("carol"));

  // An INF that takes the operator bit from CT, or CT itself, ends the
  // operator's rank; one that keeps a bit from 4 up does not.
  f.Receive("BINF AAAD CT12\n");
  EXPECT_TRUE(IsOperator("boss"));
  f.Receive("BINF AAAD CT2\n");
  EXPECT_FALSE(IsOperator("boss"));
  EXPECT_TRUE(Online("boss"));
  f.Receive("BINF AAAD CT4\n");
  EXPECT_TRUE(IsOperator("boss"));
  f.Receive("BINF AAAD CT\n");
  EXPECT_FALSE(IsOperator("boss"));
  // Operator rank is restored so that the quit below is seen to remove it too.
  f.Receive("BINF AAAD CT4\n");

  // Leaving on its own and thrown out by the hub (DI) alike.
  f.Receive("IQUI AAAD\nIQUI AAAE IDAAAD DI1\nIQUI AAAC\n");
  EXPECT_FALSE(Online("boss"));
  EXPECT_FALSE(IsOperator("boss"));
  EXPECT_FALSE(Online("carol"));
  EXPECT_FALSE(Online("alicia"));
  // The bot's own INF echo made it a user of the session.
  EXPECT_EQ(f.bot->Adc().UserCount(), 1u);  // the bot itself
}

// Real clients' INFs, as uhub 0.4.1 relayed them (each user's first INF
// whole, later ones with the changed fields only), read into the user list's
// cells as a $MyINFO's would be.
TEST_F(AdcSessionTest, RealClientsInfsFillTheUserListAsAMyInfoWould) {
  // Each entry of lines is one INF without its newline. Any after the first hold only changed
  // fields.
  struct Case {
    const char* client;
    std::vector<std::string> lines;
    std::string nick;
    std::string tag;
    std::string description;
    std::string email;
    std::string share;
    std::string uploadLimit;
    bool op;
  };
  const Case cases[] = {
      {"ncdc 1.23.1, passive, nothing shared",
       {"BINF AAAC IDWIQYB77VBHHMNTREOT7OEHOWPXBJYVI6KMMQRLY VEncdc\\s1.23.1 NIncdc1 "
        "KPSHA256/BX57HEVSQSIM62F3AD3NGBXFCOTDOUMDJHLUKGTNB7NJHYOTILCA SUADC0,ADCS U4 SS0 SF0 SL10 FS10 HN0 HR0 HO0 "
        "DEncdc\\suser EMncdc1@example.invalid I4127.0.0.1"},
       "ncdc1",
       "<ncdc V:1.23.1,M:P,H:0/0/0,S:10>",
       "ncdc user",
       "ncdc1@example.invalid",
       "0 B",
       "",
       false},
      {"ncdc 1.23.1, a file shared, no description or e-mail set",
       {"BINF AAAC IDGD2QFKWEDOHEJE5UGIIAEXP3MD2CGTIO4GLVVDA VEncdc\\s1.23.1 NIncdc1 "
        "KPSHA256/GQUQLOLKEHS3BYBM7IJ7DYTVHR2JXH3EXLLHPTQD2NCESRBUEOTA SUADC0,ADCS U4 SS5000 SF1 SL10 FS10 HN0 HR0 "
        "HO0 DE EM I4127.0.0.1"},
       "ncdc1",
       "<ncdc V:1.23.1,M:P,H:0/0/0,S:10>",
       "",
       "",
       "5000 B",
       "",
       false},
      {"EiskaltDC++ 2.4.2, passive, an upload limit, then its slots and hub count changed",
       {"BINF AAAC IDQ6BKD7Y2M3XJOR4LX6IHRRJCACXXHXWHOGLV2YA NIeisk1 DEeiskalt\\suser SL5 FS5 SS0 SF0 "
        "EMe@example.invalid HN0 HR0 HO0 APEiskaltDC++ VE2.4.2 US2621440 "
        "KPSHA256/EVCXYDTDRFRZSBNQC3CQL2FJRJ5T3KSBPQ5U2A45V2JVRZLPVKRA SUSEGA,ADC0 I4127.0.0.1",
        "BINF AAAC SL3 FS3 HN1"},
       "eisk1",
       "<EiskaltDC++ V:2.4.2,M:P,H:1/0/0,S:3>",
       "eiskalt user",
       "e@example.invalid",
       "0 B",
       "2560 KiB/s",
       false},
      {"Varnek 2.0.3, an operator",
       {"BINF AAAC ID7AYNRX35RM5IINYIHII5ONFSYOLZVO5URIG2OGA NIWarden SS0 SL1 HN0 HR0 HO1 VEVarnek\\s2.0.3 "
        "I4127.0.0.1 CT4"},
       "Warden",
       "<Varnek V:2.0.3,M:P,H:0/0/1,S:1>",
       "",
       "",
       "0 B",
       "",
       true},
  };
  // Each case logs in afresh and closes its session at the end, so every case starts a new
  // session.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client);
    LogIn();
    // In the EiskaltDC++ case, the second INF changes slots and hubs, giving S:3 and H:1/0/0 in
    // the tag.
    for (const std::string& line : c.lines) {
      f.Receive(line + "\n");
    }
    const int row = f.bot->Users().FindUser(c.nick);
    ASSERT_GE(row, 0);
    const UserRecord& user = f.bot->Users().Row(row);
    EXPECT_EQ(user.Cell(UserColumn::Tag), c.tag);
    EXPECT_EQ(user.Cell(UserColumn::Description), c.description);
    EXPECT_EQ(user.Cell(UserColumn::Email), c.email);
    EXPECT_EQ(user.Cell(UserColumn::ExactShareSize), c.share);
    // US2621440 bytes per second divided by 1024 gives 2560 KiB/s.
    EXPECT_EQ(user.Cell(UserColumn::UploadLimit), c.uploadLimit);
    EXPECT_EQ(user.Cell(UserColumn::Ip), "127.0.0.1");
    // No INF field fills the connection type.
    EXPECT_EQ(user.Cell(UserColumn::ConnectionType), "");
    EXPECT_EQ(IsOperator(c.nick), c.op);
    f.fakes.transport.PeerClose();
  }
}

TEST_F(AdcSessionTest, AnOperatorsPrivateCommandIsAnsweredPrivately) {
  LogIn();
  f.Receive("BINF AAAD IDBBBB NIboss CT4\nBINF AAAC IDAAAA NIalice SS1024 VEncdc\\s1.23\n");
  f.Writes().clear();
  // A private message from boss (AAAD) to the bot, with PM naming the sender, is read as a
  // command.
  f.Receive("EMSG AAAD AAAB %info\\salice PMAAAD\n");
  ASSERT_EQ(f.Writes().size(), 1u);
  const std::string& reply = f.Writes()[0];
  // The answer goes back as EMSG from AAAB to AAAD with PM naming the bot. Its text is
  // ADC-escaped, and NMDC carriage returns are dropped.
  EXPECT_TRUE(reply.starts_with("EMSG AAAB AAAD ")) << reply;
  EXPECT_TRUE(reply.ends_with(" PMAAAB\n")) << reply;
  EXPECT_NE(reply.find("Username:\\salice"), std::string::npos) << reply;
  EXPECT_EQ(reply.find('\r'), std::string::npos) << reply;

  // The hub's echo of the bot's own message is no command.
  f.Writes().clear();
  // The source is the bot's own SID, so this echo is ignored.
  f.Receive("EMSG AAAB AAAD %info\\salice PMAAAB\n");
  EXPECT_TRUE(f.Writes().empty());
}

// The statistics page counts ADC commands by their names, the bot's own
// lines among them, and no NMDC row moves on an ADC hub.
TEST_F(AdcSessionTest, TheStatisticsCountAdcCommandsByName) {
  LogIn();
  // BINF counts 2: the echo of the bot's own INF from LogIn and boss's.
  f.Receive("BINF AAAD IDBBBB NIboss CT4\nEMSG AAAD AAAB %info\\sboss PMAAAD\nBMSG AAAD hello\nIQUI AAAD\n");
  const ProtocolCounters& counters = f.bot->Counters();
  const std::pair<ReceivedCounter, std::uint32_t> received[] = {
      {ReceivedCounter::Isup, 1}, {ReceivedCounter::Isid, 1}, {ReceivedCounter::Iinf, 1}, {ReceivedCounter::Binf, 2},
      {ReceivedCounter::Emsg, 1}, {ReceivedCounter::Bmsg, 1}, {ReceivedCounter::Iqui, 1},
  };
  std::uint32_t total = 0;
  for (const auto& [counter, count] : received) {
    EXPECT_EQ(counters.Received(counter), count) << RowOf(counter).command;
    total += count;
  }
  std::uint32_t all = 0;
  // Summing every received row and matching the expected total shows that no NMDC row moved.
  for (const auto& row : kReceivedCounterRows) {
    all += counters.Received(row.counter);
  }
  EXPECT_EQ(all, total) << "no other row counts the hub's lines";
  // The bot's own HSUP and BINF from LogIn are counted too, although their writes were cleared.
  EXPECT_EQ(counters.Sent(SentCounter::Hsup), 1u);
  EXPECT_EQ(counters.Sent(SentCounter::Binf), 1u);
  EXPECT_EQ(counters.Sent(SentCounter::Emsg), 1u);  // the answer to %info
  EXPECT_EQ(counters.Sent(SentCounter::MainChat), 0u);

  // The counter labels are refreshed by the timer tick.
  f.bot->TimerTick();
  EXPECT_EQ(f.control(ctl::kInBinfLabel).Caption(), "BINF: 2");
  EXPECT_EQ(f.control(ctl::kOutHsupLabel).Caption(), "HSUP: 1");
}

TEST_F(AdcSessionTest, MainChatAndTheHubsMessagesReachTheChatPane) {
  LogIn();
  // The BMSG names alice by her SID, and the IMSG comes from the hub with no nick. Both are
  // unescaped for the pane.
  f.Receive("BINF AAAC IDAAAA NIalice\nBMSG AAAC hello\\sall\nIMSG Welcome\\sto\\sthe\\shub\n");
  const std::vector<std::string>& chat = f.ChatLines();
  ASSERT_GE(chat.size(), 2u);
  EXPECT_EQ(chat[chat.size() - 2], "<alice> hello all");
  EXPECT_EQ(chat.back(), "Welcome to the hub");
}

TEST_F(AdcSessionTest, APlainTemplateKicksByMainChatAndARawOneGoesOutLineByLine) {
  struct Case {
    const char* name;
    std::string text;
    bool raw;
    std::vector<std::string> writes;
  };
  // A plain template has <nick> replaced and is sent as main chat. A raw NMDC template is split at
  // each | into two commands: the $To becomes an EMSG to the victim's SID, and the chat becomes a
  // BMSG. A raw ADC line passes through with only a newline added.
  const Case cases[] = {
      {"plain default",
       "!kick <nick> [auto kick] bad nick",
       false,
       {"BMSG AAAB !kick\\svictim\\s[auto\\skick]\\sbad\\snick\n"}},
      {"raw, NMDC form",
       "$To: <nick> From: <mynick> $<<mynick>> bye|<<mynick>> !kick <nick> bye|",
       true,
       {"EMSG AAAB AAAC bye PMAAAB\n", "BMSG AAAB !kick\\svictim\\sbye\n"}},
      {"raw, ADC line", "HDSC AAAC", true, {"HDSC AAAC\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogIn();
    // Detections on, "vic*" in the kick-nick list, and kicks not shown on the status pane, so a
    // matching join draws only the kick.
    f.control(ctl::kDetectionsCheckBox).SetChecked(true);
    f.bot->Controls().List(ctl::kKickNickListView).Append("vic*");
    f.control(ctl::kKickNickCheckBox).SetChecked(true);
    f.control(ctl::kRawNickCheckBox).SetChecked(c.raw);
    f.control(ctl::kKickNickCommandEdit).SetText(c.text);
    f.control(ctl::kKickToStatusCheckBox).SetChecked(false);

    // "victim" matches vic* as soon as it joins.
    f.Receive("BINF AAAC IDAAAA NIvictim SS10\n");
    EXPECT_EQ(f.Writes(), c.writes);
    f.Receive("IQUI AAAC DI1\n");
    EXPECT_FALSE(Online("victim"));
    f.fakes.transport.PeerClose();
    // The list is emptied so the next case starts without the pattern.
    f.bot->Controls().List(ctl::kKickNickListView).Assign({});
  }
}

// A nick may hold a line break once unescaped: a raw template that names it
// must not become a second command, and what has no ADC form is not sent.
TEST_F(AdcSessionTest, SendsNothingThatHasNoAdcForm) {
  LogIn();
  // Unescaped, this nick holds a line break followed by a BINF line.
  f.Receive("BINF AAAC IDAAAA NIa\\nBINF\\sAAAB\\sCT32\n");
  AdcSession& adc = f.bot->Adc();
  // An ADC line holding a line break would become two commands, so it is refused.
  EXPECT_EQ(adc.Translate("HDSC AAAC\nBINF AAAB CT32"), std::nullopt);
  // NMDC commands without an ADC counterpart, a $To to a nick that is not online, and text that is
  // neither protocol are all refused.
  EXPECT_EQ(adc.Translate("$GetNickList"), std::nullopt);
  EXPECT_EQ(adc.Translate("$To: nobody From: Guard $<Guard> hi"), std::nullopt);
  EXPECT_EQ(adc.Translate("not an adc line"), std::nullopt);
  // The line break in the kick target is escaped as \n, so it stays inside one parameter.
  EXPECT_EQ(adc.Translate("$Kick a\nb"), "BMSG AAAB !kick\\sa\\nb\n");
  // The nick holding the line break resolves to AAAC. The entities become $ and |, and CRLF
  // becomes one escaped \n.
  EXPECT_EQ(adc.Translate("$To: a\nBINF AAAB CT32 From: Guard $<Guard> x &#36; &#124;\r\ny"),
            "EMSG AAAB AAAC x\\s$\\s|\\ny PMAAAB\n");
}

}  // namespace
}  // namespace varnek
