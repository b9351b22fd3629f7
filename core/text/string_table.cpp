// String-table look-up.
#include "core/text/string_table.h"

namespace tarnix::core {

bool load_string(unsigned int id, std::wstring& out) {
    (void)id;
    (void)out;
    return false;
}

}  // namespace tarnix::core
