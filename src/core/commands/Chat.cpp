/*
 * Shows hub chat and handles private messages. A main chat line is unescaped and shown. A private
 * message is shown, then either passed to the command runner, when MayCommand allows the sender,
 * or answered with the bot message. RecentRecipients limits that answer to once per interval per
 * nick. It keeps a map of each nick's last send time and a queue in send order, and ForgetExpired
 * drains the queue from its oldest end.
 */
#include "core/commands/Chat.h"

#include "core/context/BotVoice.h"
#include "core/context/CommandSender.h"
#include "core/hub/Uptime.h"
#include "core/model/ControlModel.h"
#include "core/model/ControlNames.h"
#include "core/store/LangTable.h"
#include "core/store/OutputPanes.h"
#include "core/text/Product.h"
#include "core/text/Strings.h"
#include "core/users/Pattern.h"

namespace varnek {

std::string UnescapeChatText(std::string_view text) {
  std::string result = ReplaceAll(text, "&#36;", "$");
  result = ReplaceAll(result, "&#124;", "|");
  return ReplaceAll(result, "\n", "\r\n");
}

bool RecentRecipients::Take(std::string_view nick, std::uint32_t now) {
  ForgetExpired(now);
  // try_emplace stores `now` only for a nick not yet in the map; `added` tells a new nick from one
  // still remembered.
  const auto [entry, added] = sentAt_.try_emplace(std::string(nick), now);
  if (!added) {
    if (Elapsed(now, entry->second) < intervalMs_) {
      return false;
    }
    entry->second = now;  // left behind by a clock that went back
  }
  // Every take queues its own stamped entry, even for a nick already in the map, so ForgetExpired
  // can tell a stale queue entry from the current one by comparing times.
  sendingOrder_.emplace_back(entry->first, now);
  return true;
}

void RecentRecipients::ForgetExpired(std::uint32_t now) {
  // The queue is oldest first, so the loop stops at the first entry still within the interval.
  while (!sendingOrder_.empty() && Elapsed(now, sendingOrder_.front().second) >= intervalMs_) {
    const auto& [nick, sentAt] = sendingOrder_.front();
    // A nick taken again has a newer entry further back; only the newest
    // one forgets it.
    if (const auto entry = sentAt_.find(nick); entry != sentAt_.end() && entry->second == sentAt) {
      sentAt_.erase(entry);
    }
    // Popped only after the erase, because `nick` and `sentAt` refer into the front element.
    sendingOrder_.pop_front();
  }
}

void Chat::HandleChatLine(std::string_view line) {
  context_.panes.ChatLine(UnescapeChatText(line));
}

bool Chat::MayCommand(std::string_view sender) const {
  const ControlModel& controls = context_.controls;
  // Both tests are made, the operator test first.
  const bool operatorMay = controls.Get(ctl::kCmdOpsCheckBox).Checked() && context_.operators.IndexOf(sender) >= 0;
  const bool allowedMay = controls.Get(ctl::kAllowedCheckBox).Checked() &&
                          FirstMatchingPattern(context_.controls.List(ctl::kAllowedListView).Rows(), sender) != nullptr;
  return operatorMay || allowedMay;
}

CommandRank Chat::RankOf(std::string_view sender) const {
  // A sender who is not an operator is Allowed even when the master list matches him: the master
  // list only raises an operator.
  if (context_.operators.IndexOf(sender) < 0) {
    return CommandRank::Allowed;
  }
  const bool master = FirstMatchingPattern(context_.controls.List(ctl::kMasterListView).Rows(), sender) != nullptr;
  return master ? CommandRank::Master : CommandRank::Operator;
}

namespace {

// The words of a private message: they start one byte after the ">" that
// closes the sender's nick.
std::string_view WordsOf(std::string_view message) {
  const std::size_t close = message.find('>');
  // Example: for "<Nick> hi", '>' is at 5, so the words start at 7 and are "hi". With no '>' they
  // start at 1, and a start past the end gives empty words.
  const std::size_t start = close == std::string_view::npos ? 1 : close + 2;
  return start < message.size() ? message.substr(start) : std::string_view();
}

}  // namespace

void Chat::HandlePrivateMessage(std::string_view /*recipient*/, std::string_view sender, std::string_view message) {
  const bool mayCommand = MayCommand(sender);
  const std::string text = UnescapeChatText(message);
  context_.panes.ChatLine(context_.lang.Format(LangPrivateMessageFrom, {sender, text}));
  if (mayCommand) {
    // `text` is a local string that outlives the runner's call, so the views into it and into
    // `message` stay valid while the command runs.
    runCommand_({.sender = sender, .rank = RankOf(sender), .text = WordsOf(text), .received = WordsOf(message)});
    return;
  }
  const ControlModel& controls = context_.controls;
  // Take comes last, so a nick is recorded only when the message switch is on and the sender is
  // not the nick in the OpChat field.
  if (controls.Get(ctl::kMessageCheckBox).Checked() && sender != controls.Get(ctl::kOpChatEdit).Text() &&
      botMessageRecipients_.Take(sender, context_.clock.TickCount())) {
    context_.panes.NiceLine(LangSendingBotMessage, {sender});
    context_.sender.SendCommand(BotMessage(sender));
  }
}

std::string Chat::BotMessage(std::string_view sender) const {
  // The reply is the memo's text followed by " < name version : website >".
  return PrivateReply(context_.controls, sender,
                      context_.controls.Get(ctl::kBotMessageMemo).Text() + " < " + kProductName + " " +
                          kProductVersion + " : " + kWebsite + " >");
}

}  // namespace varnek
