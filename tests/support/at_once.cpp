/*
 * Holds forked children on a shared pipe, releases them together by closing its write end, and
 * judges the run by their exit codes.
 */
#include "support/at_once.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace korvi::testing {

bool run_in_processes_at_once(int processes, const std::function<bool(int)>& work) {
  int start[2];
  if (::pipe(start) != 0) return false;
  std::vector<pid_t> children;
  for (int k = 0; k < processes; ++k) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(start[1]);
      char byte;
      // Every child starts when the pipe closes, all at once.
      (void)!::read(start[0], &byte, 1);
      ::_exit(work(k) ? 0 : 1);
    }
    if (child > 0) children.push_back(child);
  }
  ::close(start[0]);
  ::close(start[1]);
  // A failed fork leaves the list short, which makes the result false.
  bool all = children.size() == static_cast<std::size_t>(processes);
  for (const pid_t child : children) {
    int status = -1;
    // waitpid stands first so that every child is reaped even after a failure.
    all = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
          all;
  }
  return all;
}

}  // namespace korvi::testing
