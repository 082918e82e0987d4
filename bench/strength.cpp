// stippelveld-strength: the master level's strength, measured. Plays the master against an
// opponent on the 13 x 7 field, the two taking turns to begin, and prints the master's wins
// with a 95% interval, the mean margin and its move times; with --check-endgame every master
// move in a position with 22 or fewer undrawn lines is checked against an exhaustive search
// written apart from it. --player measures another player of the table instead (master2,
// the frozen baseline, say). With --check-chains the master's chain search is checked against
// the same exhaustive search in every position of the games with 22 or fewer undrawn lines
// and few safe lines, and its reach is shown: where each game's first loony position came,
// and whether the chain search solved it within the master's budget. --think F scales every
// budget of the master's searches by F, to measure how its strength grows with time.
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "baselines.h"
#include "computer/computer.h"
#include "computer/master/chains.h"
#include "computer/master/position.h"
#include "control_players.h"
#include "exhaustive.h"
#include "master2/player.h"
#include "model/field.h"
#include "parse_number.h"
#include "sparring/sparring.h"

namespace {

using stip::BoardGrid;
using stip::BoardPos;

// What an opponent knows of the game besides the field.
struct GameContext {
  const std::function<double()>& random;
  const std::function<void()>& blink;
  bool began = false;      // the opponent began the game
  int double_crosses = 0;  // lines so far that closed two boxes at once
  stip::ComputerPlayer& computer;  // the side's computer player, kept for the game
  long sparring_nodes = stip::sparring::Settings{}.nodes;  // the sparring partner's budget
};

// One row of the table of players. The same rows serve as opponent and as measured side, and
// `name` is both what the command line is matched against and what the results print.
struct Opponent {
  const char* name;
  const char* about;  // for the usage text
  std::function<BoardPos(const BoardGrid&, const GameContext&)> move;
};

// The opponents the master can be measured against, by name.
const std::vector<Opponent>& Opponents() {
  static const std::vector<Opponent> table = {
      {"advanced", "the advanced level",
       [](const BoardGrid& b, const GameContext& c) {
         return stip::ChooseMove(b, 2, c.random, c.blink);
       }},
      {"dd", "a double-dealing player",
       [](const BoardGrid& b, const GameContext& c) {
         return stip::bench::DoubleDealingMove(b, c.random);
       }},
      {"lcr", "a double-dealing player that steers by the long chain rule",
       [](const BoardGrid& b, const GameContext& c) {
         return stip::bench::LongChainRuleMove(b, c.random, c.began);
       }},
      {"greedy", "takes every box offered, all-but-two when a further long chain remains",
       [](const BoardGrid& b, const GameContext& c) {
         return stip::bench::GreedyMove(b, c.random);
       }},
      {"sacrifice", "gives boxes away and declines them to win control of the long chains",
       [](const BoardGrid& b, const GameContext& c) {
         return stip::bench::SacrificeMove(b, c.random, c.began, c.double_crosses);
       }},
      {"sparring", "a whole-turn alpha-beta search of another design (bench/sparring/)",
       [](const BoardGrid& b, const GameContext& c) {
         return stip::sparring::SparringMove(b, c.random, c.sparring_nodes);
       }},
      {"master2", "the master level of January 2027, frozen",
       [](const BoardGrid& b, const GameContext& c) {
         return stip::master2::MasterMove(b, c.random, c.blink);
       }},
      {"master", "the master itself",
       [](const BoardGrid& b, const GameContext& c) {
         return c.computer.ChooseMove(b, stip::kMasterLevel, c.random, c.blink);
       }},
  };
  return table;
}

// Matches the whole name, case included; null for an unknown one, which ParseArgs turns into a bad
// argument.
const Opponent* FindOpponent(std::string_view name) {
  for (const Opponent& o : Opponents()) {
    if (name == o.name) return &o;
  }
  return nullptr;
}

std::string Usage() {
  std::string u =
      "usage: stippelveld-strength [--games N] [--opponent NAME] [--player NAME] [--seed S]\n"
      "                            [--jobs J] [--check-endgame] [--check-chains]\n"
      "                            [--blunders K] [--dump-chain-positions] [--think F]\n"
      "\n"
      "Plays N games (default 400) of the master level against the opponent, who begins\n"
      "every other game, and prints the master's wins with a 95% (Wilson) interval, the mean\n"
      "margin in boxes and the time of its moves.\n"
      "\n"
      "  --opponent NAME  the opponent (default dd):\n";
  for (const Opponent& o : Opponents()) {
    u += "                     ";
    u += o.name;
    u += std::string(10 - std::string_view(o.name).size(), ' ');
    u += o.about;
    u += "\n";
  }
  u += "  --player NAME    the side measured, one of the same (default master)\n"
       "  --games N        number of games, 1 to 1000000\n"
       "  --seed S         seed of the games' random numbers (default 1)\n"
       "  --jobs J         games played at once, 1 to 64 (default 1)\n"
       "  --think F        every budget of the master's searches times F, 0.01 to 100\n"
       "                   (default 1; the frozen master2 keeps its own)\n"
       "  --sparring-nodes N  the sparring partner's budget of turn nodes a move\n"
       "                   (default " + std::to_string(stip::sparring::Settings{}.nodes) + ")\n"
       "  --check-endgame  check every master move with 22 or fewer lines left against an\n"
       "                   exhaustive search; prints the positions checked and the worst loss\n"
       "  --check-chains   check the chain search's value of every position with 22 or fewer\n"
       "                   lines left and at most 3 safe ones against an exhaustive search, and\n"
       "                   show its reach: the undrawn lines of each game's first position\n"
       "                   without safe line or box to take, and how many it solved\n"
       "  --blunders K     in each game the master lost, value every master move with at\n"
       "                   most K safe lines and the position after it by the chain search\n"
       "                   (4 000 000 positions, its table kept from move to move): per\n"
       "                   safe lines, the moves solved, those that lost boxes and how many\n"
       "  --dump-chain-positions  print every position where the master's chain search\n"
       "                   comes first (more than 22 lines, at most 3 safe, no box to take)\n"
       "                   as 'position ' and a 0/1 per line slot, for stippelveld-chain-reach\n"
       "Exit status: 0 done, 1 a move was no empty line, an endgame move lost boxes or a\n"
       "chain value was wrong, 2 bad arguments.\n";
  return u;
}

struct Options {
  long games = 400;
  const Opponent* opponent = FindOpponent("dd");
  const Opponent* player = FindOpponent("master");  // the side measured
  std::uint64_t seed = 1;
  int jobs = 1;
  bool check = false;
  bool check_chains = false;
  int blunders = -1;  // with --blunders K: safe lines up to which lost games are searched
  bool dump_positions = false;
  double think = 1.0;  // the master's effort
  long sparring_nodes = stip::sparring::Settings{}.nodes;
};

using stip::bench::ParseNumber;

bool ParseArgs(int argc, char** argv, Options& o, bool& help) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
      return true;
    }
    if (arg == "--check-endgame") {
      o.check = true;
      continue;
    }
    if (arg == "--dump-chain-positions") {
      o.dump_positions = true;
      continue;
    }
    if (arg == "--blunders") {
      if (i + 1 >= argc || !ParseNumber(std::string_view(argv[++i]), o.blunders) ||
          o.blunders < 0 || o.blunders > 40)
        return false;
      continue;
    }
    if (arg == "--check-chains") {
      o.check_chains = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string_view value = argv[++i];
    if (arg == "--games") {
      if (!ParseNumber(value, o.games) || o.games < 1 || o.games > 1000000) return false;
    } else if (arg == "--opponent") {
      o.opponent = FindOpponent(value);
      if (o.opponent == nullptr) return false;
    } else if (arg == "--player") {
      o.player = FindOpponent(value);
      if (o.player == nullptr) return false;
    } else if (arg == "--seed") {
      if (!ParseNumber(value, o.seed)) return false;
    } else if (arg == "--sparring-nodes") {
      if (!ParseNumber(value, o.sparring_nodes) || o.sparring_nodes < 1 ||
          o.sparring_nodes > 1000000000)
        return false;
    } else if (arg == "--jobs") {
      if (!ParseNumber(value, o.jobs) || o.jobs < 1 || o.jobs > 64) return false;
    } else if (arg == "--think") {
      if (!ParseNumber(value, o.think) || !(o.think >= 0.01 && o.think <= 100)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// What one game leaves behind for main to add up. "Master" here means the side measured, whichever
// player --player names. One worker writes it and main reads it only after the threads have ended.
// After a bad move the scores stay 0 and main passes over the whole game.
struct GameResult {
  int master_boxes = 0;
  int other_boxes = 0;
  bool bad_move = false;
  std::vector<double> move_ms;  // the master's moves
  long checked = 0;             // endgame positions checked
  long exact = 0;
  int worst_loss = 0;
  long chains_checked = 0;  // positions whose chain value was checked
  long chains_exact = 0;
  int loony_lines = -1;  // undrawn lines of the first position without safe line or capture
  bool loony_solved = false;
  std::vector<std::pair<BoardGrid, BoardPos>> master_moves;  // for --blunders
  std::vector<std::array<long, 3>> blunder_rows;  // per safe count: solved, blunders, boxes lost
};

// The chain search's value of `board` for the mover against the exhaustive search's.
void CheckChains(const BoardGrid& board, GameResult& g) {
  using stip::master::ChainSearch;
  const stip::master::Position p = stip::master::FromBoard(board);
  // Only the first such position of a game is measured: `loony_lines` is set here and stays at 0
  // or above afterwards. The search gets the master's own budget, so the answer shows what the
  // master could have solved in play, while the check below has a far larger one.
  if (g.loony_lines < 0 && ChainSearch::SafeCount(p) == 0 && p.three_sided == 0) {
    ChainSearch search(18);
    g.loony_lines = p.undrawn;
    g.loony_solved = search.Solve(p, stip::master::kRootChainBudget).complete;
  }
  if (p.undrawn > 22 || ChainSearch::SafeCount(p) > 3) return;
  ChainSearch search(18);
  const stip::master::ChainResult r = search.Solve(p, 50000000);
  ++g.chains_checked;
  // A search that ran out of budget counts as not exact, just as a wrong value does, and either
  // makes the program exit with 1.
  if (r.complete && r.value == stip::bench::ExhaustiveValue(board)) ++g.chains_exact;
}

int Undrawn(const BoardGrid& b) { return stip::kLineSlots - stip::CountDrawnLines(b); }

// Draws `m` and returns the boxes it closed.
int Place(BoardGrid& b, BoardPos m) {
  // The line must still be undrawn. Both boxes beside it are then open, so those found closed
  // afterwards were closed by this line: 0, 1 or 2 of them.
  b[m.row][m.col] = 1;
  int closed = 0;
  const stip::SlotBoxes boxes = stip::BoxesOf(m.row, m.col);
  for (const BoardPos& box : {boxes.first, boxes.second}) {
    if (stip::BoxClosed(b, box.row, box.col)) ++closed;
  }
  return closed;
}

// Prints `board` as a line of 0 and 1 (the line slots in order) where the chain search is the
// master's first choice: more than 22 lines undrawn, at most 3 safe, no box to take.
void DumpChainPosition(const BoardGrid& board) {
  const stip::master::Position p = stip::master::FromBoard(board);
  if (p.undrawn <= 22 || stip::master::ChainSearch::SafeCount(p) > 3 || p.three_sided != 0) return;
  std::string line = "position ";
  // The whole line goes out in one call, so positions from games played at once may alternate in
  // the output but do not break into each other.
  for (int l = 0; l < stip::kLineSlots; ++l) line += p.drawn[l] != 0 ? '1' : '0';
  std::puts(line.c_str());
}

// The master's moves of a lost game with at most o.blunders safe lines, each position and
// the one after it valued by the chain search on a large budget: where a move lost boxes.
void FindBlunders(const Options& o, GameResult& g) {
  using stip::master::ChainSearch;
  // One row for each count of safe lines from 0 to K, hence K + 1 rows. A game that never comes
  // here keeps the vector empty, which main uses to skip it.
  g.blunder_rows.assign(static_cast<std::size_t>(o.blunders + 1), {0, 0, 0});
  // One search serves the whole game, so what it has stored for one position can help with the
  // next.
  ChainSearch search(22);
  for (const auto& [board, m] : g.master_moves) {
    const stip::master::Position p = stip::master::FromBoard(board);
    const int safe = ChainSearch::SafeCount(p);
    // With a single line left there is no choice, so no boxes can be lost by it.
    if (safe > o.blunders || p.undrawn <= 1) continue;
    const stip::master::ChainResult before = search.Solve(p, 4000000);
    // A move is counted only if both searches finish; a value from a search cut short could report
    // a loss that is none.
    if (!before.complete) continue;
    BoardGrid next = board;
    const int closed = Place(next, m);
    int after = 0;
    if (Undrawn(next) > 0) {
      const stip::master::ChainResult r = search.Solve(stip::master::FromBoard(next), 4000000);
      if (!r.complete) continue;
      // The search values a position for the player to move. After closing a box that is still the
      // same player; otherwise it is the other one, whose gain is this player's loss, so the sign
      // turns.
      after = closed > 0 ? r.value : -r.value;
    }
    after += closed;
    auto& row = g.blunder_rows[static_cast<std::size_t>(safe)];
    ++row[0];
    // Both sides of the comparison are net boxes for the player who moved. If the position was
    // worth 3 and the move closed 1 box and left a position worth 0, `after` is 1: one more losing
    // move, and 2 boxes added to the loss.
    if (after < before.value) {
      ++row[1];
      row[2] += before.value - after;
    }
  }
}

GameResult PlayGame(const Options& o, std::uint64_t seed, bool master_begins) {
  GameResult g;
  std::mt19937_64 gen(seed);
  const std::function<double()> random = [&gen] {
    return static_cast<double>(gen() >> 11) * 0x1.0p-53;
  };
  const std::function<void()> blink = [] {};
  BoardGrid board{};
  int mover = master_begins ? 0 : 1;  // 0 master, 1 the other
  int score[2] = {0, 0};
  // Each side's computer player for the game (a match), its tables kept from move to move.
  stip::ComputerPlayer own_player(o.think);
  stip::ComputerPlayer other_player(o.think);
  GameContext context{random, blink, !master_begins, 0, other_player, o.sparring_nodes};
  GameContext own{random, blink, master_begins, 0, own_player, o.sparring_nodes};
  while (Undrawn(board) > 0) {
    BoardPos m;
    if (mover == 0) {
      if (o.blunders >= 0) g.master_moves.emplace_back(board, BoardPos{});
      const auto start = std::chrono::steady_clock::now();
      m = o.player->move(board, own);
      g.move_ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    } else {
      m = o.opponent->move(board, context);
    }
    if (!stip::IsLineSlot(m.row, m.col) || board[m.row][m.col] != 0) {
      g.bad_move = true;
      return g;
    }
    if (mover == 0 && o.blunders >= 0) g.master_moves.back().second = m;
    if (o.check && mover == 0 && Undrawn(board) <= 22) {
      const int best = stip::bench::ExhaustiveValue(board);
      const int chosen = stip::bench::ExhaustiveLineValue(board, m);
      ++g.checked;
      if (chosen == best) ++g.exact;
      g.worst_loss = std::max(g.worst_loss, best - chosen);
    }
    if (o.check_chains) CheckChains(board, g);
    if (mover == 0 && o.dump_positions) DumpChainPosition(board);
    const int closed = Place(board, m);
    score[mover] += closed;
    if (closed == 2) {
      ++context.double_crosses;
      ++own.double_crosses;
    }
    if (closed == 0) mover = 1 - mover;
  }
  g.master_boxes = score[0];
  g.other_boxes = score[1];
  if (o.blunders >= 0 && g.master_boxes < g.other_boxes) FindBlunders(o, g);
  return g;
}

// The value at place q * n of the sorted copy, held to the last one: for 200 values, 0.99 gives
// index 198 and 1.0 gives the largest. With an even count 0.5 gives the upper of the two middle
// values. An empty list gives 0.
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i =
      std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())));
  return v[i];
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  bool help = false;
  if (!ParseArgs(argc, argv, o, help)) {
    std::fputs(Usage().c_str(), stderr);
    return 2;
  }
  if (help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  std::vector<GameResult> results(static_cast<std::size_t>(o.games));
  std::mt19937_64 seeds(o.seed);
  std::vector<std::uint64_t> game_seed(results.size());
  for (auto& s : game_seed) s = seeds();
  std::mutex lock;
  long next = 0;
  const auto worker = [&] {
    while (true) {
      long i;
      {
        const std::lock_guard<std::mutex> guard(lock);
        if (next >= o.games) return;
        i = next++;
      }
      const auto k = static_cast<std::size_t>(i);
      results[k] = PlayGame(o, game_seed[k], i % 2 == 0);
    }
  };
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int j = 0; j < o.jobs; ++j) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  long wins = 0, bad = 0, checked = 0, exact = 0, chains_checked = 0, chains_exact = 0;
  long loony_games = 0, loony_solved = 0;
  std::vector<double> loony_lines;
  long wins_first = 0, games_first = 0;
  int worst = 0;
  double margin = 0;
  std::vector<double> times;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const GameResult& g = results[i];
    if (g.bad_move) {
      ++bad;
      continue;
    }
    const bool won = g.master_boxes > g.other_boxes;
    wins += won ? 1 : 0;
    if (i % 2 == 0) {
      ++games_first;
      wins_first += won ? 1 : 0;
    }
    margin += g.master_boxes - g.other_boxes;
    checked += g.checked;
    exact += g.exact;
    worst = std::max(worst, g.worst_loss);
    chains_checked += g.chains_checked;
    chains_exact += g.chains_exact;
    if (g.loony_lines >= 0) {
      ++loony_games;
      loony_solved += g.loony_solved ? 1 : 0;
      loony_lines.push_back(g.loony_lines);
    }
    times.insert(times.end(), g.move_ms.begin(), g.move_ms.end());
  }
  const double n = static_cast<double>(o.games - bad);
  const double p = n > 0 ? static_cast<double>(wins) / n : 0;
  // Wilson score interval, z = 1.96.
  const double z = 1.96;
  const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
  double mean_ms = 0;
  for (const double t : times) mean_ms += t;
  if (!times.empty()) mean_ms /= static_cast<double>(times.size());
  std::printf("%s against %s: %ld games, seed %llu, think %g, %.1f s\n", o.player->name,
              o.opponent->name, o.games, static_cast<unsigned long long>(o.seed), o.think, seconds);
  std::printf("%s wins %ld of %.0f: %.1f%% (95%% interval %.1f%% to %.1f%%)\n", o.player->name,
              wins, n, 100 * p, 100 * (centre - half), 100 * (centre + half));
  std::printf("  beginning: %ld of %ld; second: %ld of %ld\n", wins_first, games_first,
              wins - wins_first, static_cast<long>(n) - games_first);
  std::printf("mean margin %+.1f boxes\n", n > 0 ? margin / n : 0.0);
  std::printf("%s move time: %zu moves, mean %.3f ms, p99 %.3f ms, max %.3f ms\n", o.player->name,
              times.size(), mean_ms, Percentile(times, 0.99), Percentile(times, 1.0));
  if (o.check) {
    std::printf("endgame: %ld positions with 22 or fewer lines checked, %ld exact, worst loss %d\n",
                checked, exact, worst);
  }
  if (o.check_chains) {
    std::printf(
        "chains: %ld positions with 22 or fewer lines and at most 3 safe checked, %ld exact\n",
        chains_checked, chains_exact);
    std::printf(
        "chains: first loony position in %ld games, at %.0f undrawn lines (median; "
        "least %.0f, most %.0f), solved within the master's budget in %ld\n",
        loony_games, Percentile(loony_lines, 0.5), Percentile(loony_lines, 0.0),
        Percentile(loony_lines, 1.0), loony_solved);
  }
  if (o.blunders >= 0) {
    std::printf("lost games: per safe lines, master moves solved, moves that lost, boxes lost\n");
    for (int k = 0; k <= o.blunders; ++k) {
      long a = 0, b = 0, c = 0;
      for (const GameResult& g : results) {
        if (g.blunder_rows.empty()) continue;
        a += g.blunder_rows[static_cast<std::size_t>(k)][0];
        b += g.blunder_rows[static_cast<std::size_t>(k)][1];
        c += g.blunder_rows[static_cast<std::size_t>(k)][2];
      }
      std::printf("  %2d safe: %5ld solved, %4ld lost value, %5ld boxes\n", k, a, b, c);
    }
  }
  if (bad > 0) std::printf("%ld games ended on a move that was no empty line\n", bad);
  return bad > 0 || (o.check && exact != checked) ||
                 (o.check_chains && chains_exact != chains_checked)
             ? 1
             : 0;
}
