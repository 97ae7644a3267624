/*
 * Checks that a bot command or window action that would widen a kick list, or switch on a
 * detection, over too many online users is refused with a count and the first matching nicks,
 * unless the forced "!" form is sent or the dialog is answered Yes. The fixture logs in as
 * "Guard", makes "Boss" a master operator and brings fifty users online with MyINFO lines. Send
 * clears the recorded writes, delivers one private message from Boss and returns only what the bot
 * wrote in answer. Reply builds the private message the bot is expected to send back to Boss.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/BotActions.h"
#include "core/model/ControlNames.h"
#include "fakes/BotFixture.h"

namespace varnek {
namespace {

using Lines = std::vector<std::string>;

// Fifty users online, u0 to u49, and the master operator "Boss".
class MassKickGuardTest : public ::testing::Test {
 protected:
  MassKickGuardTest() {
    f.LogIn("Guard");
    f.PlainLines();
    f.controls().List(ctl::kMasterListView).Append("Boss");
    f.AddOperator("Boss");
    // Loops i from 0 to 48, so u0 to u48 and then Boss make the fifty online users; "u*" therefore
    // matches 49 and "u4*" matches u4 and u40 to u48.
    for (int i = 0; i < 49; ++i) {
      const std::string nick = "u" + std::to_string(i);
      f.Receive("$MyINFO $ALL " + nick + " <++ V:0.1,M:A,H:1/0/0,S:1>$ $DSL\x01$$1$|");
    }
    f.Receive("$MyINFO $ALL Boss <++ V:0.1,M:A,H:1/0/0,S:1>$ $DSL\x01$$1$|");
  }

  Lines Send(std::string_view words) {
    // Cleared first so that the returned writes hold only the answer to this one message.
    f.Writes().clear();
    f.Receive("$To: Guard From: Boss $<Boss> " + std::string(words) + "|");
    return f.Writes();
  }
  static std::string Reply(std::string_view text) {
    return "$To: Boss From: Guard $<Guard> " + std::string(text) + "|";
  }
  const std::vector<std::string>& Nicks() { return f.controls().List(ctl::kKickNickListView).Rows(); }

  test::BotFixture f;
};

TEST_F(MassKickGuardTest, APatternThatMatchesTooManyIsRefusedUnlessForced) {
  EXPECT_EQ(Send("%addnick *"),
            Lines{Reply("* would match 50 of 50 online users (u0, u1, u2, ...); send %addnick! * to add it anyway")});
  EXPECT_TRUE(Nicks().empty());
  // u4 and u40 to u48: ten users, more than 5 % of fifty.
  EXPECT_EQ(Send("%addnick u4*"),
            Lines{Reply("u4* would match 10 of 50 online users (u4, u40, u41, ...); send %addnick! u4* to add it "
                        "anyway")});
  // One user is never a mass.
  Send("%addnick u33");
  EXPECT_EQ(Nicks(), Lines{"u33"});
  // The forced form skips the count and appends after the existing entry, so list order is the
  // order of adding.
  Send("%addnick! *");
  EXPECT_EQ(Nicks(), (Lines{"u33", "*"}));
  // The limits are settings: ten users pass the count, eleven do not.
  f.control(ctl::kMassKickPercentSpinEdit).SetValue(100);
  Send("%addnick u4*");
  EXPECT_EQ(Nicks().back(), "u4*");
  EXPECT_NE(Send("%addnick u1*").at(0).find("u1* would match 11 of 50"), std::string::npos);
  EXPECT_EQ(Nicks().back(), "u4*");
}

TEST_F(MassKickGuardTest, SwitchingOnADetectionOfAWideListIsRefusedUnlessForced) {
  // "*V:0.1*" matches the tag of every MyINFO sent by the fixture, Boss's included, so all 50 are
  // counted.
  f.controls().List(ctl::kKickTagListView).Append("*V:0.1*");
  EXPECT_EQ(Send("%tag 1"), Lines{Reply("%tag 1 would find 50 of 50 online users (u0, u1, u2, ...); send %tag! 1 to "
                                        "switch it on anyway")});
  EXPECT_FALSE(f.control(ctl::kKickTagCheckBox).Checked());
  Send("%tag 0");  // switching off is never asked about
  Send("%tag! 1");
  EXPECT_TRUE(f.control(ctl::kKickTagCheckBox).Checked());
  // All detections at once count the lists whose kick switches are on.
  EXPECT_NE(Send("%detects 1").at(0).find("%detects 1 would find 50 of 50"), std::string::npos);
  EXPECT_FALSE(f.control(ctl::kDetectionsCheckBox).Checked());
  // With the tag list empty, no list whose kick switch is on matches anyone, so switching on all
  // detections is no longer asked about.
  f.controls().List(ctl::kKickTagListView).Clear();
  Send("%detects 1");
  EXPECT_TRUE(f.control(ctl::kDetectionsCheckBox).Checked());
}

TEST_F(MassKickGuardTest, TheLocalOperatorIsGuardedTooAndMayForce) {
  std::vector<std::string> replies;
  const auto reply = [&replies](std::string_view text) { replies.emplace_back(text); };
  // Run locally, the replies go to the callback as bare text, with no private-message framing.
  f.bot->Commands().ExecuteLocally("%addnick *", reply);
  EXPECT_TRUE(Nicks().empty());
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], "* would match 50 of 50 online users (u0, u1, u2, ...); send %addnick! * to add it anyway");
  f.bot->Commands().ExecuteLocally("%addnick! *", reply);
  EXPECT_EQ(Nicks(), Lines{"*"});
}

TEST_F(MassKickGuardTest, TheWindowAsksBeforeAWidePatternOrSwitch) {
  f.bot->ApplyLanguage();  // the switch's caption names it
  BotActions actions(*f.bot);
  auto& dialogs = f.fakes.dialogs;
  // The fake dialogs answer in queue order: both calls get "u*" as input, the first confirmation
  // gets No and the second Yes.
  dialogs.inputAnswers = {"u*", "u*"};
  dialogs.answers = {DialogAnswer::No, DialogAnswer::Yes};
  actions.AddPattern(ctl::kKickNickListView);
  EXPECT_TRUE(Nicks().empty());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "u* would match 49 of 50 online users (u0, u1, u2, ...). Add it anyway?");
  EXPECT_EQ(dialogs.messages[0].buttons, DialogButtons::YesNo);
  actions.AddPattern(ctl::kKickNickListView);
  EXPECT_EQ(Nicks(), Lines{"u*"});

  // A click on the kick switch asks; a load or a bot command does not click.
  Control& nick = f.control(ctl::kKickNickCheckBox);
  dialogs.answers = {DialogAnswer::No, DialogAnswer::Yes};
  // The first click meets the queued No and leaves the switch off; the second meets Yes.
  nick.SetCheckedByOperator(true);
  EXPECT_FALSE(nick.Checked());
  EXPECT_EQ(
      dialogs.messages.back().text,
      "Switching on \"Forbidden nick match\" would find 49 of 50 online users (u0, u1, u2, ...). Switch it on anyway?");
  nick.SetCheckedByOperator(true);
  EXPECT_TRUE(nick.Checked());
  const std::size_t asked = dialogs.messages.size();
  // Switching off shows no dialog, so the message count stays as it was.
  nick.SetCheckedByOperator(false);
  EXPECT_FALSE(nick.Checked());
  EXPECT_EQ(dialogs.messages.size(), asked);
}

}  // namespace
}  // namespace varnek
