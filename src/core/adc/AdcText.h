#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace varnek {

// One ADC line cut into its header and parameters. Every part is a view into
// the line, so it lives as long as the line does; nothing is copied, as this
// runs for every user's INF of a big hub's login.
struct AdcMessage {
  char type = 0;                // 'B', 'C', 'D', 'E', 'F', 'H', 'I' or 'U'
  std::string_view command;     // "INF", "MSG", "STA", ...
  std::string_view source;      // B, D, E, F: the sender's SID; U: its CID
  std::string_view target;      // D, E: the receiver's SID
  std::string_view features;    // F: the feature list, "+TCP4-NAT0"
  std::string_view parameters;  // the rest, still escaped, one space between two
};

// Cuts one line (with or without its final "\n"). Nothing when the header is
// not an ADC header: an unknown type, a command that is not three upper-case
// letters or digits starting with a letter, a SID that is not four Base32
// characters, or no single space between the parts. An empty line (ADC's
// keep-alive) is no message either.
std::optional<AdcMessage> ParseAdcMessage(std::string_view line);
// A line that ends with the call would leave the message viewing nothing.
std::optional<AdcMessage> ParseAdcMessage(std::string&& line) = delete;
inline std::optional<AdcMessage> ParseAdcMessage(const char* line) {
  return ParseAdcMessage(std::string_view(line));
}

// Walks the parameters one by one, as sent (escaped). Two spaces in a row
// give an empty parameter, so positions stay as the sender counted them.
class AdcParameters {
 public:
  explicit AdcParameters(std::string_view parameters) : rest_(parameters), done_(parameters.empty()) {}
  // The next parameter, or false when there is none left.
  bool Next(std::string_view& parameter);

 private:
  std::string_view rest_;
  bool done_;
};

// A named parameter starts with its two-character name: an upper-case letter
// and an upper-case letter or digit ("NI", "I4").
bool IsNamedParameter(std::string_view parameter);

// The parameter at `index` (0 for the first), escaped; nothing past the end.
std::optional<std::string_view> PositionalParameter(std::string_view parameters, std::size_t index);

// The value of the first parameter called `name` after the first
// `positionalCount` parameters (a message's fixed ones, which may look like
// names: "HI" is a text as well), escaped; nothing when it is not there.
std::optional<std::string_view> NamedParameter(std::string_view parameters, std::string_view name,
                                               std::size_t positionalCount = 0);

// ADC's escapes: "\s" for a space, "\n" for a line feed, "\\" for a
// backslash. Nothing else is escaped.
std::string AdcEscape(std::string_view text);
void AppendAdcEscaped(std::string& out, std::string_view text);

// The text an escaped parameter stands for. Any other escape, and a backslash
// at the end, make the whole parameter unreadable: ADC says to discard such a
// message, and guessing could turn a kick reason or a nick into another one.
// AppendAdcUnescaped leaves `out` as it was when it returns false.
std::optional<std::string> AdcUnescape(std::string_view escaped);
bool AppendAdcUnescaped(std::string& out, std::string_view escaped);

}  // namespace varnek
