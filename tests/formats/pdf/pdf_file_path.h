// The importer's file path for a UTF-8 test file name.
#pragma once

#include <string>

#include "core/files/file_path.h"

namespace pdf_test {

inline CQB_FilePath file_path(const std::string& utf8) {
    return CQB_FilePath(std::wstring(utf8.begin(), utf8.end()).c_str());
}

}  // namespace pdf_test
