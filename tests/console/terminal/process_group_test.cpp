#include "console/terminal/process_group.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace stip {
namespace {

TEST(ProcessGroup, OrphanedWhereNoMemberHasAParentInAnotherGroupOfTheSession) {
  // Session 10 (a shell, pid 10, group 10); another session 1 (init, the terminal emulator).
  const ProcessEntry init{1, 0, 1, 1};
  const ProcessEntry shell{10, 1, 10, 10};
  const struct {
    std::string what;
    std::vector<ProcessEntry> processes;
    bool orphaned;
  } cases[] = {
      {"the game in a job of its own under the shell", {init, shell, {20, 10, 20, 10}}, false},
      {"the game under sh -c, in the job of sh",
       {init, shell, {20, 10, 20, 10}, {21, 20, 20, 10}},
       false},
      {"the game leads a session of its own (setsid)", {init, shell, {20, 10, 20, 20}}, true},
      {"the game and the shell in one group (a shell without job control)",
       {init, {10, 1, 10, 10}, {20, 10, 10, 10}},
       true},
      {"the session's leader whose parent is in another session (ssh -t host game)",
       {init, {30, 1, 30, 30}},
       true},
      {"the shell gone: the group's parent is init, of another session",
       {init, {20, 1, 20, 10}, {21, 20, 20, 10}},
       true},
      {"a parent not shown", {init, {20, 99, 20, 10}}, true},
  };
  for (const auto& c : cases) {
    const ProcessEntry& game = c.processes.back();
    EXPECT_EQ(IsOrphanedGroup(c.processes, game.pgrp, game.sid), c.orphaned) << c.what;
  }
}

// The verdict on real processes: a child that leads a session of its own is orphaned, one
// in a process group of its own under the test (a shell's job) is not.
TEST(ProcessGroup, TheKernelsVerdictOnRealProcesses) {
  ASSERT_TRUE(ListProcesses().has_value());
  for (const bool own_session : {true, false}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (own_session ? setsid() < 0 : setpgid(0, 0) != 0) _exit(2);
      _exit(OwnGroupOrphaned() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), own_session ? 1 : 0) << "own session: " << own_session;
  }
}

}  // namespace
}  // namespace stip
