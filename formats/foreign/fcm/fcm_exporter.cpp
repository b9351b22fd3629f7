#include "formats/foreign/fcm/fcm_exporter.h"

#include <memory>
#include <string>
#include <utility>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"
#include "formats/foreign/detail/export_steps.h"
#include "formats/foreign/fcm/fcm_file.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "imaging/codecs/bmp_codec.h"

namespace {

using tarnix::formats::detail::export_argument_problem;
using tarnix::formats::detail::write_export_file;

constexpr double kMmPerUnit = 25.4 / 96.0;
// Cut types that change the path flags: draw (pen), the printed part and the contour of print
// and cut.
constexpr std::uint32_t kCutTypeDraw = 1;
constexpr std::uint32_t kCutTypeContour = 3;
constexpr std::uint32_t kCutTypePrint = 4;

std::unique_ptr<CQB_FcmPiece> piece_over(const tarnix::geometry::Box& box) {
    auto piece = std::make_unique<CQB_FcmPiece>();
    piece->x0 = box.x1 * kMmPerUnit;
    piece->y0 = box.y1 * kMmPerUnit;
    piece->x1 = box.x2 * kMmPerUnit;
    piece->y1 = box.y2 * kMmPerUnit;
    return piece;
}

void set_box(CQB_FcmPath& path, const tarnix::geometry::Box& box) {
    path.x0 = box.x1 * kMmPerUnit;
    path.y0 = box.y1 * kMmPerUnit;
    path.x1 = box.x2 * kMmPerUnit;
    path.y1 = box.y2 * kMmPerUnit;
}

// Runs of lines and of curves become alternating segment groups.
class SegmentSink final : public ExportPathSink {
public:
    explicit SegmentSink(CQB_FcmPath& path) : path_(path) {}

    void MoveTo(double x, double y) override { path_.SetStart(x * kMmPerUnit, y * kMmPerUnit); }
    void LineTo(double x, double y) override {
        group(CQB_FcmSegmentGroup::kLines).AddPoint(x * kMmPerUnit, y * kMmPerUnit);
    }
    void CurveTo(double x1, double y1, double x2, double y2, double x, double y) override {
        CQB_FcmSegmentGroup& curves = group(CQB_FcmSegmentGroup::kCurves);
        curves.AddPoint(x1 * kMmPerUnit, y1 * kMmPerUnit);
        curves.AddPoint(x2 * kMmPerUnit, y2 * kMmPerUnit);
        curves.AddPoint(x * kMmPerUnit, y * kMmPerUnit);
    }

private:
    CQB_FcmSegmentGroup& group(std::int32_t kind) {
        CQB_FcmSegmentGroup* last = path_.LastSegmentGroup();
        if (last == nullptr || last->kind != kind) {
            auto fresh = std::make_unique<CQB_FcmSegmentGroup>();
            fresh->kind = kind;
            last = path_.AddSegmentGroup(std::move(fresh));
        }
        return *last;
    }

    CQB_FcmPath& path_;
};

// The objects drawn fitted into the one-bit preview bitmap file's bytes.
bool render_preview_of(const std::vector<CQB_VemoObject*>& objects,
                       std::vector<std::uint8_t>& bitmap) {
    CQB_DrawContext ctx;
    if (!ctx.CreateSurface(CQB_VemoObjectExporterFcm::kPreviewWidth,
                           CQB_VemoObjectExporterFcm::kPreviewHeight, 1)) {
        return false;
    }
    ctx.Clear(0x00FFFFFF);
    const int rect[4] = {0, 0, CQB_VemoObjectExporterFcm::kPreviewWidth,
                         CQB_VemoObjectExporterFcm::kPreviewHeight};
    if (!objects.empty()) {
        tarnix::document::DrawObjectsFitted(objects, ctx, rect);
    }
    std::unique_ptr<CQB_Image> image = ctx.ToImage();
    ctx.Release();
    return image != nullptr && image->pixels != nullptr &&
           EncodeImageForFcm(image->width, image->height, image->bits_per_pixel,
                             image->pixels.get(), bitmap);
}

}  // namespace

bool CQB_VemoObjectExporterFcm::Export(CQB_VemoDocument* doc, CQB_VemoPage* pg,
                                       const CQB_FilePath& path,
                                       CQB_VemoObjectExporterOptions* opts) {
    clear_failure();
    if (std::string problem = export_argument_problem(doc, pg, path, opts); !problem.empty()) {
        return fail(std::move(problem));
    }
    document = doc;
    page = pg;
    options = opts;
    CQB_FcmFile file;
    // The preview stays in memory: a fixed file in the shared temporary folder would let two
    // exports overwrite each other's preview.
    if (!RenderPreview(file.preview)) {
        file.preview.clear();
    }
    std::unique_ptr<ExportCutRun> run = PrepareObjects(*document, *page);
    if (run == nullptr) {
        return false;
    }
    CQB_FcmPieceList list;
    for (CQB_VemoObject* object : run->Outputs()) {
        if (object != nullptr && object->IsVisible()) {
            CollectPieces(object, nullptr, list);
        }
    }
    return write_pieces(file, list, path);
}

bool CQB_VemoObjectExporterFcm::ExportObject(CQB_VemoObject* object, const CQB_FilePath& path,
                                             CQB_VemoObjectExporterOptions* opts) {
    clear_failure();
    if (object == nullptr) {
        return fail("There is no object to export.");
    }
    if (opts == nullptr || path.IsEmpty()) {
        return fail("There is no file name or no options to export with.");
    }
    // A copy moved to the origin is written, so the caller's object stays where it is.
    std::unique_ptr<CQB_VemoObject> copy = object->Duplicate(kCopyGeometry, 0xFFFF);
    if (copy == nullptr) {
        return fail("The object could not be copied for export.");
    }
    copy->SetPosition(0, 0);
    copy->UpdateBounds();
    document = nullptr;
    page = nullptr;
    options = opts;
    CQB_FcmFile file;
    if (!render_preview_of({copy.get()}, file.preview)) {
        file.preview.clear();
    }
    CQB_FcmPieceList list;
    CollectPieces(copy.get(), nullptr, list);
    return write_pieces(file, list, path);
}

bool CQB_VemoObjectExporterFcm::write_pieces(CQB_FcmFile& file, CQB_FcmPieceList& list,
                                             const CQB_FilePath& path) {
    file.name = CQB_WString(path.GetFileName(CQB_FilePath::kNoExtension).c_str());
    std::vector<std::uint8_t> bytes;
    file.Write(list, bytes);
    if (std::string problem = write_export_file(path, std::string(bytes.begin(), bytes.end()));
        !problem.empty()) {
        return fail(std::move(problem));
    }
    return true;
}

bool CQB_VemoObjectExporterFcm::RenderPreview(std::vector<std::uint8_t>& bitmap) const {
    if (page == nullptr || page->GetRoot() == nullptr) {
        return false;
    }
    std::vector<CQB_VemoObject*> objects;
    for (const auto& layer : page->GetRoot()->children) {
        if (layer == nullptr || !layer->IsVisible()) {
            continue;
        }
        for (const auto& child : layer->children) {
            if (child != nullptr && child->IsVisible()) {
                objects.push_back(child.get());
            }
        }
    }
    return render_preview_of(objects, bitmap);
}

bool CQB_VemoObjectExporterFcm::CollectPieces(CQB_VemoObject* object, CQB_FcmPiece* piece,
                                              CQB_FcmPieceList& list) const {
    if (object == nullptr || !object->IsVisible()) {
        return false;
    }
    if (object->kind == kKindImage) {
        return true;
    }
    if (!object->children.empty()) {
        if (piece == nullptr) {
            piece = list.AddPiece(piece_over(object->GetBounds()));
        }
        for (const auto& child : object->children) {
            CollectPieces(child.get(), piece, list);
        }
        return true;
    }
    const CQB_VemoPathList* paths = object->GetEffectivePathList(kEffectiveAll);
    if (paths == nullptr) {
        return true;
    }
    std::uint32_t cut_type = 0;
    object->GetCutDrawType(&cut_type);
    if (cut_type == kCutTypePrint) {
        return true;
    }
    if (piece == nullptr) {
        piece = list.AddPiece(piece_over(object->GetBounds()));
    }
    const std::int32_t base = cut_type == kCutTypeDraw      ? CQB_FcmPath::kDraw
                              : cut_type == kCutTypeContour ? CQB_FcmPath::kContour
                                                            : CQB_FcmPath::kCut;
    const bool stones = object->rhinestone_settings != nullptr;
    for (const auto& sub_path : paths->subPaths) {
        if (sub_path == nullptr) {
            continue;
        }
        const std::int32_t flags = base | (sub_path->closed != 0 ? 0 : CQB_FcmPath::kOpen);
        const tarnix::geometry::Box& box = sub_path->exactBox;
        if (stones) {
            auto circle = std::make_unique<CQB_FcmPath>();
            circle->flags = flags | CQB_FcmPath::kCircle;
            set_box(*circle, box);
            circle->radius = static_cast<std::int32_t>((circle->x1 - circle->x0) * 0.5 * 100 + 0.5);
            CQB_FcmPath* added = piece->AddPath(std::move(circle));
            added->SetStart((added->x1 - added->x0) * 0.5 + added->x0,
                            (added->y1 - added->y0) * 0.5 + added->y0);
            continue;
        }
        if (sub_path->nodes.size() < 2 || !IsWrittenSubPath(*object, *sub_path)) {
            continue;
        }
        auto outline = std::make_unique<CQB_FcmPath>();
        outline->flags = flags;
        set_box(*outline, box);
        CQB_FcmPath* added = piece->AddPath(std::move(outline));
        SegmentSink sink(*added);
        WalkSubPath(*sub_path, 1.0, sink);
    }
    return true;
}
