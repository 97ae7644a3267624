/*
 * Drives the window between its connected and disconnected states and runs the Connect, Reconnect
 * and close actions over a Context of references that it shares with the rest of the bot. Connect
 * checks the address, nick and port fields, builds a Target from them and hands it to the
 * HubConnection. The connection's listener calls (OnConnecting, OnConnected, OnConnectionError,
 * OnDisconnected) then switch the controls, the session and the user lists. The flags ownClose_
 * and closing_ mark disconnects caused by the operator or by the close sequence, so only a
 * connection that drops by itself reaches the lost-connection handler. The tray icon control's
 * value, 1 or 0, also records whether the connection was up.
 */
#include "core/hub/Lifecycle.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "core/context/BotVoice.h"
#include "core/hub/CertificateTrust.h"
#include "core/hub/HubAddress.h"
#include "core/hub/HubConnection.h"
#include "core/hub/HubSession.h"
#include "core/model/ControlModel.h"
#include "core/model/ControlNames.h"
#include "core/model/Pages.h"
#include "core/model/TickStamps.h"
#include "core/store/LangTable.h"
#include "core/store/OutputPanes.h"
#include "core/store/SettingsFile.h"
#include "core/text/Integer.h"
#include "core/text/Product.h"
#include "core/users/KickWatch.h"
#include "core/users/UserList.h"

namespace varnek {
namespace {

// Controls that make sense only with a live connection: SetConnectedState enables each of them and
// SetDisconnectedState disables them again.
constexpr const char* kOnlineControls[] = {ctl::kReconnectButton, ctl::kResendMyInfoButton, ctl::kSendButton,
                                           ctl::kSendMemo, ctl::kRefreshUserPopup};
// The reverse set, whose values a live connection was made with; LockedWhileConnected answers from
// this list alone.
constexpr const char* kOfflineControls[] = {ctl::kHubIpEdit, ctl::kHubPortEdit, ctl::kUsernameEdit};

// A port that is no number from 1 to 65535 (a hand-edited settings file, a
// redirect to "host:port:x") is treated as no port at all.
std::optional<std::uint16_t> PortNumber(const std::string& text) {
  // Anything ReadInt32 cannot read (empty, letters) gives no value, and 0 or 70000 fail the range
  // check, so the cast below never truncates.
  auto port = ReadInt32(text);
  if (!port || *port < 1 || *port > 65535) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(*port);
}

}  // namespace

bool LockedWhileConnected(std::string_view control) {
  // The name is compared in full, so a control name only containing one of these does not count.
  return std::find(std::begin(kOfflineControls), std::end(kOfflineControls), control) != std::end(kOfflineControls);
}

// Runs on every connect announcement, so a change to the Encoding box while disconnected takes
// effect at the next connect.
void ApplyHubCodePage(ControlModel& controls, HubProtocol protocol) {
  controls.Get(ctl::kHubCodePage)
      .SetText(protocol == HubProtocol::Adc ? std::string("UTF-8") : controls.Get(ctl::kEncodingComboBox).Text());
}

void Lifecycle::ShowPageAndFocus(Page page, const char* control) {
  context_.controls.Get(ctl::kPageControl).SetValue(PageNumber(page));
  context_.window.Focus(control);
}

// The checks run in a fixed order (address present, nick present, address readable, port), and the
// first failure warns, shows the page holding the field and stops; only the last check can repair
// a field.
std::optional<Lifecycle::Target> Lifecycle::CheckFieldsBeforeConnect() {
  ControlModel& controls = context_.controls;
  Dialogs& dialogs = context_.dialogs;
  const LangTable& lang = context_.lang;
  const std::string& dns = controls.Get(ctl::kHubIpEdit).Text();
  if (dns.empty()) {
    dialogs.MessageBox(DialogKind::Warning, DialogButtons::Ok, lang.Text(LangEnterIp));
    ShowPageAndFocus(Page::HubSettings, ctl::kHubIpEdit);
    return std::nullopt;
  }
  if (controls.Get(ctl::kUsernameEdit).Text().empty()) {
    dialogs.MessageBox(DialogKind::Warning, DialogButtons::Ok, lang.Text(LangEnterUsername));
    ShowPageAndFocus(Page::UserSettings, ctl::kUsernameEdit);
    return std::nullopt;
  }
  // The address may carry a scheme, a port, TLS and a keyprint of its own; a reading without an
  // address carries the error text shown to the operator.
  const HubAddressReading reading = ReadHubAddress(dns);
  if (!reading.address) {
    dialogs.MessageBox(DialogKind::Warning, DialogButtons::Ok,
                       "The hub address \"" + dns + "\" cannot be used: " + reading.error + ".");
    ShowPageAndFocus(Page::HubSettings, ctl::kHubIpEdit);
    return std::nullopt;
  }
  const Encryption encryption = reading.address->tls ? Encryption::Tls : Encryption::None;
  // A port in the address wins over the port field.
  if (reading.address->port) {
    return Target{reading.address->host, *reading.address->port, encryption, reading.address->protocol,
                  reading.address->keyprint};
  }
  // An empty, non-numeric or out-of-range port field all land here: "abc" or "70000" make
  // PortNumber return nothing and lead to the question.
  if (!PortNumber(controls.Get(ctl::kHubPortEdit).Text())) {
    if (dialogs.MessageBox(DialogKind::Confirmation, DialogButtons::YesNo, lang.Text(LangEnterPort),
                           Question::UseStandardPort) != DialogAnswer::Yes) {
      ShowPageAndFocus(Page::HubSettings, ctl::kHubPortEdit);
      return std::nullopt;
    }
    // On Yes the default port is written into the field, so the field shows the port actually used
    // and the read below finds a number there.
    controls.Get(ctl::kHubPortEdit).SetText(std::to_string(kDefaultHubPort));
  }
  return Target{reading.address->host, *PortNumber(controls.Get(ctl::kHubPortEdit).Text()), encryption,
                reading.address->protocol, reading.address->keyprint};
}

bool Lifecycle::KnowsHubAndPort() const {
  const ControlModel& controls = context_.controls;
  const std::string& dns = controls.Get(ctl::kHubIpEdit).Text();
  if (dns.empty()) {
    return false;
  }
  const HubAddressReading reading = ReadHubAddress(dns);
  // Only checks that the port field is filled, not that PortNumber accepts it, so a filled but
  // unusable field still counts as known here and Connect would ask about it.
  return (reading.address && reading.address->port) || !controls.Get(ctl::kHubPortEdit).Text().empty();
}

void Lifecycle::ConnectAction() {
  if (context_.connection.Connected()) {
    // Raised only around Disconnect, so that EndConnection, if it runs inside that call, does not
    // take the operator's disconnect for a lost connection.
    ownClose_ = true;
    context_.connection.Disconnect();
    ownClose_ = false;
    // The disconnect has just set it; the operator's own disconnect is final.
    context_.session.reconnectPending = false;
    return;
  }
  Connect();
}

bool Lifecycle::Connect() {
  const std::optional<Target> target = CheckFieldsBeforeConnect();
  if (!target) {
    return false;
  }
  context_.connection.SetHostAndConnect(target->host, target->port, target->encryption, target->protocol,
                                        target->keyprint);
  return true;
}

void Lifecycle::ReconnectAction() {
  // Same guard as in ConnectAction: the socket that Reconnect closes must not trigger the
  // lost-connection handler.
  ownClose_ = true;
  context_.connection.Reconnect();
  ownClose_ = false;
}

// The hub as connected to: the address field may hold a scheme or a port of
// its own, which the line does not repeat.
void Lifecycle::OnConnecting() {
  const HubConnection& connection = context_.connection;
  // The code page is set before the connecting line is written, so the hub's first texts are
  // already read with the protocol's encoding.
  ApplyHubCodePage(context_.controls, connection.Protocol());
  context_.panes.ChatLine(
      context_.lang.Format(LangConnectingTo, {ShowHostAndPort(connection.Host(), connection.Port())}));
}

void Lifecycle::OnConnected() {
  // The connect tick is stored before the controls switch, so anything reacting to the connected
  // state finds the new time.
  context_.ticks.connect = context_.clock.TickCount();
  SetConnectedState();
}

void Lifecycle::OnHubCertificate(std::string_view fingerprint) {
  context_.certificates.OnHubCertificate(fingerprint);
}

void Lifecycle::OnConnectionError() {
  EndConnection();
}

void Lifecycle::OnDisconnected() {
  EndConnection();
  context_.panes.ChatLine(context_.lang.Text(LangDisconnected));
}

// An error is followed by the disconnect of the same socket; only the first
// of the two finds the connection up.
void Lifecycle::EndConnection() {
  // Read before SetDisconnectedState, which sets the icon to 0; the second of the two calls for
  // one socket therefore finds 0 and skips the handler.
  const bool wasUp = context_.controls.Get(ctl::kClientCoolTrayIcon).Value() == 1;
  SetDisconnectedState();
  // The handler runs only for a connection that was up and that neither the operator's action nor
  // the close sequence ended.
  if (wasUp && !ownClose_ && !closing_ && connectionLost_) {
    connectionLost_();
  }
}

void Lifecycle::SetConnectedState() {
  ControlModel& controls = context_.controls;
  // Clears what SetDisconnectedState set, so a connection that comes up cancels any pending
  // reconnect.
  context_.session.reconnectPending = false;
  context_.window.SetApplicationIcon(IconKind::Connected);
  controls.Get(ctl::kClientCoolTrayIcon).SetValue(1);
  controls.Get(ctl::kConnectButton).SetCaption(context_.lang.Text(LangDisconnect));
  controls.Get(ctl::kConnectTrayPopup).SetCaption(context_.lang.Text(LangDisconnect));
  for (const char* name : kOnlineControls) {
    controls.Get(name).SetEnabled(true);
  }
  for (const char* name : kOfflineControls) {
    controls.Get(name).SetEnabled(false);
  }
  // An ADC hub's texts are UTF-8, whatever the code page setting says.
  controls.Get(ctl::kEncodingComboBox).SetEnabled(context_.connection.Protocol() != HubProtocol::Adc);
  // Focus moves to the message box only when the chat page is already showing; on any other page
  // the operator's place is kept.
  if (controls.Get(ctl::kPageControl).Value() == PageNumber(Page::HubChat)) {
    context_.window.Focus(ctl::kSendMemo);
  }
}

void Lifecycle::SetDisconnectedState() {
  ControlModel& controls = context_.controls;
  HubSession& session = context_.session;
  // Set on every disconnect, including the operator's; ConnectAction clears it again right after
  // its own Disconnect returns.
  session.reconnectPending = true;
  session.Forget();
  context_.ticks.disconnect = context_.clock.TickCount();
  context_.window.SetApplicationIcon(IconKind::Disconnected);
  controls.Get(ctl::kClientCoolTrayIcon).SetValue(0);
  controls.Get(ctl::kSendMemo).SetText("");
  controls.Get(ctl::kConnectButton).SetCaption(context_.lang.Text(LangConnect));
  controls.Get(ctl::kConnectTrayPopup).SetCaption(context_.lang.Text(LangConnect));
  for (const char* name : kOnlineControls) {
    controls.Get(name).SetEnabled(false);
  }
  controls.Get(ctl::kEncodingComboBox).SetEnabled(true);
  for (const char* name : kOfflineControls) {
    controls.Get(name).SetEnabled(true);
  }
  // The user and operator lists, the kick watches and the session all belong to the connection
  // that ended; a new connection rebuilds them from the hub.
  context_.users.Clear();
  context_.operators.Clear();
  context_.kickWatch.EndAll();
  Control& form = controls.Get(ctl::kMainForm);
  // The caption loses any hub details and goes back to the product name, and the tray hint is
  // copied from it so that the two stay equal.
  form.SetCaption(kProductName);
  controls.Get(ctl::kClientCoolTrayIcon).SetHint(form.Caption());
}

bool Lifecycle::RequestClose() {
  if (context_.dialogs.MessageBox(DialogKind::Confirmation, DialogButtons::YesNo,
                                  context_.lang.Text(LangExitConfirmation), Question::Exit) != DialogAnswer::Yes) {
    // On No nothing at all changes: the connection and the settings stay as they were.
    return false;
  }
  CloseNow();
  return true;
}

// Every step runs even when one before it failed: the program is ending, and
// a missing log directory must not keep the settings from being saved.
void Lifecycle::CloseNow() {
  // A second call does nothing, for example a signal arriving while the confirmed close is still
  // running.
  if (closing_) {
    return;
  }
  // Set before the disconnect, so EndConnection sees closing_ and does not call the
  // lost-connection handler for this socket.
  closing_ = true;
  context_.connection.Disconnect();
  context_.connection.Shutdown();
  // Each step is wrapped in its own std::function so that a single try block can guard both in
  // turn; a failing step is shown as a warning and the loop goes on.
  for (const auto& step : {std::function<void()>([this] { context_.settings.SaveIfLoaded(); }),
                           std::function<void()>([this] { context_.panes.FlushOnExit(); })}) {
    try {
      step();
    } catch (const std::exception& error) {
      context_.dialogs.MessageBox(DialogKind::Warning, DialogButtons::Ok, error.what());
    }
  }
  context_.window.EndProgram();
}

std::string Lifecycle::UnexpectedErrorText(const std::string& message) const {
  const std::string& text = context_.lang.Text(LangExceptionOccured);
  // The template is split around "%s": the part before " %s" and the part after "%s ". For "Failed
  // %s quit?", first is 6 and second is 7, giving "Failed", then the message between blank lines,
  // then "quit?".
  const std::size_t first = text.find(" %s");
  const std::size_t second = text.find("%s ");
  const std::string before = first == std::string::npos ? text : text.substr(0, first);
  // Without "%s " nothing follows the message; without " %s" the whole template comes before it.
  const std::string after = second == std::string::npos ? std::string() : text.substr(second + 3);
  return before + "\r\n\r\n" + message + "\r\n\r\n" + after;
}

void Lifecycle::HandleUnexpectedError(const std::string& message) {
  const DialogAnswer answer = context_.dialogs.MessageBox(DialogKind::Error, DialogButtons::YesNo,
                                                          UnexpectedErrorText(message), Question::UnexpectedError);
  if (answer == DialogAnswer::Yes) {
    try {
      context_.settings.SaveIfLoaded();
    } catch (const std::exception& error) {
      context_.dialogs.MessageBox(DialogKind::Warning, DialogButtons::Ok, error.what());
    }
    // Marks the close as under way, so that disconnect events during Shutdown do not reach the
    // lost-connection handler.
    closing_ = true;
    context_.connection.Shutdown();
    context_.window.EndProgram();
    return;
  }
  // On No the settings are read again from the file before carrying on.
  context_.settings.Load();
}

}  // namespace varnek
