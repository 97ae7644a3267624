#pragma once

#include <string>
#include <string_view>

#include "core/adc/AdcText.h"
#include "core/adc/AdcUserInfo.h"
#include "core/model/Ports.h"
#include "core/text/Product.h"

namespace varnek {

// What the bot announces about itself in its INF, and its password. ADC's
// texts are UTF-8: these are sent as they are.
struct AdcLoginSettings {
  std::string nick;
  std::string password;  // empty when none is set
  std::string description;
  std::string email;
  std::string pid;  // Base32, as MakeAdcPid makes it
  // Name and version, "Varnek 2.0.3", as DC clients write VE.
  std::string version = std::string(kProductName) + " " + kProductVersion;
  int normalHubs = 0;
  int registeredHubs = 0;
  int operatorHubs = 1;
  int slots = 1;
};

enum class AdcLoginOutcome {
  None,            // nothing to report
  HubInfo,         // the hub's INF: its name and description are known
  LoggedIn,        // the hub sent the bot's own INF: the session is up
  PasswordNeeded,  // the hub asks for a password, and none is set
  BadPassword,     // the hub refused the password (status 223)
  Status,          // a status the hub reports, not an error (code below 200)
  Refused,         // a fatal status (code 200 to 299): the hub will close
  Quit,            // the hub ends the bot's session (QUI with its SID)
  ProtocolError,   // the hub sent something the login cannot go on from
};

struct AdcLoginResult {
  AdcLoginOutcome outcome = AdcLoginOutcome::None;
  std::string send;     // lines for the hub, each ending "\n"
  int statusCode = -1;  // a status's three digits, 0 to 299; -1 for anything else
  // Unescaped: the hub's name, the status's text or the quit's MS; for a
  // protocol error, the message it could not use as received.
  std::string text;
  std::string redirect;  // the quit's RD: where the hub sends the bot instead
};

// The client side of an ADC hub's login, without a socket: the connection
// hands it the hub's messages and sends what it returns. The states are
// ADC's: PROTOCOL until the hub gives the bot its SID, IDENTIFY while the
// bot's INF is checked, VERIFY after the password went out, NORMAL once the
// hub has sent the bot's own INF back.
class AdcLogin {
 public:
  enum class State { Protocol, Identify, Verify, Normal };

  // Throws std::invalid_argument when the settings' PID is no PID: the
  // settings check it (IsAdcPid) and make a new one before this.
  AdcLogin(AdcLoginSettings settings, const TigerHash& tiger);

  // The first line, which opens the login: the features the bot needs.
  static std::string Start() { return "HSUP ADBASE ADTIGR\n"; }

  AdcLoginResult Handle(const AdcMessage& message);

  State CurrentState() const { return state_; }
  // Empty until the hub has given one.
  std::string_view OwnSid() const { return ownSid_; }
  const std::string& Cid() const { return cid_; }
  const std::string& HubName() const { return hubName_; }
  const std::string& HubDescription() const { return hubDescription_; }
  // Whether the bot's own INF, as the hub relays it, makes it an operator.
  bool IsOperator() const { return ownInfo_.IsOperator(); }

 private:
  AdcLoginResult OnSupports(std::string_view parameters);
  AdcLoginResult OnSid(std::string_view parameters);
  AdcLoginResult OnHubInfo(std::string_view parameters);
  AdcLoginResult OnPasswordRequest(std::string_view parameters);
  AdcLoginResult OnStatus(std::string_view parameters);
  AdcLoginResult OnQuit(std::string_view parameters);
  AdcLoginResult OnUserInfo(const AdcMessage& message);
  std::string OwnInfo() const;

  AdcLoginSettings settings_;
  const TigerHash& tiger_;
  std::string cid_;
  State state_ = State::Protocol;
  std::string ownSid_;
  std::string hubName_;
  std::string hubDescription_;
  AdcUserInfo ownInfo_;
};

}  // namespace varnek
