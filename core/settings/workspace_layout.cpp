// CQB_VemoWorkspaceLayout defaults and comparison.
#include "core/settings/workspace_layout.h"

#include <string>

#include "core/text/string_table.h"

namespace {

constexpr unsigned kDefaultLayoutNameString = 722;

}  // namespace

CQB_VemoWorkspaceLayout::CQB_VemoWorkspaceLayout() {
    std::wstring text;
    name = CQB_WString(tarnix::core::load_string(kDefaultLayoutNameString, text) ? text.c_str()
                                                                                 : L"My Workspace");
    popup_rects.fill(PanelRect{0, 0, 100, 100});
}

void CQB_VemoWorkspaceLayout::CopyFrom(const CQB_VemoWorkspaceLayout* other) {
    if (other != nullptr && other != this) {
        *this = *other;
    }
}

bool CQB_VemoWorkspaceLayout::SameValues(const CQB_VemoWorkspaceLayout& other) const {
    return mat_units == other.mat_units && mat_orientation == other.mat_orientation &&
           mat_width == other.mat_width && mat_height == other.mat_height &&
           shapes_panel == other.shapes_panel && main_window == other.main_window &&
           shapes_panel_shown == other.shapes_panel_shown &&
           main_window_maximised == other.main_window_maximised &&
           name.Equals(other.name.c_str(), true) && splitter_kinds == other.splitter_kinds &&
           splitter_heights == other.splitter_heights && popup_shown == other.popup_shown &&
           popup_rects == other.popup_rects;
}
