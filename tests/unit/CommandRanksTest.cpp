/*
 * Tests how remote commands are let through or refused by the sender's rank, and how each attempt
 * is written to the audit log. The fixture logs the bot in as "Guard" with three senders of rising
 * rank. Send pushes a private message through the full receive path and returns only the bot's
 * replies to it. SetRanks loads a "[Command ranks]" section into the settings, and AuditLines
 * reads the log file back so a test can compare its fields. The tests at the end use CommandRanks
 * on its own against an IniFile: reading entries, naming the bad ones, writing back, and the
 * recommended set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/BotCommandTable.h"
#include "core/model/ControlNames.h"
#include "core/store/CommandLog.h"
#include "core/store/CommandRanks.h"
#include "core/store/IniFile.h"
#include "core/store/LogLines.h"
#include "fakes/BotFixture.h"

namespace varnek {
namespace {

using Lines = std::vector<std::string>;

// A logged-in bot with one sender of each rank: "Helper" of the allowed
// users, the operator "Chief", and the operator "Boss" of the master list.
// Their private messages take the whole road, through the chat handling.
class CommandRanksTest : public ::testing::Test {
 protected:
  CommandRanksTest() {
    f.LogIn("Guard");
    f.PlainLines();
    f.control(ctl::kAllowedCheckBox).SetChecked(true);
    f.controls().List(ctl::kAllowedListView).Append("Helper");
    f.controls().List(ctl::kMasterListView).Append("Boss");
    // Boss is both on the master list and a hub operator; AMasterMustBeAnOperatorOfTheHub shows
    // that the list alone leaves a sender at the allowed rank.
    f.AddOperator("Chief");
    f.AddOperator("Boss");
  }

  // Writes are cleared first, so the result holds only what the bot sent in answer to this one
  // message, framed as "$To: Guard From: nick $<nick> words|".
  Lines Send(std::string_view nick, std::string_view words) {
    f.Writes().clear();
    f.Receive("$To: Guard From: " + std::string(nick) + " $<" + std::string(nick) + "> " + std::string(words) + "|");
    return f.Writes();
  }
  // The private reply frame the bot uses toward nick, so an expected answer can be compared with a
  // write as a whole line.
  static std::string Reply(std::string_view nick, std::string_view text) {
    return "$To: " + std::string(nick) + " From: Guard $<Guard> " + std::string(text) + "|";
  }

  // Splits the section at newlines and stores each "key=rank" line in a fresh IniFile. For
  // example, "fake=operator" is one line with '=' at index 4, giving key "fake" and value
  // "operator". An empty section writes no key at all.
  void SetRanks(const std::string& section) {
    IniFile file;
    for (std::size_t start = 0; start < section.size();) {
      // On the last line find returns npos, which is clamped to the size; start then passes the
      // size and the loop ends.
      const std::size_t end = std::min(section.find('\n', start), section.size());
      const std::string line = section.substr(start, end - start);
      const std::size_t equals = line.find('=');
      file.Write(CommandRanks::kSection, line.substr(0, equals), line.substr(equals + 1));
      start = end + 1;
    }
    f.bot->Settings().Ranks().ReadFrom(file);
  }

  // Only the complete lines of logs/commands.txt are returned. LogLineField reads the columns from
  // 1: sender, rank, IP, the words as received, then the outcome.
  Lines AuditLines() const {
    const auto text = test::TempDir::ReadFile(f.dir / "logs" / "commands.txt");
    Lines lines;
    for (std::string_view line : CompleteLogLines(text, false)) {
      lines.emplace_back(line);
    }
    return lines;
  }

  test::BotFixture f;
};

TEST_F(CommandRanksTest, EachRankAgainstEachDefaultAndOverride) {
  struct Case {
    std::string ranks;  // the [Command ranks] section, "key=rank" lines
    std::string sender;
    std::string words;
    bool runs;
    std::string needed;  // the rank the refusal names
  };
  const Case cases[] = {
      // Every command of old is open to every sender who may command.
      {"", "Helper", "%fake 1", true, ""},
      {"", "Chief", "%fake 1", true, ""},
      {"", "Boss", "%fake 1", true, ""},
      // An override raises it, and only it.
      {"fake=operator", "Helper", "%fake 1", false, "operator"},
      {"fake=operator", "Chief", "%fake 1", true, ""},
      {"fake=operator", "Helper", "%proxy 1", true, ""},
      {"fake=master", "Chief", "%fake 1", false, "master"},
      {"fake=master", "Boss", "%fake 1", true, ""},
      // The new commands are the masters'.
      {"", "Chief", "%addmaster Someone", false, "master"},
      {"", "Boss", "%addmaster Someone", true, ""},
      {"", "Helper", "%audit", false, "master"},
      // An override may lower a command too; keys are matched in any case.
      {"ADDMASTER=operator", "Chief", "%addmaster Someone", true, ""},
      // The forced form has a rank of its own.
      {"", "Chief", "%addnick! x", false, "master"},
      {"addnick!=operator", "Chief", "%addnick! x", true, ""},
  };
  // Each case first sets the ranks, then puts back the three things a command could change. Those
  // are the fake kick switch, the master list holding only Boss, and an empty kick nick list. This
  // way the "nothing changed" checks of a refusal compare against the same start.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ranks + " / " + c.sender + ": " + c.words);
    SetRanks(c.ranks);
    f.control(ctl::kKickFakeCheckBox).SetChecked(false);
    f.controls().List(ctl::kMasterListView).Clear();
    f.controls().List(ctl::kMasterListView).Append("Boss");
    f.controls().List(ctl::kKickNickListView).Clear();
    // Counting before the send makes each attempt add exactly one log line, whether it runs or is
    // refused.
    const std::size_t auditBefore = AuditLines().size();
    const Lines writes = Send(c.sender, c.words);

    const Lines audit = AuditLines();
    ASSERT_EQ(audit.size(), auditBefore + 1);
    EXPECT_EQ(LogLineField(audit.back(), 1), c.sender);
    EXPECT_EQ(LogLineField(audit.back(), 4), c.words);
    if (c.runs) {
      EXPECT_EQ(LogLineField(audit.back(), 5), "done");
      continue;
    }
    // The command word runs up to the first space, so "%addnick! x" is named "%addnick!", with the
    // forced form's "!".
    const std::string word = c.words.substr(0, c.words.find(' '));
    const std::string have = c.sender == "Helper" ? "allowed" : c.sender == "Chief" ? "operator" : "master";
    // For "fake=operator" and Helper, the refusal is the single reply "%fake needs the rank
    // operator; you are allowed".
    EXPECT_EQ(writes, Lines{Reply(c.sender, word + " needs the rank " + c.needed + "; you are " + have)});
    EXPECT_EQ(LogLineField(audit.back(), 2), have);
    EXPECT_EQ(LogLineField(audit.back(), 5), "refused: rank");
    // Nothing changed.
    EXPECT_FALSE(f.control(ctl::kKickFakeCheckBox).Checked());
    EXPECT_EQ(f.controls().List(ctl::kMasterListView).Count(), 1);
    EXPECT_EQ(f.controls().List(ctl::kKickNickListView).Count(), 0);
    EXPECT_EQ(f.StatusLines().back(), "Refused " + word + " from " + c.sender + ": it needs the rank " + c.needed);
  }
}

// Every row of the command table against every rank: with the rows' own
// ranks, and with every command raised to master by the settings.
TEST_F(CommandRanksTest, EveryCommandRefusesExactlyTheRanksBelowItsOwn) {
  // Listed from the lowest rank up. The check further down relies on CommandRank comparing Allowed
  // < Operator < Master.
  const std::pair<const char*, CommandRank> senders[] = {
      {"Helper", CommandRank::Allowed}, {"Chief", CommandRank::Operator}, {"Boss", CommandRank::Master}};
  std::string allMaster;
  for (const BotCommand& command : BotCommandTable()) {
    allMaster += std::string(command.keyword) + "=master\n";
  }
  allMaster.pop_back();
  // Two passes: with no overrides, each row's own table rank counts; with allMaster, every keyword
  // is raised to master.
  for (const std::string& ranks : {std::string(), allMaster}) {
    SetRanks(ranks);
    for (const BotCommand& command : BotCommandTable()) {
      const CommandRank needed = ranks.empty() ? command.rank : CommandRank::Master;
      for (const auto& [nick, rank] : senders) {
        // Every command gets the argument " x". Only whether the reply is a rank refusal is
        // judged, so what a run command does with it does not matter.
        const std::string words = "%" + std::string(command.keyword) + " x";
        const Lines writes = Send(nick, words);
        // A refusal is exactly one write that names the needed rank; any other answer counts as
        // let through.
        const bool refused = writes.size() == 1 && writes[0].find(" needs the rank ") != std::string::npos;
        EXPECT_EQ(refused, rank < needed) << nick << ": " << words << (ranks.empty() ? "" : " (all master)");
      }
    }
  }
}

TEST_F(CommandRanksTest, HelpListsOnlyTheCommandsOfTheSendersRank) {
  // detects is raised to operator. Help lists one "\t%keyword" entry for each command the sender's
  // rank may run.
  SetRanks("detects=operator");
  const auto help = [this](std::string_view nick) { return Send(nick, "%help").at(0); };
  const std::string helper = help("Helper");
  const std::string chief = help("Chief");
  const std::string boss = help("Boss");
  EXPECT_NE(helper.find("\t%fake <1/0>"), std::string::npos);
  EXPECT_EQ(helper.find("\t%detects"), std::string::npos);
  EXPECT_EQ(helper.find("\t%addmaster"), std::string::npos);
  EXPECT_NE(chief.find("\t%detects"), std::string::npos);
  EXPECT_EQ(chief.find("\t%audit"), std::string::npos);
  EXPECT_NE(boss.find("\t%audit"), std::string::npos);
  EXPECT_NE(boss.find("\t%addmaster"), std::string::npos);
}

TEST_F(CommandRanksTest, AMasterMustBeAnOperatorOfTheHub) {
  // The master list names nicks; only an operator the hub lists is one.
  f.controls().List(ctl::kAllowedListView).Append("Boss2");
  f.controls().List(ctl::kMasterListView).Append("Boss2");
  EXPECT_EQ(Send("Boss2", "%addmaster x"), Lines{Reply("Boss2", "%addmaster needs the rank master; you are allowed")});
}

TEST_F(CommandRanksTest, TheAuditLogKeepsEachCommandAsReceivedWithItsOutcome) {
  // Chief's $MyINFO and $UserIP give the bot his IP, which fills the third log column; Helper
  // never sends one, so his column stays empty.
  f.Receive("$MyINFO $ALL Chief <++ V:0.1,M:A,H:1/0/0,S:1>$ $DSL\x01$$1$|");
  f.Receive("$UserIP Chief 10.0.0.7$$|");
  Send("Chief", "%info Nobody");
  Send("Chief", "%addnick a&#36;b");
  Send("Chief", "%nosuchcommand 1");
  // Five messages are sent but four lines are logged, because the plain chat line has no trigger.
  Send("Chief", "hello");  // no trigger: a chat, not a command
  Send("Helper", "%fake 1");
  const Lines audit = AuditLines();
  ASSERT_EQ(audit.size(), 4u);
  const auto fields = [](std::string_view line) {
    Lines all;
    for (std::size_t i = 1; i < 6; ++i) {
      all.emplace_back(LogLineField(line, i));
    }
    return all;
  };
  // A refusal logs its reason after "refused: ", an unknown keyword logs "unknown", and a run logs
  // "done".
  EXPECT_EQ(fields(audit[0]), (Lines{"Chief", "operator", "10.0.0.7", "%info Nobody", "refused: Not found: Nobody"}));
  EXPECT_EQ(fields(audit[1]), (Lines{"Chief", "operator", "10.0.0.7", "%addnick a&#36;b",
                                     "refused: " + f.bot->Lang().Text(LangForbiddenCharacters)}));
  EXPECT_EQ(fields(audit[2]), (Lines{"Chief", "operator", "10.0.0.7", "%nosuchcommand 1", "unknown"}));
  EXPECT_EQ(fields(audit[3]), (Lines{"Helper", "allowed", "", "%fake 1", "done"}));
  // The log file is readable and writable by its owner only.
  EXPECT_EQ(std::filesystem::status(f.dir / "logs" / "commands.txt").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // The last lines, and a nick's; the statistics page shows the last five.
  const Lines last = Send("Boss", "%audit 2");
  ASSERT_EQ(last.size(), 1u);
  EXPECT_NE(last[0].find("Last remote commands:\r\n\r\n"), std::string::npos);
  EXPECT_EQ(last[0].find("%info"), std::string::npos);
  EXPECT_NE(last[0].find("\tHelper\tallowed\t\t%fake 1\tdone"), std::string::npos);
  const Lines helpers = Send("Boss", "%audit Helper");
  EXPECT_NE(helpers[0].find("%fake 1"), std::string::npos);
  EXPECT_EQ(helpers[0].find("Chief"), std::string::npos);
  // A nick with no logged command gets this one reply instead of a listing.
  EXPECT_EQ(Send("Boss", "%audit Nobody"), Lines{Reply("Boss", "No command recorded for Nobody")});
  const std::string& recent = f.control(ctl::kLastCommandsMemo).Text();
  EXPECT_NE(recent.find("Boss (master): %audit Helper -- done"), std::string::npos) << recent;
  // From %info to "%audit Nobody" there are seven commands, so %info is six commands back and has
  // left the five-line memo.
  EXPECT_EQ(recent.find("%info"), std::string::npos) << recent;  // six commands later
}

// With the log switch off, no file is even created, yet the memo still gets the attempt in its
// "nick (rank): words -- outcome" form.
TEST_F(CommandRanksTest, TheSwitchStopsTheFileButNotTheStatisticsPage) {
  f.control(ctl::kLogCommandsCheckBox).SetChecked(false);
  Send("Helper", "%fake 1");
  EXPECT_FALSE(std::filesystem::exists(f.dir / "logs" / "commands.txt"));
  EXPECT_NE(f.control(ctl::kLastCommandsMemo).Text().find("Helper (allowed): %fake 1 -- done"), std::string::npos);
}

TEST(CommandRanksFile, ReadsWritesAndNamesWhatItCannotTake) {
  IniFile file;
  // The value "Master" is accepted with a capital letter.
  file.Write(CommandRanks::kSection, "detects", "Master");
  file.Write(CommandRanks::kSection, "addnick!", "operator");
  file.Write(CommandRanks::kSection, "nosuch", "master");
  file.Write(CommandRanks::kSection, "fake!", "master");  // fake has no forced form
  file.Write(CommandRanks::kSection, "save", "boss");
  CommandRanks ranks;
  ranks.ReadFrom(file);
  EXPECT_EQ(ranks.Of(*FindBotCommand("detects"), false), CommandRank::Master);
  EXPECT_EQ(ranks.Of(*FindBotCommand("addnick"), true), CommandRank::Operator);
  // An override of the forced form leaves the plain addnick at its default, allowed.
  EXPECT_EQ(ranks.Of(*FindBotCommand("addnick"), false), CommandRank::Allowed);
  // save=boss names no rank, so save keeps allowed.
  EXPECT_EQ(ranks.Of(*FindBotCommand("save"), false), CommandRank::Allowed);
  // With no override, the forced form of adddesc is master.
  EXPECT_EQ(ranks.Of(*FindBotCommand("adddesc"), true), CommandRank::Master);

  // Each bad entry gives one line, with the reason and what the next save does with it.
  EXPECT_EQ(CommandRanks::ProblemsIn(file),
            (Lines{"[Command ranks] nosuch=master: nosuch is no bot command (a forced form needs a command that has "
                   "one); the next save leaves it out",
                   "[Command ranks] fake!=master: fake! is no bot command (a forced form needs a command that has "
                   "one); the next save leaves it out",
                   "[Command ranks] save=boss: boss is no rank (allowed, operator, master); allowed is used instead "
                   "and the next save leaves it out"}));

  IniFile written;
  ranks.WriteTo(written);
  // Only the two valid entries are written, and the rank is written in lower case.
  EXPECT_EQ(written.KeyNames(CommandRanks::kSection), (Lines{"detects", "addnick!"}));
  EXPECT_EQ(written.ReadString(CommandRanks::kSection, "detects", ""), "master");
  // No section while nothing is set, so an older file keeps its shape.
  IniFile untouched;
  // A CommandRanks with no override writes no key, so the section never appears.
  CommandRanks().WriteTo(untouched);
  EXPECT_TRUE(untouched.KeyNames(CommandRanks::kSection).empty());
}

TEST(CommandRanksFile, TheRecommendedSetKeepsQueriesOpenAndGivesMastersTheRest) {
  CommandRanks ranks;
  // The set is checked by kind: queries stay open to allowed users, commands that change lists or
  // switches need an operator, and settings, saving, auditing and the master list need a master.
  ranks.SetRecommended();
  const auto rank = [&ranks](std::string_view keyword) { return ranks.Of(*FindBotCommand(keyword), false); };
  for (const char* query : {"help", "lstnick", "info", "hits", "test", "why"}) {
    EXPECT_EQ(rank(query), CommandRank::Allowed) << query;
  }
  for (const char* change : {"fake", "value", "addnick", "delip", "allow", "addallow"}) {
    EXPECT_EQ(rank(change), CommandRank::Operator) << change;
  }
  for (const char* master : {"detects", "save", "audit", "addmaster", "lstmaster"}) {
    EXPECT_EQ(rank(master), CommandRank::Master) << master;
  }
}

}  // namespace
}  // namespace varnek
