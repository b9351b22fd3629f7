// CQB_VemoGradient: a linear or radial colour gradient with its stops, axis points and matrix;
// the gradient presets and their ".grad" files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/color.h"
#include "core/text/wstring.h"
#include "geometry/kit/matrix.h"
#include "geometry/kit/point.h"
#include "platform/gdi/win_types.h"

class CQB_DrawContext;

namespace tarnix::core {
struct DrawGradient;
}

struct CQB_VemoGradientStop {
    float offset = 0;
    CQB_Color color;
    float opacity = 1;
};

// Ids of new gradients: each takes the counter plus one.
extern std::uint32_t g_next_gradient_id;

class CQB_VemoGradient {
public:
    using Point = CQB_Point<double>;

    static constexpr std::int32_t kLinear = 0;
    static constexpr std::int32_t kRadial = 1;
    // Transform flag: the transform is committed (the matrix and the placed points follow).
    static constexpr std::uint32_t kTransformCommit = 4;
    // A preset file holding more stops than this is refused.
    static constexpr std::size_t kMaxFileStops = 1024;

    explicit CQB_VemoGradient(bool built_in = false);
    virtual ~CQB_VemoGradient();
    CQB_VemoGradient(const CQB_VemoGradient&) = delete;
    CQB_VemoGradient& operator=(const CQB_VemoGradient&) = delete;

    void ClearStops();
    // Copies type, the twelve current points, id, name, file path, built-in flag and both
    // matrices, then the stops in order; the saved placement is not copied.
    void Assign(const CQB_VemoGradient& other);
    // Same stops (offset, colour model, colour, opacity), type and base axis; radial gradients
    // also compare their base circle points. Exact comparisons.
    bool Equals(const CQB_VemoGradient& other) const;
    // Replaces the stop at exactly this offset, or adds one keeping the list sorted. An offset
    // or opacity that is not a finite number is refused (null).
    CQB_VemoGradientStop* SetStop(float offset, const CQB_Color& color, float opacity);
    // A new opaque stop whose colour is interpolated from its neighbours; null for a position
    // that is not a number.
    CQB_VemoGradientStop* InsertStopAt(float position);
    // Never leaves fewer than two stops; answers the stop before the removed one (or the first).
    CQB_VemoGradientStop* RemoveStop(const CQB_VemoGradientStop* stop);
    void Reverse();
    // Placed, drawn and base points from two centres and radii (PostScript and PDF shadings).
    void SetEndpointsAndRadii(double x1, double y1, double r1, double x2, double y2, double r2);
    // A horizontal axis across the middle of the box (linear), or a circle about its centre
    // through the middle of the right edge (radial); the matrix becomes the identity.
    void FitToBounds(double x1, double y1, double x2, double y2);
    void FitToIntRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    // The axis in display units: start to end (linear), or centre and a point on the outer
    // circle (radial); the matrix becomes the identity.
    void SetAxis(double x1, double y1, double x2, double y2);
    // The drawn points follow `m`; with kTransformCommit the matrix and placed points do too.
    void Transform(const CQB_Matrix3x3& m, std::uint32_t flags);
    // Makes the drawn points the placed and base points; the matrix becomes the identity.
    void SyncControlPoints();
    void SavePlacement();
    void RestoreSavedPlacement();
    // Paints the gradient fitted to the rectangle (a preview); the gradient is left unchanged.
    void Draw(CQB_DrawContext& context, const win::RECT& rect);
    // Reads a ".grad" file; false (gradient unchanged) when it cannot be read.
    bool LoadFromFile(const CQB_FilePath& path);
    // With a path, that path becomes `file_path`; writes the file at `file_path` through a
    // temporary file. False when it cannot be written.
    bool SaveToFile(const CQB_FilePath* path);

    // What the drawing context's gradient fill reads: the drawn points and the stops.
    void to_draw_gradient(tarnix::core::DrawGradient& out) const;

    CQB_Matrix3x3 matrix;
    CQB_Matrix3x3 saved_matrix;
    CQB_Matrix3x3 matrix2;
    std::vector<std::unique_ptr<CQB_VemoGradientStop>> stops;
    std::int32_t type = 0;
    Point start, end, start_drawn, end_drawn;
    Point start_radius, end_radius, start_radius_drawn, end_radius_drawn;
    Point base_start, base_end, base_start_radius, base_end_radius;
    Point saved_points[12];
    CQB_WString name;
    std::uint32_t id;
    std::uint8_t built_in;
    CQB_FilePath file_path;
};

// The gradients offered as presets: built-in ones and the user's ".grad" files.
struct CQB_VemoGradientPresetSet {
    // A new empty set appended to the process-wide list, unless a set with flag 0 exists (null).
    static CQB_VemoGradientPresetSet* CreateDefault();
    // The first set of the list with flag 0, or null.
    static CQB_VemoGradientPresetSet* GetDefault();

    // Appends "BW Linear" (made current) and "BW Radial".
    void AddBuiltIns();
    // Appends every ".grad" file of the folder (extension in any case) that loads.
    bool LoadFromFolder(const CQB_FilePath& folder);

    std::vector<std::unique_ptr<CQB_VemoGradient>> gradients;
    CQB_VemoGradient* current = nullptr;
    std::uint32_t flag = 0;
};

extern std::vector<std::unique_ptr<CQB_VemoGradientPresetSet>> g_gradient_preset_sets;

namespace tarnix::document {

inline constexpr const wchar_t* kGradientFileExtension = L"grad";
inline constexpr const wchar_t* kGradientNameEmptyMessage =
    L"Please enter a valid name for the gradient.";
inline constexpr const wchar_t* kGradientNameTakenMessage =
    L"A gradient with that name already exists.";

// Reads a preset document into `gradient`; false (gradient unchanged) when it is not XML with
// an element or holds too many stops.
bool read_gradient_preset(const void* bytes, std::size_t size, CQB_VemoGradient& gradient);

enum class UserPresetResult { kAdded, kEmptyName, kNameTaken, kNotSaved };

// The gradient dialog's "add preset": refuses an empty name and a name that a user preset of
// the set already has (letter case ignored); otherwise saves a copy of `edited` under `name` in
// `folder` as its escaped name plus ".grad" ("-2", "-3", ... added while that file exists) and
// appends it. kNotSaved: the file could not be written and the set is unchanged.
UserPresetResult add_user_gradient_preset(CQB_VemoGradientPresetSet& set,
                                          const CQB_VemoGradient& edited, const CQB_WString& name,
                                          const CQB_FilePath& folder);

}  // namespace tarnix::document
