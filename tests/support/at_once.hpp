#pragma once
// Runs work in several processes at the same moment, to see what two
// programs doing the same thing to one file at once leave behind.
#include <functional>

namespace korvi::testing {

// Forks `processes` children that wait for one another, then each run
// work(k) for its own k (0, 1, ...) and end with 0 when it gives true. True
// when every child did.
bool run_in_processes_at_once(int processes, const std::function<bool(int)>& work);

}  // namespace korvi::testing
