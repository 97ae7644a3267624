#include "core/store/KickLog.h"

#include <iterator>
#include <utility>

#include "core/model/Control.h"
#include "core/model/Ports.h"
#include "core/store/LogLines.h"

namespace varnek {
void AppendKickLogLine(std::string& line, std::string_view time, const KickLogEntry& entry) {
  const std::string_view fields[] = {
      time,          entry.nick,
      entry.ip,      entry.detection,
      entry.matched, entry.sent.empty() ? std::string_view("reported") : std::string_view("kicked"),
      entry.sent,    entry.received,
  };
  std::size_t size = std::size(fields) + kLogLineEnd.size();
  for (std::string_view field : fields) {
    size += field.size();
  }
  // Room for the line end that Record adds.
  line.reserve(line.size() + size);
  AppendEscapedLogField(line, fields[0]);
  for (std::size_t i = 1; i < std::size(fields); ++i) {
    line += '\t';
    AppendEscapedLogField(line, fields[i]);
  }
}

KickLog::KickLog(Control& logSwitch, const Clock& clock, std::filesystem::path file)
    : logSwitch_(logSwitch), clock_(clock), file_(std::move(file)) {
  logSwitch.AddReaction([this] { Reopen(); });
}

bool KickLog::Enabled() const {
  return logSwitch_.Checked();
}

void KickLog::Record(const KickLogEntry& entry) {
  SetLogTime(time_, clock_);
  const std::uint32_t now = clock_.TickCount();
  // The difference of two tick counts is right across the wrap.
  if (file_.IsOpen() && now - lastPathCheck_ >= kRotationCheckMs) {
    lastPathCheck_ = now;
    if (!file_.StillAtPath()) {
      Reopen();
    }
  }
  if (!file_.IsOpen()) {
    lastPathCheck_ = now;  // the path is about to be opened
  }
  try {
    line_.clear();
    AppendKickLogLine(line_, time_, entry);
    line_ += kLogLineEnd;
    file_.Append(line_);
  } catch (const FileAccessError& error) {
    if (error.what() == toldFailure_) {
      return;
    }
    toldFailure_ = error.what();
    throw;
  }
  toldFailure_.clear();
}

void KickLog::Reopen() {
  try {
    file_.Close();
  } catch (const FileAccessError&) {
    // Every line was written whole before; a late failure of the old file
    // changes nothing for the new one.
  }
}

std::optional<std::string> KickLog::LastLineOf(std::string_view nick) const {
  // One byte more than searched: when it is read, the search starts after
  // the first line feed, which that byte may be, and not inside a line.
  const std::optional<std::string> end = ReadFileEnd(file_.Path(), kSearchedBytes + 1);
  if (!end) {
    return std::nullopt;
  }
  const std::string wanted = EscapeLogField(nick);
  std::string_view text = *end;
  std::size_t firstLine = 0;
  if (end->size() > kSearchedBytes) {
    const std::size_t lineFeed = text.find('\n');
    firstLine = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
  }
  std::size_t lineEnd = text.size();
  while (lineEnd > firstLine) {
    const std::size_t lineFeed = text.rfind('\n', lineEnd - 1);
    const std::size_t lineStart = lineFeed == std::string_view::npos || lineFeed < firstLine ? firstLine : lineFeed + 1;
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    if (!line.empty() && LogLineField(line, 1) == wanted) {
      return std::string(line);
    }
    if (lineStart == firstLine) {
      break;
    }
    lineEnd = lineStart - 1;
  }
  return std::nullopt;
}

}  // namespace varnek
