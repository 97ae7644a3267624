/*
 * Exercises HubConnection through a BotFixture built on fake ports. It covers how transport reads
 * are cut into "|"-ended commands, the bound on bytes held while no bar has arrived, how
 * SendCommand frames, counts and refuses outgoing text, and how socket errors end disconnected
 * with a reconnect pending. FramingTest logs in and empties the panes first, so each test sees
 * only its own lines. ModalHandlerTest rebuilds the bot around dialogs that feed more bytes while
 * a message box is open. This checks that commands arriving during a handler wait until it returns
 * and keep their order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/HubConnection.h"
#include "core/model/ControlNames.h"
#include "core/model/ProtocolCounters.h"
#include "fakes/BotFixture.h"

namespace varnek {
namespace {

// Sums every sent counter by index, so a test can see that one send moved exactly one counter, or
// none.
std::uint32_t TotalSent(const ProtocolCounters& counters) {
  std::uint32_t total = 0;
  for (int i = 0; i < kSentCounterCount; ++i) {
    total += counters.Sent(static_cast<SentCounter>(i));
  }
  return total;
}

// Logged in as "Guard", pane lines without stamps, panes and writes empty.
class FramingTest : public ::testing::Test {
 protected:
  // Clearing comes last, so whatever logging in wrote to the panes is not seen by the tests.
  FramingTest() {
    f.LogIn();
    f.PlainLines();
    ClearPanes();
  }
  void ClearPanes() {
    for (PaneId pane : {PaneId::Chat, PaneId::Status, PaneId::Debug}) {
      f.bot->Panes().Clear(pane);
    }
  }
  HubConnection& connection() { return f.bot->Connection(); }
  ProtocolCounters& counters() { return f.bot->Counters(); }

  test::BotFixture f;
};

// --- receiving --------------------------------------------------------------

TEST_F(FramingTest, CommandsAreHandledWholeAndInOrderHoweverTheReadsCutThem) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;
  };
  // The stream holds two commands that reach the debug pane with one chat line between them. Each
  // case cuts the same bytes differently and must give the same three results.
  const std::string stream = "$HubName The Hub|<hub> hi there|$HubTopic a b|";
  std::vector<std::string> bytewise;
  for (char c : stream) {
    bytewise.emplace_back(1, c);
  }
  // The last case shows that "||" and a leading "|" give empty commands that produce no line and
  // count no chat.
  const Case cases[] = {
      {"one read", {stream}},
      {"bar in its own read", {"$HubName The Hub", "|<hub> hi there|$HubTopic a b", "|"}},
      {"split inside the names", {"$Hub", "Name The Hub|<hub> hi", " there|$Hub", "Topic a b|"}},
      {"one byte per read", bytewise},
      {"empty commands around", {"|$HubName The Hub||", "|<hub> hi there|||$HubTopic a b|", "|"}},
  };
  for (const Case& c : cases) {
    // Panes are cleared per case but counters are not, so chat is compared with its value before
    // the case rather than an absolute number. PendingBytes of 0 afterwards shows the final bar
    // left nothing for the next case.
    ClearPanes();
    const auto chatBefore = counters().Received(ReceivedCounter::MainChat);
    for (const std::string& read : c.reads) {
      f.Receive(read);
    }
    EXPECT_EQ(f.DebugLines(), (std::vector<std::string>{"Receiving hub name: The Hub", "Receiving hub topic: a b"}))
        << c.name;
    EXPECT_EQ(f.ChatLines(), std::vector<std::string>{"<hub> hi there"}) << c.name;
    EXPECT_EQ(counters().Received(ReceivedCounter::MainChat), chatBefore + 1) << c.name;
    EXPECT_EQ(connection().PendingBytes(), 0u) << c.name;
  }
}

TEST_F(FramingTest, CommandWaitsForItsBar) {
  f.Receive("$HubTopic first|$HubTopic sec");
  EXPECT_EQ(f.DebugLines(), std::vector<std::string>{"Receiving hub topic: first"});
  // Nothing after the last bar is handled until "ond" and then "|" complete it to "$HubTopic
  // second".
  EXPECT_EQ(connection().PendingBytes(), 13u);  // "$HubTopic sec"

  f.Receive("ond");
  EXPECT_EQ(f.DebugLines().size(), 1u);

  f.Receive("|");
  EXPECT_EQ(f.DebugLines(), (std::vector<std::string>{"Receiving hub topic: first", "Receiving hub topic: second"}));
  EXPECT_EQ(counters().Received(ReceivedCounter::HubTopic), 2u);
}

TEST_F(FramingTest, DisconnectDropsPartialCommand) {
  f.Receive("$HubTopic lost");
  // The peer close discards the held bytes. On the next connection the leading "|" then ends an
  // empty command instead of finishing "$HubTopic lost".
  f.fakes.transport.PeerClose();
  EXPECT_EQ(connection().PendingBytes(), 0u);

  f.Connect();
  f.Receive("|$HubTopic kept|");

  EXPECT_EQ(f.DebugLines(), std::vector<std::string>{"Receiving hub topic: kept"});
  EXPECT_EQ(counters().Received(ReceivedCounter::HubTopic), 1u);
}

// With the full log on, each read is echoed exactly as it came, cut-off names and bars included.
// The expected list holds only these echoes, with no "Receiving hub topic" lines.
TEST_F(FramingTest, FullDebugEchoesEachReadAsReceived) {
  f.control(ctl::kFullLogCheckBox).SetChecked(true);

  f.Receive("$HubTopic a|$Hub");
  f.Receive("Topic b|");

  EXPECT_EQ(f.DebugLines(), (std::vector<std::string>{"H -> C: $HubTopic a|$Hub", "H -> C: Topic b|"}));
}

// --- the 64 MiB guard -------------------------------------------------------

// Reads that add up to exactly the limit without a "|": nothing happens yet.
void ReceiveUpToTheLimit(test::BotFixture& f, const std::string& head) {
  // Eight reads of an eighth each add up to exactly kMaxPendingBytes, which the later checks need
  // to be a multiple of 8. The head overwrites the start of the first chunk, so the held bytes
  // begin with a command name.
  constexpr std::size_t kChunk = HubConnection::kMaxPendingBytes / 8;
  std::string chunk(kChunk, 'x');
  chunk.replace(0, head.size(), head);
  f.Receive(chunk);
  chunk.assign(kChunk, 'x');
  for (int i = 1; i < 8; ++i) {
    f.Receive(chunk);
  }
}

TEST_F(FramingTest, CommandOfExactlyTheLimitIsStillHandled) {
  // The no-log box keeps the huge topic out of the panes. At exactly the limit the connection
  // stays up, and the bar still completes a hub topic command.
  f.control(ctl::kNoLogCheckBox).SetChecked(true);
  ReceiveUpToTheLimit(f, "$HubTopic ");
  EXPECT_TRUE(connection().Connected());
  EXPECT_EQ(connection().PendingBytes(), HubConnection::kMaxPendingBytes);

  f.Receive("|");

  EXPECT_EQ(counters().Received(ReceivedCounter::HubTopic), 1u);
  EXPECT_EQ(connection().PendingBytes(), 0u);
  EXPECT_TRUE(connection().Connected());
  EXPECT_TRUE(f.ChatLines().empty());
}

TEST_F(FramingTest, MoreThanTheLimitWithoutBarDropsTheConnection) {
  f.control(ctl::kNoLogCheckBox).SetChecked(true);
  ReceiveUpToTheLimit(f, "$HubTopic ");

  // One byte past the limit with no bar closes the connection. The held bytes are thrown away
  // uncounted, the chat shows an error line and "*** Disconnected", a reconnect is marked pending,
  // and the transport is closed once.
  f.Receive("x");

  EXPECT_EQ(f.ChatLines(), (std::vector<std::string>{"*** Error: 10040", "*** Disconnected"}));
  EXPECT_FALSE(connection().Connected());
  EXPECT_EQ(connection().PendingBytes(), 0u);
  EXPECT_EQ(counters().Received(ReceivedCounter::HubTopic), 0u);
  EXPECT_TRUE(f.bot->Session().reconnectPending);
  EXPECT_EQ(f.fakes.transport.closes, 1);
}

// --- sending ----------------------------------------------------------------

TEST_F(FramingTest, SendAddsTheBarOnceAndCounts) {
  struct Case {
    std::string text;
    std::string written;
    SentCounter counter;
  };
  // A bar is added only when the text does not already end in one, so "$GetNickList|" is written
  // unchanged. A text with bars inside is written in one piece and counted once, under its first
  // command's name.
  const Case cases[] = {
      {"$GetNickList", "$GetNickList|", SentCounter::GetNickList},
      {"$GetNickList|", "$GetNickList|", SentCounter::GetNickList},
      {"<Guard> hello", "<Guard> hello|", SentCounter::MainChat},
      // A raw template of three commands goes out in one piece, counted once.
      {"$To: bob From: Guard $<Guard> bye|$Kick bob|$UserIP bob",
       "$To: bob From: Guard $<Guard> bye|$Kick bob|$UserIP bob|", SentCounter::To},
      {"$Key abc", "$Key abc|", SentCounter::Key},
  };
  for (const Case& c : cases) {
    f.Writes().clear();
    const auto before = counters().Sent(c.counter);
    const auto total = TotalSent(counters());

    EXPECT_TRUE(f.bot->Connection().SendCommand(c.text));

    EXPECT_EQ(f.Writes(), std::vector<std::string>{c.written}) << c.text;
    EXPECT_EQ(counters().Sent(c.counter), before + 1) << c.text;
    EXPECT_EQ(TotalSent(counters()), total + 1) << c.text;
  }
  // None of these valid texts may open a dialog.
  EXPECT_TRUE(f.fakes.dialogs.messages.empty());
}

TEST_F(FramingTest, TextMatchingNoRowIsSentButCountedNowhere) {
  const auto total = TotalSent(counters());
  // "$Search" has no sent row, so it is written with its bar while no sent counter moves.
  f.bot->Connection().SendCommand("$Search Hub:Guard F?T?0?1?x");
  EXPECT_EQ(f.Writes(), std::vector<std::string>{"$Search Hub:Guard F?T?0?1?x|"});
  EXPECT_EQ(TotalSent(counters()), total);
}

TEST_F(FramingTest, TextNotStartingWithDollarOrAngleIsRefused) {
  f.control(ctl::kFullLogCheckBox).SetChecked(true);
  // Only a leading "$" or "<" is accepted, so " $Key x" fails on its space. Each refusal writes
  // nothing, counts nothing and shows one OK warning quoting the text. Even with the full log on,
  // nothing is echoed to the debug pane.
  for (const std::string text : {"GetNickList", "", " $Key x", "|"}) {
    f.fakes.dialogs.messages.clear();
    const auto total = TotalSent(counters());

    EXPECT_FALSE(f.bot->Connection().SendCommand(text));

    EXPECT_TRUE(f.Writes().empty()) << text;
    EXPECT_EQ(TotalSent(counters()), total) << text;
    ASSERT_EQ(f.fakes.dialogs.messages.size(), 1u) << text;
    const auto& message = f.fakes.dialogs.messages[0];
    EXPECT_EQ(message.kind, DialogKind::Warning);
    EXPECT_EQ(message.buttons, DialogButtons::Ok);
    EXPECT_EQ(message.text,
              "Incorrect protocol message which does not starts with \"$\" or \"<\" was not sent: " + text);
  }
  EXPECT_TRUE(f.DebugLines().empty());
}

TEST_F(FramingTest, FullDebugEchoesTheTextAndOneBar) {
  f.control(ctl::kFullLogCheckBox).SetChecked(true);
  f.control(ctl::kTimestampsCheckBox).SetChecked(true);

  // The echo is the text plus one bar, even when the text already ends in one, so the second line
  // shows "||". With the timestamp box on, each echo starts with the fixture clock's stamp.
  f.bot->Connection().SendCommand("$Key abc");
  f.bot->Connection().SendCommand("$Key abc|");

  EXPECT_EQ(f.DebugLines(), (std::vector<std::string>{"[2026-12-10 @ 14:05:09]: C -> H: $Key abc|",
                                                      "[2026-12-10 @ 14:05:09]: C -> H: $Key abc||"}));
}

TEST_F(FramingTest, WritesWhileClosedAreDroppedButCountedAndEchoed) {
  f.fakes.transport.PeerClose();
  f.control(ctl::kFullLogCheckBox).SetChecked(true);
  const auto before = counters().Sent(SentCounter::GetNickList);

  // After the peer closes, SendCommand still returns true, counts the command and echoes it, but
  // nothing reaches the transport.
  EXPECT_TRUE(f.bot->Connection().SendCommand("$GetNickList"));

  EXPECT_TRUE(f.Writes().empty());
  EXPECT_EQ(counters().Sent(SentCounter::GetNickList), before + 1);
  EXPECT_EQ(f.DebugLines(), std::vector<std::string>{"C -> H: $GetNickList|"});
}

// --- socket events ----------------------------------------------------------

TEST_F(FramingTest, SocketErrorsEndInTheDisconnectedState) {
  struct Case {
    SocketErrorKind kind;
    std::vector<std::string> chat;
  };
  const Case cases[] = {
      {SocketErrorKind::Connect, {"*** Error: 10061", "*** Disconnected"}},
      {SocketErrorKind::General, {"*** Error: 10061", "*** Disconnected"}},
      {SocketErrorKind::Send, {"*** Error: 10061", "*** Disconnected"}},
      {SocketErrorKind::Receive, {"*** Error: 10061", "*** Disconnected"}},
      {SocketErrorKind::Disconnect, {"*** Error: 10061", "*** Disconnected"}},
      {SocketErrorKind::Accept, {"*** Error: 10061", "*** Disconnected"}},
      // A failed name lookup has no error line of its own.
      {SocketErrorKind::Lookup, {"*** Disconnected"}},
  };
  // The peer close first puts the connection down, so each case starts from a fresh ConnectAction
  // whose socket then fails with code 10061. Every kind ends in "*** Disconnected", a pending
  // reconnect and one close, and all but Lookup also print the code. Resetting reconnectPending
  // per case makes the check prove that this case set it.
  f.fakes.transport.PeerClose();
  for (const Case& c : cases) {
    ClearPanes();
    f.bot->Session().reconnectPending = false;
    const auto opens = f.fakes.transport.opens.size();
    const auto closes = f.fakes.transport.closes;
    // A refused connection: the socket was opened but never connected.
    f.bot->Run([this] { f.bot->Life().ConnectAction(); });
    ASSERT_EQ(f.fakes.transport.opens.size(), opens + 1);

    f.fakes.transport.Fail(c.kind, 10061);

    EXPECT_EQ(f.ChatLines(), c.chat) << static_cast<int>(c.kind);
    EXPECT_FALSE(connection().Connected());
    EXPECT_TRUE(f.bot->Session().reconnectPending);
    EXPECT_EQ(f.fakes.transport.closes, closes + 1);
  }
}

TEST_F(FramingTest, ErrorWhileConnectedDropsTheConnection) {
  f.Receive("$HubTopic half");
  // A receive error while connected drops the half command. The later SendCommand writes nothing
  // because the connection is down.
  f.fakes.transport.Fail(SocketErrorKind::Receive, 10054);

  EXPECT_EQ(f.ChatLines(), (std::vector<std::string>{"*** Error: 10054", "*** Disconnected"}));
  EXPECT_FALSE(connection().Connected());
  EXPECT_EQ(connection().PendingBytes(), 0u);
  f.bot->Connection().SendCommand("$GetNickList");
  EXPECT_TRUE(f.Writes().empty());
}

// --- a handler with a modal dialog ------------------------------------------

// Dialogs whose event loop delivers the hub's bytes while they are open, as
// the window's nested event loop does.
class DialogsThatLetBytesIn : public test::FakeDialogs {
 public:
  DialogAnswer MessageBox(DialogKind kind, DialogButtons buttons, const std::string& text, Question question) override {
    // The callback is moved out and cleared before it runs, so it runs only once, even if the
    // bytes it delivers open another message box.
    if (whileOpen) {
      auto run = std::move(whileOpen);
      whileOpen = nullptr;
      run();
    }
    return FakeDialogs::MessageBox(kind, buttons, text, question);
  }
  std::function<void()> whileOpen;
};

// Each test runs twice: once with the command that opens the dialog whole in
// one read, once begun by an earlier read, so that the read completing it
// runs the dialog while the rest of that read still waits.
class ModalHandlerTest : public ::testing::TestWithParam<bool> {
 protected:
  ModalHandlerTest() {
    f.bot.reset();  // the old bot would detach the transport from the new one
    // The bot is built with this class's dialogs in place of the fixture's fake dialogs, and every
    // other port comes from the fixture.
    f.bot = std::make_unique<Bot>(Ports{f.fakes.transport, f.fakes.clock, dialogs, f.fakes.shell, f.fakes.window,
                                        f.fakes.http, f.fakes.media, f.fakes.codePages, f.fakes.tiger},
                                  f.dir.Path());
    f.LogIn();
    f.PlainLines();
    f.bot->Panes().Clear(PaneId::Chat);
  }
  // The main form's caption, which the tests read to see whether a $HubName was handled.
  const std::string& Caption() { return f.control(ctl::kMainForm).Caption(); }
  // Receives the command that opens the dialog and what follows it.
  void ReceiveDialogCommand(std::string_view command, std::string_view after) {
    // When false, one read holds the command and what follows. When true, the first half arrives
    // alone and is held, and the second read both completes the command and carries the rest. For
    // example, "$ForceMove other.hub:411|" has 25 characters, so the first read is "$ForceMove o".
    if (!GetParam()) {
      f.Receive(std::string(command) + std::string(after));
      return;
    }
    f.Receive(command.substr(0, command.size() / 2));
    f.Receive(std::string(command.substr(command.size() / 2)) + std::string(after));
  }

  // Members are destroyed in reverse order, so f and its bot go before dialogs.
  DialogsThatLetBytesIn dialogs;  // outlives the bot
  test::BotFixture f;
};

TEST_P(ModalHandlerTest, BytesArrivingDuringTheDialogWaitAndKeepTheirOrder) {
  f.AddOperator("op");
  f.bot->SetCommandRunner([this](const RemoteCommand& command) {
    dialogs.MessageBox(DialogKind::Information, DialogButtons::Ok, std::string(command.text), Question::None);
  });
  std::vector<std::string> chatWhileOpen;
  // 99 is a marker: if the callback never ran, the check against 0 fails.
  std::uint32_t namesWhileOpen = 99;
  // While the box for the operator's "+wait" message is up, later chat lines and a $HubName are
  // held. The pane then shows only the private line and the name count stays 0. After the box
  // closes, they run in order behind "<hub> second", and the caption takes the late hub name.
  dialogs.whileOpen = [&] {
    f.Receive("<hub> third|$HubName Late|<hub> fou");
    f.Receive("rth|");
    chatWhileOpen = f.ChatLines();
    namesWhileOpen = f.bot->Counters().Received(ReceivedCounter::HubName);
  };

  ReceiveDialogCommand("$To: Guard From: op $<op> +wait|", "<hub> second|");

  const std::string privateLine = "*** Private message from op: <op> +wait";
  EXPECT_EQ(chatWhileOpen, std::vector<std::string>{privateLine});
  EXPECT_EQ(namesWhileOpen, 0u);
  EXPECT_EQ(f.ChatLines(), (std::vector<std::string>{privateLine, "<hub> second", "<hub> third", "<hub> fourth"}));
  EXPECT_EQ(Caption(), "Varnek : Late");
  EXPECT_EQ(f.bot->Connection().PendingBytes(), 0u);
}

// The redirect question: what arrives behind the redirect waits, and goes
// with the connection when the operator declines.
TEST_P(ModalHandlerTest, RedirectQuestionHoldsBackLaterCommands) {
  std::vector<std::string> chatWhileOpen;
  dialogs.whileOpen = [&] {
    f.Receive("<hub> behind|$HubName Late|<hub> part");
    chatWhileOpen = f.ChatLines();
  };
  // Answering No to the redirect drops the connection. The bytes after the redirect and those
  // delivered while the box was open never reach the chat, and the caption loses the hub name.
  dialogs.answers = {DialogAnswer::No};

  ReceiveDialogCommand("$ForceMove other.hub:411|", "<hub> after the redirect|");

  EXPECT_TRUE(chatWhileOpen.empty());
  EXPECT_EQ(f.ChatLines(), std::vector<std::string>{"*** Disconnected"});
  EXPECT_EQ(Caption(), "Varnek");
  EXPECT_EQ(f.bot->Connection().PendingBytes(), 0u);

  // The next connection starts clean: the cut-off "<hub> part" is gone.
  f.Connect();
  // "ial" arriving as its own chat line proves that "<hub> part" was not kept. The size check
  // guards the slice of the last two lines.
  f.Receive("ial|<hub> fresh|");
  const auto& chat = f.ChatLines();
  ASSERT_GE(chat.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(chat.end() - 2, chat.end()), (std::vector<std::string>{"ial", "<hub> fresh"}));
}

// Bool gives two runs per test: false delivers the command in one whole read, true completes an
// earlier read.
INSTANTIATE_TEST_SUITE_P(WholeOrCompletingAnEarlierRead, ModalHandlerTest, ::testing::Bool());

}  // namespace
}  // namespace varnek
