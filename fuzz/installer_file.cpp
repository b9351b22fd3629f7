// Fuzz target: the installer file reader; the edition kind stays one of the known kinds.
#include <cstddef>
#include <cstdint>

#include "core/settings/edition.h"
#include "core/settings/startup_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadInstallerData(data, size);
    if (edition_kind < 0 || edition_kind > 9 || installer_units < 0 || installer_units > 2) {
        __builtin_trap();
    }
    return 0;
}
