#include "core/hub/HubConnection.h"

#include <algorithm>

#include "core/hub/AdcSession.h"
#include "core/hub/ConnectionListener.h"
#include "core/hub/Dispatcher.h"
#include "core/hub/ErrorHandler.h"
#include "core/hub/HubAddress.h"
#include "core/hub/HubEvents.h"
#include "core/model/ProtocolCounters.h"
#include "core/store/LangTable.h"
#include "core/store/OutputPanes.h"

namespace varnek {

HubConnection::HubConnection(Transport& transport, Dialogs& dialogs, OutputPanes& panes, const LangTable& lang,
                             ProtocolCounters& counters, HubEvents& events, ConnectionListener& listener,
                             ErrorHandler& errors)
    : transport_(transport),
      dialogs_(dialogs),
      panes_(panes),
      lang_(lang),
      counters_(counters),
      events_(events),
      listener_(listener),
      errors_(errors) {
  transport_.SetEvents(this);
}

HubConnection::~HubConnection() {
  Shutdown();
}

void HubConnection::Shutdown() {
  if (detached_) {
    return;
  }
  detached_ = true;
  transport_.SetEvents(nullptr);
  if (socketOpen_) {
    transport_.Close();
  }
  socketOpen_ = false;
  connected_ = false;
  DropBuffer();
}

void HubConnection::SetHostAndConnect(const std::string& host, std::uint16_t port, Encryption encryption,
                                      HubProtocol protocol, const std::string& keyprint) {
  if (connected_) {
    CloseSocket();
  }
  host_ = host;
  port_ = port;
  encryption_ = encryption;
  protocol_ = protocol;
  keyprint_ = keyprint;
  if (!connected_) {
    Open();
  }
}

void HubConnection::Reconnect() {
  if (connected_) {
    CloseSocket();
  }
  if (!connected_) {
    Open();
  }
}

void HubConnection::Disconnect() {
  if (connected_) {
    CloseSocket();
  }
}

// Opening a socket that is already opening does nothing, as it always has:
// a second Connect while the first attempt runs keeps that attempt.
void HubConnection::Open() {
  if (socketOpen_ || detached_) {
    return;
  }
  socketOpen_ = true;
  ++opens_;
  transport_.Open(host_, port_, encryption_);
}

// Closing the program's side reports the disconnect, as a peer's close does.
void HubConnection::CloseSocket() {
  if (!socketOpen_) {
    return;
  }
  socketOpen_ = false;
  transport_.Close();
  EndAtDisconnect();
}

void HubConnection::CloseWithError(int code, std::string_view reason) {
  OnSocketError(SocketErrorKind::General, code, reason);
}

void HubConnection::CloseRefused(const std::string& chatLine, const std::string& statusLine) {
  if (detached_) {
    return;
  }
  EndWithError([&] { panes_.ChatLine(chatLine); }, [&](bool) { panes_.StatusLog(statusLine); });
}

void HubConnection::DropBuffer() {
  ++bufferDrops_;
  buffer_.clear();
  consumed_ = 0;
  scanned_ = 0;
  bytesSinceBar_ = 0;
}

bool HubConnection::SendCommand(std::string_view text) {
  if (protocol_ == HubProtocol::Adc) {
    return SendAdc(text);
  }
  if (!text.starts_with('$') && !text.starts_with('<')) {
    dialogs_.MessageBox(DialogKind::Warning, DialogButtons::Ok, lang_.Format(LangIncorrectProtocolMessage, {text}));
    return false;
  }
  if (connected_) {
    // Framed in a kept string: a kick in a flood costs no allocation here.
    framed_.assign(text);
    if (!text.ends_with('|')) {
      framed_ += '|';
    }
    transport_.Write(framed_);
  }
  if (panes_.FullDebug()) {
    std::string line = "C -> H: ";
    line.append(text);
    line += '|';
    panes_.DebugLine(line);
  }
  counters_.CountSent(text);
  return true;
}

// A raw template may hold several NMDC commands, each ending "|" (the
// bot's own texts escape "|"), and each goes out as its own ADC line.
bool HubConnection::SendAdc(std::string_view text) {
  bool sent = false;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('|', start), text.size());
    const std::string_view command = text.substr(start, end - start);
    start = end + 1;
    if (command.empty()) {
      continue;
    }
    const std::optional<std::string> line = adc_ == nullptr ? std::nullopt : adc_->Translate(command);
    if (!line) {
      std::string note = "Not sent, as it has no form on this ADC hub: ";
      note.append(command);
      panes_.DebugLine(note);
      continue;
    }
    WriteEchoed(*line);
    sent = true;
  }
  return sent;
}

// Only ADC lines go out this way: the session's and the translated ones,
// each line counted by its name.
void HubConnection::WriteEchoed(std::string_view bytes) {
  if (connected_) {
    transport_.Write(std::string(bytes));
  }
  for (std::string_view rest = bytes; !rest.empty();) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    counters_.CountAdcSent(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  if (panes_.FullDebug()) {
    std::string line = "C -> H: ";
    line.append(bytes);
    panes_.DebugLine(line);
  }
}

void HubConnection::OnSocketConnecting() {
  if (!detached_) {
    errors_.Guard([this] { listener_.OnConnecting(); });
  }
}

void HubConnection::OnSocketConnected() {
  if (detached_) {
    return;
  }
  connected_ = true;
  awaitingHandshake_ = encryption_ == Encryption::Tls;
  errors_.Guard([this] { listener_.OnConnected(); });
  if (encryption_ == Encryption::None) {
    StartAdcSession();
  }
}

// An ADC client speaks first; an NMDC hub does.
void HubConnection::StartAdcSession() {
  if (protocol_ == HubProtocol::Adc && adc_ != nullptr && connected_ && !detached_) {
    errors_.Guard([this] { WriteEchoed(adc_->Start()); });
  }
}

// The window decides whether the hub is trusted; it closes the connection
// when it is not, before the hub's first byte is read and before the bot
// says a word to it. A refused hub's question may have started another
// connection meanwhile, which speaks after its own handshake.
void HubConnection::OnSocketEncrypted(std::string_view fingerprint) {
  if (detached_) {
    return;
  }
  const unsigned opened = opens_;
  errors_.Guard([this, fingerprint] { listener_.OnHubCertificate(fingerprint); });
  if (opened != opens_) {
    return;
  }
  awaitingHandshake_ = false;
  StartAdcSession();
}

void HubConnection::OnSocketRead(std::string_view bytes) {
  if (detached_) {
    return;
  }
  const std::size_t lastBar = bytes.rfind(Separator());
  bytesSinceBar_ = lastBar == std::string_view::npos ? bytesSinceBar_ + bytes.size() : bytes.size() - lastBar - 1;
  // A read with no echo is handled where it lies; an echoed read, and one
  // that comes while a handler runs, are put together in the buffer first.
  const bool echoed = panes_.FullDebug();
  const bool inPlace = !draining_ && !echoed;
  if (!inPlace) {
    buffer_.append(bytes);
  }
  if (echoed) {
    // An echo that cannot be logged costs the echo, not the commands.
    errors_.Guard([this, bytes] {
      std::string line = "H -> C: ";
      line.append(bytes);
      panes_.DebugLine(line);
    });
    if (detached_) {
      return;
    }
  }
  if (bytesSinceBar_ > kMaxPendingBytes) {
    CloseWithError(kMessageTooLongCode, protocol_ == HubProtocol::Adc
                                            ? "the hub sent more than 64 MiB without a line break"
                                            : "the hub sent more than 64 MiB without a \"|\"");
    return;
  }
  if (inPlace) {
    DrainInPlace(bytes);
  } else if (!draining_) {  // else the drain that runs below us picks these up
    DrainCommands();
  }
}

// A login flood is read in blocks of tens of kilobytes, each holding
// hundreds of whole commands: handled as views into the read, they are
// copied neither into the buffer nor out of it. Only the partial command at
// the end waits in the buffer, until the next read's start completes it.
void HubConnection::DrainInPlace(std::string_view bytes) {
  std::size_t start = 0;
  std::string completed;
  if (!buffer_.empty()) {
    const std::size_t bar = bytes.find(Separator());
    if (bar == std::string_view::npos) {
      buffer_.append(bytes);
      scanned_ = buffer_.size();  // it still holds no separator
      return;
    }
    completed = std::move(buffer_);
    buffer_.clear();
    scanned_ = 0;
    completed.append(bytes.substr(0, bar));
    start = bar + 1;
  }
  draining_ = true;
  const std::uint64_t drops = bufferDrops_;
  if (!completed.empty() && !HandleInRead(completed, bytes.substr(start), drops)) {
    return;
  }
  for (std::size_t bar = bytes.find(Separator(), start); bar != std::string_view::npos;
       bar = bytes.find(Separator(), start)) {
    const std::string_view command = bytes.substr(start, bar - start);
    start = bar + 1;
    if (!HandleInRead(command, bytes.substr(start), drops)) {
      return;
    }
  }
  buffer_.assign(bytes.substr(start));
  scanned_ = buffer_.size();  // it holds no separator
  draining_ = false;
}

// One command of a read handled in place; false when the read's drain ends
// with it.
bool HubConnection::HandleInRead(std::string_view command, std::string_view restOfRead, std::uint64_t drops) {
  if (!command.empty()) {
    HandleCommand(command);
  }
  if (bufferDrops_ != drops) {  // the connection ended, and the rest of the read with it
    draining_ = false;
    if (!buffer_.empty()) {
      DrainCommands();  // a new connection's bytes, come while the handler ran
    }
    return false;
  }
  if (!buffer_.empty()) {
    // A read nested in the handler (a dialog's event loop) waits in the
    // buffer; the rest of this read comes before it.
    buffer_.insert(0, restOfRead);
    scanned_ = 0;
    DrainCommands();
    return false;
  }
  return true;
}

void HubConnection::DrainCommands() {
  draining_ = true;
  // A copy, as a handler may let socket events append to the buffer; one
  // string for the whole read keeps its memory from command to command.
  std::string command;
  while (true) {
    std::size_t bar = buffer_.find(Separator(), scanned_ > consumed_ ? scanned_ : consumed_);
    if (bar == std::string::npos) {
      scanned_ = buffer_.size();
      break;
    }
    command.assign(buffer_, consumed_, bar - consumed_);
    consumed_ = bar + 1;
    if (!command.empty()) {
      HandleCommand(command);
    }
  }
  // One erase per read, never one per command: cutting many commands out of a
  // large read costs time in proportion to the bytes.
  buffer_.erase(0, consumed_);
  scanned_ -= consumed_;
  consumed_ = 0;
  draining_ = false;
}

void HubConnection::HandleCommand(std::string_view command) {
  if (protocol_ == HubProtocol::Adc) {
    HandleAdcLine(command);
    return;
  }
  errors_.Guard([this, &command] {
    if (command.front() == '$') {
      DispatchCommand(command, events_, counters_);
    } else {
      events_.OnChatLine(command);
      counters_.Count(ReceivedCounter::MainChat);
    }
  });
}

void HubConnection::HandleAdcLine(std::string_view line) {
  if (adc_ == nullptr) {
    return;
  }
  counters_.CountAdcReceived(line);
  AdcReply reply;
  errors_.Guard([this, &line, &reply] { reply = adc_->HandleLine(line); });
  if (!reply.send.empty()) {
    WriteEchoed(reply.send);
  }
  if (reply.close) {
    CloseSocket();
  }
}

// A socket the program has already ended (closed on its own, or after an
// error or a refused certificate, each of which said "Disconnected") may
// still report its disconnect later; that one is not a second end.
void HubConnection::OnSocketDisconnected() {
  if (!socketOpen_) {
    return;
  }
  EndAtDisconnect();
}

// A partial command is dropped with the connection it came on.
void HubConnection::EndAtDisconnect() {
  if (detached_) {
    return;
  }
  socketOpen_ = false;
  connected_ = false;
  awaitingHandshake_ = false;
  DropBuffer();
  if (adc_ != nullptr) {
    adc_->Forget();
  }
  errors_.Guard([this] { listener_.OnDisconnected(); });
}

// The socket is closed first; then the window hears of the error, the chat
// pane gets the error line (none for a failed name lookup), the status pane
// the system's reason, and the disconnect follows, as the close of an open
// socket reports one.
void HubConnection::OnSocketError(SocketErrorKind kind, int code, std::string_view reason) {
  if (detached_) {
    return;
  }
  EndWithError(
      [this, kind, code] {
        if (kind != SocketErrorKind::Lookup) {
          panes_.ChatLine(lang_.Format(LangError, {std::to_string(code)}));
        }
      },
      [&](bool wasConnected) { ReportErrorReason(code, reason, wasConnected); });
}

void HubConnection::EndWithError(const std::function<void()>& chatLine,
                                 const std::function<void(bool wasConnected)>& statusLine) {
  // A TLS hub that was never trusted has not been connected to.
  const bool wasConnected = connected_ && !awaitingHandshake_;
  connected_ = false;
  awaitingHandshake_ = false;
  const bool wasOpen = socketOpen_;
  if (wasOpen) {
    socketOpen_ = false;
    transport_.Close();
    DropBuffer();
    if (adc_ != nullptr) {
      adc_->Forget();
    }
  }
  errors_.Guard([this] { listener_.OnConnectionError(); });
  if (!detached_) {
    errors_.Guard(chatLine);
  }
  if (!detached_) {
    errors_.Guard([&] { statusLine(wasConnected); });
  }
  if (wasOpen && !detached_) {
    errors_.Guard([this] { listener_.OnDisconnected(); });
  }
}

// The chat pane has only the code, which operators of hub software know; the
// status pane says in words what went wrong and with which hub.
void HubConnection::ReportErrorReason(int code, std::string_view reason, bool wasConnected) {
  std::string line = "Connection to " + ShowHostAndPort(host_, port_) + (wasConnected ? " lost: " : " failed: ");
  line.append(reason.empty() ? std::string_view("unknown error") : reason);
  line += " (error " + std::to_string(code) + ")";
  panes_.StatusLog(line);
}

}  // namespace varnek
