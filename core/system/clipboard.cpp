// The program's clipboard object over the windowing layer's clipboard calls.
#include "core/system/clipboard.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "platform/sys/atomic_file.h"
#include "platform/win/clipboard.h"

using namespace ::win;

namespace {

using tarnix::platform::global_bytes;

std::atomic<int> g_bitmap_counter{1};

// Opens the clipboard and closes it again on every path.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND window) : open_(OpenClipboard(window) != FALSE) {}
    ~OpenedClipboard() {
        if (open_) {
            CloseClipboard();
        }
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool is_open() const { return open_; }

private:
    bool open_;
};

// Runs `body` with the clipboard open; false when it does not open.
template <typename Body>
bool while_open(HWND window, Body&& body) {
    OpenedClipboard clipboard(window);
    if (!clipboard.is_open()) {
        return false;
    }
    body();
    return true;
}

// The DIB, else the version-5 DIB, while the clipboard is open.
bool fetch_dib(std::vector<std::uint8_t>& dib) {
    HANDLE block = GetClipboardData(CF_DIB);
    if (!block) {
        block = GetClipboardData(CF_DIBV5);
    }
    if (!block) {
        return false;
    }
    dib = global_bytes(block);
    return !dib.empty();
}

// The clipboard's DIB and its pixels; false when the clipboard does not open, holds no DIB or
// holds one that does not read.
bool read_clipboard_dib(HWND window, std::vector<std::uint8_t>& dib,
                        tarnix::platform::DibPixels& px) {
    OpenedClipboard clipboard(window);
    return clipboard.is_open() && fetch_dib(dib) &&
           tarnix::platform::read_dib(dib.data(), dib.size(), px);
}

HGLOBAL block_of(const void* bytes, std::size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size);
    void* p = GlobalLock(block);
    if (p == nullptr) {
        return HGLOBAL();
    }
    std::memcpy(p, bytes, size);
    GlobalUnlock(block);
    return block;
}

}  // namespace

bool CQB_Clipboard::StartListening(HWND window) {
    add_listener_ = &AddClipboardFormatListener;
    remove_listener_ = &RemoveClipboardFormatListener;
    if (add_listener_) {
        add_listener_(window);
    }
    return true;
}

bool CQB_Clipboard::StopListening(HWND window) {
    if (remove_listener_) {
        remove_listener_(window);
    }
    return true;
}

bool CQB_Clipboard::Empty() {
    return while_open(HWND(), [] { EmptyClipboard(); });
}

bool CQB_Clipboard::SetTextString(const CQB_WString& text, HWND window) {
    return SetText(text.c_str(), window);
}

bool CQB_Clipboard::SetText(const wchar_t* text, HWND window) {
    return while_open(window, [text] {
        EmptyClipboard();
        const std::wstring copy = text ? text : L"";
        HGLOBAL block = block_of(copy.c_str(), (copy.size() + 1) * sizeof(wchar_t));
        if (block && !SetClipboardData(CF_UNICODETEXT, block)) {
            GlobalFree(block);
        }
    });
}

bool CQB_Clipboard::RenderText() {
    return while_open(HWND(), [] {
        GetClipboardData(CF_UNICODETEXT);
        GetClipboardData(CF_TEXT);
    });
}

bool CQB_Clipboard::GetText(CQB_WString& out, HWND window) {
    OpenedClipboard clipboard(window);
    if (!clipboard.is_open()) {
        return false;
    }
    if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
            std::vector<std::uint8_t> bytes = global_bytes(block);
            std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()),
                              bytes.size() / sizeof(wchar_t));
            out.Set(text.substr(0, text.find(L'\0')).c_str());
            return true;
        }
    }
    if (IsClipboardFormatAvailable(CF_TEXT)) {
        if (HANDLE block = GetClipboardData(CF_TEXT)) {
            std::vector<std::uint8_t> bytes = global_bytes(block);
            std::string text(bytes.begin(), bytes.end());
            out.SetAnsi(text.substr(0, text.find('\0')).c_str());
            return true;
        }
    }
    return false;
}

bool CQB_Clipboard::SaveBitmapToTempFile(CQB_FilePath& out, HWND window) {
    std::vector<std::uint8_t> dib;
    tarnix::platform::DibPixels px;
    if (!read_clipboard_dib(window, dib, px)) {
        return false;
    }
    // A plain 32-bit bottom-up file, whatever layout the clipboard had.
    const std::uint32_t pixel_bytes = static_cast<std::uint32_t>(px.bgra.size());
    std::vector<std::uint8_t> file(14 + 40 + pixel_bytes, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&file[at], &v, 4); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(px.width));
    put32(22, static_cast<std::uint32_t>(px.height));
    file[26] = 1;
    file[28] = 32;
    put32(34, pixel_bytes);
    put32(38, 2835);
    put32(42, 2835);
    const std::size_t stride = static_cast<std::size_t>(px.width) * 4;
    for (int y = 0; y < px.height; ++y) {
        std::memcpy(&file[54 + stride * (px.height - 1 - y)], &px.bgra[stride * y], stride);
    }
    wchar_t name[32];
    std::swprintf(name, 32, L"cb%d.bmp", g_bitmap_counter.fetch_add(1));
    if (!out.SetInTempFolder(name, true)) {
        return false;
    }
    return tarnix::platform::replace_file_atomically(out.GetPathUtf8(), file.data(), file.size());
}

bool CQB_Clipboard::GetBitmap(CQB_Image& out, HWND window) {
    std::vector<std::uint8_t> dib;
    tarnix::platform::DibPixels px;
    if (!read_clipboard_dib(window, dib, px)) {
        return false;
    }
    std::uint16_t bits = 0;
    std::memcpy(&bits, &dib[14], 2);
    const int depth = bits == 24 ? 24 : 32;
    const std::size_t count = static_cast<std::size_t>(px.width) * px.height;
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[count * depth / 8]);
    if (!pixels) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* from = &px.bgra[i * 4];
        std::uint8_t* to = &pixels[i * depth / 8];
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
        if (depth == 32) {
            to[3] = from[3];
        }
    }
    tarnix::core::replace_pixels(out, static_cast<std::uint32_t>(px.width),
                                 static_cast<std::uint32_t>(px.height),
                                 static_cast<std::uint16_t>(depth),
                                 static_cast<std::uint32_t>(count * depth / 8), std::move(pixels));
    return true;
}

std::uint32_t CQB_Clipboard::GetAvailableFormat(std::uint32_t wanted, std::uint32_t* format,
                                                HWND window) {
    OpenedClipboard clipboard(window);
    if (!clipboard.is_open()) {
        return 0;
    }
    for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f)) {
        if ((wanted & 1) && (f == CF_TEXT || f == CF_OEMTEXT || f == CF_UNICODETEXT)) {
            if (format) {
                *format = f;
            }
            return 1;
        }
        if ((wanted & 2) && f == CF_BITMAP) {
            return 2;
        }
        if (wanted & 4) {
            for (const auto& entry : private_formats_) {
                if (entry.second == f) {
                    return 3;
                }
            }
        }
    }
    return 0;
}

bool CQB_Clipboard::RegisterPrivateFormat(const wchar_t* name, std::uint32_t /*type_code*/) {
    if (name == nullptr) {
        return false;
    }
    const UINT id = RegisterClipboardFormatW(name);
    if (id == 0) {
        return false;
    }
    private_formats_[name] = id;
    return true;
}

bool CQB_Clipboard::IsFormatAvailable(int kind) {
    if (kind == 1) {
        return IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_UNICODETEXT) ||
               IsClipboardFormatAvailable(CF_OEMTEXT);
    }
    if (kind == 2) {
        return IsClipboardFormatAvailable(CF_BITMAP) != FALSE;
    }
    return false;
}

bool CQB_Clipboard::SetPrivateMarker(std::uint32_t value, HWND window) {
    auto it = private_formats_.find(kPrivateObjectFormat);
    if (it == private_formats_.end()) {
        return false;
    }
    OpenedClipboard clipboard(window);
    if (!clipboard.is_open()) {
        return false;
    }
    EmptyClipboard();
    HGLOBAL block = block_of(&value, sizeof value);
    if (block && !SetClipboardData(it->second, block)) {
        GlobalFree(block);
    }
    return true;
}
