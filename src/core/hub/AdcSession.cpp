#include "core/hub/AdcSession.h"

#include "core/adc/AdcLogin.h"
#include "core/adc/AdcText.h"
#include "core/context/BotVoice.h"
#include "core/hub/HubEvents.h"
#include "core/hub/HubSession.h"
#include "core/model/ControlModel.h"
#include "core/model/ControlNames.h"
#include "core/store/OutputPanes.h"
#include "core/text/Strings.h"

namespace varnek {
namespace {

// The bot's texts are written for NMDC, whose private replies carry "$" and
// "|" as "&#36;" and "&#124;" and whose line breaks are "\r\n"; ADC carries
// every character, escaped by AdcEscape.
std::string FromNmdcText(std::string_view text) {
  std::string plain = ReplaceAll(text, "&#36;", "$");
  plain = ReplaceAll(plain, "&#124;", "|");
  return ReplaceAll(plain, "\r\n", "\n");
}

// The parts above read chat lines and private messages as an NMDC hub sends
// them, with "$" and "|" escaped.
std::string ToNmdcText(std::string_view text) {
  return EscapeChatText(text);
}

std::string Unescaped(std::optional<std::string_view> escaped) {
  if (!escaped) {
    return {};
  }
  return AdcUnescape(*escaped).value_or(std::string());
}

}  // namespace

AdcSession::AdcSession(Context context) : context_(std::move(context)) {}

AdcSession::~AdcSession() = default;

bool AdcSession::LoggedIn() const {
  return login_ && login_->CurrentState() == AdcLogin::State::Normal;
}

std::string_view AdcSession::OwnSid() const {
  return login_ ? login_->OwnSid() : std::string_view();
}

std::string AdcSession::Start() {
  Forget();
  const ControlModel& controls = context_.controls;
  AdcLoginSettings settings;
  settings.nick = MyNick(controls);
  settings.password = controls.Get(ctl::kPasswordEdit).Text();
  settings.description = controls.Get(ctl::kDescriptionEdit).Text();
  settings.email = controls.Get(ctl::kEmailAddressEdit).Text();
  settings.pid = context_.pid();
  login_ = std::make_unique<AdcLogin>(std::move(settings), context_.tiger);
  return AdcLogin::Start();
}

void AdcSession::Forget() {
  login_.reset();
  users_.clear();
  sids_.clear();
}

AdcReply AdcSession::HandleLine(std::string_view line) {
  if (!login_) {
    return {};
  }
  const std::optional<AdcMessage> message = ParseAdcMessage(line);
  if (!message) {
    return {};  // ADC's keep-alive, or no ADC message: passed over
  }
  // The login follows the hub's own messages and the bot's own INF; it
  // answers nothing else.
  AdcReply reply = ReportLogin(login_->Handle(*message));
  if (reply.close) {
    return reply;
  }
  if (message->type == 'B' && message->command == "INF") {
    OnUserInfo(message->source, message->parameters, line);
  } else if (message->type == 'I' && message->command == "QUI") {
    OnUserQuit(message->parameters);
  } else if (message->command == "MSG") {
    OnMessage(*message);
  }
  return reply;
}

AdcReply AdcSession::ReportLogin(const AdcLoginResult& result) {
  OutputPanes& panes = context_.panes;
  AdcReply reply{result.send, false};
  switch (result.outcome) {
    case AdcLoginOutcome::None:
      break;
    case AdcLoginOutcome::HubInfo:
      context_.events.OnHubName(login_->HubName());
      break;
    case AdcLoginOutcome::LoggedIn:
      // The login is over: the main timer's limit for a stalled one no
      // longer applies.
      context_.session.loginInfoSent = true;
      panes.StatusLog(login_->IsOperator()
                          ? "Logged in to the ADC hub as an operator"
                          : "Logged in to the ADC hub, but not as an operator: the hub will not carry out kicks");
      break;
    case AdcLoginOutcome::PasswordNeeded:
      panes.StatusLog("The hub asks for a password, and none is set");
      reply.close = true;
      break;
    case AdcLoginOutcome::BadPassword:
      panes.StatusLog("The hub refused the password: " + result.text);
      reply.close = true;
      break;
    case AdcLoginOutcome::Status:
      panes.StatusLog("Hub status " + std::to_string(result.statusCode) + ": " + result.text);
      break;
    case AdcLoginOutcome::Refused:
      panes.StatusLog("Hub error " + std::to_string(result.statusCode) + ": " + result.text);
      reply.close = true;
      break;
    case AdcLoginOutcome::Quit:
      panes.StatusLog("The hub ended the session" + (result.text.empty() ? std::string() : ": " + result.text));
      if (!result.redirect.empty()) {
        context_.events.OnForceMove(result.redirect);
      } else {
        reply.close = true;
      }
      break;
    case AdcLoginOutcome::ProtocolError:
      panes.StatusLog("The hub sent what the login cannot go on from: " + result.text);
      reply.close = true;
      break;
  }
  return reply;
}

void AdcSession::OnUserInfo(std::string_view sid, std::string_view parameters, std::string_view line) {
  AdcUserInfo& info = users_[std::string(sid)];
  const std::string oldNick(info.Value("NI"));
  const std::string oldIp(info.Ip());
  const bool wasOperator = info.IsOperator();
  if (!info.Merge(parameters)) {
    return;  // a value ADC cannot have: the user stays as he was
  }
  const MyInfoFields fields = info.Fields();
  if (fields.nick.empty()) {
    return;
  }
  // A new nick is a user who left and one who came.
  if (!oldNick.empty() && oldNick != fields.nick) {
    sids_.erase(oldNick);
    Leave(oldNick);
  }
  sids_[std::string(fields.nick)] = std::string(sid);
  // Operators are known before the detections run, which spare them; one
  // whose CT lost the operator bit is one no more, and is checked as any user.
  if (info.IsOperator()) {
    context_.events.OnOpListItem(fields.nick);
  } else if (wasOperator) {
    context_.events.OnOperatorDropped(fields.nick);
  }
  const std::string nick(fields.nick);
  const std::string ip(info.Ip());
  context_.events.OnUserInfo(fields, line);
  // The IP comes with the INF, where an NMDC hub sends $UserIP: the same
  // detections run on it, when the user is new or announces another one.
  if (!ip.empty() && (ip != oldIp || nick != oldNick)) {
    context_.events.OnUserIp(nick, ip);
  }
}

// "IQUI <sid>" with a DI flag when the hub threw the user out; both end
// what the bot knows of him, a kick it waits for included.
void AdcSession::OnUserQuit(std::string_view parameters) {
  const std::optional<std::string_view> sid = PositionalParameter(parameters, 0);
  if (!sid || *sid == OwnSid()) {
    return;
  }
  const auto user = users_.find(std::string(*sid));
  if (user == users_.end()) {
    return;
  }
  const std::string nick(user->second.Value("NI"));
  users_.erase(user);
  if (!nick.empty()) {
    sids_.erase(nick);
    Leave(nick);
  }
}

void AdcSession::Leave(const std::string& nick) {
  context_.events.OnQuit(nick);
}

std::string AdcSession::NickOf(std::string_view sid) const {
  const auto user = users_.find(std::string(sid));
  return user == users_.end() ? std::string() : std::string(user->second.Value("NI"));
}

std::string_view AdcSession::SidOf(std::string_view nick) const {
  const auto found = sids_.find(std::string(nick));
  return found == sids_.end() ? std::string_view() : std::string_view(found->second);
}

// BMSG is the main chat, IMSG the hub's own word, and EMSG or DMSG to the
// bot's SID with PM naming the sender a private message. The hub echoes the
// bot's own EMSG back to it; that is no message to the bot.
void AdcSession::OnMessage(const AdcMessage& message) {
  const std::optional<std::string_view> escaped = PositionalParameter(message.parameters, 0);
  if (!escaped) {
    return;
  }
  const std::optional<std::string> text = AdcUnescape(*escaped);
  if (!text) {
    return;
  }
  if (message.type == 'I') {
    context_.panes.ChatLine(*text);
    return;
  }
  const std::string sender = NickOf(message.source);
  if (sender.empty()) {
    return;
  }
  const std::string replyTo = Unescaped(NamedParameter(message.parameters, "PM", 1));
  const bool toBot = (message.type == 'E' || message.type == 'D') && message.target == OwnSid() &&
                     message.source != OwnSid() && (replyTo.empty() || replyTo == message.source);
  if (toBot) {
    // As an NMDC hub frames the words: "<sender> text".
    context_.events.OnPrivateMessage(MyNick(context_.controls), sender, "<" + sender + "> " + ToNmdcText(*text));
    return;
  }
  if (message.type == 'B') {
    context_.events.OnChatLine("<" + sender + "> " + ToNmdcText(*text));
  }
}

std::optional<std::string> AdcSession::Translate(std::string_view text) const {
  const std::string_view sid = OwnSid();
  if (sid.empty()) {
    return std::nullopt;
  }
  const std::string& me = MyNick(context_.controls);
  constexpr std::string_view kTo = "$To: ";
  if (text.starts_with(kTo)) {
    const std::string_view rest = text.substr(kTo.size());
    const std::size_t from = rest.find(" From: ");
    const std::string marker = " $<" + me + "> ";
    const std::size_t body = from == std::string_view::npos ? from : rest.find(marker, from);
    if (body == std::string_view::npos) {
      return std::nullopt;
    }
    const std::string_view target = SidOf(rest.substr(0, from));
    if (target.empty()) {
      return std::nullopt;
    }
    std::string line = "EMSG " + std::string(sid) + " " + std::string(target) + " ";
    AppendAdcEscaped(line, FromNmdcText(rest.substr(body + marker.size())));
    line += " PM" + std::string(sid) + "\n";
    return line;
  }
  const std::string chatPrefix = "<" + me + "> ";
  if (text.starts_with(chatPrefix)) {
    std::string line = "BMSG " + std::string(sid) + " ";
    AppendAdcEscaped(line, ReplaceAll(text.substr(chatPrefix.size()), "\r\n", "\n"));
    line += '\n';
    return line;
  }
  // The hub's kick, as uhub and the default templates give it: a chat line.
  constexpr std::string_view kKick = "$Kick ";
  if (text.starts_with(kKick) && text.size() > kKick.size()) {
    std::string line = "BMSG " + std::string(sid) + " ";
    AppendAdcEscaped(line, "!kick " + std::string(text.substr(kKick.size())));
    line += '\n';
    return line;
  }
  if (text.starts_with('$')) {
    return std::nullopt;
  }
  std::string_view raw = text;
  if (raw.ends_with('\n')) {
    raw.remove_suffix(1);
  }
  if (raw.find_first_of("\r\n") != std::string_view::npos || !ParseAdcMessage(raw)) {
    return std::nullopt;
  }
  return std::string(raw) + "\n";
}

}  // namespace varnek
