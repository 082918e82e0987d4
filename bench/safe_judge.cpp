// stippelveld-safe-judge: how well the master judges positions of the safe phase, against a
// long search. Three steps, each reading and writing plain lines:
//   collect   positions from lost games (the file of games the master lost to an outside
//             engine) and from games of the master against master2, every one with the
//             player to move facing 5 to 40 safe lines and no box to take;
//   truth     the value of every candidate move of each position (every safe line and every
//             gift of a chain of one or two boxes) by a long search: the chain search on a
//             large budget where it finishes (exact), else the master's safe-phase search
//             with its budgets many times larger (an estimate);
//   judge     the move the master (or master2) chooses in each position, looked up among
//             those values: how often it is the best, how often it keeps the result of the
//             game, and the boxes it gives away on average.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "computer/master/chains.h"
#include "computer/master/player.h"
#include "computer/master/position.h"
#include "computer/master/safe_phase.h"
#include "master2/player.h"
#include "model/field.h"
#include "parse_number.h"

namespace {

using stip::BoardGrid;
using stip::BoardPos;
namespace m = stip::master;

constexpr int kLeastSafe = 5;
constexpr int kMostSafe = 40;
// The safe counts at which a game gives a position: the first position at or below each.
constexpr std::array<int, 8> kThresholds{38, 30, 24, 18, 14, 10, 7, 5};

struct Sample {
  std::string bits;  // a 0 or 1 per line slot
  int diff = 0;      // boxes of the player to move minus the other's, so far
  int safe = 0;
  std::string from;
};

std::string BitsOf(const m::Position& p) {
  std::string s;
  for (int l = 0; l < stip::kLineSlots; ++l) s += p.drawn[l] != 0 ? '1' : '0';
  return s;
}

m::Position FromBits(const std::string& bits) {
  m::Position p;
  for (int l = 0; l < stip::kLineSlots; ++l) {
    if (bits[static_cast<std::size_t>(l)] == '1') p.Draw(l);
  }
  return p;
}

int LineOf(BoardPos slot) {
  const auto& g = m::TheGeometry();
  for (int i = 0; i < stip::kLineSlots; ++i) {
    if (g.slot[i] == slot) return i;
  }
  return -1;
}

// Follows one game and keeps, for the thresholds `wanted`, the first position at or below
// each where `keep(mover)` holds; `moves` are line numbers in the order drawn.
void Harvest(const std::vector<int>& moves, int first_mover, const std::vector<int>& wanted,
             const std::function<bool(int)>& keep, const std::string& from,
             std::vector<Sample>& out) {
  m::Position p;
  int mover = first_mover;
  int score[2] = {0, 0};
  std::vector<bool> done(wanted.size(), false);
  for (const int l : moves) {
    if (keep(mover) && p.three_sided == 0) {
      const int safe = m::ChainSearch::SafeCount(p);
      for (std::size_t k = 0; k < wanted.size(); ++k) {
        if (done[k] || safe > wanted[k] || safe < kLeastSafe || safe > kMostSafe) continue;
        done[k] = true;
        out.push_back({BitsOf(p), score[mover] - score[1 - mover], safe, from});
        break;
      }
    }
    const int closed = p.Draw(l);
    score[mover] += closed;
    if (closed == 0) mover = 1 - mover;
  }
}

// The games of the file of lost games: two positions of each, the master to move.
void CollectLosses(const std::string& path, std::vector<Sample>& out) {
  std::ifstream in(path);
  std::string line;
  bool master_began = false;
  int game = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      if (line.find(", game ") != std::string::npos) {
        master_began = line.find("the master began") != std::string::npos;
      }
      continue;
    }
    std::vector<int> moves;
    std::stringstream ss(line);
    std::string item;
    while (std::getline(ss, item, ',')) {
      char kind = 0;
      int r = 0, c = 0;
      if (std::sscanf(item.c_str(), " %c %d %d", &kind, &r, &c) != 3) continue;
      moves.push_back(LineOf({r, c}));
    }
    const std::vector<int> wanted = {kThresholds[static_cast<std::size_t>(game) % 8],
                                     kThresholds[static_cast<std::size_t>(game + 4) % 8]};
    Harvest(
        moves, master_began ? 0 : 1, wanted, [](int mover) { return mover == 0; },
        "loss" + std::to_string(game), out);
    ++game;
  }
}

// Games of the master against master2 (who begins alternating), two positions of each.
void CollectSelfPlay(int games, std::uint64_t seed, int jobs, std::vector<Sample>& out) {
  std::mutex lock;
  std::atomic<int> next{0};
  const auto worker = [&] {
    for (int g; (g = next++) < games;) {
      std::mt19937_64 gen(seed * 1000003 + static_cast<std::uint64_t>(g));
      const std::function<double()> random = [&gen] {
        return static_cast<double>(gen() >> 11) * 0x1.0p-53;
      };
      const std::function<void()> blink;
      BoardGrid board{};
      m::Position p;
      std::vector<int> moves;
      int mover = g % 2;  // 0 the master, 1 master2
      while (p.undrawn > 0) {
        const BoardPos slot = mover == 0 ? m::MasterMove(board, random, blink)
                                         : stip::master2::MasterMove(board, random, blink);
        const int l = LineOf(slot);
        board[slot.row][slot.col] = 1;
        moves.push_back(l);
        if (p.Draw(l) == 0) mover = 1 - mover;
      }
      std::vector<Sample> got;
      const std::vector<int> wanted = {kThresholds[static_cast<std::size_t>(g) % 8],
                                       kThresholds[static_cast<std::size_t>(g + 4) % 8]};
      Harvest(
          moves, g % 2, wanted, [](int) { return true; }, "self" + std::to_string(g), got);
      const std::lock_guard<std::mutex> guard(lock);
      out.insert(out.end(), got.begin(), got.end());
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
}

// The long search: a position's value for its mover.
struct LongSearch {
  long chain_budget = 1000000;
  int chain_safe = 5;  // the chain search is tried up to this many safe lines
  long scale = 20;     // the safe-phase search's budgets, times the master's
  m::ChainSearch chains{22};
  std::function<void()> blink;
  m::SafePhaseSearch safe{chains, blink, 20};

  // The value of `p` (no box to take) for its mover; `exact` is cleared where it is an
  // estimate.
  int Value(const m::Position& p, bool& exact) {
    if (p.undrawn == 0) return 0;
    const int n_safe = m::ChainSearch::SafeCount(p);
    if (n_safe <= chain_safe) {
      const m::ChainResult r = chains.Solve(p, chain_budget);
      if (r.complete) return r.value;
    }
    exact = false;
    if (n_safe == 0) return safe.EndOfSafePhase(p);
    m::SafeBudgets b;
    b.nodes *= scale;
    b.leaf_chain *= scale;
    b.chain_pool *= scale;
    b.leaf *= scale;
    b.leaf_pool *= scale;
    m::Position q = p;
    int line = -1;
    return safe.Search(q, m::SafeLinesOf(q), b, line);
  }
};

struct MoveValue {
  int line = -1;
  int value = 0;
  bool exact = true;
};

std::vector<MoveValue> Truth(LongSearch& search, const m::Position& p) {
  std::vector<MoveValue> out;
  for (const int l : m::SafeLinesOf(p)) {
    m::Position q = p;
    q.Draw(l);
    MoveValue mv{l, 0, true};
    mv.value = -search.Value(q, mv.exact);
    out.push_back(mv);
  }
  for (const m::Sacrifice& s : m::Sacrifices(p)) {
    m::Position q = p;
    for (int i = 0; i < s.line_count; ++i) q.Draw(s.lines[static_cast<std::size_t>(i)]);
    MoveValue mv{s.play, 0, true};
    mv.value = -s.boxes - search.Value(q, mv.exact);
    out.push_back(mv);
  }
  return out;
}

int RunTruth(int jobs, long scale) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(std::cin, line);) {
    if (line.rfind("position ", 0) == 0) lines.push_back(line);
  }
  std::mutex print;
  std::atomic<std::size_t> next{0};
  std::atomic<int> finished{0};
  const auto worker = [&] {
    LongSearch search;
    search.scale = scale;
    for (std::size_t i; (i = next++) < lines.size();) {
      std::istringstream in(lines[i]);
      std::string word, bits;
      in >> word >> bits;
      std::string rest;
      std::getline(in, rest);
      const auto start = std::chrono::steady_clock::now();
      const std::vector<MoveValue> moves = Truth(search, FromBits(bits));
      const double s =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::string out = "truth " + bits + rest + " moves";
      for (const MoveValue& mv : moves) {
        out += " " + std::to_string(mv.line) + ":" + std::to_string(mv.value) +
               (mv.exact ? ":e" : ":d");
      }
      {
        // Printed as each is done, so that a long run cut short keeps what it found.
        const std::lock_guard<std::mutex> guard(print);
        std::puts(out.c_str());
        std::fflush(stdout);
        std::fprintf(stderr, "%d/%zu (%.1f s)\n", ++finished, lines.size(), s);
      }
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  return 0;
}

struct TruthLine {
  std::string bits;
  int diff = 0;
  int safe = 0;
  std::vector<MoveValue> moves;
};

bool ParseTruth(const std::string& line, TruthLine& t) {
  std::istringstream in(line);
  std::string word;
  in >> word >> t.bits;
  if (word != "truth" || t.bits.size() != static_cast<std::size_t>(stip::kLineSlots)) return false;
  while (in >> word) {
    if (word == "diff") in >> t.diff;
    if (word == "safe") in >> t.safe;
    if (word == "moves") break;
  }
  while (in >> word) {
    MoveValue mv;
    char kind = 'e';
    if (std::sscanf(word.c_str(), "%d:%d:%c", &mv.line, &mv.value, &kind) != 3) return false;
    mv.exact = kind == 'e';
    t.moves.push_back(mv);
  }
  return !t.moves.empty();
}

int Sign(int x) { return (x > 0) - (x < 0); }

int RunJudge(const std::string& player, int jobs) {
  std::vector<TruthLine> set;
  for (std::string line; std::getline(std::cin, line);) {
    TruthLine t;
    if (ParseTruth(line, t)) set.push_back(t);
  }
  struct Verdict {
    bool best = false, kept = false, known = false, exact = false;
    int loss = 0;
    double ms = 0;
  };
  std::vector<Verdict> verdicts(set.size());
  std::atomic<std::size_t> next{0};
  const auto worker = [&] {
    for (std::size_t i; (i = next++) < set.size();) {
      const TruthLine& t = set[i];
      const m::Position p = FromBits(t.bits);
      std::mt19937_64 gen(p.hash);
      const std::function<double()> random = [&gen] {
        return static_cast<double>(gen() >> 11) * 0x1.0p-53;
      };
      const std::function<void()> blink;
      const BoardGrid board = m::ToBoard(p);
      const auto start = std::chrono::steady_clock::now();
      const BoardPos slot = player == "master2" ? stip::master2::MasterMove(board, random, blink)
                                                : m::MasterMove(board, random, blink);
      Verdict& v = verdicts[i];
      v.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                 .count();
      const int line = LineOf(slot);
      int best = -1000;
      bool all_exact = true;
      for (const MoveValue& mv : t.moves) {
        best = std::max(best, mv.value);
        all_exact = all_exact && mv.exact;
      }
      v.exact = all_exact;
      const auto it = std::find_if(t.moves.begin(), t.moves.end(),
                                   [&](const MoveValue& mv) { return mv.line == line; });
      if (it == t.moves.end()) continue;
      v.known = true;
      v.best = it->value == best;
      v.kept = Sign(t.diff + it->value) == Sign(t.diff + best);
      v.loss = best - it->value;
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
  for (auto& t : threads) t.join();

  struct Band {
    const char* name;
    int lo, hi;
    bool exact_only;
  };
  const Band bands[] = {{"all", 0, 99, false},
                        {"5-9 safe", 5, 9, false},
                        {"10-19 safe", 10, 19, false},
                        {"20-40 safe", 20, 40, false},
                        {"exact truth", 0, 99, true}};
  std::printf("%s on %zu safe-phase positions\n", player.c_str(), set.size());
  std::printf("  %-12s %5s %8s %8s %8s %9s\n", "", "n", "best", "result", "mean", "ms/move");
  std::printf("  %-12s %5s %8s %8s %8s %9s\n", "", "", "move", "kept", "loss", "");
  for (const Band& b : bands) {
    int n = 0, best = 0, kept = 0;
    double loss = 0, ms = 0;
    for (std::size_t i = 0; i < set.size(); ++i) {
      if (set[i].safe < b.lo || set[i].safe > b.hi) continue;
      if (b.exact_only && !verdicts[i].exact) continue;
      ++n;
      const Verdict& v = verdicts[i];
      best += v.best ? 1 : 0;
      kept += v.kept ? 1 : 0;
      // A move outside the candidates counts as the worst candidate.
      int worst = 0;
      if (!v.known) {
        int hi = -1000, lo = 1000;
        for (const MoveValue& mv : set[i].moves) {
          hi = std::max(hi, mv.value);
          lo = std::min(lo, mv.value);
        }
        worst = hi - lo;
      }
      loss += v.known ? v.loss : worst;
      ms += v.ms;
    }
    if (n == 0) continue;
    std::printf("  %-12s %5d %7.1f%% %7.1f%% %8.2f %9.1f\n", b.name, n, 100.0 * best / n,
                100.0 * kept / n, loss / n, ms / n);
  }
  return 0;
}

void Usage() {
  std::fputs(
      "usage: stippelveld-safe-judge collect [--losses FILE] [--selfplay N] [--seed S] [--jobs J]\n"
      "       stippelveld-safe-judge truth [--scale K] [--jobs J] < positions > truth\n"
      "       stippelveld-safe-judge judge [--player master|master2] [--jobs J] < truth\n",
      stderr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    Usage();
    return 2;
  }
  const std::string_view step = argv[1];
  std::string losses, player = "master";
  long selfplay = 0, seed = 1, jobs = 1, scale = 20;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) {
      Usage();
      return 2;
    }
    const std::string_view value = argv[++i];
    bool ok = true;
    if (arg == "--losses") {
      losses = std::string(value);
    } else if (arg == "--player") {
      player = std::string(value);
      ok = player == "master" || player == "master2";
    } else if (arg == "--selfplay") {
      ok = stip::bench::ParseNumber(value, selfplay) && selfplay >= 0;
    } else if (arg == "--seed") {
      ok = stip::bench::ParseNumber(value, seed);
    } else if (arg == "--jobs") {
      ok = stip::bench::ParseNumber(value, jobs) && jobs >= 1 && jobs <= 64;
    } else if (arg == "--scale") {
      ok = stip::bench::ParseNumber(value, scale) && scale >= 1 && scale <= 10000;
    } else {
      ok = false;
    }
    if (!ok) {
      Usage();
      return 2;
    }
  }
  if (step == "collect") {
    std::vector<Sample> out;
    if (!losses.empty()) CollectLosses(losses, out);
    if (selfplay > 0) {
      CollectSelfPlay(static_cast<int>(selfplay), static_cast<std::uint64_t>(seed),
                      static_cast<int>(jobs), out);
    }
    for (const Sample& s : out) {
      std::printf("position %s diff %d safe %d from %s\n", s.bits.c_str(), s.diff, s.safe,
                  s.from.c_str());
    }
    return 0;
  }
  if (step == "truth") return RunTruth(static_cast<int>(jobs), scale);
  if (step == "judge") return RunJudge(player, static_cast<int>(jobs));
  Usage();
  return 2;
}
