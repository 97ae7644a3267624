/*
 * Runs the bot without a window, from the command line to the end of the event loop.
 * RunHeadlessProgram first makes sure that descriptors 0 to 2 are open, reads the arguments and
 * ends early for the actions that need no running bot. Then ProgramStart takes the directories and
 * the lock, signal handling is installed, and the bot is built over Qt services with
 * HeadlessFrontEnd as its user interface, its control socket and its signal actions. A one-second
 * timer, or the HeadlessTime driver when one is given, ticks the bot until the event loop returns,
 * and the output is then flushed.
 */
#include "headless/HeadlessProgram.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "core/Bot.h"
#include "core/BotActions.h"
#include "core/text/TerminalText.h"
#include "headless/ControlSocket.h"
#include "headless/HeadlessFrontEnd.h"
#include "headless/SendLine.h"
#include "headless/UnattendedStart.h"
#include "qt/ProcessSignals.h"
#include "qt/ProgramArguments.h"
#include "qt/ProgramStart.h"
#include "qt/QtServices.h"
#include "qt/ServiceNotifier.h"

namespace varnek {
namespace {

// The help text of --help, and the terminal's description of standard input, output, files, the
// control socket and signals.
constexpr ProgramDescription kDescription{
    "Varnek, the Direct Connect hub bot, without a window.",
    "Standard input: each line is a console line, as typed into the window's command\n"
    "line: text goes to the hub's main chat, %help and the other console commands\n"
    "work, and lines beginning with ':' are this program's own commands (:help\n"
    "lists them). End of input does not stop the program, unless it comes before\n"
    "any input while no hub or nick is set: then Varnek.ini is written with the\n"
    "defaults, the keys to set are named, and the exit status is 78.\n"
    "\n"
    "Standard output: every line a pane receives, as the pane's name (chat, status\n"
    "or debug), a tab and the line, in UTF-8, with control characters shown\n"
    "(ESC as ^[). Questions and warnings go to standard error.\n"
    "\n"
    "Files: with --dir DIR everything is kept in DIR. Otherwise an installed\n"
    "program keeps Varnek.ini in $XDG_CONFIG_HOME/varnek/ (~/.config/varnek/) and\n"
    "its logs in $XDG_STATE_HOME/varnek/logs/ (~/.local/state/varnek/logs/); a\n"
    "copy in a writable directory of its own keeps everything beside itself.\n"
    "$LOGS_DIRECTORY (a service's) takes the logs in each case.\n"
    "\n"
    "Control socket: a running program takes console lines from --send through\n"
    "varnek.sock beside Varnek.ini, from its own user and root only; the answer\n"
    "comes back as it would be written for standard input.\n"
    "\n"
    "Signals: SIGINT and SIGTERM save and exit, SIGHUP reads Varnek.ini again,\n"
    "SIGUSR1 saves.\n",
    true};

// Without a clock the ports are returned as they are; with one, every port is copied with only the
// clock replaced, in the order of Ports' members.
Ports WithClock(const Ports& ports, Clock* clock) {
  if (clock == nullptr) {
    return ports;
  }
  return Ports{ports.transport, *clock,      ports.dialogs,   ports.shell, ports.window,
               ports.http,      ports.media, ports.codePages, ports.tiger};
}

// A program started with standard input, output or error closed would hand
// those numbers to the first files it opens (the event loop's own eventfd),
// and the console would read the event loop's wake-ups as its input. Before
// anything opens a file, /dev/null takes each closed one: open() gives the
// lowest free number, which is that one.
void HoldClosedStandardStreams() {
  // Descriptors are checked in ascending order, so the lower ones are already open when one is
  // filled and open() lands on the number being checked; fcntl failing with EBADF is what marks a
  // descriptor as closed.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    }
  }
}

// The connection's status for the service manager, in UTF-8 with the
// control characters of a hub's text shown.
std::string ShownStatus(const BotActions& bot, const HubCodec& codec) {
  // Decoded with the hub's encoding, then written out as UTF-8 bytes for AppendForTerminal.
  const QByteArray text = codec.ToUnicode(bot.ConnectionStatus()).toUtf8();
  std::string shown;
  AppendForTerminal(shown, std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  return shown;
}

}  // namespace

int RunHeadlessProgram(int argc, char* argv[], const HeadlessTime& time) {
  // Runs before the application object is made, because that object opens files of its own.
  HoldClosedStandardStreams();
  QCoreApplication application(argc, argv);
  const ProgramArguments arguments = ReadProgramArguments(QCoreApplication::arguments(), kDescription);
  if (const auto status = AnswerWithoutRunning(arguments)) {
    return *status;
  }
  ProgramStart start(arguments);
  if (arguments.action == ProgramArguments::Action::CheckSettings) {
    return start.CheckSettings();
  }
  // Both of these return before Prepare, so neither makes directories nor takes the settings lock.
  if (arguments.action == ProgramArguments::Action::SendLine) {
    return SendLineToBot(start.Paths().settings, arguments.sendLine);
  }
  if (const auto status = start.Prepare()) {
    return *status;
  }
  // Ignoring SIGPIPE makes a write to a closed pipe or socket fail with an error instead of ending
  // the process.
  std::signal(SIGPIPE, SIG_IGN);
  // If installing fails, the program ends with status 1 before any bot is built.
  if (!ProcessSignals::Install()) {
    std::perror("varnek: signals");
    return 1;
  }

  QtServices services;
  HeadlessFrontEnd frontEnd(services.codec);
  // The front end fills all three user-interface roles of the ports, and time.clock, when given,
  // replaces the services' clock.
  Bot core(WithClock(services.PortsWith(frontEnd, frontEnd, frontEnd), time.clock), start.Paths());
  BotActions bot(core);
  services.FollowEncoding(bot);
  frontEnd.Attach(bot);
  ControlSocket controlSocket(bot, services.codec, frontEnd);
  // The socket listens in the settings directory, where the lock taken by Prepare is already held.
  controlSocket.Listen(start.Paths().settings);

  ProcessSignals signalActions(bot);

  // Declared outside the branch so that it lives until the event loop returns.
  QTimer timer;
  if (time.driveTimer) {
    time.driveTimer(bot, frontEnd);
  } else {
    timer.setInterval(1000);
    QObject::connect(&timer, &QTimer::timeout, [&] { bot.TimerTick(); });
    timer.start();
  }

  bot.Start();
  // A refused start ends here with its own status, before the service manager is told that the bot
  // is ready.
  if (const auto status = RefuseUnattendedStart(bot, frontEnd)) {
    return *status;
  }
  ServiceNotifier notifier;
  // Ready takes a function rather than a string, so the status text is produced by the call.
  notifier.Ready([&] { return ShownStatus(bot, services.codec); });
  const int status = application.exec();
  // After the event loop has ended: the service manager is told of the stop, and the buffered
  // output is written before the status is returned.
  notifier.Stopping();
  frontEnd.FlushOutput();
  return status;
}

}  // namespace varnek
