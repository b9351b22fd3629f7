// A dialog header that reaches up into the main window: the include check refuses it.
#pragma once

#include "ui/dialogs/fonts/font_menu.h"
#include "ui/host/dialog_host.h"
#include "ui/mainwindow/workspace_dialog.h"
