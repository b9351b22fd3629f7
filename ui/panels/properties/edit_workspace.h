// What every section that edits the selection asks of the main window: the edit step's host.
#pragma once

#include "ui/host/edit_step.h"
