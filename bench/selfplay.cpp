// stippelveld-selfplay: plays whole matches between two computer players and counts wins.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "parse_number.h"
#include "selfplay_match.h"

namespace {

constexpr const char* kUsage =
    "usage: stippelveld-selfplay [--matches N] [--level1 1|2|3] [--level2 1|2|3] [--seed S]\n"
    "\n"
    "Plays N whole matches (default 100) between two computer players on a virtual\n"
    "console and prints the wins of each player. Player 1 begins every match.\n"
    "\n"
    "  --matches N    number of matches, 1 to 10000000\n"
    "  --level1 L     level of player 1: 1 beginners, 2 advanced, 3 master (default 2)\n"
    "  --level2 L     level of player 2 (default 1)\n"
    "  --seed S       seed of the match seeds, 0 to 2^64-1 (default 1); the same seed\n"
    "                 plays the same matches\n"
    "  --bare ROUNDS  times the bare engine (the computer player's choices on a field\n"
    "                 alone, no console) and the self-play on the same matches instead:\n"
    "                 ROUNDS rounds of each, one after the other, in CPU time; medians\n"
    "                 of the matches a second and of their ratio\n"
    "  --help         this text\n"
    "\n"
    "After every move it checks that the computer player left the field unchanged and\n"
    "chose an empty line, that the field is well formed and that the scores add up to\n"
    "the closed boxes. Exit status: 0 all sound, 1 a check failed, 2 bad arguments.\n";

// The settings of one run, with the defaults the usage text promises. `level` is indexed by player
// number, so index 0 is unused; `bare_rounds` at 0 means the ordinary self-play, which is why
// --bare accepts nothing below 1.
struct Options {
  long matches = 100;
  int bare_rounds = 0;
  int level[3] = {0, 2, 1};
  std::uint64_t seed = 1;
};

using stip::bench::ParseNumber;

// Parses the arguments into `o`; false on anything it does not understand.
bool ParseArgs(int argc, char** argv, Options& o, bool& help) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Help ends the parsing at once: what stands after it is not looked at, but a bad argument
    // before it still fails.
    if (arg == "--help" || arg == "-h") {
      help = true;
      return true;
    }
    // From here on an option needs a value, so one standing last is refused before its name is
    // even compared.
    if (i + 1 >= argc) return false;
    const std::string_view value = argv[++i];
    if (arg == "--matches") {
      if (!ParseNumber(value, o.matches) || o.matches < 1 || o.matches > 10000000) return false;
    } else if (arg == "--level1" || arg == "--level2") {
      int& level = o.level[arg == "--level1" ? 1 : 2];
      if (!ParseNumber(value, level) || level < 1 || level > 3) return false;
    } else if (arg == "--seed") {
      if (!ParseNumber(value, o.seed)) return false;
    } else if (arg == "--bare") {
      if (!ParseNumber(value, o.bare_rounds) || o.bare_rounds < 1 || o.bare_rounds > 99) {
        return false;
      }
    } else {
      return false;
    }
  }
  return true;
}

const char* LevelName(int level) {
  return level == 1 ? "beginners" : level == 3 ? "master" : "advanced";
}

// Redraws the bar in place on stderr, the carriage return going back to the start of the line. The
// product is formed before the division, so 25 of 100 fills 40 * 25 / 100 = 10 cells. At the end
// 70 blanks wipe the line; the longest one, with 10000000/10000000, takes 60.
void ShowProgress(long done, long total) {
  constexpr int kWidth = 40;
  const int filled = static_cast<int>(kWidth * done / total);
  std::fprintf(stderr, "\r[%s%s] %ld/%ld", std::string(filled, '#').c_str(),
               std::string(kWidth - filled, ' ').c_str(), done, total);
  if (done == total) std::fprintf(stderr, "\r%*s\r", kWidth + 30, "");
  std::fflush(stderr);
}

// The CPU time of this process: on a busy machine it counts only the time the matches ran,
// not the time others held the core.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Matches a second of CPU time of `play` over the options' matches.
template <typename Play>
double MatchesASecond(const Options& o, Play play) {
  // The generator starts afresh from the same seed in every call, so each round, bare or not,
  // plays the same matches. The shift leaves 53 bits, which a double holds exactly.
  std::mt19937_64 seeds(o.seed);
  long boxes = 0;
  const double start = CpuSeconds();
  for (long i = 0; i < o.matches; ++i) {
    const stip::bench::SelfPlayResult r = play(static_cast<double>(seeds() >> 11));
    boxes += r.score[1] + r.score[2];
  }
  const double seconds = CpuSeconds() - start;
  if (boxes != 91L * o.matches) std::fprintf(stderr, "a match did not close every box\n");
  return static_cast<double>(o.matches) / seconds;
}

// Sorts its own copy, so the caller's rounds keep their order; an even count gives the mean of the
// two middle values. `v` must not be empty, which the minimum of one round ensures.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Rounds of the bare engine and of self-play, one after the other, on the same matches.
void CompareWithBare(const Options& o) {
  std::vector<double> bare, self, ratio;
  for (int round = 0; round < o.bare_rounds; ++round) {
    bare.push_back(MatchesASecond(
        o, [&](double seed) { return stip::bench::PlayBareMatch(o.level[1], o.level[2], seed); }));
    self.push_back(MatchesASecond(
        o, [&](double seed) { return stip::bench::PlaySelfMatch(o.level[1], o.level[2], seed); }));
    // The ratio is taken within a round, whose two runs follow each other directly, so a slow
    // change in the machine's speed touches both alike. The last line prints the median of these
    // ratios, which need not equal the ratio of the two medians.
    ratio.push_back(self.back() / bare.back());
    std::printf("round %d: bare engine %.0f, self-play %.0f matches a second, ratio %.3f\n",
                round + 1, bare.back(), self.back(), ratio.back());
  }
  std::printf(
      "medians of %d rounds: bare engine %.0f, self-play %.0f matches a second, "
      "ratio %.3f\n",
      o.bare_rounds, Median(bare), Median(self), Median(ratio));
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  bool help = false;
  if (!ParseArgs(argc, argv, o, help)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (o.bare_rounds > 0) {
    CompareWithBare(o);
    return 0;
  }
  // The bar relies on carriage returns, so it is drawn only when stderr is a terminal and stays
  // out of redirected output.
  const bool progress = isatty(STDERR_FILENO) != 0;
  std::mt19937_64 seeds(o.seed);
  long wins[3] = {0, 0, 0};
  long boxes[3] = {0, 0, 0};
  long unsound = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < o.matches; ++i) {
    const double seed = static_cast<double>(seeds() >> 11);
    const stip::bench::SelfPlayResult r = stip::bench::PlaySelfMatch(o.level[1], o.level[2], seed);
    if (!r.faults.empty()) {
      // Every unsound match is counted, but only the first three are described. The seed printed
      // is a whole number below 2^53, so its digits are complete and identify the value given to
      // PlaySelfMatch.
      if (++unsound <= 3) {
        std::fprintf(stderr, "match %ld (seed %.0f):\n", i + 1, seed);
        for (const std::string& f : r.faults) std::fprintf(stderr, "  %s\n", f.c_str());
      }
    } else {
      // A sound match shares out 91 boxes, an odd number, so there is no draw and the other case
      // is a win for player 2.
      wins[r.score[1] > r.score[2] ? 1 : 2] += 1;
      boxes[1] += r.score[1];
      boxes[2] += r.score[2];
    }
    // The last match is always reported, even when the total is no multiple of ten, because that
    // call is the one that wipes the bar.
    if (progress && ((i + 1) % 10 == 0 || i + 1 == o.matches)) ShowProgress(i + 1, o.matches);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // The box means divide by the sound matches alone, since the others added nothing to `boxes`;
  // the speed below still counts every match played.
  const long sound = o.matches - unsound;
  std::printf("%ld matches, seed %llu\n", o.matches, static_cast<unsigned long long>(o.seed));
  for (int player : {1, 2}) {
    std::printf("player %d (%s): %ld wins, %.1f boxes a match\n", player,
                LevelName(o.level[player]), wins[player],
                sound > 0 ? static_cast<double>(boxes[player]) / static_cast<double>(sound) : 0.0);
  }
  std::printf("%.2f s, %.0f matches a second\n", seconds, static_cast<double>(o.matches) / seconds);
  if (unsound > 0) {
    std::printf("%ld matches broke a check and count for neither player\n", unsound);
    return 1;
  }
  std::printf("every move checked: all sound\n");
  return 0;
}
