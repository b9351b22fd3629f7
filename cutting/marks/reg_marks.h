// CQB_VemoRegMarks: up to four L-shaped corner marks found by jogging or a simple sensor, and the
// print-and-cut correction computed from where they were printed and where they were found.
#pragma once

#include <array>

#include "cutting/marks/reg_marks_base.h"

class CQB_VemoRegMarks : public CQB_VemoRegMarksBase {
public:
    explicit CQB_VemoRegMarks(CQB_VemoCutter* cutter);

    // Kind 1, offset 0.25 in, size 20 mm, thickness 0.25 mm, not shown; the stored defaults are
    // not used.
    void ApplyDefaults() override;
    // False, with no marks, when the frame comes from the objects and none is collected.
    bool BuildMarks(CQB_VemoDocument& document, CQB_VemoPage& page) override;
    // Fills the shared PrintCutCorrection; leaves it as it was when there is nothing to compute.
    void ComputeRegistration(const CQB_VemoDocument& document) override;

    virtual bool IsMarkLayout() const { return true; }
    // <name show=".." margin=".." size=".." thick=".." /> and a line end.
    virtual bool WriteMarkElement(const char* element_name, CQB_XmlWriter& writer) const;
    // A target cross with a black centre square at (x, y) inches.
    virtual void DrawTarget(CQB_DrawContext& ctx, double x, double y);

protected:
    // Device steps per inch the positions are kept in: the cutter's current model's.
    virtual void Resolutions(double* rx, double* ry) const;
    // Margins, collected objects and the frame (kept in frame_); the corner points in inches,
    // indexed by Corner. False when the frame comes from the objects and none is collected.
    // rotated_area: the portrait printable area as (mt, mr, ph - mb, pw - ml).
    // distance_only: the distance method for every layout kind and mark mode.
    void compute_registration(const CQB_VemoDocument& document, bool distance_only);
    bool lay_out_frame(CQB_VemoDocument& document, CQB_VemoPage& page, bool rotated_area,
                       std::array<MarkPoint, 4>* corners);
};

// The same layout under the class the Zorvel and Pelvor4 models construct.
class CQB_VemoRegMarksFoison : public CQB_VemoRegMarks {
public:
    using CQB_VemoRegMarks::CQB_VemoRegMarks;
};
