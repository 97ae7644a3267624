/*
 * Carries out the user list's popup menu: it enables the items for the selected row and runs kick,
 * redirect, private message, list refresh, IP lookup, copy and list additions. Each action starts
 * from a row index that RecordAt resolves, so a missing or out-of-range row makes the action do
 * nothing. Kick and redirect ask the operator through input dialogs, keep the last answers in
 * members, and refuse texts containing the protocol's "$" or "|" before sending NMDC commands. The
 * single kCopyItems table drives the copy items' enabling, single-field and all-field copying, and
 * field-name lookup.
 */
#include "core/commands/UserActions.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/context/BotVoice.h"
#include "core/context/CommandSender.h"
#include "core/model/ControlModel.h"
#include "core/model/ControlNames.h"
#include "core/store/LangTable.h"
#include "core/store/OutputPanes.h"
#include "core/text/Ascii.h"
#include "core/text/Product.h"
#include "core/users/Kick.h"
#include "core/users/KickWatch.h"
#include "core/users/UserList.h"

namespace varnek {
namespace {

// Ties a copy menu item to the record column it copies and to the label that column gets in the
// "All" text.
struct CopyItem {
  const char* menuItem;
  UserColumn column;
  LangKey label;
};

// The copy submenu in menu order; "All" copies the same fields in this order.
constexpr CopyItem kCopyItems[] = {
    {ctl::kcUsernameUserPopup, UserColumn::Username, LangUsername},
    {ctl::kcShareUserPopup, UserColumn::ShareSize, LangShareSize},
    {ctl::kcExactShareUserPopup, UserColumn::ExactShareSize, LangExactShareSize},
    {ctl::kcDescriptionUserPopup, UserColumn::Description, LangDescription},
    {ctl::kcTagUserPopup, UserColumn::Tag, LangTag},
    {ctl::kcModeUserPopup, UserColumn::Mode, LangMode},
    {ctl::kcConnectionUserPopup, UserColumn::ConnectionType, LangConnectionType},
    {ctl::kcStatusUserPopup, UserColumn::Status, LangStatus},
    {ctl::kcEmailUserPopup, UserColumn::Email, LangEmailAddress},
    {ctl::kcLimitUserPopup, UserColumn::UploadLimit, LangUploadLimit},
    {ctl::kcIpUserPopup, UserColumn::Ip, LangIp},
};

// The items that need a selected user; the refresh item follows the
// connection instead.
constexpr const char* kSelectionItems[] = {
    ctl::kIpUserPopup,   ctl::kKickUserPopup,      ctl::kRedirectUserPopup,     ctl::kPmUserPopup,
    ctl::kCopyUserPopup, ctl::kAddOpChatUserPopup, ctl::kAddToAllowedUserPopup, ctl::kAddToProtectedUserPopup,
};

// Whether a field is worth copying: a share of nothing or a zero upload limit
// is as good as no value. The limit column carries its unit, so "0 KiB/s" is
// the zero limit a client reports.
bool WorthCopying(UserColumn column, std::string_view value) {
  if (value.empty()) {
    return false;
  }
  // For example, a share of "0 B" disables the share items, and an upload limit of "0" or "0
  // KiB/s" disables the limit item; every other non-empty value enables its item.
  switch (column) {
    case UserColumn::ShareSize:
    case UserColumn::ExactShareSize:
      return value != "0 B";
    case UserColumn::UploadLimit:
      return value != "0" && value != "0 KiB/s";
    default:
      return true;
  }
}

// A copy item's field name is its menu item's: "cShareUserPopup" is "Share".
std::string_view FieldName(const CopyItem& item) {
  constexpr std::string_view kSuffix = "UserPopup";
  std::string_view name = item.menuItem;
  // The first character is dropped and kSuffix is cut by length, so each menuItem name must end in
  // "UserPopup".
  name.remove_prefix(1);
  name.remove_suffix(kSuffix.size());
  return name;
}

// True when any one character of forbidden occurs anywhere in text.
bool HasForbiddenCharacter(std::string_view text, std::string_view forbidden) {
  return text.find_first_of(forbidden) != std::string_view::npos;
}

}  // namespace

UserActions::UserActions(Context context) : context_(context) {}

// Rows below zero or at Count() and above give null, so -1 (no selection) is handled here for
// every caller; the pointer refers into the live list.
const UserRecord* UserActions::RecordAt(int row) const {
  const UserList& users = context_.users;
  return row >= 0 && row < users.Count() ? &users.Row(row) : nullptr;
}

void UserActions::OnMenuPopup(int selectedRow) {
  const UserRecord* record = RecordAt(selectedRow);
  if (record == nullptr) {
    DisableWithoutSelection();
  } else {
    EnableForRecord(*record);
  }
}

// Only the items needing a selection are touched; the copy sub-items keep whatever state they last
// had.
void UserActions::DisableWithoutSelection() {
  for (const char* item : kSelectionItems) {
    context_.controls.Get(item).SetEnabled(false);
  }
}

void UserActions::EnableForRecord(const UserRecord& record) {
  ControlModel& controls = context_.controls;
  bool anyField = false;
  for (const CopyItem& item : kCopyItems) {
    const std::string_view value = record.Cell(item.column);
    controls.Get(item.menuItem).SetEnabled(WorthCopying(item.column, value));
    // Tested on emptiness, not WorthCopying, so a record holding only a "0 B" share still enables
    // "All".
    anyField = anyField || !value.empty();
  }
  controls.Get(ctl::kcAllUserPopup).SetEnabled(anyField);
  controls.Get(ctl::kCopyUserPopup).SetEnabled(true);
  controls.Get(ctl::kIpUserPopup).SetEnabled(!record.Cell(UserColumn::Ip).empty());
  for (const char* item : {ctl::kKickUserPopup, ctl::kRedirectUserPopup, ctl::kAddOpChatUserPopup,
                           ctl::kAddToAllowedUserPopup, ctl::kAddToProtectedUserPopup}) {
    controls.Get(item).SetEnabled(true);
  }
  // A private message needs text in the send memo; with an empty memo the item stays disabled.
  controls.Get(ctl::kPmUserPopup).SetEnabled(!controls.Get(ctl::kSendMemo).Text().empty());
}

// The box is pre-filled with remembered; cancelling returns false and leaves it untouched, while
// OK stores the answer, even an empty one, for the next dialog.
bool UserActions::Ask(const std::string& title, LangKey prompt, std::string& remembered) {
  std::optional<std::string> answer = context_.dialogs.InputBox(title, context_.lang.Text(prompt), remembered);
  if (!answer) {
    return false;
  }
  remembered = std::move(*answer);
  return true;
}

void UserActions::Kick(int row) {
  const UserRecord* record = RecordAt(row);
  if (record == nullptr) {
    return;
  }
  // Copied: the hub's commands are still handled while the dialog is open
  // and may remove the row.
  const std::string nick = record->Nick();
  if (!Ask(context_.lang.Format(LangKickUserTitle, {nick}), LangReason, lastKickReason_)) {
    return;
  }
  KickWithReason(nick, lastKickReason_);
}

// The "Kicking" line is written before the user is looked up, so it appears even when the user has
// already left and nothing is sent.
void UserActions::KickWithReason(const std::string& nick, const std::string& reason) {
  context_.panes.ChatLine(context_.lang.Format(LangKicking, {nick}));
  if (context_.users.FindUser(nick) < 0) {
    return;
  }
  // With no reason, only the bare $Kick goes out, without the private notice.
  if (reason.empty()) {
    SendKickCommand(nick);
    return;
  }
  if (HasForbiddenCharacter(reason, "$|")) {
    WarnForbiddenCharacters(context_.lang, context_.dialogs);
    return;
  }
  SendKickCommands(nick, reason);
}

void UserActions::SendKickCommands(const std::string& nick, const std::string& reason) {
  // Order of sending: the private reason to the user, then the optional status-chat kick line,
  // then $Kick itself.
  context_.sender.SendCommand(PrivateReply(context_.controls, nick, context_.lang.Format(LangKickedBecause, {reason})));
  if (context_.controls.Get(ctl::kKickToStatusCheckBox).Checked()) {
    context_.sender.SendCommand(KickMessage(MyNick(context_.controls), nick, reason));
  }
  SendKickCommand(nick);
}

void UserActions::SendKickCommand(const std::string& nick) {
  // The nick is watched before $Kick is sent, so the watch is already in place when the hub
  // reacts.
  context_.kickWatch.Watch(nick);
  context_.sender.SendCommand("$Kick " + nick);
}

void UserActions::Redirect(int row) {
  const UserRecord* record = RecordAt(row);
  if (record == nullptr) {
    return;
  }
  const std::string nick = record->Nick();
  const std::string title = context_.lang.Format(LangRedirectUserTitle, {nick});
  // The address is asked first; cancelling it short-circuits, so the reason dialog is never shown.
  if (!Ask(title, LangRedirectTo, lastRedirectAddress_) || !Ask(title, LangReason, lastRedirectReason_)) {
    return;
  }
  RedirectTo(nick, lastRedirectAddress_, lastRedirectReason_);
}

void UserActions::RedirectTo(const std::string& nick, const std::string& address, const std::string& reason) {
  if (address.empty()) {
    return;
  }
  // Unlike the reason, the address may not hold a space either, because it fills the $Where:
  // field.
  if (HasForbiddenCharacter(address, " $|")) {
    WarnForbiddenCharacters(context_.lang, context_.dialogs);
    return;
  }
  // A redirect needs both texts; without a reason nothing is sent.
  if (context_.users.FindUser(nick) < 0 || reason.empty()) {
    return;
  }
  if (HasForbiddenCharacter(reason, "$|")) {
    WarnForbiddenCharacters(context_.lang, context_.dialogs);
    return;
  }
  SendRedirectCommands(nick, address, reason);
}

void UserActions::SendRedirectCommands(const std::string& nick, const std::string& address, const std::string& reason) {
  const LangTable& lang = context_.lang;
  context_.sender.SendCommand(
      PrivateReply(context_.controls, nick, lang.Format(LangRedirectedBecause, {address, reason})));
  context_.panes.ChatLine(lang.Format(LangRedirecting, {nick, address}));
  // For nick "bob" and reason "full" this sends "$OpForceMove $Who:bob$Where:" followed by the
  // address and "$Msg:full".
  context_.sender.SendCommand("$OpForceMove $Who:" + nick + "$Where:" + address + "$Msg:" + reason);
}

void UserActions::PrivateMessage(int row) {
  const UserRecord* record = RecordAt(row);
  if (record == nullptr) {
    return;
  }
  Control& memo = context_.controls.Get(ctl::kSendMemo);
  // Unescaped and whole, line breaks included: the operator's own words.
  SendPrivateMessage(record->Nick(), memo.Text());
  // The memo is cleared and refocused only after the message has gone out, ready for the next one.
  memo.SetText("");
  context_.window.Focus(ctl::kSendMemo);
}

void UserActions::SendPrivateMessage(const std::string& nick, const std::string& text) {
  context_.panes.ChatLine(context_.lang.Format(LangPrivateMessageTo, {nick, text}));
  context_.sender.SendCommand(PrivateReply(context_.controls, nick, text));
}

void UserActions::RefreshList() {
  // Emptied at once, so the list shows only what the hub sends from now on,
  // even when it never answers.
  context_.users.Clear();
  context_.panes.NiceLine(LangSending, {"$GetNickList"});
  context_.sender.SendCommand("$GetNickList");
}

void UserActions::IpInformation(int row) {
  const UserRecord* record = RecordAt(row);
  if (record != nullptr) {
    context_.shell.OpenUrl(kIpInformationUrl + std::string(record->Cell(UserColumn::Ip)));
  }
}

void UserActions::CopyField(int row, UserColumn column) {
  const UserRecord* record = RecordAt(row);
  if (record != nullptr) {
    context_.shell.SetClipboardText(std::string(record->Cell(column)));
  }
}

void UserActions::CopyAll(int row) {
  // An empty field name selects the labelled text of every field.
  if (auto text = CopiedText(row, {})) {
    context_.shell.SetClipboardText(*text);
  }
}

// A non-empty field is matched case-insensitively against FieldName, so "share" gives the
// ShareSize cell and an unknown name gives nullopt. An empty one gives "Label: value" lines joined
// by "\r\n" in table order, with empty values included.
std::optional<std::string> UserActions::CopiedText(int row, std::string_view field) const {
  const UserRecord* record = RecordAt(row);
  if (record == nullptr) {
    return std::nullopt;
  }
  if (!field.empty()) {
    for (const CopyItem& item : kCopyItems) {
      if (AsciiEqualsIgnoreCase(FieldName(item), field)) {
        return std::string(record->Cell(item.column));
      }
    }
    return std::nullopt;
  }
  std::string text;
  const char* separator = "";
  for (const CopyItem& item : kCopyItems) {
    text += separator + context_.lang.Plain(item.label) + ": ";
    text += record->Cell(item.column);
    separator = "\r\n";
  }
  return text;
}

// Names come out in kCopyItems order, which is the menu order.
std::vector<std::string> UserActions::CopyFieldNames() {
  std::vector<std::string> names;
  for (const CopyItem& item : kCopyItems) {
    names.emplace_back(FieldName(item));
  }
  return names;
}

// Empty when there is no record or the record has no IP, otherwise the lookup URL followed by that
// IP.
std::string UserActions::IpLookupAddress(int row) const {
  const UserRecord* record = RecordAt(row);
  if (record == nullptr || record->Cell(UserColumn::Ip).empty()) {
    return {};
  }
  return kIpInformationUrl + std::string(record->Cell(UserColumn::Ip));
}

void UserActions::SetAsOpChat(int row) {
  const UserRecord* record = RecordAt(row);
  if (record != nullptr) {
    // Only the edit's text is replaced; nothing is sent to the hub.
    context_.controls.Get(ctl::kOpChatEdit).SetText(record->Nick());
  }
}

void UserActions::MoveToAllowed(int row) {
  AppendToList(row, ctl::kAllowedListView);
}

void UserActions::MoveToProtected(int row) {
  AppendToList(row, ctl::kProtectedListView);
}

void UserActions::AppendToList(int row, std::string_view listViewName) {
  // The nick goes in unchanged and without a duplicate check; a "*" in it
  // makes the row act as a pattern.
  const UserRecord* record = RecordAt(row);
  if (record != nullptr) {
    context_.controls.List(listViewName).Append(record->Nick());
  }
}

}  // namespace varnek
