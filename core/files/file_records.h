// Small records around files: an open file handle with its path, and a file-dialog choice.
#pragma once

#include <cstdint>

#include "core/files/file_path.h"

// An open file descriptor and the path it was opened on.
struct CQB_FileHandle {
    int fd = -1;
    std::wstring path;

    void SetPath(const CQB_FilePath& file) { path = file.GetPath(); }
    // Closes the descriptor when there is one and clears the path.
    void Close();
};

// What a file dialog fills in.
struct CQB_FileChoice {
    CQB_FileChoice() = default;

    void* owner = nullptr;
    void* context = nullptr;
    std::int32_t value = 0;
    CQB_FilePath path;
    std::uint8_t options[25] = {};
};
