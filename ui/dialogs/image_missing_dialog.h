// Image Missing: asked once for each image a project links that is no longer where it was. The
// user points at the image's new place, skips it, or skips every remaining one.
#pragma once

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/dialogs/resource_dialog.h"

class CQB_FileDialog;
class CQB_VemoDialogHost;

class CQB_VemoImageMissingDialog : public tarnix::ui::ResourceDialog {
public:
    static constexpr int kResource = 986;
    static constexpr int kDialogNumber = 2241;
    static constexpr int kPathText = 2435;
    static constexpr int kRelocate = 2436;
    static constexpr int kIgnoreAllButton = 3;
    // What the run answers: relocated to `Chosen()`, Ignore (also the close box), Ignore All.
    static constexpr int kAnswerRelocated = 1;
    static constexpr int kAnswerIgnore = 2;
    static constexpr int kAnswerIgnoreAll = 7;
    static constexpr int kChooserTitle = 600;

    CQB_VemoImageMissingDialog(CQB_VemoDialogHost* workspace, const CQB_WString& missing);

    bool BindControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    // Offers the image kinds; a cancelled chooser leaves this dialog open as it was.
    virtual void Relocate();
    void OnRelocateChosen(CQB_FileDialog* chooser);

    const CQB_FilePath& Chosen() const { return chosen_; }

private:
    CQB_Control path_;
    CQB_Control relocate_;
    CQB_VemoDialogHost* workspace_;
    CQB_WString missing_;
    CQB_FilePath chosen_;
};
