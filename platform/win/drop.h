// Files dropped from the desktop: the drop handle of WM_DROPFILES and its queries.
#pragma once

#include <string>
#include <vector>

#include "platform/win/global_memory.h"
#include "platform/win/win_types.h"

namespace win {

using HDROP = HGLOBAL;

constexpr DWORD MSGFLT_ALLOW = 1;
constexpr DWORD MSGFLT_DISALLOW = 2;
constexpr DWORD MSGFLT_RESET = 0;
struct CHANGEFILTERSTRUCT {
    DWORD cbSize = sizeof(CHANGEFILTERSTRUCT);
    DWORD ExtStatus = 0;
};

// Sets or clears WS_EX_ACCEPTFILES; the top-level then takes drops from the desktop.
void DragAcceptFiles(HWND hwnd, BOOL accept);
// With index 0xFFFFFFFF the number of files; otherwise the length of the path (without the
// terminator) and, with a buffer, as much of it as fits.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT max_count);
// The drop point in the client coordinates of the window that got WM_DROPFILES; TRUE when it
// lies in the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);
// There is no message filter between processes here: it succeeds and does nothing.
BOOL ChangeWindowMessageFilterEx(HWND hwnd, UINT message, DWORD action,
                                 CHANGEFILTERSTRUCT* status);

}  // namespace win

namespace tarnix::platform {

// The local path of a "file:" URI (percent-decoded, UTF-8); false for other schemes, other
// hosts, bad escapes and bytes that are not UTF-8.
bool file_uri_to_path(const std::string& uri, std::wstring& path);
// The paths of a text/uri-list, in its order, skipping comments and URIs that are not files.
std::vector<std::wstring> paths_of_uri_list(const std::string& uri_list);

// For backends: a drop of a text/uri-list at a client point of the top-level window. The window
// under the point that accepts files (or its nearest ancestor that does) gets WM_DROPFILES;
// false when none accepts or no path was left.
bool deliver_drop(::win::HWND top, const std::string& uri_list, ::win::POINT client);
// The handle of a drop of these paths at a client point (what WM_DROPFILES carries).
::win::HDROP make_drop(const std::vector<std::wstring>& paths, ::win::POINT point);

}  // namespace tarnix::platform
