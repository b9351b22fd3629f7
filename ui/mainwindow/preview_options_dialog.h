// The preview mode's floating window: its check boxes choose what the preview shows; "Done" ends
// the mode.
#pragma once

#include <cstdint>

#include "framework/dialogs/dialog.h"

class CQB_VemoWorkspaceUI;

class CQB_VemoPreviewOptionsDialog4 : public CQB_Dialog {
public:
    static constexpr int kDoneButton = 1;

    explicit CQB_VemoPreviewOptionsDialog4(CQB_VemoWorkspaceUI& workspace)
        : workspace_(workspace) {}

    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // Each box from its setting.
    void LoadValues() override;
    // Every box into its setting.
    bool StoreValues() override;
    // Keeps the window's place for the next preview and ends the preview mode.
    void RememberPositionAndClose();

private:
    CQB_VemoWorkspaceUI& workspace_;
};
