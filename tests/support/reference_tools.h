// Reference programs the comparison tests run: a missing one fails the test, so a machine
// without it cannot pass them by skipping.
#pragma once

#include <string>

namespace tarnix::test {

// True when `tool` is on the PATH.
bool tool_installed(const std::string& tool);

// The standard output of a shell command; its wait status goes to `status` when given.
std::string command_output(const std::string& command, int* status = nullptr);

}  // namespace tarnix::test

// Fails the running test, naming the Debian package, when the tool is not installed.
#define ASSERT_TOOL(tool, package)                  \
    ASSERT_TRUE(tarnix::test::tool_installed(tool)) \
        << tool << " (" << package << ") is not installed"
