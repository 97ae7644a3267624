/*
 * Checks OutputPanes, which keeps the status, chat and debug panes. It prefixes each line with a
 * stamp chosen by the time-stamp switches and holds each pane to the maximum line count. When a
 * pane goes over, it writes the pane to its file under logs if that pane's log switch is on, or
 * else drops its lines. A written chat or debug pane is reported in the status pane, and that
 * report may push the status pane over in turn. The fixture builds the panes on a ControlModel, a
 * LangTable and a FakeClock over a temporary logs directory, and its helpers set switches and the
 * limit, read log files and build the expected file blocks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/model/ControlModel.h"
#include "core/model/ControlNames.h"
#include "core/store/LangTable.h"
#include "core/store/OutputPanes.h"
#include "fakes/FakePorts.h"
#include "fakes/TempDir.h"

namespace varnek {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The stamp of the FakeClock's default time and date with both stamp switches on; the tests that
// leave the switches alone expect it, so both switches start on.
constexpr const char* kStamp = "[2026-12-10 @ 14:05:09]: ";

class OutputPanesTest : public ::testing::Test {
 protected:
  OutputPanesTest() { fs::create_directory(dir / "logs"); }

  void Check(const char* name, bool on) { controls.Get(name).SetChecked(on); }
  void SetLimit(int lines) { controls.Get(ctl::kMaximumCountSpinEdit).SetValue(lines); }
  std::string LogFile(const char* name) const { return TempDir::ReadFile(dir / "logs" / name); }
  bool LogExists(const char* name) const { return fs::exists(dir / "logs" / name); }
  const std::vector<std::string>& Lines(PaneId id) const { return panes.Pane(id).Lines(); }

  // The lines as the log file receives them: each with CR LF, one more CR LF
  // closing the block.
  static std::string Block(const std::vector<std::string>& lines) {
    // Example: {"a", "b"} becomes "a\r\nb\r\n\r\n".
    std::string block;
    for (const auto& line : lines) {
      block += line + "\r\n";
    }
    return block + "\r\n";
  }

  // Adds `count` numbered lines and returns them as the pane shows them.
  std::vector<std::string> AddNumbered(PaneId id, int count, const std::string& word = "line") {
    // The returned lines carry kStamp, so they match the pane only while both stamp switches are
    // on and the clock's texts are unchanged.
    std::vector<std::string> added;
    for (int i = 1; i <= count; ++i) {
      const std::string text = word + " " + std::to_string(i);
      panes.AddLine(id, text);
      added.push_back(kStamp + text);
    }
    return added;
  }

  TempDir dir;
  ControlModel controls;
  LangTable lang;
  test::FakeClock clock;
  // Declared after every member it takes, so those members are built before it.
  OutputPanes panes{controls, lang, clock, dir / "logs"};
};

TEST_F(OutputPanesTest, LinePrefixFollowsTheTimeStampSwitches) {
  struct Case {
    bool stamps;
    bool date;
    const char* line;
  };
  const Case cases[] = {
      {false, false, "text"},
      {false, true, "text"},
      {true, false, "[14:05:09]: text"},
      {true, true, "[2026-12-10 @ 14:05:09]: text"},
  };
  for (const Case& c : cases) {
    Check(ctl::kTimestampsCheckBox, c.stamps);
    Check(ctl::kTimestampsDateCheckBox, c.date);
    panes.StatusLog("text");
    EXPECT_EQ(Lines(PaneId::Status).back(), c.line) << c.stamps << c.date;
    // What an output with a time of its own leaves out.
    EXPECT_EQ(Lines(PaneId::Status).back().substr(panes.LastStampLength()), "text") << c.stamps << c.date;
  }
  // The time is read anew for every line.
  clock.time = "23:59:58";
  panes.ChatLine("later");
  EXPECT_EQ(Lines(PaneId::Chat).back(), "[2026-12-10 @ 23:59:58]: later");
}

// A clock that numbers its texts lets the stamp be kept while the number
// stays; a new number, or none, brings the new texts.
TEST_F(OutputPanesTest, TheStampFollowsTheClocksTextSerial) {
  struct Step {
    std::uint64_t serial;
    const char* time;
    const char* date;
    const char* line;
  };
  // The sixth step keeps serial 0 and the time but changes the date, and its line shows the new
  // date, so serial 0 never reuses a stamp. The last step brings serial 9 back after 0 and still
  // gets the new time.
  const Step steps[] = {
      {7, "14:05:09", "2026-12-10", "[2026-12-10 @ 14:05:09]: text"},
      {7, "14:05:09", "2026-12-10", "[2026-12-10 @ 14:05:09]: text"},
      {8, "14:05:10", "2026-12-10", "[2026-12-10 @ 14:05:10]: text"},
      {9, "00:00:00", "2026-12-11", "[2026-12-11 @ 00:00:00]: text"},
      {0, "00:00:01", "2026-12-11", "[2026-12-11 @ 00:00:01]: text"},
      {0, "00:00:01", "2026-12-12", "[2026-12-12 @ 00:00:01]: text"},
      {9, "00:00:02", "2026-12-12", "[2026-12-12 @ 00:00:02]: text"},
  };
  for (const Step& step : steps) {
    clock.serial = step.serial;
    clock.time = step.time;
    clock.date = step.date;
    panes.StatusLog("text");
    EXPECT_EQ(Lines(PaneId::Status).back(), step.line) << step.serial;
  }
  // Switching the date off and on rebuilds the stamp within one serial.
  Check(ctl::kTimestampsDateCheckBox, false);
  panes.StatusLog("text");
  EXPECT_EQ(Lines(PaneId::Status).back(), "[00:00:02]: text");
  Check(ctl::kTimestampsDateCheckBox, true);
  panes.StatusLog("text");
  EXPECT_EQ(Lines(PaneId::Status).back(), "[2026-12-12 @ 00:00:02]: text");
}

TEST_F(OutputPanesTest, StatusLogWithAnEmptyTextStillAddsALine) {
  panes.StatusLog("");
  Check(ctl::kTimestampsCheckBox, false);
  panes.StatusLog("");
  // The first line is the stamp alone; with stamps off the second line is the empty string, still
  // counted as a line.
  EXPECT_EQ(Lines(PaneId::Status), (std::vector<std::string>{kStamp, ""}));
}

TEST_F(OutputPanesTest, DebugModesExcludeEachOtherAndNiceLinesNeedNiceOutput) {
  Check(ctl::kTimestampsCheckBox, false);
  EXPECT_EQ(panes.Mode(), DebugMode::NiceOutput);
  // In the nice mode a line is the language text of the given id followed by its argument.
  panes.NiceLine(LangReceiving, {"$Hello"});
  EXPECT_EQ(Lines(PaneId::Debug), (std::vector<std::string>{"Receiving $Hello"}));

  Check(ctl::kFullLogCheckBox, true);
  EXPECT_FALSE(controls.Get(ctl::kNiceLogCheckBox).Checked());
  EXPECT_FALSE(controls.Get(ctl::kNoLogCheckBox).Checked());
  EXPECT_TRUE(panes.FullDebug());
  // With full debug on, this nice line adds nothing; the count of 1 checked below shows it.
  panes.NiceLine(LangSending, {"$MyINFO"});

  Check(ctl::kNoLogCheckBox, true);
  EXPECT_FALSE(controls.Get(ctl::kFullLogCheckBox).Checked());
  EXPECT_EQ(panes.Mode(), DebugMode::Nothing);
  panes.NiceLine(LangSending, {"$MyINFO"});
  EXPECT_EQ(Lines(PaneId::Debug).size(), 1u);
}

TEST_F(OutputPanesTest, TheEleventhStatusLineFlushesAndLeavesOnlyTheSavedMessage) {
  SetLimit(10);
  Check(ctl::kLogStatusCheckBox, true);
  const auto ten = AddNumbered(PaneId::Status, 10);
  EXPECT_EQ(Lines(PaneId::Status), ten);
  // Ten lines on a limit of ten do not flush; only the eleventh does.
  EXPECT_FALSE(LogExists("status.txt")) << "the limit is exceeded only by more lines than it allows";

  panes.StatusLog("line 11");
  auto eleven = ten;
  eleven.push_back(std::string(kStamp) + "line 11");
  // The flushed block holds all eleven lines, the one that went over included, and the pane then
  // keeps only the report of the save.
  EXPECT_EQ(LogFile("status.txt"), Block(eleven));
  EXPECT_EQ(Lines(PaneId::Status),
            (std::vector<std::string>{std::string(kStamp) + "Status log was succesfully saved"}));
}

TEST_F(OutputPanesTest, TheEleventhChatOrDebugLineFlushesAndReportsInTheStatusPane) {
  struct Case {
    PaneId pane;
    const char* logSwitch;
    const char* file;
    const char* saved;
  };
  const Case cases[] = {
      {PaneId::Chat, ctl::kLogChatCheckBox, "chat.txt", "Hub chat log was succesfully saved"},
      {PaneId::Debug, ctl::kLogDebugCheckBox, "log.txt", "Debug log was succesfully saved"},
  };
  SetLimit(10);
  for (const Case& c : cases) {
    Check(c.logSwitch, true);
    const auto lines = AddNumbered(c.pane, 11);
    EXPECT_EQ(LogFile(c.file), Block(lines));
    // A flushed chat or debug pane is left empty, since its report goes to the status pane.
    EXPECT_TRUE(Lines(c.pane).empty());
    EXPECT_EQ(Lines(PaneId::Status).back(), std::string(kStamp) + c.saved);
  }
  // Only the two reports are in the status pane, and its own file is not written, as its log
  // switch is off.
  EXPECT_EQ(Lines(PaneId::Status).size(), 2u);
  EXPECT_FALSE(LogExists("status.txt"));
}

TEST_F(OutputPanesTest, AChatReportThatFillsTheStatusPaneFlushesItInTurn) {
  SetLimit(10);
  Check(ctl::kLogChatCheckBox, true);
  Check(ctl::kLogStatusCheckBox, true);
  auto status = AddNumbered(PaneId::Status, 10, "status");
  AddNumbered(PaneId::Chat, 11, "chat");
  status.push_back(std::string(kStamp) + "Hub chat log was succesfully saved");
  // The chat report is the status pane's eleventh line, so the status file receives the ten status
  // lines followed by that report.
  EXPECT_EQ(LogFile("status.txt"), Block(status));
  EXPECT_EQ(Lines(PaneId::Status),
            (std::vector<std::string>{std::string(kStamp) + "Status log was succesfully saved"}));
}

TEST_F(OutputPanesTest, WithoutTheLogSwitchTheLimitDropsTheLines) {
  SetLimit(10);
  AddNumbered(PaneId::Chat, 11);
  // With no log switch the lines are dropped without a report in the status pane and without a
  // file.
  EXPECT_TRUE(Lines(PaneId::Chat).empty());
  EXPECT_TRUE(Lines(PaneId::Status).empty());
  EXPECT_TRUE(fs::is_empty(dir / "logs"));
}

TEST_F(OutputPanesTest, WithTheLimitSwitchedOffPanesGrowAndNothingIsWritten) {
  SetLimit(10);
  // With the count switch off there is no limit: 25 lines stay and no log file is written, even
  // with the log switches on.
  Check(ctl::kLinesCountCheckBox, false);
  Check(ctl::kLogStatusCheckBox, true);
  Check(ctl::kLogChatCheckBox, true);
  AddNumbered(PaneId::Status, 25);
  AddNumbered(PaneId::Chat, 25);
  EXPECT_EQ(Lines(PaneId::Status).size(), 25u);
  EXPECT_EQ(Lines(PaneId::Chat).size(), 25u);
  EXPECT_TRUE(fs::is_empty(dir / "logs"));
}

TEST_F(OutputPanesTest, FlushesAppendAndNeverOverwrite) {
  dir.WriteFile("logs/chat.txt", "from an earlier run\r\n\r\n");
  SetLimit(10);
  Check(ctl::kLogChatCheckBox, true);
  const auto first = AddNumbered(PaneId::Chat, 11, "first");
  const auto second = AddNumbered(PaneId::Chat, 11, "second");
  // Each flush appends its own block, and the bytes already in the file stay in front.
  EXPECT_EQ(LogFile("chat.txt"), "from an earlier run\r\n\r\n" + Block(first) + Block(second));
}

TEST_F(OutputPanesTest, AFailedFlushThrowsAndThePaneKeepsItsLines) {
  OutputPanes broken(controls, lang, clock, dir / "missing logs");
  SetLimit(10);
  Check(ctl::kLogStatusCheckBox, true);
  Check(ctl::kLogChatCheckBox, true);
  for (int i = 1; i <= 10; ++i) {
    broken.ChatLine("chat");
    broken.StatusLog("status");
  }
  // The directory for the logs does not exist, so the eleventh chat line throws. The chat pane
  // keeps all eleven lines, and the status pane gets no report, so it stays at ten.
  EXPECT_THROW(broken.ChatLine("chat"), std::runtime_error);
  EXPECT_EQ(broken.Pane(PaneId::Chat).Lines().size(), 11u);
  EXPECT_EQ(broken.Pane(PaneId::Status).Lines().size(), 10u);
  EXPECT_THROW(broken.StatusLog("status"), std::runtime_error);
  EXPECT_EQ(broken.Pane(PaneId::Status).Lines().size(), 11u);
  // No flush creates the missing directory.
  EXPECT_FALSE(fs::exists(dir / "missing logs"));
}

TEST_F(OutputPanesTest, ClearDropsTheLinesWithoutWritingThem) {
  Check(ctl::kLogDebugCheckBox, true);
  panes.DebugLine("one");
  panes.DebugLine("two");
  // Clear writes nothing even with the debug log switch on, and it also resets the shown line
  // count.
  panes.Clear(PaneId::Debug);
  EXPECT_TRUE(Lines(PaneId::Debug).empty());
  EXPECT_EQ(panes.Pane(PaneId::Debug).ShownLineCount(), 0u);
  EXPECT_TRUE(fs::is_empty(dir / "logs"));
}

class ClearRecorder : public OutputPanes::Listener {
 public:
  void OnLineAdded(const OutputPane&, const std::string&) override {}
  // Records the control name of each cleared pane in the order the panes are cleared.
  void OnPaneCleared(const OutputPane& pane) override { cleared.push_back(pane.ControlName()); }
  std::vector<std::string> cleared;
};

TEST_F(OutputPanesTest, FlushOnExitWritesTheLoggedPanesThenEmptiesAll) {
  Check(ctl::kLogStatusCheckBox, true);
  Check(ctl::kLogDebugCheckBox, true);
  const auto status = AddNumbered(PaneId::Status, 2, "status");
  AddNumbered(PaneId::Chat, 2, "chat");
  const auto debug = AddNumbered(PaneId::Debug, 3, "debug");
  ClearRecorder recorder;
  panes.AddListener(&recorder);
  panes.FlushOnExit();
  panes.RemoveListener(&recorder);

  // Only the panes whose log switch is on are written; chat is still cleared, and the panes are
  // cleared in the order status, chat, debug.
  EXPECT_EQ(LogFile("status.txt"), Block(status));
  EXPECT_FALSE(LogExists("chat.txt"));
  EXPECT_EQ(LogFile("log.txt"), Block(debug));
  EXPECT_EQ(recorder.cleared, (std::vector<std::string>{ctl::kStatusMemo, ctl::kChatMemo, ctl::kLogMemo}));
  for (PaneId id : {PaneId::Chat, PaneId::Status, PaneId::Debug}) {
    EXPECT_TRUE(Lines(id).empty());
  }
}

TEST_F(OutputPanesTest, FlushOnExitWritesStatusThenChatThenDebug) {
  Check(ctl::kLogStatusCheckBox, true);
  Check(ctl::kLogChatCheckBox, true);
  Check(ctl::kLogDebugCheckBox, true);
  panes.StatusLog("status");
  panes.ChatLine("chat");
  panes.DebugLine("debug");
  // A chat log that cannot be opened stops the exit flush after the status
  // pane and before the debug pane, and no pane loses its lines.
  fs::create_directory(dir / "logs" / "chat.txt");
  EXPECT_THROW(panes.FlushOnExit(), std::runtime_error);
  EXPECT_EQ(LogFile("status.txt"), Block({std::string(kStamp) + "status"}));
  EXPECT_FALSE(LogExists("log.txt"));
  EXPECT_EQ(Lines(PaneId::Chat).size(), 1u);
  EXPECT_EQ(Lines(PaneId::Debug).size(), 1u);
}

TEST_F(OutputPanesTest, ALineHoldingALineBreakCountsTwiceForTheLimit) {
  SetLimit(10);
  Check(ctl::kTimestampsCheckBox, false);
  for (int i = 0; i < 5; ++i) {
    panes.ChatLine("first half\r\nsecond half");
  }
  EXPECT_EQ(Lines(PaneId::Chat).size(), 5u);
  // The shown line count counts the CR LF, so five such lines take the whole limit of ten.
  EXPECT_EQ(panes.Pane(PaneId::Chat).ShownLineCount(), 10u);
  panes.ChatLine("one more");
  // The next line is the eleventh shown line; with no log switch on, the pane is emptied.
  EXPECT_TRUE(Lines(PaneId::Chat).empty());
}

}  // namespace
}  // namespace varnek
