// The GDI font holder that measures text and chooses control fonts, with sizes in 1/96 inch.
#pragma once

#include "platform/gdi/gdi.h"

class CQB_Font {
public:
    // The default GUI font's description with the face "Arial", size 12, on a memory DC that
    // maps 96-DPI units to the screen's DPI.
    CQB_Font();
    ~CQB_Font();
    CQB_Font(const CQB_Font&) = delete;
    CQB_Font& operator=(const CQB_Font&) = delete;

    bool SetSize(int size);
    int GetSize() const;
    bool SetFaceName(const wchar_t* face);
    bool Recreate();
    // Puts this font's size, boldness, italic and face on the current canvas.
    void SelectIntoCanvas() const;
    // Selects the replaced font back and deletes the DC and the font; the destructor then has
    // nothing left to do.
    void ReleaseResources();

    win::HDC dc;
    win::HFONT font;
    win::HGDIOBJ replaced_font;
    win::LOGFONTW logfont;
    double ratio_x = 1.0;  // 96 / horizontal DPI
    double ratio_y = 1.0;  // 96 / vertical DPI

private:
    bool replace(const win::LOGFONTW& description);
};
