// Path Details: the path commands of the selected objects, one row each with its coordinates in
// inches, beside a preview that marks the command chosen in the list. It changes nothing.
#pragma once

#include <string>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/controls/list_controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/dialogs/dialog.h"
#include "geometry/path/path_command.h"
#include "ui/controls/object_preview.h"

class CQB_VemoObject;
class CQB_VemoSelectionList;

namespace tarnix::ui {

// A row's text: "M (x, y)", "L (x, y)" with the end point, "C (c1), (c2), (end)", in inches
// with four decimals; "Unknown" for another kind.
std::wstring path_command_text(const CQB_VemoPathCommand& command);

// Appends the commands of the objects' leaf paths (containers walked depth first, children in
// order) to `commands` and answers one text per command appended; the last command of a closed
// sub-path ends in " close".
std::vector<std::wstring> list_path_commands(const std::vector<CQB_VemoObject*>& objects,
                                             tarnix::geometry::PathCommandList* commands);

}  // namespace tarnix::ui

class CQB_VemoPathDetailDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 557;
    static constexpr int kDialogNumber = 2935;
    static constexpr int kCommandList = 1600;
    static constexpr int kPreview = 1746;
    static constexpr int kLabel = 1764;
    static constexpr int kColumnWidth = 400;

    // `selection` is shown, not owned; null lists nothing.
    explicit CQB_VemoPathDetailDialog(CQB_VemoSelectionList* selection);
    ~CQB_VemoPathDetailDialog() override;

    bool OnInitDialog() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnNotify(int control_id, void* header) override;
    bool OnSize(unsigned width, unsigned height) override;

    void FillCommandList();
    // The first selected row's command marked in the preview; nothing without a selection.
    void OnCommandSelected();

    const tarnix::geometry::PathCommandList& Commands() const { return commands_; }
    CQB_ControlListView& CommandList() { return list_; }
    CQB_VemoControlObjectPathPreview& Preview() { return preview_; }

private:
    const std::vector<CQB_VemoObject*>* selected() const;

    CQB_VemoSelectionList* selection_;
    CQB_VemoControlObjectPathPreview preview_;
    CQB_ControlListView list_;
    CQB_ControlButton close_;
    CQB_ControlStaticText label_;
    tarnix::geometry::PathCommandList commands_;
    int row_count_ = 0;
    // Coordinates are shown in inches.
    bool inches_ = true;
    CQB_DialogAnchorList anchors_;
    int initial_width_ = 0;
    int initial_height_ = 0;
};
