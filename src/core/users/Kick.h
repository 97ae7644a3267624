#pragma once

#include <string>
#include <string_view>

namespace varnek {

class CommandSender;

// Fills a kick template in one pass from left to right: "<nick>", "<mynick>"
// and the detection's own placeholder (none for the proxy), byte-exact and
// case-sensitive. What is put in is never scanned again, so a nick, tag or
// pattern that holds "<mynick>" or another placeholder is sent as it is: a
// user named "<mynick>" must not make the bot kick itself.
std::string ExpandTemplate(std::string_view text, std::string_view nick, std::string_view myNick,
                           std::string_view placeholder, std::string_view value);

// The reason of the kick message: what follows the first occurrence of the
// nick in the command and the byte after it; with the default templates the
// text behind "!kick nick ". A view into the command.
std::string_view KickReason(std::string_view command, std::string_view nick);

// The kick message of the main chat: "<mynick> is kicking nick because: reason".
std::string KickMessage(std::string_view myNick, std::string_view nick, std::string_view reason);

// How a detection's kick goes out: the template as it is (raw) or as a main
// chat line of the bot, and whether the kick message follows.
struct KickForm {
  std::string_view myNick;
  bool raw = false;
  bool announced = false;
};

// Sends an expanded kick: raw templates unchanged through the send path,
// plain ones as a main chat line of the bot, then, when the kick message is
// switched on, "<mynick> is kicking nick because: reason".
void SendKick(CommandSender& sender, std::string_view command, std::string_view nick, const KickForm& form);

}  // namespace varnek
