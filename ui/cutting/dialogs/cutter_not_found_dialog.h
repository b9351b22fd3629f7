// CQB_VemoCutterNotFoundDialog: "Cutting Machine Not Found", a failed connection explained with
// troubleshooting tips (the USB or the network ones, by the template it is run from).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"

class CQB_VemoCutterNotFoundDialog : public CQB_Dialog {
public:
    static constexpr int kFirstLine = 1440;
    static constexpr unsigned kNotFoundText = 470;
    // The line for a cutter that stopped answering (maker id 113).
    static constexpr unsigned kNoAnswerText = 3331;
    static constexpr std::int32_t kNoAnswerMaker = 113;

    explicit CQB_VemoCutterNotFoundDialog(std::int32_t maker) : maker_(maker) {}
    // Why the port did not open ("No such device"), shown after the first line; empty for none.
    void SetReason(std::wstring reason) { reason_ = std::move(reason); }
    const std::wstring& GetReason() const { return reason_; }

    bool BindControls() override;
    bool InitControls() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

private:
    CQB_ControlStaticText first_line_;
    std::int32_t maker_;
    std::wstring reason_;
};
