// A cut window's header that reaches up into the main window (and into the cut host, which it
// may): the include check refuses it.
#pragma once

#include "ui/host/cut_host.h"
#include "ui/mainwindow/workspace_ui.h"
