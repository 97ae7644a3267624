/*
 * Keeps the settings controls consistent: which controls are enabled by which check boxes, which
 * load buttons show on which page, and the label that follows the alpha-blend track bar. The rules
 * are built once into a static list. ApplyEnablingRules evaluates them all at once, and
 * InstallSettingsRules hooks each rule to the switches it reads so that it is evaluated again when
 * one of them changes; it also restarts the autosave and info-retry schedules. The installed
 * reactions keep references to the control model, the tick stamps, the clock and the static rules,
 * so all of these must outlive them.
 */
#include "core/model/SettingsRules.h"

#include <string>
#include <vector>

#include "core/model/ControlModel.h"
#include "core/model/ControlNames.h"
#include "core/model/DetectionTable.h"
#include "core/model/Pages.h"
#include "core/model/Ports.h"
#include "core/model/TickStamps.h"

namespace varnek {
namespace {

// One AND rule: the control is enabled only while every listed switch is checked.
struct Dependency {
  std::string control;
  std::vector<std::string> switches;  // enabled exactly while all are on
};

// Only detection rows with a kick switch get rules; their command edit and raw switch follow that
// switch. The kick-limit spin edit needs both of its switches: with the limit on but "below" off,
// it stays disabled.
std::vector<Dependency> Dependencies() {
  std::vector<Dependency> rules;
  for (const DetectionRow& row : kDetectionRows) {
    if (!row.HasKickSwitch()) {
      continue;
    }
    rules.push_back({row.commandEdit, {row.kickSwitch}});
    rules.push_back({row.rawSwitch, {row.kickSwitch}});
  }
  rules.push_back({ctl::kKickLimitBelowCheckBox, {ctl::kKickLimitCheckBox}});
  rules.push_back({ctl::kKickLimitBelowSpinEdit, {ctl::kKickLimitCheckBox, ctl::kKickLimitBelowCheckBox}});
  rules.push_back({ctl::kUserHubsSpinEdit, {ctl::kKickUserHubsCheckBox}});
  rules.push_back({ctl::kRegHubsSpinEdit, {ctl::kKickRegHubsCheckBox}});
  rules.push_back({ctl::kOpHubsSpinEdit, {ctl::kKickOpHubsCheckBox}});
  rules.push_back({ctl::kBotMessageMemo, {ctl::kMessageCheckBox}});
  rules.push_back({ctl::kOpChatEdit, {ctl::kMessageCheckBox}});
  rules.push_back({ctl::kAutosaveSpinEdit, {ctl::kAutosaveCheckBox}});
  rules.push_back({ctl::kTryInfoSpinEdit, {ctl::kTryInfoCheckBox}});
  rules.push_back({ctl::kAlphaBlendTrackBar, {ctl::kAlphaBlendCheckBox}});
  rules.push_back({ctl::kTimestampsDateCheckBox, {ctl::kTimestampsCheckBox}});
  rules.push_back({ctl::kMaximumCountSpinEdit, {ctl::kLinesCountCheckBox}});
  return rules;
}

// Built on first use and kept for the whole run. Installed reactions hold references to these
// rules, so the list must not be rebuilt or moved.
const std::vector<Dependency>& AllDependencies() {
  static const std::vector<Dependency> rules = Dependencies();
  return rules;
}

constexpr const char* kHubsSwitches[] = {ctl::kKickUserHubsCheckBox, ctl::kKickRegHubsCheckBox,
                                         ctl::kKickOpHubsCheckBox};

// Unlike a Dependency, this is an OR rule: the hub-count template is enabled while any of the
// three switches is on.
void ApplyHubsTemplateRule(ControlModel& controls) {
  bool any = false;
  for (const char* name : kHubsSwitches) {
    any = any || controls.Get(name).Checked();
  }
  controls.Get(ctl::kKickHubsCommandEdit).SetEnabled(any);
  controls.Get(ctl::kRawHubsCheckBox).SetEnabled(any);
}

void ApplyDependency(ControlModel& controls, const Dependency& rule) {
  bool on = true;
  for (const std::string& name : rule.switches) {
    on = on && controls.Get(name).Checked();
  }
  controls.Get(rule.control).SetEnabled(on);
}

// The load buttons show only on the two detection pages.
void ApplyPageRule(ControlModel& controls) {
  const int page = controls.Get(ctl::kPageControl).Value();
  const bool detectionPage = page == PageNumber(Page::FirstDetections) || page == PageNumber(Page::SecondDetections);
  controls.Get(ctl::kLoadCommandsButton).SetVisible(detectionPage);
  controls.Get(ctl::kLoadRawCommandsButton).SetVisible(detectionPage);
}

}  // namespace

// Returns the switches a control depends on, with true marking the any-of hub rule. A control that
// follows no switch gets the default value.
EnablingSwitches SwitchesEnabling(std::string_view control) {
  if (control == ctl::kKickHubsCommandEdit || control == ctl::kRawHubsCheckBox) {
    return {std::vector<std::string>(std::begin(kHubsSwitches), std::end(kHubsSwitches)), true};
  }
  for (const Dependency& rule : AllDependencies()) {
    if (rule.control == control) {
      return {rule.switches, false};
    }
  }
  return {};
}

// Sets every rule from the current values in one pass, so it covers values that were already in
// place when no reaction ran.
void ApplyEnablingRules(ControlModel& controls) {
  for (const Dependency& rule : AllDependencies()) {
    ApplyDependency(controls, rule);
  }
  ApplyHubsTemplateRule(controls);
  ApplyPageRule(controls);
  controls.Get(ctl::kAlphaBlendLabel).SetCaption(std::to_string(controls.Get(ctl::kAlphaBlendTrackBar).Value()));
}

void InstallSettingsRules(ControlModel& controls, TickStamps& ticks, const Clock& clock,
                          std::function<void()> rebuildHelp) {
  for (const Dependency& rule : AllDependencies()) {
    for (const std::string& name : rule.switches) {
      controls.Get(name).AddReaction([&controls, &rule] { ApplyDependency(controls, rule); });
    }
  }
  for (const char* name : kHubsSwitches) {
    controls.Get(name).AddReaction([&controls] { ApplyHubsTemplateRule(controls); });
  }
  controls.Get(ctl::kPageControl).AddReaction([&controls] { ApplyPageRule(controls); });
  Control& trackBar = controls.Get(ctl::kAlphaBlendTrackBar);
  trackBar.AddReaction(
      [&controls, &trackBar] { controls.Get(ctl::kAlphaBlendLabel).SetCaption(std::to_string(trackBar.Value())); });

  // Switching a schedule on, or changing its interval, restarts it.
  auto restart = [&clock](std::uint32_t& stamp, const Control* box) {
    // A check box restarts its stamp only when it is switched on; switching it off leaves the
    // stamp alone. A spin edit passes no box, so any change to it restarts the stamp.
    return [&clock, &stamp, box] {
      if (box == nullptr || box->Checked()) {
        stamp = clock.TickCount();
      }
    };
  };
  Control& autosave = controls.Get(ctl::kAutosaveCheckBox);
  Control& tryInfo = controls.Get(ctl::kTryInfoCheckBox);
  autosave.AddReaction(restart(ticks.autosave, &autosave));
  controls.Get(ctl::kAutosaveSpinEdit).AddReaction(restart(ticks.autosave, nullptr));
  tryInfo.AddReaction(restart(ticks.tryInfo, &tryInfo));
  controls.Get(ctl::kTryInfoSpinEdit).AddReaction(restart(ticks.tryInfo, nullptr));

  // The help memo shows the trigger in the hub's code page.
  controls.Get(ctl::kHubCodePage).AddReaction(rebuildHelp);
  // rebuildHelp was copied into the first reaction before being moved here, so both reactions hold
  // a working callback.
  controls.Get(ctl::kTriggerComboBox).AddReaction(std::move(rebuildHelp));
  // Brings the controls in line with the values they hold before any switch has changed.
  ApplyEnablingRules(controls);
}

}  // namespace varnek
