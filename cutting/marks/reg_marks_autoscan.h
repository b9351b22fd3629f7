// Marks that sensor-equipped cutters find by themselves: solid L-shaped corners (or filled
// circles), an optional feed arrow, and segment marks along two edges for long sheets.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "cutting/marks/reg_marks.h"

class CQB_VemoRegMarks_AutoScan : public CQB_VemoRegMarks {
public:
    // Kind 3, 20 mm marks 20 mm from the frame, 0.38 mm lines, no numbers and no arrow.
    explicit CQB_VemoRegMarks_AutoScan(CQB_VemoCutter* cutter);

    void ApplyDefaults() override;
    bool BuildMarks(CQB_VemoDocument& document, CQB_VemoPage& page) override;
    // The distance method at 1016 steps per inch, whatever the model's resolution.
    void ComputeRegistration(const CQB_VemoDocument& document) override;
    // Clamp into the range; false when the value had to be clamped.
    bool SetOffset(double value) override;
    bool SetSize(double value) override;
    bool SetThickness(double value) override;

    // box: left, top, right, bottom in internal units.
    virtual void LayOutSegmentMarks(const std::array<double, 4>& box,
                                    const CQB_VemoDocument& document, CQB_VemoPage& page);
    // These layouts draw segment marks only along Y.
    virtual void LayOutSegmentsX(const std::array<double, 4>&, const CQB_VemoDocument&,
                                 CQB_VemoPage&) {}
    virtual void LayOutSegmentsY(const std::array<double, 4>& box,
                                 const CQB_VemoDocument& document);
    virtual void AfterSegmentMarks() {}

    bool GetShowFeedArrow() const { return show_feed_arrow_ != 0; }
    void SetShowFeedArrow(bool flag) { show_feed_arrow_ = flag ? 1 : 0; }
    std::uint8_t GetOptionFlag() const { return option_flag_; }

protected:
    void Resolutions(double* rx, double* ry) const override;
    // Intervals along a run of length L (internal units) at the step (mm); the marks between
    // them are at start + i * step for i = 1 .. count, running backwards for maker 3.
    struct SegmentRun {
        int intervals = 0;
        double step = 0;
    };
    SegmentRun segment_run(double length);
    bool runs_backwards() const;
    // Each mark position of the box's run along the feed (none below two intervals), in laying
    // order, handed to `place(t, landscape)`.
    void each_segment_position(const std::array<double, 4>& box, const CQB_VemoDocument& document,
                               const std::function<void(double, bool)>& place);
};

// The variant whose line thickness is fixed at its default.
class CQB_VemoRegMarks_AutoScanVizirer : public CQB_VemoRegMarks_AutoScan {
public:
    explicit CQB_VemoRegMarks_AutoScanVizirer(CQB_VemoCutter* cutter);

    void ApplyDefaults() override;
    // Exactly 1.0 stores the default thickness; anything else is refused.
    bool SetThickness(double value) override;
    bool ReadSettings(const wchar_t* prefix, CQB_PrefsManager& store) override;
};

// Filled 5 mm circles; a pair of circles 20 mm apart marks one corner so that the scanner can
// tell the sheet's orientation.
class CQB_VemoRegMarks_AutoScanCircleVizirer : public CQB_VemoRegMarks_AutoScanVizirer {
public:
    explicit CQB_VemoRegMarks_AutoScanCircleVizirer(CQB_VemoCutter* cutter);

    void ApplyDefaults() override;
    // False, building nothing, without a current cutter in the user's registry.
    bool BuildMarks(CQB_VemoDocument& document, CQB_VemoPage& page) override;
    void LayOutSegmentsY(const std::array<double, 4>& box,
                         const CQB_VemoDocument& document) override;
    void DrawOnCanvas(CQB_DrawContext& ctx) override;
    void DrawImagesForPrint(CQB_DrawContext& ctx) override;
    // 0.2 to 4.0.
    bool SetThickness(double value) override;
};
