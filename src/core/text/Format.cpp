#include "core/text/Format.h"

#include <cstring>

namespace varnek {

std::string FormatMessage(std::string_view message, std::initializer_list<std::string_view> arguments) {
  std::string result;
  result.reserve(message.size() + 32);
  AppendFormatted(result, message, arguments);
  return result;
}

// Every pane line of a login flood is formatted here: the marks are found
// with one byte search each, without a string search's compare call.
void AppendFormatted(std::string& result, std::string_view message, std::initializer_list<std::string_view> arguments) {
  const std::size_t start = result.size();
  auto next = arguments.begin();
  const char* piece = message.data();
  const char* const end = piece + message.size();
  for (const char* at = piece; at < end;) {
    const auto* percent = static_cast<const char*>(std::memchr(at, '%', static_cast<std::size_t>(end - at)));
    if (percent == nullptr || percent + 1 == end) {
      break;
    }
    at = percent + 1;
    if (*at != 's') {
      continue;
    }
    if (next == arguments.end()) {
      result.resize(start);
      throw FormatError("Format '" + std::string(message) + "' invalid or incompatible with argument");
    }
    result.append(piece, static_cast<std::size_t>(percent - piece)).append(*next++);
    piece = ++at;
  }
  result.append(piece, static_cast<std::size_t>(end - piece));
}

}  // namespace varnek
