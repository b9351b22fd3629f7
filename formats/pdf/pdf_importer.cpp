// CQB_VemoObjectImporterPdf: the reader's drawing events made into shapes, clip and mask groups,
// gradient rectangles and images of one page group.
#include "formats/pdf/pdf_importer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "document/fills/gradient.h"
#include "document/fills/image_object.h"
#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object_render.h"
#include "document/objects/output_transform.h"
#include "document/objects/shape_object.h"
#include "formats/foreign/import_gradient.h"
#include "formats/pdf/pdf_image.h"
#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_resources.h"
#include "formats/pdf/pdf_shading.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

// PDF points to the program's units: widths in points become 96-dpi pixels.
constexpr double kPointsToPixels = 4.0 / 3.0;
// Patterns handed over on one page before the ones no draw state names are let go.
constexpr std::size_t kPatternsKept = 256;
// CQB_DrawContext's 32-bit image surface.
constexpr std::uint32_t kImageSurface = 1;

CQB_VemoObjectImporterPdf* self(void* user) {
    return static_cast<CQB_VemoObjectImporterPdf*>(user);
}

CQB_Color packed_colour(std::int32_t packed) {
    return CQB_Color::FromColorRef(static_cast<std::uint32_t>(packed));
}

std::int32_t pack(double r, double g, double b) {
    const auto byte = [](double v) {
        const double scaled = std::isfinite(v) ? v * 255.0 : 0.0;
        if (scaled >= 256.0) {
            return 255;
        }
        return scaled <= 0.0 ? 0 : std::min(255, static_cast<int>(scaled));
    };
    return byte(r) | (byte(g) << 8) | (byte(b) << 16);
}

// The draw state's stroke on the shape: none, or its colour, width and opacity (true).
bool apply_stroke(CQB_VemoObject& shape, const CQB_VemoPdfDrawState& s) {
    if (s.strokeKind == 0) {
        shape.SetStrokeType(kStrokeNone);
        return false;
    }
    shape.SetStrokeType(kStrokeColor);
    shape.SetStrokeColor(packed_colour(s.strokeColor));
    shape.SetStrokeWidth(s.strokeWidth);
    shape.SetStrokeAlpha(s.strokeOpacity);
    return true;
}

// Takes a child out of its parent with no change to its geometry (every transform of the run is
// the identity).
// The reader's 0 (non-zero winding) and 1 (even-odd) as an object's fill rule, which numbers
// them the other way round.
std::int32_t object_fill_rule(std::int32_t evenOdd) {
    return evenOdd != 0 ? 0 : 1;
}

// The box of the clip path of `group` or of the nearest group above it that has one; false
// when none has.
bool clip_path_box(CQB_VemoObject* group, const CQB_VemoObject* page,
                   tarnix::geometry::Box& out) {
    for (CQB_VemoObject* o = group; o != nullptr && o != page; o = o->parent) {
        if (o->children.empty()) {
            continue;
        }
        CQB_VemoObject& last = *o->children.back();
        if (last.kind != kKindLayer || last.children.empty() ||
            last.name.ToUtf8StdString() != "<ClipPath>") {
            continue;
        }
        last.UpdateBoundsFromChildren();
        out = last.GetBounds();
        return true;
    }
    return false;
}

// Points to internal units with y downwards, the page's visible box `shown` turned clockwise by
// `rotation` degrees about its centre (as the page is shown), its top-left corner then at the
// origin.
CQB_Matrix3x3 page_placement(const tarnix::geometry::Box& shown, double rotation) {
    const double u = kInternalUnitsPerInch / 72.0;
    double turn = std::isfinite(rotation) ? std::fmod(rotation, 360.0) : 0.0;
    if (turn < 0) {
        turn += 360;
    }
    // Quarter turns exactly, so a turned page keeps whole numbers.
    double cos_r = std::cos(turn * std::numbers::pi / 180), sin_r = std::sin(turn * std::numbers::pi / 180);
    if (turn == 0 || turn == 90 || turn == 180 || turn == 270) {
        const int quarter = static_cast<int>(turn) / 90;
        const int cosines[4] = {1, 0, -1, 0};
        cos_r = cosines[quarter];
        sin_r = cosines[(quarter + 3) % 4];
    }
    const double w = (shown.x2 - shown.x1) * u, h = (shown.y2 - shown.y1) * u;
    const double cx = w / 2, cy = h / 2;
    // Half the turned box's sides: its top-left corner goes to the origin.
    const double hw = std::fabs(cos_r) * cx + std::fabs(sin_r) * cy;
    const double hh = std::fabs(sin_r) * cx + std::fabs(cos_r) * cy;
    // Flipped: x1 = u (x - left), y1 = u (top - y); then turned about (cx, cy).
    const double ex = -u * shown.x1 - cx, ey = u * shown.y2 - cy;
    return CQB_Matrix3x3{{cos_r * u, sin_r * u, 0, sin_r * u, -cos_r * u, 0,
                          cos_r * ex - sin_r * ey + hw, sin_r * ex + cos_r * ey + hh, 1}};
}

int clip_depth(const CQB_VemoObject* group, const CQB_VemoObject* page) {
    int depth = 0;
    for (const CQB_VemoObject* o = group; o != nullptr && o != page; o = o->parent) {
        ++depth;
    }
    return depth;
}

}  // namespace

// ---- draw state ----

CQB_VemoPdfDrawState::CQB_VemoPdfDrawState() = default;

CQB_VemoPdfDrawState::~CQB_VemoPdfDrawState() = default;

std::unique_ptr<CQB_VemoPdfDrawState> CQB_VemoPdfDrawState::Clone() const {
    auto copy = std::make_unique<CQB_VemoPdfDrawState>();
    copy->matrix = matrix;
    copy->fillColor = fillColor;
    copy->strokeColor = strokeColor;
    copy->strokeWidth = strokeWidth;
    copy->strokeOpacity = strokeOpacity;
    copy->fillOpacity = fillOpacity;
    copy->lineCap = lineCap;
    copy->lineJoin = lineJoin;
    copy->miterLimit = miterLimit;
    copy->blendMode = blendMode;
    copy->dash = dash;
    copy->pattern = pattern;
    copy->clipGroup = clipGroup;
    copy->clipFolder = clipFolder;
    if (gradient) {
        copy->gradient = std::make_unique<CQB_VemoGradient>(false);
        copy->gradient->Assign(*gradient);
    }
    copy->fillKind = fillKind;
    copy->strokeKind = strokeKind;
    return copy;
}

void CQB_VemoPdfDrawState::ConcatMatrix(double a, double b, double c, double d, double e,
                                        double f) {
    const auto& m = matrix;
    matrix = {a * m[0] + b * m[3],        a * m[1] + b * m[4],        0,
              c * m[0] + d * m[3],        c * m[1] + d * m[4],        0,
              e * m[0] + f * m[3] + m[6], e * m[1] + f * m[4] + m[7], 1};
}

void CQB_VemoPdfDrawState::Map(double x, double y, double* ox, double* oy) const {
    *ox = x * matrix[0] + y * matrix[3] + matrix[6];
    *oy = x * matrix[1] + y * matrix[4] + matrix[7];
}

double CQB_VemoPdfDrawState::LengthScale() const {
    return std::sqrt(std::fabs(matrix[0] * matrix[4] - matrix[1] * matrix[3]));
}

// ---- runs ----

CQB_VemoObjectImporterPdf::CQB_VemoObjectImporterPdf() = default;

CQB_VemoObjectImporterPdf::~CQB_VemoObjectImporterPdf() = default;

std::string CQB_VemoObjectImporterPdf::GetFailureText() const {
    switch (failure_) {
        case kFailureNotRead:
            return failureText_.empty() ? "The PDF file could not be read."
                                        : "The PDF file could not be read: " + failureText_ + ".";
        case kFailureTooLargeToFlatten:
            return "The PDF page is too large to import as a picture.";
        default:
            return {};
    }
}

std::int32_t CQB_VemoObjectImporterPdf::MapBlendMode(std::int32_t mode) {
    return mode >= 1 && mode <= kLastBlendMode ? mode : 0;
}

void CQB_VemoObjectImporterPdf::warn(const std::string& sentence) {
    if (std::find(report_.begin(), report_.end(), sentence) == report_.end()) {
        report_.push_back(sentence);
    }
}

int CQB_VemoObjectImporterPdf::CountPages(const CQB_FilePath& path) {
    CQB_PdfImportContext context;
    context.userData = this;
    const int pages = context.CountPages(path);
    failure_ = pages > 0 ? kFailureNone : kFailureNotRead;
    failureText_ = pages > 0 ? std::string() : context.GetFailureText();
    return pages;
}

void CQB_VemoObjectImporterPdf::reset_run() {
    drawStates.clear();
    drawState = nullptr;
    pageGroupOwned.reset();
    pageGroup = nullptr;
    currentShape = nullptr;
    clipShape_ = nullptr;
    openSubPath.reset();
    pageBox = {};
    startX = startY = 0;
    groupCounter = 0;
    textCounters_[0] = textCounters_[1] = 0;
    objects_ = 0;
    points_ = 0;
    tooLarge_ = false;
    clipsDropped_ = false;
    pointsDropped_ = false;
    context_ = nullptr;
    painting_.clear();
    placedLevels_.clear();
    placedBases_.clear();
    cellRuns_.clear();
    maskContent_.clear();
    patterns_.clear();
}

void CQB_VemoObjectImporterPdf::attach(CQB_PdfImportContext& context) {
    context.userData = this;
    auto& cb = context.callbacks;
    cb.onPageBox = [](const double* box, void* u) { self(u)->OnPageBox(box); };
    cb.onMoveTo = [](double x, double y, void* u) { self(u)->OnMoveTo(x, y); };
    cb.onLineTo = [](double x, double y, void* u) { self(u)->OnLineTo(x, y); };
    cb.onCurveTo = [](double x1, double y1, double x2, double y2, double x3, double y3, void* u) {
        self(u)->OnCurveTo(x1, y1, x2, y2, x3, y3);
    };
    cb.onRectangle = [](double x, double y, double w, double h, void* u) {
        self(u)->OnRectangle(x, y, w, h);
    };
    cb.onClosePath = [](void* u) { self(u)->OnClosePath(); };
    cb.onFinishPath = [](void* u) { self(u)->OnFinishPath(); };
    cb.onEndPath = [](void* u) { self(u)->OnEndPath(); };
    cb.onStroke = [](void* u) { self(u)->Stroke(); };
    cb.onFill = [](std::int32_t evenOdd, void* u) { self(u)->Fill(evenOdd); };
    cb.onFillStroke = [](std::int32_t evenOdd, void* u) { self(u)->FillStroke(evenOdd, false); };
    cb.onCloseFillStroke = [](std::int32_t evenOdd, void* u) {
        self(u)->FillStroke(evenOdd, true);
    };
    cb.onClip = [](std::int32_t evenOdd, void* u) { self(u)->BeginClip(evenOdd); };
    cb.onSoftMaskBegin = [](void* u, CQB_PdfImportContext*) { self(u)->BeginSoftMask(); };
    cb.onSoftMaskContentEnd = [](void* u) { self(u)->SoftMaskContentEnd(); };
    cb.onSoftMaskEnd = [](void* u, CQB_PdfGfxState*, bool) { self(u)->EndSoftMask(); };
    cb.onBlendMode = [](std::int32_t mode, void* u) {
        if (auto* s = self(u)->GetDrawState()) {
            s->blendMode = mode;
        }
    };
    cb.onDash = [](const std::int32_t* lengths, std::int32_t count, void* u) {
        self(u)->SetDash(lengths, count);
    };
    cb.onStrokeOpacity = [](double opacity, void* u) {
        if (auto* s = self(u)->GetDrawState(); s != nullptr && std::isfinite(opacity)) {
            s->strokeOpacity *= std::clamp(opacity, 0.0, 1.0);
        }
    };
    cb.onFillOpacity = [](double opacity, void* u) {
        if (auto* s = self(u)->GetDrawState(); s != nullptr && std::isfinite(opacity)) {
            s->fillOpacity *= std::clamp(opacity, 0.0, 1.0);
        }
    };
    cb.onMiterLimit = [](double limit, void* u) {
        if (auto* s = self(u)->GetDrawState(); s != nullptr && std::isfinite(limit)) {
            s->miterLimit = limit;
        }
    };
    cb.onLineCap = [](std::int32_t cap, void* u) {
        if (auto* s = self(u)->GetDrawState(); s != nullptr && cap >= 0 && cap <= 2) {
            s->lineCap = cap;
        }
    };
    cb.onLineJoin = [](std::int32_t join, void* u) {
        if (auto* s = self(u)->GetDrawState(); s != nullptr && join >= 0 && join <= 2) {
            s->lineJoin = join;
        }
    };
    cb.onLineWidth = [](double width, void* u) { self(u)->SetLineWidth(width); };
    cb.onStrokeRgb = [](double r, double g, double b, void* u) {
        if (auto* s = self(u)->GetDrawState()) {
            s->strokeKind = 1;
            s->strokeColor = pack(r, g, b);
        }
    };
    cb.onFillRgb = [](double r, double g, double b, void* u) {
        if (auto* s = self(u)->GetDrawState()) {
            s->fillKind = 1;
            s->fillColor = pack(r, g, b);
        }
    };
    cb.onConcatMatrix = [](double a, double b, double c, double d, double e, double f, void* u) {
        if (auto* s = self(u)->GetDrawState();
            s != nullptr && std::isfinite(a) && std::isfinite(b) && std::isfinite(c) &&
            std::isfinite(d) && std::isfinite(e) && std::isfinite(f)) {
            s->ConcatMatrix(a, b, c, d, e, f);
        }
    };
    cb.onSaveState = [](void* u) { self(u)->SaveState(); };
    cb.onRestoreState = [](void* u) { self(u)->RestoreState(); };
    cb.onBeginPlacedContent = [](void* u) { self(u)->BeginPlacedContent(); };
    cb.onEndPlacedContent = [](void* u) { self(u)->EndPlacedContent(); };
    cb.onShading = [](CQB_PDFParser_Gradient* g, void* u) {
        if (g != nullptr) {
            self(u)->PaintShading(*g);
        }
    };
    cb.onPatternFill = [](CQB_PdfTilingPattern* p, void* u) { self(u)->PatternFill(p); };
    cb.onImage = [](CQB_PdfImage* image, void* u) {
        if (image != nullptr) {
            self(u)->PlaceImage(*image);
        }
    };
    // Text is not imported; the counters only follow the text objects.
    cb.onBeginText = [](void* u) { self(u)->textCounters_[0] = self(u)->textCounters_[1] = 0; };
    cb.onEndText = [](void* u) { self(u)->textCounters_[0] = self(u)->textCounters_[1] = 0; };
    cb.onShowText = [](CQB_PdfTextState*, void* u) { ++self(u)->textRuns_; };
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterPdf::ImportPage(const CQB_FilePath& path,
                                                                      int page,
                                                                      std::uint32_t flags) {
    reset_run();
    flags_ = flags;
    failure_ = kFailureNone;
    failureText_.clear();
    report_.clear();
    textRuns_ = 0;
    scale_ = 1;
    name = path.GetFileName(CQB_FilePath::kNoExtension);
    CQB_PdfImportContext context;
    attach(context);
    if (operatorBudget_ >= 0) {
        context.operatorBudget = operatorBudget_;
    }
    if (placedRunBudget_ >= 0) {
        context.placedRunBudget = placedRunBudget_;
    }
    context_ = &context;
    drawStates.push_back(std::make_unique<CQB_VemoPdfDrawState>());
    drawState = drawStates.back().get();
    pageGroupOwned = std::make_unique<CQB_VemoObjectGroup>();
    pageGroup = pageGroupOwned.get();
    pageGroup->name.Assign(CQB_WString(name.c_str()));

    const bool read = context.RunPage(path, page);
    // A painting operator the page never reached leaves its shape out.
    currentShapeOwned.reset();
    currentShape = nullptr;
    clipShape_ = nullptr;
    openSubPath.reset();
    patterns_.clear();
    maskContent_.clear();
    context_ = nullptr;
    std::unique_ptr<CQB_VemoObject> group = std::move(pageGroupOwned);
    pageGroup = nullptr;
    drawStates.clear();
    drawState = nullptr;

    if (!read) {
        if (group->children.empty()) {
            failure_ = kFailureNotRead;
            failureText_ = context.GetFailureText();
            dashes_.clear();
            run_styles_.clear();
            return nullptr;
        }
        warn("The page could not be read to its end (" + context.GetFailureText() +
             "); what was read before is imported.");
    }
    if (tooLarge_) {
        warn("The page holds more objects than can be imported; the rest was left out.");
    }
    if (clipsDropped_) {
        warn("Clips nested more deeply than can be imported were left out.");
    }
    if (pointsDropped_) {
        warn("Points that were not finite numbers were left out.");
    }
    if (textRuns_ > 0) {
        warn(
            "The page holds text, which is not imported; convert the text to outlines in the "
            "drawing program to keep it.");
    }
    if (context.skippedImages > 0) {
        warn("Images in a compression this program cannot read were left out.");
    }

    // What the page shows decides where the drawing sits, not what was drawn outside it.
    group->UpdateBoundsFromChildren();
    tarnix::geometry::Box shown = group->GetBounds();
    const auto& visible = context.visibleBox;
    if (visible[2] > visible[0] && visible[3] > visible[1]) {
        shown = {visible[0], visible[1], visible[2], visible[3]};
        drop_outside(*group, shown);
    }
    group->TransformPaths(page_placement(shown, context.pageRotation), kTransformKeep);
    group->UpdateBoundsFromChildren();
    pageGroup = group.get();
    remove_page_size_clip_backgrounds();
    pageGroup = nullptr;
    group->UpdateBoundsFromChildren();

    const std::wstring full_name = path.GetFileName();
    group->name.Assign(CQB_WString(full_name.c_str()));
    group->library.Assign(CQB_WString(full_name.c_str()));
    group->file_path = path;
    SetSourcePath(path);
    if (flags & kRaster) {
        return flatten(std::move(group), full_name);
    }
    register_dashes();
    return group;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterPdf::flatten(
    std::unique_ptr<CQB_VemoObject> group, const std::wstring& file_name) {
    // The group's dash styles live with this run only as long as it takes to draw them.
    for (auto& [shape, style] : dashes_) {
        tarnix::document::SetDash(*shape, style, true);
    }
    std::unique_ptr<CQB_Image> pixels = render_at_raster_dpi(*group);
    const tarnix::geometry::Box box = group->GetBounds();
    group.reset();
    dashes_.clear();
    run_styles_.clear();
    if (!pixels) {
        failure_ = kFailureTooLargeToFlatten;
        return nullptr;
    }
    auto image = std::make_unique<CQB_VemoObjectImage>();
    image->SetImage(*pixels,
                    (flags_ & kSmallImagePreviews) ? IMAGE_SMALL_PREVIEW : IMAGE_KEEP_COPIES);
    image->UpdateBoundsFromPaths();
    const tarnix::geometry::Box b = image->GetBounds();
    const double w = b.x2 - b.x1, h = b.y2 - b.y1;
    if (!(w > 0) || !(h > 0)) {
        failure_ = kFailureTooLargeToFlatten;
        return nullptr;
    }
    // Over the page group's box exactly.
    CQB_Matrix3x3 m{{(box.x2 - box.x1) / w, 0, 0, 0, (box.y2 - box.y1) / h, 0, 0, 0, 1}};
    m.m[6] = box.x1 - b.x1 * m.m[0];
    m.m[7] = box.y1 - b.y1 * m.m[4];
    image->TransformPaths(m, kTransformKeep);
    image->name.Assign(CQB_WString(file_name.c_str()));
    image->library.Assign(CQB_WString(file_name.c_str()));
    image->file_path = GetSourcePath();
    return image;
}

std::unique_ptr<CQB_Image> CQB_VemoObjectImporterPdf::render_at_raster_dpi(CQB_VemoObject& group) {
    group.UpdateBoundsFromChildren();
    const tarnix::geometry::Box box = group.GetBounds();
    CQB_VemoOutputTransform output = CQB_VemoOutputTransform::AtResolution(kRasterDpi);
    const double k = kRasterDpi / kInternalUnitsPerInch;
    const double width = std::max(1.0, std::round((box.x2 - box.x1) * k));
    const double height = std::max(1.0, std::round((box.y2 - box.y1) * k));
    if (!std::isfinite(width) || !std::isfinite(height) || width * height > kMaxRasterPixels) {
        return nullptr;
    }
    CQB_DrawContext ctx;
    if (!ctx.CreateSurface(static_cast<int>(width), static_cast<int>(height), kImageSurface) ||
        ctx.cr == nullptr) {
        return nullptr;
    }
    output.offset_x = box.x1 * k;
    output.offset_y = box.y1 * k;
    ctx.resolution[0] = ctx.resolution[1] = kRasterDpi;
    cairo_t* cr = ctx.cr;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const CQB_Matrix3x3 d = output.DeviceMatrix();
    cairo_matrix_t device;
    cairo_matrix_init(&device, d.m[0], d.m[1], d.m[3], d.m[4], d.m[6], d.m[7]);
    cairo_set_matrix(cr, &device);
    CQB_VemoObject::DrawObjectWithClipping(ctx, group, DRAW_STROKE | DRAW_FILL | DRAW_OUTPUT);
    std::unique_ptr<CQB_Image> pixels = ctx.ToImage();
    ctx.Release();
    return pixels;
}

// ---- page box and paths ----

void CQB_VemoObjectImporterPdf::OnPageBox(const double* box) {
    if (box == nullptr) {
        return;
    }
    pageBox = {std::min(box[0], box[2]), std::min(box[1], box[3]), std::max(box[0], box[2]),
               std::max(box[1], box[3])};
}

bool CQB_VemoObjectImporterPdf::count_object() {
    if (tooLarge_) {
        return false;
    }
    return ++objects_ <= kMaxObjects || stop_too_large();
}

bool CQB_VemoObjectImporterPdf::stop_too_large() {
    tooLarge_ = true;
    if (context_ != nullptr) {
        context_->stopRequested = true;
    }
    return false;
}

bool CQB_VemoObjectImporterPdf::map_point(double x, double y, double* ox, double* oy) {
    if (drawState == nullptr) {
        return false;
    }
    drawState->Map(x * scale_, y * scale_, ox, oy);
    if (!std::isfinite(*ox) || !std::isfinite(*oy)) {
        pointsDropped_ = true;
        return false;
    }
    return ++points_ <= kMaxPoints || stop_too_large();
}

bool CQB_VemoObjectImporterPdf::new_shape() {
    if (pageGroup == nullptr || !count_object()) {
        return false;
    }
    currentShapeOwned = std::make_unique<CQB_VemoObjectShape>();
    currentShape = currentShapeOwned.get();
    return true;
}

void CQB_VemoObjectImporterPdf::finish_open() {
    if (!openSubPath) {
        return;
    }
    std::unique_ptr<CQB_VemoSubPath> s = std::move(openSubPath);
    if (currentShape == nullptr || s->nodes.size() < 2) {
        return;
    }
    s->CloseIfEndsMeet();
    s->UpdateBounds();
    currentShape->path_list.AddSubPath(std::move(s));
}

void CQB_VemoObjectImporterPdf::OnMoveTo(double x, double y) {
    if (currentShape == nullptr && !new_shape()) {
        return;
    }
    double px, py;
    if (!map_point(x, y, &px, &py)) {
        return;
    }
    finish_open();
    openSubPath = std::make_unique<CQB_VemoSubPath>();
    openSubPath->MoveTo(px, py);
    startX = px;
    startY = py;
}

void CQB_VemoObjectImporterPdf::OnLineTo(double x, double y) {
    double px, py;
    if (currentShape == nullptr || !map_point(x, y, &px, &py)) {
        return;
    }
    if (!openSubPath) {
        // After h the current point is where the sub-path started.
        openSubPath = std::make_unique<CQB_VemoSubPath>();
        openSubPath->MoveTo(startX, startY);
    }
    openSubPath->LineTo(px, py);
}

void CQB_VemoObjectImporterPdf::OnCurveTo(double x1, double y1, double x2, double y2, double x3,
                                          double y3) {
    double p[6];
    if (currentShape == nullptr || !openSubPath || !map_point(x1, y1, &p[0], &p[1]) ||
        !map_point(x2, y2, &p[2], &p[3]) || !map_point(x3, y3, &p[4], &p[5])) {
        return;
    }
    openSubPath->CurveTo(p[0], p[1], p[2], p[3], p[4], p[5]);
}

void CQB_VemoObjectImporterPdf::OnRectangle(double x, double y, double width, double height) {
    if (currentShape == nullptr && !new_shape()) {
        return;
    }
    // All four corners are mapped, so a turned or skewed rectangle lands where the page shows it.
    double p[8];
    if (!map_point(x, y, &p[0], &p[1]) || !map_point(x + width, y, &p[2], &p[3]) ||
        !map_point(x + width, y + height, &p[4], &p[5]) ||
        !map_point(x, y + height, &p[6], &p[7])) {
        return;
    }
    finish_open();
    auto s = std::make_unique<CQB_VemoSubPath>();
    s->MoveTo(p[0], p[1]);
    s->LineTo(p[2], p[3]);
    s->LineTo(p[4], p[5]);
    s->LineTo(p[6], p[7]);
    s->Close();
    s->UpdateBounds();
    currentShape->path_list.AddSubPath(std::move(s));
    startX = p[0];
    startY = p[1];
}

void CQB_VemoObjectImporterPdf::OnClosePath() {
    if (currentShape == nullptr || !openSubPath) {
        return;
    }
    std::unique_ptr<CQB_VemoSubPath> s = std::move(openSubPath);
    if (s->nodes.size() < 2) {
        return;
    }
    s->Close();
    s->UpdateBounds();
    currentShape->path_list.AddSubPath(std::move(s));
}

void CQB_VemoObjectImporterPdf::OnFinishPath() {
    finish_shape();
}

void CQB_VemoObjectImporterPdf::OnEndPath() {
    // The n after W ends the clip shape, which keeps the white fill BeginClip gave it.
    if (currentShape != nullptr && currentShape != clipShape_) {
        currentShape->SetFillType(kFillNone);
        currentShape->SetStrokeType(kStrokeNone);
    }
    finish_shape();
}

void CQB_VemoObjectImporterPdf::finish_shape() {
    if (currentShape == nullptr) {
        return;
    }
    finish_open();
    std::unique_ptr<CQB_VemoObject> shape = std::move(currentShapeOwned);
    currentShape = nullptr;
    clipShape_ = nullptr;
    if (!shape || shape->path_list.subPaths.empty()) {
        dashes_.erase(std::remove_if(dashes_.begin(), dashes_.end(),
                                     [&](const auto& d) { return d.first == shape.get(); }),
                      dashes_.end());
        return;
    }
    shape->path_list.UpdateBounds();
    shape->node_bounds = shape->path_list.nodeBoxUnion;
    shape->bounds = shape->path_list.exactBoxUnion;
    CQB_VemoObject* raw = shape.get();
    AppendImportedChild(*pageGroup, std::move(shape));
    place_object(raw);
}

// ---- placing ----

void CQB_VemoObjectImporterPdf::place_object(CQB_VemoObject* object) {
    if (drawState == nullptr || drawState->clipGroup == nullptr || object == nullptr) {
        return;
    }
    std::unique_ptr<CQB_VemoObject> taken = TakeImportedChild(object);
    if (!taken) {
        return;
    }
    if (CQB_VemoObject* folder = drawState->clipFolder) {
        taken->name.SetUtf8("clippath");
        AppendImportedChild(*folder, std::move(taken));
        // The states copied by q before the clip shape came wait for it no longer either.
        for (auto& s : drawStates) {
            if (s->clipFolder == folder) {
                s->clipFolder = nullptr;
            }
        }
        return;
    }
    CQB_VemoObject* group = drawState->clipGroup;
    const std::size_t count = group->children.size();
    InsertImportedChild(*group, std::move(taken), count == 0 ? 0 : count - 1);
}

// ---- painting ----

void CQB_VemoObjectImporterPdf::Stroke() {
    if (currentShape == nullptr || drawState == nullptr) {
        return;
    }
    CQB_VemoObject& shape = *currentShape;
    const CQB_VemoPdfDrawState& s = *drawState;
    shape.SetFillType(kFillNone);
    if (apply_stroke(shape, s)) {
        shape.SetStrokeMiter(s.miterLimit);
        shape.SetStrokeCap(static_cast<std::uint32_t>(s.lineCap));
        shape.SetStrokeJoin(static_cast<std::uint32_t>(s.lineJoin));
    }
    if (!s.dash.empty()) {
        double lengths[CQB_VemoLineStyle::kMaxCount];
        const std::size_t count =
            std::min<std::size_t>(s.dash.size(), CQB_VemoLineStyle::kMaxCount);
        for (std::size_t i = 0; i < count; ++i) {
            lengths[i] = s.dash[i];
        }
        CQB_VemoLineStyle style;
        if (DashStyleFromLengths(lengths, count, 1.0, style)) {
            style.custom = 1;
            dashes_.emplace_back(&shape, tarnix::formats::keep_run_style(run_styles_, style));
        }
    }
    finish_shape();
}

bool CQB_VemoObjectImporterPdf::apply_fill(std::int32_t evenOdd) {
    CQB_VemoObject& shape = *currentShape;
    const CQB_VemoPdfDrawState& s = *drawState;
    shape.SetFillRule(object_fill_rule(evenOdd));
    shape.SetCompositeMode(MapBlendMode(s.blendMode));
    switch (s.fillKind) {
        case 0:
            shape.SetFillType(kFillNone);
            return true;
        case 3:
            fill_with_pattern();
            return false;
        default:
            shape.SetFillType(kFillColor);
            shape.SetFillColor(packed_colour(s.fillColor));
            shape.SetFillAlpha(s.fillOpacity);
            return true;
    }
}

void CQB_VemoObjectImporterPdf::Fill(std::int32_t evenOdd) {
    if (currentShape == nullptr || drawState == nullptr || !apply_fill(evenOdd)) {
        return;
    }
    currentShape->SetStrokeType(kStrokeNone);
    finish_shape();
}

void CQB_VemoObjectImporterPdf::FillStroke(std::int32_t evenOdd, bool close) {
    if (currentShape == nullptr || drawState == nullptr) {
        return;
    }
    if (close) {
        OnClosePath();
    }
    if (!apply_fill(evenOdd)) {
        return;
    }
    apply_stroke(*currentShape, *drawState);
    finish_shape();
}

void CQB_VemoObjectImporterPdf::PatternFill(CQB_PdfTilingPattern* pattern) {
    std::unique_ptr<CQB_PdfTilingPattern> owned(pattern);
    if (!owned || drawState == nullptr) {
        return;
    }
    if (patterns_.size() >= kPatternsKept) {
        std::erase_if(patterns_, [this](const std::unique_ptr<CQB_PdfTilingPattern>& p) {
            return std::find(painting_.begin(), painting_.end(), p.get()) == painting_.end() &&
                   std::none_of(drawStates.begin(), drawStates.end(),
                                [&](const auto& s) { return s->pattern == p.get(); });
        });
    }
    if (patterns_.size() >= kPatternsKept) {
        return;
    }
    drawState->fillKind = 3;
    drawState->pattern = owned.get();
    patterns_.push_back(std::move(owned));
}

void CQB_VemoObjectImporterPdf::fill_with_pattern() {
    CQB_PdfTilingPattern* pattern = drawState != nullptr ? drawState->pattern : nullptr;
    if (pattern == nullptr || currentShape == nullptr) {
        return;
    }
    finish_open();
    currentShape->path_list.UpdateBounds();
    const tarnix::geometry::Box b = currentShape->path_list.exactBoxUnion;
    std::unique_ptr<CQB_VemoObject> shape = std::move(currentShapeOwned);
    currentShape = nullptr;
    clipShape_ = nullptr;
    if (shape->path_list.subPaths.empty() || pattern->content.empty() ||
        pattern->patternType != 1 || pageGroup == nullptr) {
        return;
    }
    // The cells go into a group clipped by the filled shape: the page shows them only there.
    std::unique_ptr<CQB_VemoObject> tiles = new_clip_group("clipped");
    if (!tiles) {
        return;
    }
    auto folder = std::make_unique<CQB_VemoObjectGroupFolder>();
    folder->name.SetUtf8("<ClipPath>");
    shape->SetFillType(kFillColor);
    shape->SetFillColor(CQB_Color::White());
    shape->SetFillAlpha(1.0);
    shape->SetStrokeType(kStrokeNone);
    shape->name.SetUtf8("clippath");
    shape->node_bounds = shape->path_list.nodeBoxUnion;
    shape->bounds = shape->path_list.exactBoxUnion;
    AppendImportedChild(*folder, std::move(shape));
    AppendImportedChild(*tiles, std::move(folder));
    tiles->SetClipMode(1);
    CQB_VemoObject* raw = tiles.get();
    AppendImportedChild(*pageGroup, std::move(tiles));
    place_object(raw);

    // The box goes to the pattern in its parent's default space.
    const std::array<double, 9> base =
        placedBases_.empty() ? std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}
                             : placedBases_.back();
    CQB_PdfMatrix inverse;
    if (!PdfMatrixInvert(PdfMatrixOf(base), inverse)) {
        forget(raw);
        TakeImportedChild(raw);
        return;
    }
    const std::array<double, 4> box = PdfMatrixMapBox(inverse, b.x1, b.y1, b.x2, b.y2);
    cellRuns_.push_back({placedLevels_.size(), base, raw});
    // A cell has no saved state of its own here, so its scn may name another pattern in the
    // very draw state that names this one; the pattern is kept alive by name while they run.
    painting_.push_back(pattern);
    pattern->PaintCells(box.data());
    painting_.pop_back();
    cellRuns_.pop_back();
    // Cells that drew nothing leave no group behind.
    if (raw->children.size() <= 1 && raw->parent != nullptr) {
        forget(raw);
        TakeImportedChild(raw);
    }
}

void CQB_VemoObjectImporterPdf::SetDash(const std::int32_t* lengths, std::int32_t count) {
    if (drawState == nullptr) {
        return;
    }
    drawState->dash.clear();
    if (lengths == nullptr || count <= 0) {
        return;
    }
    // A line style keeps the first ten lengths of the list (an odd one doubled first).
    const double scale = drawState->LengthScale() * scale_;
    const std::int32_t kept = std::min<std::int32_t>(count, CQB_VemoLineStyle::kMaxCount);
    for (std::int32_t i = 0; i < kept; ++i) {
        const double v = std::round(lengths[i] * scale);
        drawState->dash.push_back(
            std::isfinite(v) ? static_cast<std::int32_t>(std::clamp(v, 0.0, 1e9)) : 0);
    }
}

void CQB_VemoObjectImporterPdf::SetLineWidth(double width) {
    if (drawState == nullptr || !std::isfinite(width)) {
        return;
    }
    const double v = width == 0 ? 0.5 : std::fabs(width);
    const double mapped = v * drawState->LengthScale() * scale_ * kPointsToPixels;
    if (std::isfinite(mapped)) {
        drawState->strokeWidth = mapped;
    }
}

void CQB_VemoObjectImporterPdf::SaveState() {
    if (drawState == nullptr) {
        return;
    }
    drawStates.push_back(drawState->Clone());
    drawState = drawStates.back().get();
}

void CQB_VemoObjectImporterPdf::RestoreState() {
    if (drawStates.size() <= 1) {
        return;
    }
    drawStates.pop_back();
    drawState = drawStates.back().get();
}

void CQB_VemoObjectImporterPdf::BeginPlacedContent() {
    if (drawState == nullptr) {
        return;
    }
    const bool cell = !cellRuns_.empty() && placedLevels_.size() == cellRuns_.back().depth;
    placedLevels_.push_back(drawStates.size());
    SaveState();
    if (!cell) {
        placedBases_.push_back(drawState->matrix);
        return;
    }
    // A cell runs from the pattern's initial state: black fill and stroke, the first line
    // width, its parent's default space, and it paints into the fill's tile group.
    const CellRun& run = cellRuns_.back();
    auto fresh = std::make_unique<CQB_VemoPdfDrawState>();
    fresh->matrix = run.base;
    fresh->clipGroup = run.tiles;
    drawStates.back() = std::move(fresh);
    drawState = drawStates.back().get();
    placedBases_.push_back(run.base);
}

void CQB_VemoObjectImporterPdf::EndPlacedContent() {
    if (placedLevels_.empty()) {
        return;
    }
    const std::size_t level = placedLevels_.back();
    placedLevels_.pop_back();
    if (!placedBases_.empty()) {
        placedBases_.pop_back();
    }
    while (drawStates.size() > level && drawStates.size() > 1) {
        RestoreState();
    }
}

// ---- clips, masks and shadings ----

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterPdf::new_clip_group(const char* kind) {
    if (drawState == nullptr || pageGroup == nullptr) {
        return nullptr;
    }
    if (drawState->clipGroup != nullptr &&
        clip_depth(drawState->clipGroup, pageGroup) >= kMaxClipNesting) {
        // Deeper clips would nest the page past what the tree walks can take.
        clipsDropped_ = true;
        return nullptr;
    }
    ++groupCounter;
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    const std::string text = "<" + std::string(kind) + " " + std::to_string(groupCounter) + ">";
    group->name.SetUtf8(text.c_str());
    return group;
}

void CQB_VemoObjectImporterPdf::open_group(std::unique_ptr<CQB_VemoObject> group) {
    CQB_VemoObject* raw = group.get();
    if (drawState->clipGroup != nullptr) {
        InsertImportedChild(*drawState->clipGroup, std::move(group), 0);
    } else {
        AppendImportedChild(*pageGroup, std::move(group));
    }
    drawState->clipGroup = raw;
}

void CQB_VemoObjectImporterPdf::BeginClip(std::int32_t evenOdd) {
    std::unique_ptr<CQB_VemoObject> group = new_clip_group("clipped");
    if (!group) {
        return;
    }
    auto folder = std::make_unique<CQB_VemoObjectGroupFolder>();
    folder->name.SetUtf8("<ClipPath>");
    if (currentShape != nullptr) {
        currentShape->SetFillType(kFillColor);
        currentShape->SetFillColor(CQB_Color::White());
        currentShape->SetFillAlpha(1.0);
        currentShape->SetStrokeType(kStrokeNone);
        currentShape->SetFillRule(object_fill_rule(evenOdd));
        clipShape_ = currentShape;
    }
    CQB_VemoObject* rawFolder = folder.get();
    AppendImportedChild(*group, std::move(folder));
    group->SetClipMode(1);
    open_group(std::move(group));
    drawState->clipFolder = rawFolder;
}

void CQB_VemoObjectImporterPdf::BeginSoftMask() {
    std::unique_ptr<CQB_VemoObject> group = new_clip_group("masked");
    if (!group) {
        return;
    }
    group->SetClipMode(2);
    maskContent_.emplace_back(group.get(), std::vector<CQB_VemoObject*>());
    open_group(std::move(group));
    drawState->clipFolder = nullptr;
}

void CQB_VemoObjectImporterPdf::SoftMaskContentEnd() {
    CQB_VemoObject* group = drawState != nullptr ? drawState->clipGroup : nullptr;
    const auto entry = std::find_if(maskContent_.begin(), maskContent_.end(),
                                    [group](const auto& e) { return e.first == group; });
    if (group == nullptr || entry == maskContent_.end()) {
        return;
    }
    entry->second.clear();
    for (const auto& child : group->children) {
        entry->second.push_back(child.get());
    }
}

void CQB_VemoObjectImporterPdf::EndSoftMask() {
    if (drawState == nullptr || drawState->clipGroup == nullptr) {
        return;
    }
    CQB_VemoObject* group = drawState->clipGroup;
    // The mask's own drawing is no cut; what was drawn under the mask stays, unmasked. A mask
    // whose content drew nothing takes nothing with it.
    const auto entry = std::find_if(maskContent_.begin(), maskContent_.end(),
                                    [group](const auto& e) { return e.first == group; });
    if (entry == maskContent_.end()) {
        return;
    }
    const std::vector<CQB_VemoObject*> drawn = std::move(entry->second);
    maskContent_.erase(entry);
    auto& children = group->children;
    for (auto it = children.begin(); it != children.end();) {
        if (std::find(drawn.begin(), drawn.end(), it->get()) == drawn.end()) {
            ++it;
            continue;
        }
        forget(it->get());
        it = children.erase(it);
    }
    group->SetClipMode(0);
}

void CQB_VemoObjectImporterPdf::forget(CQB_VemoObject* object) {
    for (auto& s : drawStates) {
        if (s->clipGroup != nullptr && s->clipGroup->IsWithin(object)) {
            s->clipGroup = nullptr;
            s->clipFolder = nullptr;
        }
        if (s->clipFolder != nullptr && s->clipFolder->IsWithin(object)) {
            s->clipFolder = nullptr;
        }
    }
    std::erase_if(dashes_, [object](const auto& d) { return d.first->IsWithin(object); });
    std::erase_if(maskContent_, [object](const auto& e) { return e.first->IsWithin(object); });
    for (auto& [group, drawn] : maskContent_) {
        std::erase_if(drawn, [object](CQB_VemoObject* o) { return o->IsWithin(object); });
    }
}

void CQB_VemoObjectImporterPdf::PaintShading(const CQB_PDFParser_Gradient& record) {
    if (drawState == nullptr) {
        return;
    }
    std::vector<tarnix::formats::ImportGradientStop> stops;
    for (const auto& stop : record.stops) {
        if (stop) {
            stops.push_back({stop->position, packed_colour(static_cast<std::int32_t>(stop->color))});
        }
    }
    drawState->gradient = tarnix::formats::make_import_gradient(record.shadingType, stops);
    CQB_VemoObject* group = drawState->clipGroup;
    if (group == nullptr || pageGroup == nullptr ||
        (record.shadingType != 2 && record.shadingType != 3) || !count_object()) {
        return;
    }
    // The rectangle covers the clip that shows it, also from inside a mask group, whose own
    // children may not yet cover anything.
    tarnix::geometry::Box b;
    if (!clip_path_box(group, pageGroup, b)) {
        group->UpdateBoundsFromChildren();
        b = group->GetBounds();
    }
    if (!(b.x2 > b.x1) || !(b.y2 > b.y1)) {
        return;
    }
    CQB_VemoGradient& g = *drawState->gradient;
    const auto& a = record.axialCoords;
    const double axial[6] = {a[0], a[1], a[2], a[3], 0, 0};
    tarnix::formats::place_import_gradient(
        g, record.shadingType, record.shadingType == 3 ? record.radialCoords.data() : axial, b.x1,
        b.y1, b.x2, b.y2);
    const auto& m = drawState->matrix;
    g.Transform(CQB_Matrix3x3{{m[0], m[1], 0, m[3], m[4], 0, m[6], m[7], 1}},
                CQB_VemoGradient::kTransformCommit);

    auto shape = std::make_unique<CQB_VemoObjectShape>();
    auto s = std::make_unique<CQB_VemoSubPath>();
    s->MoveTo(b.x1, b.y1);
    s->LineTo(b.x2, b.y1);
    s->LineTo(b.x2, b.y2);
    s->LineTo(b.x1, b.y2);
    s->Close();
    s->UpdateBounds();
    shape->path_list.AddSubPath(std::move(s));
    shape->path_list.UpdateBounds();
    shape->node_bounds = shape->path_list.nodeBoxUnion;
    shape->bounds = shape->path_list.exactBoxUnion;
    shape->SetGradient(&g, nullptr);
    shape->SetFillType(kFillGradient);
    shape->SetFillAlpha(drawState->fillOpacity);
    shape->SetCompositeMode(MapBlendMode(drawState->blendMode));
    shape->SetStrokeType(kStrokeNone);
    if (!group->children.empty()) {
        CQB_VemoObject& first = *group->children.front();
        first.SetFillType(kFillColor);
        first.SetFillColor(CQB_Color::White());
        first.SetStrokeType(kStrokeNone);
    }
    // The clip group and each clipping ancestor in turn become masks.
    for (CQB_VemoObject* o = group; o != nullptr && o != pageGroup; o = o->parent) {
        std::uint32_t mode = 0;
        o->GetClipMode(&mode);
        if (mode == 0) {
            break;
        }
        o->SetClipMode(2);
    }
    InsertImportedChild(*group, std::move(shape), 0);
}

// ---- images ----

void CQB_VemoObjectImporterPdf::PlaceImage(CQB_PdfImage& record) {
    if ((flags_ & kNoImages) || pageGroup == nullptr || drawState == nullptr || !record.raster ||
        record.raster->width == 0 || record.raster->height == 0 || !count_object()) {
        return;
    }
    auto image = std::make_unique<CQB_VemoObjectImage>();
    image->SetImage(*record.raster,
                    (flags_ & kSmallImagePreviews) ? IMAGE_SMALL_PREVIEW : IMAGE_KEEP_COPIES);
    image->name.SetUtf8("img");
    image->UpdateBoundsFromPaths();
    const tarnix::geometry::Box b = image->GetBounds();
    const double w = b.x2 - b.x1;
    const double h = b.y2 - b.y1;
    if (!(w > 0) || !(h > 0)) {
        return;
    }
    // The picture onto the unit square with y upwards (its first row at the top), then through
    // the draw state's matrix.
    const auto& d = drawState->matrix;
    CQB_Matrix3x3 m{{1 / w, 0, 0, 0, -1 / h, 0, -b.x1 / w, 1 + b.y1 / h, 1}};
    m.Multiply(CQB_Matrix3x3{{d[0], d[1], 0, d[3], d[4], 0, d[6], d[7], 1}});
    for (const double v : m.m) {
        if (!std::isfinite(v)) {
            pointsDropped_ = true;
            return;
        }
    }
    image->TransformPaths(m, kTransformKeep);
    CQB_VemoObject* raw = image.get();
    AppendImportedChild(*pageGroup, std::move(image));
    place_object(raw);
}

// ---- after the run ----

void CQB_VemoObjectImporterPdf::drop_outside(CQB_VemoObject& group,
                                             const tarnix::geometry::Box& shown) {
    auto& children = group.children;
    for (auto it = children.begin(); it != children.end();) {
        const tarnix::geometry::Box b = (*it)->GetBounds();
        if (b.x2 < shown.x1 || b.x1 > shown.x2 || b.y2 < shown.y1 || b.y1 > shown.y2) {
            forget(it->get());
            it = children.erase(it);
        } else {
            ++it;
        }
    }
    if (children.empty()) {
        return;
    }
    group.UpdateBoundsFromChildren();
}

void CQB_VemoObjectImporterPdf::remove_page_size_clip_backgrounds() {
    const tarnix::geometry::Box page = pageGroup->GetBounds();
    for (auto& child : pageGroup->children) {
        std::uint32_t mode = 0;
        child->GetClipMode(&mode);
        if (mode != 1 || child->children.size() < 2) {
            continue;
        }
        child->UpdateBoundsFromChildren();
        if (child->children.back()->GetBounds().matches(page, 1.0)) {
            forget(child->children.back().get());
            child->children.pop_back();
            child->SetClipMode(0);
        }
    }
    std::erase_if(pageGroup->children, [](const std::unique_ptr<CQB_VemoObject>& child) {
        return child->kind == kKindGroup && child->children.empty();
    });
}

void CQB_VemoObjectImporterPdf::register_dashes() {
    if (dashes_.empty()) {
        run_styles_.clear();
        return;
    }
    tarnix::formats::apply_import_dashes(run_styles_, dashes_, register_later_);
}

void CQB_VemoObjectImporterPdf::RegisterLineStyles() {
    tarnix::formats::register_line_styles(run_styles_, dashes_);
}
