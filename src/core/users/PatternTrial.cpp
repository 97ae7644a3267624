/*
 * Finds the user column a forbidden pattern list is matched against, by the list's command name or
 * by its view, and tries one pattern or several whole lists against every row of a UserList. Each
 * trial compiles its patterns once, reads each user's value through TriedValue, counts the
 * matching rows and keeps the first nicks in display order up to a limit. TryPattern lets
 * AbandonedCommandError from FirstMatch pass to its caller, while TryPatternLists absorbs it for
 * each list.
 */
#include "core/users/PatternTrial.h"

#include "core/model/DetectionTable.h"
#include "core/text/InputErrors.h"
#include "core/users/PatternList.h"
#include "core/users/UserList.h"

namespace varnek {

// Walks kPatternDetectionKinds and takes the column of the first list whose command name equals
// the given name.
std::optional<UserColumn> ColumnOfPatternList(std::string_view listName) {
  for (DetectionKind kind : kPatternDetectionKinds) {
    const DetectionPatternList& list = DetectionRowOf(kind).patterns;
    if (list.commandName == listName) {
      return list.column;
    }
  }
  return std::nullopt;
}

std::optional<UserColumn> ColumnOfPatternListView(std::string_view listView) {
  for (DetectionKind kind : kPatternDetectionKinds) {
    const DetectionPatternList& list = DetectionRowOf(kind).patterns;
    if (list.listView == listView) {
      return list.column;
    }
  }
  return std::nullopt;
}

namespace {

// The value of a user that a list of this column is matched against, as its
// detection reads it; nothing for an IP the hub has not sent yet.
std::optional<std::string_view> TriedValue(const UserRecord& user, UserColumn column) {
  std::string_view value = user.Cell(column);
  if (column == UserColumn::Ip && value.empty()) {
    return std::nullopt;
  }
  if (column == UserColumn::ExactShareSize) {
    value = ShareAsSent(value);
  }
  return value;
}

}  // namespace

PatternTrial TryPattern(const UserList& users, UserColumn column, std::string_view pattern, std::size_t nicksKept) {
  CompiledPatterns compiled({std::string(pattern)});
  PatternTrial trial;
  for (int row = 0; row < users.Count(); ++row) {
    const UserRecord& user = users.Row(row);
    const std::optional<std::string_view> value = TriedValue(user, column);
    // A negative FirstMatch is taken as no match; a user with no value, such as an unknown IP, is
    // skipped.
    if (!value || compiled.FirstMatch(*value) < 0) {
      continue;
    }
    ++trial.matches;
    // With nicksKept at 0 only the count grows.
    if (trial.nicks.size() < nicksKept) {
      trial.nicks.emplace_back(user.Cell(UserColumn::Username));
    }
  }
  return trial;
}

PatternTrial TryPatternLists(const UserList& users, std::span<const ListTrial> lists, std::size_t nicksKept) {
  std::vector<CompiledPatterns> compiled;
  compiled.reserve(lists.size());
  for (const ListTrial& list : lists) {
    compiled.emplace_back(list.patterns);
  }
  PatternTrial trial;
  for (int row = 0; row < users.Count(); ++row) {
    const UserRecord& user = users.Row(row);
    bool matched = false;
    // The loop stops at the first list that matches, so a user matched by two lists is counted
    // once.
    for (std::size_t i = 0; i < lists.size() && !matched; ++i) {
      const std::optional<std::string_view> value = TriedValue(user, lists[i].column);
      try {
        // When FirstMatch throws, the assignment is skipped and matched stays false.
        matched = value && compiled[i].FirstMatch(*value) >= 0;
      } catch (const AbandonedCommandError&) {
        // A pattern that can never match stops its detection for this user
        // too; the other lists are still tried.
      }
    }
    if (!matched) {
      continue;
    }
    ++trial.matches;
    if (trial.nicks.size() < nicksKept) {
      trial.nicks.emplace_back(user.Cell(UserColumn::Username));
    }
  }
  return trial;
}

}  // namespace varnek
