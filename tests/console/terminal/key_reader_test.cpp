#include "console/terminal/key_reader.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <clocale>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/terminal/key_sequences.h"

namespace stip {
namespace {

// Reads every key from `input` (bytes, or key codes where the stream holds them) and
// checks that nothing is left unread.
std::vector<TerminalInput> ReadAll(const std::vector<int>& input) {
  std::size_t next = 0;
  // The reader gets no clock and no key sequences here, so these cases rest on what it knows by
  // itself.
  KeyReader reader([&] { return next < input.size() ? input[next++] : ERR; });
  std::vector<TerminalInput> got;
  for (TerminalInput in = reader.Next(); in.kind != TerminalInput::kNothing; in = reader.Next()) {
    got.push_back(in);
  }
  EXPECT_EQ(next, input.size()) << "input left unread";
  return got;
}

std::vector<int> Bytes(const std::string& text) {
  std::vector<int> out;
  // A char may be signed, and then 0xFF would turn into -1, which is ERR, and end the stream.
  for (char ch : text) out.push_back(static_cast<unsigned char>(ch));
  return out;
}

TerminalInput K(Key key) { return {TerminalInput::kKey, key}; }

class KeyReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // setlocale returns a pointer into storage that a later call may overwrite, so the name is
    // copied before the locale changes.
    saved_ = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  }
  void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

 private:
  std::string saved_;
};

TEST_F(KeyReaderTest, EveryKeyOfAStreamCountsAndNothingIsLeft) {
  const Key one = Key::Char('1');
  const Key unknown = keys::Unknown;
  const std::string forty(40, '9');
  const struct {
    std::string what;
    std::vector<int> input;
    std::vector<TerminalInput> expected;
  } cases[] = {
      {"plain keys", Bytes("1a"), {K(one), K(Key::Char('a'))}},
      {"e acute in UTF-8",
       Bytes("\xc3\xa9"
             "1"),
       {K(Key::Char(130)), K(one)}},
      {"a box character outside the keys", Bytes("\xe2\x96\x91"), {K(Key::Char(176))}},
      {"a lone FF, then 1",
       Bytes("\xff"
             "1"),
       {K(unknown), K(one)}},
      {"a lead byte cut short by 1",
       Bytes("\xc3"
             "1"),
       {K(unknown), K(one)}},
      {"three bytes cut short by 1",
       Bytes("\xe2\x96"
             "1"),
       {K(unknown), K(one)}},
      {"a stray continuation byte",
       Bytes("\x80"
             "1"),
       {K(unknown), K(one)}},
      {"a lead byte cut short by another character",
       Bytes("\xc3\xc3\xa9"),
       {K(unknown), K(Key::Char(130))}},
      {"a lead byte at the end", Bytes("1\xc3"), {K(one), K(unknown)}},
      {"a lead byte before a key code", {0xC3, KEY_UP}, {K(unknown), K(keys::Up)}},
      {"a lead byte before Escape", Bytes("\xc3\x1b"), {K(unknown), K(keys::Escape)}},
      {"40 parameters, ~ and 1", Bytes("\x1b[" + forty + "~1"), {K(unknown), K(one)}},
      {"ESC O, 40 parameters, P and 1", Bytes("\x1bO" + forty + "P1"), {K(unknown), K(one)}},
      {"a paste of parameters",
       Bytes("\x1b[" + std::string(100000, ';') + "1~1"),
       {K(unknown), K(one)}},
      {"Alt-Ctrl-Up in urxvt",
       Bytes("\x1b\x1bOa"
             "1"),
       {K(unknown), K(one)}},
      {"Alt with ESC [ a", Bytes("\x1b\x1b[a"), {K(unknown)}},
      {"Alt with ESC [97;5u", Bytes("\x1b\x1b[97;5u"), {K(unknown)}},
      {"Alt with ESC [1;5A", Bytes("\x1b\x1b[1;5A"), {K(unknown)}},
      {"two Escapes", Bytes("\x1b\x1b"), {K(keys::Escape), K(keys::Escape)}},
      {"three Escapes", Bytes("\x1b\x1b\x1b"), {K(keys::Escape), K(keys::Escape), K(keys::Escape)}},
      {"Escape, then Alt-a",
       Bytes("\x1b\x1b"
             "a1"),
       {K(keys::Escape), K(unknown), K(one)}},
      {"Escape behind invalid UTF-8",
       Bytes("\x1b\xff"
             "1"),
       {K(unknown), K(one)}},
      {"Alt with e acute",
       Bytes("\x1b\xc3\xa9"
             "1"),
       {K(unknown), K(one)}},
      {"Escape before a resize",
       {27, KEY_RESIZE},
       {K(keys::Escape), {TerminalInput::kResize, Key{}}}},
      {"resizes inside Down are one resize behind it",
       {27, KEY_RESIZE, 'O', KEY_RESIZE, 'B', '1'},
       {K(keys::Down), {TerminalInput::kResize, Key{}}, K(one)}},
      {"a resize inside e acute",
       {0xC3, KEY_RESIZE, 0xA9},
       {K(Key::Char(130)), {TerminalInput::kResize, Key{}}}},
      {"a mouse report between keys",
       {'1', KEY_MOUSE, '1'},
       {K(one), {TerminalInput::kMouse, Key{}}, K(one)}},
  };
  for (const auto& c : cases) {
    const std::vector<TerminalInput> got = ReadAll(c.input);
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i], c.expected[i]) << c.what << ", key " << i << ": got " << got[i].key.Name();
    }
  }
}

// Input as it reaches the program: pieces of bytes, each at its time in milliseconds; with
// `resize`, curses hands over a KEY_RESIZE before the piece's bytes.
struct Piece {
  double ms;
  std::string bytes;
  bool resize = false;
};
struct Timed {
  TerminalInput input;
  double ms;  // when it was read
};

// A description's keys, as the backend takes them from an xterm's.
KeySequences XtermSequences() {
  const std::vector<std::string> names = {"kcuu1", "kcud1", "kf1", "kf5", "kmous", "kf13"};
  // Only a few keys are described. Down is listed as ESC O B while some cases send ESC [ B, and
  // F12 is not listed at all, so the reader has to know those forms itself. The kmous string is
  // the start that SGR mouse reports share.
  return TerminalKeySequences(names, [](const char* name) -> const char* {
    const std::string n = name;
    if (n == "kcuu1") return "\033OA";
    if (n == "kcud1") return "\033OB";
    if (n == "kf1") return "\033OP";
    if (n == "kf5") return "\033[15~";
    if (n == "kmous") return "\033[<";
    if (n == "kf13") return "\033[1;2P";
    return nullptr;
  });
}

// Plays `pieces` through a reader with an Escape delay of `delay_ms`, reading as the program
// does: every key after each piece comes, and again when the held input falls due, until
// nothing more comes or is held. Fails the test if the reader holds input it never lets go.
std::vector<Timed> Play(const std::vector<Piece>& pieces, double delay_ms = 100) {
  double now = 0;  // seconds
  std::deque<int> waiting;
  KeyReader reader(
      [&] {
        if (waiting.empty()) return ERR;
        const int in = waiting.front();
        waiting.pop_front();
        return in;
      },
      [&] { return now; }, delay_ms / 1000.0);
  reader.SetSequences(XtermSequences());
  std::vector<Timed> got;
  std::size_t next = 0;
  for (int rounds = 0; rounds < 100000; ++rounds) {
    for (TerminalInput in = reader.Next(); in.kind != TerminalInput::kNothing; in = reader.Next()) {
      got.push_back({in, now * 1000});
    }
    const std::optional<double> due = reader.HeldUntil();
    if (next < pieces.size() && (!due || pieces[next].ms / 1000 <= *due)) {
      now = pieces[next].ms / 1000;
      if (pieces[next].resize) waiting.push_back(KEY_RESIZE);
      for (char ch : pieces[next].bytes) waiting.push_back(static_cast<unsigned char>(ch));
      ++next;
    } else if (due) {
      EXPECT_GE(*due, now) << "held until a time gone by";
      now = *due;
    } else {
      EXPECT_TRUE(waiting.empty()) << "input left unread";
      return got;
    }
  }
  ADD_FAILURE() << "the reader never let its input go";
  return got;
}

std::string Joined(const std::vector<Piece>& pieces) {
  std::string all;
  for (const Piece& p : pieces) all += p.bytes;
  return all;
}

std::vector<TerminalInput> InputsOf(const std::vector<Timed>& timed) {
  std::vector<TerminalInput> out;
  for (const Timed& t : timed) out.push_back(t.input);
  return out;
}

std::string Describe(const TerminalInput& in) {
  switch (in.kind) {
    case TerminalInput::kKey:
      return in.key.Name();
    case TerminalInput::kMouse:
      return "mouse " + std::to_string(in.mouse.button) + (in.mouse.press ? " down" : " up") +
             " at " + std::to_string(in.mouse.row) + "," + std::to_string(in.mouse.col);
    case TerminalInput::kInterrupt:
      return "interrupt";
    case TerminalInput::kRedraw:
      return "redraw";
    case TerminalInput::kResize:
      return "resize";
    default:
      return "event " + std::to_string(in.kind);
  }
}

// Row and column count from 0, while reports count from 1 and give the column first: the SGR
// report 0;10;5 is row 4, column 9. In an X10 report the button is its byte less 32 and each
// position its byte less 33, so #, FF and 3A are button 3, column 222 and row 25.
TerminalInput Mouse(int button, bool press, int row, int col) {
  return {TerminalInput::kMouse, Key{}, MouseReport{button, press, row, col}};
}
const TerminalInput kInterrupt{TerminalInput::kInterrupt, Key{}};

struct PiecesCase {
  std::string what;
  std::vector<Piece> pieces;
  std::vector<Timed> expected;
  double delay_ms = 100;
};

// The streams of a cut or split mouse report, a control sequence split over reads and the
// 8-bit controls; each key with the time it is read.
std::vector<PiecesCase> PiecesCases() {
  const TerminalInput unknown = K(keys::Unknown);
  const std::string two_hundred_ctrl_c(200, '\x03');
  std::vector<Timed> interrupts = {{unknown, 10}};
  for (int i = 0; i < 200; ++i) interrupts.push_back({kInterrupt, 10});
  return {
      // A mouse report cut short is one refused key within the Escape delay, and what
      // follows it counts.
      {"a cut SGR report alone", {{0, "\x1b[<"}}, {{unknown, 100}}},
      {"a cut SGR report, then Ctrl-C",
       {{0, "\x1b[<"}, {30, "\x03"}},
       {{unknown, 30}, {kInterrupt, 30}}},
      {"200 Ctrl-C behind a cut SGR report", {{0, "\x1b[<"}, {10, two_hundred_ctrl_c}}, interrupts},
      {"Enter, 9 and Ctrl-L behind a cut report",
       {{0, "\x1b[<1;2"}, {20, "\r9\x0c"}},
       {{unknown, 20},
        {K(keys::Enter), 20},
        {K(Key::Char('9')), 20},
        {{TerminalInput::kRedraw, Key{}}, 20}}},
      {"Escape behind a cut report",
       {{0, "\x1b[<0;5"}, {20, "\x1b"}},
       {{unknown, 20}, {K(keys::Escape), 120}}},
      {"a key long after a cut report",
       {{0, "\x1b[<0;10"}, {500, "1"}},
       {{unknown, 100}, {K(Key::Char('1')), 500}}},
      {"a cut X10 report, then Ctrl-C",
       {{0, "\x1b[M"}, {20, "\x03"}},
       {{unknown, 20}, {kInterrupt, 20}}},
      {"three keys long after a cut X10 report",
       {{0, "\x1b[M"}, {200, "123"}},
       {{unknown, 100},
        {K(Key::Char('1')), 200},
        {K(Key::Char('2')), 200},
        {K(Key::Char('3')), 200}}},
      {"an X10 report cut after its button", {{0, "\x1b[M "}}, {{unknown, 100}}},
      {"an X10 report in pieces",
       {{0, "\x1b[M"}, {30, " "}, {60, "!!"}},
       {{Mouse(0, true, 0, 0), 60}}},
      {"an X10 release far right", {{0, "\x1b[M#\xff\x3a"}}, {{Mouse(3, false, 25, 222), 0}}},
      {"an SGR report in pieces",
       {{0, "\x1b[<0;1"}, {40, "0;5"}, {80, "M"}},
       {{Mouse(0, true, 4, 9), 80}}},
      {"an SGR release whole", {{0, "\x1b[<0;10;5m"}}, {{Mouse(0, false, 4, 9), 0}}},
      {"a column of 2^32 + 10 is refused whole",
       {{0, "\x1b[<0;4294967306;5M1"}},
       {{unknown, 0}, {K(Key::Char('1')), 0}}},
      {"a report without its row is refused",
       {{0, "\x1b[<0;10M1"}},
       {{unknown, 0}, {K(Key::Char('1')), 0}}},
      // A control sequence whose rest comes within the Escape delay of its last byte is one
      // key, refused if unknown.
      {"Ctrl-1 of modifyOtherKeys in two reads", {{0, "\x1b[27;5;4"}, {30, "9~"}}, {{unknown, 30}}},
      {"ESC [ 99 and then 9~", {{0, "\x1b[99"}, {50, "9~"}}, {{unknown, 50}}},
      {"the same with a delay of a second",
       {{0, "\x1b[27;5;4"}, {600, "9~"}},
       {{unknown, 600}},
       1000},
      {"F5, a byte every 80 ms",
       {{0, "\x1b["}, {80, "1"}, {160, "5"}, {240, "~"}},
       {{K(keys::F(5)), 240}}},
      {"Down in two reads", {{0, "\x1b"}, {50, "[B"}}, {{K(keys::Down), 50}}},
      {"Left in two reads", {{0, "\x1b["}, {50, "D"}}, {{K(keys::Left), 50}}},
      {"Del in two reads", {{0, "\x1b["}, {50, "3~"}}, {{K(keys::Del), 50}}},
      {"F8 in two reads", {{0, "\x1b["}, {50, "19~"}}, {{K(keys::F(8)), 50}}},
      {"Up in application mode in two reads", {{0, "\x1bO"}, {50, "A"}}, {{K(keys::Up), 50}}},
      {"Shift-F1 in three reads", {{0, "\x1b[1"}, {50, ";2"}, {90, "P"}}, {{unknown, 90}}},
      {"an arrow whose rest comes too late",
       {{0, "\x1b"}, {150, "[B"}},
       {{K(keys::Escape), 100}, {K(Key::Char('[')), 150}, {K(Key::Char('B')), 150}}},
      {"Down whole, at once", {{0, "\x1b[B"}}, {{K(keys::Down), 0}}},
      {"Escape alone", {{0, "\x1b"}}, {{K(keys::Escape), 100}}},
      {"Escape with a delay of none", {{0, "\x1b"}}, {{K(keys::Escape), 0}}, 0},
      {"e acute in two reads", {{0, "\xc3"}, {20, "\xa9"}}, {{K(Key::Char(130)), 20}}},
      {"a lead byte alone", {{0, "\xc3"}}, {{unknown, 100}}},
      // The 8-bit CSI and SS3, raw or in UTF-8, begin sequences as ESC [ and ESC O do.
      {"raw CSI 99~",
       {{0,
         "\x9b"
         "99~"}},
       {{unknown, 0}}},
      {"CSI 9~ in UTF-8",
       {{0,
         "\xc2\x9b"
         "9~"}},
       {{unknown, 0}}},
      {"raw CSI 24~ is F12",
       {{0,
         "\x9b"
         "24~"}},
       {{K(keys::F(12)), 0}}},
      {"raw CSI A is Up",
       {{0,
         "\x9b"
         "A"}},
       {{K(keys::Up), 0}}},
      {"raw SS3 q is the keypad's 1",
       {{0,
         "\x8f"
         "q"}},
       {{K(Key::Char('1')), 0}}},
      {"SS3 P in UTF-8 is F1",
       {{0,
         "\xc2\x8f"
         "P"}},
       {{K(keys::F(1)), 0}}},
      {"UTF-8 CSI in two reads",
       {{0, "\xc2"},
        {20,
         "\x9b"
         "99~"}},
       {{unknown, 20}}},
      {"a raw CSI cut short",
       {{0,
         "\x9b"
         "9"}},
       {{unknown, 100}}},
      {"an SGR report behind a raw CSI", {{0, "\x9b<0;3;2M"}}, {{Mouse(0, true, 1, 2), 0}}},
  };
}

TEST_F(KeyReaderTest, InputInPiecesIsReadByTheEscapeDelay) {
  for (const PiecesCase& c : PiecesCases()) {
    const std::vector<Timed> got = Play(c.pieces, c.delay_ms);
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].input, c.expected[i].input)
          << c.what << ", key " << i << ": got " << Describe(got[i].input);
      EXPECT_DOUBLE_EQ(got[i].ms, c.expected[i].ms) << c.what << ", key " << i;
    }
  }
}

// However the same bytes are split, as long as each piece comes within the Escape delay of
// the last, they give the same keys as in one read.
TEST_F(KeyReaderTest, HowTheBytesAreSplitChangesNoKey) {
  for (const PiecesCase& c : PiecesCases()) {
    const std::string all = Joined(c.pieces);
    // The joined bytes read at once are the measure here, not `c.expected`: ESC and then [B 150 ms
    // later are Escape, [ and B in the table, but joined they are Down.
    const std::vector<TerminalInput> whole = InputsOf(Play({{0, all}}, c.delay_ms));
    std::vector<Piece> bytewise;
    // 30 ms is shorter than the delay of every case with more than one byte, so no hold may run
    // out between bytes.
    for (std::size_t i = 0; i < all.size(); ++i) bytewise.push_back({i * 30.0, all.substr(i, 1)});
    EXPECT_EQ(InputsOf(Play(bytewise, c.delay_ms)), whole) << c.what << ": a byte every 30 ms";
    // Both parts have at least one byte, and the second comes after half the delay, so it is in
    // time whatever delay the case sets.
    for (std::size_t at = 1; at < all.size(); ++at) {
      EXPECT_EQ(
          InputsOf(Play({{0, all.substr(0, at)}, {c.delay_ms / 2, all.substr(at)}}, c.delay_ms)),
          whole)
          << c.what << ": split after byte " << at;
    }
  }
}

std::vector<Timed> WithoutResizes(const std::vector<Timed>& timed) {
  std::vector<Timed> out;
  for (const Timed& t : timed) {
    if (t.input.kind != TerminalInput::kResize) out.push_back(t);
  }
  return out;
}

// `pieces` with a resize at `ms`, after `before` bytes of the input (counted over all the
// pieces): the piece it falls in is split there, or it comes on its own between pieces.
std::vector<Piece> WithResize(const std::vector<Piece>& pieces, std::size_t before, double ms) {
  std::vector<Piece> out;
  std::size_t seen = 0;
  bool placed = false;
  for (const Piece& p : pieces) {
    if (!placed && p.ms > ms) {
      out.push_back({ms, "", true});
      placed = true;
    }
    if (!placed && p.ms == ms && before >= seen && before <= seen + p.bytes.size()) {
      const std::size_t at = before - seen;
      out.push_back({p.ms, p.bytes.substr(0, at), p.resize});
      out.push_back({p.ms, p.bytes.substr(at), true});
      placed = true;
    } else {
      out.push_back(p);
    }
    seen += p.bytes.size();
  }
  if (!placed) out.push_back({ms, "", true});
  return out;
}

// A resize at any point of any key, within a piece or between pieces (also while a key
// waits for its rest, or for its Escape delay to pass), is one resize read when it comes;
// every key is the same and read at the same time as without it.
TEST_F(KeyReaderTest, AResizeAnywhereChangesNoKey) {
  for (const PiecesCase& c : PiecesCases()) {
    const std::vector<Timed> plain = Play(c.pieces, c.delay_ms);
    // Every byte boundary at the time of its piece, and a time between each two pieces and
    // after the last.
    std::vector<std::pair<std::size_t, double>> points;
    std::size_t seen = 0;
    for (std::size_t k = 0; k < c.pieces.size(); ++k) {
      const Piece& p = c.pieces[k];
      for (std::size_t j = 0; j <= p.bytes.size(); ++j) points.push_back({seen + j, p.ms});
      seen += p.bytes.size();
      const double later =
          k + 1 < c.pieces.size() ? (p.ms + c.pieces[k + 1].ms) / 2 : p.ms + c.delay_ms / 2;
      if (later > p.ms) points.push_back({seen, later});
    }
    for (const auto& [before, ms] : points) {
      const std::string where =
          c.what + ", a resize after byte " + std::to_string(before) + " at " + std::to_string(ms);
      const std::vector<Timed> got = Play(WithResize(c.pieces, before, ms), c.delay_ms);
      const std::vector<Timed> keys = WithoutResizes(got);
      ASSERT_EQ(keys.size(), plain.size()) << where;
      for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].input, plain[i].input)
            << where << ", key " << i << ": got " << Describe(keys[i].input);
        EXPECT_DOUBLE_EQ(keys[i].ms, plain[i].ms) << where << ", key " << i;
      }
      ASSERT_EQ(got.size(), keys.size() + 1) << where << ": one resize";
      for (const Timed& t : got) {
        if (t.input.kind == TerminalInput::kResize) {
          EXPECT_DOUBLE_EQ(t.ms, ms) << where;
        }
      }
    }
  }
}

// A storm of resizes, one before every byte of a stream that comes a byte every 30 ms and
// one between each two bytes, changes none of its keys.
TEST_F(KeyReaderTest, AStormOfResizesChangesNoKey) {
  for (const PiecesCase& c : PiecesCases()) {
    const std::string all = Joined(c.pieces);
    std::vector<Piece> bytewise, stormy;
    for (std::size_t i = 0; i < all.size(); ++i) {
      bytewise.push_back({i * 30.0, all.substr(i, 1)});
      stormy.push_back({i * 30.0, all.substr(i, 1), true});
      stormy.push_back({i * 30.0 + 10, "", true});
    }
    const std::vector<Timed> plain = Play(bytewise, c.delay_ms);
    const std::vector<Timed> got = Play(stormy, c.delay_ms);
    const std::vector<Timed> keys = WithoutResizes(got);
    ASSERT_EQ(keys.size(), plain.size()) << c.what;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(keys[i].input, plain[i].input) << c.what << ", key " << i;
      EXPECT_DOUBLE_EQ(keys[i].ms, plain[i].ms) << c.what << ", key " << i;
    }
    EXPECT_EQ(got.size() - keys.size(), 2 * all.size()) << c.what << ": a resize at each time";
  }
}

// Cut anywhere, a stream ends within the Escape delay of its last byte, and nothing of it
// swallows the keys that come after it: Ctrl-C at once, a digit after the delay.
TEST_F(KeyReaderTest, AStreamCutAnywhereLetsTheNextKeysThrough) {
  for (const PiecesCase& c : PiecesCases()) {
    const std::string all = Joined(c.pieces);
    for (std::size_t at = 0; at <= all.size(); ++at) {
      const std::string cut = all.substr(0, at);
      // Ctrl-C comes 1 ms after the cut, while a hold of 100 ms still runs, so it has to end the
      // held input rather than join it or wait.
      const std::vector<Timed> interrupted = Play({{0, cut}, {1, "\x03"}}, c.delay_ms);
      ASSERT_FALSE(interrupted.empty()) << c.what << ", cut at " << at;
      EXPECT_EQ(interrupted.back().input, kInterrupt) << c.what << ", cut at " << at;
      EXPECT_DOUBLE_EQ(interrupted.back().ms, 1) << c.what << ", cut at " << at;
      // The digit comes 1 ms after the hold has run out. Sent sooner it could rightly be a
      // parameter of the cut sequence, as a 7 after ESC [ would be.
      const std::vector<Timed> later = Play({{0, cut}, {c.delay_ms + 1, "7"}}, c.delay_ms);
      ASSERT_FALSE(later.empty()) << c.what << ", cut at " << at;
      EXPECT_EQ(later.back().input, K(Key::Char('7'))) << c.what << ", cut at " << at;
      // Leaves out the last input, the 7 itself; those before it come from bytes sent at 0 and so
      // must be out by the end of the delay.
      for (std::size_t i = 0; i + 1 < later.size(); ++i) {
        EXPECT_LE(later[i].ms, c.delay_ms)
            << c.what << ", cut at " << at << ": key " << i << " late";
      }
    }
  }
}

// Where the description binds ESC [ M to a key, that key is no X10 report's start.
TEST_F(KeyReaderTest, AKeyOfTheDescriptionBeforeTheX10Report) {
  std::size_t next = 0;
  const std::vector<int> input = Bytes("\x1b[M1");
  // The clock stands still at 0, so F1 has to come without waiting out a delay. Taken as an X10
  // report, ESC [ M would go on to claim the 1 as its button byte and wait for two more.
  KeyReader reader([&] { return next < input.size() ? input[next++] : ERR; }, [] { return 0.0; },
                   0.1);
  reader.SetSequences(
      TerminalKeySequences({"kf1"}, [](const char*) -> const char* { return "\033[M"; }));
  EXPECT_EQ(reader.Next(), K(keys::F(1)));
  EXPECT_EQ(reader.Next(), K(Key::Char('1')));
  EXPECT_EQ(reader.Next().kind, TerminalInput::kNothing);
}

}  // namespace
}  // namespace stip
