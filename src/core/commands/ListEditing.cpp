/*
 * Runs the add, edit and delete menu of the pattern and user lists. kRules is built at compile
 * time from each pattern detection's list plus the protected, allowed and master lists. It gives
 * every list view its prompt, its rule on blanks, its command name and the command whose
 * detections try it, and RuleOf looks that row up. Add and Edit go through AskValue, which
 * prompts, checks the characters and, for forbidden pattern lists, asks the mass-kick guard. The
 * list is written only when all of that succeeds, and the call returns the CheckedLater note.
 */
#include "core/commands/ListEditing.h"

#include <array>
#include <optional>

#include "core/commands/PatternTrialText.h"
#include "core/context/BotVoice.h"
#include "core/model/ControlModel.h"
#include "core/model/ControlNames.h"
#include "core/model/DetectionTable.h"
#include "core/store/LangTable.h"
#include "core/text/Mnemonics.h"
#include "core/text/Product.h"
#include "core/users/MassKickGuard.h"
#include "core/users/PatternTrial.h"
#include "core/users/UserList.h"

namespace varnek {
namespace {

struct ListRule {
  std::string_view listView;
  LangKey prompt = LangKeyCount;
  bool blanksRefused = false;
  std::string_view listName;   // in bot commands; none for the lists of users
  std::string_view checkedBy;  // the command whose detections try the list
};

// Detections in kUserIpChain try their list when $UserIP comes; every other detection tries it at
// $MyINFO.
constexpr bool RunsOnUserIp(DetectionKind kind) {
  for (DetectionKind ipKind : kUserIpChain) {
    if (ipKind == kind) {
      return true;
    }
  }
  return false;
}

// The forbidden pattern lists from their detections' rows, then the lists
// of users.
constexpr std::array<ListRule, kPatternDetectionCount + 3> Rules() {
  // One slot for each entry of kPatternDetectionKinds, then three for the lists of users.
  std::array<ListRule, kPatternDetectionCount + 3> rules{};
  std::size_t next = 0;
  for (DetectionKind kind : kPatternDetectionKinds) {
    const DetectionPatternList& list = DetectionRowOf(kind).patterns;
    rules[next++] = {list.listView, list.prompt, list.blanksRefused, list.commandName,
                     RunsOnUserIp(kind) ? "$UserIP" : "$MyINFO"};
  }
  // The user lists have no list name, so AskValue gives them no live trial and no mass-kick
  // question. They have no checking command either, so CheckedLater says nothing for them.
  rules[next++] = {ctl::kProtectedListView, LangUsername, true, {}, {}};
  rules[next++] = {ctl::kAllowedListView, LangUsername, true, {}, {}};
  rules[next++] = {ctl::kMasterListView, LangUsername, true, {}, {}};
  return rules;
}
constexpr auto kRules = Rules();

// Linear search; a list view outside the table gives null, and AskValue then asks nothing and
// returns false.
const ListRule* RuleOf(std::string_view listView) {
  for (const ListRule& rule : kRules) {
    if (rule.listView == listView) {
      return &rule;
    }
  }
  return nullptr;
}

}  // namespace

bool ListEditing::Accepts(std::string_view listView, std::string_view value) {
  const ListRule* rule = RuleOf(listView);
  // Example: "a b" is refused by a list that refuses blanks but taken by the others. An unknown
  // list view refuses only "$" and "|".
  const std::string_view refused = rule != nullptr && rule->blanksRefused ? " $|" : "$|";
  return value.find_first_of(refused) == std::string_view::npos;
}

void ListEditing::OnMenuPopup(int selectedRow) {
  // A selected row of -1 (none) disables both items.
  context_.controls.Get(ctl::kEditPopup).SetEnabled(selectedRow >= 0);
  context_.controls.Get(ctl::kDeletePopup).SetEnabled(selectedRow >= 0);
}

bool ListEditing::AskValue(std::string_view listView, std::string& value) {
  const ListRule* rule = RuleOf(listView);
  if (rule == nullptr) {
    return false;
  }
  const std::string prompt = context_.lang.Plain(rule->prompt);
  std::optional<std::string> answer;
  // Only a list name that ColumnOfPatternList maps to a user column gets the dialog that tries the
  // typed pattern; empty text shows no feedback.
  if (const std::optional<UserColumn> matched = ColumnOfPatternList(rule->listName)) {
    const UserColumn column = *matched;
    answer =
        context_.dialogs.InputBoxWithFeedback(kProductName, prompt, value, [this, column](const std::string& text) {
          return text.empty() ? InputFeedbackText{} : PatternTrialParts(context_.lang, context_.users, column, text);
        });
  } else {
    answer = context_.dialogs.InputBox(kProductName, prompt, value);
  }
  if (!answer) {
    return false;
  }
  // Checked only once the dialog closes; a refusal warns and leaves `value` as it was.
  if (!Accepts(listView, *answer)) {
    WarnForbiddenCharacters(context_.lang, context_.dialogs);
    return false;
  }
  // The mass-kick question comes only after the characters are accepted; answering no also leaves
  // `value` untouched.
  if (const std::optional<UserColumn> column = ColumnOfPatternList(rule->listName);
      column && !ConfirmWidePattern(*column, *answer)) {
    return false;
  }
  // `value` changes only on success, so on every false return the caller still holds the text it
  // passed in.
  value = std::move(*answer);
  return true;
}

bool ListEditing::ConfirmWidePattern(UserColumn column, std::string_view pattern) {
  // A guard is built for each question, so it counts the users online at that moment.
  return ConfirmMassKick(LangMassKickPatternQuestion, pattern,
                         MassKickGuard(context_.controls, context_.users).WidePattern(column, pattern));
}

bool ListEditing::ConfirmSwitchOn(std::string_view switchName) {
  return ConfirmMassKick(LangMassKickSwitchQuestion, WithoutMnemonic(context_.controls.Get(switchName).Caption()),
                         MassKickGuard(context_.controls, context_.users).WideSwitch(switchName));
}

bool ListEditing::ConfirmMassKick(LangKey question, std::string_view subject,
                                  const std::optional<PatternTrial>& found) {
  // No trial means the guard found nothing beyond its limit, so the change goes ahead unasked.
  if (!found) {
    return true;
  }
  const std::string text =
      context_.lang.Format(question, {subject, std::to_string(found->matches), std::to_string(context_.users.Count()),
                                      MassKickGuard::NamedNicks(*found)});
  // Only Yes goes on; any other answer cancels.
  return context_.dialogs.MessageBox(DialogKind::Confirmation, DialogButtons::YesNo, text) == DialogAnswer::Yes;
}

std::string ListEditing::CheckedLater(std::string_view listView) const {
  const ListRule* rule = RuleOf(listView);
  // Empty for the lists of users and for list views outside the table.
  if (rule == nullptr || rule->checkedBy.empty()) {
    return {};
  }
  return context_.lang.Format(LangPatternCheckedAtNext, {rule->checkedBy});
}

std::string ListEditing::Add(std::string_view listView) {
  std::string value;
  if (!AskValue(listView, value)) {
    return {};
  }
  context_.controls.List(listView).Append(std::move(value));
  return CheckedLater(listView);
}

std::string ListEditing::Edit(std::string_view listView, int row) {
  StringListModel& list = context_.controls.List(listView);
  // An out-of-range row, such as -1 when nothing is selected, asks nothing and returns empty.
  if (row < 0 || row >= list.Count()) {
    return {};
  }
  std::string value = list.At(row);
  // The dialog's event loop may run bot commands that change the list.
  if (!AskValue(listView, value) || row >= list.Count()) {
    return {};
  }
  list.SetAt(row, std::move(value));
  return CheckedLater(listView);
}

void ListEditing::Delete(std::string_view listView, int row) {
  StringListModel& list = context_.controls.List(listView);
  // An out-of-range row is ignored.
  if (row >= 0 && row < list.Count()) {
    list.RemoveAt(row);
  }
}

}  // namespace varnek
