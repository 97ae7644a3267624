/*
 * Keeps each bot command in two forms: a short in-memory list of readable lines and, when the log
 * switch is checked, an escaped tab-separated line appended to the file. Record builds both from
 * the same entry and clock, filling the in-memory list first. LastLines reads the file's tail back
 * and matches the nick against the field that LogLine wrote. Each line goes out through
 * AppendToFile, so the file is opened anew every time.
 */
#include "core/store/CommandLog.h"

#include <algorithm>
#include <utility>

#include "core/model/Control.h"
#include "core/model/Ports.h"
#include "core/store/LogLines.h"

namespace varnek {
namespace {

// The nick's index among the tab-separated fields: LogLine writes the time as field 0 and the nick
// right after it.
constexpr std::size_t kNickField = 1;

// Fields go in a fixed order, with a tab between neighbours. Each field is escaped, so a tab or
// line end inside a command cannot add a field or a line to the file.
std::string LogLine(std::string_view time, const CommandLogEntry& entry) {
  const std::string_view fields[] = {time, entry.nick, entry.rank, entry.ip, entry.received, entry.outcome};
  std::string line;
  for (std::string_view field : fields) {
    if (!line.empty()) {
      line += '\t';
    }
    AppendEscapedLogField(line, field);
  }
  return line;
}

// Unescaped text for a person, in the shape shown in the header. Tabs and line ends are turned
// into spaces below instead.
std::string RecentLine(std::string_view time, const CommandLogEntry& entry) {
  std::string line(time);
  line += ' ';
  line += entry.nick;
  line += " (";
  line += entry.rank;
  line += "): ";
  line += entry.received;
  line += " -- ";
  line += entry.outcome;
  // One line each, whatever the command held.
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
  return line;
}

}  // namespace

CommandLog::CommandLog(const Control& logSwitch, const Clock& clock, std::filesystem::path file)
    : logSwitch_(logSwitch), clock_(clock), file_(std::move(file)) {}

void CommandLog::Record(const CommandLogEntry& entry) {
  // This happens before the switch check and before the write that may throw, so Recent lists the
  // command even when the file log is off or the file cannot be written.
  recent_.push_back(RecentLine(clock_.LocalTimeText(), entry));
  // The list holds at most kRecentShown lines: pushing the sixth line drops the oldest, leaving
  // five.
  if (recent_.size() > kRecentShown) {
    recent_.pop_front();
  }
  if (!logSwitch_.Checked()) {
    return;
  }
  std::string time;
  // The file's time text comes from SetLogTime, while the recent line uses the clock's
  // LocalTimeText.
  SetLogTime(time, clock_);
  // The line and its line end go out in one append; a FileAccessError from it reaches the caller.
  AppendToFile(file_, LogLine(time, entry).append(kLogLineEnd));
}

std::vector<std::string> CommandLog::LastLines(std::size_t count, std::optional<std::string_view> nick) const {
  // One byte more than kSearchedBytes is read, so a result longer than kSearchedBytes shows that
  // the file was cut at its start. CompleteLogLines is told this so it can deal with a partial
  // first line.
  const std::optional<std::string> end = ReadFileEnd(file_, kSearchedBytes + 1);
  // A count of zero gives an empty result even when the file exists.
  if (!end || count == 0) {
    return {};
  }
  const std::vector<std::string_view> lines = CompleteLogLines(*end, end->size() > kSearchedBytes);
  // The nick is escaped the way LogLine stored it, so the field comparison is exact, byte for
  // byte.
  const std::string wanted = nick ? EscapeLogField(*nick) : std::string();
  std::vector<std::string> found;
  for (auto line = lines.rbegin(); line != lines.rend() && found.size() < count; ++line) {
    if (!nick || LogLineField(*line, kNickField) == wanted) {
      found.emplace_back(*line);
    }
  }
  // Turns the newest-first walk into oldest first, giving 8, 9, 10 in that example.
  std::reverse(found.begin(), found.end());
  return found;
}

}  // namespace varnek
