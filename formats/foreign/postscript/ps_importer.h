// CQB_VemoObjectImporterPs: EPS, PostScript and drawing-program files through the PostScript
// interpreter into shapes, compound paths and clip groups.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/foreign/object_importer.h"
#include "formats/foreign/postscript/ps_run_hooks.h"
#include "formats/postscript/run_limits.h"

class CQB_PostscriptParser_Gradient;
class CQB_PostscriptParser_Image;
class CQB_PostscriptVM_Interpreter;
class CQB_PostscriptVM_Path;

class CQB_VemoObjectImporterPs : public CQB_VemoObjectImporter {
public:
    // What one run may build; tests and the fuzz target lower them.
    struct Bounds {
        std::int64_t objects = kMaxObjects;
        std::int64_t points = kMaxPoints;
        int clip_nesting = kMaxClipNesting;
    };

    // Points farther out than this (in points, about 140 km) are left out.
    static constexpr double kMaxCoordinate = 1e7;

    CQB_VemoObjectImporterPs();
    ~CQB_VemoObjectImporterPs() override;

    // The drawing in internal units, upright, its top-left corner at the origin; null when the
    // file does not open or the run failed before anything was drawn (GetErrorCode then holds
    // the interpreter's status: 12 for a PDF file). A run that failed after drawing, or ended at
    // a bound, gives what was drawn and keeps its status.
    std::unique_ptr<CQB_VemoObject> ImportFile(const CQB_FilePath& path,
                                               std::uint32_t flags) override;

    // Why the last run gave nothing or stopped short; empty after a whole run.
    std::string GetFailureText() const override { return failure_text_; }
    // What the last run left out, one sentence each.
    const std::vector<std::string>& GetReport() const { return report_; }
    // The failure text and the report, one a line: what the user is told beside a drawing that
    // came in; empty after a whole run that left nothing out.
    std::string GetNotice() const;

    void SetRunLimits(const tarnix::postscript::RunLimits& limits) { limits_ = limits; }
    void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
    // Replaces the interpreter's hooks (tests drive the callbacks through their own run).
    void SetRunHooks(CQB_VemoPsRunHooks hooks) { hooks_ = std::move(hooks); }

    // The interpreter's callbacks.
    void Clip(CQB_PostscriptVM_Path* path, bool even_odd);
    void Stroke(CQB_PostscriptVM_Path* path);
    void Fill(CQB_PostscriptVM_Path* path, bool even_odd);
    void SetFillColorRgb(double red, double green, double blue);
    void EndCompound();
    // The gradient for the coming fills; takes the record over.
    void SetPattern(CQB_PostscriptParser_Gradient* record);
    // A rectangle of the clip group's bounds filled with the shading; takes the record over.
    void ShadingFill(CQB_PostscriptParser_Gradient* record);
    // Takes the record's raster over; a picture object behind what was drawn before it.
    void PlaceImage(CQB_PostscriptParser_Image* record);
    bool HasPendingPattern() const { return pending_pattern_ != nullptr; }

    // Operations on the current shape that the interpreter does not call.
    void EndPath();
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void RelMoveTo(double dx, double dy);
    void RelLineTo(double dx, double dy);
    void RelCurveTo(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3);
    void CurveToFromCurrent(double x2, double y2, double x3, double y3);
    void ClosePath();
    // Colours that nothing reads; kept as they are set.
    void SetStrokeColorRgb(double red, double green, double blue);
    void SetStrokeGray(double gray);
    void SetColorRgb2(double red, double green, double blue);
    void SetGray2(double gray);
    // No pattern is pending after it.
    void DropPattern();

    // Packed 0x00BBGGRR, red in the low byte: each channel × 255, truncated, held to 0 to 255.
    static std::uint32_t PackColor(double red, double green, double blue);

    CQB_VemoObject* GetCurrentShape() const { return current_shape_; }
    // The run's root group while a run or a test drives the operations.
    CQB_VemoObject* GetRoot() const { return root_.get(); }
    // A root group and base client pointers for driving the operations without a run.
    void BeginDrawing(CQB_PostscriptVM_Interpreter* interpreter);
    std::unique_ptr<CQB_VemoObject> TakeRoot() { return std::move(root_); }

private:
    // The shape of a painted path, added to the container; null for an empty path or past a
    // bound. Clears the path. A fill or clip closes every sub-path, as painting it does.
    CQB_VemoObject* build_shape(CQB_PostscriptVM_Path* path, bool close_all);
    // Into the clip group before its mask, when there is one.
    void place(CQB_VemoObject* shape);
    CQB_VemoObject* container() const;
    CQB_VemoObject* clip_group() const;
    CQB_VemoPsClientPointers pointers() const;
    // A new shape in the container; null past the object bound.
    CQB_VemoObject* new_shape();
    void finish_sub_path(CQB_VemoObject& shape);
    void note_points(const CQB_PostscriptVM_Path& path);
    void note_bounds(const CQB_VemoObject& shape);
    bool count_object();
    bool count_points(std::size_t count);
    // Marks the run too large and asks the interpreter to stop; answers false.
    bool stop_too_large();
    bool last_point(double* x, double* y) const;
    void forget_shapes();
    void finish_group(CQB_VemoObject& group, const CQB_FilePath& path);
    void note_run_end(bool ran, bool drew);
    void warn(const std::string& sentence);

    CQB_VemoPsRunHooks hooks_;
    tarnix::postscript::RunLimits limits_;
    Bounds bounds_;
    std::unique_ptr<CQB_VemoObject> root_;
    CQB_PostscriptVM_Interpreter* interpreter_ = nullptr;
    // Without an interpreter the operations keep their client pointers here.
    void* own_pointers_[3] = {nullptr, nullptr, nullptr};
    CQB_VemoObject* current_shape_ = nullptr;
    CQB_VemoObject* compound_shape_ = nullptr;
    std::uint32_t fill_color_ = 0;
    std::uint32_t stroke_color_ = 0;
    std::uint32_t second_color_ = 0;
    std::unique_ptr<CQB_PostscriptParser_Gradient> pending_pattern_;
    std::atomic<bool> stop_{false};
    std::int64_t objects_ = 0;
    std::int64_t points_ = 0;
    bool too_large_ = false;
    bool clips_dropped_ = false;
    bool points_dropped_ = false;
    // Whether the identity pass before placement could change a coordinate or a box.
    bool identity_pass_needed_ = false;
    std::string failure_text_;
    std::vector<std::string> report_;
};
