// The window over the real core: bindings in both directions, the enabling
// rules, the typed-character filters, the list menu, the user list with its
// menu and sorting, the language reload and the update check.

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <set>
#include <string>

#include "core/model/ControlNames.h"
#include "core/model/Pages.h"
#include "core/text/Product.h"
#include "core/users/UserRecord.h"
#include "gui/WindowFixture.h"

namespace varnek::test {
namespace {

constexpr int kClientSettingsPage = PageNumber(Page::ClientSettings);
constexpr int kHubSettingsPage = PageNumber(Page::HubSettings);
constexpr int kFirstDetectionsPage = PageNumber(Page::FirstDetections);
constexpr int kSecondDetectionsPage = PageNumber(Page::SecondDetections);
constexpr int kHubChatPage = PageNumber(Page::HubChat);

// A click on a check box's indicator, where a click toggles it whatever the
// width of the cell it sits in.
void ClickCheckBox(QCheckBox* box) {
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

QAction* Item(QMenu& menu, const char* name) {
  return menu.findChild<QAction*>(Q(name));
}

QString Cell(const QTableView* view, int row, int column) {
  return view->model()->index(row, column).data().toString();
}

// A client of a hub, as it presents itself.
std::string MyInfo(const std::string& nick, const std::string& description) {
  return "$MyINFO $ALL " + nick + " " + description + "<++ V:0.706,M:A,H:1/0/0,S:3>$ $DSL\x01$" + nick +
         "@example.invalid$12345$|";
}

// Controls that the window shows in another way than as a widget of their
// own name: the frame's size, the bot's ADC private ID and the code page in
// effect for the hub, the tray icon, the two colours (chosen in a
// dialog opened on demand), the hidden operator list and the list menu's
// items, which are made when a list's menu first opens.
const QStringList kControlsWithoutWidget = {QStringLiteral("MainFormWidth"),
                                            QStringLiteral("AdcPid"),
                                            QStringLiteral("HubCodePage"),
                                            QStringLiteral("MainFormHeight"),
                                            QStringLiteral("ClientCoolTrayIcon"),
                                            QStringLiteral("ChatFontColorDialog"),
                                            QStringLiteral("ChatColorDialog"),
                                            QStringLiteral("OpsListBox"),
                                            QStringLiteral("AddPopup"),
                                            QStringLiteral("EditPopup"),
                                            QStringLiteral("DeletePopup"),
                                            QStringLiteral("CopyPopup"),
                                            QStringLiteral("SelectPopup"),
                                            QStringLiteral("ClearPopup"),
                                            QStringLiteral("ScrollPopup"),
                                            QStringLiteral("UserListColumnWidths"),
                                            QStringLiteral("UserListColumnOrder"),
                                            QStringLiteral("ChatSplitterPosition")};

// Names the window gives to objects that are no control: Qt's own parts (the
// tab bar's scroll buttons, a layout) and the menus that hold menu items.
const QStringList kNamesWithoutControl = {QStringLiteral("_layout"), QStringLiteral("ScrollLeftButton"),
                                          QStringLiteral("ScrollRightButton"), QStringLiteral("OpPopupMenu"),
                                          QStringLiteral("TrayPopupMenu")};

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The binder skips a widget whose name no control carries, and a control
  // without its widget is never shown: both directions are checked here.
  void EveryControlHasItsWidgetAndEveryNamedWidgetItsControl() {
    // Each case except the two _data slots builds its own WindowFixture, so settings, widgets and
    // fakes start fresh for every case.
    WindowFixture f;
    QVERIFY(f.exposed);
    // findChildren searches the whole tree of children but leaves out the window itself, so the
    // window is put in front by hand to have its own name checked too.
    QList<QObject*> objects = f.window->findChildren<QObject*>();
    objects.prepend(f.window.get());
    std::set<std::string> named;
    QStringList strays;
    for (const QObject* object : objects) {
      const std::string name = object->objectName().toStdString();
      // Unnamed objects, Qt's internal parts whose names start with qt_, and the names listed
      // above are not expected to match any control.
      if (name.empty() || name.starts_with("qt_") || kNamesWithoutControl.contains(object->objectName())) {
        continue;
      }
      // Each accepted name is remembered so that the second loop can look controls up by widget
      // name.
      named.insert(name);
      if (f.bot->Controls().Find(name) == nullptr) {
        strays << object->objectName();
      }
    }
    // The reverse direction: every control must have a widget of its name, unless the list above
    // excuses it.
    QStringList missing;
    for (const Control& control : f.bot->Controls().All()) {
      if (!named.contains(control.Name()) && !kControlsWithoutWidget.contains(Q(control.Name()))) {
        missing << Q(control.Name());
      }
    }
    // Both lists are checked only after both loops, so one failure names every stray and every
    // missing control at once.
    QVERIFY2(strays.isEmpty(), qPrintable("widgets named after no control: " + strays.join(u' ')));
    QVERIFY2(missing.isEmpty(), qPrintable("controls without a widget: " + missing.join(u' ')));
  }

  void ClickOnSwitchChangesControlAndRunsItsReaction() {
    WindowFixture f;
    QVERIFY(f.exposed);
    // The switch and its dependants sit on the first detections page, which is shown before the
    // click.
    f.ShowPage(kFirstDetectionsPage);
    auto* kick = f.Find<QCheckBox>(ctl::kKickFakeCheckBox);
    auto* command = f.Find<QLineEdit>(ctl::kKickFakeCommandEdit);
    auto* raw = f.Find<QCheckBox>(ctl::kRawFakeCheckBox);
    QVERIFY(kick && command && raw);
    // Preconditions from the default settings: the switch starts off and its command edit starts
    // disabled.
    QVERIFY(!f.control(ctl::kKickFakeCheckBox).Checked());
    QVERIFY(!command->isEnabled());

    // One click turns the control on, and its reaction enables both the command edit and the raw
    // switch.
    ClickCheckBox(kick);
    QVERIFY(f.control(ctl::kKickFakeCheckBox).Checked());
    QVERIFY(command->isEnabled());
    QVERIFY(raw->isEnabled());

    // A second click turns the control off again and disables both dependants, so the reaction
    // works in both directions.
    ClickCheckBox(kick);
    QVERIFY(!f.control(ctl::kKickFakeCheckBox).Checked());
    QVERIFY(!command->isEnabled());
    QVERIFY(!raw->isEnabled());
  }

  void ProgramChangesShowInWidgets() {
    WindowFixture f;
    auto* username = f.Find<QLineEdit>(ctl::kUsernameEdit);
    auto* hubs = f.Find<QSpinBox>(ctl::kUserHubsSpinEdit);
    auto* proxy = f.Find<QCheckBox>(ctl::kKickProxyCheckBox);
    auto* proxyCommand = f.Find<QLineEdit>(ctl::kKickProxyCommandEdit);
    QVERIFY(username && hubs && proxy && proxyCommand);

    f.control(ctl::kUsernameEdit).SetText("Bob");
    QCOMPARE(username->text(), Q("Bob"));

    Control& hubsControl = f.control(ctl::kUserHubsSpinEdit);
    // The control clamps the value itself, not only the spin box: a value 1000 above the maximum
    // reads back as the maximum from the control and from the widget.
    hubsControl.SetValue(hubsControl.Maximum() + 1000);
    QCOMPARE(hubsControl.Value(), hubsControl.Maximum());
    QCOMPARE(hubs->value(), hubsControl.Maximum());
    // Values below the range clamp the same way, so the minimum minus 5 shows as the minimum.
    hubsControl.SetValue(hubsControl.Minimum() - 5);
    QCOMPARE(hubs->value(), hubsControl.Minimum());

    // Setting the switch from code runs the same enabling rule as a click, so the proxy command
    // edit becomes enabled.
    f.control(ctl::kKickProxyCheckBox).SetChecked(true);
    QVERIFY(proxy->isChecked());
    QVERIFY(proxyCommand->isEnabled());
  }

  void TypingWritesTheControl() {
    WindowFixture f;
    auto* username = f.Find<QLineEdit>(ctl::kUsernameEdit);
    auto* memo = f.Find<QPlainTextEdit>(ctl::kBotMessageMemo);
    QVERIFY(username && memo);

    // Typing "Bobby" and then Backspace leaves "Bobb", so each key event reaches the control, not
    // only the text at the end.
    QTest::keyClicks(username, Q("Bobby"));
    QTest::keyClick(username, Qt::Key_Backspace);
    QCOMPARE(f.Text(ctl::kUsernameEdit), Q("Bobb"));

    // The memo keeps CR LF line breaks, as the settings file and the hub do,
    // and refuses the protocol's separators.
    f.control(ctl::kMessageCheckBox).SetChecked(true);
    // The message switch, set just above, enables the memo so that it takes keys; the memo is
    // emptied so the comparison sees only the typed text.
    f.control(ctl::kBotMessageMemo).SetText("");
    // Trace: "Go$ away" loses the $ and gives "Go away", Return adds CR LF, and "no|w" loses the |
    // and gives "now", which together make "Go away\r\nnow".
    QTest::keyClicks(memo, Q("Go$ away"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, Q("no|w"));
    QCOMPARE(f.Text(ctl::kBotMessageMemo), Q("Go away\r\nnow"));
  }

  // Length limits hold for typing only: a longer value from the file or
  // from the program shows whole, typing can shorten it but not grow it, and
  // setting the limit never moves the cursor the operator is typing at.
  void LengthLimitsApplyToTypingOnly() {
    // Both values are longer than the edits' limits, so each refuses the first key typed after
    // them.
    const std::string password(40, 'p');
    const std::string message(1200, 'm');
    // The fixture is given the settings file's content, written with the file's CR LF line ends.
    WindowFixture f("[Settings]\r\nPassword=" + password + "\r\nMessage=" + message + "\r\nonMessage=1\r\n");
    auto* passwordEdit = f.Find<QLineEdit>(ctl::kPasswordEdit);
    auto* username = f.Find<QLineEdit>(ctl::kUsernameEdit);
    auto* opChat = f.Find<QLineEdit>(ctl::kOpChatEdit);
    auto* memo = f.Find<QPlainTextEdit>(ctl::kBotMessageMemo);
    QVERIFY(passwordEdit && username && opChat && memo);

    QCOMPARE(passwordEdit->text(), Q(password));
    QCOMPARE(f.Text(ctl::kPasswordEdit), Q(password));
    QCOMPARE(memo->toPlainText(), Q(message));
    // end(false) moves the cursor to the end without selecting, so the X is an insertion and
    // replaces no selection.
    passwordEdit->end(false);
    QTest::keyClick(passwordEdit, Qt::Key_X);
    QCOMPARE(f.Text(ctl::kPasswordEdit), Q(password));
    // Backspace shortens the text from 40 to 39 characters, yet the X after it is still refused
    // because 39 is still over the limit; the expected text is therefore 39 p's, which is
    // password.substr(1).
    QTest::keyClick(passwordEdit, Qt::Key_Backspace);
    QTest::keyClick(passwordEdit, Qt::Key_X);
    QCOMPARE(f.Text(ctl::kPasswordEdit), Q(password.substr(1)));
    // The memo behaves the same: with the cursor at the end of its 1200 characters, one more key
    // is refused.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_X);
    QCOMPARE(f.Text(ctl::kBotMessageMemo), Q(message));

    // The nick starts empty, as TypingWritesTheControl also shows; of 40 typed u's only 35 are
    // kept, and the control and the widget agree on that.
    QTest::keyClicks(username, Q(std::string(40, 'u')));
    QCOMPARE(f.Text(ctl::kUsernameEdit), Q(std::string(35, 'u')));
    QCOMPARE(username->text(), Q(std::string(35, 'u')));

    const std::string nick(60, 'n');
    f.control(ctl::kOpChatEdit).SetText(nick);  // taken from the user list
    // A 60-character nick set from code shows whole in the op chat edit, whatever that edit's
    // typing limit is.
    QCOMPARE(opChat->text(), Q(nick));

    // Applying the limit must not move the cursor: with "abcd" and the cursor at 2, typing XY
    // inserts in the middle and gives "abXYcd".
    f.control(ctl::kUsernameEdit).SetText("abcd");
    username->setCursorPosition(2);
    QTest::keyClicks(username, Q("XY"));
    QCOMPARE(f.Text(ctl::kUsernameEdit), Q("abXYcd"));
  }

  void PagesFollowPageControlBothWays() {
    WindowFixture f;
    auto* load = f.Find<QPushButton>(ctl::kLoadCommandsButton);
    auto* loadRaw = f.Find<QPushButton>(ctl::kLoadRawCommandsButton);
    QVERIFY(load && loadRaw);

    // The control drives the tab widget: value 3 selects tab 3.
    f.control(ctl::kPageControl).SetValue(3);
    QCOMPARE(f.window->Pages()->currentIndex(), 3);
    // The other way round, showing a page writes its index back into the page control.
    f.ShowPage(kSecondDetectionsPage);
    QCOMPARE(f.control(ctl::kPageControl).Value(), kSecondDetectionsPage);

    // The two load buttons are visible only on the two detection pages; the page number is the
    // failure message, so a wrong page is named.
    for (int page = 0; page < f.window->Pages()->count(); ++page) {
      f.ShowPage(page);
      const bool detectionPage = page == kFirstDetectionsPage || page == kSecondDetectionsPage;
      QVERIFY2(load->isVisible() == detectionPage, qPrintable(QString::number(page)));
      QVERIFY2(loadRaw->isVisible() == detectionPage, qPrintable(QString::number(page)));
    }
  }

  // The page numbers are stored in Varnek.ini: each number keeps its page.
  void EveryPageSitsAtItsNumber() {
    WindowFixture f;
    const struct {
      Page page;
      const char* sheet;
    } expected[] = {
        {Page::UserSettings, ctl::kUserSettingsTabSheet},
        {Page::ClientSettings, ctl::kClientSettingsTabSheet},
        {Page::HubSettings, ctl::kHubSettingsTabSheet},
        {Page::CommandSettings, ctl::kCommandSettingsTabSheet},
        {Page::DetectionSettings, ctl::kDetectionSettingsTabSheet},
        {Page::FirstDetections, ctl::kaDetectionsTabSheet},
        {Page::SecondDetections, ctl::kbDetectionsTabSheet},
        {Page::HubChat, ctl::kHubChatTabSheet},
        {Page::Statistics, ctl::kStatisticsTabSheet},
        {Page::Status, ctl::kStatusTabSheet},
        {Page::Log, ctl::kLogTabSheet},
        {Page::About, ctl::kAboutTabSheet},
    };
    // The tab count and the table's row count must both equal kPageCount, so a page added without
    // a row here makes this case fail.
    QCOMPARE(f.window->Pages()->count(), kPageCount);
    QCOMPARE(std::size(expected), static_cast<std::size_t>(kPageCount));
    for (const auto& row : expected) {
      // Each page's widget is looked up at the number of its enum value and compared by object
      // name, the name that controls are matched against.
      QCOMPARE(f.window->Pages()->widget(PageNumber(row.page))->objectName(), Q(row.sheet));
    }
  }

  void EnablingRulesHoldRightAfterLoad() {
    // The table below is the enabled state that each named widget must have straight after these
    // settings are loaded, before anything is clicked.
    WindowFixture f("[Settings]\r\nKickLimit=1\r\nBelow=0\r\nKickUserHubs=1\r\nonAutosave=0\r\n");
    const struct {
      const char* widget;
      bool enabled;
    } expected[] = {
        {ctl::kKickLimitCommandEdit, true},    {ctl::kRawLimitCheckBox, true},     {ctl::kKickLimitBelowCheckBox, true},
        {ctl::kKickLimitBelowSpinEdit, false}, {ctl::kUserHubsSpinEdit, true},     {ctl::kRegHubsSpinEdit, false},
        {ctl::kOpHubsSpinEdit, false},         {ctl::kKickHubsCommandEdit, true},  {ctl::kRawHubsCheckBox, true},
        {ctl::kAutosaveSpinEdit, false},       {ctl::kKickFakeCommandEdit, false}, {ctl::kTryInfoSpinEdit, true},
    };
    // The widget's name is the failure message, so the first mismatch is named.
    for (const auto& row : expected) {
      auto* widget = f.Find(row.widget);
      QVERIFY2(widget != nullptr, row.widget);
      QVERIFY2(widget->isEnabled() == row.enabled, row.widget);
    }

    // A later load (the reload after an unexpected error) under the bound
    // window moves the widgets along.
    f.dir.WriteFile("Varnek.ini", "[Settings]\r\nKickLimit=0\r\nBelow=1\r\nonAutosave=1\r\n");
    // The load is done through bot->Run and the checks follow directly after it: KickLimit=0
    // disables the limit command, Below=1 checks the below switch while its spin edit stays
    // disabled, the user hubs spin edit is disabled once KickUserHubs is no longer in the file,
    // and onAutosave=1 enables the autosave spin edit.
    f.bot->Run([&f] { f.bot->Settings().Load(); });
    QVERIFY(!f.Find(ctl::kKickLimitCommandEdit)->isEnabled());
    QVERIFY(!f.Find(ctl::kKickLimitBelowSpinEdit)->isEnabled());
    QVERIFY(f.Find<QCheckBox>(ctl::kKickLimitBelowCheckBox)->isChecked());
    QVERIFY(!f.Find(ctl::kUserHubsSpinEdit)->isEnabled());
    QVERIFY(f.Find(ctl::kAutosaveSpinEdit)->isEnabled());
  }

  // Each row gives the page to show, the edit's object name, the keys typed and the text that must
  // remain: the nick drops blanks, | and $; the description keeps blanks but drops | and $; the
  // host drops blanks; the port drops letters.
  void TypedFiltersDropRefusedKeys_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("nick") << 0 << Q(ctl::kUsernameEdit) << Q("a b|c$d") << Q("abcd");
    QTest::newRow("description") << 0 << Q(ctl::kDescriptionEdit) << Q("a b|c$d") << Q("a bcd");
    QTest::newRow("host") << kHubSettingsPage << Q(ctl::kHubIpEdit) << Q("hub .example") << Q("hub.example");
    QTest::newRow("port") << kHubSettingsPage << Q(ctl::kHubPortEdit) << Q("12ab3") << Q("123");
  }

  void TypedFiltersDropRefusedKeys() {
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    WindowFixture f;
    // The page holding the field is shown first, since the host and port edits sit on the hub
    // settings page.
    f.ShowPage(page);
    auto* edit = f.Find<QLineEdit>(field.toLatin1().constData());
    QVERIFY(edit);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), kept);
    // The widget and the control must both hold the filtered text, so the filter stops the key
    // itself rather than only the write to the control.
    QCOMPARE(f.Text(field.toStdString()), kept);
  }

  void TemplateFilterFollowsRawSwitch() {
    WindowFixture f;
    f.ShowPage(kFirstDetectionsPage);
    auto* command = f.Find<QLineEdit>(ctl::kKickFakeCommandEdit);
    auto* raw = f.Find<QCheckBox>(ctl::kRawFakeCheckBox);
    QVERIFY(command && raw);
    f.control(ctl::kKickFakeCheckBox).SetChecked(true);
    // The switch is turned on so that the command edit is enabled, and the edit is emptied so the
    // trace starts from nothing.
    f.control(ctl::kKickFakeCommandEdit).SetText("");

    // With raw off, $ and | are dropped: "$a|" leaves "a".
    QTest::keyClicks(command, Q("$a|"));
    QCOMPARE(f.Text(ctl::kKickFakeCommandEdit), Q("a"));
    ClickCheckBox(raw);
    QVERIFY(f.control(ctl::kRawFakeCheckBox).Checked());
    // With raw on, both separators pass, so "$b|" is appended whole and the text becomes "a$b|".
    QTest::keyClicks(command, Q("$b|"));
    QCOMPARE(f.Text(ctl::kKickFakeCommandEdit), Q("a$b|"));
    // Switching raw off again refuses further separators but keeps the typed.
    ClickCheckBox(raw);
    // The | of "|c" is dropped and only c is added, while the separators typed earlier stay,
    // giving "a$b|c".
    QTest::keyClicks(command, Q("|c"));
    QCOMPARE(f.Text(ctl::kKickFakeCommandEdit), Q("a$b|c"));
  }

  void PastedTextIsNotFiltered() {
    WindowFixture f;
    auto* username = f.Find<QLineEdit>(ctl::kUsernameEdit);
    QVERIFY(username);
    // The clipboard text holds a blank, | and $, all of which typing into the nick would drop;
    // paste keeps them, so the filter acts on key presses only.
    QApplication::clipboard()->setText(Q("x| y$"));
    username->setFocus();
    username->paste();
    QCOMPARE(f.Text(ctl::kUsernameEdit), Q("x| y$"));
  }

  void ListMenuAddsEditsAndDeletes() {
    WindowFixture f;
    f.ShowPage(kSecondDetectionsPage);
    auto* view = f.Find<QTableView>(ctl::kKickNickListView);
    QVERIFY(view);
    // The model behind the view; its row count before any change is the baseline for every check
    // below.
    StringListModel& list = f.bot->Controls().List(ctl::kKickNickListView);
    const int before = list.Count();
    FakeDialogs& dialogs = f.fakes.dialogs;
    // Written by the menu callbacks; it starts true so that the first check proves the menu turned
    // it off.
    bool editEnabled = true;
    // While the menu is open, reads whether Edit is enabled and then triggers Add, which asks for
    // a pattern through the fake input dialog.
    auto add = [&](QMenu& menu) {
      editEnabled = Item(menu, ctl::kEditPopup)->isEnabled();
      Item(menu, ctl::kAddPopup)->trigger();
    };

    // A blank is refused in a nick pattern: a warning, and nothing added.
    dialogs.inputAnswers = {"a b"};
    // On this first open Edit is disabled; the answer "a b" holds a blank, so after one input
    // dialog with the Varnek title and the Nick pattern prompt comes one warning, and the list
    // keeps its count.
    QVERIFY(f.WithContextMenu(view, add));
    QVERIFY(!editEnabled);
    QCOMPARE(dialogs.inputs.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(dialogs.inputs[0].title), Q("Varnek"));
    QCOMPARE(QString::fromStdString(dialogs.inputs[0].prompt), Q("Nick pattern"));
    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    QVERIFY(dialogs.messages[0].kind == DialogKind::Warning);
    QVERIFY(dialogs.messages[0].text.ends_with(": $ |"));
    QCOMPARE(list.Count(), before);

    // A valid pattern is appended as the last row, at index before.
    dialogs.inputAnswers = {"*bot*"};
    QVERIFY(f.WithContextMenu(view, add));
    QCOMPARE(view->model()->rowCount(), before + 1);
    QCOMPARE(Cell(view, before, 0), Q("*bot*"));

    // Edit offers the selected row's text and replaces it.
    view->selectRow(before);
    dialogs.inputAnswers = {"*robot*"};
    QVERIFY(f.WithContextMenu(view, [&](QMenu& menu) {
      editEnabled = Item(menu, ctl::kEditPopup)->isEnabled();
      Item(menu, ctl::kEditPopup)->trigger();
    }));
    QVERIFY(editEnabled);
    QCOMPARE(QString::fromStdString(dialogs.inputs.back().initial), Q("*bot*"));
    QCOMPARE(Cell(view, before, 0), Q("*robot*"));

    // The Delete key removes the selected row without the menu; the window is activated and the
    // view focused first, because key events go to the focused widget of the active window.
    view->selectRow(before);
    QVERIFY(f.Activate());
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(list.Count(), before);
    QCOMPARE(view->model()->rowCount(), before);

    // The menu acts on the list it was opened on, with that list's rule.
    auto* descriptions = f.Find<QTableView>(ctl::kKickDescriptionListView);
    QVERIFY(descriptions);
    dialogs.inputAnswers = {"a b"};
    // On the description list the same "a b" is accepted under that list's own rule and lands in
    // that list, while the nick list keeps its count.
    QVERIFY(f.WithContextMenu(descriptions, add));
    QCOMPARE(QString::fromStdString(f.bot->Controls().List(ctl::kKickDescriptionListView).Rows().back()), Q("a b"));
    QCOMPARE(list.Count(), before);
  }

  void UserListShowsUsersAndEnablesItsMenu() {
    WindowFixture f;
    // Guard is the bot's nick, which comes back as the sender of the private message below.
    f.LogIn("Guard");
    f.ShowPage(kHubChatPage);
    auto* view = f.Find<QTableView>(ctl::kUserListView);
    QVERIFY(view);
    f.Receive(MyInfo("alice", "sharing") + MyInfo("bob", "music"));
    // Compared with the bot's own user count rather than a fixed number, so the view shows exactly
    // the users the bot holds.
    QCOMPARE(view->model()->rowCount(), f.bot->Users().Count());
    // FindUser gives a row index, negative when the nick is absent; the same index is used as the
    // view's row, so the rows follow the user list's order.
    const int alice = f.bot->Users().FindUser("alice");
    QVERIFY(alice >= 0);
    QCOMPARE(Cell(view, alice, static_cast<int>(UserColumn::Description)), Q("sharing"));
    QCOMPARE(Cell(view, alice, static_cast<int>(UserColumn::Email)), Q("alice@example.invalid"));

    // The defaults are the opposite of what the first read must find, so each value checked below
    // is proven to come from the menu.
    struct States {
      bool ip = true, pm = true, kick = false;
    } states;
    auto read = [&states](QMenu& menu) {
      states = {Item(menu, ctl::kIpUserPopup)->isEnabled(), Item(menu, ctl::kPmUserPopup)->isEnabled(),
                Item(menu, ctl::kKickUserPopup)->isEnabled()};
    };
    view->selectRow(alice);
    QVERIFY(f.WithContextMenu(view, read));
    QVERIFY(!states.ip);  // no IP known yet
    QVERIFY(!states.pm);  // the command line is empty
    QVERIFY(states.kick);

    // Once the hub reports alice's address, her IP cell fills in, and the IP item is enabled on
    // the next open.
    f.Receive("$UserIP alice 10.1.2.3|");
    QCOMPARE(Cell(view, alice, static_cast<int>(UserColumn::Ip)), Q("10.1.2.3"));
    // With text in the send memo the PM item is enabled; triggering it writes to the transport a
    // private message to alice from Guard that carries that text.
    f.control(ctl::kSendMemo).SetText("hello");
    view->selectRow(alice);
    QVERIFY(f.WithContextMenu(view, [&](QMenu& menu) {
      read(menu);
      Item(menu, ctl::kPmUserPopup)->trigger();
    }));
    QVERIFY(states.ip);
    QVERIFY(states.pm);
    QCOMPARE(QString::fromStdString(f.fakes.transport.AllWritten()), Q("$To: alice From: Guard $<Guard> hello|"));

    // With no row selected the kick item is disabled.
    view->clearSelection();
    QVERIFY(f.WithContextMenu(view, read));
    QVERIFY(!states.kick);
  }

  void HeaderClickSortsTheUserList() {
    WindowFixture f;
    f.LogIn("Guard");
    f.ShowPage(kHubChatPage);
    auto* view = f.Find<QTableView>(ctl::kUserListView);
    QVERIFY(view);
    // The nicks arrive as zed, Alice, bob with descriptions aaa, ccc, bbb, so sorting by the two
    // columns gives two different orders.
    f.Receive(MyInfo("zed", "aaa") + MyInfo("Alice", "ccc") + MyInfo("bob", "bbb"));
    QCOMPARE(view->model()->rowCount(), 3);
    QHeaderView* header = view->horizontalHeader();
    // Clicks the middle of a header section in viewport coordinates, then lets pending events run
    // so the sort is done before the next read.
    auto clickTitle = [header](int column) {
      const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
      QCoreApplication::processEvents();
    };
    // Reads one column's texts in model row order, so the test sees the order the model itself
    // holds after sorting.
    auto column = [view](int index) {
      QStringList texts;
      for (int row = 0; row < view->model()->rowCount(); ++row) {
        texts << Cell(view, row, index);
      }
      return texts;
    };

    clickTitle(static_cast<int>(UserColumn::Username));
    // Sorted by name: Alice, bob, zed.
    QCOMPARE(column(0), QStringList({"Alice", "bob", "zed"}));
    clickTitle(static_cast<int>(UserColumn::Description));
    // Sorted by description (aaa, bbb, ccc); column 0 is still the one read, so the names show the
    // new row order: zed, bob, Alice.
    QCOMPARE(column(0), QStringList({"zed", "bob", "Alice"}));
  }

  void LanguageReloadRecaptionsTheWindow() {
    WindowFixture f;
    // The translation file has only two keys; every other text keeps its English caption, as
    // "Share size" below shows.
    f.dir.WriteFile("translations/Deutsch.lang",
                    "[Translations]\r\nLangConnect=Verbinden\r\nLangUsername=Benutzer\r\n");
    f.ShowPage(kClientSettingsPage);
    auto* file = f.Find<QLineEdit>(ctl::kLangFileEdit);
    auto* reload = f.Find<QPushButton>(ctl::kLangReloadButton);
    auto* connect = f.Find<QPushButton>(ctl::kConnectButton);
    auto* username = f.Find<QLabel>(ctl::kUsernameLabel);
    auto* users = f.Find<QTableView>(ctl::kUserListView);
    auto* protectedUsers = f.Find<QTableView>(ctl::kProtectedListView);
    QVERIFY(file && reload && connect && username && users && protectedUsers);
    auto title = [](const QTableView* view, int section) {
      return view->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    // English captions carry & for the Alt key, while a column title shows the same word without
    // it.
    QCOMPARE(connect->text(), Q("&Connect"));
    QCOMPARE(username->text(), Q("U&sername"));
    QCOMPARE(title(users, 0), Q("Username"));  // a title shows no Alt key

    // Replaces the file name by typing, so the keys pass through the edit and its binding, checks
    // that the control holds the name, then clicks Reload.
    auto choose = [&](const char* name) {
      file->selectAll();
      QTest::keyClicks(file, Q(name));
      QCOMPARE(f.Text(ctl::kLangFileEdit), Q(name));
      QTest::mouseClick(reload, Qt::LeftButton);
    };
    choose("Deutsch.lang");
    QCOMPARE(connect->text(), Q("Verbinden"));
    QCOMPARE(username->text(), Q("Benutzer"));
    // LangUsername serves both the label and the first title of each user table.
    QCOMPARE(title(users, 0), Q("Benutzer"));
    QCOMPARE(title(users, 1), Q("Share size"));
    // The new titles leave the column count unchanged.
    QCOMPARE(users->model()->columnCount(), kUserColumnCount);
    QCOMPARE(title(protectedUsers, 0), Q("Benutzer"));

    // A file that is not there changes nothing and says nothing.
    choose("Missing.lang");
    // For the missing file the captions stay as they were, and no dialog is shown.
    QCOMPARE(connect->text(), Q("Verbinden"));
    QCOMPARE(username->text(), Q("Benutzer"));
    QCOMPARE(title(users, 0), Q("Benutzer"));
    QVERIFY(f.fakes.dialogs.messages.empty());
  }

  void FirstShowChecksForUpdatesOnce() {
    WindowFixture f;
    // The first show has already made exactly one request, for a path ending in /version.txt.
    QCOMPARE(f.fakes.http.requests.size(), std::size_t{1});
    QVERIFY(f.fakes.http.requests[0].first.ends_with("/version.txt"));
    // Hiding and showing again makes no second request, so the check belongs to the first show
    // only.
    f.window->hide();
    f.window->show();
    QCoreApplication::processEvents();
    QCOMPARE(f.fakes.http.requests.size(), std::size_t{1});
  }

  // Columns: whether the site answers, the body it returns, the notify switch, the answer given to
  // a question, the expected text of the latest-version label, and how many questions were asked
  // and pages opened.
  void UpdateCheckOutcomes_data() {
    QTest::addColumn<bool>("reached");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("notify");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("pagesOpened");
    // Same version: the label shows it and nothing is asked. A newer version with notify on asks
    // once and opens a page only on Yes; with notify off nothing is asked. An unreachable site
    // puts the missing-file text in the label.
    QTest::newRow("same version") << true << Q(varnek::kProductVersion) << true << true << Q(varnek::kProductVersion)
                                  << 0 << 0;
    QTest::newRow("newer, declined") << true << Q("2.0.4") << true << false << Q("2.0.4") << 1 << 0;
    QTest::newRow("newer, accepted") << true << Q("2.0.4") << true << true << Q("2.0.4") << 1 << 1;
    QTest::newRow("newer, not asked") << true << Q("2.0.4") << false << true << Q("2.0.4") << 0 << 0;
    QTest::newRow("site unreachable") << false << QString() << true << true << Q("Version file is missing") << 0 << 0;
  }

  void UpdateCheckOutcomes() {
    QFETCH(bool, reached);
    QFETCH(QString, body);
    QFETCH(bool, notify);
    QFETCH(bool, yes);
    QFETCH(QString, shown);
    QFETCH(int, questions);
    QFETCH(int, pagesOpened);
    WindowFixture f;
    f.ShowPage(kClientSettingsPage);
    auto* notifyBox = f.Find<QCheckBox>(ctl::kUpdatesNotifyCheckBox);
    auto* latest = f.Find<QLabel>(ctl::kLatestLabel);
    auto* check = f.Find<QPushButton>(ctl::kVersionButton);
    QVERIFY(notifyBox && latest && check);
    // Before any check the label shows the placeholder x.x.x.
    QCOMPARE(latest->text(), Q("x.x.x"));
    // The switch is clicked only when it differs from the row, so the row's notify state holds
    // whatever the default is.
    if (notifyBox->isChecked() != notify) {
      ClickCheckBox(notifyBox);
    }
    // A reached site returns the body; otherwise the fake reports a connection failure and no
    // body.
    HttpResult result;
    if (reached) {
      result.body = body.toStdString();
    } else {
      result.failure = HttpFailure::Connection;
    }
    f.fakes.http.result = result;
    // One queued answer is enough, since no row expects more than one question.
    f.fakes.dialogs.answers = {yes ? DialogAnswer::Yes : DialogAnswer::No};

    QTest::mouseClick(check, Qt::LeftButton);
    QCOMPARE(latest->text(), shown);
    int asked = 0;
    // Every message shown must be the update question and must mention Varnek; counting them gives
    // the number of questions asked.
    for (const FakeDialogs::Message& message : f.fakes.dialogs.messages) {
      QVERIFY(message.question == Question::Update);
      QVERIFY(message.text.find("Varnek") != std::string::npos);
      ++asked;
    }
    QCOMPARE(asked, questions);
    // Each page opened is a URL handed to the fake shell.
    QCOMPARE(static_cast<int>(f.fakes.shell.urls.size()), pagesOpened);
  }
};

// Runs every test slot of WindowTest under the given command-line options and returns the result
// of QTest::qExec, zero when all cases pass.
int RunWindowTests(int argc, char** argv) {
  WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace varnek::test

#include "WindowTest.moc"
