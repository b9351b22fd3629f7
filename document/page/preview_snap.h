// Fitted previews of object lists (uniform scale, centred), the tile-grid overlay, and the snap
// index that lines moved objects up with other objects' edges and centres, the grid and guides.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/color.h"
#include "document/page/tiling.h"

class CQB_DrawContext;
class CQB_VemoDocument;
class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoSelectionList;
class CQB_VemoGuideline;
struct CQB_VemoCutJob;
struct CQB_VemoSubPath;

// Renders a document's first page as a framed thumbnail (project previews), and draws into a
// fitted preview (the fitted scale and translation are in place) through Render.
class CQB_VemoPreviewRenderer {
public:
    CQB_VemoPreviewRenderer() = default;
    virtual ~CQB_VemoPreviewRenderer() = default;
    virtual void Render(CQB_DrawContext& ctx);
    // The first page's visible objects fitted into the context's clip box; `mode` is not read.
    bool RenderDocument(const CQB_VemoDocument& document, std::int32_t mode, CQB_DrawContext& ctx);

    bool framed = true;
    std::uint32_t drawing_flags = 7;
    double background[3] = {1.0, 248 / 255.0, 219 / 255.0};
};

namespace tarnix::document {

// A fit of a content box (inches: corner and size) into a device rectangle.
struct PreviewFit {
    double scale = 1;                         // device units per internal unit
    double translate_x = 0, translate_y = 0;  // internal units, applied after scaling
    double margin_x = 0, margin_y = 0;        // device units
};
PreviewFit fit_content(double x0, double y0, double w, double h, const int rect[4]);
// Corner and size (inches) of the objects' content box; sizes of 0 count as 1.
void content_box(const std::vector<CQB_VemoObject*>& objects, double* x0, double* y0, double* w,
                 double* h);

void DrawObjectsFitted(const std::vector<CQB_VemoObject*>& objects, CQB_DrawContext& ctx,
                       const int rect[4]);
// The objects fitted to one tile of the page's tiling, widened by the overlaps that are on.
void DrawTileObjects(const std::vector<CQB_VemoObject*>& objects,
                     const CQB_VemoTilingSettings& tiling, const CQB_VemoTilingData_Tile& tile,
                     CQB_DrawContext& ctx, const int rect[4]);
void DrawFittedWithRenderer(const std::vector<CQB_VemoObject*>& objects,
                            CQB_VemoPreviewRenderer& renderer, CQB_DrawContext& ctx,
                            const int rect[4]);
void DrawFittedSubPath(const std::vector<CQB_VemoObject*>& objects, const CQB_VemoSubPath& subpath,
                       std::uint32_t color, CQB_DrawContext& ctx, const int rect[4]);

}  // namespace tarnix::document

class CQB_VemoPreviewList {
public:
    void Draw(CQB_DrawContext& ctx, const int rect[4], std::uint32_t flags);
    void DrawCutObjects(const CQB_VemoCutJob* job, CQB_DrawContext& ctx, const int rect[4],
                        std::uint32_t flags, const CQB_Color& stroke);
    void DrawTileGrid(CQB_DrawContext& ctx);
    void Collect(const std::vector<CQB_VemoObject*>& list, bool include_hidden);
    void CollectOne(CQB_VemoObject* object, bool include_hidden);

    std::vector<CQB_VemoObject*> objects;
    // The page's tiling record, read only, and the media rectangle drawn over its tiles.
    const CQB_VemoTilingSettings* tiling = nullptr;
    bool has_media = false;
    std::int32_t media[4] = {};
    double scale = 1;
    double scale_x = 1, scale_y = 1;
    double offset_x = 0, offset_y = 0;
    std::int32_t margin_x = 0, margin_y = 0;

private:
    void begin_fit(CQB_DrawContext& ctx, const int rect[4]);
};

// Process-wide snap values, set by the main window from the settings.
extern std::uint8_t g_snap_to_grid;
extern std::uint8_t g_snap_to_guides;
extern std::uint8_t g_snap_to_centers;
extern std::uint8_t g_snap_into_groups;
extern std::int32_t g_snap_tolerance;
extern double g_grid_spacing;
// The angle step of constrained drags, in whole degrees (never below 1).
extern double g_drag_angle_step;

struct CQB_VemoSnapEdge {
    std::int32_t pos = 0, from = 0, to = 0;
    CQB_VemoObject* object = nullptr;
};

struct CQB_VemoSnapResult {
    CQB_VemoSnapEdge* x1 = nullptr;
    CQB_VemoSnapEdge* x_center = nullptr;
    CQB_VemoSnapEdge* x2 = nullptr;
    CQB_VemoSnapEdge* y1 = nullptr;
    CQB_VemoSnapEdge* y_center = nullptr;
    CQB_VemoSnapEdge* y2 = nullptr;
};

class CQB_VemoSnapIndex {
public:
    // Flags of FindSnapForRect.
    enum RectFlag : std::uint32_t {
        kSnapLeft = 1,
        kSnapTop = 2,
        kSnapRight = 4,
        kSnapBottom = 8,
        kSnapExact = 0x100
    };

    void Clear();
    void Build(CQB_VemoPage* page, bool exclude_selected);
    void AddObject(CQB_VemoObject* object, bool exclude_selected);
    int FindSnapForPoint(const double p[2], CQB_VemoSnapResult* result);
    int FindSnapForRect(const double box[4], std::uint32_t flags, CQB_VemoSnapResult* result);
    int DrawSnapLines(const CQB_VemoSelectionList& selection, const CQB_VemoSnapResult& result,
                      CQB_DrawContext& ctx, int dirty[4]);

    std::vector<std::unique_ptr<CQB_VemoSnapEdge>> x_edges;
    std::vector<std::unique_ptr<CQB_VemoSnapEdge>> y_edges;
    CQB_VemoSnapEdge grid_x;
    CQB_VemoSnapEdge grid_y;
    std::vector<const CQB_VemoGuideline*> horizontal_guides;
    std::vector<const CQB_VemoGuideline*> vertical_guides;

private:
    CQB_VemoSnapEdge* nearest(std::vector<std::unique_ptr<CQB_VemoSnapEdge>>& list, double v) const;
    bool snap_grid(double v, CQB_VemoSnapEdge* edge) const;
    CQB_VemoSnapEdge* snap_vertical_guide(double x);
    CQB_VemoSnapEdge* snap_horizontal_guide(double y);
};
