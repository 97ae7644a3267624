/*
 * Drives an ADC client login from the hub's messages. Handle routes each message by type and
 * command to one handler, whose AdcLoginResult may carry a line to send, an outcome for the
 * operator, or nothing. A valid SID in the Protocol state stores the bot's SID and moves to
 * Identify, a password answer moves to Verify, and the hub's relay of the bot's own INF moves to
 * Normal. The constructor throws for an invalid PID, so every AdcLogin holds a CID. QUI and BINF
 * are ignored until a SID has been stored.
 */
#include "core/adc/AdcLogin.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/adc/AdcIdentity.h"
#include "core/text/Base32.h"

namespace varnek {
namespace {

// The status the hub gives for a wrong password, told apart from other fatal codes in OnStatus.
constexpr int kBadPasswordStatus = 223;
// SIDs are four characters of the Base32 alphabet, checked by IsSid.
constexpr std::size_t kSidLength = 4;

AdcLoginResult Outcome(AdcLoginOutcome outcome, std::string text = {}) {
  AdcLoginResult result;
  result.outcome = outcome;
  result.text = std::move(text);
  return result;
}

// A message the login cannot use, as received, for the operator to see.
AdcLoginResult Unusable(std::string_view command, std::string_view parameters) {
  std::string received(command);
  if (!parameters.empty()) {
    received.append(" ").append(parameters);
  }
  return Outcome(AdcLoginOutcome::ProtocolError, std::move(received));
}

// Whole parameters are compared, so "ADBASE" matches only a parameter that is exactly that.
bool HasParameter(std::string_view parameters, std::string_view wanted) {
  AdcParameters walk(parameters);
  std::string_view parameter;
  while (walk.Next(parameter)) {
    if (parameter == wanted) {
      return true;
    }
  }
  return false;
}

// A status code is three digits: severity (0 success, 1 recoverable, 2
// fatal) and the error.
std::optional<int> StatusCode(std::string_view text) {
  // Example: "223" builds 2, 22, 223 and passes. "300" and above fail, since the severity is 0 to
  // 2, and so do "22" and "2a3".
  if (text.size() != 3) {
    return std::nullopt;
  }
  int code = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    code = code * 10 + (c - '0');
  }
  return code >= 300 ? std::nullopt : std::optional<int>(code);
}

bool IsSid(std::string_view text) {
  return text.size() == kSidLength &&
         text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567") == std::string_view::npos;
}

// A named value, unescaped; empty when it is missing or cannot be read.
std::string NamedText(std::string_view parameters, std::string_view name, std::size_t positionalCount) {
  // A value that cannot be unescaped gives empty, the same as a missing one, so callers cannot
  // tell them apart.
  const std::optional<std::string_view> value = NamedParameter(parameters, name, positionalCount);
  if (!value) {
    return {};
  }
  return AdcUnescape(*value).value_or(std::string());
}

}  // namespace

// The CID is computed once here. An invalid PID throws instead of leaving cid_ empty.
AdcLogin::AdcLogin(AdcLoginSettings settings, const TigerHash& tiger) : settings_(std::move(settings)), tiger_(tiger) {
  std::optional<std::string> cid = AdcCidOf(settings_.pid, tiger_);
  if (!cid) {
    throw std::invalid_argument("the ADC private ID is not 24 bytes in Base32");
  }
  cid_ = std::move(*cid);
}

AdcLoginResult AdcLogin::Handle(const AdcMessage& message) {
  if (message.type == 'B' && message.command == "INF") {
    return OnUserInfo(message);
  }
  if (message.type != 'I') {
    return {};
  }
  const std::string_view command = message.command;
  if (command == "SUP") {
    return OnSupports(message.parameters);
  }
  if (command == "SID") {
    return OnSid(message.parameters);
  }
  if (command == "INF") {
    return OnHubInfo(message.parameters);
  }
  if (command == "GPA") {
    return OnPasswordRequest(message.parameters);
  }
  if (command == "STA") {
    return OnStatus(message.parameters);
  }
  if (command == "QUI") {
    return OnQuit(message.parameters);
  }
  return {};
}

// Without Tiger the bot can neither give its CID nor answer a password.
AdcLoginResult AdcLogin::OnSupports(std::string_view parameters) {
  if (!HasParameter(parameters, "ADBASE") || !HasParameter(parameters, "ADTIGR")) {
    return Unusable("SUP", parameters);
  }
  return {};
}

AdcLoginResult AdcLogin::OnSid(std::string_view parameters) {
  // Once the state has left Protocol, a further SID is ignored, so ownSid_ is set once.
  if (state_ != State::Protocol) {
    return {};
  }
  const std::optional<std::string_view> sid = PositionalParameter(parameters, 0);
  if (!sid || !IsSid(*sid)) {
    return Unusable("SID", parameters);
  }
  ownSid_ = std::string(*sid);
  state_ = State::Identify;
  AdcLoginResult result;
  // The reply to SID is the bot's own INF, built with the SID just stored.
  result.send = OwnInfo();
  return result;
}

std::string AdcLogin::OwnInfo() const {
  // The nick is sent even when empty. DE, EM and VE are sent only when set, and the share size is
  // always SS0.
  std::string line = "BINF " + ownSid_ + " ID" + cid_ + " PD" + settings_.pid + " NI";
  AppendAdcEscaped(line, settings_.nick);
  // An empty field would say "removed", which is what leaving it out says.
  if (!settings_.description.empty()) {
    line += " DE";
    AppendAdcEscaped(line, settings_.description);
  }
  if (!settings_.email.empty()) {
    line += " EM";
    AppendAdcEscaped(line, settings_.email);
  }
  line += " SS0 SL" + std::to_string(settings_.slots) + " HN" + std::to_string(settings_.normalHubs) + " HR" +
          std::to_string(settings_.registeredHubs) + " HO" + std::to_string(settings_.operatorHubs);
  if (!settings_.version.empty()) {
    line += " VE";
    AppendAdcEscaped(line, settings_.version);
  }
  line += '\n';
  return line;
}

AdcLoginResult AdcLogin::OnHubInfo(std::string_view parameters) {
  // Every IINF reports HubInfo without a state check. Name and description are overwritten each
  // time and are empty where missing.
  hubName_ = NamedText(parameters, "NI", 0);
  hubDescription_ = NamedText(parameters, "DE", 0);
  return Outcome(AdcLoginOutcome::HubInfo, hubName_);
}

// The answer is Tiger(password bytes, then the challenge's bytes).
AdcLoginResult AdcLogin::OnPasswordRequest(std::string_view parameters) {
  // A GPA outside Identify and Verify is ignored. With no password set, the outcome asks the
  // operator for one and nothing is sent.
  if (state_ != State::Identify && state_ != State::Verify) {
    return {};
  }
  if (settings_.password.empty()) {
    return Outcome(AdcLoginOutcome::PasswordNeeded);
  }
  const std::optional<std::string_view> challengeText = PositionalParameter(parameters, 0);
  const std::optional<std::vector<std::uint8_t>> challenge =
      challengeText ? DecodeBase32(*challengeText) : std::nullopt;
  // A missing, non-Base32 or empty challenge is a protocol error.
  if (!challenge || challenge->empty()) {
    return Unusable("GPA", parameters);
  }
  // Example: password "pw" and the challenge bytes 01 02 hash the four bytes 'p', 'w', 0x01, 0x02.
  std::string hashed = settings_.password;
  hashed.append(reinterpret_cast<const char*>(challenge->data()), challenge->size());
  // Accepting GPA in Verify as well lets a repeated challenge be answered again.
  state_ = State::Verify;
  AdcLoginResult result;
  result.send = "HPAS " + EncodeBase32(tiger_.Hash(hashed)) + "\n";
  return result;
}

AdcLoginResult AdcLogin::OnStatus(std::string_view parameters) {
  // A missing code or text is read as an empty string, which fails the checks below and makes the
  // whole STA unusable.
  const std::optional<int> code = StatusCode(PositionalParameter(parameters, 0).value_or(""));
  const std::optional<std::string> text = AdcUnescape(PositionalParameter(parameters, 1).value_or(""));
  if (!code || !text) {
    return Unusable("STA", parameters);
  }
  AdcLoginOutcome outcome = AdcLoginOutcome::Status;
  // 223 is tested before the 200 bound because it is fatal too; codes below 200 stay a plain
  // Status.
  if (*code == kBadPasswordStatus) {
    outcome = AdcLoginOutcome::BadPassword;
  } else if (*code >= 200) {
    outcome = AdcLoginOutcome::Refused;
  }
  AdcLoginResult result = Outcome(outcome, *text);
  result.statusCode = *code;
  return result;
}

// Another user's QUI is no business of the login.
AdcLoginResult AdcLogin::OnQuit(std::string_view parameters) {
  // The first positional parameter must be the bot's own SID. The named fields follow that one
  // positional, hence the count 1.
  if (ownSid_.empty() || PositionalParameter(parameters, 0) != std::optional<std::string_view>(ownSid_)) {
    return {};
  }
  AdcLoginResult result = Outcome(AdcLoginOutcome::Quit, NamedText(parameters, "MS", 1));
  result.redirect = NamedText(parameters, "RD", 1);
  return result;
}

// The hub relays the bot's own INF, with its CT, once the login is done.
AdcLoginResult AdcLogin::OnUserInfo(const AdcMessage& message) {
  // Only the relayed INF whose source is the bot's own SID counts.
  if (ownSid_.empty() || message.source != ownSid_) {
    return {};
  }
  // A field it cannot read leaves what the bot knew of itself.
  ownInfo_.Merge(message.parameters);
  // Later copies of its own INF are only merged, so LoggedIn is reported once.
  if (state_ == State::Normal) {
    return {};
  }
  state_ = State::Normal;
  return Outcome(AdcLoginOutcome::LoggedIn);
}

}  // namespace varnek
