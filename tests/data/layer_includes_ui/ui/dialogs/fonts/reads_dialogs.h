// A font-list header (a library below the dialogs) that reaches up into a dialog.
#pragma once

#include "ui/dialogs/font_dialogs.h"
