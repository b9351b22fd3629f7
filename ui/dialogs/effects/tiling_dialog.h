// Tiling: how the page's design is divided into tiles (columns and rows evenly spaced, of a fixed
// size or drawn with the mouse in the preview) and how far neighbours overlap. The dialog edits a
// working copy; OK and Export store it in the page, Make Pages turns each tile into a page of its
// own as one undo step, Cancel leaves everything as it was.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/page/tiling.h"
#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/web_browser.h"
#include "framework/dialogs/dialog.h"
#include "ui/controls/object_preview.h"

class CQB_VemoDialogHost;
class CQB_VemoObject;
class CQB_VemoPage;

namespace tarnix::ui {

// The edit tools' sticky buttons and icons, tool 0 to 4 (CQB_VemoTileEditor::EditMode).
struct TilingTool {
    int button;
    unsigned icon;
};
inline constexpr std::array<TilingTool, 5> kTilingTools = {{
    {1877, 650},
    {1485, 651},
    {1486, 652},
    {1487, 653},
    {1488, 483},
}};
// The tool of a button; -1 for another control.
int tiling_tool_of_button(int button);

// A document unit's display factor from inches, the measure box unit and the overlap arrows.
struct TilingUnitRow {
    double factor;
    int unit_code;
    double overlap_max;
    double overlap_step;
};
// Inches, millimetres and centimetres; none for another unit (the fields show inches and the
// factor stays).
std::optional<TilingUnitRow> tiling_unit_row(int document_unit);

// How the count or size field of a column or row kind reads: its keystroke filter, unit and
// arrows. None for the custom kind, whose field is hidden and left as it was.
struct TilingFieldSetup {
    int filter;
    int unit_code;
    double minimum;
    double maximum;
    double step;
};
std::optional<TilingFieldSetup> tiling_field_setup(std::int32_t kind, int document_unit);

// Counts the arrows reach; a typed count outside them is refused.
inline constexpr std::int32_t kTilingMinCount = 1;
inline constexpr std::int32_t kTilingMaxCount = 500;

// The settings as text for scripted runs: "columns KIND COUNT SIZE overlap ON AMOUNT", the same
// for "rows", then "tiles N" and one "tile L T R B" a tile (sizes in inches, three decimals).
std::string tiling_report(const CQB_VemoTilingSettings& settings);

}  // namespace tarnix::ui

class CQB_VemoTilingDialog : public CQB_Dialog, public CQB_VemoTileEditor {
public:
    static constexpr int kResource = 648;
    static constexpr int kDialogNumber = 2960;
    static constexpr int kColumnKind = 1807;
    static constexpr int kColumnField = 1599;
    static constexpr int kColumnOverlapOn = 1169;
    static constexpr int kColumnOverlap = 1853;
    static constexpr int kRowKind = 1854;
    static constexpr int kRowField = 1855;
    static constexpr int kRowOverlapOn = 1856;
    static constexpr int kRowOverlap = 1857;
    static constexpr int kHintArea = 1874;
    static constexpr int kPreview = 1875;
    static constexpr int kReset = 1876;
    static constexpr int kExport = 2268;
    static constexpr int kMakePages = 2430;

    // `settings` (the current page's) stay the caller's; the dialog works on a copy of them.
    CQB_VemoTilingDialog(CQB_VemoDialogHost* workspace, CQB_VemoTilingSettings* settings);
    ~CQB_VemoTilingDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    void FillLists();
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    bool OnSize(unsigned width, unsigned height) override;

    virtual void SetUnits(int document_unit);
    void UpdateColumnField();
    void UpdateRowField();
    void OnColumnKindChanged();
    void OnRowKindChanged();
    void ResetTiling();
    void MakePages();
    // Pressing a tool's button: that tool becomes current and only its button stays pressed.
    void SetEditTool(std::int32_t tool);

    // CQB_VemoTileEditor
    std::int32_t TileEditMode() const override { return tool_; }
    CQB_VemoTilingSettings* TilingLayout() override { return &working_; }
    void UpdateTileFields() override;

    CQB_VemoTilingSettings* GetSettings() const { return settings_; }
    const CQB_VemoTilingSettings& Working() const { return working_; }
    double DisplayFactor() const { return factor_; }
    CQB_VemoControlTilePreview& Preview() { return preview_; }

private:
    // What a column or a row has of its own: kind list, field, overlap box and switch, and
    // the settings' values and setters for it.
    struct Axis;
    Axis column_axis();
    Axis row_axis();
    void set_up_field(const Axis& axis, int document_unit);
    void update_field(const Axis& axis);
    void on_kind_changed(const Axis& axis);
    void take_field(const Axis& axis);
    void take_overlap(const Axis& axis);
    void on_overlap_switch(const Axis& axis);
    void show_overlap(const Axis& axis);
    int document_unit() const;
    CQB_VemoPage* current_page() const;
    void add_anchors();
    // The preview lets the page's objects go before the dialog ends with `result`.
    void end_with(int result);
    // Stores the working copy in the page's settings.
    void store();

    CQB_VemoDialogHost* workspace_;
    CQB_VemoTilingSettings* settings_;
    CQB_VemoTilingSettings working_;
    // The page's layers the preview draws.
    std::vector<CQB_VemoObject*> layers_;
    double factor_ = 1.0;
    std::int32_t tool_ = 0;
    int client_width_ = 0;
    int client_height_ = 0;
    CQB_DialogAnchorList anchors_;
    CQB_ControlDropList column_kind_;
    CQB_ControlDropList row_kind_;
    CQB_ControlEditBoxMeasure column_field_;
    CQB_ControlEditBoxMeasure row_field_;
    CQB_ControlEditBoxMeasure column_overlap_;
    CQB_ControlEditBoxMeasure row_overlap_;
    CQB_ControlCheckBox column_overlap_on_;
    CQB_ControlCheckBox row_overlap_on_;
    CQB_ControlButton ok_;
    CQB_ControlButton cancel_;
    CQB_ControlButton reset_;
    CQB_ControlButton export_;
    CQB_ControlButton make_pages_;
    std::array<CQB_ControlButtonSticky, 5> tool_buttons_;
    CQB_WebBrowserControl hint_;
    // Last: it goes before the working copy and the layers it draws.
    CQB_VemoControlTilePreview preview_{this};
};
