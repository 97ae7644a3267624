// The login on an ADC hub, hashed with the program's own Tiger port.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/adc/AdcIdentity.h"
#include "core/adc/AdcLogin.h"
#include "qt/GcryptTigerHash.h"
#include "unit/AdcTestIds.h"

namespace varnek {
namespace {

using test::kCid;
using test::kPid;

TEST(AdcIdentity, MakesAPidAndItsCid) {
  std::uint8_t next = 0;
  // The byte source counts up from 0, so the PID is fixed and can be compared with kPid, and its
  // CID through the Tiger hash must be kCid.
  const std::string pid = MakeAdcPid([&next] { return next++; });
  EXPECT_EQ(pid, kPid);
  EXPECT_EQ(AdcCidOf(pid, GcryptTigerHash()), std::string(kCid));
}

TEST(AdcIdentity, RefusesWhatIsNoPid) {
  for (std::string_view pid : {
           "",
           "AAAQEAYEAUDAOCAJBIFQYDIOB4IBCEQTCQKRMF",    // 23 bytes and a bit
           "AAAQEAYEAUDAOCAJBIFQYDIOB4IBCEQTCQKRMFYA",  // a digit too many
           "aaaqeayeaudaocajbifqydiob4ibceqtcqkrmfy",   // lower case: another text for the same PID
           "AAAQEAYEAUDAOCAJBIFQYDIOB4IBCEQTCQKRMF1",
       }) {
    // Each text must fail both IsAdcPid and AdcCidOf; kPid itself passes, and the AdcLogin
    // constructor throws on a PID that is not one.
    SCOPED_TRACE(pid);
    EXPECT_FALSE(IsAdcPid(pid));
    EXPECT_EQ(AdcCidOf(pid, GcryptTigerHash()), std::nullopt);
  }
  EXPECT_TRUE(IsAdcPid(kPid));
  EXPECT_THROW(AdcLogin(AdcLoginSettings{.nick = "Guard", .pid = "NOTAPID"}, GcryptTigerHash()), std::invalid_argument);
}

// Gives every test the same identity and one Tiger hasher; the password is the only setting a test
// changes.
class AdcLoginTest : public ::testing::Test {
 protected:
  AdcLoginSettings Settings(std::string password) const {
    return AdcLoginSettings{.nick = "Guard Bot",
                            .password = std::move(password),
                            .description = "keeps order",
                            .email = "",
                            .pid = std::string(kPid),
                            .version = "Varnek 2.0.3"};
  }

  // Hands the login one line of the hub, which must be ADC.
  AdcLoginResult Receive(AdcLogin& login, std::string_view line) {
    // A line that fails to parse fails the test and yields an empty result instead of being handed
    // to the login.
    const std::optional<AdcMessage> message = ParseAdcMessage(line);
    EXPECT_TRUE(message.has_value()) << line;
    return message ? login.Handle(*message) : AdcLoginResult{};
  }

  // The hub's lines up to its request for a password, as uhub 0.4.1 sent them.
  void ReachIdentify(AdcLogin& login) {
    // Walks the login through features, session ID, hub info and a banner; the bot's own BINF goes
    // out only when the SID arrives, carries that SID and has its spaces escaped as \s.
    EXPECT_EQ(Receive(login, "ISUP ADBASE ADTIGR ADPING ADUCMD").outcome, AdcLoginOutcome::None);
    const AdcLoginResult identified = Receive(login, "ISID AAAB");
    EXPECT_EQ(identified.send, "BINF AAAB ID" + std::string(kCid) + " PD" + std::string(kPid) +
                                   " NIGuard\\sBot DEkeeps\\sorder SS0 SL1 HN0 HR0 HO1 VEVarnek\\s2.0.3\n");
    const AdcLoginResult hub = Receive(login, "IINF CT32 VEuhub/0.4.1-release NIadctest DEA\\stest\\shub");
    EXPECT_EQ(hub.outcome, AdcLoginOutcome::HubInfo);
    EXPECT_EQ(hub.send, "");
    // Status code 0 comes out as Status with its text unescaped, and the login stays in Identify.
    const AdcLoginResult banner = Receive(login, "ISTA 000 Powered\\sby\\suhub/0.4.1-release\\son\\sLinux/AMD64");
    EXPECT_EQ(banner.outcome, AdcLoginOutcome::Status);
    EXPECT_EQ(banner.statusCode, 0);
    EXPECT_EQ(banner.text, "Powered by uhub/0.4.1-release on Linux/AMD64");
    EXPECT_EQ(login.CurrentState(), AdcLogin::State::Identify);
  }

  GcryptTigerHash tiger;
};

TEST_F(AdcLoginTest, LogsInWithoutAPassword) {
  AdcLogin login(Settings(""), tiger);
  // Start is static, so the opening SUP is the same whatever the settings are.
  EXPECT_EQ(AdcLogin::Start(), "HSUP ADBASE ADTIGR\n");
  ReachIdentify(login);
  EXPECT_EQ(login.OwnSid(), "AAAB");
  EXPECT_EQ(login.Cid(), kCid);
  EXPECT_EQ(login.HubName(), "adctest");
  EXPECT_EQ(login.HubDescription(), "A test hub");
  // Another user's INF and QUI are no part of the login.
  EXPECT_EQ(Receive(login, "BINF AAAC IDF7GCCSXRX6GBYGSCZERKYC6FGCA3QUPV5NOSIQI NINcUser CT4").outcome,
            AdcLoginOutcome::None);
  // Another user's quit does not end this login either.
  EXPECT_EQ(Receive(login, "IQUI AAAC").outcome, AdcLoginOutcome::None);
  EXPECT_EQ(login.CurrentState(), AdcLogin::State::Identify);
  // The hub's INF for the bot's own SID completes the login; without a CT field the bot is not an
  // operator.
  const AdcLoginResult own = Receive(login, "BINF AAAB ID" + std::string(kCid) + " NIGuard\\sBot I4127.0.0.1");
  EXPECT_EQ(own.outcome, AdcLoginOutcome::LoggedIn);
  EXPECT_EQ(login.CurrentState(), AdcLogin::State::Normal);
  EXPECT_FALSE(login.IsOperator());
  // The hub's later INF of the bot changes what it knows, but logs in no more.
  EXPECT_EQ(Receive(login, "BINF AAAB CT4").outcome, AdcLoginOutcome::None);
  // CT4 in a later INF of its own makes the bot an operator, while the outcome stays None.
  EXPECT_TRUE(login.IsOperator());
}

// A real exchange with uhub 0.4.1, which accepted the answer; `rhash --tiger`
// over "secret" followed by the challenge's 24 bytes gives the same.
TEST_F(AdcLoginTest, AnswersThePasswordChallenge) {
  AdcLogin login(Settings("secret"), tiger);
  ReachIdentify(login);
  // The GPA challenge gets an HPAS answer, the state moves to Verify, and the INF that logs the
  // bot in follows from there.
  const AdcLoginResult answer = Receive(login, "IGPA TRUUONRI65IN6BDNUV2WG5JOU3PXKLU66T4ZJ2I");
  EXPECT_EQ(answer.outcome, AdcLoginOutcome::None);
  EXPECT_EQ(answer.send, "HPAS KZ5ZSQEV3HDGYRYHW4P75GHQIVH5JNNLKNGMTII\n");
  EXPECT_EQ(login.CurrentState(), AdcLogin::State::Verify);
  EXPECT_EQ(Receive(login, "BINF AAAB ID" + std::string(kCid) + " NIGuard\\sBot I4127.0.0.1 CT4").outcome,
            AdcLoginOutcome::LoggedIn);
  EXPECT_TRUE(login.IsOperator());
}

TEST_F(AdcLoginTest, SendsNoAnswerItCannotMake) {
  {
    SCOPED_TRACE("no password set");
    AdcLogin login(Settings(""), tiger);
    ReachIdentify(login);
    // With no password set, the challenge is reported as PasswordNeeded and nothing is sent.
    const AdcLoginResult asked = Receive(login, "IGPA TRUUONRI65IN6BDNUV2WG5JOU3PXKLU66T4ZJ2I");
    EXPECT_EQ(asked.outcome, AdcLoginOutcome::PasswordNeeded);
    EXPECT_EQ(asked.send, "");
  }
  // Challenges with no data, with a character outside base32, or with padding are protocol errors
  // that carry the line without its leading I; nothing is sent and the state stays Identify.
  for (std::string_view challenge : {"IGPA", "IGPA TRUUONRI65IN6BDNUV2WG5JOU3PXKLU66T4ZJ2!", "IGPA TRUUONRI65IN6BD="}) {
    SCOPED_TRACE(challenge);
    AdcLogin login(Settings("secret"), tiger);
    ReachIdentify(login);
    const AdcLoginResult refused = Receive(login, challenge);
    EXPECT_EQ(refused.outcome, AdcLoginOutcome::ProtocolError);
    EXPECT_EQ(refused.text, challenge.substr(1));
    EXPECT_EQ(refused.send, "");
    EXPECT_EQ(login.CurrentState(), AdcLogin::State::Identify);
  }
}

// Statuses as uhub 0.4.1 sends them, and ones no hub should.
TEST_F(AdcLoginTest, ReportsEachStatus) {
  const struct {
    std::string_view line;
    AdcLoginOutcome outcome;
    int code;
    std::string_view text;
  } kCases[] = {
      {"ISTA 223 Password\\sis\\swrong", AdcLoginOutcome::BadPassword, 223, "Password is wrong"},
      {"ISTA 222 Nickname\\sis\\salready\\sin\\suse", AdcLoginOutcome::Refused, 222, "Nickname is already in use"},
      {"ISTA 243 CID\\sis\\snot\\svalid FBID", AdcLoginOutcome::Refused, 243, "CID is not valid"},
      {"ISTA 110 Flood\\swarning", AdcLoginOutcome::Status, 110, "Flood warning"},
      {"ISTA 2x3 Broken", AdcLoginOutcome::ProtocolError, -1, "STA 2x3 Broken"},
      {"ISTA 300 Beyond", AdcLoginOutcome::ProtocolError, -1, "STA 300 Beyond"},
      {"ISTA 223 Bad\\escape", AdcLoginOutcome::ProtocolError, -1, "STA 223 Bad\\escape"},
      {"ISTA", AdcLoginOutcome::ProtocolError, -1, "STA"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    AdcLogin login(Settings("secret"), tiger);
    ReachIdentify(login);
    const AdcLoginResult status = Receive(login, c.line);
    EXPECT_EQ(status.outcome, c.outcome);
    EXPECT_EQ(status.statusCode, c.code);
    EXPECT_EQ(status.text, c.text);
    EXPECT_EQ(status.send, "");
  }
}

TEST_F(AdcLoginTest, ReportsTheHubEndingTheSession) {
  AdcLogin login(Settings("secret"), tiger);
  ReachIdentify(login);
  // A QUI for the bot's own SID reports Quit, with the MS field as the text and the RD field as
  // the redirect.
  const AdcLoginResult quit = Receive(login, "IQUI AAAB MSRegistered\\susers\\sonly RDadc://elsewhere:1511");
  EXPECT_EQ(quit.outcome, AdcLoginOutcome::Quit);
  EXPECT_EQ(quit.text, "Registered users only");
  EXPECT_EQ(quit.redirect, "adc://elsewhere:1511");
}

TEST_F(AdcLoginTest, RefusesAHubItCannotLogInTo) {
  AdcLogin login(Settings(""), tiger);
  // A SUP without TIGR is refused before any SID, and so are the malformed SIDs that follow, so
  // the login stays in Protocol with no SID of its own.
  const AdcLoginResult noTiger = Receive(login, "ISUP ADBASE ADPING");
  EXPECT_EQ(noTiger.outcome, AdcLoginOutcome::ProtocolError);
  EXPECT_EQ(noTiger.text, "SUP ADBASE ADPING");
  for (std::string_view sid : {"ISID", "ISID AAA", "ISID AA1B"}) {
    SCOPED_TRACE(sid);
    const AdcLoginResult bad = Receive(login, sid);
    EXPECT_EQ(bad.outcome, AdcLoginOutcome::ProtocolError);
    EXPECT_EQ(bad.send, "");
  }
  EXPECT_EQ(login.CurrentState(), AdcLogin::State::Protocol);
  EXPECT_EQ(login.OwnSid(), "");
}

}  // namespace
}  // namespace varnek
