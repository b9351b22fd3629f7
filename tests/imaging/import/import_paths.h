// Where the importer tests write their sample files.
#pragma once

#include <string>

#include "core/files/file_path.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {

inline CQB_FilePath path_in(const TempFolder& temp, const std::string& name) {
    return CQB_FilePath(temp.wat(name));
}

}  // namespace tarnix::test
