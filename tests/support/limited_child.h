// A child process whose files may not grow past a size: a full disk for one test step.
#pragma once

#include <sys/resource.h>

#include <functional>

namespace tarnix::test {

// Runs `body` in a forked child that ignores SIGXFSZ, so a write past `limit` bytes fails
// instead of ending it. Answers the child's exit code (body's result), or -1 when it ended
// otherwise.
int run_with_file_size_limit(rlim_t limit, const std::function<int()>& body);

}  // namespace tarnix::test
