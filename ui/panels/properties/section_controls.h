// What the properties panel's sections share in binding their controls.
#pragma once

class CQB_Control;
class CQB_Dialog;

// Binds a control to its item of a section's dialog and registers it with the dialog.
bool AttachSectionItem(CQB_Dialog& section, CQB_Control& control, int item);
