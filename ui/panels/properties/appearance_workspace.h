// What the Fill and stroke section asks of the main window, which implements it: no more than
// any section that edits the selection.
#pragma once

#include "ui/panels/properties/edit_workspace.h"

class CQB_VemoAppearanceWorkspace : public virtual CQB_VemoEditWorkspace {};
