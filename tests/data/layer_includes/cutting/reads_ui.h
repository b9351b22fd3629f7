// A cutter-layer header that reaches up into the windows: the include check refuses it.
#pragma once

#include "ui/cutting/driver/progress_dialog.h"
