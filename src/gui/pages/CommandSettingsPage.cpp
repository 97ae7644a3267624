// Page 3: who may give the bot commands, with which trigger and rank, and how
// many users a pattern may find before the bot asks.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "core/BotActions.h"
#include "core/model/ControlNames.h"
#include "gui/PageKit.h"
#include "gui/pages/PageLayout.h"

namespace varnek {
namespace {

constexpr int kAllowedColumnWidth = 200;

QHBoxLayout* LabelledRow(PageKit& kit, QWidget* parent, const char* labelName, QWidget* field) {
  QLabel* label = kit.Label(parent, labelName);
  label->setBuddy(field);
  auto* row = new QHBoxLayout;
  row->setSpacing(kGap);
  row->addWidget(label);
  row->addWidget(field);
  row->addStretch(1);
  return row;
}

QGroupBox* BuildMassKickGroup(PageKit& kit, QWidget* page) {
  QGroupBox* group = kit.Group(page, ctl::kMassKickGroupBox);
  QVBoxLayout* column = ColumnIn(group);
  column->addLayout(LabelledRow(kit, group, ctl::kMassKickUsersLabel, kit.Spin(group, ctl::kMassKickUsersSpinEdit)));
  column->addLayout(
      LabelledRow(kit, group, ctl::kMassKickPercentLabel, kit.Spin(group, ctl::kMassKickPercentSpinEdit)));
  return group;
}

}  // namespace

QWidget* BuildCommandSettingsPage(PageKit& kit) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(ctl::kCommandSettingsTabSheet));
  auto* grid = GridIn(page);

  grid->addLayout(LabelledRow(kit, page, ctl::kTriggerLabel, kit.Combo(page, ctl::kTriggerComboBox)), 0, 0, 1, 2);
  grid->addWidget(kit.Check(page, ctl::kCmdOpsCheckBox), 1, 0, 1, 2);
  grid->addWidget(kit.Check(page, ctl::kAllowedCheckBox), 2, 0);
  QTableView* allowed = kit.PatternList(page, ctl::kAllowedListView, kAllowedColumnWidth);
  FitToColumn(allowed, kAllowedColumnWidth);
  grid->addWidget(allowed, 3, 0);
  // The masters beside the allowed users: both lists say who commands.
  QTableView* masters = kit.PatternList(page, ctl::kMasterListView, kAllowedColumnWidth);
  FitToColumn(masters, kAllowedColumnWidth);
  QLabel* mastersLabel = kit.Label(page, ctl::kMasterLabel);
  mastersLabel->setBuddy(masters);
  grid->addWidget(mastersLabel, 2, 1);
  grid->addWidget(masters, 3, 1);
  grid->setRowStretch(3, 1);

  auto* guard = new QVBoxLayout;
  guard->setSpacing(kGap);
  guard->addWidget(BuildMassKickGroup(kit, page));
  auto* ranks = new QHBoxLayout;
  ranks->addWidget(kit.Button(page, ctl::kRecommendedRanksButton, [&kit] { kit.bot.ApplyRecommendedRanks(); }));
  ranks->addStretch(1);
  guard->addLayout(ranks);
  guard->addStretch(1);
  grid->addLayout(guard, 1, 2, 3, 1);
  grid->setColumnStretch(3, 1);
  return page;
}

}  // namespace varnek
