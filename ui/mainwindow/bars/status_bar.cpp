// The status bar: zoom box and list, position and message fields.
#include "ui/mainwindow/bars/status_bar.h"

#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <vector>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/bars/quick_bar.h"
#include "ui/mainwindow/bars/view_zoom.h"

using namespace ::win;
namespace model = tarnix::ui;

namespace tarnix::ui {

double ZoomListFactor(int index) {
    if (index >= 1 && index <= static_cast<int>(kZoomLevels.size())) {
        return kZoomLevels[static_cast<std::size_t>(index - 1)].factor;
    }
    return 1.0;
}

std::optional<double> TypedZoomFactor(const std::wstring& text) {
    constexpr std::size_t kMaxDigits = 9;
    std::size_t digits = 0;
    long value = 0;
    while (digits < text.size() && text[digits] >= L'0' && text[digits] <= L'9') {
        if (digits < kMaxDigits) {
            value = value * 10 + (text[digits] - L'0');
        }
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (digits > kMaxDigits) {
        return kTypedZoomMax;
    }
    if (value <= 0) {
        return std::nullopt;
    }
    const double factor = static_cast<double>(value) / 100.0;
    return std::clamp(factor, kTypedZoomMin, kTypedZoomMax);
}

std::wstring ZoomPercentText(double zoom) {
    wchar_t text[32];
    std::swprintf(text, 32, L"%d%%", static_cast<int>(zoom * 100.0));
    return text;
}

}  // namespace tarnix::ui

CQB_VemoStatusBarUI::CQB_VemoStatusBarUI(CQB_VemoWorkspaceDialog* workspace)
    : workspace_(workspace) {
    brush_ = CreateSolidBrush(COLORREF(model::kBarBackground));
    SetBackgroundBrush(brush_);
}

CQB_VemoStatusBarUI::~CQB_VemoStatusBarUI() {
    if (brush_) {
        DeleteObject(brush_);
    }
}

bool CQB_VemoStatusBarUI::BindControls() {
    const HWND self = GetHwnd();
    for (auto [control, item] : {std::pair<CQB_Control*, int>{&position_, model::kPositionFieldItem},
                                 {&message_, model::kMessageFieldItem},
                                 {&zoom_list_, model::kZoomListItem},
                                 {&zoom_box_, model::kZoomBoxItem}}) {
        if (control->AttachToDialogItem(item, self, DialogNumber())) {
            AddControl(control);
        }
    }
    return true;
}

bool CQB_VemoStatusBarUI::FillControls() {
    if (zoom_list_.GetHwnd()) {
        zoom_list_.ResetContent();
        zoom_list_.AddStringFromResource(model::kFitToWindowString);
        for (const model::ZoomLevel& level : model::kZoomLevels) {
            zoom_list_.AddString(level.text);
        }
        SendMessageW(zoom_list_.GetHwnd(), CB_SETDROPPEDWIDTH, model::kZoomListDroppedWidth, 0);
        // Only the arrow shows beside the box.
        zoom_list_.SetWidth(model::kZoomListWidth);
    }
    if (zoom_box_.GetHwnd()) {
        zoom_box_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
        // Enter moves the focus on; losing it applies the typed zoom.
        zoom_box_.SetNavigation(0, this, [] {});
        const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
        ShowZoom(document ? document->zoom : 1.0);
    }
    SetFieldText(0, L"");
    SetFieldText(1, L"");
    return true;
}

bool CQB_VemoStatusBarUI::OnInitDialog() {
    BindControls();
    FillControls();
    return true;
}

bool CQB_VemoStatusBarUI::OnPaint(MSG* msg) {
    if (msg->message == WM_PAINT) {
        model::PaintBarFrame(GetHwnd(), brush_);
    }
    return true;
}

HBRUSH CQB_VemoStatusBarUI::OnCtlColorStatic(HDC dc, HWND) {
    SetBkMode(dc, TRANSPARENT);
    return brush_;
}

bool CQB_VemoStatusBarUI::OnCommand(int command_id, MSG* msg) {
    if (workspace_ && workspace_->OnCommand(command_id, msg)) {
        return true;
    }
    if (command_id != model::kZoomListItem) {
        return false;
    }
    if (msg && HIWORD(msg->wParam) == CBN_SELCHANGE) {
        ApplyListChoice();
    }
    return true;
}

bool CQB_VemoStatusBarUI::OnControlNotify(std::uintptr_t, HWND control) {
    if (!zoom_box_.GetHwnd() || control != zoom_box_.GetHwnd()) {
        return false;
    }
    ApplyTypedZoom();
    return true;
}

bool CQB_VemoStatusBarUI::Create() {
    HWND parent = workspace_ ? workspace_->GetHwnd() : HWND();
    if (!parent) {
        return false;
    }
    RECT place = model::TakePlaceholder(parent, CQB_VemoWorkspaceDialog::kStatusBarPlace);
    if (!CreateModelessChild(nullptr, MAKEINTRESOURCEW(model::kStatusBarDialog), HWND(), &place,
                             workspace_, model::kStatusBarDialogNumber, true)) {
        return false;
    }
    ShowWindow(GetHwnd(), SW_SHOW);
    return true;
}

void CQB_VemoStatusBarUI::zoom_about_centre(double factor) {
    tarnix::ui::ZoomAboutViewCentre(workspace_, factor);
}

void CQB_VemoStatusBarUI::ApplyListChoice() {
    const int index = zoom_list_.GetSelection();
    if (index == 0) {
        if (workspace_) {
            workspace_->OnFitToWindow(0);
        }
        return;
    }
    zoom_about_centre(model::ZoomListFactor(index));
}

void CQB_VemoStatusBarUI::ApplyTypedZoom() {
    if (const std::optional<double> factor = model::TypedZoomFactor(zoom_box_.GetText())) {
        zoom_about_centre(*factor);
    }
}

void CQB_VemoStatusBarUI::ShowZoom(double zoom) {
    if (zoom_box_.GetHwnd()) {
        zoom_box_.SetText(model::ZoomPercentText(zoom).c_str(), true);
    }
}

CQB_ControlStaticText* CQB_VemoStatusBarUI::field(int index) {
    CQB_ControlStaticText* f = index == 0 ? &position_ : index == 1 ? &message_ : nullptr;
    return f && f->GetHwnd() ? f : nullptr;
}

void CQB_VemoStatusBarUI::SetFieldText(int index, const wchar_t* text) {
    if (CQB_ControlStaticText* f = field(index)) {
        SetWindowTextW(f->GetHwnd(), text ? text : L"");
        UpdateWindow(f->GetHwnd());
    }
}

void CQB_VemoStatusBarUI::SetFieldTextf(int index, unsigned format_id, ...) {
    if (!field(index)) {
        return;
    }
    const CQB_WString format(format_id);
    const std::wstring pattern = format.c_str();
    // Twice the format plus 256 characters, doubled until the text fits (within a bound).
    constexpr std::size_t kLargest = 1u << 16;
    std::vector<wchar_t> buffer(2 * pattern.size() + 256);
    for (;;) {
        va_list values;
        va_start(values, format_id);
        const int n = std::vswprintf(buffer.data(), buffer.size(), pattern.c_str(), values);
        va_end(values);
        if (n >= 0 && static_cast<std::size_t>(n) < buffer.size()) {
            break;
        }
        if (buffer.size() >= kLargest) {
            // What a failed format left in the buffer is not shown.
            buffer.assign(1, L'\0');
            break;
        }
        buffer.assign(buffer.size() * 2, L'\0');
    }
    SetFieldText(index, buffer.data());
}

std::wstring CQB_VemoStatusBarUI::GetFieldText(int index) const {
    const CQB_ControlStaticText* f = index == 0 ? &position_ : index == 1 ? &message_ : nullptr;
    return f && f->GetHwnd() ? f->GetText() : std::wstring();
}
