// Whether the program's process group can be stopped at all. The kernel drops a stop signal
// (other than SIGSTOP) for an orphaned process group: one in which no member has a parent in
// another process group of the same session, so that no shell of the session could resume
// it (the game under setsid, on a pseudo-terminal of its own, run as `ssh -t host game`).
#pragma once
#include <sys/types.h>

#include <optional>
#include <vector>

namespace stip {

struct ProcessEntry {
  pid_t pid = 0;
  pid_t ppid = 0;
  pid_t pgrp = 0;
  pid_t sid = 0;
};

// Whether process group `pgrp` of session `sid` is orphaned among `processes`: no member
// has a parent listed there that is in another process group of the same session. A parent
// that is not listed (gone, or hidden from this user) is none of the session's.
bool IsOrphanedGroup(const std::vector<ProcessEntry>& processes, pid_t pgrp, pid_t sid);

// Every process /proc shows; nothing when /proc cannot be read.
std::optional<std::vector<ProcessEntry>> ListProcesses();

// Whether the calling process's group is orphaned; false where that cannot be told (a stop
// is then tried, and comes straight back if the kernel drops it).
bool OwnGroupOrphaned();

}  // namespace stip
