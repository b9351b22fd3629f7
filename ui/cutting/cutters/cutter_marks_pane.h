// The "Registration Marks" group of the cutter settings window. Its values live in the model's
// mark layout, which checks its own limits; edits reach the layout when a field is left, Enter is
// pressed, an arrow clicked or a list choice changes, and Save passes them all again. Cancel is
// the window's: its edit snapshot covers the layout.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "framework/controls/controls.h"
#include "platform/win/win_types.h"
#include "resources/common_strings.h"
#include "ui/cutting/cutters/cutter_marks_values.h"

class CQB_Dialog;
class CQB_VemoCutterSettings;
class CQB_VemoDocument;
class CQB_VemoRegMarksBase;

class CQB_VemoCutterMarksPane {
public:
    enum Item : int {
        kMarkType = 1825,
        kSize = 1769,
        kThickness = 1770,
        kOffset = 1771,
        kPlacement = 2438,
        kOffsetLabel = 2025,
        kSizeLabel = 2026,
        kThicknessLabel = 2027,
        kEdgeLeft = 2106,
        kEdgeTop = 1017,
        kEdgeBottom = 1600,
        kEdgeLeftLabel = 2498,
        kEdgeRightLabel = 2499,
        kEdgeTopLabel = 2500,
        kEdgeBottomLabel = 2501,
        kSegmentsX = 2441,
        kSegmentsY = 2442,
        kStepXLabel = 2443,
        kStepYLabel = 2444,
        kStepY = 2445,
        kStepX = 2446,
        kBarcode = 2313,
        kSensitivityLabel = 2432,
        kSensitivity = 2105,
        kBarcodeNumber = 2505,
    };
    static constexpr unsigned kInvalidInputCaption = tarnix::resources::kInvalidInputCaption;
    static constexpr unsigned kNotAvailableText = 227;
    static constexpr unsigned kOffsetRangeText = 506;
    static constexpr unsigned kSizeRangeText = 507;
    static constexpr unsigned kThicknessRangeText = 508;
    static constexpr unsigned kBadBarcodeText = 1284;
    static constexpr unsigned kBarcodeText = 1286;

    // Shows an error box: caption string id and the formatted text.
    using ErrorSink = std::function<void(unsigned caption, const std::wstring& text)>;

    CQB_VemoCutterMarksPane(CQB_VemoCutterSettings* settings, std::uint32_t features,
                            std::uint32_t features2);

    // The maker-36 window checks the barcode number through the layout and captions the barcode
    // box with the digits the layout takes.
    void SetChecksBarcodeNumber(bool checks) { checks_number_ = checks; }
    // Error boxes go here instead of a message box without owner.
    void SetErrorSink(ErrorSink sink) { error_sink_ = std::move(sink); }

    void Bind(CQB_Dialog& dialog, int log_number);
    // `document` chooses the display unit; without one the settings record's unit does.
    void Init(const CQB_VemoDocument* document);
    void Load();
    // False when the layout refused a value (its error box shown); what passed stays stored.
    bool Store(CQB_VemoDocument* document);
    // A command of one of the group's items; false for any other item.
    bool OnCommand(int item, int code);
    // A box left, Enter or an arrow click; false for a window outside the group.
    bool OnControlNotify(::win::HWND control);

    void SetUnits(int display_unit);
    void OnMarkTypeChanged();
    void OnMarkPlacementChanged();
    void OnBarcodeClicked();
    void OnSegmentMarksXClicked();
    void OnSegmentMarksYClicked();

    const std::vector<std::uint32_t>& OfferedLayouts() const { return offered_; }
    const tarnix::ui::MarkUnits& Units() const { return units_; }

private:
    bool shows(std::uint32_t bit) const { return (features_ & bit) != 0; }
    bool shows_marks() const {
        return shows(tarnix::ui::kShowMarksA) || shows(tarnix::ui::kShowMarksB);
    }
    bool shows_number() const { return (features2_ & tarnix::ui::kShowBarcodeNumber) != 0; }
    CQB_VemoRegMarksBase* layout() const;
    void bind(CQB_Dialog& dialog, CQB_Control& control, int item, int log_number);
    void show_not_available();
    void show_offset(CQB_VemoRegMarksBase& marks);
    void show_size(CQB_VemoRegMarksBase& marks);
    void show_thickness(CQB_VemoRegMarksBase& marks);
    void show_edges(CQB_VemoRegMarksBase& marks);
    void show_steps(CQB_VemoRegMarksBase& marks);
    void set_ranges(CQB_VemoRegMarksBase& marks, bool in_mm);
    void caption_barcode(CQB_VemoRegMarksBase& marks);
    void show_error(const CQB_WString& text);
    // A range message with its two limits.
    void error(unsigned text, double low, double high);
    // Each passes a shown value to the layout and answers whether it took it; a refusal shows the
    // error box and the layout's value again.
    bool apply_offset(CQB_VemoRegMarksBase& marks, CQB_ControlEditBoxMeasure& box, double shown);
    bool apply_size(CQB_VemoRegMarksBase& marks, double shown);
    bool apply_thickness(CQB_VemoRegMarksBase& marks, double shown);
    bool apply_number(CQB_VemoRegMarksBase& marks);
    // The layout's step setter for the box: 1.0 in the display unit when it holds no number.
    void store_step(CQB_VemoRegMarksBase& marks, bool x_axis);
    std::vector<CQB_ControlEditBoxMeasure*> edge_boxes();

    CQB_VemoCutterSettings* settings_;
    std::uint32_t features_;
    std::uint32_t features2_;
    bool checks_number_ = false;
    ErrorSink error_sink_;
    std::vector<std::uint32_t> offered_;
    tarnix::ui::MarkUnits units_;

    CQB_ControlDropList mark_type_;
    CQB_ControlStaticText size_label_;
    CQB_ControlEditBoxMeasure size_;
    CQB_ControlStaticText thickness_label_;
    CQB_ControlEditBoxMeasure thickness_;
    CQB_ControlDropList placement_;
    CQB_ControlStaticText offset_label_;
    CQB_ControlEditBoxMeasure offset_;
    CQB_ControlStaticText edge_left_label_;
    CQB_ControlStaticText edge_right_label_;
    CQB_ControlStaticText edge_top_label_;
    CQB_ControlStaticText edge_bottom_label_;
    CQB_ControlEditBoxMeasure edge_left_;
    CQB_ControlEditBoxMeasure edge_top_;
    CQB_ControlEditBoxMeasure edge_bottom_;
    CQB_ControlCheckBox segments_x_;
    CQB_ControlStaticText step_x_label_;
    CQB_ControlEditBoxMeasure step_x_;
    CQB_ControlCheckBox segments_y_;
    CQB_ControlStaticText step_y_label_;
    CQB_ControlEditBoxMeasure step_y_;
    CQB_ControlCheckBox barcode_;
    CQB_ControlStaticText sensitivity_label_;
    CQB_ControlEditBox sensitivity_;
    CQB_ControlEditBox barcode_number_;
};
