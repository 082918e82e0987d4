// The match's loop allocates nothing while the cursor walks and blinks, where no screen
// reader listens; where one does, the sentences it is told are composed (and allocate).
// Counts every allocation of this test program through a replaced operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>

#include "console/console.h"
#include "match/match.h"
#include "model/program.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// The replacements take from malloc and give back to free; GCC, seeing free in an
// operator delete, warns of a mismatch that is none here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) {
  ++allocations;
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a + (size == 0 ? a : 0))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace stip {
namespace {

// A device that gives the arrow keys of a walk to and fro, one a poll, then Escape; it
// records nothing (tones, sentences), so that what allocates is the game alone. The
// clock moves a little on every read, so that the slot blinks as it walks.
struct WalkingDevice : Backend {
  bool listener = false;
  int keys_given = 0;
  int walk = 400;
  long allocations_at_start = -1;  // when the walk had gone some way
  long allocations_at_end = -1;
  double now = 36000;
  void Present(const Screen&, const CursorState&) override {}
  std::optional<Key> ReadKey() override {
    now += 0.03;
    ++keys_given;
    if (keys_given == 20) allocations_at_start = allocations;
    if (keys_given == walk) allocations_at_end = allocations;
    if (keys_given > walk) return keys::Escape;
    return (keys_given / 7) % 2 == 0 ? keys::Right : keys::Left;
  }
  void WaitForKey(double seconds) override { now += seconds; }
  void Sleep(double seconds) override { now += seconds; }
  double MonotonicSeconds() override { return now; }
  double SecondsSinceMidnight() override { return now; }
  void QueueTone(double, double) override {}
  void Say(std::string_view) override {}
  bool HasListener() const override { return listener; }
  bool HasColour() const override { return true; }
};

long AllocationsOfAWalk(bool listener) {
  WalkingDevice device;
  device.listener = listener;
  Console console(device);
  Program p(console);
  p.state.PlayerName = {"", "Ann     ", "Bob     "};
  p.state.Level = 2;
  PlayMatch(p);  // ends at the Escape after the walk
  EXPECT_GT(device.allocations_at_start, 0);
  EXPECT_GE(device.allocations_at_end, device.allocations_at_start);
  return device.allocations_at_end - device.allocations_at_start;
}

TEST(MatchAllocation, NoneWhileTheCursorWalksAndBlinksWhereNobodyListens) {
  EXPECT_EQ(AllocationsOfAWalk(false), 0) << "380 cursor steps, with the slot blinking";
  // The same walk told to a screen reader: its sentences are made, and allocate.
  EXPECT_GT(AllocationsOfAWalk(true), 300);
}

}  // namespace
}  // namespace stip
