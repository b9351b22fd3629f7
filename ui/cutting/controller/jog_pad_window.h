// CQB_VemoJogPadWindow: the controller base on its own in resource 3177, the pad jogging a device
// its owner hands in; scripted runs open it.
#pragma once

#include <memory>
#include <string>

#include "ui/cutting/controller/controller_dialog.h"

class CQB_VemoCutter;

class CQB_VemoJogPadWindow : public CQB_VemoHpglControllerDialogBase {
public:
    static constexpr int kDialogId = 3177;
    static constexpr const wchar_t* kHintPage = L"jog";

    using CQB_VemoHpglControllerDialogBase::CQB_VemoHpglControllerDialogBase;
    // The window goes while this class's OnDestroy still runs.
    ~CQB_VemoJogPadWindow() override { DestroyOwnWindow(); }

    bool BindControls() override;
    // The hint page of "Hints/hpgl/jog" in the program's folder.
    bool SetUpControls() override;
    bool OnOk() override;
    void OnCancel() override;
    bool OnDestroy() override;
};

namespace tarnix::ui {

// Makes model `model` of the maker current and the maker the current cutter of the user's list;
// a non-empty `port` (a terminal device) becomes the model's serial port. False, with the reason,
// for a missing maker, model, settings or serial port.
bool use_catalogue_model(CQB_VemoCutter* cutter, int model, const std::string& port,
                         std::string* error);

// Opens the window over `owner` for model `model` of the maker, made the current cutter with its
// serial port at `port` (a terminal device), the pad jogging that maker's own device. The window
// stays open until it is closed or the next one opens. False, with the reason, otherwise.
bool open_jog_pad(::win::HWND owner, CQB_VemoCutter* cutter, int model, const std::string& port,
                  std::string* error);
// Presses and releases an arrow ("left", "right", "up", "down") with the modifiers held, as the
// keyboard does; false for another name.
bool press_jog_key(const std::string& arrow, bool shift, bool control);
void close_jog_pad();

}  // namespace tarnix::ui
