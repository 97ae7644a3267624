/*
 * Decides which rank each bot command, or its forced form, needs, using the ini section's entries
 * over the table's own ranks. ReadFrom accepts only keys TargetOf resolves and values ParseRank
 * reads, stores each under the table's spelling, and keeps only the first of duplicates. Of
 * searches those entries ignoring ASCII case and falls back to DefaultOf. WriteTo rewrites the
 * section from the held entries, SetRecommended replaces them with the recommended ranks that
 * differ from the table's, and ProblemsIn reports the entries ReadFrom drops.
 */
#include "core/store/CommandRanks.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/model/BotCommandTable.h"
#include "core/model/ControlNames.h"
#include "core/store/IniFile.h"
#include "core/text/Ascii.h"

namespace varnek {
namespace {

// The command a key names, and whether it names the forced form; nothing for
// a key that names no command, or the forced form of one that has none.
struct KeyTarget {
  // Points at the matching entry of BotCommandTable().
  const BotCommand* command;
  bool forced;
};

// A trailing forced mark is cut off before the keyword is looked up. For example, "AddNick!"
// matches "addnick" ignoring case, and gives nothing when that command has no forced form.
std::optional<KeyTarget> TargetOf(std::string_view key) {
  const bool forced = key.ends_with(kForcedMark);
  if (forced) {
    key.remove_suffix(1);
  }
  // A linear scan in which the first keyword that matches wins.
  for (const BotCommand& command : BotCommandTable()) {
    if (AsciiEqualsIgnoreCase(command.keyword, key)) {
      if (forced && !HasForcedForm(command)) {
        return std::nullopt;
      }
      return KeyTarget{&command, forced};
    }
  }
  return std::nullopt;
}

// The key is built from the table's keyword, so every stored key uses the table's spelling,
// however the file spelled it.
std::string KeyOf(const BotCommand& command, bool forced) {
  std::string key(command.keyword);
  if (forced) {
    key += kForcedMark;
  }
  return key;
}

// Every forced form defaults to kForcedFormRank, whatever the command's own rank is.
CommandRank DefaultOf(const BotCommand& command, bool forced) {
  return forced ? kForcedFormRank : command.rank;
}

// What an admin of a hub with operators of mixed trust would start from.
CommandRank RecommendedOf(const BotCommand& command) {
  // The return after the switch is reached only for a kind that no case names.
  switch (command.kind) {
    case BotCommandKind::Help:
    case BotCommandKind::List:
    case BotCommandKind::Info:
    case BotCommandKind::Hits:
    case BotCommandKind::Test:
    case BotCommandKind::Why:
      return command.rank;  // the queries stay where they are
    case BotCommandKind::Save:
    case BotCommandKind::Audit:
      return CommandRank::Master;
    case BotCommandKind::Switch:
      // Only the switch of the detections check box needs a master; every other switch needs an
      // operator.
      return command.target == ctl::kDetectionsCheckBox ? CommandRank::Master : CommandRank::Operator;
    case BotCommandKind::Value:
    case BotCommandKind::Add:
    case BotCommandKind::Delete:
      // Raises the rank to operator at least, but keeps a higher own rank as it is, by
      // CommandRank's ordering.
      return std::max(command.rank, CommandRank::Operator);
  }
  return command.rank;
}

}  // namespace

// The stored keys are already canonical, and the comparison ignores ASCII case as the file's keys
// do. A command with no entry gets its default.
CommandRank CommandRanks::Of(const BotCommand& command, bool forced) const {
  const std::string key = KeyOf(command, forced);
  for (const auto& [setKey, rank] : set_) {
    if (AsciiEqualsIgnoreCase(setKey, key)) {
      return rank;
    }
  }
  return DefaultOf(command, forced);
}

void CommandRanks::ReadFrom(const IniFile& file) {
  // Clearing first means that a file without the section puts every command back to its default.
  set_.clear();
  for (const std::string& key : file.KeyNames(kSection)) {
    const std::optional<KeyTarget> target = TargetOf(key);
    // A missing value reads as "", which ParseRank is given like any other text.
    const std::optional<CommandRank> rank = ParseRank(file.ReadString(kSection, key, ""));
    if (!target || !rank) {
      continue;
    }
    const std::string canonical = KeyOf(*target->command, target->forced);
    // A plain == is enough here, because both sides are canonical: "Detects" and "detects" both
    // become "detects", and only the first is kept.
    const bool known =
        std::any_of(set_.begin(), set_.end(), [&](const auto& entry) { return entry.first == canonical; });
    if (!known) {  // the first of duplicated keys wins, as the file reads them
      set_.emplace_back(canonical, *rank);
    }
  }
}

void CommandRanks::WriteTo(IniFile& file) const {
  // The old section goes before the entries are written, so an empty set leaves the file without
  // the section.
  file.EraseSection(kSection);
  for (const auto& [key, rank] : set_) {
    file.Write(kSection, key, std::string(RankName(rank)));
  }
}

void CommandRanks::SetRecommended() {
  set_.clear();
  for (std::string_view keyword : BotCommandHelpOrder()) {
    // The result is dereferenced unchecked, so every keyword of BotCommandHelpOrder must be in the
    // command table.
    const BotCommand& command = *FindBotCommand(keyword);
    const CommandRank recommended = RecommendedOf(command);
    // Only ranks that differ from the command's own are stored, so WriteTo writes just those keys.
    // Forced forms get no entry and keep kForcedFormRank.
    if (recommended != command.rank) {
      set_.emplace_back(command.keyword, recommended);
    }
  }
}

// Reads the file on its own, without the held entries, and reports in file order. A text reads,
// for example, "[Command ranks] foo=master: foo is no bot command ...".
std::vector<std::string> CommandRanks::ProblemsIn(const IniFile& file) {
  std::vector<std::string> texts;
  for (const std::string& key : file.KeyNames(kSection)) {
    const std::string value = file.ReadString(kSection, key, "");
    const std::optional<KeyTarget> target = TargetOf(key);
    std::string text = "[";
    text.append(kSection).append("] ").append(key).append("=").append(value).append(": ");
    if (!target) {
      text.append(key).append(
          " is no bot command (a forced form needs a command that has one); the next save leaves it out");
    } else if (!ParseRank(value)) {
      text.append(value)
          .append(" is no rank (allowed, operator, master); ")
          .append(RankName(DefaultOf(*target->command, target->forced)))
          .append(" is used instead and the next save leaves it out");
    } else {
      // An entry with a known key and a valid rank yields no text. Duplicated keys are not
      // reported either.
      continue;
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

}  // namespace varnek
