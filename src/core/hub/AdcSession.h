#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/adc/AdcUserInfo.h"
#include "core/model/Ports.h"

namespace varnek {

class AdcLogin;
class ControlModel;
struct AdcLoginResult;
struct AdcMessage;
class HubEvents;
class OutputPanes;
struct HubSession;

// What the session asks of the connection after a line from the hub.
struct AdcReply {
  std::string send;    // lines for the hub, each ending "\n"
  bool close = false;  // the session cannot go on: the bot leaves the hub
};

// The bot's session on an ADC hub, beside the NMDC one behind the same hub
// events: the login, the users by SID, and the bot's own texts put into
// ADC's form. The connection frames the hub's bytes into lines at "\n" and
// hands each one here; the parts above see users join, change and leave, chat
// lines and private messages as they see them on an NMDC hub.
class AdcSession {
 public:
  struct Context {
    ControlModel& controls;
    HubEvents& events;
    OutputPanes& panes;
    HubSession& session;
    const TigerHash& tiger;
    // The bot's private ID, made and kept the first time it is asked for.
    std::function<std::string()> pid;
  };

  // The login is held apart from this header, which the bot's own includes
  // (Qt's "slots" keyword must not meet the login's slot count).
  explicit AdcSession(Context context);
  ~AdcSession();
  AdcSession(const AdcSession&) = delete;
  AdcSession& operator=(const AdcSession&) = delete;

  // A new connection is up: the login starts over, and its first line goes
  // out.
  std::string Start();
  // The connection has ended: everything of this hub is forgotten.
  void Forget();
  // One line from the hub, without its "\n".
  AdcReply HandleLine(std::string_view line);

  // A text of the send path, in the NMDC form the parts above write, as the
  // ADC line that does the same: the bot's main chat line as BMSG, a private
  // reply as EMSG to the user's SID, "$Kick nick" as the main-chat command
  // "!kick nick" that uhub reads; any other text that does not start with
  // "$" is a raw line of the operator's (a raw kick template) and goes out as
  // written. Nothing for an NMDC command that has no ADC form, a private
  // message to a nick the hub has not announced, anything before the hub has
  // given the bot its SID, and a raw line that is no ADC message or holds a
  // line break before its end (a nick with "\n" in a template must not make
  // a second command of its own).
  std::optional<std::string> Translate(std::string_view text) const;

  bool LoggedIn() const;
  std::string_view OwnSid() const;
  // The SID of a user online, by nick; empty when none has this nick.
  std::string_view SidOf(std::string_view nick) const;
  std::size_t UserCount() const { return users_.size(); }

 private:
  AdcReply ReportLogin(const AdcLoginResult& result);
  void OnUserInfo(std::string_view sid, std::string_view parameters, std::string_view line);
  void OnUserQuit(std::string_view parameters);
  void OnMessage(const AdcMessage& message);
  // The user's nick leaves the user list and the operator list.
  void Leave(const std::string& nick);
  std::string NickOf(std::string_view sid) const;

  Context context_;
  std::unique_ptr<AdcLogin> login_;
  std::unordered_map<std::string, AdcUserInfo> users_;  // by SID
  std::unordered_map<std::string, std::string> sids_;   // by nick
};

}  // namespace varnek
