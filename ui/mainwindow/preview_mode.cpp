// The main window's preview mode: entering it (panels off, floating windows hidden, the preview
// options window shown) and leaving it.
#include "ui/mainwindow/preview_mode.h"

#include <algorithm>
#include <unordered_set>

#include "core/settings/app_settings.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "ui/library/library_window.h"
#include "ui/account/store_dialog.h"
#include "ui/mainwindow/library_window_host.h"
#include "ui/mainwindow/preview_options_dialog.h"
#include "ui/mainwindow/workspace_ui.h"
#include "platform/win/window.h"
#include "ui/panels/properties/properties_panel.h"

namespace tarnix::ui {

std::optional<ScreenPoint> PlacePreviewWindow(int saved_x, int saved_y, int work_width,
                                              int work_height) {
    if (saved_x == -1 || saved_y == -1) {
        return std::nullopt;
    }
    const auto clamp = [](int value, int extent) { return value < 0 || value > extent ? 0 : value; };
    return ScreenPoint{clamp(saved_x, work_width), clamp(saved_y, work_height)};
}

std::uint32_t ComputeCanvasViewFlags(const CQB_AppSettings& settings, bool has_cutter_model) {
    std::uint32_t flags = 0;
    flags |= settings.show_preview_nodes ? 1u : 0u;
    flags |= settings.show_preview_reg_marks && has_cutter_model ? 2u : 0u;
    flags |= settings.show_preview_cut ? 4u : 0u;
    flags |= settings.show_preview_draw ? 8u : 0u;
    flags |= settings.show_preview_score ? 16u : 0u;
    flags |= settings.show_preview_print ? 32u : 0u;
    flags |= settings.show_preview_print_margins ? 64u : 0u;
    return flags;
}

std::vector<CQB_VemoObject*> CollectPreviewSources(CQB_VemoPage* page) {
    std::vector<CQB_VemoObject*> sources;
    if (page == nullptr || page->GetRoot() == nullptr) {
        return sources;
    }
    std::vector<CQB_VemoObject*> first;
    std::vector<CQB_VemoObject*> second;
    page->GetRoot()->CollectCuttable(first);
    page->GetRoot()->CollectPrintable(second);
    // An object in both collections would be drawn, and cut, twice.
    std::unordered_set<CQB_VemoObject*> seen;
    for (const auto* list : {&second, &first}) {
        for (CQB_VemoObject* object : *list) {
            if (seen.insert(object).second) {
                sources.push_back(object);
            }
        }
    }
    return sources;
}

std::string DescribePreviewMode(CQB_VemoWorkspaceUI& workspace) {
    std::string out;
    CQB_Dialog* options = workspace.GetPreviewOptionsDialog();
    out += "options " + std::string(options ? "1" : "0") + "\n";
    if (options != nullptr) {
        ::win::RECT rect{};
        ::win::GetWindowRect(options->GetHwnd(), &rect);
        out += "id " + std::to_string(options->DialogNumber()) +
               "\nx " + std::to_string(rect.left) + "\ny " + std::to_string(rect.top) + "\n";
    }
    out += "hidden " + std::to_string(workspace.GetPreviewHiddenWindows()) + "\n";
    return out;
}

}  // namespace tarnix::ui

namespace {

constexpr std::uint32_t kHideableBits[] = {1, 2, 4, 8};
// The design library window is the first of the main window's own windows.
constexpr std::uint32_t kLibraryWindowBit = 1;
constexpr std::uint32_t kStoreWindowBit = 2;

}  // namespace

std::unique_ptr<CQB_Dialog> CQB_VemoWorkspaceUI::NewPreviewOptionsDialog() {
    return std::make_unique<CQB_VemoPreviewOptionsDialog4>(*this);
}

CQB_VemoWorkspaceUI::HideableWindow CQB_VemoWorkspaceUI::GetPreviewHideableWindow(
    std::uint32_t bit) {
    if (bit == kLibraryWindowBit) {
        if (const CQB_VemoMyLibraryDialog* library = tarnix::ui::GetLibraryWindow(*this)) {
            return {library->GetHwnd()};
        }
    }
    if (bit == kStoreWindowBit && store_window_) {
        return {store_window_->GetHwnd(), store_window_->IsRunningModally()};
    }
    return {};
}

void CQB_VemoWorkspaceUI::EnablePreviewBars(bool enable) {
    if (CQB_VemoPropertiesUI4* panel = GetPropertiesPanel()) {
        panel->EnableAll(enable);
    }
}

::win::RECT CQB_VemoWorkspaceUI::GetPrimaryWorkArea() {
    ::win::RECT area{};
    ::win::SystemParametersInfoW(::win::SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

void CQB_VemoWorkspaceUI::EnterPreviewMode(bool) {
    preview_hidden_windows_ = 0;
    for (const std::uint32_t bit : kHideableBits) {
        const HideableWindow hideable = GetPreviewHideableWindow(bit);
        if (!hideable.window || !::win::IsWindowVisible(hideable.window)) {
            continue;
        }
        preview_hidden_windows_ |= bit;
        show_hideable_window(bit, false);
    }
    EnablePreviewBars(false);
    if (preview_options_) {
        if (::win::IsWindow(preview_options_->GetHwnd())) {
            ::win::DestroyWindow(preview_options_->GetHwnd());
        }
        preview_options_.reset();
    }
    retired_preview_options_.reset();
    preview_options_ = NewPreviewOptionsDialog();
    if (!preview_options_ ||
        !preview_options_->CreateModeless(
            nullptr, ::win::MAKEINTRESOURCEW(tarnix::ui::kPreviewOptionsDialog), GetHwnd(),
            tarnix::ui::kPreviewOptionsDialogId)) {
        preview_options_.reset();
        return;
    }
    const CQB_AppSettings& settings = GetAppSettings();
    const ::win::RECT area = GetPrimaryWorkArea();
    if (const auto place = tarnix::ui::PlacePreviewWindow(
            settings.preview_window_x, settings.preview_window_y, area.right - area.left,
            area.bottom - area.top)) {
        ::win::SetWindowPos(preview_options_->GetHwnd(), ::win::HWND(), place->x, place->y, 0, 0,
                            ::win::SWP_NOSIZE | ::win::SWP_NOZORDER);
    }
    if (!preview_options_->IsRunningModally()) {
        ::win::ShowWindow(preview_options_->GetHwnd(), ::win::SW_SHOW);
    }
}

void CQB_VemoWorkspaceUI::LeavePreviewMode(bool destroy_window) {
    if (preview_options_) {
        if (destroy_window && ::win::IsWindow(preview_options_->GetHwnd())) {
            ::win::DestroyWindow(preview_options_->GetHwnd());
        }
        preview_options_->EndDialog(::win::IDOK);
        // The window's own "Done" ends the mode from inside its command.
        retired_preview_options_ = std::move(preview_options_);
        ClosePreview(0);
    }
    for (const std::uint32_t bit : kHideableBits) {
        if (preview_hidden_windows_ & bit) {
            show_hideable_window(bit, true);
        }
    }
    preview_hidden_windows_ = 0;
    EnablePreviewBars(true);
    if (CQB_VemoPropertiesUI4* panel = GetPropertiesPanel()) {
        panel->RefreshAll();
    }
}
