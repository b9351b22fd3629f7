// Weeding: a box at a border offset around the selected objects, with weeding lines the user
// places by clicking in the preview, each of one of eight kinds. The dialog changes no document
// object; after OK its caller turns the box it hands over into one shape.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/web_browser.h"
#include "framework/dialogs/dialog.h"
#include "ui/controls/weed_preview.h"

class CQB_VemoDialogHost;
class CQB_VemoObject;
class CQB_VemoObjectWeedBox;
class CQB_VemoSelectionList;

// The Weeding dialog as its caller sees it: after OK it hands over the box it made (none when it
// made none).
class CQB_VemoWeedDialogBase : public CQB_Dialog {
public:
    virtual std::unique_ptr<CQB_VemoObjectWeedBox> TakeWeedBox() = 0;
};

namespace tarnix::ui {

// One line kind: its toggle button and icon. Kinds 0 to 3 run across, 4 to 7 down; each group
// is outside the box, between box and design, straight through, inside the design.
struct WeedLineKind {
    int button;
    unsigned icon;
};
inline constexpr std::array<WeedLineKind, 8> kWeedLineKinds = {{
    {1484, 478},
    {1076, 477},
    {1077, 476},
    {1078, 479},
    {1079, 482},
    {1080, 481},
    {1081, 480},
    {1082, 484},
}};
// The kind of a toggle button; -1 for another control.
int weed_kind_of_button(int button);

// The border offset field's unit: factor from inches, measure box unit code and arrows.
struct WeedUnitRow {
    double factor;
    int unit_code;
    double maximum;
    double step;
};
// Inches, millimetres and centimetres; any other unit shows inches.
WeedUnitRow weed_unit_row(int document_unit);

}  // namespace tarnix::ui

class CQB_VemoWeedDialog : public CQB_VemoWeedDialogBase, public CQB_VemoWeedLineSource {
public:
    static constexpr int kResource = 475;
    static constexpr int kDialogNumber = 2913;
    static constexpr int kHintArea = 1482;
    static constexpr int kBorder = 1169;
    static constexpr int kOffset = 1480;
    static constexpr int kSpareKind = 1083;
    static constexpr unsigned kSpareKindIcon = 483;
    static constexpr int kPreview = 1481;
    static constexpr int kReset = 1483;

    // `objects` (the page's selected objects) stay the caller's; the offset is the last one used.
    CQB_VemoWeedDialog(CQB_VemoDialogHost* workspace, const std::vector<CQB_VemoObject*>* objects);
    ~CQB_VemoWeedDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;

    // 0 inch, 1 mm, 2 cm; any other unit shows inches.
    virtual void SetUnit(int document_unit);
    // Pressing a kind's button: that kind becomes current and only its button stays pressed.
    void SetLineKind(int kind);

    std::unique_ptr<CQB_VemoObjectWeedBox> TakeWeedBox() override;
    std::int32_t WeedLineMode() const override { return kind_; }

    CQB_VemoObjectWeedBox* Box() const { return box_.get(); }
    CQB_WebBrowserControl& Hint() { return hint_; }
    double Offset() const { return offset_; }
    double UnitFactor() const { return factor_; }
    CQB_VemoControlWeedPreview& Preview() { return preview_; }

private:
    // The field's text as the new offset; nothing when it is no number.
    void take_offset();
    void show_offset();
    void add_anchors();

    CQB_VemoDialogHost* workspace_;
    const std::vector<CQB_VemoObject*>* objects_;
    std::unique_ptr<CQB_VemoObjectWeedBox> box_;
    double offset_ = 0;
    double factor_ = 1.0;
    std::int32_t kind_ = 0;
    bool writing_ = false;
    CQB_WebBrowserControl hint_;
    CQB_ControlCheckBox border_;
    CQB_ControlEditBoxMeasure offset_box_;
    std::array<CQB_ControlButtonSticky, 8> kind_buttons_;
    CQB_ControlButtonSticky spare_kind_;
    CQB_VemoControlWeedPreview preview_{this};
    CQB_ControlButton ok_;
    CQB_ControlButton cancel_;
    CQB_ControlButton reset_;
    CQB_DialogAnchorList anchors_;
    int client_width_ = 0;
    int client_height_ = 0;
};
