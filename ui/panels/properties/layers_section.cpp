// The Layers section: the list made as the section's child and kept at its size.
#include "ui/panels/properties/layers_section.h"

#include "platform/win/window.h"

bool CQB_VemoLayersSection::AttachControls() {
    ::win::RECT client{};
    ::win::GetClientRect(GetHwnd(), &client);
    return list_.CreateOwnWindow(GetHwnd(), kListItem, client);
}

bool CQB_VemoLayersSection::OnSize(unsigned width, unsigned height) {
    if (list_.GetHwnd()) {
        list_.SetSize(static_cast<int>(width), static_cast<int>(height));
        list_.RedrawRows();
    }
    return false;
}

void CQB_VemoLayersSection::Refresh(CQB_VemoPropContainerView*) {
    if (list_.GetHwnd()) {
        list_.RedrawRows();
    }
}
