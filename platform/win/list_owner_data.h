// Owner-data list views: a row count and a per-row text source instead of inserted rows.
#pragma once

#include <functional>
#include <string>

#include "platform/win/win_defs.h"

namespace win {

// Gives the list view `count` rows whose texts `source` answers (row, column) whenever they are
// painted or read; the rows keep their selection. An empty source ends the mode. Every earlier
// row goes either way. False when hwnd is not a list view.
bool ListView_SetOwnerData(HWND hwnd, int count,
                           std::function<std::wstring(int row, int column)> source);

}  // namespace win
