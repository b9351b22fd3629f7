// CQB_VemoWorkspaceLayout defaults and comparison.
#include "core/settings/workspace_layout.h"

CQB_VemoWorkspaceLayout::CQB_VemoWorkspaceLayout() : name(L"My Workspace") {}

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
