/*
 * Reads and changes the settings by key for the local operator's commands. Keys come from the
 * settings schema, list sections aside, and match regardless of ASCII case. Get and List format
 * each setting from its stored text and hide secrets. Set finds the entry, handles pane scrolling
 * directly and refuses disabled controls with DisabledReason. Otherwise SetControl dispatches by
 * type to a setter that validates the value before touching the control. A success answers with
 * the setting's line as Get now reads it; a failure answers with a refusal text naming the rule.
 */
#include "core/commands/SettingsByKey.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/hub/Lifecycle.h"
#include "core/model/ControlModel.h"
#include "core/model/ControlNames.h"
#include "core/model/DetectionTable.h"
#include "core/model/Pages.h"
#include "core/model/SettingsRules.h"
#include "core/store/IniFile.h"
#include "core/store/OutputPanes.h"
#include "core/store/SettingValueCodec.h"
#include "core/store/SettingsFile.h"
#include "core/store/SettingsSchema.h"
#include "core/text/Ascii.h"
#include "core/text/Integer.h"

namespace varnek {
namespace {

using Type = SettingEntry::Type;

// The top of the range named in SetNumber's refusal (16777215).
constexpr int kLargestColour = 0xFFFFFF;

// The first non-list entry whose key matches regardless of ASCII case; null when none does.
const SettingEntry* FindEntry(std::string_view key) {
  for (const SettingEntry& entry : SettingsSchema()) {
    if (entry.type != Type::ListSection && AsciiEqualsIgnoreCase(entry.key, key)) {
      return &entry;
    }
  }
  return nullptr;
}

const SettingEntry* EntryOfControl(std::string_view control) {
  for (const SettingEntry& entry : SettingsSchema()) {
    if (entry.control == control) {
      return &entry;
    }
  }
  return nullptr;
}

// The key of a control, for messages that name another setting.
std::string KeyOf(std::string_view control) {
  const SettingEntry* entry = EntryOfControl(control);
  // A control without a schema entry is named by its control name.
  return entry == nullptr ? std::string(control) : entry->key;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// What a field's filter lets through, said in words.
std::string FilterRule(const Control& control) {
  switch (control.Filter()) {
    case TypedFilter::NoBlankBarDollar:
      return "cannot hold a blank, \"|\" or \"$\"";
    case TypedFilter::NoBarDollar:
      return "cannot hold \"|\" or \"$\"";
    case TypedFilter::NoBlank:
      return "cannot hold a blank";
    case TypedFilter::DigitsOnly:
      return "takes digits only";
    case TypedFilter::TemplateUnlessRaw:
      // A template field belongs to a detection row; the message names that row's raw switch by
      // its key.
      for (const DetectionRow& row : kDetectionRows) {
        if (row.commandEdit == control.Name()) {
          return "cannot hold \"|\" or \"$\" while " + KeyOf(row.rawSwitch) + " is 0";
        }
      }
      return "cannot hold \"|\" or \"$\"";
    case TypedFilter::None:
      break;
  }
  // An unfiltered field that still refused a character gets this generic text.
  return "refuses that value";
}

// A control character that a field of this kind cannot hold: none in a
// single-line field, where the window's fields take none either; a memo
// keeps its line breaks and tabs.
bool IsForbiddenControl(char c, bool multiLine) {
  // The cast keeps bytes from 0x80 up from comparing as negative, so they pass; only bytes below
  // 0x20 and 0x7F are refused. Example: a tab passes in a memo but is refused in a single-line
  // field.
  const auto byte = static_cast<unsigned char>(c);
  if (multiLine && (c == '\r' || c == '\n' || c == '\t')) {
    return false;
  }
  return byte < 0x20 || byte == 0x7F;
}

// The longest text a setting keeps: its field's typing limit, and never
// more than the settings file reads back at the next start.
std::size_t LongestText(const Control& control) {
  const std::size_t limit = control.TypingLimit();
  // A typing limit of 0 means none, so the file's own maximum applies; a limit above that maximum
  // is cut down to it.
  return limit > 0 ? std::min(limit, IniFile::kMaxValueLength) : IniFile::kMaxValueLength;
}

// Never shown, to whoever asks: a reply may end up on a screen, in a
// terminal's scrollback or in a journal.
bool IsSecret(const SettingEntry& entry) {
  // The ADC private ID as well: whoever knows it can pose as the bot.
  return entry.control == ctl::kPasswordEdit || entry.control == ctl::kAdcPid;
}

// The window's size, the user list's columns and the splitter beside it.
constexpr std::string_view kWindowGeometry[] = {ctl::kMainFormWidth, ctl::kMainFormHeight, ctl::kChatSplitterPosition,
                                                ctl::kUserListColumnWidths, ctl::kUserListColumnOrder};

bool IsWindowGeometry(const SettingEntry& entry) {
  // Window geometry is left out of List only; Get and Set still reach it by key.
  return std::find(std::begin(kWindowGeometry), std::end(kWindowGeometry), entry.control) != std::end(kWindowGeometry);
}

LocalReply OneOrZero(std::string_view key, std::string_view value, bool& on) {
  // Only the exact texts "1" and "0" pass; " 1" or "true" are refused.
  if (value != "1" && value != "0") {
    return LocalReply::Refused(std::string(key) + " takes 1 or 0");
  }
  on = value == "1";
  return LocalReply::Done({});
}

}  // namespace

std::vector<std::string> SettingsByKey::Keys() {
  std::vector<std::string> keys;
  for (const SettingEntry& entry : SettingsSchema()) {
    if (entry.type != Type::ListSection) {
      keys.push_back(entry.key);
    }
  }
  return keys;
}

LocalReply SettingsByKey::Get(std::string_view key) const {
  const SettingEntry* entry = FindEntry(key);
  if (entry != nullptr) {
    return LocalReply::Done(Line(*entry));
  }
  // A list section's key gets a refusal that points to the bot commands instead of "unknown key".
  for (const SettingEntry& list : SettingsSchema()) {
    if (list.type == Type::ListSection && AsciiEqualsIgnoreCase(list.key, key)) {
      return LocalReply::Refused("[" + list.key +
                                 "] is a list of its own: the bot commands show and change it "
                                 "(\":bot %help\")");
    }
  }
  return LocalReply::Refused("unknown key " + Quoted(key) + "; \":get\" alone lists the keys of [Settings]");
}

LocalReply SettingsByKey::List() const {
  std::string lines;
  for (const SettingEntry& entry : SettingsSchema()) {
    // List sections and window geometry are skipped; lines are joined by CR LF with none after the
    // last.
    if (entry.type == Type::ListSection || IsWindowGeometry(entry)) {
      continue;
    }
    if (!lines.empty()) {
      lines += "\r\n";
    }
    lines += Line(entry);
  }
  return LocalReply::Done(lines);
}

std::string SettingsByKey::Line(const SettingEntry& entry) const {
  const std::string value = StoredSettingText(controls_, panes_, entry);
  // For a secret, only whether it is set is shown, never its text.
  if (IsSecret(entry)) {
    return entry.key + (value.empty() ? "=(not set)" : "=(set)");
  }
  return entry.key + "=" + value;
}

LocalReply SettingsByKey::Set(std::string_view key, std::string_view value) {
  const SettingEntry* entry = FindEntry(key);
  if (entry == nullptr) {
    // Get of a key that FindEntry misses gives the list-section or unknown-key refusal.
    return Get(key);  // the refusal of an unknown key
  }
  // Pane scrolling has no control: the pane itself is switched, with no enabled check.
  if (entry->type == Type::PaneScroll) {
    bool on = false;
    if (LocalReply refusal = OneOrZero(entry->key, value, on); !refusal.done) {
      return refusal;
    }
    panes_.Pane(PaneOfScrollSetting(entry->control)).SetAutoScroll(on);
    return Get(entry->key);
  }
  Control& control = controls_.Get(entry->control);
  // A disabled control is refused before its value is checked.
  if (!control.Enabled()) {
    return LocalReply::Refused(DisabledReason(*entry));
  }
  LocalReply reply = SetControl(*entry, control, value);
  // The success line is read back after the change, so it shows the value as stored, for example a
  // number brought into the field's range.
  return reply.done ? Get(entry->key) : reply;
}

LocalReply SettingsByKey::SetControl(const SettingEntry& entry, Control& control, std::string_view value) {
  switch (entry.type) {
    case Type::String:
    case Type::Memo:
      // A combo box holding text is set like a choice, from its items.
      return control.Kind() == ControlKind::ComboBox ? SetChoice(entry, control, value)
                                                     : SetText(entry, control, value);
    case Type::Integer:
      return SetNumber(entry, control, value);
    case Type::Index:
      return SetChoice(entry, control, value);
    case Type::Boolean: {
      bool on = false;
      LocalReply reply = OneOrZero(entry.key, value, on);
      if (reply.done) {
        control.SetChecked(on);
      }
      return reply;
    }
    case Type::DebugMode:
      // One of the three modes is always selected, as in the window: the
      // selected one cannot be switched off, only another one on.
      if (value == "0" && !control.Checked()) {
        return LocalReply::Done({});
      }
      if (value != "1") {
        return LocalReply::Refused(entry.key +
                                   " takes 1, which selects this debug mode; select another with "
                                   "LogNo, LogFull or LogNice 1");
      }
      control.SetChecked(true);
      return LocalReply::Done({});
    case Type::PaneScroll:
    case Type::ListSection:
      // Pane scrolling is handled in Set, and list sections are never found by key, so reaching
      // here gives the refusal.
      break;
  }
  return LocalReply::Refused(entry.key + " cannot be set here");
}

LocalReply SettingsByKey::SetText(const SettingEntry& entry, Control& control, std::string_view value) {
  // The value is decoded from the file's form first, and every check below applies to the decoded
  // text.
  std::string text = DecodeSettingValue(value);
  const bool multiLine = entry.type == Type::Memo;
  // The control-character test comes first, so its message is given rather than the filter's.
  if (std::any_of(text.begin(), text.end(), [multiLine](char c) { return IsForbiddenControl(c, multiLine); })) {
    return LocalReply::Refused(entry.key + " cannot hold control characters" +
                               (multiLine ? " other than line breaks and tabs" : ""));
  }
  if (!std::all_of(text.begin(), text.end(), [&control](char c) { return control.AcceptsTypedChar(c); })) {
    return LocalReply::Refused(entry.key + " " + FilterRule(control));
  }
  // The length is measured on the decoded text, against the shorter of the typing limit and the
  // file's maximum.
  const std::size_t limit = LongestText(control);
  if (text.size() > limit) {
    return LocalReply::Refused(entry.key + " takes at most " + std::to_string(limit) + " characters");
  }
  control.SetTypedText(std::move(text));
  return LocalReply::Done({});
}

LocalReply SettingsByKey::SetNumber(const SettingEntry& entry, Control& control, std::string_view value) {
  // Only a spin edit is held to its typing filter; an empty value is refused there too.
  const bool typed = control.Kind() == ControlKind::SpinEdit;
  // A spin edit is typed into (digits only); the other numbers (colours,
  // the window's size, the transparency) are read by the program's rule.
  if (typed && (value.empty() ||
                !std::all_of(value.begin(), value.end(), [&control](char c) { return control.AcceptsTypedChar(c); }))) {
    return LocalReply::Refused(entry.key + " takes a number from " + std::to_string(control.Minimum()) + " to " +
                               std::to_string(control.Maximum()));
  }
  // A value that ReadInt32 cannot read is refused without touching the control.
  const std::optional<std::int32_t> number = ReadInt32(value);
  if (!number) {
    return LocalReply::Refused(entry.key + " takes a number");
  }
  // Colours alone get a range check here; other controls get a number in any range.
  if (control.Kind() == ControlKind::ColorDialog && (*number < 0 || *number > kLargestColour)) {
    return LocalReply::Refused(entry.key + " takes a colour from 0 to 16777215 ($FFFFFF)");
  }
  control.SetValue(*number);  // a spin edit or track bar brings it into its range
  return LocalReply::Done({});
}

// A choice by its index (as the file holds it) or by its item's text.
LocalReply SettingsByKey::SetChoice(const SettingEntry& entry, Control& control, std::string_view value) {
  const std::vector<std::string>& items = control.Items();
  const bool byText = control.ChoosesByText();
  // Item texts are tried first, ignoring ASCII case, so an item whose text is a number matches as
  // text before being read as an index.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (AsciiEqualsIgnoreCase(items[i], value)) {
      if (byText) {
        control.SetText(items[i]);
      } else {
        control.SetValue(static_cast<int>(i));
      }
      return LocalReply::Done({});
    }
  }
  // A page control counts its pages, not its items.
  const int count = control.Kind() == ControlKind::PageControl ? kPageCount : static_cast<int>(items.size());
  const std::optional<std::int32_t> index = ReadInt32(value);
  // A control that chooses by text never takes an index.
  if (!byText && index && *index >= 0 && *index < count) {
    control.SetValue(*index);
    return LocalReply::Done({});
  }
  std::string choices;
  for (const std::string& item : items) {
    choices += (choices.empty() ? "" : ", ") + item;
  }
  // Example: for a control chosen by index with items A and B, the rule reads "a number from 0 to
  // 1 or one of A, B".
  std::string rule = byText ? "one of " + choices : "a number from 0 to " + std::to_string(count - 1);
  if (!byText && !choices.empty()) {
    rule += " or one of " + choices;
  }
  return LocalReply::Refused(entry.key + " takes " + rule);
}

std::string SettingsByKey::DisabledReason(const SettingEntry& entry) const {
  const std::string cannot = entry.key + " cannot be changed now: ";
  // The lock held while connected is reported before any enabling switch.
  if (LockedWhileConnected(entry.control)) {
    return cannot + "the bot is connected (\":disconnect\" first)";
  }
  const EnablingSwitches rule = SwitchesEnabling(entry.control);
  if (rule.switches.empty()) {
    return cannot + "it is disabled";
  }
  std::string switches;
  for (std::size_t i = 0; i < rule.switches.size(); ++i) {
    if (i > 0) {
      // Example: three switches with anyOf read "X, Y or Z"; two without it read "X and Y".
      switches += i + 1 == rule.switches.size() ? (rule.anyOf ? " or " : " and ") : ", ";
    }
    switches += KeyOf(rule.switches[i]);
  }
  return cannot + (rule.anyOf ? "one of " : "") + switches + " must be 1";
}

}  // namespace varnek
