// Test helper: takes the instance lock with the product name given, says so on a pipe and waits.
// Usage: instance_lock_child PRODUCT_NAME READY_FD
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/files/program_folders.h"
#include "document/instance/family_process.h"
#include "platform/sys/code_page.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const int ready_fd = std::atoi(argv[2]);
    std::wstring name;
    tarnix::platform::utf8_to_wide(argv[1], name);
    const bool locked = EnsureProgramTempFolder() && TakeInstanceLock(name.c_str());
    const char answer = locked ? '1' : '0';
    if (::write(ready_fd, &answer, 1) != 1 || !locked) {
        return 1;
    }
    ::close(ready_fd);
    // Holds the lock until the test ends it.
    for (;;) {
        ::pause();
    }
}
