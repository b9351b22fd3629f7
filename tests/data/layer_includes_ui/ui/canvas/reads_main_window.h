// A canvas header that reaches up into the main window: the include check refuses it.
#pragma once

#include "ui/host/canvas_host.h"
#include "ui/mainwindow/workspace_ui.h"
