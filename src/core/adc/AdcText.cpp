/*
 * Splits ADC protocol lines into a message header and its parameter text, walks and looks up
 * parameters, and converts text to and from ADC's backslash escapes. ParseAdcMessage checks the
 * type letter and the command, then TakeIdentifiers takes the SIDs or the CID that the type
 * requires, and whatever remains becomes the parameters; every part is a view into the caller's
 * line. PositionalParameter and NamedParameter both walk with AdcParameters, so they count
 * positions exactly as it splits them. AppendAdcUnescaped shrinks `out` back to its earlier size
 * on any undefined escape, and AdcUnescape relies on that to return nothing.
 */
#include "core/adc/AdcText.h"

#include <algorithm>

namespace varnek {
namespace {

// The first character of every ADC line must be one of these type letters; ParseAdcMessage refuses
// any other.
constexpr std::string_view kMessageTypes = "BCDEFHIU";
constexpr std::size_t kCommandLength = 3;
constexpr std::size_t kSidLength = 4;
// 192 bits at five bits a character make 38.4, so a CID takes 39 characters without padding.
constexpr std::size_t kCidLength = 39;  // 24 bytes in Base32

bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Base32's alphabet is the upper-case letters and the digits 2 to 7; lower case, 0, 1, 8 and 9
// fail.
bool IsBase32(char c) {
  return IsUpper(c) || (c >= '2' && c <= '7');
}

// Cuts the next space-ended word off `rest`; nothing when it is empty.
std::optional<std::string_view> TakeWord(std::string_view& rest) {
  // npos is capped at the size, so the last word takes all that is left. A leading space gives end
  // 0 and no word, so two spaces in a row in the header fail.
  const std::size_t end = std::min(rest.find(' '), rest.size());
  if (end == 0) {
    return std::nullopt;
  }
  const std::string_view word = rest.substr(0, end);
  // The space after the word goes too. For "ABCD EFGH x" the first call gives "ABCD" and leaves
  // "EFGH x".
  rest.remove_prefix(end < rest.size() ? end + 1 : end);
  return word;
}

bool IsCommand(std::string_view word) {
  // A letter first, then letters or digits: "INF" and "A1B" pass, "1AB" does not.
  return word.size() == kCommandLength && IsUpper(word[0]) &&
         std::all_of(word.begin() + 1, word.end(), [](char c) { return IsUpper(c) || IsDigit(c); });
}

bool IsBase32Word(std::string_view word, std::size_t length) {
  return word.size() == length && std::all_of(word.begin(), word.end(), IsBase32);
}

// The identifiers each type carries after its command, taken off `rest`.
bool TakeIdentifiers(AdcMessage& message, std::string_view& rest) {
  switch (message.type) {
    case 'B':
    case 'F': {
      const auto sid = TakeWord(rest);
      if (!sid || !IsBase32Word(*sid, kSidLength)) {
        return false;
      }
      message.source = *sid;
      if (message.type == 'F') {
        const auto features = TakeWord(rest);
        // front() needs no empty check, because TakeWord never returns an empty word.
        if (!features || (features->front() != '+' && features->front() != '-')) {
          return false;
        }
        message.features = *features;
      }
      return true;
    }
    case 'D':
    case 'E': {
      const auto from = TakeWord(rest);
      const auto to = TakeWord(rest);
      // Both SIDs are taken before either is checked; any failure rejects the whole line.
      if (!from || !to || !IsBase32Word(*from, kSidLength) || !IsBase32Word(*to, kSidLength)) {
        return false;
      }
      message.source = *from;
      message.target = *to;
      return true;
    }
    case 'U': {
      const auto cid = TakeWord(rest);
      if (!cid || !IsBase32Word(*cid, kCidLength)) {
        return false;
      }
      message.source = *cid;
      return true;
    }
    default:  // C, H and I carry none.
      return true;
  }
}

}  // namespace

std::optional<AdcMessage> ParseAdcMessage(std::string_view line) {
  if (line.ends_with('\n')) {
    line.remove_suffix(1);
  }
  // At least the type letter and three command characters. This also rejects the empty keep-alive
  // line.
  if (line.size() < 1 + kCommandLength || kMessageTypes.find(line[0]) == std::string_view::npos) {
    return std::nullopt;
  }
  AdcMessage message;
  message.type = line[0];
  message.command = line.substr(1, kCommandLength);
  if (!IsCommand(message.command)) {
    return std::nullopt;
  }
  std::string_view rest = line.substr(1 + kCommandLength);
  if (!rest.empty()) {
    // After the command comes either nothing or exactly one space, so "BINFX" fails here.
    if (rest.front() != ' ') {
      return std::nullopt;
    }
    rest.remove_prefix(1);
  }
  if (!TakeIdentifiers(message, rest)) {
    return std::nullopt;
  }
  // Whatever the identifiers left, possibly empty, with its spacing untouched.
  message.parameters = rest;
  return message;
}

bool AdcParameters::Next(std::string_view& parameter) {
  if (done_) {
    return false;
  }
  // A trailing space yields an empty last parameter: "a b " gives "a", "b" and "".
  const std::size_t space = rest_.find(' ');
  if (space == std::string_view::npos) {
    parameter = rest_;
    done_ = true;
    return true;
  }
  parameter = rest_.substr(0, space);
  rest_.remove_prefix(space + 1);
  return true;
}

bool IsNamedParameter(std::string_view parameter) {
  return parameter.size() >= 2 && IsUpper(parameter[0]) && (IsUpper(parameter[1]) || IsDigit(parameter[1]));
}

std::optional<std::string_view> PositionalParameter(std::string_view parameters, std::size_t index) {
  AdcParameters walk(parameters);
  std::string_view parameter;
  for (std::size_t i = 0; walk.Next(parameter); ++i) {
    if (i == index) {
      return parameter;
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> NamedParameter(std::string_view parameters, std::string_view name,
                                               std::size_t positionalCount) {
  AdcParameters walk(parameters);
  std::string_view parameter;
  for (std::size_t i = 0; walk.Next(parameter); ++i) {
    // Fixed positional parameters are skipped before any name is compared, and only the first
    // match counts; the value is what follows the two-character name.
    if (i >= positionalCount && IsNamedParameter(parameter) && parameter.starts_with(name)) {
      return parameter.substr(2);
    }
  }
  return std::nullopt;
}

void AppendAdcEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case ' ':
        out += "\\s";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
}

std::string AdcEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendAdcEscaped(out, text);
  return out;
}

bool AppendAdcUnescaped(std::string& out, std::string_view escaped) {
  const std::size_t before = out.size();
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\') {
      out += escaped[i];
      continue;
    }
    // ++i moves past the escape letter; a backslash at the very end reads as '\0' and goes to the
    // error branch.
    const char next = ++i < escaped.size() ? escaped[i] : '\0';
    if (next == 's') {
      out += ' ';
    } else if (next == 'n') {
      out += '\n';
    } else if (next == '\\') {
      out += '\\';
    } else {
      // Undoes only what this call appended, so a caller that appends several values keeps the
      // ones before.
      out.resize(before);
      return false;
    }
  }
  return true;
}

std::optional<std::string> AdcUnescape(std::string_view escaped) {
  std::string out;
  out.reserve(escaped.size());
  if (!AppendAdcUnescaped(out, escaped)) {
    return std::nullopt;
  }
  return out;
}

}  // namespace varnek
