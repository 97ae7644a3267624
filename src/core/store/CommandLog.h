#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/FileAccess.h"

namespace varnek {

class Clock;
class Control;

// One bot command received by private message, as the command log keeps it.
struct CommandLogEntry {
  std::string_view nick;
  std::string_view rank;      // "allowed", "operator" or "master"
  std::string_view ip;        // empty while the hub has sent none
  std::string_view received;  // the words as the message carried them
  std::string_view outcome;   // "done", "refused: rank", "refused: <reply>", "unknown"
};

// logs/commands.txt: who gave which bot command, with which rank and what
// came of it, one line per command, appended at once in one write so that it
// survives a crash. Commands come at the pace of people typing, so the file
// is opened for each line, which also follows a rotation by itself.
class CommandLog {
 public:
  // How much of the file's end the searches look through.
  static constexpr std::size_t kSearchedBytes = std::size_t{4} * 1024 * 1024;
  // The file as a reply that leaves the machine names it.
  static constexpr std::string_view kShownName = "logs/commands.txt";
  // How many of the last commands the statistics page shows.
  static constexpr std::size_t kRecentShown = 5;

  CommandLog(const Control& logSwitch, const Clock& clock, std::filesystem::path file);

  const std::filesystem::path& File() const { return file_; }

  // Notes the command among the recent ones, and appends its line when the
  // log is switched on: date and time, nick, rank, IP, the command and the
  // outcome, tab-separated and escaped. Throws FileAccessError when the file
  // cannot be written; the command is among the recent ones all the same.
  void Record(const CommandLogEntry& entry);

  // The last `count` lines of the file, oldest first, or those of one nick
  // (compared exactly) when a nick is given; empty when there is no file.
  // Throws FileAccessError when the file is there but cannot be read.
  std::vector<std::string> LastLines(std::size_t count, std::optional<std::string_view> nick) const;

  // The commands of this run, newest last, as one line each for a person:
  // "12:00:01 Bob (operator): +detects 0 -- done".
  const std::deque<std::string>& Recent() const { return recent_; }

 private:
  const Control& logSwitch_;
  const Clock& clock_;
  std::filesystem::path file_;
  std::deque<std::string> recent_;
};

}  // namespace varnek
