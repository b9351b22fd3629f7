// The main window's floating windows hidden and shown together around a page that covers it.
#include <iterator>

#include "platform/win/window.h"
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/properties/properties_panel.h"

namespace {

constexpr std::uint32_t kOwnWindowBits[] = {1, 2, 4, 8};
constexpr CQB_VemoPropertiesUI4::Slot kFloatingSections[] = {
    CQB_VemoPropertiesUI4::kDocument, CQB_VemoPropertiesUI4::kPosSize,
    CQB_VemoPropertiesUI4::kAppearance, CQB_VemoPropertiesUI4::kStyle,
    CQB_VemoPropertiesUI4::kText,       CQB_VemoPropertiesUI4::kLayers,
    CQB_VemoPropertiesUI4::kHints};
static_assert(std::size(kOwnWindowBits) + std::size(kFloatingSections) ==
              CQB_VemoWorkspaceUI::kFloatingWindowCount);

}  // namespace

void CQB_VemoWorkspaceUI::show_hideable_window(std::uint32_t bit, bool show) {
    const HideableWindow hideable = GetPreviewHideableWindow(bit);
    if (hideable.window && (bit == 1 || !hideable.modal)) {
        ::win::ShowWindow(hideable.window, show ? ::win::SW_SHOW : ::win::SW_HIDE);
    }
}

void CQB_VemoWorkspaceUI::HideFloatingWindows() {
    // Everything is recorded before anything hides: hiding one may not change another's answer.
    std::size_t i = 0;
    for (const std::uint32_t bit : kOwnWindowBits) {
        const ::win::HWND window = GetPreviewHideableWindow(bit).window;
        hidden_floating_[i++] = window && ::win::IsWindowVisible(window);
    }
    CQB_VemoPropertiesUI4* panel = GetPropertiesPanel();
    for (const CQB_VemoPropertiesUI4::Slot slot : kFloatingSections) {
        const CQB_VemoPropertiesSectionUI4* section = panel ? panel->Section(slot) : nullptr;
        hidden_floating_[i++] = section && section->SectionWindowVisible();
    }
    i = 0;
    for (const std::uint32_t bit : kOwnWindowBits) {
        if (hidden_floating_[i++]) {
            show_hideable_window(bit, false);
        }
    }
    for (const CQB_VemoPropertiesUI4::Slot slot : kFloatingSections) {
        if (hidden_floating_[i++] && !panel->Section(slot)->SectionWindowModal()) {
            panel->Section(slot)->HideSectionWindow();
        }
    }
}

void CQB_VemoWorkspaceUI::ShowFloatingWindows() {
    std::size_t i = 0;
    for (const std::uint32_t bit : kOwnWindowBits) {
        if (hidden_floating_[i++]) {
            show_hideable_window(bit, true);
        }
    }
    // The panel may have gone, or rebuilt its sections, since the hide.
    CQB_VemoPropertiesUI4* panel = GetPropertiesPanel();
    for (const CQB_VemoPropertiesUI4::Slot slot : kFloatingSections) {
        CQB_VemoPropertiesSectionUI4* section =
            hidden_floating_[i++] && panel ? panel->Section(slot) : nullptr;
        if (section && !section->SectionWindowModal()) {
            section->ShowSectionWindow();
        }
    }
    hidden_floating_.fill(false);
}
