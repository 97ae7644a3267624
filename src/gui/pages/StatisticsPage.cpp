// Page 8: the clock, the uptimes and the count of every protocol command the
// bot has received and sent. The timer rewrites the labels every second.

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstddef>
#include <span>

#include "core/BotActions.h"
#include "core/model/ControlNames.h"
#include "core/model/ProtocolCounters.h"
#include "gui/PageKit.h"
#include "gui/pages/PageLayout.h"

namespace varnek {
namespace {

// Room between the counter columns, so one column's numbers never run into
// the next column's names.
constexpr int kColumnGap = 24;

// Each column is at least this wide, so the columns stay still while the
// counts grow; five of them and their gaps fit the window's least width.
constexpr int kColumnWidth = 150;

// The received commands take three columns and the sent ones two, so that
// the counters stay short enough for the last remote commands and the
// Clear button to show without scrolling at the window's first size.
constexpr int kReceivedColumns = 3;
constexpr int kSentColumns = 2;

// The statistics page shows the last five remote commands.
constexpr int kRecentCommandLines = 5;

QLabel* Heading(PageKit& kit, QWidget* page, const char* name) {
  QLabel* label = kit.Label(page, name);
  QFont bold;  // only the weight is set: the rest follows the window's font
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

// Places the counters' labels under a heading, top to bottom and then in
// the next column, in table order, from the grid's column given on.
template <typename Counter>
void AddCounterColumns(PageKit& kit, QWidget* page, QGridLayout* grid, const char* heading,
                       std::span<const CounterRow<Counter>> rows, int firstColumn, int columns) {
  grid->addWidget(Heading(kit, page, heading), 0, firstColumn, 1, columns);
  const std::size_t perColumn = (rows.size() + columns - 1) / columns;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    grid->addWidget(kit.Label(page, rows[index].label), 1 + static_cast<int>(index % perColumn),
                    firstColumn + static_cast<int>(index / perColumn));
  }
}

QGridLayout* BuildCounters(PageKit& kit, QWidget* page) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(kColumnGap);
  grid->setVerticalSpacing(4);
  AddCounterColumns(kit, page, grid, ctl::kReceivedLabel,
                    std::span<const CounterRow<ReceivedCounter>>(kReceivedCounterRows), 0, kReceivedColumns);
  AddCounterColumns(kit, page, grid, ctl::kSentLabel, std::span<const CounterRow<SentCounter>>(kSentCounterRows),
                    kReceivedColumns, kSentColumns);
  for (int column = 0; column < kReceivedColumns + kSentColumns; ++column) {
    grid->setColumnMinimumWidth(column, kColumnWidth);
  }
  grid->setColumnStretch(kReceivedColumns + kSentColumns, 1);
  return grid;
}

}  // namespace

QWidget* BuildStatisticsPage(PageKit& kit) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(ctl::kStatisticsTabSheet));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(kGap, kGap, kGap, kGap);
  column->setSpacing(4);
  for (const char* name : {ctl::kLocalTimeLabel, ctl::kUptimeLabel, ctl::kSystemUptimeLabel, ctl::kDetectionsLabel,
                           ctl::kKicksNotCarriedOutLabel}) {
    column->addWidget(kit.Label(page, name));
  }
  column->addSpacing(kGap);
  auto* line = new QFrame(page);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  column->addWidget(line);
  column->addSpacing(kGap);
  column->addLayout(BuildCounters(kit, page));
  column->addSpacing(kGap);
  // Who commanded the bot lately: the command log's last lines of this run.
  column->addWidget(Heading(kit, page, ctl::kLastCommandsLabel));
  QPlainTextEdit* commands = kit.Memo(page, ctl::kLastCommandsMemo);
  commands->setReadOnly(true);
  commands->setLineWrapMode(QPlainTextEdit::NoWrap);
  commands->setMaximumHeight(commands->fontMetrics().lineSpacing() * kRecentCommandLines + 2 * commands->frameWidth() +
                             kGap);
  column->addWidget(commands);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(kit.Button(page, ctl::kClearStatisticsButton, [&kit] { kit.bot.ClearStatistics(); }));
  column->addLayout(bottom);
  // What the window has beyond the page's height stays below it, so the
  // lines above keep their spacing.
  column->addStretch(1);
  return page;
}

}  // namespace varnek
