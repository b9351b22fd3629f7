// The GSD importer: the reader's callbacks turned into shapes, texts and pictures of one layer.
#include "formats/foreign/gsd/gsd_importer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/streams/bit_reader.h"
#include "document/fills/image_object.h"
#include "document/objects/containers.h"
#include "document/objects/length_units.h"
#include "document/objects/shape_object.h"
#include "document/text/font.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"

namespace {

using Importer = CQB_VemoObjectImporterGsd;

constexpr double kMmPerInch = 25.4;
// Text heights beyond this (millimetres) make no lettering.
constexpr double kMaxTextHeight = 10000.0;

Importer& of(void* user) {
    return *static_cast<Importer*>(user);
}

CQB_FileGraphtecGsd_Callbacks callbacks_for(Importer& importer) {
    CQB_FileGraphtecGsd_Callbacks c;
    c.user = &importer;
    c.NewShape = [](void* u) { of(u).NewShape(); };
    c.EndSubPath = [](void* u) { of(u).EndSubPath(); };
    c.SetFillColor = [](void* u, std::uint32_t color) { of(u).SetFillColor(color); };
    c.SetStrokeColor = [](void* u, std::uint32_t color) { of(u).SetStrokeColor(color); };
    c.MoveTo = [](void* u, double x, double y) { of(u).MoveTo(x, y); };
    c.LineTo = [](void* u, double x, double y) { of(u).LineTo(x, y); };
    c.CurveTo = [](void* u, double x1, double y1, double x2, double y2, double x3, double y3) {
        of(u).CurveTo(x1, y1, x2, y2, x3, y3);
    };
    c.AddEllipse = [](void* u, double cx, double cy, double rx, double ry) {
        of(u).AddEllipse(cx, cy, rx, ry);
    };
    c.AddArc = [](void* u, double cx, double cy, double rx, double ry, double a0, double a1,
                  double) { of(u).AddArc(cx, cy, rx, ry, a0, a1); };
    c.AddText = [](void* u, const CQB_FileGraphtecGsd_Text& text) { of(u).AddText(text); };
    c.AddImage = [](void* u, const CQB_FileGraphtecGsd_Image& image) { of(u).AddImage(image); };
    c.ClosePath = [](void* u) { of(u).ClosePath(); };
    return c;
}

// Where the open sub-path ends, (0, 0) when none is open.
CQB_Point<double> open_end(const CQB_VemoPathList& list) {
    const CQB_VemoSubPath* open = list.openSubPath;
    const CQB_VemoPathNode* last = open != nullptr ? open->LastNode() : nullptr;
    if (last == nullptr) {
        return {0, 0};
    }
    return {last->x, last->y};
}

}  // namespace

CQB_VemoObjectImporterGsd::CQB_VemoObjectImporterGsd() = default;
CQB_VemoObjectImporterGsd::~CQB_VemoObjectImporterGsd() = default;

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterGsd::ImportFile(const CQB_FilePath& path,
                                                                      std::uint32_t) {
    failure_.clear();
    notes_.clear();
    std::string bytes;
    if (!tarnix::formats::read_import_file(path, kMaxFileBytes, bytes, failure_)) {
        return nullptr;
    }
    return ImportBytes(bytes, path);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterGsd::ImportBytes(std::string_view bytes,
                                                                       const CQB_FilePath& path) {
    failure_.clear();
    notes_.clear();
    if (bytes.size() > kMaxFileBytes) {
        failure_ = "The file is larger than 64 MiB.";
        return nullptr;
    }
    const std::wstring file_name = path.GetFileName();
    current_ = nullptr;
    glyphs_ = 0;
    SetUnitScale(kInternalUnitsPerInch / kMmPerInch);

    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    layer->name.Set(file_name.c_str());
    layer_ = layer.get();

    CQB_BitReaderLittleEndian reader;
    reader.OpenMemory(reinterpret_cast<std::uint8_t*>(const_cast<char*>(bytes.data())),
                      static_cast<std::uint32_t>(bytes.size()), CQB_BitReader::kBorrowed);
    CQB_FileGraphtecGsd gsd;
    const bool is_gsd = gsd.Read(reader, callbacks_for(*this));
    notes_.insert(notes_.begin(), gsd.GetNotes().begin(), gsd.GetNotes().end());
    // An object that drew nothing would stand on the page as an empty shape, the last one too.
    drop_current_if_empty();
    layer_ = nullptr;
    if (!is_gsd) {
        failure_ = "The file is not a GSD file.";
        return nullptr;
    }
    layer->TransformPaths(CQB_Matrix3x3(), 0);
    layer->ApplyMatrix(CQB_Matrix3x3(), kTransformBake);
    layer->UpdateBoundsDeep(true);
    NestContainedObjects(layer.get());
    layer->UpdateBoundsDeep(true);
    if (layer->children.empty()) {
        failure_ = "The file holds no objects.";
        return nullptr;
    }
    SetSourcePath(path);
    std::unique_ptr<CQB_VemoObject> result = std::move(layer);
    if (result->children.size() == 1) {
        std::unique_ptr<CQB_VemoObject> only = result->TakeChild(result->children.front().get());
        result = std::move(only);
        result->name.Set(file_name.c_str());
        result->library.Set(file_name.c_str());
    }
    result->file_path = path;
    return result;
}

CQB_VemoObject& CQB_VemoObjectImporterGsd::current() {
    if (current_ == nullptr) {
        NewShape();
    }
    return *current_;
}

void CQB_VemoObjectImporterGsd::drop_current_if_empty() {
    if (current_ == nullptr) {
        return;
    }
    current_->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
    if (current_->path_list.subPaths.empty() && current_->kind != kKindText &&
        current_->kind != kKindImage && current_->parent != nullptr) {
        current_->parent->RemoveChild(current_, true, nullptr);
    }
    current_ = nullptr;
}

void CQB_VemoObjectImporterGsd::NewShape() {
    drop_current_if_empty();
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    current_ = shape.get();
    layer_->AdoptChild(std::move(shape));
}

void CQB_VemoObjectImporterGsd::MoveTo(double x, double y) {
    const double k = GetUnitScale();
    current().path_list.MoveTo(x * k, y * k, CQB_VemoPathList::kFinishCloseIfEndsMeet);
}

void CQB_VemoObjectImporterGsd::LineTo(double x, double y) {
    const double k = GetUnitScale();
    current().path_list.LineTo(x * k, y * k);
}

void CQB_VemoObjectImporterGsd::CurveTo(double x1, double y1, double x2, double y2, double x3,
                                        double y3) {
    CQB_VemoSubPath* open = current_ != nullptr ? current_->path_list.openSubPath : nullptr;
    if (open != nullptr && !open->nodes.empty()) {
        const double k = GetUnitScale();
        open->CurveTo(x1 * k, y1 * k, x2 * k, y2 * k, x3 * k, y3 * k);
    }
}

void CQB_VemoObjectImporterGsd::EndSubPath() {
    if (current_ != nullptr) {
        current_->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
    }
}

void CQB_VemoObjectImporterGsd::ClosePath() {
    if (current_ != nullptr) {
        current_->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
    }
}

void CQB_VemoObjectImporterGsd::SetStrokeColor(std::uint32_t color) {
    if (current_ != nullptr) {
        current_->SetStrokeColor(CQB_Color::FromColorRef(color));
    }
}

void CQB_VemoObjectImporterGsd::SetFillColor(std::uint32_t color) {
    if (current_ != nullptr) {
        current_->SetFillColor(CQB_Color::FromColorRef(color));
    }
}

// Four cubics from the leftmost point, up (y down), right, down and back.
void CQB_VemoObjectImporterGsd::AddEllipse(double cx, double cy, double rx, double ry) {
    const double s = GetUnitScale();
    cx *= s;
    cy *= s;
    rx *= s;
    ry *= s;
    const double k = kCircleConstant;
    CQB_VemoPathList& list = current().path_list;
    list.MoveTo(cx - rx, cy, CQB_VemoPathList::kFinishCloseIfEndsMeet);
    CQB_VemoSubPath* open = list.openSubPath;
    if (open == nullptr) {
        return;
    }
    open->CurveTo(cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    open->CurveTo(cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
    open->CurveTo(cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    open->CurveTo(cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
}

// Pieces of at most a quarter turn, each the circle's cubic for its half angle h, stretched to
// rx across and ry down.
void CQB_VemoObjectImporterGsd::AddArc(double cx, double cy, double rx, double ry, double a0,
                                       double a1) {
    constexpr double kTurn = 2 * std::numbers::pi;
    double sweep = std::min(std::fabs(a1 - a0), kTurn);
    if (a0 > a1) {
        sweep = kTurn - sweep;
    }
    const double k = GetUnitScale();
    cx *= k;
    cy *= k;
    rx *= k;
    ry *= k;
    CQB_VemoPathList& list = current().path_list;
    double s = a0;
    double left = sweep;
    while (left > 0.00001) {
        const double e = s + std::min(left, std::numbers::pi / 2);
        const double h = (e - s) / 2;
        const double t = std::tan(h) * 0.5522847498;
        const double start_x = cx + rx * std::cos(s);
        const double start_y = cy - ry * std::sin(s);
        const CQB_Point<double> end = open_end(list);
        if (list.openSubPath == nullptr || std::fabs(end.x - start_x) > 1 ||
            std::fabs(end.y - start_y) > 1) {
            list.MoveTo(start_x, start_y, CQB_VemoPathList::kFinishCloseIfEndsMeet);
        }
        const double c = std::cos(s + h);
        const double d = std::sin(s + h);
        const double u = t * std::cos(h) - std::sin(h);
        const double v = t * std::sin(h) + std::cos(h);
        if (CQB_VemoSubPath* open = list.openSubPath) {
            open->CurveTo(cx + rx * (c * v - d * u), cy - ry * (c * u + d * v),
                          cx + rx * (c * v + d * u), cy - ry * (d * v - c * u),
                          cx + rx * std::cos(e), cy - ry * std::sin(e));
        }
        left -= e - s;
        s = e;
    }
    list.FinishOpenSubPath(0);
}

void CQB_VemoObjectImporterGsd::AddText(const CQB_FileGraphtecGsd_Text& record) {
    drop_current_if_empty();
    if (!(record.height > 0 && record.height <= kMaxTextHeight) || record.text.empty()) {
        return;
    }
    if (glyphs_ + record.text.size() > kMaxGlyphs) {
        if (glyphs_ <= kMaxGlyphs) {
            notes_.push_back("Lettering past 100,000 characters is left out.");
            glyphs_ = kMaxGlyphs + 1;
        }
        return;
    }
    glyphs_ += record.text.size();
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    CQB_VemoFont font;
    font.CreateByName(record.font_name.c_str());
    const double size = record.height / kMmPerInch;
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs;
    for (const wchar_t c : record.text) {
        auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
        CQB_VemoGlyphRequest request;
        request.character = static_cast<char32_t>(c);
        request.font = &font;
        request.size = size;
        if (!glyph->LoadOutline(request)) {
            continue;
        }
        glyph->SetFontSize(size, false, 0);
        glyphs.push_back(std::move(glyph));
    }
    if (glyphs.empty()) {
        return;
    }
    text->InsertGlyphsAtCaret(std::move(glyphs), nullptr);
    text->UpdateBoundsFromChildren();
    text->SetPosition(record.position.x / kMmPerInch, record.position.y / kMmPerInch - size);
    layer_->AdoptChild(std::move(text));
}

void CQB_VemoObjectImporterGsd::AddImage(const CQB_FileGraphtecGsd_Image& record) {
    if (!record.raster || !(record.width > 0) || !(record.height > 0)) {
        return;
    }
    auto image = std::make_unique<CQB_VemoObjectImage>();
    image->SetImage(*record.raster, IMAGE_KEEP_COPIES);
    image->UpdateBoundsFromPaths();
    const tarnix::geometry::Box b = image->GetBounds();
    const double w = b.x2 - b.x1;
    const double h = b.y2 - b.y1;
    if (!(w > 0) || !(h > 0)) {
        return;
    }
    // The record's place is the picture's lower left corner.
    const double k = GetUnitScale();
    const double width = record.width * k;
    const double height = record.height * k;
    const double left = record.x * kInternalUnitsPerInch;
    const double top = record.y * kInternalUnitsPerInch - height;
    CQB_Matrix3x3 m{{width / w, 0, 0, 0, height / h, 0, 0, 0, 1}};
    m.m[6] = left - b.x1 * m.m[0];
    m.m[7] = top - b.y1 * m.m[4];
    image->TransformPaths(m, kTransformKeep);
    layer_->AdoptChild(std::move(image));
}
