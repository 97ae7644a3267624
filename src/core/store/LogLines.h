#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnek {

class Clock;

// The lines of the evidence logs (kicks.txt, commands.txt): fields separated
// by tabs, one event per line, whatever the fields hold.

// Every line ends as the other logs' lines do.
inline constexpr std::string_view kLogLineEnd = "\r\n";

// Replaces the text with the date and time a line of evidence begins with,
// "date @ time" as in the other logs, whatever the panes' time stamp
// switches say: evidence without its day is worth little.
void SetLogTime(std::string& time, const Clock& clock);

// Appends the field with its tabs, line breaks and backslashes escaped as \t,
// \r, \n and \\, so that whatever a user sent keeps one event on one line.
void AppendEscapedLogField(std::string& out, std::string_view text);
std::string EscapeLogField(std::string_view text);

// The field at the index (0 is the first), escaped as it stands in the line;
// empty when the line has fewer fields.
std::string_view LogLineField(std::string_view line, std::size_t index);

// The complete lines of a log's end, oldest first, without their line ends:
// when `truncated`, the text begins inside a line, which is left out.
std::vector<std::string_view> CompleteLogLines(std::string_view text, bool truncated);

}  // namespace varnek
