// Finding and running the reference programs of the comparison tests.
#include "tests/support/reference_tools.h"

#include <cstdio>
#include <cstdlib>

namespace tarnix::test {

bool tool_installed(const std::string& tool) {
    return std::system(("command -v '" + tool + "' >/dev/null 2>&1").c_str()) == 0;
}

std::string command_output(const std::string& command, int* status) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) {
            out.append(buffer, n);
        }
        const int rc = pclose(p);
        if (status != nullptr) {
            *status = rc;
        }
    }
    return out;
}

}  // namespace tarnix::test
