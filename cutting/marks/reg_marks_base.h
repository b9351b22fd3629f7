// CQB_VemoRegMarksBase: the registration-mark layout of one cutter model: its settings, the mark
// objects built for a page, the printed and measured mark positions, and their drawing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"

class CQB_DrawContext;
class CQB_PrefsManager;
class CQB_VemoCutter;
class CQB_VemoDocument;
class CQB_VemoObject;
class CQB_VemoObjectShape;
class CQB_VemoPage;
class CQB_XmlWriter;
struct CQB_VemoOutputTransform;

namespace tarnix::cutting {

struct MarkPoint {
    double x = 0;
    double y = 0;
};

// Layout kinds 0 to 15 and their words ("t"); kinds 9, 10 and 12 have none (null).
const char* regmark_kind_word(std::int32_t kind);
// "3ta" reads as 11 although no kind writes it; false for any word outside the table.
bool regmark_kind_from_word(const std::string& word, std::int32_t& kind);
// Offset-type letters: the settings element ("ot": "o", "p", "m") and the short attribute form
// ("ty": "o", "p", "g"); null outside 0 to 2.
const char* regmark_offset_type_letter(std::int32_t type, bool short_form);
// The settings element's letters only; false for any other word.
bool regmark_offset_type_from_letter(const std::string& letter, std::int32_t& type);

}  // namespace tarnix::cutting

class CQB_VemoRegMarksBase {
public:
    using MarkPoint = tarnix::cutting::MarkPoint;
    using ShapeList = std::vector<std::unique_ptr<CQB_VemoObjectShape>>;

    enum Corner : int { kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3 };
    enum OffsetType : std::int32_t { kFromObjects = 0, kFromPrintableArea = 1, kFromPage = 2 };
    enum Edge : int { kEdgeTop = 0, kEdgeBottom = 1, kEdgeLeft = 2, kEdgeRight = 3 };
    static constexpr int kAttachedCount = 8;
    // Bits of the parts a layout uses; the offset bit covers the placement too.
    static constexpr std::uint32_t kShowsSize = 0x2;
    static constexpr std::uint32_t kShowsThickness = 0x4;
    static constexpr std::uint32_t kShowsOffset = 0x8;

    explicit CQB_VemoRegMarksBase(CQB_VemoCutter* cutter);
    CQB_VemoRegMarksBase(const CQB_VemoRegMarksBase&) = delete;
    CQB_VemoRegMarksBase& operator=(const CQB_VemoRegMarksBase&) = delete;
    virtual ~CQB_VemoRegMarksBase();

    virtual void ApplyDefaults();
    // Builds nothing here; the layouts of the mark kinds build their marks.
    virtual bool BuildMarks(CQB_VemoDocument& document, CQB_VemoPage& page);
    // The six-digit number as a one-centimetre QR code shape whose top-left corner lies at
    // (x / 96, y / 96) inches; null when the symbol cannot be built or imported.
    virtual std::unique_ptr<CQB_VemoObject> BuildBarcodeShape(std::int32_t number, double x,
                                                              double y);
    virtual void DrawOnCanvas(CQB_DrawContext& ctx);
    virtual void DrawImagesForPrint(CQB_DrawContext& ctx);
    virtual void DrawForPrint(CQB_DrawContext& ctx);
    virtual void DrawGuideStrokes(CQB_DrawContext& ctx, const CQB_VemoDocument& document);
    virtual bool IsShown() const { return shown_ != 0; }
    virtual void SetShown(bool shown) { shown_ = shown ? 1 : 0; }
    virtual void ComputeRegistration(const CQB_VemoDocument& document) {}
    // Rectangle in inches; every present corner mark must lie inside it.
    virtual bool FitsInside(double left, double top, double right, double bottom) const;

    // Each refuses a value outside its range (bounds included) and keeps the old one.
    virtual bool SetOffset(double value);
    virtual bool SetSize(double value);
    virtual bool SetThickness(double value);
    virtual void SetSegmentSections(bool flag) { segment_sections_ = flag ? 1 : 0; }
    virtual bool GetSegmentSections() const { return segment_sections_ != 0; }
    virtual bool GetUseSegmentsX() const { return use_segments_x_ != 0; }
    virtual void SetUseSegmentsX(bool flag) { use_segments_x_ = flag ? 1 : 0; }
    virtual bool GetUseSegmentsY() const { return use_segments_y_ != 0; }
    virtual void SetUseSegmentsY(bool flag) { use_segments_y_ = flag ? 1 : 0; }
    // Negative steps are refused.
    virtual bool SetSegmentStepX(double value);
    virtual bool SetSegmentStepY(double value);
    virtual bool GetAuxFlag() const { return aux_flag_ != 0; }
    virtual void SetAuxFlag(bool flag) { aux_flag_ = flag ? 1 : 0; }
    virtual bool GetUseBarcode() const { return use_barcode_ != 0; }
    virtual void SetUseBarcode(bool flag) { use_barcode_ = flag ? 1 : 0; }
    virtual void SetBarcodeNumber(std::int32_t n) { barcode_number_ = n; }
    virtual std::int32_t GetBarcodeNumber() const { return barcode_number_; }
    // Always true; only a different text sets the changed flag.
    virtual bool SetBarcodeText(const CQB_WString& text);
    virtual const CQB_WString& GetBarcodeText() const { return barcode_text_; }
    // 1 for numbers of 1 to 8 digits, 2 for 3 to 12; 0 when the layout names no range.
    virtual std::int32_t GetBarcodeKind() const { return 0; }
    virtual double GetTuningValue1() const { return tuning_[0]; }
    virtual double GetTuningValue2() const { return tuning_[1]; }
    virtual double GetTuningValue3() const { return tuning_[2]; }
    virtual double GetTuningValue4() const { return tuning_[3]; }
    // 0.3 to 4.0.
    virtual bool SetTuningValue1(double v) { return set_tuning(0, v); }
    virtual bool SetTuningValue2(double v) { return set_tuning(1, v); }
    virtual bool SetTuningValue3(double v) { return set_tuning(2, v); }
    virtual bool SetTuningValue4(double v) { return set_tuning(3, v); }
    virtual bool SetLayoutKind(std::int32_t kind);
    // The prefs-store keys "<prefix>_offset" and the rest; reading stores values unchecked.
    virtual bool WriteSettings(const wchar_t* prefix, CQB_PrefsManager& store) const;
    virtual bool ReadSettings(const wchar_t* prefix, CQB_PrefsManager& store);
    // ty="o" mg="0.25" ... bc="0 — the caller writes the closing quote of the last value.
    virtual void WriteXmlAttributes(CQB_XmlWriter& writer) const;
    // Device steps.
    virtual MarkPoint GetMeasuredTopLeft() const { return measured_[kTopLeft]; }
    virtual void SetMeasuredTopLeft(double x, double y) { measured_[kTopLeft] = {x, y}; }
    virtual MarkPoint GetMeasuredTopRight() const { return measured_[kTopRight]; }
    virtual void SetMeasuredTopRight(double x, double y) { measured_[kTopRight] = {x, y}; }
    virtual MarkPoint GetMeasuredBottomRight() const { return measured_[kBottomRight]; }
    virtual void SetMeasuredBottomRight(double x, double y) { measured_[kBottomRight] = {x, y}; }
    virtual MarkPoint GetMeasuredBottomLeft() const { return measured_[kBottomLeft]; }
    virtual void SetMeasuredBottomLeft(double x, double y) { measured_[kBottomLeft] = {x, y}; }
    virtual void SetOffsetType(std::int32_t type) { offset_type_ = type; }
    // -24 to 24; other values are ignored.
    virtual void SetSensitivity(std::int32_t value);
    virtual void SetScanOption(std::int32_t value) { scan_option_ = value; }
    // Bit 0 of keep_attached keeps attached objects 1, 2, 5 and 6 (the barcode's).
    virtual void ClearMarks(std::uint32_t keep_attached);

    // Plain reads of the settings, for the settings file and the windows.
    std::int32_t GetLayoutKind() const { return layout_kind_; }
    std::int32_t GetOffsetType() const { return offset_type_; }
    double GetThickness() const { return thickness_; }
    double GetSize() const { return size_; }
    double GetOffset() const { return offset_; }
    std::int32_t GetSensitivity() const { return sensitivity_; }
    double GetSegmentStepX() const { return segment_step_x_; }
    double GetSegmentStepY() const { return segment_step_y_; }
    std::int32_t GetScanOption() const { return scan_option_; }
    // The user first jogs the sensor onto the first mark (the automatic-scan models clear it).
    bool GetManualStart() const { return option_flag_ != 0; }
    void SetManualStart(bool flag) { option_flag_ = flag ? 1 : 0; }
    // The limits the setters check: offset in inches, size and thickness in millimetres.
    double GetOffsetMin() const { return offset_min_; }
    double GetOffsetMax() const { return offset_max_; }
    double GetSizeMin() const { return size_min_; }
    double GetSizeMax() const { return size_max_; }
    double GetThicknessMin() const { return thickness_min_; }
    double GetThicknessMax() const { return thickness_max_; }
    // Which settings the layout uses: kShowsSize, kShowsThickness, kShowsOffset.
    std::uint32_t GetPartsShown() const { return parts_shown_; }
    void SetPartsShown(std::uint32_t parts) { parts_shown_ = parts; }
    bool GetBarcodeTextChanged() const { return barcode_text_changed_ != 0; }
    void SetBarcodeTextChanged(bool flag) { barcode_text_changed_ = flag ? 1 : 0; }
    bool GetNumberMarks() const { return number_marks_ != 0; }
    void SetNumberMarks(bool flag) { number_marks_ = flag ? 1 : 0; }
    bool IsBuilt() const { return built_ != 0; }
    // Set by every change of a document's orientation; the print-and-cut windows clear it.
    bool IsChanged() const { return changed_ != 0; }
    void SetChanged(bool flag) { changed_ = flag ? 1 : 0; }
    // Set while a print-and-cut wizard works with the layout's marks.
    void SetInUse(bool flag) { in_use_ = flag ? 1 : 0; }
    bool IsInUse() const { return in_use_ != 0; }
    void SetTopRightLabelOffset(double x, double y) { top_right_label_offset_ = {x, y}; }
    // The values the cutter settings window and its "Set Defaults" change, for an edit that
    // may be cancelled.
    struct EditValues {
        std::int32_t layout_kind = 1;
        double thickness = 0.0;
        double size = 0.0;
        double offset = 0.0;
        std::int32_t offset_type = kFromObjects;
        std::uint8_t use_segments_x = 0;
        std::uint8_t use_segments_y = 0;
        double segment_step_x = 0.0;
        double segment_step_y = 0.0;
        std::uint8_t use_barcode = 0;
        std::int32_t barcode_number = 0;
        CQB_WString barcode_text;
        std::int32_t sensitivity = 0;
        std::uint8_t shown = 0;
        std::uint8_t segment_sections = 0;
        std::array<double, 4> tuning{};
        std::array<std::int32_t, 3> options{};
    };
    EditValues GetEditValues() const;
    void RestoreEditValues(const EditValues& values);
    void SetDefaults(double thickness, double size, double offset);
    void SetDefaultSegmentSteps(double x, double y);
    void SetThicknessRange(double minimum, double maximum);

    // Left, top, right, bottom in inches, as the last BuildMarks left it.
    const std::array<double, 4>& GetFrame() const { return frame_; }
    const MarkPoint& GetPrintedPosition(Corner corner) const { return printed_[corner]; }
    const MarkPoint& GetMeasuredPosition(Corner corner) const { return measured_[corner]; }
    // Centre points of the segment marks along one edge of the frame (internal units), as the
    // last layout left them; empty for layouts without segment marks.
    const std::vector<MarkPoint>& GetSegmentPositions(Edge edge) const {
        return segment_positions_[edge];
    }
    // How many segment marks split the frame along page x (0: the top and bottom edges carry
    // them) or page y (1: the left and right edges); the drivers cut one segment more.
    std::size_t GetSegmentPositionCount(int axis) const;
    // Millimetres, as the last segment layout left it; 0 before any.
    double GetUsedSegmentStep() const { return used_segment_step_; }
    CQB_VemoObjectShape* GetMark(Corner corner) const { return marks_[corner].get(); }
    // The segment marks along one edge, and the fifth list, as the last layout left them.
    const ShapeList& GetSegmentMarks(Edge edge) const { return segment_marks_[edge]; }
    const std::vector<std::unique_ptr<CQB_VemoObject>>& GetFifthSegmentMarks() const {
        return fifth_segment_marks_;
    }
    // 1 to 8.
    CQB_VemoObject* GetAttached(int place) const;
    void SetAttached(int place, std::unique_ptr<CQB_VemoObject> object);
    CQB_VemoCutter* GetCutter() const { return cutter_; }

protected:
    // The corner's printed position through the cutter's device resolution.
    void store_printed_position(Corner corner, double internal_x, double internal_y);
    // The corner mark's name beside it, at whole internal units; on the canvas the top-right
    // label takes its offset.
    void draw_label(CQB_DrawContext& ctx, int corner, bool for_print);
    // The corner marks with their labels, the segment marks and the attached objects (the
    // barcode parts only while a barcode is used). For print the marks take the line thickness
    // and the attached objects draw as output.
    void draw_marks(CQB_DrawContext& ctx, bool for_print);
    // Marks on the canvas and for print are drawn in black on a saved cairo state; these open
    // and close it.
    static void begin_black_marks(CQB_DrawContext& ctx);
    static void end_black_marks(CQB_DrawContext& ctx);
    // The corner and edge marks rastered through `output`, at the print line width for the
    // context's resolution.
    void raster_marks(CQB_DrawContext& ctx, const CQB_VemoOutputTransform& output);
    bool set_tuning(int index, double value);

    std::array<std::unique_ptr<CQB_VemoObjectShape>, 4> marks_;
    std::array<std::unique_ptr<CQB_VemoObject>, kAttachedCount> attached_;
    std::array<ShapeList, 4> segment_marks_;
    std::vector<std::unique_ptr<CQB_VemoObject>> fifth_segment_marks_;
    std::int32_t layout_kind_ = 1;
    CQB_VemoCutter* cutter_;
    std::array<std::vector<MarkPoint>, 4> segment_positions_;
    std::array<MarkPoint, 4> printed_{};
    std::array<MarkPoint, 4> measured_{};
    double thickness_ = 0.25;
    double size_ = 20.0;
    double offset_ = 0.25;
    double thickness_min_ = 0.1;
    double thickness_max_ = 5.0;
    double size_min_ = 2.0;
    double size_max_ = 100.0;
    double offset_min_ = 0.01;
    double offset_max_ = 10.0;
    double default_thickness_ = 0.25;
    double default_size_ = 20.0;
    double default_offset_ = 0.25;
    double default_segment_step_x_ = 500.0;
    double default_segment_step_y_ = 500.0;
    std::array<double, 4> tuning_{0.625, 0.625, 0.625, 0.625};
    MarkPoint top_right_label_offset_;
    std::uint8_t segment_sections_ = 0;
    std::uint8_t use_segments_x_ = 0;
    std::uint8_t use_segments_y_ = 0;
    double segment_step_x_ = 100.0;
    double segment_step_y_ = 100.0;
    double used_segment_step_ = 0;
    std::array<std::int32_t, 3> options_{0, 1, 1};
    std::int32_t barcode_number_ = 0;
    CQB_WString barcode_text_;
    std::uint8_t use_barcode_ = 0;
    std::uint8_t barcode_text_changed_ = 1;
    std::int32_t sensitivity_ = 19;
    std::array<double, 4> frame_{};
    std::int32_t offset_type_ = kFromObjects;
    std::uint8_t aux_flag_ = 0;
    std::uint8_t shown_ = 0;
    std::int32_t scan_option_ = 0;
    std::uint8_t option_flag_ = 1;
    std::uint8_t number_marks_ = 1;
    std::uint8_t show_feed_arrow_ = 1;
    std::uint8_t built_ = 0;
    std::int32_t last_option_ = 31;
    std::uint8_t changed_ = 0;
    std::uint8_t in_use_ = 0;
    std::uint32_t parts_shown_ = kShowsSize | kShowsThickness | kShowsOffset;
};
