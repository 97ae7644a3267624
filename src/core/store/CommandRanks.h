#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/CommandRank.h"

namespace varnek {

class IniFile;
struct BotCommand;

// The ranks the bot commands need, where the hub's admin set one other than
// the command's own: the [Command ranks] section of Varnek.ini, each key a
// command's keyword ("detects") or its forced form ("addnick!") and each
// value a rank ("master"). Keys are matched without regard to ASCII case, as
// the file's keys are. A file without the section keeps every command at its
// own rank, which is how every command behaved before ranks existed.
class CommandRanks {
 public:
  static constexpr std::string_view kSection = "Command ranks";

  // The rank the command needs; `forced` for its form with "!".
  CommandRank Of(const BotCommand& command, bool forced) const;

  // Replaces what is held by the file's section; keys that name no command
  // and values that name no rank are left out (ProblemsIn names them).
  void ReadFrom(const IniFile& file);
  // Writes the section anew; a file gets none while no rank is set, so an
  // older file keeps its shape.
  void WriteTo(IniFile& file) const;

  // The recommended set: queries for allowed users, switches and list edits
  // for operators, and the commands that change who commands, what is saved
  // or all detections at once for masters. Replaces what was set.
  void SetRecommended();
  // The ranks set, by key in file order.
  const std::vector<std::pair<std::string, CommandRank>>& Set() const { return set_; }

  // One text per entry of the file's section that cannot be taken, with
  // what is used instead.
  static std::vector<std::string> ProblemsIn(const IniFile& file);

 private:
  std::vector<std::pair<std::string, CommandRank>> set_;
};

}  // namespace varnek
