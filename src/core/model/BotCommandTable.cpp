/*
 * Holds the fixed table of bot commands in the order in which a text is tested against them, plus
 * a separate keyword order for the help text. Small constexpr builders (Switch, Value, List, Add,
 * Delete, MastersOnly) fill each row's kind, target control, reply message and help layout.
 * Compile-time checks tie the table to itself and to the detection table: keywords are distinct
 * and none is hidden by an earlier prefix, the help order names every command once, and every
 * detection has its switch and list commands. The accessor functions return the static arrays;
 * FindBotCommand looks up an exact keyword, and HasForcedForm decides which commands take the "!"
 * form.
 */
#include "core/model/BotCommandTable.h"

#include <algorithm>

#include "core/model/ControlNames.h"
#include "core/model/DetectionTable.h"

namespace varnek {
namespace {

using K = BotCommandKind;

// Argument texts for the help lines, each with its leading space, since
// BotCommandHelp.argumentShown is printed straight after the keyword.
constexpr std::string_view kSwitchArgument = " <1/0>";
constexpr std::string_view kValueArgument = " <value>";
constexpr std::string_view kPatternArgument = " <pattern>";
constexpr std::string_view kUserArgument = " <username>";

// Every switch shares one argument text and three tabs, and none refuses spaces; the rank keeps
// its default unless MastersOnly raises it.
constexpr BotCommand Switch(std::string_view keyword, std::string_view checkBox, LangKey message, LangKey description) {
  return {keyword, K::Switch, checkBox, message, false, {kSwitchArgument, 3, description}};
}

// Value commands pass their tab count in because keyword lengths differ ("value" takes 3,
// "valusrhubs" takes 2) and the descriptions must line up.
constexpr BotCommand Value(std::string_view keyword, std::string_view spinEdit, LangKey message, int tabs,
                           LangKey description) {
  return {keyword, K::Value, spinEdit, message, false, {kValueArgument, tabs, description}};
}

// A list command shows no argument, and its message field holds the list's title rather than a
// reply.
constexpr BotCommand List(std::string_view keyword, std::string_view listView, LangKey title, int tabs,
                          LangKey description) {
  return {keyword, K::List, listView, title, false, {"", tabs, description}};
}

// Spelled out so that each Add row states whether its patterns may hold blanks, instead of passing
// a bare bool.
enum class Spaces { Refused, Allowed };

// spacesRefused is true only for Spaces::Refused; EveryDetectionHasItsCommands checks it against
// the detection table's own blanksRefused.
constexpr BotCommand Add(std::string_view keyword, std::string_view listView, LangKey message, Spaces spaces,
                         std::string_view argument, int tabs, LangKey description) {
  return {keyword, K::Add, listView, message, spaces == Spaces::Refused, {argument, tabs, description}};
}

// Delete commands never refuse spaces: they remove a row that already exists, whatever its text.
constexpr BotCommand Delete(std::string_view keyword, std::string_view listView, LangKey message,
                            std::string_view argument, int tabs, LangKey description) {
  return {keyword, K::Delete, listView, message, false, {argument, tabs, description}};
}

// Only raises the rank; every other field of the command stays as its builder wrote it.
constexpr BotCommand MastersOnly(BotCommand command) {
  command.rank = CommandRank::Master;
  return command;
}

// The keywords are fixed: a language file changes the texts, never these.
// "lsttip" is spelt with two t's and always has been; hub operators type it.
constexpr std::array<BotCommand, kBotCommandCount> kCommands = {{
    {"help", K::Help, "", LangAvailableBotCommands, false, {"", 4, LangVnHelp}},
    {"save", K::Save, "", LangSavedSettings, false, {"", 4, LangVnSettings}},
    Switch("detects", ctl::kDetectionsCheckBox, LangDetectionsChanged, LangVnDetections),
    Switch("fake", ctl::kKickFakeCheckBox, LangFakeChanged, LangVnFake),
    Switch("proxy", ctl::kKickProxyCheckBox, LangProxyChanged, LangVnProxy),
    Switch("clone", ctl::kKickCloneCheckBox, LangCloneChanged, LangVnClone),
    Switch("limit", ctl::kKickLimitCheckBox, LangLimitChanged, LangVnLimit),
    Switch("below", ctl::kKickLimitBelowCheckBox, LangLimitBelowChanged, LangVnLimitBelow),
    Value("value", ctl::kKickLimitBelowSpinEdit, LangLimitValueChanged, 3, LangVnLimitValue),
    Switch("sameip", ctl::kKickSameIpCheckBox, LangSameIpChanged, LangVnSameIp),
    Switch("nick", ctl::kKickNickCheckBox, LangNickChanged, LangVnNick),
    List("lstnick", ctl::kKickNickListView, LangNickList, 4, LangVnNickList),
    Add("addnick", ctl::kKickNickListView, LangNickAdd, Spaces::Refused, kPatternArgument, 2, LangVnNickAdd),
    Delete("delnick", ctl::kKickNickListView, LangNickDelete, kPatternArgument, 2, LangVnNickDelete),
    Switch("ip", ctl::kKickIpCheckBox, LangIpChanged, LangVnIp),
    List("lsttip", ctl::kKickIpListView, LangIpList, 4, LangVnIpList),
    Add("addip", ctl::kKickIpListView, LangIpAdd, Spaces::Refused, kPatternArgument, 3, LangVnIpAdd),
    Delete("delip", ctl::kKickIpListView, LangIpDelete, kPatternArgument, 3, LangVnIpDelete),
    Switch("share", ctl::kKickShareCheckBox, LangShareChanged, LangVnShare),
    List("lstshare", ctl::kKickShareListView, LangShareList, 3, LangVnShareList),
    Add("addshare", ctl::kKickShareListView, LangShareAdd, Spaces::Refused, kPatternArgument, 2, LangVnShareAdd),
    Delete("delshare", ctl::kKickShareListView, LangShareDelete, kPatternArgument, 2, LangVnShareDelete),
    Switch("desc", ctl::kKickDescriptionCheckBox, LangDescriptionChanged, LangVnDescription),
    List("lstdesc", ctl::kKickDescriptionListView, LangDescriptionList, 4, LangVnDescriptionList),
    Add("adddesc", ctl::kKickDescriptionListView, LangDescriptionAdd, Spaces::Allowed, kPatternArgument, 2,
        LangVnDescriptionAdd),
    Delete("deldesc", ctl::kKickDescriptionListView, LangDescriptionDelete, kPatternArgument, 2,
           LangVnDescriptionDelete),
    Switch("email", ctl::kKickEmailCheckBox, LangEmailChanged, LangVnEmail),
    List("lstemail", ctl::kKickEmailListView, LangEmailList, 4, LangVnEmailList),
    Add("addemail", ctl::kKickEmailListView, LangEmailAdd, Spaces::Allowed, kPatternArgument, 2, LangVnEmailAdd),
    Delete("delemail", ctl::kKickEmailListView, LangEmailDelete, kPatternArgument, 2, LangVnEmailDelete),
    Switch("tag", ctl::kKickTagCheckBox, LangTagChanged, LangVnTag),
    List("lsttag", ctl::kKickTagListView, LangTagList, 4, LangVnTagList),
    Add("addtag", ctl::kKickTagListView, LangTagAdd, Spaces::Allowed, kPatternArgument, 2, LangVnTagAdd),
    Delete("deltag", ctl::kKickTagListView, LangTagDelete, kPatternArgument, 2, LangVnTagDelete),
    Switch("usrhubs", ctl::kKickUserHubsCheckBox, LangUserHubsChanged, LangVnUserHubs),
    Value("valusrhubs", ctl::kUserHubsSpinEdit, LangUserHubsValueChanged, 2, LangVnUserHubsValue),
    Switch("reghubs", ctl::kKickRegHubsCheckBox, LangRegHubsChanged, LangVnRegHubs),
    Value("valreghubs", ctl::kRegHubsSpinEdit, LangRegHubsValueChanged, 2, LangVnRegHubsValue),
    Switch("ophubs", ctl::kKickOpHubsCheckBox, LangOpHubsChanged, LangVnOpHubs),
    Value("valophubs", ctl::kOpHubsSpinEdit, LangOpHubsValueChanged, 2, LangVnOpHubsValue),
    Switch("prot", ctl::kProtectedUsersCheckBox, LangProtectedChanged, LangVnProtected),
    List("lstprot", ctl::kProtectedListView, LangProtectedList, 4, LangVnProtectedList),
    Add("addprot", ctl::kProtectedListView, LangProtectedAdd, Spaces::Refused, kUserArgument, 2, LangVnProtectedAdd),
    Delete("delprot", ctl::kProtectedListView, LangProtectedDelete, kUserArgument, 2, LangVnProtectedDelete),
    Switch("allow", ctl::kAllowedCheckBox, LangAllowedChanged, LangVnAllowed),
    List("lstallow", ctl::kAllowedListView, LangAllowedList, 4, LangVnAllowedList),
    Add("addallow", ctl::kAllowedListView, LangAllowedAdd, Spaces::Refused, kUserArgument, 2, LangVnAllowedAdd),
    Delete("delallow", ctl::kAllowedListView, LangAllowedDelete, kUserArgument, 2, LangVnAllowedDelete),
    MastersOnly(List("lstmaster", ctl::kMasterListView, LangMasterList, 4, LangVnMasterList)),
    MastersOnly(
        Add("addmaster", ctl::kMasterListView, LangMasterAdd, Spaces::Refused, kUserArgument, 2, LangVnMasterAdd)),
    MastersOnly(Delete("delmaster", ctl::kMasterListView, LangMasterDelete, kUserArgument, 2, LangVnMasterDelete)),
    Switch("opsallow", ctl::kCmdOpsCheckBox, LangOperatorsAllowed, LangVnOperatorsAllowed),
    Switch("opsprot", ctl::kProtectedOpsCheckBox, LangOperatorsProtected, LangVnOperatorsProtected),
    Switch("kickmes", ctl::kKickToStatusCheckBox, LangKickMessageChanged, LangVnKickMessage),
    {"info", K::Info, "", LangUserInfo, false, {kUserArgument, 3, LangVnUserInfo}},
    {"hits", K::Hits, "", LangPatternHits, false, {"", 4, LangVnHits}},
    {"test", K::Test, "", LangPatternMatches, false, {" <list> <pattern>", 2, LangVnTest}},
    {"why", K::Why, "", LangNoKickRecorded, false, {kUserArgument, 3, LangVnWhy}},
    {"audit", K::Audit, "", LangNoCommandRecorded, false, {" [N/<username>]", 2, LangVnAudit}, CommandRank::Master},
}};

// The std::array has exactly kBotCommandCount slots, and the check below needs each of the 59
// keywords in it once, so no slot can be left empty or named twice.
constexpr std::array<std::string_view, kBotCommandCount> kHelpOrder = {
    "help",     "save",       "detects",  "fake",      "proxy",    "clone",     "limit",     "below",     "value",
    "sameip",   "nick",       "lstnick",  "addnick",   "delnick",  "ip",        "lsttip",    "addip",     "delip",
    "share",    "lstshare",   "addshare", "delshare",  "desc",     "lstdesc",   "adddesc",   "deldesc",   "email",
    "lstemail", "addemail",   "delemail", "tag",       "lsttag",   "addtag",    "deltag",    "usrhubs",   "valusrhubs",
    "reghubs",  "valreghubs", "ophubs",   "valophubs", "prot",     "opsprot",   "lstprot",   "addprot",   "delprot",
    "allow",    "opsallow",   "lstallow", "addallow",  "delallow", "lstmaster", "addmaster", "delmaster", "kickmes",
    "info",     "hits",       "test",     "why",       "audit",
};

// Distinct keywords, each named once in the help order: then the help order
// is a permutation of the table and every help line finds its command.
constexpr bool HelpOrderNamesEveryCommandOnce() {
  // Compares every command with every other and with every help entry at compile time; the cost is
  // quadratic but paid only by the compiler.
  for (const BotCommand& command : kCommands) {
    const auto sameKeyword = [&command](const BotCommand& other) { return other.keyword == command.keyword; };
    // A count above 1 in the table means a duplicate keyword, and 0 in the help order means a
    // command the help text would leave out.
    if (std::count_if(kCommands.begin(), kCommands.end(), sameKeyword) != 1 ||
        std::count(kHelpOrder.begin(), kHelpOrder.end(), command.keyword) != 1) {
      return false;
    }
  }
  return true;
}
static_assert(HelpOrderNamesEveryCommandOnce(), "the help order must list every bot command exactly once");

// A text goes to the first command whose keyword begins it, so a keyword
// that begins with one tested before it ("limits" after "limit") could never
// be given, and an empty one (a row that kBotCommandCount counts but nobody
// wrote) would take every text behind the trigger.
constexpr bool NoKeywordIsTakenByAnEarlierOne() {
  // Also rejects duplicate keywords, since a keyword starts with itself; with "limit" earlier, a
  // later "limits" fails at the comparison below.
  for (auto later = kCommands.begin(); later != kCommands.end(); ++later) {
    if (later->keyword.empty()) {
      return false;
    }
    // Only rows before "later" are compared: a later keyword that is a prefix of an earlier one is
    // harmless, because the longer keyword is tested first.
    for (auto earlier = kCommands.begin(); earlier != later; ++earlier) {
      if (later->keyword.starts_with(earlier->keyword)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(NoKeywordIsTakenByAnEarlierOne(),
              "every keyword must be written and none may begin with a keyword tested before it");

// Counts the commands of one kind working on one control; EveryDetectionHasItsCommands requires
// exactly 1 each time.
constexpr int CommandsOn(std::string_view target, BotCommandKind kind) {
  return static_cast<int>(std::count_if(kCommands.begin(), kCommands.end(), [&](const BotCommand& command) {
    return command.kind == kind && command.target == target;
  }));
}

// The detections' commands stay written out here, as their order of testing
// and their help lines are the operators' own; the check keeps them with the
// detection table: one switch per kick switch, and for each forbidden pattern
// list one list, one add (refusing blanks as its list does) and one delete.
constexpr bool EveryDetectionHasItsCommands() {
  for (const DetectionRow& row : kDetectionRows) {
    // A detection without a kick switch needs no switch command; one with a switch needs exactly
    // one, so two commands on the same check box also fail.
    if (row.HasKickSwitch() && CommandsOn(row.kickSwitch, K::Switch) != 1) {
      return false;
    }
    // Rows without a forbidden pattern list need nothing further.
    if (!row.HasPatternList()) {
      continue;
    }
    const std::string_view list = row.patterns.listView;
    if (CommandsOn(list, K::List) != 1 || CommandsOn(list, K::Add) != 1 || CommandsOn(list, K::Delete) != 1) {
      return false;
    }
    for (const BotCommand& command : kCommands) {
      // If the detection table refuses blanks for a list, its add command must be built with
      // Spaces::Refused, and the other way round.
      if (command.kind == K::Add && command.target == list && command.spacesRefused != row.patterns.blanksRefused) {
        return false;
      }
    }
  }
  return true;
}
static_assert(EveryDetectionHasItsCommands(),
              "every detection's kick switch needs a switch command, every pattern list its lst, add and del commands");

}  // namespace

// A reference to the constexpr array, valid for the life of the program; callers test a text
// against its rows in this order.
const std::array<BotCommand, kBotCommandCount>& BotCommandTable() {
  return kCommands;
}

// Same lifetime as the command table; each entry names a keyword that FindBotCommand finds.
const std::array<std::string_view, kBotCommandCount>& BotCommandHelpOrder() {
  return kHelpOrder;
}

// Switches are decided by SwitchesOnPatternLists on their check box; adds qualify only when they
// target a detection's pattern list view; every other kind, lists and deletes included, has no
// forced form.
bool HasForcedForm(const BotCommand& command) {
  if (command.kind == K::Switch) {
    return SwitchesOnPatternLists(command.target);
  }
  return command.kind == K::Add &&
         std::any_of(kDetectionRows.begin(), kDetectionRows.end(), [&command](const DetectionRow& row) {
           return row.HasPatternList() && command.target == row.patterns.listView;
         });
}

// An exact comparison, unlike the prefix testing of the table order; the pointer points into the
// static table and stays valid.
const BotCommand* FindBotCommand(std::string_view keyword) {
  auto hit = std::find_if(kCommands.begin(), kCommands.end(),
                          [keyword](const BotCommand& command) { return command.keyword == keyword; });
  return hit == kCommands.end() ? nullptr : &*hit;
}

}  // namespace varnek
