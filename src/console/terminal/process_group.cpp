#include "console/terminal/process_group.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

namespace stip {
namespace {

// The ids in /proc/PID/stat: "pid (comm) state ppid pgrp session ..."; comm may hold any
// byte, ")" included, so the fields are read after its last ")".
std::optional<ProcessEntry> ReadStat(const char* pid) {
  const std::string path = std::string("/proc/") + pid + "/stat";
  std::FILE* file = std::fopen(path.c_str(), "re");
  if (file == nullptr) return std::nullopt;
  char text[1024];
  const std::size_t n = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[n] = '\0';
  const char* close = std::strrchr(text, ')');
  if (close == nullptr) return std::nullopt;
  char state = 0;
  int ppid = 0, pgrp = 0, sid = 0;
  if (std::sscanf(close + 1, " %c %d %d %d", &state, &ppid, &pgrp, &sid) != 4) return std::nullopt;
  return ProcessEntry{static_cast<pid_t>(std::atoi(pid)), ppid, pgrp, sid};
}

}  // namespace

bool IsOrphanedGroup(const std::vector<ProcessEntry>& processes, pid_t pgrp, pid_t sid) {
  std::unordered_map<pid_t, const ProcessEntry*> by_pid;
  for (const ProcessEntry& p : processes) by_pid[p.pid] = &p;
  for (const ProcessEntry& p : processes) {
    if (p.pgrp != pgrp) continue;
    const auto parent = by_pid.find(p.ppid);
    if (parent == by_pid.end()) continue;
    if (parent->second->pgrp != pgrp && parent->second->sid == sid) return false;
  }
  return true;
}

std::optional<std::vector<ProcessEntry>> ListProcesses() {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return std::nullopt;
  std::vector<ProcessEntry> out;
  while (const dirent* entry = readdir(proc)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    if (std::optional<ProcessEntry> p = ReadStat(entry->d_name)) out.push_back(*p);
  }
  closedir(proc);
  return out;
}

bool OwnGroupOrphaned() {
  const std::optional<std::vector<ProcessEntry>> processes = ListProcesses();
  const pid_t self = getpid();
  // A /proc that does not show this very process is not one to judge by.
  if (!processes) return false;
  bool seen = false;
  for (const ProcessEntry& p : *processes) seen = seen || p.pid == self;
  if (!seen) return false;
  return IsOrphanedGroup(*processes, getpgrp(), getsid(0));
}

}  // namespace stip
