// The three-state check box: its styles and its third state (Win32 values), apart from
// win_defs.h so that few files depend on them.
#pragma once

#include "platform/win/win_types.h"

namespace win {

constexpr DWORD BS_3STATE = 0x5;
constexpr DWORD BS_AUTO3STATE = 0x6;
constexpr UINT BST_INDETERMINATE = 2;

}  // namespace win
