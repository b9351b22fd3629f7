// The script runner: reads a script's steps and runs one each time the program would wait for
// input, once nothing it started is still working.
#pragma once

#include <string>

namespace tarnix::app::script {

// Adds the lines of the file at `path` to the run's steps (empty lines and "#" lines left out);
// false when it cannot be read.
bool read_script(const std::string& path);
// Adds one step.
void add_step(const std::string& step);
// Whether the run has any step.
bool has_steps();
// Headless, a wait step skips the run's clock ahead instead of holding the script; installs
// that clock.
void run_headless();

// The idle handler of a scripted run: false while the program should go on waiting, true when
// a step ran (or the run's end was asked for).
bool run_script_step();

}  // namespace tarnix::app::script
