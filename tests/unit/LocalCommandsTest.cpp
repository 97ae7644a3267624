// The local operator's commands of the bot, as the headless console gives
// them: settings by key, bot commands answered locally, the connection and
// the user list menu's actions by nick.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/BotActions.h"
#include "core/hub/HubSession.h"
#include "core/model/ControlNames.h"
#include "core/store/OutputPanes.h"
#include "fakes/BotFixture.h"

namespace varnek {
namespace {

// Runs PlainLines before each test and builds a BotActions over the same bot, so each action works
// on the controls and fakes that the tests inspect.
class LocalCommandsTest : public ::testing::Test {
 protected:
  LocalCommandsTest() { f.PlainLines(); }

  // Forwards to SetSetting. Keys match regardless of case: "port" answers as Port=4111.
  LocalReply Set(const std::string& key, const std::string& value) { return actions.SetSetting(key, value); }

  test::BotFixture f;
  // Declared after f because it is built from f's bot. Members initialise in declaration order, so
  // moving this line above f would use the bot before it exists.
  BotActions actions{*f.bot};
};

// A done reply must equal the expected text exactly.
void ExpectDone(const LocalReply& reply, const std::string& text, const std::string& what) {
  EXPECT_TRUE(reply.done) << what << ": " << reply.text;
  EXPECT_EQ(reply.text, text) << what;
}

// A refusal only has to contain the reason, so each case pins the telling part of the message
// rather than its whole wording.
void ExpectRefused(const LocalReply& reply, const std::string& reason, const std::string& what) {
  EXPECT_FALSE(reply.done) << what << ": " << reply.text;
  EXPECT_NE(reply.text.find(reason), std::string::npos) << what << ": " << reply.text;
}

// --- settings by key -----------------------------------------------------------

TEST_F(LocalCommandsTest, SetTakesAValueAsTheFieldWouldTakeItTyped) {
  struct Case {
    std::string key, value;
    bool done;
    std::string reply;  // the whole reply, or a part of the refusal
  };
  const Case cases[] = {
      {"port", "4111", true, "Port=4111"},
      {"Port", "41a", false, "Port takes digits only"},
      {"Port", "123456", false, "Port takes at most 5 characters"},
      {"Username", "two words", false, "Username cannot hold a blank, \"|\" or \"$\""},
      {"Description", std::string(51, 'd'), false, "Description takes at most 50 characters"},
      {"Lines", "5", true, "Lines=10"},
      {"Lines", "-5", false, "Lines takes a number from 10 to 10000"},
      {"Trigger", "!", true, "Trigger=3"},
      {"Trigger", "10", true, "Trigger=10"},
      {"Trigger", "11", false, "Trigger takes a number from 0 to 10 or one of %, +"},
      {"Mode", "active", true, "Mode=1"},
      {"Encoding", "utf-8", true, "Encoding=UTF-8"},
      {"Encoding", "latin-9", false, "Encoding takes one of windows-1250"},
      {"ChatColor", "$00FF00", true, "ChatColor=65280"},
      {"ChatColor", "16777216", false, "ChatColor takes a colour"},
      {"Detections", "1", true, "Detections=1"},
      {"Detections", "on", false, "Detections takes 1 or 0"},
      {"LogNice", "0", false, "select another with LogNo, LogFull or LogNice 1"},
      {"LogFull", "0", true, "LogFull=0"},
      {"ScrollChat", "0", true, "ScrollChat=0"},
      {"Message", "one&#13;&#10;two", true, "Message=one&#13;&#10;two"},
      {"Username", std::string("a\0b", 3), false, "Username cannot hold control characters"},
      {"Description", "x\x1b[2J", false, "Description cannot hold control characters"},
      {"Dns", "hub\x7f", false, "Dns cannot hold control characters"},
      {"Message", "one\x01", false, "Message cannot hold control characters other than line breaks and tabs"},
      // Fields without a typing limit keep what the settings file reads back.
      {"ColumnWidths", std::string(100000, '1'), false, "ColumnWidths takes at most 2047 characters"},
      {"ColumnOrder", std::string(2047, '1'), true, "ColumnOrder=" + std::string(2047, '1')},
      {"Nick", "1", false, "unknown key \"Nick\""},
  };
  for (const Case& c : cases) {
    const LocalReply reply = Set(c.key, c.value);
    if (c.done) {
      ExpectDone(reply, c.reply, c.key + " " + c.value);
    } else {
      ExpectRefused(reply, c.reply, c.key + " " + c.value);
    }
  }
  // After the loop the state shows the last accepted values. The memo holds real line breaks,
  // ScrollChat 0 turned off the chat pane's auto-scroll, and Port still reads 4111 from the first
  // case because the later Port values were all refused.
  EXPECT_EQ(f.control(ctl::kBotMessageMemo).Text(), "one\r\ntwo");
  EXPECT_FALSE(f.bot->Panes().Pane(PaneId::Chat).AutoScroll());
  EXPECT_EQ(f.control(ctl::kHubPortEdit).Text(), "4111") << "a refused value changes nothing";
  // A list section cannot be read as a single key.
  ExpectRefused(actions.GetSetting("nick patterns"), "[Nick patterns] is a list of its own", "a list");
}

// A change runs the control's reactions, and a control that its switch
// keeps disabled is refused, naming the switch.
TEST_F(LocalCommandsTest, SetRunsTheReactionsAndRefusesDisabledFields) {
  // Each refusal names the switch that keeps the field disabled. The Set calls that follow turn
  // those switches on in order.
  ExpectRefused(Set("RawFake", "1"), "RawFake cannot be changed now: KickFake must be 1", "raw before kick");
  ExpectRefused(Set("Value", "10"), "Value cannot be changed now: KickLimit and Below must be 1", "limit value");
  ExpectRefused(Set("RawHubs", "1"), "one of KickUserHubs, KickRegHubs or KickOpHubs must be 1", "hubs");

  ExpectDone(Set("KickFake", "1"), "KickFake=1", "kick switch");
  EXPECT_TRUE(f.control(ctl::kRawFakeCheckBox).Enabled());
  // A template holding | or $ is taken only as raw, so it is refused until RawFake is 1.
  ExpectRefused(Set("CommandFake", "$Kick <nick>"), "CommandFake cannot hold \"|\" or \"$\" while RawFake is 0",
                "template before raw");
  ExpectDone(Set("RawFake", "1"), "RawFake=1", "raw switch");
  ExpectDone(Set("CommandFake", "$Kick <nick>"), "CommandFake=$Kick <nick>", "raw template");

  // Turning on LogFull unchecks the nice-log box, one of the reactions a change runs.
  ExpectDone(Set("LogFull", "1"), "LogFull=1", "debug mode");
  EXPECT_FALSE(f.control(ctl::kNiceLogCheckBox).Checked());

  // Once connected, the address is refused whatever its value.
  f.Connect();
  ExpectRefused(Set("Dns", "other.hub"), "Dns cannot be changed now: the bot is connected (\":disconnect\" first)",
                "while connected");
}

// What ":get" shows can be given to ":set" again and changes nothing.
TEST_F(LocalCommandsTest, EveryKeyReadsBackAsItIsSet) {
  f.control(ctl::kBotMessageMemo).SetText("a &# b\r\nc");
  const std::vector<std::string> keys = actions.SettingKeys();
  // More than 80 keys means the loop below cannot pass on a short or empty list.
  ASSERT_GT(keys.size(), 80u);
  for (const std::string& key : keys) {
    if (key == "Password" || key == "AdcPid") {
      continue;  // shown only as "(set)" or "(not set)": see below
    }
    const LocalReply got = actions.GetSetting(key);
    ASSERT_TRUE(got.done) << key;
    ASSERT_TRUE(got.text.starts_with(key + "=")) << got.text;
    const std::string value = got.text.substr(key.size() + 1);
    // Setting the shown value back must give the same reply, so get and set round-trip. The only
    // other outcome allowed is a refusal for a disabled field.
    const LocalReply set = Set(key, value);
    if (set.done) {
      EXPECT_EQ(set.text, got.text) << key;
    } else {
      // Only fields the window shows disabled.
      EXPECT_NE(set.text.find("cannot be changed now"), std::string::npos) << key << ": " << set.text;
    }
  }
  // The memo holds both a literal "&#" and a line break, and both survive every get and set.
  EXPECT_EQ(f.control(ctl::kBotMessageMemo).Text(), "a &# b\r\nc");
}

// The password is never shown, whichever way it is asked for, and setting it
// answers without it; it is still set as typed.
TEST_F(LocalCommandsTest, ThePasswordIsShownOnlyAsSetOrNotSet) {
  ExpectDone(actions.GetSetting("Password"), "Password=(not set)", "empty");
  ExpectDone(Set("password", "s3cret word"), "Password=(set)", "set");
  EXPECT_EQ(f.control(ctl::kPasswordEdit).Text(), "s3cret word");
  ExpectDone(actions.GetSetting("PASSWORD"), "Password=(set)", "get");
  const LocalReply list = actions.ListSettings();
  // The password line is looked for with line breaks on both sides, so it sits between other
  // lines; the secret text appears nowhere in the list.
  EXPECT_NE(list.text.find("\r\nPassword=(set)\r\n"), std::string::npos) << list.text;
  EXPECT_EQ(list.text.find("s3cret"), std::string::npos) << list.text;
  // One character over the 35-character limit is refused, and the earlier password is kept.
  ExpectRefused(Set("Password", std::string(36, 'p')), "Password takes at most 35 characters", "too long");
  EXPECT_EQ(f.control(ctl::kPasswordEdit).Text(), "s3cret word");
  ExpectDone(Set("Password", ""), "Password=(not set)", "emptied");
}

// ":get" alone: every setting as its own ":get" shows it, in the file's
// order, without the window's size, splitter and columns, which a headless
// operator has no use for; each of those still answers by name.
TEST_F(LocalCommandsTest, TheListLeavesOutTheWindowGeometry) {
  const std::vector<std::string> geometry = {"Width", "Height", "Splitter", "ColumnWidths", "ColumnOrder"};
  std::string expected;
  for (const std::string& key : actions.SettingKeys()) {
    if (std::find(geometry.begin(), geometry.end(), key) != geometry.end()) {
      continue;
    }
    // The expected text joins each key's own :get answer with CR LF in SettingKeys order, so the
    // list must match them one for one.
    expected += (expected.empty() ? "" : "\r\n") + actions.GetSetting(key).text;
  }
  const LocalReply list = actions.ListSettings();
  EXPECT_TRUE(list.done);
  EXPECT_EQ(list.text, expected);
  for (const std::string& key : geometry) {
    // The leading newline ties the search to the start of a line, so the key is not matched inside
    // another key's name or value.
    EXPECT_EQ(list.text.find("\n" + key + "="), std::string::npos) << key;
    EXPECT_TRUE(actions.GetSetting(key).text.starts_with(key + "=")) << key;
  }
}

// --- bot commands of the local operator ------------------------------------------

TEST_F(LocalCommandsTest, BotCommandsAnswerLocallyAndSendNothing) {
  // Run locally, a command changes the same controls and status pane as when a hub user sends it,
  // but writes nothing to the hub.
  f.LogIn();
  const LocalReply changed = actions.RunBotCommandLocally("%detects 1");
  ExpectDone(changed, "Detection option changed to: 1", "detects");
  EXPECT_TRUE(f.control(ctl::kDetectionsCheckBox).Checked());
  ASSERT_FALSE(f.StatusLines().empty());
  EXPECT_EQ(f.StatusLines().back(), "Detection option changed to: 1");

  ExpectDone(actions.RunBotCommandLocally("%addnick *spam*"), "Successfully added forbidden nick pattern: *spam*",
             "addnick");
  ExpectDone(actions.RunBotCommandLocally("%lstnick"), "List of forbidden nick patterns\r\n\r\n\t*spam*\r\n",
             "lstnick");
  ExpectDone(actions.RunBotCommandLocally("%value x"),
             "Wrong parameter specified for command. Type %help to see the available parameters.", "value");
  // The streamed message calls front() only when the check fails, which is exactly when Writes is
  // not empty.
  EXPECT_TRUE(f.Writes().empty()) << f.Writes().front();

  // Text without the trigger is not taken as a bot command.
  ExpectRefused(actions.RunBotCommandLocally("detects 1"),
                "no bot command \"detects 1\"; bot commands begin with the trigger %", "no trigger");
  // The replies go out by private message again for the hub's operators.
  f.AddOperator("boss");
  // The same command from a hub operator by private message is still answered by a private message
  // back.
  f.Receive("$To: Guard From: boss $<boss> %detects 0|");
  ASSERT_FALSE(f.Writes().empty());
  EXPECT_EQ(f.Writes().back(), "$To: boss From: Guard $<Guard> Detection option changed to: 0|");
}

TEST_F(LocalCommandsTest, AFailedSaveIsToldWithoutTheLastResortQuestion) {
  f.Start();
  std::filesystem::create_directory(f.dir.Path() / "Varnek.ini");  // cannot be replaced
  const LocalReply saved = actions.RunBotCommandLocally("%save");
  EXPECT_FALSE(saved.done);
  EXPECT_FALSE(saved.text.empty());
  // Both ways of saving must give the same refusal text, and neither may raise the
  // unexpected-error question.
  ExpectRefused(actions.SaveSettingsAndTell(), saved.text, "save");
  for (const auto& message : f.fakes.dialogs.messages) {
    EXPECT_NE(message.question, Question::UnexpectedError) << message.text;
  }
}

// --- the connection ----------------------------------------------------------------

TEST_F(LocalCommandsTest, DisconnectEndsWhateverKeepsTheBotGoing) {
  // Covers four states: idle (refused), connected, lost with a reconnect waiting, and still
  // connecting. Each one that is ended must leave no reconnect pending.
  ExpectRefused(actions.DisconnectFromHub(), "not connected", "idle");

  f.LogIn();
  ExpectRefused(actions.ConnectToHub(), "already connected to 127.0.0.1:411", "connected");
  ExpectDone(actions.DisconnectFromHub(), "disconnected from 127.0.0.1:411", "connected");
  EXPECT_FALSE(f.bot->Session().reconnectPending);

  f.LogIn();
  f.fakes.transport.PeerClose();  // lost: a reconnect waits
  ASSERT_TRUE(f.bot->Session().reconnectPending);
  ExpectDone(actions.DisconnectFromHub(), "reconnect cancelled", "waiting");
  EXPECT_FALSE(f.bot->Session().reconnectPending);

  ExpectDone(actions.ConnectToHub(), "connecting to 127.0.0.1:411", "idle");
  // The fake has opened a socket but has not been told to connect, so the disconnect below stops
  // an attempt still in progress.
  ASSERT_TRUE(f.fakes.transport.open);
  ExpectDone(actions.DisconnectFromHub(), "stopped connecting to 127.0.0.1:411", "connecting");
  EXPECT_FALSE(f.fakes.transport.open);
  EXPECT_FALSE(f.bot->Session().reconnectPending);
}

// --- the user list menu by nick ---------------------------------------------------

TEST_F(LocalCommandsTest, UserMenuActionsByNick) {
  f.LogIn();
  // alice's info comes with no UserIP, while bob's is followed by one, so only bob has an IP to
  // look up or copy.
  f.Receive("$MyINFO $ALL alice my desc<++ V:0.868,M:A,H:1/0/0,S:2>$ $DSL\x01$$1073741824$|");
  f.Receive("$MyINFO $ALL bob <++ V:1,M:P,H:1/0/0,S:1>$ $LAN\x01$$0$|$UserIP bob 10.0.0.2|");

  ExpectRefused(actions.IpLookupAddress("alice"), "the hub has sent no IP of alice", "no IP");
  ExpectDone(actions.IpLookupAddress("bob"), "https://www.dnsstuff.com/tools/ipall.ch?ip=10.0.0.2", "ip");
  ExpectDone(actions.CopyUserText("alice", "description"), "my desc", "field");
  ExpectDone(actions.CopyUserText("bob", "IP"), "10.0.0.2", "field");
  ExpectRefused(actions.CopyUserText("bob", "Email"), "bob has no Email", "empty field");
  ExpectRefused(actions.CopyUserText("bob", "colour"), "unknown field \"colour\"; the fields are Username, Share",
                "field");
  // An empty field name copies every field, one per line, from Username down to IP.
  const LocalReply summary = actions.CopyUserText("bob", "");
  EXPECT_TRUE(summary.text.starts_with("Username: bob\r\n")) << summary.text;
  EXPECT_TRUE(summary.text.ends_with("\r\nIP: 10.0.0.2")) << summary.text;

  ExpectDone(actions.TakeAsOpChat("bob"), "OpChat=bob", "opchat");
  ExpectDone(actions.AllowUser("bob"), "added bob to the allowed users", "allow");
  ExpectDone(actions.ProtectUser("alice"), "added alice to the protected users", "protect");
  // Allow and protect each add the nick to their own list view and to no other.
  EXPECT_EQ(f.controls().List(ctl::kAllowedListView).Rows(), std::vector<std::string>{"bob"});
  EXPECT_EQ(f.controls().List(ctl::kProtectedListView).Rows(), std::vector<std::string>{"alice"});
  ExpectRefused(actions.AllowUser("carol"), "no user \"carol\" in the user list", "unknown nick");

  // A refresh empties the user list and asks the hub again. Once the peer has closed, it is
  // refused.
  ExpectDone(actions.RefreshUserListAndTell(), "user list emptied; asked the hub for it again", "refresh");
  EXPECT_EQ(f.bot->Users().Count(), 0);
  EXPECT_EQ(f.Writes().back(), "$GetNickList|");
  f.fakes.transport.PeerClose();
  ExpectRefused(actions.RefreshUserListAndTell(), "not connected", "refresh offline");
}

}  // namespace
}  // namespace varnek
