#include "core/model/ProtocolCounters.h"

namespace varnek {
namespace {

constexpr std::size_t kAdcNameLength = 4;

// The ADC row of this line's command: its four letters, then a blank or the
// line's end.
template <typename Counter, std::size_t N>
const CounterRow<Counter>* AdcRowOf(const CounterRow<Counter> (&rows)[N], std::string_view line) {
  if (line.size() < kAdcNameLength || (line.size() > kAdcNameLength && line[kAdcNameLength] != ' ')) {
    return nullptr;
  }
  const std::string_view name = line.substr(0, kAdcNameLength);
  for (const auto& row : rows) {
    if (IsAdcCounter(row.counter) && row.command == name) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace

void ProtocolCounters::CountAdcReceived(std::string_view line) {
  if (const auto* row = AdcRowOf(kReceivedCounterRows, line)) {
    Count(row->counter);
  }
}

void ProtocolCounters::CountAdcSent(std::string_view line) {
  if (const auto* row = AdcRowOf(kSentCounterRows, line)) {
    Count(row->counter);
  }
}

void ProtocolCounters::CountSent(std::string_view text) {
  // Main chat is the row that is looked at last, and the only one that does
  // not start with "$"; a flood of kicks sends mostly chat lines.
  if (text.starts_with(kSentCounterRows[static_cast<std::size_t>(SentCounter::MainChat)].command)) {
    Count(SentCounter::MainChat);
    return;
  }
  for (const auto& row : kSentCounterRows) {
    if (!IsAdcCounter(row.counter) && text.starts_with(row.command)) {
      Count(row.counter);
      return;
    }
  }
}

void ProtocolCounters::Clear() {
  sent_.fill(0);
  received_.fill(0);
  detections_ = 0;
  kicksNotCarriedOut_ = 0;
}

}  // namespace varnek
