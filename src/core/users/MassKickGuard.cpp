/*
 * Judges whether a pattern, or switching on a detection, would kick too much of the hub. The
 * patterns are tried against the online user list, keeping up to kNicksNamed nicks for the
 * warning, and TooMany holds the match count against the two limit settings. A result below the
 * limits comes back empty.
 */
#include "core/users/MassKickGuard.h"

#include <cstdint>

#include "core/model/ControlModel.h"
#include "core/model/ControlNames.h"
#include "core/model/DetectionTable.h"
#include "core/text/InputErrors.h"
#include "core/users/UserList.h"

namespace varnek {
namespace {

// Null for the detections' own switch and for any control that is not a pattern list's kick
// switch.
const DetectionRow* PatternRowOfSwitch(std::string_view switchName) {
  for (DetectionKind kind : kPatternDetectionKinds) {
    const DetectionRow& row = DetectionRowOf(kind);
    if (row.kickSwitch == switchName) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<std::string_view> MassKickGuard::GuardedSwitches() {
  std::vector<std::string_view> names{ctl::kDetectionsCheckBox};
  for (DetectionKind kind : kPatternDetectionKinds) {
    names.emplace_back(DetectionRowOf(kind).kickSwitch);
  }
  return names;
}

std::optional<PatternTrial> MassKickGuard::WidePattern(UserColumn column, std::string_view pattern) const {
  PatternTrial trial;
  try {
    trial = TryPattern(users_, column, pattern, kNicksNamed);
  } catch (const AbandonedCommandError&) {
    return std::nullopt;  // it matches nobody
  }
  return TooMany(trial.matches) ? std::optional(std::move(trial)) : std::nullopt;
}

std::optional<PatternTrial> MassKickGuard::WideSwitch(std::string_view switchName) const {
  // Only a switch going from off to on is judged.
  if (!SwitchesOnPatternLists(switchName) || controls_.Get(switchName).Checked()) {
    return std::nullopt;
  }
  std::vector<ListTrial> lists;
  const auto addList = [&](const DetectionRow& row) {
    lists.push_back({row.patterns.column, controls_.List(row.patterns.listView).Rows()});
  };
  // A list's own switch tries that list alone; the detections' switch tries every list whose kick
  // switch is already on.
  if (const DetectionRow* switched = PatternRowOfSwitch(switchName)) {
    addList(*switched);
  } else {
    for (DetectionKind kind : kPatternDetectionKinds) {
      const DetectionRow& row = DetectionRowOf(kind);
      if (controls_.Get(row.kickSwitch).Checked()) {
        addList(row);
      }
    }
  }
  PatternTrial trial = TryPatternLists(users_, lists, kNicksNamed);
  return TooMany(trial.matches) ? std::optional(std::move(trial)) : std::nullopt;
}

bool MassKickGuard::TooMany(std::size_t matches) const {
  if (matches <= 1) {
    return false;
  }
  // With a limit of 10 users and 20 percent of 40 online, 9 matches pass the first test, but 900
  // exceeds 800, so they are too many. The 64-bit products keep matches times 100 from wrapping.
  const auto users = static_cast<std::uint64_t>(controls_.Get(ctl::kMassKickUsersSpinEdit).Value());
  const auto percent = static_cast<std::uint64_t>(controls_.Get(ctl::kMassKickPercentSpinEdit).Value());
  const auto online = static_cast<std::uint64_t>(users_.Count());
  return matches > users || matches * 100 > percent * online;
}

std::string MassKickGuard::NamedNicks(const PatternTrial& trial) {
  std::string text;
  for (const std::string& nick : trial.nicks) {
    if (!text.empty()) {
      text += ", ";
    }
    text += nick;
  }
  // Five matches with three named read "a, b, c, ...".
  if (trial.matches > trial.nicks.size()) {
    text += ", ...";
  }
  return text;
}

}  // namespace varnek
