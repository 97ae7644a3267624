#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/hub/Dispatcher.h"
#include "core/hub/HubEvents.h"
#include "core/model/ControlModel.h"
#include "core/model/ProtocolCounters.h"

namespace varnek {
namespace {

// Events that do nothing: only the counting is looked at here.
class IgnoringEvents : public HubEvents {
 public:
  void OnLock(std::string_view) override {}
  void OnHubName(std::string_view) override {}
  void OnValidateDenide(std::string_view) override {}
  void OnGetPass() override {}
  void OnBadPass() override {}
  void OnSupports(std::string_view) override {}
  void OnHubIsFull() override {}
  void OnLogedIn() override {}
  void OnHello(std::string_view) override {}
  void OnOpListItem(std::string_view) override {}
  void OnOperatorDropped(std::string_view) override {}
  void OnMyInfo(std::string_view) override {}
  void OnUserInfo(const MyInfoFields&, std::string_view) override {}
  void OnUserIp(std::string_view, std::string_view) override {}
  void OnQuit(std::string_view) override {}
  void OnForceMove(std::string_view) override {}
  void OnPrivateMessage(std::string_view, std::string_view, std::string_view) override {}
  void OnConnectToMe(std::string_view) override {}
  void OnSearch(std::string_view) override {}
  void OnHubTopic(std::string_view) override {}
  void OnChatLine(std::string_view) override {}
};

template <typename Counter, std::size_t N>
std::uint32_t Total(const CounterRow<Counter> (&rows)[N], const auto& read) {
  std::uint32_t total = 0;
  for (const auto& row : rows) {
    total += read(row.counter);
  }
  return total;
}

// Each named row counts its own command and no other: a row whose name an
// earlier row already takes would show a count that never moves. An NMDC
// command comes through the dispatcher, an ADC line through the ADC path.
TEST(ProtocolCountersTest, EveryNamedReceivedRowIsCountedUnderItself) {
  IgnoringEvents events;
  for (const auto& row : kReceivedCounterRows) {
    if (row.command.empty()) {
      continue;
    }
    ProtocolCounters counters;
    if (IsAdcCounter(row.counter)) {
      counters.CountAdcReceived(std::string(row.command) + " AAAB x");
    } else {
      DispatchCommand(std::string(row.command) + " x$$", events, counters);
    }
    EXPECT_EQ(counters.Received(row.counter), 1u) << row.command;
    EXPECT_EQ(Total(kReceivedCounterRows, [&](ReceivedCounter c) { return counters.Received(c); }), 1u) << row.command;
  }
}

TEST(ProtocolCountersTest, EverySentRowCountsTheTextsItBegins) {
  for (const auto& row : kSentCounterRows) {
    ProtocolCounters counters;
    if (IsAdcCounter(row.counter)) {
      counters.CountAdcSent(std::string(row.command) + " AAAB x");
    } else {
      counters.CountSent(std::string(row.command) + "x");
    }
    EXPECT_EQ(counters.Sent(row.counter), 1u) << row.command;
    EXPECT_EQ(Total(kSentCounterRows, [&](SentCounter c) { return counters.Sent(c); }), 1u) << row.command;
  }
}

// An ADC line is counted by its whole four-letter name and nothing else: not
// by a longer word that begins with one, not as the NMDC command of the same
// name, and an ADC name on the NMDC path counts nothing.
TEST(ProtocolCountersTest, AnAdcLineIsCountedOnlyByItsOwnName) {
  ProtocolCounters counters;
  counters.CountAdcReceived("ISUP");
  counters.CountAdcSent("HSUP ADBASE ADTIGR");
  EXPECT_EQ(counters.Received(ReceivedCounter::Isup), 1u);
  EXPECT_EQ(counters.Sent(SentCounter::Hsup), 1u);
  IgnoringEvents events;
  for (const char* line : {"BINFO AAAB", "BIN", "", "BSCH AAAB TRxyz", "$Lock x", "binf AAAB"}) {
    counters.CountAdcReceived(line);
    counters.CountAdcSent(line);
  }
  DispatchCommand("BINF AAAB NIx", events, counters);
  counters.CountSent("BINF AAAB NIx");
  EXPECT_EQ(Total(kReceivedCounterRows, [&](ReceivedCounter c) { return counters.Received(c); }), 1u);
  EXPECT_EQ(Total(kSentCounterRows, [&](SentCounter c) { return counters.Sent(c); }), 1u);
}

TEST(ProtocolCountersTest, EveryRowHasALabelOfItsOwn) {
  ControlModel controls;
  std::set<std::string> labels;
  auto check = [&](const auto& row) {
    const Control* label = controls.Find(row.label);
    ASSERT_NE(label, nullptr) << row.label;
    EXPECT_EQ(label->Kind(), ControlKind::Label) << row.label;
    EXPECT_TRUE(labels.insert(row.label).second) << row.label << " shows two counters";
  };
  for (const auto& row : kSentCounterRows) {
    check(row);
  }
  for (const auto& row : kReceivedCounterRows) {
    check(row);
  }
}

}  // namespace
}  // namespace varnek
