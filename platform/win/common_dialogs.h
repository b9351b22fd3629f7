// The common file dialogs and the folder browser, answered by the backend's chooser.
#pragma once

#include <string>
#include <vector>

#include "platform/win/common_controls.h"
#include "platform/win/win_types.h"

namespace win {

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
    DWORD lStructSize = sizeof(OPENFILENAMEW);
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter = nullptr;
    LPWSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;
    LPWSTR lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    LPWSTR lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    LPCWSTR lpstrInitialDir = nullptr;
    LPCWSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    LPCWSTR lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
    LPOFNHOOKPROC lpfnHook = nullptr;
    LPCWSTR lpTemplateName = nullptr;
    void* pvReserved = nullptr;
    DWORD dwReserved = 0;
    DWORD FlagsEx = 0;
};

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

// Extended errors.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;

// The hook's notifications (WM_NOTIFY with an OFNOTIFYW).
constexpr UINT CDN_FIRST = 0u - 601u;
constexpr UINT CDN_INITDONE = CDN_FIRST - 0;
constexpr UINT CDN_SELCHANGE = CDN_FIRST - 1;
struct OFNOTIFYW {
    NMHDR hdr;
    OPENFILENAMEW* lpOFN = nullptr;
    LPWSTR pszFile = nullptr;  // the selected file, for CDN_SELCHANGE
};

// TRUE with the choice written into the request; FALSE when cancelled (CommDlgExtendedError
// 0) or failed (its code). A choice longer than nMaxFile gives FNERR_BUFFERTOOSMALL with the
// needed count in lpstrFile[0].
BOOL GetOpenFileNameW(OPENFILENAMEW* request);
BOOL GetSaveFileNameW(OPENFILENAMEW* request);
DWORD CommDlgExtendedError();

// The folder browser. An item list here is a folder path made by the browser or by
// ILCreateFromPathW, freed with CoTaskMemFree.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using BFFCALLBACK = int (*)(HWND, UINT, LPARAM, LPARAM);
struct BROWSEINFOW {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot = nullptr;
    LPWSTR pszDisplayName = nullptr;  // MAX_PATH characters
    LPCWSTR lpszTitle = nullptr;
    UINT ulFlags = 0;
    BFFCALLBACK lpfn = nullptr;
    LPARAM lParam = 0;
    int iImage = 0;
};
constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_RETURNFSANCESTORS = 0x0008;
constexpr UINT kMaxPath = 260;

LPITEMIDLIST SHBrowseForFolderW(BROWSEINFOW* info);
// Copies at most MAX_PATH characters; FALSE when the path is longer.
BOOL SHGetPathFromIDListW(LPCITEMIDLIST item, LPWSTR path);
// The same with the buffer's size given.
BOOL SHGetPathFromIDListEx(LPCITEMIDLIST item, LPWSTR path, DWORD max_count, int flags);
LPITEMIDLIST ILCreateFromPathW(LPCWSTR path);
void CoTaskMemFree(void* memory);

}  // namespace win

namespace tarnix::platform {

// The (description, patterns) pairs of a double-zero filter text, at most `max_chars` read.
std::vector<std::pair<std::wstring, std::vector<std::wstring>>> parse_filter_text(
    const wchar_t* filter, std::size_t max_chars = 1 << 20);

}  // namespace tarnix::platform
