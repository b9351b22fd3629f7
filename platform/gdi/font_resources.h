// Private font files: a file added here joins the process's font set, so CreateFontIndirectW
// finds its face by name.
#pragma once

#include "platform/gdi/win_types.h"

namespace win {

inline constexpr DWORD FR_PRIVATE = 0x10;
// Only private fonts (FR_PRIVATE); answers the number of fonts added (1), or 0.
int AddFontResourceExW(LPCWSTR name, DWORD flags, void* reserved);
// Undoes one AddFontResourceExW of the file; its face leaves the font set with the last one.
BOOL RemoveFontResourceExW(LPCWSTR name, DWORD flags, void* reserved);

}  // namespace win
