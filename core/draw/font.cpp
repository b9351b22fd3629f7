// GDI font holder: sizes in 1/96 inch on an anisotropic memory DC, face changes, and putting
// a font on the current canvas.
#include "core/draw/font.h"

#include <cwchar>

#include "core/draw/memory_canvas.h"

CQB_Font::CQB_Font() {
    win::GetObject(win::GetStockObject(win::DEFAULT_GUI_FONT), sizeof logfont, &logfont);
    std::wcsncpy(logfont.lfFaceName, L"Arial", win::LF_FACESIZE - 1);
    dc = win::CreateCompatibleDC(nullptr);
    int dpi_x = win::GetDeviceCaps(dc, win::LOGPIXELSX);
    int dpi_y = win::GetDeviceCaps(dc, win::LOGPIXELSY);
    if (dpi_x > 0 && dpi_y > 0) {
        ratio_x = 96.0 / dpi_x;
        ratio_y = 96.0 / dpi_y;
    }
    win::SetMapMode(dc, win::MM_ANISOTROPIC);
    win::SetWindowExtEx(dc, dpi_x, dpi_y, nullptr);
    win::SetViewportExtEx(dc, 96, 96, nullptr);
    font = win::CreateFontIndirect(&logfont);
    replaced_font = win::SelectObject(dc, font);
    SetSize(12);
}

CQB_Font::~CQB_Font() {
    ReleaseResources();
}

void CQB_Font::ReleaseResources() {
    if (dc) {
        win::SelectObject(dc, replaced_font);
        win::DeleteDC(dc);
        dc = nullptr;
    }
    if (font) {
        win::DeleteObject(font);
        font = nullptr;
    }
    replaced_font = nullptr;
}

bool CQB_Font::replace(const win::LOGFONTW& description) {
    win::HFONT created = win::CreateFontIndirect(&description);
    if (!created) {
        return false;
    }
    win::SelectObject(dc, replaced_font);
    win::DeleteObject(font);
    font = created;
    replaced_font = win::SelectObject(dc, font);
    logfont = description;
    return true;
}

bool CQB_Font::SetSize(int size) {
    win::LOGFONTW description = logfont;
    description.lfHeight = -win::MulDiv(size, win::GetDeviceCaps(dc, win::LOGPIXELSY), 96);
    return replace(description);
}

int CQB_Font::GetSize() const {
    int dpi_y = win::GetDeviceCaps(dc, win::LOGPIXELSY);
    if (dpi_y <= 0) {
        return 0;
    }
    return int(-logfont.lfHeight * 96.0 / dpi_y + 0.5);
}

bool CQB_Font::SetFaceName(const wchar_t* face) {
    if (!face) {
        return false;
    }
    win::LOGFONTW description = logfont;
    std::wmemset(description.lfFaceName, 0, win::LF_FACESIZE);
    std::wcsncpy(description.lfFaceName, face, win::LF_FACESIZE - 1);
    return replace(description);
}

bool CQB_Font::Recreate() {
    return replace(logfont);
}

void CQB_Font::SelectIntoCanvas() const {
    CQB_CanvasRecord* canvas = CurrentCanvas();
    if (!canvas) {
        return;
    }
    CQB_Font temp;
    win::LOGFONTW canvas_font;
    if (canvas->font &&
        win::GetObject(canvas->font, sizeof canvas_font, &canvas_font) == int(sizeof canvas_font)) {
        temp.replace(canvas_font);
    } else {
        temp.replace(logfont);
    }
    int size = GetSize();
    canvas->font_size = size;
    temp.SetSize(size);
    win::LOGFONTW description = temp.logfont;
    description.lfWeight = logfont.lfWeight >= win::FW_BOLD ? win::FW_BOLD : win::FW_NORMAL;
    temp.replace(description);
    description.lfItalic = logfont.lfItalic ? 1 : 0;
    temp.replace(description);
    temp.SetFaceName(logfont.lfFaceName);
    if (canvas->font) {
        win::SelectObject(canvas->dc, canvas->replaced_font);
        win::DeleteObject(canvas->font);
    }
    canvas->font = win::CreateFontIndirect(&temp.logfont);
    canvas->replaced_font = win::SelectObject(canvas->dc, canvas->font);
}
