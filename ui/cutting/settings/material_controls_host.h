// MaterialControlsHost: a window with the material controls block inside it, the names both
// declare settled once for every such window.
#pragma once

#include <utility>

#include "platform/win/win_types.h"
#include "ui/cutting/settings/material_controls.h"

class CQB_VemoCutter;
class CQB_VemoDocument;

namespace tarnix::ui {

// `Window` is a dialog class. Where it and the block name the same virtual, the block's serves;
// the window's slider and stepper messages go to the block.
template <class Window>
class MaterialControlsHost : public Window, public CQB_VemoCutSettingsMaterialControls4 {
public:
    using Controls = CQB_VemoCutSettingsMaterialControls4;

    bool BindControls() override { return Controls::BindControls(); }
    void LoadValues() override { Controls::LoadValues(); }
    bool StoreValues() override { return Controls::StoreValues(); }
    bool OnStepperStep(int item_id, int delta) override {
        return Controls::OnStepperStep(item_id, delta);
    }
    bool OnHScroll(::win::WPARAM, ::win::HWND scroll_bar) override {
        return OnSliderMoved(scroll_bar);
    }
    bool OnNotify(int control_id, void* header) override {
        return OnStepperNotify(control_id, header);
    }

protected:
    template <class... WindowArgs>
    MaterialControlsHost(CQB_VemoDocument* document, CQB_VemoCutter* cutter,
                         WindowArgs&&... window_args)
        : Window(std::forward<WindowArgs>(window_args)...), Controls(this, document, cutter) {}

    // The block's answer to a window's command, with the notification code of its message.
    bool block_command(int command_id, const ::win::MSG* msg) {
        return Controls::OnCommand(command_id, msg != nullptr ? ::win::HIWORD(msg->wParam) : 0);
    }
};

}  // namespace tarnix::ui
