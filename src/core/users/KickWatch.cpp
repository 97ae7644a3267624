/*
 * Tracks kicks that the hub has not yet carried out. Watch files each kick both in open_, keyed by
 * nick, and at the back of inOrder_, whose entries are numbered from firstKick_. EndWatch drops
 * only the open_ entry, and ReportOverdue pops expired entries from the front, reporting only
 * those that their nick's bucket still names.
 */
#include "core/users/KickWatch.h"

#include <utility>

#include "core/model/ProtocolCounters.h"
#include "core/store/LangTable.h"
#include "core/store/OutputPanes.h"

namespace varnek {

std::size_t KickWatch::FindOpen(std::string_view nick, std::uint32_t hash) const {
  // Compares nicks through the deque, so each open bucket's kick number must still lie within
  // inOrder_.
  return open_.Find(hash, [&](const Bucket& bucket) { return KickNumbered(bucket.kick).nick == nick; });
}

void KickWatch::Watch(std::string_view nick) {
  const std::uint32_t hash = HashOfText(nick);
  if (FindOpen(nick, hash) != kNoBucket) {
    return;
  }
  // With firstKick_ at 5 and three kicks queued, the new kick is number 8 and is found again at
  // index 3.
  const auto number = static_cast<std::uint32_t>(firstKick_ + inOrder_.size());
  inOrder_.push_back({std::string(nick), context_.clock.TickCount()});
  open_.Insert(Bucket{hash, number});
}

void KickWatch::EndWatch(std::string_view nick) {
  const std::size_t bucket = FindOpen(nick, HashOfText(nick));
  if (bucket != kNoBucket) {
    open_.Erase(bucket);
  }
}

void KickWatch::EndAll() {
  open_.Clear();
  firstKick_ += static_cast<std::uint32_t>(inOrder_.size());
  inOrder_.clear();
}

void KickWatch::ReportOverdue(std::uint32_t now) {
  // The unsigned subtraction stays right across the wrap of the tick count.
  while (!inOrder_.empty() && now - inOrder_.front().started >= kTimeLimitMs) {
    const std::size_t open = FindOpen(inOrder_.front().nick, HashOfText(inOrder_.front().nick));
    if (open == kNoBucket || open_.At(open).kick != firstKick_) {
      inOrder_.pop_front();
      ++firstKick_;
      continue;
    }
    open_.Erase(open);
    const std::string nick = std::move(inOrder_.front().nick);
    inOrder_.pop_front();
    ++firstKick_;
    // Counted and ended before the line is made: a translation that cannot
    // be formatted must not report the same kick again at every tick.
    context_.counters.CountKickNotCarriedOut();
    context_.panes.ChatLine(context_.lang.Format(LangKickNotCarriedOut, {nick}));
    if (overdue_) {
      overdue_(nick);
    }
  }
}

}  // namespace varnek
