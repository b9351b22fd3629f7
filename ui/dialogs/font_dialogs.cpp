#include "ui/dialogs/font_dialogs.h"

#include <cstddef>
#include <cstdint>

#include "document/doc/document.h"
#include "document/page/selection_list.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/text_object.h"
#include "framework/controls/control_class.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/controls/drop_down_placement.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace {

CQB_VemoFontCache* font_lists(CQB_VemoDialogHost* workspace) {
    return workspace != nullptr ? workspace->GetFontLists() : nullptr;
}

const CQB_VemoFontCache::FontList* installed_fonts(CQB_VemoDialogHost* workspace) {
    const CQB_VemoFontCache* lists = font_lists(workspace);
    return lists != nullptr ? &lists->availableFonts : nullptr;
}

// The font at `index` of a list, null beyond it or where the entry is missing.
CQB_VemoFont* font_at(const CQB_VemoFontCache::FontList* list, int index) {
    if (list == nullptr || index < 0 || static_cast<std::size_t>(index) >= list->size()) {
        return nullptr;
    }
    return (*list)[static_cast<std::size_t>(index)].get();
}

}  // namespace

int FirstFontAfter(const CQB_VemoFontCache* fonts, const CQB_WString& missing) {
    if (fonts == nullptr) {
        return 0;
    }
    const std::wstring name = missing.c_str();
    for (std::size_t i = 0; i < fonts->availableFonts.size(); ++i) {
        const CQB_VemoFont* font = fonts->availableFonts[i].get();
        if (font != nullptr && name.compare(font->faceName.c_str()) < 0) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// ---- Missing Font ------------------------------------------------------------------------------

CQB_VemoFontMissingDialog::CQB_VemoFontMissingDialog(CQB_VemoDialogHost* workspace,
                                                     const CQB_WString& missing)
    : tarnix::ui::ResourceDialog(kResource, kDialogNumber),
      workspace_(workspace),
      missing_(missing) {}

CQB_VemoFontMissingDialog::~CQB_VemoFontMissingDialog() {
    if (HWND list = list_.GetHwnd(); list && list_proc_ && IsWindow(list)) {
        SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(list_proc_));
    }
}

bool CQB_VemoFontMissingDialog::BindControls() {
    AttachControl(name_, kMissingName);
    AttachControl(list_, kFontList);
    AttachControl(replace_, kReplace);
    if (HWND list = list_.GetHwnd(); list && !list_proc_) {
        SetWindowLongPtrW(list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        list_proc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListWindowProc)));
    }
    FillFontList(0);
    return true;
}

void CQB_VemoFontMissingDialog::FillFontList(int kind) {
    if (!list_.GetHwnd()) {
        return;
    }
    list_.ResetContent();
    CQB_VemoFontCache* lists = font_lists(workspace_);
    const CQB_VemoFontCache::FontList* fonts =
        lists != nullptr ? lists->ListOf(kind >= 0 && kind <= 3 ? kind : 0) : nullptr;
    if (fonts != nullptr) {
        for (const auto& font : *fonts) {
            list_.AddString(font != nullptr ? font->faceName.c_str() : L"");
        }
    }
    SendMessageW(list_.GetHwnd(), CB_SETDROPPEDWIDTH, kDroppedWidth, 0);
    list_.SetSelection(0);
}

void CQB_VemoFontMissingDialog::LoadValues() {
    if (name_.GetHwnd()) {
        SetWindowTextW(name_.GetHwnd(), missing_.c_str());
    }
    list_.SetSelection(FirstFontAfter(font_lists(workspace_), missing_));
}

bool CQB_VemoFontMissingDialog::StoreValues() {
    const CQB_VemoFont* font = font_at(installed_fonts(workspace_), list_.GetSelection());
    if (font == nullptr) {
        return false;
    }
    replacement_ = font->faceName;
    return true;
}

bool CQB_VemoFontMissingDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case kReplace:
            if (StoreValues()) {
                EndDialog(kAnswerReplace);
            }
            return true;
        case IDCANCEL:
            EndDialog(kAnswerIgnore);
            return true;
        case IDABORT:
            EndDialog(kAnswerIgnoreAll);
            return true;
        default:
            return false;
    }
}

LRESULT CQB_VemoFontMissingDialog::ListWindowProc(HWND hwnd, UINT message, WPARAM wparam,
                                                  LPARAM lparam) {
    auto* dialog =
        reinterpret_cast<CQB_VemoFontMissingDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (dialog == nullptr || dialog->list_proc_ == nullptr) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    if (message == WM_CTLCOLORLISTBOX && lparam) {
        tarnix::ui::KeepDropDownInWorkArea(hwnd, handle_cast<HWND>(lparam));
    }
    return CallWindowProcW(dialog->list_proc_, hwnd, message, wparam, lparam);
}

// ---- Font Preview ------------------------------------------------------------------------------

CQB_VemoFontPreviewDialog::CQB_VemoFontPreviewDialog(CQB_VemoDialogHost* workspace,
                                                     CQB_VemoSelectionList* selection)
    : tarnix::ui::ResourceDialog(kResource, kDialogNumber),
      workspace_(workspace),
      selection_(selection),
      preview_(font_lists(workspace), this) {
    if (workspace != nullptr) {
        workspace->EndToolEdit();
    }
}

CQB_VemoFontPreviewDialog::~CQB_VemoFontPreviewDialog() {
    zoom_.PositionEvent().UnsubscribeObject(this);
    bar_.PositionEvent().UnsubscribeObject(this);
}

bool CQB_VemoFontPreviewDialog::BindControls() {
    AttachControl(zoom_, kZoom);
    AttachControl(selection_only_, kSelectionOnly);
    AttachControl(change_font_, kChangeFont);
    AttachControl(deselect_all_, kDeselectAll);
    AttachControl(cancel_, IDCANCEL);
    AttachControl(bar_, kScrollBar);
    view_.SetScrollBars(nullptr, &bar_);
    view_.SetContent(&preview_);
    preview_.AttachToScrollView(&view_);
    AttachControl(preview_, kPreview);
    preview_.SetChangeFontButton(&change_font_);
    bar_.PositionEvent().Subscribe([this](long position) {
        view_.ForwardToContent(0, static_cast<int>(position));
    });
    if (zoom_.GetHwnd()) {
        zoom_.SetRange(kZoomLow, kZoomHigh);
        zoom_.SetPos(100);
        zoom_.PositionEvent().Subscribe([this](int) { ApplyZoom(); });
    }
    tarnix::framework::client_size(GetHwnd(), &initial_width_, &initial_height_);
    anchors_.Add(&zoom_, false, true, true, false);
    anchors_.Add(&selection_only_, false, true, false, false);
    anchors_.Add(&change_font_, true, true, false, false);
    anchors_.Add(&cancel_, true, true, false, false);
    anchors_.Add(&deselect_all_, false, true, false, false);
    anchors_.Add(&preview_, false, false, true, true);
    anchors_.Add(&bar_, true, false, false, true);
    return true;
}

void CQB_VemoFontPreviewDialog::LoadValues() {
    selection_only_.SetCheck(false);
    preview_.SetSelectionOnly(false);
    change_font_.Enable(false);
    preview_.SetSource(selection_ != nullptr ? selection_->GetSingleText() : nullptr);
}

bool CQB_VemoFontPreviewDialog::OnSize(unsigned width, unsigned height) {
    if (initial_width_ <= 0 && initial_height_ <= 0) {
        return false;
    }
    anchors_.LayoutGrown(initial_width_, initial_height_, width, height);
    if (preview_.GetHwnd()) {
        preview_.OnSize();
        update_scroll_view();
    }
    return false;
}

void CQB_VemoFontPreviewDialog::ApplyZoom() {
    if (!zoom_.GetHwnd()) {
        return;
    }
    const double zoom = zoom_.GetPos() / 100.0;
    if (zoom != preview_.Zoom()) {
        preview_.SetZoom(zoom);
        preview_.Redraw();
        update_scroll_view();
    }
}

void CQB_VemoFontPreviewDialog::update_scroll_view() {
    int x = 0;
    int y = 0;
    preview_.GetScrollPosition(&x, &y);
    preview_.SetScrollPosition(x, y);
}

void CQB_VemoFontPreviewDialog::show_selection_only(bool on) {
    preview_.SetSelectionOnly(on);
    preview_.Redraw();
    preview_.SetScrollPosition(0, 0);
}

void CQB_VemoFontPreviewDialog::DeselectAll() {
    const bool was_only = selection_only_.GetCheck();
    selection_only_.SetCheck(false);
    preview_.ClearPicked();
    if (was_only) {
        show_selection_only(false);
    } else {
        preview_.Redraw();
    }
    change_font_.Enable(false);
}

void CQB_VemoFontPreviewDialog::ChangeFont() {
    if (preview_.Picked().size() != 1) {
        return;
    }
    const int index = preview_.Picked().front();
    CQB_VemoFont* font = font_at(installed_fonts(workspace_), index);
    if (font == nullptr || workspace_ == nullptr) {
        return;
    }
    workspace_->SetFont(font, index, kChangeFontFlags);
    workspace_->RedrawCanvas(0);
    workspace_->RefreshProperties();
    EndDialog(IDOK);
}

bool CQB_VemoFontPreviewDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case kZoom:
            ApplyZoom();
            return true;
        case kSelectionOnly:
            if (tarnix::framework::command_notification(msg) == BN_CLICKED) {
                show_selection_only(selection_only_.GetCheck());
            }
            return true;
        case kDeselectAll:
            DeselectAll();
            return true;
        case kChangeFont:
            ChangeFont();
            return true;
        case IDCANCEL:
            EndDialog(IDCANCEL);
            return true;
        default:
            return false;
    }
}

// ---- Font Size ---------------------------------------------------------------------------------

CQB_VemoFontSizeDialog::CQB_VemoFontSizeDialog(CQB_VemoDialogHost* workspace)
    : tarnix::ui::ResourceDialog(kResource, kDialogNumber), workspace_(workspace) {}

bool CQB_VemoFontSizeDialog::BindControls() {
    AttachControl(size_, kSize);
    size_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    size_.SetLimit(255);
    return true;
}

void CQB_VemoFontSizeDialog::SetUnits(int unit) {
    size_.SetUnit(tarnix::ui::measure_unit_of(unit, factor_), false);
}

void CQB_VemoFontSizeDialog::LoadValues() {
    const CQB_VemoDocument* document =
        workspace_ != nullptr ? workspace_->GetCurrentDocument() : nullptr;
    SetUnits(document != nullptr ? document->units : CQB_VemoDocument::kInches);
    size_.SetDouble(CurrentGlyphAttributes().size * factor_, 0, 3);
}

bool CQB_VemoFontSizeDialog::StoreValues() {
    double value = 0;
    if (!size_.GetDouble(&value)) {
        return false;
    }
    const double size = value / factor_;
    if (!(size > 0)) {
        return false;
    }
    CurrentGlyphAttributes().size = size;
    return true;
}

bool CQB_VemoFontSizeDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case kSize:
            if (tarnix::framework::command_notification(msg) == EN_KILLFOCUS) {
                double value = 0;
                if (size_.GetDouble(&value)) {
                    size_.SetDouble(value, 0, 3);
                }
            }
            return true;
        case IDOK:
            if (StoreValues()) {
                if (workspace_ != nullptr) {
                    workspace_->SetFontSize(CurrentGlyphAttributes().size);
                }
                EndDialog(IDOK);
            }
            return true;
        case IDCANCEL:
            EndDialog(IDCANCEL);
            return true;
        default:
            return false;
    }
}
