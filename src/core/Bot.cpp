/*
 * Builds the whole bot from its ports and wires every part to the members they share: the
 * controls, language table, panes, user list, session, counters and the hub connection. The web
 * and media ports are wrapped so that their errors come back to this object, and each part is
 * built from these wrapped ports. Hub commands reach the bot through the HubEvents overrides and
 * are handed to the login, hub information, detections or chat parts. Errors that escape are split
 * into dropped hub commands and unexpected ones, which go to the lifecycle. Start must run before
 * the timer ticks, because it loads the settings and sets the tick stamps the timer reads.
 */
#include "core/Bot.h"

#include <exception>
#include <random>
#include <stdexcept>

#include "core/adc/AdcIdentity.h"
#include "core/commands/ConsoleHelp.h"
#include "core/context/BotVoice.h"
#include "core/model/AboutTexts.h"
#include "core/model/ControlNames.h"
#include "core/model/SettingsRules.h"
#include "core/store/LanguageBindings.h"
#include "core/text/Product.h"
#include "core/users/MassKickGuard.h"
#include "core/users/MyInfoParser.h"

namespace varnek {

Bot::Bot(Ports ports, const std::filesystem::path& programDirectory)
    : Bot(ports, ProgramPaths::Portable(programDirectory)) {}

// Members are built in their declaration order in Bot.h, not in this list's order. Several parts
// are given references to members declared after them (certificates_, connection_), so their
// constructors may only store those references and must not use them.
Bot::Bot(Ports ports, const ProgramPaths& paths)
    : guardedHttp_(ports.http, *this),
      guardedMedia_(ports.media, *this),
      ports_{ports.transport, ports.clock,   ports.dialogs,   ports.shell, ports.window,
             guardedHttp_,    guardedMedia_, ports.codePages, ports.tiger},
      settingsDirectory_(paths.settings),
      dataDirectory_(paths.data),
      panes_(controls_, lang_, ports.clock, paths.logs),
      kickLog_(controls_.Get(ctl::kLogKicksCheckBox), ports.clock, paths.logs / "kicks.txt"),
      commandLog_(controls_.Get(ctl::kLogCommandsCheckBox), ports.clock, paths.logs / "commands.txt"),
      settings_(controls_, panes_, lang_, ports.clock, ports.dialogs, ports.window, ticks_,
                settingsDirectory_ / "Varnek.ini"),
      operators_(controls_.List(ctl::kOpsListBox)),
      kickWatch_({.clock = ports_.clock, .counters = counters_, .lang = lang_, .panes = panes_}),
      lifecycle_({.certificates = certificates_,
                  .clock = ports_.clock,
                  .connection = connection_,
                  .controls = controls_,
                  .dialogs = ports_.dialogs,
                  .kickWatch = kickWatch_,
                  .lang = lang_,
                  .operators = operators_,
                  .panes = panes_,
                  .session = session_,
                  .settings = settings_,
                  .ticks = ticks_,
                  .users = users_,
                  .window = ports_.window}),
      certificates_({.connection = connection_,
                     .dialogs = ports_.dialogs,
                     .lang = lang_,
                     .panes = panes_,
                     .session = session_,
                     .settings = settings_},
                    [this] { return lifecycle_.Connect(); }),
      login_({.codePages = ports_.codePages,
              .controls = controls_,
              .panes = panes_,
              .sender = connection_,
              .session = session_,
              .window = ports_.window}),
      hubInformation_({.connection = connection_,
                       .controls = controls_,
                       .dialogs = ports_.dialogs,
                       .kickWatch = kickWatch_,
                       .lang = lang_,
                       .operators = operators_,
                       .panes = panes_,
                       .session = session_,
                       .users = users_},
                      [this] { lifecycle_.ConnectAction(); }),
      timer_({.clock = ports_.clock,
              .connection = connection_,
              .controls = controls_,
              .counters = counters_,
              .kickWatch = kickWatch_,
              .lang = lang_,
              .session = session_,
              .settings = settings_,
              .ticks = ticks_,
              .users = users_},
             login_, *this, [this] { lifecycle_.ConnectAction(); }),
      detections_({.controls = controls_,
                   .counters = counters_,
                   .kickLog = kickLog_,
                   .kickWatch = kickWatch_,
                   .lang = lang_,
                   .operators = operators_,
                   .panes = panes_,
                   .sender = connection_,
                   .users = users_}),
      botCommands_({.codePages = ports_.codePages,
                    .commandLog = commandLog_,
                    .controls = controls_,
                    .detections = detections_,
                    .kickLog = kickLog_,
                    .lang = lang_,
                    .panes = panes_,
                    .sender = connection_,
                    .settings = settings_,
                    .users = users_}),
      console_({.codePages = ports_.codePages,
                .connection = connection_,
                .controls = controls_,
                .lang = lang_,
                .media = ports_.media,
                .panes = panes_,
                .sender = connection_,
                .shell = ports_.shell,
                .window = ports_.window},
               [this] { return botCommands_.BuildHelpText(); }),
      userActions_({.controls = controls_,
                    .dialogs = ports_.dialogs,
                    .kickWatch = kickWatch_,
                    .lang = lang_,
                    .panes = panes_,
                    .sender = connection_,
                    .shell = ports_.shell,
                    .users = users_,
                    .window = ports_.window}),
      listEditing_({.controls = controls_, .dialogs = ports_.dialogs, .lang = lang_, .users = users_}),
      updateCheck_({.controls = controls_,
                    .dialogs = ports_.dialogs,
                    .http = ports_.http,
                    .lang = lang_,
                    .shell = ports_.shell}),
      commandRunner_([this](const RemoteCommand& command) { botCommands_.Execute(command); }),
      chat_({.clock = ports_.clock,
             .controls = controls_,
             .lang = lang_,
             .operators = operators_,
             .panes = panes_,
             .sender = connection_},
            [this](const RemoteCommand& command) {
              // The runner is read at each command rather than captured, so a runner set later by
              // SetCommandRunner takes effect. If an empty runner is set, the command is dropped.
              if (commandRunner_) {
                commandRunner_(command);
              }
            }),
      adcSession_({.controls = controls_,
                   .events = *this,
                   .panes = panes_,
                   .session = session_,
                   .tiger = ports.tiger,
                   .pid = [this] { return KeptAdcPid(); }}),
      connection_(ports.transport, ports.dialogs, panes_, lang_, counters_, *this, lifecycle_, *this) {
  // adcSession_ is declared before connection_, so it already exists here; the link is made after
  // both are built.
  connection_.SetAdcSession(&adcSession_);
  // Each change of the encoding choice sets the hub code page again, for whichever protocol the
  // connection is using at that moment.
  controls_.Get(ctl::kEncodingComboBox).AddReaction([this] { ApplyHubCodePage(controls_, connection_.Protocol()); });
  // Settings rules that touch the help text rebuild the help memo through this callback.
  InstallSettingsRules(controls_, ticks_, ports.clock, [this] { RebuildHelpMemo(); });
  // Must come after listEditing_ exists, since the confirmations call it.
  InstallMassKickQuestions();
}

// Made at the first ADC login and written to Varnek.ini at once, before
// the hub sees it: a hub that registers the bot's client ID knows it again
// by it, even when the program ends without saving. A file that cannot be
// written costs the record, not the login; the next save tries again.
std::string Bot::KeptAdcPid() {
  Control& pid = controls_.Get(ctl::kAdcPid);
  // Any text that IsAdcPid rejects, empty included, is replaced.
  if (!IsAdcPid(pid.Text())) {
    std::random_device random;
    // Each call of the lambda draws one value from the device and keeps only its low byte.
    pid.SetText(MakeAdcPid([&random] { return static_cast<std::uint8_t>(random()); }));
    try {
      // Only this one setting is written, so other unsaved changes stay unsaved.
      settings_.SaveSetting(ctl::kAdcPid);
    } catch (const std::runtime_error& error) {
      // Only runtime_error is caught here; any other exception passes on to the caller.
      panes_.StatusLog(error.what());
    }
  }
  return pid.Text();
}

void Bot::InstallMassKickQuestions() {
  for (std::string_view name : MassKickGuard::GuardedSwitches()) {
    // Switching off never asks. Switching on is allowed only if ListEditing confirms it.
    controls_.Get(name).SetConfirmation(
        [this, name](bool checked) { return !checked || listEditing_.ConfirmSwitchOn(name); });
  }
}

void Bot::ApplyRecommendedRanks() {
  CommandRanks& ranks = settings_.Ranks();
  // The recommended ranks are written into the ranks that the settings hold. The status line then
  // reports how many ranks that set now contains.
  ranks.SetRecommended();
  panes_.StatusLog(lang_.Format(LangRanksRecommendedSet, {std::to_string(ranks.Set().size())}));
}

Bot::~Bot() {
  // Runs before any member is destroyed, so the connection shuts down while every part it reports
  // to still exists.
  connection_.Shutdown();
}

void Bot::Start() {
  // The whole start runs behind the error boundary, so a failing settings load reaches the
  // last-resort question.
  Run([this] {
    ports_.window.SetApplicationIcon(IconKind::Disconnected);
    controls_.Get(ctl::kClientCoolTrayIcon).SetHint(kProductName);
    FillAboutPage();
    settings_.Load();
    RebuildHelpMemo();
    // One reading of the clock, so the autosave, info and start stamps all begin equal.
    const std::uint32_t now = ports_.clock.TickCount();
    ticks_.autosave = now;
    ticks_.tryInfo = now;
    ticks_.start = now;
    ApplyLanguage();
    // Auto-connect needs both the switch and a known hub and port; otherwise the bot waits for the
    // operator.
    if (controls_.Get(ctl::kAutoConnectCheckBox).Checked() && lifecycle_.KnowsHubAndPort()) {
      lifecycle_.ConnectAction();
    }
  });
}

void Bot::FillAboutPage() {
  controls_.Get(ctl::kMainForm).SetCaption(kProductName);
  controls_.Get(ctl::kApplicationLabel).SetCaption(ApplicationText());
  controls_.Get(ctl::kFaqMemo).SetText(FaqText());
}

void Bot::RebuildHelpMemo() {
  // The help text shows the current trigger, which depends on the code page.
  controls_.Get(ctl::kHelpMemo).SetText(BuildConsoleHelpText(CurrentTrigger(controls_, ports_.codePages)));
}

void Bot::ApplyLanguage() {
  const std::string& file = controls_.Get(ctl::kLangFileEdit).Text();
  // With no file chosen, the table keeps whatever texts it already holds; nothing is reset.
  if (!file.empty()) {
    lang_.LoadFile(dataDirectory_ / "translations" / file);
  }
  // Controls are re-captioned whether or not a file was loaded, and captions depend on whether the
  // bot is connected.
  varnek::ApplyLanguage(controls_, lang_, connection_.Connected());
}

void Bot::BrowseLanguageFile() {
  const std::filesystem::path directory = dataDirectory_ / "translations";
  auto chosen = ports_.dialogs.PickFile(directory.string(), lang_.Text(LangLanguageFiles), "*.lang",
                                        lang_.Text(LangOpenLanguageFile));
  // A cancelled picker returns nothing and leaves the setting as it was.
  if (chosen) {
    // Only the file name is kept. ApplyLanguage later looks for it in translations/, so a file
    // picked from another directory is not found there.
    controls_.Get(ctl::kLangFileEdit).SetText(std::filesystem::path(*chosen).filename().string());
  }
}

void Bot::PickChatColour(bool textColour) {
  // textColour picks the text colour; otherwise the background colour is chosen.
  Control& colour = controls_.Get(textColour ? ctl::kChatFontColorDialog : ctl::kChatColorDialog);
  // The picker opens on the stored colour. Cancelling leaves that colour unchanged.
  if (auto chosen = ports_.dialogs.PickColour(colour.Value())) {
    colour.SetValue(*chosen);
  }
}

void Bot::TimerTick() {
  // Each tick runs behind the same error boundary as the operator's actions.
  Run([this] { timer_.Tick(); });
}

void Bot::OnMyInfo(std::string_view parameters) {
  auto fields = ParseMyInfo(parameters);
  // A $MyINFO that cannot be parsed is dropped without a debug line.
  if (!fields) {
    return;
  }
  // The raw parameters go along as the received text, so the detections can keep them as evidence.
  HandleUserInfo(*fields, parameters, "$MyINFO");
}

void Bot::HandleUserInfo(const MyInfoFields& fields, std::string_view received, std::string_view command) {
  panes_.NiceLine(LangUserSending, {fields.nick, command});
  // The detections report whether they kicked the user; only a kick leads to a notice.
  NoticeIfKicked(detections_.HandleMyInfo(fields, received), fields.nick);
}

void Bot::OnPrivateMessage(std::string_view recipient, std::string_view sender, std::string_view text) {
  // The chat handles the message before any notice is raised.
  chat_.HandlePrivateMessage(recipient, sender, text);
  NoticePrivateMessage(sender, text);
}

// Bad input from the hub never reaches the last-resort question: one garbled
// $MyINFO would otherwise stop the bot with a question on every update of
// that user. The command is dropped with a note in the debug pane.
void Bot::HandleAbandonedCommand(const std::string& what) {
  // The note appears only while detailed output is on; otherwise the command is dropped silently.
  if (panes_.NiceOutput()) {
    panes_.DebugLine("Command ignored: " + what);
  }
}

void Bot::HandleUnexpectedError(const std::string& what) {
  // A std::exception from the lifecycle's handling ends in one OK-only warning. Exceptions of
  // other types pass on to the caller.
  try {
    lifecycle_.HandleUnexpectedError(what);
  } catch (const std::exception& nested) {
    // The reload itself failed; nothing sensible is left to ask.
    ports_.dialogs.MessageBox(DialogKind::Warning, DialogButtons::Ok, nested.what());
  }
}

}  // namespace varnek
