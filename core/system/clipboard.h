// CQB_Clipboard: text, pasted bitmaps and the program's private marker on the clipboard.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/win/win_types.h"

class CQB_FilePath;
class CQB_Image;
class CQB_WString;

// The private format of copied design objects and the value placed under it.
inline constexpr const wchar_t* kPrivateObjectFormat = L"com.holvane.vemo.obj";
inline constexpr std::uint32_t kPrivateObjectMarker = 1234;

class CQB_Clipboard {
public:
    CQB_Clipboard() = default;
    virtual ~CQB_Clipboard() = default;
    CQB_Clipboard(const CQB_Clipboard&) = delete;
    CQB_Clipboard& operator=(const CQB_Clipboard&) = delete;

    // Registers the window for WM_CLIPBOARDUPDATE; true.
    virtual bool StartListening(::win::HWND window);
    virtual bool StopListening(::win::HWND window);
    virtual bool Empty();
    virtual bool SetTextString(const CQB_WString& text, ::win::HWND window);
    virtual bool SetText(const wchar_t* text, ::win::HWND window);
    // Asks for the Unicode and the ANSI text so an owner that renders late renders them.
    virtual bool RenderText();
    // The Unicode text, else the ANSI text converted; false without text.
    virtual bool GetText(CQB_WString& out, ::win::HWND window);
    // Writes the clipboard's bitmap as "cb%d.bmp" in the program's temporary subfolder. False
    // when the clipboard cannot be opened, holds no readable bitmap or the file is not written.
    virtual bool SaveBitmapToTempFile(CQB_FilePath& out, ::win::HWND window);
    // The clipboard's bitmap as a 24- or 32-bit image (R, G, B (, A), top row first); false, with
    // the image untouched, when there is none or its layout is not handled.
    virtual bool GetBitmap(CQB_Image& out, ::win::HWND window);
    // Wanted kinds: bit 1 text, bit 2 bitmap, bit 4 private objects. The first format in the
    // clipboard's order of a wanted kind decides: 1 text, 2 bitmap, 3 private; 0 for none.
    virtual std::uint32_t GetAvailableFormat(std::uint32_t wanted, std::uint32_t* format,
                                             ::win::HWND window);
    virtual std::uint32_t EnumFormats() { return 0; }
    virtual bool RegisterPrivateFormat(const wchar_t* name, std::uint32_t type_code);
    // Kind 1 text, 2 bitmap.
    virtual bool IsFormatAvailable(int kind);
    virtual bool IsSupported() { return true; }

    // Places the 4-byte value under the private object format; false when it was never
    // registered (the clipboard is then untouched) or the clipboard cannot be opened.
    bool SetPrivateMarker(std::uint32_t value, ::win::HWND window);

private:
    using ListenerFn = ::win::BOOL (*)(::win::HWND);
    ListenerFn add_listener_ = nullptr;
    ListenerFn remove_listener_ = nullptr;
    std::map<std::wstring, std::uint32_t> private_formats_;
};
