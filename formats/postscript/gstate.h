// The graphics state: the current matrix, point and path, the line settings, the fill and stroke
// colours with their colour space, the pattern, and three pointers kept for the client.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/postscript/objects.h"
#include "formats/postscript/path.h"

class CQB_PostscriptVM_Object_DictPattern;

class CQB_PostscriptVM_Object_GState final : public CQB_PostscriptVM_Object {
public:
    explicit CQB_PostscriptVM_Object_GState(CQB_PostscriptVM_Interpreter* context);
    ~CQB_PostscriptVM_Object_GState() override;

    // Row-vector form: (x, y) maps to (x·m00 + y·m10 + m20, x·m01 + y·m11 + m21).
    double Matrix[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Device space, as the path's points: a change of the matrix does not move it.
    double CurrentX = 0;
    double CurrentY = 0;
    // Device space: where closepath draws back to.
    double StartX = 0;
    double StartY = 0;
    // The current clip as a device-space box, x1 y1 x2 y2; without a clip the page's box.
    bool Clipped = false;
    double ClipBox[4] = {0, 0, 0, 0};
    double LineWidth = 1.0;
    // Red, green, blue as the file set them: not clamped here.
    double StrokeColor[3] = {0, 0, 0};
    double FillColor[3] = {0, 0, 0};
    std::int32_t IndexedParams[3] = {0, 255, 0};
    std::string ColorantName;
    std::string AlternativeSpace = "DeviceGray";
    double Tint = 0;
    std::int32_t LineCap = 0;
    std::int32_t LineJoin = 0;
    double MiterLimit = 10.0;
    bool StrokeAdjust = false;
    double Flatness = 1.0;
    // Owned; its first element names the family.
    CQB_PostscriptVM_Object_Array* ColorSpace = nullptr;
    // Owned empty procedures, never changed.
    CQB_PostscriptVM_Object_Proc* UnderColorRemoval = nullptr;
    CQB_PostscriptVM_Object_Proc* BlackGeneration = nullptr;
    // A counted reference, or null.
    CQB_PostscriptVM_Object_DictPattern* Pattern = nullptr;
    CQB_PostscriptVM_Path Path;
    // The client's: never read here, copied with the state.
    void* ContainerGroup = nullptr;
    void* ClipGroup = nullptr;
    void* ClipMask = nullptr;

    // A full copy: graphics states are never shared.
    CQB_PostscriptVM_Object* AddRef() override { return Copy(); }
    CQB_PostscriptVM_Object* Copy() override;
    // Null when the target is not a graphics state.
    CQB_PostscriptVM_Object* CopyInto(CQB_PostscriptVM_Object* target) override;

    // initgraphics: every setting as in a new state; the path, the client pointers and the
    // two procedures stay.
    void Reset();

    // User space to device space by the current matrix.
    void Transform(double x, double y, double& out_x, double& out_y) const;
    // A user-space distance under the matrix: its turn and scale, no translation.
    void TransformDistance(double dx, double dy, double& out_x, double& out_y) const;
    // A device point back in user space; false when the matrix has no inverse or the point
    // does not come out finite.
    bool ToUser(double x, double y, double& out_x, double& out_y) const;
    // A new sub-path at the point; its device point becomes the start.
    void MoveTo(double x, double y);
    void MoveToDevice(double x, double y);
    // Without a current sub-path these change only the current point.
    void LineTo(double x, double y);
    void LineToDevice(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    // The two control points and the end point, already in device space.
    void CurveToDevice(const double device[6]);
    // The first control point is the sub-path's last device point.
    void CurveToFromCurrent(double x2, double y2, double x3, double y3);
    // Offsets in user space from the current point.
    void RCurveTo(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3);
    // Draws back to the start and marks the sub-path closed; the current point stays.
    void ClosePath();

    // What one point and one sub-path count against the run's memory.
    static constexpr std::size_t kPointCost = 48;
    static constexpr std::size_t kSubPathCost = 64;
    // A cleared sub-path kept with room for CQB_PostscriptVM_Path::kSpareMostPoints points.
    static constexpr std::size_t kSpareSubPathCost =
        kSubPathCost + CQB_PostscriptVM_Path::kSpareMostPoints * kPointCost;
    // Counts sub-paths and points about to be appended; false with Limit past the budget.
    bool ChargePath(std::size_t sub_paths, std::size_t points);
    // Empties the path under the run's next serial and gives back what its points counted.
    void ClearPath();

    // Colour spaces and colours.
    std::string ColorSpaceName();
    std::int32_t ComponentCount();
    void SetColorSpaceByName(std::string_view family);
    void SetColorSpaceFromArray(CQB_PostscriptVM_Object_Array* array);
    void SetColorFromArray(CQB_PostscriptVM_Object_Array* components);
    // A new array the caller owns.
    CQB_PostscriptVM_Object_Array* CurrentColorArray();
    void SetCmykColor(double c, double m, double y, double k, bool fill);
    // Both colours; the pattern is dropped.
    void SetRgbColor(double r, double g, double b) { set_both_colors(r, g, b); }
    // The stroke colour as cyan, magenta, yellow and black.
    void StrokeCmyk(double cmyk[4]) const;
    void SetHsbColor(double hue, double saturation, double brightness);
    // Takes a counted reference; null clears the pattern.
    void SetPattern(CQB_PostscriptVM_Object_DictPattern* pattern);

private:
    // What the path's sub-paths and points were counted for.
    std::size_t path_charged_ = 0;

    void set_both_colors(double r, double g, double b);
    void append_to_space(CQB_PostscriptVM_Object* object);
};
