#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/commands/RemoteCommand.h"
#include "core/model/Ports.h"
#include "core/users/MassKickGuard.h"

namespace varnek {

struct BotCommand;
class CommandLog;
class CommandSender;
class ControlModel;
class Detections;
class KickLog;
class LangTable;
class OutputPanes;
class SettingsFile;
class UserList;

// The bot command interpreter: operators and allowed users switch detections,
// set limits, edit the pattern and user lists, save the settings and look up
// users by private message. Each command changes the setting the way the
// settings pages would and answers the sender privately; changes are also
// noted in the status pane so that the local operator sees them.
//
// Each command needs a rank (its row's, or the one the settings give it);
// a sender below it is refused. Every command received by private message
// is written to the command log with its outcome. Adding a pattern, or
// switching on a detection, that would find more users than the mass-kick
// guard allows is refused unless the command is given in its forced form
// (keyword followed by "!").
class BotCommands {
 public:
  // What this part reads and changes; the bot owns all of it.
  struct Context {
    CodePages& codePages;
    CommandLog& commandLog;
    ControlModel& controls;
    const Detections& detections;
    const KickLog& kickLog;
    LangTable& lang;
    OutputPanes& panes;
    CommandSender& sender;
    SettingsFile& settings;
    UserList& users;
  };

  explicit BotCommands(Context context) : context_(context), guard_(context.controls, context.users) {}

  // Runs the command that the words of a private message name, when the
  // sender's rank is high enough, and logs it. Words that name no command
  // are ignored without a reply (and logged as unknown when they begin with
  // the trigger).
  void Execute(const RemoteCommand& command);
  // Runs a command of the local operator, who may give every command: each
  // reply goes to `reply` instead of a private message. Returns whether the
  // text named a command.
  bool ExecuteLocally(std::string_view text, const std::function<void(std::string_view)>& reply);
  // The keyword of the command the text names, or empty.
  std::string_view KeywordOf(std::string_view text) const;
  // The trigger that commands begin with, in the hub's code page.
  std::string Trigger() const;
  // The list of commands with the current state of every switch and value;
  // for a sender, only the commands of his rank.
  std::string BuildHelpText() const;
  std::string BuildHelpText(CommandRank rank) const;
  void SendWrongParameters(std::string_view sender);
  // The answer to "info" for one row of the user list.
  std::string UserInformationText(int row) const;

 private:
  // The command the text names, by the prefix test in table order; or none.
  const BotCommand* Match(std::string_view text) const;
  // Whether the text gives the command in its forced form.
  bool IsForced(const BotCommand& command, std::string_view text) const;
  // The command's name as the sender typed it: trigger, keyword, and "!"
  // for the forced form.
  std::string CommandWord(const BotCommand& command, bool forced) const;
  void Run(const BotCommand& command, std::string_view sender, std::string_view text, CommandRank rank);
  void RunSwitch(const BotCommand& command, std::string_view sender, std::string_view argument, bool forced);
  void RunValue(const BotCommand& command, std::string_view sender, std::string_view argument);
  void RunList(const BotCommand& command, std::string_view sender);
  void RunAdd(const BotCommand& command, std::string_view sender, std::string_view argument, bool forced);
  void RunDelete(const BotCommand& command, std::string_view sender, std::string_view argument);
  void RunInfo(std::string_view sender, std::string_view argument);
  void RunSave(std::string_view sender);
  void RunHits(std::string_view sender);
  void RunTest(std::string_view sender, std::string_view argument);
  void RunWhy(std::string_view sender, std::string_view nick);
  void RunAudit(std::string_view sender, std::string_view argument, bool hasArgument);
  // Refuses a pattern or a switch that would find too many users: the reply
  // names them and the forced form. Returns whether it refused.
  bool RefusedAsMassKick(const BotCommand& command, std::string_view sender, std::string_view argument);
  void RecordCommand(const RemoteCommand& command, std::string_view outcome);

  std::string HelpLine(const BotCommand& command, const std::string& trigger) const;
  void Reply(std::string_view sender, std::string_view text);
  // A reply that says why the command did nothing; the command log keeps it
  // as the outcome.
  void Refuse(std::string_view sender, std::string_view text);
  // A change made remotely: the reply and the same text in the status pane.
  void ReplyAndLog(std::string_view sender, const std::string& text);

  Context context_;
  MassKickGuard guard_;
  // Why the command being run did nothing; empty while it did its work.
  std::string refusal_;
  // Where replies go while the local operator's command runs; null otherwise.
  const std::function<void(std::string_view)>* localReply_ = nullptr;
};

}  // namespace varnek
