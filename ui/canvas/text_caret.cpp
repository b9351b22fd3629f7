// The text tools' blinking caret: drawn inverted straight onto the window and erased by copying
// the screen buffer back over it.
#include <algorithm>
#include <cmath>

#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/text/text_object.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "ui/canvas/control_mat.h"
#include "ui/host/canvas_host.h"

namespace {

// Pixels around the caret line that an erase tick restores.
constexpr int kCaretMargin = 8;
// The text tool idle and editing.
constexpr std::int32_t kTextIdle = 1;
constexpr std::int32_t kTextEditing = 2;
constexpr int kIBeamCursor = 19;

}  // namespace

void CQB_VemoControlMatUI::BeginTextEditing() {
    if (textToolState == kTextIdle) {
        textToolState = kTextEditing;
        SetCursorKind(kIBeamCursor, false);
    }
    UpdateTextBox();
}

void CQB_VemoControlMatUI::UpdateTextBox() {
    CQB_VemoPage* page = current_page();
    if (!current_document() || !page) {
        return;
    }
    auto* text = dynamic_cast<CQB_VemoObjectGroupText*>(page->selection.GetSingleText());
    if (!text) {
        return;
    }
    double line[4] = {};
    text->GetCaretLine(&line[0], &line[1], &line[2], &line[3]);
    SetTextBox(line[0], line[1], line[2], line[3]);
}

void CQB_VemoControlMatUI::SetTextBox(double x0, double y0, double x1, double y1) {
    caretLine[0] = x0;
    caretLine[1] = y0;
    caretLine[2] = x1;
    caretLine[3] = y1;
}

void CQB_VemoControlMatUI::SetCaretBlinking(bool on) {
    if (on) {
        caretBlinking = 1;
        caretDrawNext = 1;
        if (hwnd_) {
            ::win::SetTimer(hwnd_, kCaretTimer, kCaretPeriodMs, nullptr);
        }
        return;
    }
    if (hwnd_) {
        ::win::KillTimer(hwnd_, kCaretTimer);
    }
    // A caret left drawn would stay inverted on the window.
    if (caretBlinking && !caretDrawNext) {
        erase_caret();
    }
    caretBlinking = 0;
    caretDrawNext = 1;
}

void CQB_VemoControlMatUI::erase_caret() {
    if (!hwnd_ || (caretRect.left == caretRect.right && caretRect.top == caretRect.bottom)) {
        return;
    }
    if (::win::HDC dc = ::win::GetDC(hwnd_)) {
        screenBuffer.BlitToDC(caretRect.left, caretRect.top, dc, caretRect.left, caretRect.top,
                              caretRect.right - caretRect.left, caretRect.bottom - caretRect.top);
        ::win::ReleaseDC(hwnd_, dc);
    }
}

bool CQB_VemoControlMatUI::OnCaretTimer() {
    if (!current_document() || !current_page() || !hwnd_) {
        return true;
    }
    if (!caretDrawNext) {
        erase_caret();
        caretDrawNext = 1;
        return true;
    }
    auto to_client = [this](double v, int origin, int scroll) {
        return static_cast<int>(std::trunc(zoom * v + origin)) - scroll;
    };
    const int x0 = to_client(caretLine[0], pageOriginX, scrollX);
    const int y0 = to_client(caretLine[1], pageOriginY, scrollY);
    const int x1 = to_client(caretLine[2], pageOriginX, scrollX);
    const int y1 = to_client(caretLine[3], pageOriginY, scrollY);
    caretRect = ::win::RECT{std::min(x0, x1) - kCaretMargin, std::min(y0, y1) - kCaretMargin,
                            std::max(x0, x1) + kCaretMargin, std::max(y0, y1) + kCaretMargin};
    if (::win::HDC dc = ::win::GetDC(hwnd_)) {
        // Not-XOR with a black pen inverts what lies under the line.
        ::win::HPEN pen = ::win::CreatePen(::win::PS_SOLID, 2, ::win::RGB(0, 0, 0));
        ::win::HGDIOBJ old_pen = ::win::SelectObject(dc, pen);
        const int old_mode = ::win::SetROP2(dc, ::win::R2_NOTXORPEN);
        ::win::MoveToEx(dc, x0, y0, nullptr);
        ::win::LineTo(dc, x1, y1);
        ::win::SetROP2(dc, old_mode);
        ::win::SelectObject(dc, old_pen);
        ::win::DeleteObject(pen);
        ::win::ReleaseDC(hwnd_, dc);
    }
    caretDrawNext = 0;
    return false;
}
