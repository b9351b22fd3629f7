// What the Position and size section asks of the main window, which implements it.
#pragma once

#include "ui/panels/properties/edit_workspace.h"

class CQB_VemoPosSizeWorkspace : public virtual CQB_VemoEditWorkspace {
public:
    virtual void CheckAlignModeItems() = 0;
    virtual void OnAlignLeft() = 0;
    virtual void OnAlignHorizontalCenter() = 0;
    virtual void OnAlignRight() = 0;
    virtual void OnAlignTop() = 0;
    virtual void OnAlignVerticalCenter() = 0;
    virtual void OnAlignBottom() = 0;
    virtual void OnFlipHorizontal() = 0;
    virtual void OnFlipVertical() = 0;
};
