// A panel view 200 pixels wide beside a 600-pixel side bar, without windows.
#pragma once

#include "ui/panels/properties/prop_docking.h"

class FakePanelView : public CQB_VemoPropListHost {
public:
    int SideBarClientHeight() const override { return 600; }
    int HostClientWidth() const override { return 200; }
};
