#include "core/users/Kick.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/context/BotVoice.h"
#include "core/context/CommandSender.h"

namespace varnek {

std::string ExpandTemplate(std::string_view text, std::string_view nick, std::string_view myNick,
                           std::string_view placeholder, std::string_view value) {
  // Every placeholder ends at its only ">", so none is the beginning of
  // another and the first one that starts at a "<" is the one.
  const std::pair<std::string_view, std::string_view> fills[] = {
      {"<nick>", nick}, {"<mynick>", myNick}, {placeholder, value}};
  std::string command;
  // Room for each fill once: a template names each at most once or twice,
  // and a kick in a flood then makes one allocation, not one per append.
  command.reserve(text.size() + nick.size() + myNick.size() + value.size());
  std::size_t copied = 0;
  for (std::size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', open)) {
    const auto fill = std::find_if(std::begin(fills), std::end(fills), [&](const auto& candidate) {
      return !candidate.first.empty() && text.substr(open).starts_with(candidate.first);
    });
    if (fill == std::end(fills)) {
      ++open;
      continue;
    }
    command.append(text.substr(copied, open - copied));
    command.append(fill->second);
    open += fill->first.size();
    copied = open;
  }
  command.append(text.substr(copied));
  return command;
}

std::string_view KickReason(std::string_view command, std::string_view nick) {
  const std::size_t found = command.find(nick);
  const std::size_t start = found == std::string_view::npos ? nick.size() : found + 1 + nick.size();
  return start >= command.size() ? std::string_view() : command.substr(start);
}

std::string KickMessage(std::string_view myNick, std::string_view nick, std::string_view reason) {
  constexpr std::string_view kKicking = "> is kicking ";
  constexpr std::string_view kBecause = " because: ";
  std::string message;
  message.reserve(1 + myNick.size() + kKicking.size() + nick.size() + kBecause.size() + reason.size());
  message.append("<").append(myNick).append(kKicking).append(nick).append(kBecause).append(reason);
  return message;
}

void SendKick(CommandSender& sender, std::string_view command, std::string_view nick, const KickForm& form) {
  if (form.raw) {
    sender.SendCommand(command);
    return;
  }
  // Both lines are made before either is sent: the nick is a view into a
  // setting, which a dialog of the send path could let the operator change.
  const std::string line = ChatLineOfBot(form.myNick, command);
  const std::string message = form.announced ? KickMessage(form.myNick, nick, KickReason(command, nick)) : "";
  sender.SendCommand(line);
  if (form.announced) {
    sender.SendCommand(message);
  }
}

}  // namespace varnek
