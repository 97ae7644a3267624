/*
 * Runs the bot's chat commands, whether they come from hub users or from the local operator.
 * Execute matches the text against the command table by trigger plus keyword, checks the sender's
 * rank (which can differ for a command's forced form), runs the handler for the command's kind
 * through Run and records the outcome in the command log. Handlers answer through Reply, which
 * sends a private message unless ExecuteLocally has set localReply_. They refuse through Refuse,
 * which also stores the text in refusal_ so that Execute can log why. Pattern additions and
 * switches turned on pass the mass-kick guard first unless they are sent in forced form.
 */
#include "core/commands/BotCommands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/Chat.h"
#include "core/commands/PatternTrialText.h"
#include "core/context/BotVoice.h"
#include "core/context/CommandSender.h"
#include "core/model/BotCommandTable.h"
#include "core/model/ControlModel.h"
#include "core/model/ControlNames.h"
#include "core/store/CommandLog.h"
#include "core/store/FileAccess.h"
#include "core/store/KickLog.h"
#include "core/store/LangTable.h"
#include "core/store/OutputPanes.h"
#include "core/store/SettingsFile.h"
#include "core/text/Integer.h"
#include "core/text/Strings.h"
#include "core/users/Detections.h"
#include "core/users/Pattern.h"
#include "core/users/PatternTrial.h"
#include "core/users/UserList.h"

namespace varnek {
namespace {

// Separates the lines of every multi-line reply and of the recent-commands memo.
constexpr std::string_view kLineEnd = "\r\n";

// How many pattern rows "hits" shows.
constexpr std::size_t kHitsShown = 20;

// How many lines "audit" shows without a number, and at most.
constexpr std::size_t kAuditLines = 10;
// The cap on a requested count: "audit 200" shows 50 lines.
constexpr std::size_t kAuditMostLines = 50;

// Text that is not a number reads as 19860505, and that result is taken for
// "not a number"; so the number 19860505 itself is refused too. Deliberate:
// the bot has always answered that number with the wrong-parameter reply.
constexpr std::int32_t kNotANumber = 19860505;

// The labels of the "info" answer, in the order of the user list's columns.
constexpr std::array<std::pair<LangKey, UserColumn>, kUserColumnCount> kUserInformation = {{
    {LangUsername, UserColumn::Username},
    {LangShareSize, UserColumn::ShareSize},
    {LangExactShareSize, UserColumn::ExactShareSize},
    {LangDescription, UserColumn::Description},
    {LangTag, UserColumn::Tag},
    {LangMode, UserColumn::Mode},
    {LangConnectionType, UserColumn::ConnectionType},
    {LangStatus, UserColumn::Status},
    {LangEmailAddress, UserColumn::Email},
    {LangUploadLimit, UserColumn::UploadLimit},
    {LangIp, UserColumn::Ip},
}};

// Everything after the first space, untouched; with no space, the whole text.
std::string_view ArgumentOf(std::string_view text) {
  // With trigger "+", "+add foo bar" gives "foo bar", while "+help" gives "+help" itself; Run
  // tells the two apart.
  const std::size_t space = text.find(' ');
  return space == std::string_view::npos ? text : text.substr(space + 1);
}

// The recent commands of the statistics page, newest last.
std::string RecentCommandsText(const CommandLog& log) {
  // Lines joined with CRLF between them, with none after the last.
  std::string text;
  for (const std::string& line : log.Recent()) {
    if (!text.empty()) {
      text += kLineEnd;
    }
    text += line;
  }
  return text;
}

// "$" and "|" are always refused, being NMDC's command delimiters; a space is refused only for
// lists whose command says so.
bool HoldsForbiddenCharacter(std::string_view argument, bool spacesRefused) {
  return argument.find_first_of(spacesRefused ? "$| " : "$|") != std::string_view::npos;
}

}  // namespace

const BotCommand* BotCommands::Match(std::string_view text) const {
  const std::string trigger = Trigger();
  // A prefix test in table order: the first keyword that begins the text wins,
  // whatever follows it.
  for (const BotCommand& command : BotCommandTable()) {
    // No word boundary is required, so an earlier keyword that is a prefix of a later one shadows
    // it, and extra letters after a keyword still match.
    if (text.starts_with(trigger + std::string(command.keyword))) {
      return &command;
    }
  }
  return nullptr;
}

std::string_view BotCommands::KeywordOf(std::string_view text) const {
  const BotCommand* command = Match(text);
  // Empty when the text matches no command.
  return command == nullptr ? std::string_view() : command->keyword;
}

void BotCommands::Execute(const RemoteCommand& remote) {
  const BotCommand* command = Match(remote.text);
  if (command == nullptr) {
    // Unknown words are logged only when they start with the trigger, so ordinary chat is never
    // recorded.
    if (remote.text.starts_with(Trigger())) {
      RecordCommand(remote, "unknown");
    }
    return;
  }
  const bool forced = IsForced(*command, remote.text);
  // The forced form can need a higher rank than the plain one, so the rank is looked up after the
  // form is known.
  const CommandRank needed = context_.settings.Ranks().Of(*command, forced);
  if (remote.rank < needed) {
    const std::string word = CommandWord(*command, forced);
    Reply(remote.sender, context_.lang.Format(LangCommandNeedsRank, {word, RankName(needed), RankName(remote.rank)}));
    context_.panes.StatusLog(context_.lang.Format(LangCommandRefusedRank, {word, remote.sender, RankName(needed)}));
    RecordCommand(remote, "refused: rank");
    return;
  }
  // Cleared so that the outcome logged below reflects only this run; Refuse fills it.
  refusal_.clear();
  Run(*command, remote.sender, remote.text, remote.rank);
  // Logs "done" or "refused: " followed by the refusal's text.
  RecordCommand(remote, refusal_.empty() ? std::string("done") : "refused: " + refusal_);
}

// No rank check and no command-log entry here; returns false without doing anything when the text
// matches no command.
bool BotCommands::ExecuteLocally(std::string_view text, const std::function<void(std::string_view)>& reply) {
  const BotCommand* command = Match(text);
  if (command == nullptr) {
    return false;
  }
  // Reset however the command ends: a failed save throws.
  struct Restore {
    const std::function<void(std::string_view)>*& slot;
    ~Restore() { slot = nullptr; }
  } restore{localReply_};
  // While this is set, Reply calls the callback instead of sending, and error replies name the
  // full path.
  localReply_ = &reply;
  // The local operator is above every rank.
  Run(*command, MyNick(context_.controls), text, CommandRank::Master);
  return true;
}

bool BotCommands::IsForced(const BotCommand& command, std::string_view text) const {
  const std::size_t wordEnd = Trigger().size() + command.keyword.size();
  // The character right after trigger and keyword must be the forced mark; commands without a
  // forced form are never forced.
  return HasForcedForm(command) && text.size() > wordEnd && text[wordEnd] == kForcedMark;
}

std::string BotCommands::CommandWord(const BotCommand& command, bool forced) const {
  std::string word = Trigger() + std::string(command.keyword);
  if (forced) {
    word += kForcedMark;
  }
  return word;
}

void BotCommands::Run(const BotCommand& command, std::string_view sender, std::string_view text, CommandRank rank) {
  const bool forced = IsForced(command, text);
  const std::string_view argument = ArgumentOf(text);
  // Without a space the argument is the whole text, so the command name
  // alone must not pass for a pattern or a nick.
  const bool hasArgument = !argument.empty() && text != CommandWord(command, forced);
  // One case per kind, without a default: the compiler names a new kind
  // that has no handler here.
  switch (command.kind) {
    case BotCommandKind::Help:
      Reply(sender, BuildHelpText(rank));
      return;
    case BotCommandKind::Save:
      RunSave(sender);
      return;
    case BotCommandKind::Switch:
      RunSwitch(command, sender, argument, forced);
      return;
    case BotCommandKind::Value:
      RunValue(command, sender, argument);
      return;
    case BotCommandKind::List:
      RunList(command, sender);
      return;
    case BotCommandKind::Hits:
      RunHits(sender);
      return;
    case BotCommandKind::Add:
      // Commands that need an argument answer with the wrong-parameter message when none is given.
      hasArgument ? RunAdd(command, sender, argument, forced) : SendWrongParameters(sender);
      return;
    case BotCommandKind::Delete:
      hasArgument ? RunDelete(command, sender, argument) : SendWrongParameters(sender);
      return;
    case BotCommandKind::Info:
      hasArgument ? RunInfo(sender, argument) : SendWrongParameters(sender);
      return;
    case BotCommandKind::Test:
      hasArgument ? RunTest(sender, argument) : SendWrongParameters(sender);
      return;
    case BotCommandKind::Why:
      hasArgument ? RunWhy(sender, argument) : SendWrongParameters(sender);
      return;
    case BotCommandKind::Audit:
      RunAudit(sender, argument, hasArgument);
      return;
  }
}

void BotCommands::RunSwitch(const BotCommand& command, std::string_view sender, std::string_view argument,
                            bool forced) {
  // Only "1" and "0" are accepted; "on" or "2" get the wrong-parameter reply.
  if (argument != "1" && argument != "0") {
    SendWrongParameters(sender);
    return;
  }
  // Only turning a switch on is checked against mass kicks, and the forced form skips the check.
  if (argument == "1" && !forced && RefusedAsMassKick(command, sender, argument)) {
    return;
  }
  // Through the check box, so that its change reaction runs as for a click.
  context_.controls.Get(command.target).SetChecked(argument == "1");
  ReplyAndLog(sender, context_.lang.Format(command.message, {argument}));
}

void BotCommands::RunValue(const BotCommand& command, std::string_view sender, std::string_view argument) {
  // A failed read becomes kNotANumber, so text that is no number and that number itself both get
  // the wrong-parameter reply.
  const std::int32_t number = ReadInt32(argument).value_or(kNotANumber);
  if (number == kNotANumber) {
    SendWrongParameters(sender);
    return;
  }
  Control& spinEdit = context_.controls.Get(command.target);
  spinEdit.SetValue(number);  // brings it into the control's range
  // The reply reports the value the control holds after SetValue, which may differ from the number
  // typed.
  ReplyAndLog(sender, context_.lang.Format(command.message, {std::to_string(spinEdit.Value())}));
}

void BotCommands::RunList(const BotCommand& command, std::string_view sender) {
  std::string text = context_.lang.Text(command.message);
  text += kLineEnd;
  // Header, an empty line, then one tab-indented row per line, with CRLF at the end.
  for (const std::string& row : context_.controls.List(command.target).Rows()) {
    text += kLineEnd;
    text += '\t';
    text += row;
  }
  text += kLineEnd;
  Reply(sender, text);
}

void BotCommands::RunAdd(const BotCommand& command, std::string_view sender, std::string_view argument, bool forced) {
  // Forbidden characters are checked before the mass-kick guard, so even a forced add with "$" is
  // refused.
  if (HoldsForbiddenCharacter(argument, command.spacesRefused)) {
    Refuse(sender, context_.lang.Text(LangForbiddenCharacters));
    return;
  }
  if (!forced && RefusedAsMassKick(command, sender, argument)) {
    return;
  }
  // Duplicates are appended again, as the settings pages allow them too.
  context_.controls.List(command.target).Append(std::string(argument));
  ReplyAndLog(sender, context_.lang.Format(command.message, {argument}));
}

void BotCommands::RunDelete(const BotCommand& command, std::string_view sender, std::string_view argument) {
  // Compared as text, not matched as a pattern: "*" deletes the row "*" only.
  StringListModel& list = context_.controls.List(command.target);
  const int row = list.IndexOf(argument);
  // A negative index means no row has exactly this text.
  if (row < 0) {
    Refuse(sender, context_.lang.Format(LangNotFound, {argument}));
    return;
  }
  list.RemoveAt(row);
  ReplyAndLog(sender, context_.lang.Format(command.message, {argument}));
}

void BotCommands::RunInfo(std::string_view sender, std::string_view argument) {
  // A nick not in the user list gets the not-found reply.
  const int row = context_.users.FindUser(argument);
  if (row < 0) {
    Refuse(sender, context_.lang.Format(LangNotFound, {argument}));
    return;
  }
  Reply(sender, UserInformationText(row));
}

void BotCommands::RunSave(std::string_view sender) {
  // The save notes itself in the status pane; a failure leaves without a reply.
  const bool saved = context_.settings.Save();
  // The save reports itself in the status pane; here the sender gets either the saved or the
  // saved-aside text.
  if (!saved) {
    Refuse(sender, context_.lang.Text(LangSettingsSavedAside));
    return;
  }
  Reply(sender, context_.lang.Text(LangSavedSettings));
}

void BotCommands::RunHits(std::string_view sender) {
  // At most kHitsShown rows, each shown as "list: pattern: hits".
  const std::vector<Detections::PatternHits> rows = context_.detections.MostHitPatterns(kHitsShown);
  if (rows.empty()) {
    Reply(sender, context_.lang.Text(LangNoPatternHits));
    return;
  }
  std::string text = context_.lang.Text(LangPatternHits);
  text += kLineEnd;
  for (const Detections::PatternHits& row : rows) {
    text += kLineEnd;
    text += '\t';
    text += row.list;
    text += ": ";
    text += row.pattern;
    text += ": ";
    text += std::to_string(row.hits);
  }
  text += kLineEnd;
  Reply(sender, text);
}

void BotCommands::RunTest(std::string_view sender, std::string_view argument) {
  // "LIST PATTERN": the pattern is everything after the list's name, blanks
  // included, as the add commands of the lists that allow them take it.
  const std::size_t space = argument.find(' ');
  // "LIST PATTERN" with no space, an unknown list name, or nothing after the space (as in "LIST ")
  // gives the wrong-parameter reply.
  const std::optional<UserColumn> column =
      space == std::string_view::npos ? std::nullopt : ColumnOfPatternList(argument.substr(0, space));
  const std::string_view pattern = space == std::string_view::npos ? std::string_view{} : argument.substr(space + 1);
  if (!column || pattern.empty()) {
    SendWrongParameters(sender);
    return;
  }
  Reply(sender, PatternTrialAnswer(context_.lang, context_.users, *column, pattern));
}

void BotCommands::RunWhy(std::string_view sender, std::string_view nick) {
  std::optional<std::string> line;
  try {
    // Reading the kick log may throw FileAccessError.
    line = context_.kickLog.LastLineOf(nick);
  } catch (const FileAccessError& error) {
    // The status pane keeps the whole path; a reply that leaves the machine
    // names the log only by its place among the program's folders.
    context_.panes.StatusLog(context_.lang.Format(LangKickLogError, {error.what()}));
    // The local operator sees the full error; a hub user sees the error naming the log only as
    // KickLog::kShownName.
    const std::string failure = localReply_ != nullptr ? std::string(error.what()) : error.Naming(KickLog::kShownName);
    Refuse(sender, context_.lang.Format(LangKickLogError, {failure}));
    return;
  }
  // No line for this nick: the reply says that no kick was recorded.
  if (!line) {
    Reply(sender, context_.lang.Format(LangNoKickRecorded, {nick}));
    return;
  }
  // The line holds the raw command that was sent and the $MyINFO that was
  // received; the reply frame escapes their "$" and "|".
  Reply(sender, *line);
}

void BotCommands::RunAudit(std::string_view sender, std::string_view argument, bool hasArgument) {
  // A number is how many lines, anything else a nick.
  const std::optional<std::int32_t> number = hasArgument ? ReadInt32(argument) : std::nullopt;
  const bool byNick = hasArgument && !number;
  if (number && (*number < 1 || *number == kNotANumber)) {
    SendWrongParameters(sender);
    return;
  }
  // Bounded to kAuditMostLines here; the default kAuditLines applies when no number was given.
  const std::size_t count =
      number ? std::min<std::size_t>(static_cast<std::size_t>(*number), kAuditMostLines) : kAuditLines;
  std::vector<std::string> lines;
  try {
    // A nick filter is passed only when the argument is not a number.
    lines = context_.commandLog.LastLines(count, byNick ? std::optional(argument) : std::nullopt);
  } catch (const FileAccessError& error) {
    context_.panes.StatusLog(context_.lang.Format(LangCommandLogError, {error.what()}));
    const std::string failure =
        localReply_ != nullptr ? std::string(error.what()) : error.Naming(CommandLog::kShownName);
    Refuse(sender, context_.lang.Format(LangCommandLogError, {failure}));
    return;
  }
  // The empty answer names the nick when one was asked for.
  if (lines.empty()) {
    Reply(sender, byNick ? context_.lang.Format(LangNoCommandRecorded, {argument})
                         : context_.lang.Text(LangNoCommandsRecorded));
    return;
  }
  std::string text = context_.lang.Text(LangLastCommands);
  text += kLineEnd;
  for (const std::string& line : lines) {
    text += kLineEnd;
    text += line;
  }
  text += kLineEnd;
  Reply(sender, text);
}

bool BotCommands::RefusedAsMassKick(const BotCommand& command, std::string_view sender, std::string_view argument) {
  // Commands without a forced form are never guarded, since there would be no way to override the
  // refusal.
  if (!HasForcedForm(command)) {
    return false;
  }
  std::optional<PatternTrial> found;
  LangKey warning = LangMassKickPattern;
  std::string shown(argument);
  // A switch is judged by the guard's view of its target and shown as the plain command with its
  // argument; a list is judged by the pattern for its column.
  if (command.kind == BotCommandKind::Switch) {
    found = guard_.WideSwitch(command.target);
    warning = LangMassKickSwitch;
    shown = CommandWord(command, false) + " " + std::string(argument);
  } else if (const std::optional<UserColumn> column = ColumnOfPatternListView(command.target)) {
    found = guard_.WidePattern(*column, argument);
  }
  // A list whose target has no user column, or a trial the guard finds harmless, passes.
  if (!found) {
    return false;
  }
  // The warning shows how many users matched out of all listed, the nicks the guard names, and the
  // forced command that would override it.
  Refuse(sender,
         context_.lang.Format(warning, {shown, std::to_string(found->matches), std::to_string(context_.users.Count()),
                                        MassKickGuard::NamedNicks(*found), CommandWord(command, true), argument}));
  return true;
}

void BotCommands::RecordCommand(const RemoteCommand& command, std::string_view outcome) {
  const int row = context_.users.FindUser(command.sender);
  // The IP is empty when the sender is not in the user list.
  const std::string_view ip = row < 0 ? std::string_view() : context_.users.Row(row).Cell(UserColumn::Ip);
  try {
    context_.commandLog.Record({.nick = command.sender,
                                .rank = RankName(command.rank),
                                .ip = ip,
                                .received = command.received,
                                .outcome = outcome});
  } catch (const FileAccessError& error) {
    // A log write failure is only noted in the status pane; the command has already run.
    context_.panes.StatusLog(context_.lang.Format(LangCommandLogError, {error.what()}));
  }
  // The memo is refreshed even when the write failed.
  context_.controls.Get(ctl::kLastCommandsMemo).SetText(RecentCommandsText(context_.commandLog));
}

std::string BotCommands::Trigger() const {
  // Read from the controls on every call, so a changed trigger applies at once.
  return CurrentTrigger(context_.controls, context_.codePages);
}

void BotCommands::SendWrongParameters(std::string_view sender) {
  // The reply names the help command under the current trigger.
  Refuse(sender, context_.lang.Format(LangWrongParameters, {Trigger() + "help"}));
}

std::string BotCommands::UserInformationText(int row) const {
  const UserRecord& user = context_.users.Row(row);
  // The labels are the user list's column titles, captions of the window too.
  std::string text = context_.lang.Plain(LangUserInfo);
  text += kLineEnd;
  text += kLineEnd;
  // One tab-indented "label: value" line per column of kUserInformation.
  for (const auto& [label, column] : kUserInformation) {
    text += '\t';
    text += context_.lang.Plain(label);
    text += ": ";
    text += user.Cell(column);
    text += kLineEnd;
  }
  return text;
}

std::string BotCommands::BuildHelpText() const {
  // Master rank lists every command.
  return BuildHelpText(CommandRank::Master);
}

std::string BotCommands::BuildHelpText(CommandRank rank) const {
  const std::string trigger = Trigger();
  std::string text = context_.lang.Text(LangAvailableBotCommands);
  text += kLineEnd;
  text += kLineEnd;
  for (std::string_view keyword : BotCommandHelpOrder()) {
    // Every keyword in BotCommandHelpOrder must be found in the table, as the result is
    // dereferenced unchecked.
    const BotCommand& command = *FindBotCommand(keyword);
    // A command is listed when its plain form's rank is within the asker's rank.
    if (context_.settings.Ranks().Of(command, false) <= rank) {
      text += HelpLine(command, trigger);
    }
  }
  return text;
}

std::string BotCommands::HelpLine(const BotCommand& command, const std::string& trigger) const {
  const BotCommandHelp& help = command.help;
  std::string line = "\t" + trigger;
  line += command.keyword;
  line += help.argumentShown;
  // help.tabs tab characters line the descriptions up.
  line.append(static_cast<std::size_t>(help.tabs), '\t');
  line += "- ";
  line += context_.lang.Text(help.description);
  // Switches and values also show their current state, read from their control when the help is
  // built.
  if (command.kind == BotCommandKind::Switch) {
    const bool on = context_.controls.Get(command.target).Checked();
    line += ' ';
    line += context_.lang.Format(LangCurrentStatus, {on ? "1" : "0"});
  } else if (command.kind == BotCommandKind::Value) {
    line += ' ';
    line += context_.lang.Format(LangCurrentValue, {std::to_string(context_.controls.Get(command.target).Value())});
  }
  line += kLineEnd;
  return line;
}

void BotCommands::Reply(std::string_view sender, std::string_view text) {
  // A local command answers through its callback and sends nothing to the hub.
  if (localReply_ != nullptr) {
    (*localReply_)(text);
    return;
  }
  context_.sender.SendCommand(PrivateReply(context_.controls, sender, text));
}

void BotCommands::Refuse(std::string_view sender, std::string_view text) {
  Reply(sender, text);
  // Stored after the reply so that Execute logs the refusal's text.
  refusal_ = text;
}

void BotCommands::ReplyAndLog(std::string_view sender, const std::string& text) {
  Reply(sender, text);
  // The same text also goes to the status pane.
  context_.panes.StatusLog(text);
}

}  // namespace varnek
