// The UTF-8 form of wide texts and the file name of a path, as the file command tests compare them.
#pragma once

#include <filesystem>
#include <string>

#include "core/files/file_path.h"
#include "core/text/wstring.h"

namespace tarnix::test {

inline std::string utf8(const std::wstring& text) {
    return CQB_WString(text.c_str()).ToUtf8StdString();
}

inline std::string name_of(const CQB_FilePath& path) {
    return std::filesystem::path(path.GetPathUtf8()).filename().string();
}

}  // namespace tarnix::test
