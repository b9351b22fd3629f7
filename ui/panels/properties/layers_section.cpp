// The Layers section: the header and the list made as its children and kept at its size.
#include "ui/panels/properties/layers_section.h"

#include <algorithm>

#include "platform/win/window.h"

using ::win::RECT;

bool CQB_VemoLayersSection::AttachControls() {
    ::win::RECT client{};
    ::win::GetClientRect(GetHwnd(), &client);
    RECT header = client;
    header.bottom = std::min<long>(client.bottom, client.top + kHeaderHeight);
    RECT list = client;
    list.top = header.bottom;
    return header_.CreateOwnWindow(GetHwnd(), kHeaderItem, header) &&
           list_.CreateOwnWindow(GetHwnd(), kListItem, list);
}

void CQB_VemoLayersSection::place(int width, int height) {
    const int header = std::min(height, kHeaderHeight);
    if (header_.GetHwnd()) {
        header_.SetRect(RECT{0, 0, width, header});
        header_.Render();
    }
    if (list_.GetHwnd()) {
        list_.SetRect(RECT{0, header, width, height});
        list_.RedrawRows();
    }
}

bool CQB_VemoLayersSection::OnSize(unsigned width, unsigned height) {
    place(static_cast<int>(width), static_cast<int>(height));
    return false;
}

void CQB_VemoLayersSection::Refresh(CQB_VemoPropContainerView*) {
    if (list_.GetHwnd()) {
        list_.RedrawRows();
    }
}
