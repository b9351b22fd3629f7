#include "formats/foreign/wpc/wpc_importer.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/text/color.h"
#include "document/fills/image_object.h"
#include "document/objects/containers.h"
#include "document/objects/length_units.h"
#include "document/objects/shape_object.h"
#include "document/text/font.h"
#include "document/text/glyph.h"
#include "document/text/glyph_outline.h"
#include "geometry/kit/box.h"
#include "geometry/kit/endpoint_arc.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

using Importer = CQB_VemoObjectImporterWpc;

Importer& importer_of(void* user) {
    return *static_cast<Importer*>(user);
}

// A picture as the shape builder takes it: rows without padding.
Importer::ImportedPixels pixels_of(const CQB_Image& image) {
    Importer::ImportedPixels pixels;
    pixels.width = image.width;
    pixels.height = image.height;
    pixels.bitsPerPixel = image.bits_per_pixel;
    pixels.stride = image.width * (image.bits_per_pixel / 8);
    pixels.bytes = image.pixels.get();
    pixels.size = image.byte_size;
    return pixels;
}

// x becomes x - x1 and y becomes y2 - (y - y1) for every node; a picture keeps its pixels the
// way up they are and only moves, its bottom edge becoming its top.
void turn_upright(CQB_VemoObject& object, const tarnix::geometry::Box& bounds) {
    if (auto* picture = dynamic_cast<CQB_VemoObjectImage*>(&object)) {
        double x = 0, y = 0, w = 0, h = 0;
        picture->GetPosition(&x, &y);
        picture->GetSize(&w, &h);
        const double k = kInternalUnitsPerInch;
        picture->SetPosition(x - bounds.x1 / k, (bounds.y1 + bounds.y2) / k - y - h);
        return;
    }
    for (const auto& child : object.children) {
        turn_upright(*child, bounds);
    }
    object.path_list.OffsetAndFlipBase(bounds.x1, bounds.y1, bounds.y2, true);
}

}  // namespace

CQB_VemoObjectImporterWpc::CQB_VemoObjectImporterWpc() {
    SetUnitScale(kUnitScale);
}

CQB_VemoObjectImporterWpc::~CQB_VemoObjectImporterWpc() = default;

tarnix::formats::detail::ShapeBuilder* CQB_VemoObjectImporterWpc::builder() const {
    return builders_.empty() ? nullptr : builders_.back().get();
}

std::wstring CQB_VemoObjectImporterWpc::image_name(const wchar_t* infix) {
    wchar_t number[16];
    std::swprintf(number, 16, L"%u", imageCounter);
    return std::wstring(fileStem.c_str()) + L"_" + infix + number;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterWpc::ImportFile(const CQB_FilePath& path,
                                                                      std::uint32_t) {
    failure_.clear();
    CQB_FileRadizazWpc probe;
    std::uint32_t read = 0;
    std::unique_ptr<std::uint8_t[]> bytes;
    if (!path.IsEmpty()) {
        bytes = path.ReadFile(read, CQB_FileRadizazWpc::kMaxFileBytes);
    }
    if (bytes == nullptr) {
        // The reader says why: missing, too large or unreadable.
        probe.Read(path);
        failure_ = probe.failure.empty() ? "The file could not be read." : probe.failure;
        status_ = probe.status;
        return nullptr;
    }
    return ImportBytes(bytes.get(), read, path);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterWpc::ImportBytes(const std::uint8_t* data,
                                                                       std::size_t size,
                                                                       const CQB_FilePath& path) {
    failure_.clear();
    notes_.clear();
    imageCounter = 0;
    fileStem = CQB_WString(path.GetFileName(CQB_FilePath::kNoExtension).c_str());
    SetUnitScale(kUnitScale);

    CQB_FileRadizazWpc file;
    CQB_FileRadizazWpcHooks& h = file.hooks;
    h.importer = this;
    h.BeginGroup = [](void* u) { importer_of(u).BeginGroup(); };
    h.EndGroup = [](void* u) { importer_of(u).EndGroup(); };
    h.BeginPath = [](void* u) { importer_of(u).BeginPath(); };
    h.EndPath = [](void* u) { importer_of(u).EndPath(); };
    h.SetOutline = [](std::uint32_t s, std::uint32_t w, std::uint32_t c, void* u) {
        importer_of(u).SetOutline(s, w, c);
    };
    h.SetFill = [](std::uint32_t s, std::uint32_t c, void* u) { importer_of(u).SetFill(s, c); };
    h.SetImageFill = [](const CQB_Image& image, std::uint32_t p, void* u) {
        importer_of(u).SetImageFill(image, p);
    };
    h.MoveTo = [](double x, double y, void* u) { importer_of(u).MoveTo(x, y); };
    h.LineTo = [](double x, double y, void* u) { importer_of(u).LineTo(x, y); };
    h.CurveTo = [](double x1, double y1, double x2, double y2, double x3, double y3, void* u) {
        importer_of(u).CurveTo(x1, y1, x2, y2, x3, y3);
    };
    h.ArcTo = [](double x1, double y1, double x2, double y2, double x3, double y3, void* u) {
        importer_of(u).ArcTo(x1, y1, x2, y2, x3, y3);
    };
    h.AddBoxCircle = [](const CQB_WpcRect& r, double, double, double, double, void* u) {
        importer_of(u).AddBoxCircle(r);
    };
    h.AddBoxEllipse = [](const CQB_WpcRect& r, double, double, double, double, void* u) {
        importer_of(u).AddBoxEllipse(r);
    };
    h.AddDrillMark = [](const CQB_WpcRect& r, void* u) { importer_of(u).AddDrillMark(r); };
    h.AddImage = [](const CQB_Image& image, const CQB_WpcRect& r, void* u) {
        importer_of(u).AddImage(image, r);
    };
    h.AddTextCharacters = [](const std::vector<CQB_WpcCharacter>& c, void* u) {
        importer_of(u).AddTextCharacters(c);
    };

    // The root stays the importer's until the whole file has been read.
    auto root = std::make_unique<CQB_VemoObjectGroup>();
    groups_.assign(1, root.get());
    builders_.clear();
    builders_.push_back(std::make_unique<tarnix::formats::detail::ShapeBuilder>(*root));
    currentGroup = root.get();
    currentObject = nullptr;
    const bool read = file.ReadBytes(data, size);
    builders_.clear();
    groups_.clear();
    currentGroup = nullptr;
    currentObject = nullptr;
    status_ = file.status;
    notes_ = file.notes;
    if (!read) {
        failure_ = file.failure.empty() ? "The file could not be read." : file.failure;
        return nullptr;
    }
    root->RefreshGeometry(0);
    root->UpdateBoundsDeep(true);
    if (!root->children.empty()) {
        // The file's y grows upwards: the drawing is turned upright within its own height and
        // moved to start at x = 0.
        const tarnix::geometry::Box bounds = root->GetBounds();
        root->ApplyIdentity(kTransformBake);
        turn_upright(*root, bounds);
        root->UpdateBoundsDeep(true);
    }
    const std::wstring file_name = path.GetFileName();
    root->name.Set(file_name.c_str());
    root->library.Set(file_name.c_str());
    root->file_path = path;
    SetSourcePath(path);
    return root;
}

void CQB_VemoObjectImporterWpc::BeginGroup() {
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* raw = group.get();
    if (currentGroup == nullptr || !currentGroup->AdoptChild(std::move(group))) {
        return;
    }
    groups_.push_back(raw);
    builders_.push_back(std::make_unique<tarnix::formats::detail::ShapeBuilder>(*raw));
    currentGroup = raw;
}

void CQB_VemoObjectImporterWpc::EndGroup() {
    // The root stays: there is nothing above it to return to.
    if (groups_.size() <= 1) {
        return;
    }
    builders_.back()->EndPath();
    currentGroup->UpdateBoundsDeep(true);
    groups_.pop_back();
    builders_.pop_back();
    currentGroup = groups_.back();
}

void CQB_VemoObjectImporterWpc::BeginPath() {
    if (auto* b = builder()) {
        b->BeginShape();
        currentObject = b->Current();
    }
}

void CQB_VemoObjectImporterWpc::EndPath() {
    if (auto* b = builder()) {
        b->EndPath();
    }
}

void CQB_VemoObjectImporterWpc::MoveTo(double x, double y) {
    if (auto* b = builder()) {
        const double s = GetUnitScale();
        b->MoveTo(x * s, y * s);
        currentObject = b->Current();
    }
}

void CQB_VemoObjectImporterWpc::LineTo(double x, double y) {
    if (auto* b = builder()) {
        const double s = GetUnitScale();
        b->LineTo(x * s, y * s);
        currentObject = b->Current();
    }
}

void CQB_VemoObjectImporterWpc::CurveTo(double x1, double y1, double x2, double y2, double x3,
                                        double y3) {
    if (auto* b = builder()) {
        const double s = GetUnitScale();
        b->CurveTo(x1 * s, y1 * s, x2 * s, y2 * s, x3 * s, y3 * s);
    }
}

void CQB_VemoObjectImporterWpc::ArcTo(double x1, double y1, double x2, double, double x3,
                                      double y3) {
    auto* b = builder();
    if (b == nullptr) {
        return;
    }
    CQB_VemoPathList* paths = b->GetPathList();
    const double s = GetUnitScale();
    double px = 0, py = 0;
    if (paths != nullptr && paths->openSubPath != nullptr && !paths->openSubPath->nodes.empty()) {
        px = paths->openSubPath->nodes.back()->x;
        py = paths->openSubPath->nodes.back()->y;
    }
    const double r = std::hypot(x1 * s - px, y1 * s - py);
    const double ex = x3 * s, ey = y3 * s;
    if (!(r > 0) || !std::isfinite(r) || (ex == px && ey == py)) {
        return;
    }
    std::vector<tarnix::geometry::ArcCubic> pieces;
    if (!tarnix::geometry::endpoint_arc_cubics(px, py, r, r, 0, false, x2 <= 0.5, ex, ey, pieces)) {
        // No arc fits between the ends (too small for their precision): the chord stays.
        b->LineTo(ex, ey);
        return;
    }
    for (const auto& p : pieces) {
        b->CurveTo(p.x1, p.y1, p.x2, p.y2, p.x3, p.y3);
    }
}

void CQB_VemoObjectImporterWpc::AddBoxCircle(const CQB_WpcRect& rect) {
    BeginPath();
    if (auto* b = builder()) {
        const double s = GetUnitScale();
        b->AddCircle(std::fabs(rect.x1 - rect.x0) * s / 2, (rect.x0 + rect.x1) * s / 2,
                     (rect.y0 + rect.y1) * s / 2);
    }
    EndPath();
}

void CQB_VemoObjectImporterWpc::AddBoxEllipse(const CQB_WpcRect& rect) {
    BeginPath();
    auto* b = builder();
    CQB_VemoPathList* paths = b != nullptr ? b->GetPathList() : nullptr;
    const double s = GetUnitScale();
    const double w = std::fabs(rect.x1 - rect.x0), h = std::fabs(rect.y1 - rect.y0);
    if (paths != nullptr && w > 0 && h > 0) {
        const double left = std::fmin(rect.x0, rect.x1) * s, top = std::fmin(rect.y0, rect.y1) * s;
        paths->FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
        paths->AddEllipse(tarnix::geometry::Box{left, top, left + w * s, top + h * s});
    }
    EndPath();
}

void CQB_VemoObjectImporterWpc::AddDrillMark(const CQB_WpcRect& rect) {
    BeginPath();
    const double s = GetUnitScale();
    const double x0 = rect.x0 * s, y0 = rect.y0 * s, x1 = rect.x1 * s, y1 = rect.y1 * s;
    MoveTo(rect.x0, rect.y0);
    if (auto* b = builder()) {
        b->LineTo(x1, y0);
        b->LineTo(x1, y1);
        b->LineTo(x0, y1);
        b->LineTo(x0, y0);
        b->MoveTo(x0, y0);
        b->LineTo(x1, y1);
        b->MoveTo(x1, y0);
        b->LineTo(x0, y1);
    }
    EndPath();
}

void CQB_VemoObjectImporterWpc::SetOutline(std::uint32_t, std::uint32_t, std::uint32_t) {}

void CQB_VemoObjectImporterWpc::SetFill(std::uint32_t style, std::uint32_t colour) {
    if (currentObject == nullptr) {
        return;
    }
    // The file stores 0x00BBGGRR, the packing FromColorRef takes.
    currentObject->SetFillColor(CQB_Color::FromColorRef(colour & 0xFFFFFFu));
    if (style == 0) {
        currentObject->SetFillType(kFillColor);
    } else if (style == 5) {
        currentObject->SetFillType(kFillNone);
    }
}

bool CQB_VemoObjectImporterWpc::AddImage(const CQB_Image& image, const CQB_WpcRect& rect) {
    auto* b = builder();
    if (b == nullptr) {
        return false;
    }
    ++imageCounter;
    // The rectangle is in inches, which the picture's size and position take as they are.
    const double k = kUnitScale;
    const double r[4] = {rect.x0 * k, rect.y0 * k, rect.x1 * k, rect.y1 * k};
    if (!b->AddImage(pixels_of(image), r)) {
        notes_.push_back("A picture the file holds could not be placed.");
        return false;
    }
    currentObject = b->Current();
    currentObject->name.Set(image_name(L"").c_str());
    return true;
}

bool CQB_VemoObjectImporterWpc::SetImageFill(const CQB_Image& image, std::uint32_t) {
    auto* b = builder();
    if (b == nullptr || currentObject == nullptr) {
        return false;
    }
    ++imageCounter;
    if (!b->SetImageFill(pixels_of(image))) {
        notes_.push_back("A picture fill the file holds could not be used.");
        return false;
    }
    currentObject->library.Set(image_name(L"grad").c_str());
    return true;
}

void CQB_VemoObjectImporterWpc::AddTextCharacters(const std::vector<CQB_WpcCharacter>& characters) {
    if (characters.empty() || currentGroup == nullptr) {
        return;
    }
    auto owned = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* text = owned.get();
    if (!currentGroup->AdoptChild(std::move(owned))) {
        return;
    }
    for (const CQB_WpcCharacter& c : characters) {
        CQB_VemoFont font;
        if (c.face.empty() || !font.CreateByName(c.face.c_str()) || !(c.pointSize > 0) ||
            c.pointSize > 10000) {
            continue;
        }
        CQB_VemoObjectGlyph glyph;
        CQB_VemoGlyphRequest request;
        request.character = c.code;
        request.font = &font;
        request.size = c.pointSize;
        if (!glyph.LoadOutline(request)) {
            continue;
        }
        // A shape of its own: a glyph takes its size from its text, an outline copy from the file.
        std::unique_ptr<CQB_VemoObject> copy = glyph.CreateOutlineCopy(0, 4);
        if (copy == nullptr) {
            continue;
        }
        copy->RefreshGeometry(0);
        copy->SetSize(std::fabs(c.rect.x1 - c.rect.x0), std::fabs(c.rect.y1 - c.rect.y0));
        copy->SetPosition(c.rect.x0, c.rect.y0);
        copy->ApplyIdentity(kTransformBake);
        copy->FlipVertical(false, 0);
        copy->ApplyIdentity(kTransformBake);
        text->AdoptChild(std::move(copy));
    }
    text->UpdateBoundsDeep(true);
}
