// Simplify: the selected objects beside simplified copies of them, each with its node count; OK
// simplifies the objects themselves as one undo step. The threshold (0 to 100) becomes the
// smoother's tolerance t / 100.
#pragma once

#include <memory>
#include <vector>

#include "document/derived/path_smoother.h"
#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/controls/object_preview.h"

class CQB_VemoDialogHost;
class CQB_VemoObject;
class CQB_VemoSelectionList;

class CQB_VemoSimplifyDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 375;
    static constexpr int kDialogNumber = 2131;
    static constexpr int kThreshold = 1238;
    static constexpr int kShowNodes = 1169;
    static constexpr int kSettingsBox = 1243;
    static constexpr int kInputBox = 1244;
    static constexpr int kInputCount = 1240;
    static constexpr int kInputPreview = 1242;
    static constexpr int kOutputBox = 1245;
    static constexpr int kOutputLabel = 1247;
    static constexpr int kOutputCount = 1241;
    static constexpr int kOutputPreview = 1079;
    static constexpr int kPreview = 1239;
    // The undo step's name: a fixed text, as the history has always shown it.
    static constexpr const wchar_t* kUndoName = L"Simplify";

    CQB_VemoSimplifyDialog(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);
    ~CQB_VemoSimplifyDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;

    void Close(int result);
    CQB_VemoControlObjectPreview& GetInputPreview() { return input_preview_; }
    CQB_VemoControlObjectPreview& GetOutputPreview() { return output_preview_; }
    void MakeOutputCopies();
    void DeleteOutputCopies();
    static int CountNodes(const std::vector<CQB_VemoObject*>& objects);
    void RefreshPreviews();
    // Simplifies the selected objects with the stored threshold; true also when none is selected.
    bool ApplySimplify();
    void UpdateOutputPreview();
    // Reads the field into the threshold; out of 0 to 100 it says so and answers false, else the
    // threshold and Show Nodes are kept in the settings for the next use.
    bool ReadThreshold();

    int Threshold() const { return threshold_; }
    double Tolerance() const { return threshold_ / 100.0; }

private:
    int preview_options() const;
    const std::vector<CQB_VemoObject*>* selected() const;

    CQB_VemoDialogHost* workspace_ = nullptr;
    CQB_VemoSelectionList* selection_ = nullptr;

    int threshold_ = 0;
    std::vector<std::unique_ptr<CQB_VemoObject>> copies_;
    tarnix::ui::PreviewObjects output_objects_;
    CQB_VemoPathSmoother smoother_;
    int initial_width_ = 0;
    int initial_height_ = 0;
    CQB_DialogAnchorList anchors_;
    CQB_ControlEditBox threshold_box_;
    CQB_ControlCheckBox show_nodes_;
    CQB_ControlButton settings_box_;
    CQB_ControlButton input_box_;
    CQB_ControlStaticText input_count_;
    CQB_VemoControlObjectPreview input_preview_;
    CQB_ControlButton output_box_;
    CQB_ControlStaticText output_label_;
    CQB_ControlStaticText output_count_;
    CQB_VemoControlObjectPreview output_preview_;
    CQB_ControlButton preview_button_;
    CQB_ControlButton ok_;
    CQB_ControlButton cancel_;
};
