// The controls of the window, by page, with their limits, ranges, filters,
// the state they have before the settings are loaded (which is also the
// default of a stored setting) and the key a stored setting has in Varnek.ini.
#include <string>
#include <utility>
#include <vector>

#include "core/model/ControlModel.h"
#include "core/model/ControlNames.h"
#include "core/model/KickTemplates.h"
#include "core/model/ProtocolCounters.h"
#include "core/model/Triggers.h"

namespace varnek {
namespace {

using K = ControlKind;
using F = TypedFilter;

// The table's only radio group: the three log modes of the log page, which exclude each other.
constexpr int kDebugModeGroup = 1;

// Wraps the model's Add with short forms for each kind of control and carries a pending settings
// key. A key set by Key is used by the very next control only, so any control added without a Key
// before it is not stored. List views are collected by name and get their lists only after every
// control exists.
class Builder {
 public:
  explicit Builder(ControlModel& model) : model_(model) {}

  // Only the name and kind are set; every other field keeps its ControlRow default: enabled,
  // visible, value 0, no text and no typing limit.
  Control& Plain(const std::string& name, K kind) { return Add({.name = name, .kind = kind}); }
  // Adds each name with the same kind, in the order given.
  void Plain(std::initializer_list<const char*> names, K kind) {
    for (const char* name : names) {
      Plain(name, kind);
    }
  }
  // The check state is the starting value, 1 for checked and 0 for clear, and so also what a
  // settings file without the key gives.
  Control& Check(const std::string& name, bool checked) {
    return Add({.name = name, .kind = K::CheckBox, .intValue = checked ? 1 : 0});
  }
  // The group number is what the model compares when it clears the siblings of a checked radio
  // button.
  Control& Radio(const std::string& name, bool checked, int group) {
    return Add({.name = name, .kind = K::RadioButton, .intValue = checked ? 1 : 0, .radioGroup = group});
  }
  // maxLength 0 means no typing limit; the text is both the starting text and the stored default.
  Control& Edit(const std::string& name, int maxLength, F filter, std::string text = {}) {
    return Add({.name = name, .kind = K::Edit, .text = std::move(text), .maxLength = maxLength, .filter = filter});
  }
  Control& Memo(const std::string& name, int maxLength, F filter, std::string text = {}) {
    return Add({.name = name, .kind = K::Memo, .text = std::move(text), .maxLength = maxLength, .filter = filter});
  }
  // Spin edits accept digits only, and digits is their typing limit, e.g. 5 for the range 10 to
  // 10000, whose top value has five digits.
  Control& Spin(const std::string& name, int minimum, int maximum, int value, int digits) {
    return Add({.name = name,
                .kind = K::SpinEdit,
                .intValue = value,
                .minimum = minimum,
                .maximum = maximum,
                .maxLength = digits,
                .filter = F::DigitsOnly});
  }
  // For numbers that are not spin edits; minimum and maximum default to 0, and in this table only
  // the alpha track bar gives a range.
  Control& Value(const std::string& name, K kind, int value, int minimum = 0, int maximum = 0) {
    return Add({.name = name, .kind = kind, .intValue = value, .minimum = minimum, .maximum = maximum});
  }
  // Added as a plain list view now; the name is kept so that BuildControls can attach a list once
  // all controls exist.
  Control& List(const std::string& name) {
    Control& control = Plain(name, K::ListView);
    lists_.push_back(name);
    return control;
  }
  // Stores the next control added in the settings file under this key.
  Builder& Key(std::string iniKey) {
    pendingKey_ = std::move(iniKey);
    return *this;
  }
  Control& Add(ControlRow row) {
    // std::exchange gives this row the pending key and empties it, so a key never carries over to
    // a later control; a row added without Key gets an empty key.
    row.iniKey = std::exchange(pendingKey_, {});
    return model_.Add(std::move(row));
  }
  const std::vector<std::string>& Lists() const { return lists_; }

 private:
  ControlModel& model_;
  std::vector<std::string> lists_;
  std::string pendingKey_;
};

// The main form with its stored size and page, the button bar, the status bar, the tray icon and
// the twelve tab sheets.
void BuildFrame(Builder& b) {
  b.Add({.name = ctl::kMainForm, .kind = K::Form});
  // A settings file without Width and Height gives 913 by 661.
  b.Key("Width").Value(ctl::kMainFormWidth, K::Value, 913);
  b.Key("Height").Value(ctl::kMainFormHeight, K::Value, 661);
  // The page control holds a page index, starting at 0.
  b.Key("Page").Value(ctl::kPageControl, K::PageControl, 0);
  b.Plain(ctl::kButtonsPanel, K::Panel);
  b.Plain({ctl::kConnectButton, ctl::kExitButton}, K::Button);
  // Reconnect starts disabled; the two load buttons that follow start hidden.
  b.Add({.name = ctl::kReconnectButton, .kind = K::Button, .enabled = false});
  b.Add({.name = ctl::kLoadCommandsButton, .kind = K::Button, .visible = false});
  b.Add({.name = ctl::kLoadRawCommandsButton, .kind = K::Button, .visible = false});
  b.Plain(ctl::kStatusBar, K::StatusBar);
  // The tray icon holds a number, starting at 0, and has no key, so it is not stored.
  b.Value(ctl::kClientCoolTrayIcon, K::TrayIcon, 0);
  b.Plain({ctl::kUserSettingsTabSheet, ctl::kClientSettingsTabSheet, ctl::kHubSettingsTabSheet,
           ctl::kCommandSettingsTabSheet, ctl::kDetectionSettingsTabSheet, ctl::kaDetectionsTabSheet,
           ctl::kbDetectionsTabSheet, ctl::kHubChatTabSheet, ctl::kStatisticsTabSheet, ctl::kStatusTabSheet,
           ctl::kLogTabSheet, ctl::kAboutTabSheet},
          K::TabSheet);
}

void BuildUserPage(Builder& b) {
  b.Plain({ctl::kUserGroupBox, ctl::kBotMessageGroupBox}, K::GroupBox);
  b.Plain({ctl::kUsernameLabel, ctl::kPasswordLabel, ctl::kDescriptionLabel, ctl::kEmailAddressLabel, ctl::kModeLabel,
           ctl::kOpChatLabel},
          K::Label);
  // The user name refuses blanks, "|" and "$" while typing; the password accepts any character;
  // both are limited to 35 typed characters.
  b.Key("Username").Edit(ctl::kUsernameEdit, 35, F::NoBlankBarDollar);
  b.Key("Password").Edit(ctl::kPasswordEdit, 35, F::None);
  b.Key("Description").Edit(ctl::kDescriptionEdit, 50, F::NoBarDollar);
  b.Key("Email").Edit(ctl::kEmailAddressEdit, 50, F::NoBarDollar);
  // Mode holds an index into its items: 0 for Passive, 1 for Active.
  b.Key("Mode").Value(ctl::kModeComboBox, K::ComboBox, 0).SetItems({"Passive", "Active"});
  b.Add({.name = ctl::kResendMyInfoButton, .kind = K::Button, .enabled = false});
  // The bot's reply text accepts up to 1000 typed characters, refusing "|" and "$".
  b.Key("Message").Memo(ctl::kBotMessageMemo, 1000, F::NoBarDollar,
                        "I do not accept any private messages since I am a bot");
  b.Key("onMessage").Check(ctl::kMessageCheckBox, true);
  b.Key("OpChat").Edit(ctl::kOpChatEdit, 50, F::NoBlankBarDollar);
}

void BuildClientPage(Builder& b) {
  b.Plain({ctl::kChatGroupBox, ctl::kAlphaBlendGroupBox, ctl::kUpdatesGroupBox, ctl::kLangFileGroupBox,
           ctl::kAutomaticGroupBox, ctl::kLoggingGroupBox, ctl::kInfoGroupBox},
          K::GroupBox);
  b.Plain(ctl::kChatPreviewPanel, K::Panel);
  b.Plain(ctl::kUserImage, K::Image);
  b.Plain({ctl::kChatFontColorButton, ctl::kChatColorButton, ctl::kVersionButton, ctl::kLangFileButton,
           ctl::kLangReloadButton, ctl::kSaveSettingsButton},
          K::Button);
  b.Key("FontColor").Value(ctl::kChatFontColorDialog, K::ColorDialog, 0);
  // Both colour dialogs hold a plain number: 0 for the font, 0xFFFFFF for the chat.
  b.Key("ChatColor").Value(ctl::kChatColorDialog, K::ColorDialog, 0xFFFFFF);
  b.Key("Stamps").Check(ctl::kTimestampsCheckBox, true);
  b.Key("Date").Check(ctl::kTimestampsDateCheckBox, true);
  b.Key("onLines").Check(ctl::kLinesCountCheckBox, true);
  // The maximum count runs from 10 to 10000 and starts at 500; five digits can be typed.
  b.Key("Lines").Spin(ctl::kMaximumCountSpinEdit, 10, 10000, 500, 5);
  b.Key("AlphaBlend").Check(ctl::kAlphaBlendCheckBox, false);
  // The track bar ranges from 55 to 255, starts at 200 and starts disabled, as its AlphaBlend
  // switch starts off; the label beside it shows the same 200.
  b.Key("Alpha").Value(ctl::kAlphaBlendTrackBar, K::TrackBar, 200, 55, 255).SetEnabled(false);
  b.Plain(ctl::kAlphaBlendLabel, K::Label).SetCaption("200");
  b.Plain(ctl::kLatestVersionLabel, K::Label);
  b.Plain(ctl::kLatestLabel, K::Label).SetCaption("x.x.x");
  b.Key("Updates").Check(ctl::kUpdatesNotifyCheckBox, true);
  // The language file name accepts up to 260 typed characters and defaults to English.lang.
  b.Key("Language").Edit(ctl::kLangFileEdit, 260, F::None, "English.lang");
  // The hub's code page, by name; the front ends convert with it.
  b.Key("Encoding")
      .Add({.name = ctl::kEncodingComboBox, .kind = K::ComboBox, .text = "windows-1252"})
      .SetItems({"windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254", "windows-1257",
                 "ISO-8859-1", "ISO-8859-2", "ISO-8859-5", "ISO-8859-15", "KOI8-R", "UTF-8"});
  // What the front ends convert the hub's texts with: the code page above,
  // or UTF-8 while the bot speaks to an ADC hub. Not stored.
  b.Add({.name = ctl::kHubCodePage, .kind = K::Edit, .text = "windows-1252"});
  // The user list's columns (widths by column, columns in the order shown,
  // both comma-separated) and the chat pane's width beside it, as the
  // operator left them; empty and 0 leave them to the window.
  b.Key("ColumnWidths").Edit(ctl::kUserListColumnWidths, 0, F::None);
  // Limit 0 means no typing limit, so a stored list of any length fits.
  b.Key("ColumnOrder").Edit(ctl::kUserListColumnOrder, 0, F::None);
  b.Key("Splitter").Value(ctl::kChatSplitterPosition, K::Value, 0);
  b.Key("Minimize").Check(ctl::kMinimizeToTrayCheckBox, true);
  b.Key("Connect").Check(ctl::kAutoConnectCheckBox, false);
  b.Key("onAutosave").Check(ctl::kAutosaveCheckBox, true);
  // The autosave spin runs from 1 to 10080 and starts at 60, with five digits typed.
  b.Key("Autosave").Spin(ctl::kAutosaveSpinEdit, 1, 10080, 60, 5);
  b.Plain({ctl::kMinutesLabel, ctl::kMinsLabel}, K::Label);
  b.Key("LogStatus").Check(ctl::kLogStatusCheckBox, false);
  b.Key("LogChat").Check(ctl::kLogChatCheckBox, false);
  b.Key("LogLog").Check(ctl::kLogDebugCheckBox, false);
  b.Key("onMyInfo").Check(ctl::kTryInfoCheckBox, true);
  // Runs from 5 to 1440 and starts at 30; four digits are enough for 1440.
  b.Key("MyInfo").Spin(ctl::kTryInfoSpinEdit, 5, 1440, 30, 4);
  b.Plain({ctl::kChatPreviewLabel, ctl::kEncodingLabel}, K::Label);
  // The tray's notices; kicks can come by the hundred, so they start off.
  b.Plain(ctl::kNotifyGroupBox, K::GroupBox);
  b.Key("NotifyPrivate").Check(ctl::kNotifyPrivateCheckBox, true);
  b.Key("NotifyKick").Check(ctl::kNotifyKickCheckBox, false);
  b.Key("NotifyDisconnect").Check(ctl::kNotifyDisconnectCheckBox, true);
  // The evidence for "why was I kicked?"; written at once, so on by default.
  b.Key("LogKicks").Check(ctl::kLogKicksCheckBox, true);
  // Who commanded what, for the hub's admins; as cheap as the kick log.
  b.Key("LogCommands").Check(ctl::kLogCommandsCheckBox, true);
}

void BuildHubAndCommandPages(Builder& b) {
  b.Plain(ctl::kAddressGroupBox, K::GroupBox);
  b.Plain({ctl::kHubIpLabel, ctl::kHubPortLabel, ctl::kTriggerLabel}, K::Label);
  // The hub address refuses blanks and accepts up to 100 typed characters.
  b.Key("Dns").Edit(ctl::kHubIpEdit, 100, F::NoBlank);
  // The port is an edit, not a spin edit: five digits can be typed, with no range applied here.
  b.Key("Port").Edit(ctl::kHubPortEdit, 5, F::DigitsOnly);
  // Trigger holds an index into the items from TriggerChoices.
  b.Key("Trigger").Value(ctl::kTriggerComboBox, K::ComboBox, 0).SetItems(TriggerChoices());
  b.Key("Operators").Check(ctl::kCmdOpsCheckBox, true);
  b.Key("Allowed").Check(ctl::kAllowedCheckBox, false);
  // For a list view the key names a section of the settings file, here "Allowed users".
  b.Key("Allowed users").List(ctl::kAllowedListView);
  b.Plain(ctl::kMasterLabel, K::Label);
  b.Key("Master operators").List(ctl::kMasterListView);
  // The mass-kick guard: a pattern or a switch that would find more users
  // than either limit asks first.
  b.Plain(ctl::kMassKickGroupBox, K::GroupBox);
  b.Plain({ctl::kMassKickUsersLabel, ctl::kMassKickPercentLabel}, K::Label);
  // Users run from 1 to 999999 (six digits), percent from 1 to 100 (three digits).
  b.Key("MassKickUsers").Spin(ctl::kMassKickUsersSpinEdit, 1, 999999, 10, 6);
  b.Key("MassKickPercent").Spin(ctl::kMassKickPercentSpinEdit, 1, 100, 5, 3);
  // The bot's private ID on ADC hubs (Base32), made once and kept, so that a
  // hub knows the bot again by the client ID made from it.
  b.Key("AdcPid").Edit(ctl::kAdcPid, 0, F::None);
  b.Plain(ctl::kRecommendedRanksButton, K::Button);
  // The operators' list gets a list but no key, so it is not stored, and starts hidden.
  b.List(ctl::kOpsListBox).SetVisible(false);
  b.Key("Detections").Check(ctl::kDetectionsCheckBox, false);
  b.Key("Protected users").List(ctl::kProtectedListView);
  b.Key("ProtectedUsers").Check(ctl::kProtectedUsersCheckBox, false);
  b.Key("ProtectedOperators").Check(ctl::kProtectedOpsCheckBox, true);
  b.Key("State").Check(ctl::kKickToStatusCheckBox, false);
}

// One detection: its kick switch, its template editor and its raw switch. The
// editor and the raw switch start disabled because every kick switch starts off.
void BuildDetection(Builder& b, const KickKindInfo& kind) {
  // The keys come from the row's name, e.g. KickFake, RawFake and CommandFake for the row named
  // Fake; the Hubs row has no kick switch, so only its raw switch and editor are added.
  const DetectionRow& row = *kind.row;
  if (row.HasKickSwitch()) {
    b.Key(std::string("Kick") + row.name).Check(row.kickSwitch, false);
  }
  Control& raw =
      b.Key(std::string("Raw") + row.name).Add({.name = row.rawSwitch, .kind = K::CheckBox, .enabled = false});
  // The protocol's own word in every language.
  raw.SetCaption("Raw");
  // The editor starts with the kind's plain default template and accepts up to 455 typed
  // characters; its filter looks at the raw switch.
  Control& edit = b.Key(std::string("Command") + row.name)
                      .Add({.name = row.commandEdit,
                            .kind = K::Edit,
                            .text = kind.plainDefault,
                            .maxLength = 455,
                            .filter = F::TemplateUnlessRaw,
                            .enabled = false});
  // The editor keeps a pointer to its raw switch; both live in the model's deque, so the pointer
  // stays valid.
  edit.SetRawSwitch(&raw);
}

void BuildDetectionPages(Builder& b) {
  // The Below switch and its speed spin both start disabled.
  b.Key("Below").Add({.name = ctl::kKickLimitBelowCheckBox, .kind = K::CheckBox, .enabled = false});
  // Stored as "Value"; its default is the least speed it takes.
  b.Key("Value").Add({.name = ctl::kKickLimitBelowSpinEdit,
                      .kind = K::SpinEdit,
                      .intValue = 2,
                      .minimum = 2,
                      .maximum = 99999,
                      .maxLength = 5,
                      .filter = F::DigitsOnly,
                      .enabled = false});
  b.Key("KickUserHubs").Check(ctl::kKickUserHubsCheckBox, false);
  b.Key("LimitFromConnection").Check(ctl::kLimitFromConnectionCheckBox, false);
  b.Key("KickRegHubs").Check(ctl::kKickRegHubsCheckBox, false);
  b.Key("KickOpHubs").Check(ctl::kKickOpHubsCheckBox, false);
  // Each of the three hubs counts runs from 0 to 999, starts at 99 and starts disabled.
  b.Key("UserValue").Spin(ctl::kUserHubsSpinEdit, 0, 999, 99, 3).SetEnabled(false);
  b.Key("RegValue").Spin(ctl::kRegHubsSpinEdit, 0, 999, 99, 3).SetEnabled(false);
  b.Key("OpValue").Spin(ctl::kOpHubsSpinEdit, 0, 999, 99, 3).SetEnabled(false);
  // One switch, raw switch and editor per entry of KickKinds, in that order.
  for (const KickKindInfo& kind : KickKinds()) {
    BuildDetection(b, kind);
  }
  // Each pattern detection's list view is stored under its row's section, e.g. "Nick patterns" for
  // the Nick row.
  for (DetectionKind kind : kPatternDetectionKinds) {
    const DetectionPatternList& list = DetectionRowOf(kind).patterns;
    b.Key(list.section).List(list.listView);
  }
}

void BuildChatStatisticsAndLogPages(Builder& b) {
  // A pane stores whether it scrolls to new lines.
  b.Key("ScrollChat").Plain(ctl::kChatMemo, K::Pane);
  b.Key("ScrollStatus").Plain(ctl::kStatusMemo, K::Pane);
  b.Key("ScrollLog").Plain(ctl::kLogMemo, K::Pane);
  // Added through Plain, not List, so BuildControls attaches no list to the user list view.
  b.Plain(ctl::kUserListView, K::ListView);
  // The send memo and button start disabled.
  b.Add({.name = ctl::kSendMemo, .kind = K::Memo, .enabled = false});
  b.Add({.name = ctl::kSendButton, .kind = K::Button, .enabled = false});
  b.Plain({ctl::kLocalTimeLabel, ctl::kUptimeLabel, ctl::kSystemUptimeLabel, ctl::kDetectionsLabel,
           ctl::kKicksNotCarriedOutLabel, ctl::kReceivedLabel, ctl::kSentLabel},
          K::Label);
  // One label for each sent and each received counter row.
  for (const auto& row : kSentCounterRows) {
    b.Plain(row.label, K::Label);
  }
  for (const auto& row : kReceivedCounterRows) {
    b.Plain(row.label, K::Label);
  }
  b.Plain(ctl::kClearStatisticsButton, K::Button);
  b.Plain(ctl::kLastCommandsLabel, K::Label);
  b.Plain(ctl::kLastCommandsMemo, K::Memo);
  // Only LogNice starts checked, so exactly one of the three is checked before the file is loaded;
  // each has its own key.
  b.Key("LogNo").Radio(ctl::kNoLogCheckBox, false, kDebugModeGroup);
  b.Key("LogFull").Radio(ctl::kFullLogCheckBox, false, kDebugModeGroup);
  b.Key("LogNice").Radio(ctl::kNiceLogCheckBox, true, kDebugModeGroup);
}

// Labels, link labels, group boxes and memos of the about page; none has a key.
void BuildAboutPage(Builder& b) {
  b.Plain({ctl::kApplicationLabel, ctl::kCopyrightLabel}, K::Label);
  b.Plain({ctl::kInfoEmailLabel, ctl::kInfoWebsiteLabel, ctl::kInfoBugLabel, ctl::kInfoFeatureLabel,
           ctl::kProtocolLinkLabel},
          K::LinkLabel);
  b.Plain({ctl::kThanksGroupBox, ctl::kHelpGroupBox, ctl::kFaqGroupBox}, K::GroupBox);
  b.Plain({ctl::kThanksMemo, ctl::kHelpMemo, ctl::kFaqMemo}, K::Memo);
}

// The popup and tray menu items, none stored; only Refresh, added after them, starts disabled.
void BuildMenus(Builder& b) {
  b.Plain({ctl::kAddPopup,
           ctl::kEditPopup,
           ctl::kDeletePopup,
           ctl::kCopyPopup,
           ctl::kSelectPopup,
           ctl::kClearPopup,
           ctl::kScrollPopup,
           ctl::kIpUserPopup,
           ctl::kKickUserPopup,
           ctl::kRedirectUserPopup,
           ctl::kPmUserPopup,
           ctl::kCopyUserPopup,
           ctl::kcUsernameUserPopup,
           ctl::kcShareUserPopup,
           ctl::kcExactShareUserPopup,
           ctl::kcDescriptionUserPopup,
           ctl::kcTagUserPopup,
           ctl::kcModeUserPopup,
           ctl::kcConnectionUserPopup,
           ctl::kcStatusUserPopup,
           ctl::kcEmailUserPopup,
           ctl::kcLimitUserPopup,
           ctl::kcIpUserPopup,
           ctl::kcAllUserPopup,
           ctl::kAddOpChatUserPopup,
           ctl::kAddToAllowedUserPopup,
           ctl::kAddToProtectedUserPopup,
           ctl::kShowTrayPopup,
           ctl::kConnectTrayPopup,
           ctl::kExitTrayPopup},
          K::MenuItem);
  b.Add({.name = ctl::kRefreshUserPopup, .kind = K::MenuItem, .enabled = false});
}

}  // namespace

void BuildControls(ControlModel& model) {
  Builder b(model);
  // The pages are added in this order, which is the order All() returns them in.
  BuildFrame(b);
  BuildUserPage(b);
  BuildClientPage(b);
  BuildHubAndCommandPages(b);
  BuildDetectionPages(b);
  BuildChatStatisticsAndLogPages(b);
  BuildAboutPage(b);
  BuildMenus(b);
  // Lists are attached last, when every list view exists; AddList would throw through Get for a
  // name that no control has.
  for (const std::string& name : b.Lists()) {
    model.AddList(name);
  }
}

}  // namespace varnek
