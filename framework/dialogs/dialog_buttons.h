// The OK and Cancel buttons of a modal dialog that stores its values on OK.
#pragma once

class CQB_Dialog;

// OK ends the dialog once its values are stored (it stays open when they are refused); Cancel
// ends it at once. True for those two commands, false for any other.
bool EndOnOkOrCancel(CQB_Dialog& dialog, int command_id);
