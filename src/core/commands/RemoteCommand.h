#pragma once

#include <string_view>

#include "core/model/CommandRank.h"

namespace varnek {

// A private message of a sender who may give bot commands: the words after
// the sender's nick, and the sender's rank. Views into the message, valid
// only while it is handled.
struct RemoteCommand {
  std::string_view sender;
  CommandRank rank;
  std::string_view text;      // the words, unescaped
  std::string_view received;  // the words as the message carried them
};

}  // namespace varnek
