// The key hook of the cut settings window: while its jog pad shows, an arrow's release ends the
// jog and the window's own keys do not reach the thread's other hooks.
#pragma once

#include "platform/win/win_defs.h"

// What the hook hands an arrow's release to.
class CQB_VemoCutSettingsKeyTarget {
public:
    virtual ~CQB_VemoCutSettingsKeyTarget() = default;
    // Stops the pad's movement and, on the first tab, lets the general pane use the key.
    virtual bool OnHookKeyUp(::win::MSG* msg) = 0;
};

::win::LRESULT CutSettingsKeyHookProc(int code, ::win::WPARAM removal, ::win::LPARAM message);

// The window installs the hook when it shows its pad (once at most) and becomes the active cut
// settings window; removing hands both back.
void InstallCutSettingsKeyHook(CQB_VemoCutSettingsKeyTarget* window);
void RemoveCutSettingsKeyHook();
::win::HHOOK CutSettingsKeyHook();
CQB_VemoCutSettingsKeyTarget* ActiveCutSettingsWindow();
// Set by the window's hot-key handling while an arrow jog runs.
bool& CutSettingsArrowHeld();
