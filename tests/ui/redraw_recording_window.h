// A main window that keeps the flags of every canvas redraw it is asked for, then redraws.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {

class RedrawRecordingWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    void RedrawCanvas(std::uint32_t flags) override {
        redraws.push_back(flags);
        CQB_VemoWorkspaceDialog5::RedrawCanvas(flags);
    }
    std::vector<std::uint32_t> redraws;
};

}  // namespace tarnix::test
