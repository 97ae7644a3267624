#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/users/PatternTrial.h"

namespace varnek {

class ControlModel;
class UserList;

// What would have the bot kick more of the hub than an operator meant to: a
// pattern that matches "*"-wide, or a detection switched on over a list that
// holds one. The limits are two settings, a number of users and a share of
// the users online; more than either asks first. One user is never a mass.
class MassKickGuard {
 public:
  // How many of the found nicks a warning names.
  static constexpr std::size_t kNicksNamed = 3;

  MassKickGuard(const ControlModel& controls, const UserList& users) : controls_(controls), users_(users) {}

  // The users the pattern would match in the column, when they are more
  // than the limits; nothing otherwise, and nothing for a pattern that can
  // never match.
  std::optional<PatternTrial> WidePattern(UserColumn column, std::string_view pattern) const;
  // The users that switching the control on would find, when they are more
  // than the limits: the kick switch of a forbidden pattern list, or the
  // detections' own switch (every list whose kick switch is on). Nothing for
  // another control, or one that is on already.
  std::optional<PatternTrial> WideSwitch(std::string_view switchName) const;

  // The controls whose switching on the guard looks at: the detections'
  // own switch and the kick switch of each forbidden pattern list.
  static std::vector<std::string_view> GuardedSwitches();

  // "a, b, c, ..." for a warning.
  static std::string NamedNicks(const PatternTrial& trial);

 private:
  bool TooMany(std::size_t matches) const;

  const ControlModel& controls_;
  const UserList& users_;
};

}  // namespace varnek
