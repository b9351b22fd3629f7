// The clipboard: formats placed by this process or offered by another program through the
// backend, read and written through the Win32 clipboard calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/global_memory.h"
#include "platform/win/win_types.h"

namespace win {

using HANDLE = HGLOBAL;

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_DIBV5 = 17;
constexpr UINT WM_CLIPBOARDUPDATE = 0x031D;
constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;
constexpr DWORD ERROR_ACCESS_DENIED = 5;

// One thread at a time has the clipboard open; another OpenClipboard fails until it closes.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Takes ownership for the window that opened the clipboard and drops every format.
BOOL EmptyClipboard();
// The clipboard owns the block from here on (null data is not supported: no delayed rendering).
HANDLE SetClipboardData(UINT format, HANDLE data);
// A block the clipboard keeps owning; null when the format is not there or cannot be made.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The format after `format` (0 starts) in the order the owner offered them; 0 at the end.
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
// Ids from 0xC000 up, the same id for the same name (case-insensitive); 0 for an empty name.
UINT RegisterClipboardFormatW(LPCWSTR name);
int GetClipboardFormatNameW(UINT format, LPWSTR buffer, int max_count);
HWND GetClipboardOwner();
DWORD GetClipboardSequenceNumber();
BOOL AddClipboardFormatListener(HWND hwnd);
BOOL RemoveClipboardFormatListener(HWND hwnd);

}  // namespace win

namespace tarnix::platform {

// What the process offers another program when it owns the clipboard: a GTK target and its bytes.
struct ClipboardOffer {
    std::string target;
    std::vector<std::uint8_t> bytes;
};

// The target that carries text (as UTF-8) in offers and foreign contents.
inline constexpr const char* kTextTarget = "UTF8_STRING";

// For backends: another program took the clipboard and offers these targets in its order.
// Drops what the process had placed and posts WM_CLIPBOARDUPDATE to the listeners.
void clipboard_taken_by_other(const std::vector<std::string>& targets);
// The offers of the process's current contents (empty when another program owns them).
std::vector<ClipboardOffer> clipboard_offers();

// Plain-text helpers over the calls above, for the edit boxes: false when the clipboard is busy.
bool set_clipboard_text(const std::wstring& text, ::win::HWND owner = {});
std::wstring clipboard_text(::win::HWND owner = {});

// Converts a PNG or a BMP file into a packed 32-bit bottom-up BI_RGB DIB; false when refused.
bool image_file_to_dib(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& dib);
// Converts a packed DIB (24 or 32 bits, BI_RGB or BI_BITFIELDS) into a PNG file.
bool dib_to_png(const std::uint8_t* dib, std::size_t size, std::vector<std::uint8_t>& png);

// A DIB read into top-down 32-bit B, G, R, A rows; false for a layout not handled or a block
// shorter than its header claims. Sides up to 32767 pixels, at most 2 GB of pixels.
struct DibPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgra;
};
bool read_dib(const std::uint8_t* dib, std::size_t size, DibPixels& out);

}  // namespace tarnix::platform
