// The cut preview's roll cutter picture: layout of the five parts and their drawing.
#include "ui/cutting/preview/cutter_picture.h"

#include <cairo.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "core/draw/draw_context.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/page/selection_list.h"
#include "document/page/selection_transforms.h"
#include "formats/svg/svg_importer.h"
#include "framework/dialogs/dialog.h"
#include "platform/res/resource_pack.h"
#include "platform/win/dialog.h"

namespace {

// Far more than any artwork inflates to; a larger one is refused.
constexpr std::size_t kMaxArtworkBytes = 4u << 20;
// Mat extents beyond this many inches lay out as this one.
constexpr double kMaxExtent = 100000;

int origin_corner_of_current_cutter() {
    CQB_VemoCutterRegistry* registry = FindCutterRegistry(0);
    const CQB_VemoCutter* cutter = registry ? registry->GetCurrentCutter() : nullptr;
    return cutter ? cutter->GetOriginCorner() : 3;
}

}  // namespace

namespace tarnix::ui {

bool gunzip_bytes(const std::vector<std::uint8_t>& compressed, std::size_t limit,
                  std::vector<std::uint8_t>* out) {
    out->clear();
    if (compressed.empty() || compressed.size() > UINT32_MAX) {
        return false;
    }
    z_stream stream{};
    // 16 + window bits: a gzip header, not a zlib one.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        return false;
    }
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::uint8_t block[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = block;
        stream.avail_out = sizeof block;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            break;
        }
        const std::size_t made = sizeof block - stream.avail_out;
        if (out->size() + made > limit) {
            status = Z_MEM_ERROR;
            break;
        }
        out->insert(out->end(), block, block + made);
        if (made == 0 && stream.avail_in == 0 && status == Z_OK) {
            status = Z_DATA_ERROR;  // truncated
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        out->clear();
        return false;
    }
    return true;
}

}  // namespace tarnix::ui

// ---- CQB_VemoControlCutPreview_Hpgl --------------------------------------------------------------

CQB_VemoControlCutPreview_Hpgl::CQB_VemoControlCutPreview_Hpgl() = default;
CQB_VemoControlCutPreview_Hpgl::~CQB_VemoControlCutPreview_Hpgl() = default;

double CQB_VemoControlCutPreview_Hpgl::RailLength(double extent) {
    if (!(extent > 0)) {
        extent = 0;
    }
    const int feet = static_cast<int>((std::min(extent, kMaxExtent) + 11) / 12);
    return std::max(12.0 * feet, 12.0) + 1;
}

double CQB_VemoControlCutPreview_Hpgl::width(Part part) const {
    return parts[part] ? parts[part]->GetWidth() : 0;
}

double CQB_VemoControlCutPreview_Hpgl::height(Part part) const {
    return parts[part] ? parts[part]->GetHeight() : 0;
}

double CQB_VemoControlCutPreview_Hpgl::left(Part part) const {
    return parts[part] ? parts[part]->GetLeft() : 0;
}

double CQB_VemoControlCutPreview_Hpgl::top(Part part) const {
    return parts[part] ? parts[part]->GetTop() : 0;
}

void CQB_VemoControlCutPreview_Hpgl::PlaceParts(double rail_length) {
    rail_start_x = left(kLeftEnd) + width(kLeftEnd);
    if (CQB_VemoObject* rail = parts[kRail].get()) {
        rail->SetKeepAspectRatio(false);
        rail->SetWidth(rail_length);
        rail->SetPosition(rail_start_x, top(kLeftEnd) + kRailDrop);
    }
    mat_offset_x = width(kLeftEnd);
    mat_offset_y = height(kRail);
    right_end_width = width(kRightEnd);
    rail_end_x = width(kRail) + rail_start_x;
    if (CQB_VemoObject* right = parts[kRightEnd].get()) {
        right->SetPosition(rail_end_x, top(kLeftEnd));
    }
    if (CQB_VemoObject* carriage = parts[kCarriage].get()) {
        // Centred on the rail, a little way in from its end.
        carriage->SetPosition(rail_end_x - width(kCarriage) - kCarriageInset,
                              top(kRail) + height(kRail) * 0.5 - height(kCarriage) * 0.5);
    }
    if (CQB_VemoObject* base = parts[kBase].get()) {
        base->SetKeepAspectRatio(false);
        base->SetWidth(rail_length);
        base->SetPosition(rail_start_x, top(kLeftEnd));
    }
}

void CQB_VemoControlCutPreview_Hpgl::collect(CQB_VemoSelectionList& selection) const {
    for (const auto& part : parts) {
        if (part && part->IsVisible()) {
            selection.objects.push_back(part.get());
        }
    }
}

void CQB_VemoControlCutPreview_Hpgl::turn_quarter(CQB_VemoSelectionList& selection) {
    tarnix::geometry::Box box;
    if (!selection.GetBounds(&box, false)) {
        return;
    }
    const double cx = (box.x1 + box.x2) / 2 / kInternalUnitsPerInch;
    const double cy = (box.y1 + box.y2) / 2 / kInternalUnitsPerInch;
    for (CQB_VemoObject* part : selection.objects) {
        part->SetRotationCenter(cx, cy);
    }
    tarnix::document::Rotate(selection, 90);
}

bool CQB_VemoControlCutPreview_Hpgl::LayoutForMat(CQB_VemoDocument* document, double a, double b) {
    const int orientation = document ? document->orientation : 1;
    if (orientation == 1) {
        mat_width = a;
        mat_height = b;
    } else {
        mat_width = b;
        mat_height = a;
    }
    LoadParts(document);
    CQB_VemoSelectionList selection(nullptr);
    collect(selection);
    const int corner = origin_corner_of_current_cutter();
    if (orientation == 1) {
        if (corner == 0) {
            tarnix::document::MoveTo(selection, 0, 0);
            mat_offset_y = height(kRail);
            mat_offset_x = width(kLeftEnd);
        } else {
            // Toward the mat's bottom edge.
            tarnix::document::MoveTo(selection, 0, mat_height - height(kRail));
            mat_offset_x = width(kLeftEnd) + kCornerGap;
            mat_offset_y = 0;
        }
        right_end_width = width(kRightEnd);
    } else if (orientation == 0) {
        turn_quarter(selection);
        if (corner == 0) {
            tarnix::document::MoveTo(selection, 0, 0);
            mat_offset_x = mat_offset_y;
            mat_offset_y = width(kRightEnd) + width(kRail);
        } else {
            // Toward the mat's right edge.
            tarnix::document::MoveTo(selection, mat_width - width(kRail), 0);
            mat_offset_x = 0;
            mat_offset_y = height(kRightEnd) + kCornerGap;
        }
    }
    return true;
}

bool CQB_VemoControlCutPreview_Hpgl::LayoutFromDocument(CQB_VemoDocument* document) {
    const double w = document ? document->mat_width / 1000.0 : 0;
    const double h = document ? document->mat_height / 1000.0 : 0;
    const int orientation = document ? document->orientation : 1;
    mat_width = orientation == 0 ? w : h;
    mat_height = orientation == 0 ? h : w;
    LoadParts(document);
    CQB_VemoSelectionList selection(nullptr);
    collect(selection);
    if (orientation == 1) {
        tarnix::document::MoveTo(selection, 0, w - height(kRail));
        mat_offset_x = rail_end_x - h;
        mat_offset_y = 0;
        right_end_width = width(kRightEnd);
    } else if (orientation == 0) {
        turn_quarter(selection);
        tarnix::document::MoveTo(selection, w - width(kRail), 0);
        mat_offset_y = mat_offset_x;
        mat_offset_x = 0;
    }
    return true;
}

void CQB_VemoControlCutPreview_Hpgl::draw_part(Part part, CQB_DrawContext& context,
                                               std::uint32_t flags) {
    if (parts[part]) {
        parts[part]->Draw(context, flags, nullptr, nullptr);
    }
}

void CQB_VemoControlCutPreview_Hpgl::Draw(CQB_DrawContext& context) {
    if (context.cr) {
        cairo_save(context.cr);
    }
    draw_part(kLeftEnd, context, kPreviewDrawFlags);
    draw_part(kRightEnd, context, kPreviewDrawFlags);
    // Rail and carriage lie over the design: fainter, so the design shows through.
    const double saved = g_fill_opacity;
    g_fill_opacity = kRailOpacity;
    draw_part(kRail, context, kPreviewDrawFlags);
    draw_part(kCarriage, context, kPreviewDrawFlags);
    g_fill_opacity = saved;
    if (context.cr) {
        cairo_restore(context.cr);
    }
}

void CQB_VemoControlCutPreview_Hpgl::DrawUnderMat(CQB_DrawContext& context) {
    draw_part(kBase, context, kBaseDrawFlags);
}

double CQB_VemoControlCutPreview_Hpgl::GetTotalWidth() const {
    return width(kLeftEnd) + width(kRail) + width(kRightEnd);
}

double CQB_VemoControlCutPreview_Hpgl::GetBodyHeight() const {
    return height(kLeftEnd);
}

// ---- CQB_VemoControlCutPreview_USCutter ----------------------------------------------------------

CQB_VemoControlCutPreview_USCutter::CQB_VemoControlCutPreview_USCutter() = default;
CQB_VemoControlCutPreview_USCutter::~CQB_VemoControlCutPreview_USCutter() = default;

bool CQB_VemoControlCutPreview_USCutter::FindArtwork(int id,
                                                     std::vector<std::uint8_t>* compressed) const {
    for (::win::HINSTANCE module : {CQB_Dialog::LanguageModule(), tarnix::platform::program_module()}) {
        const tarnix::res::ResourcePack* pack = tarnix::platform::resource_module_pack(module);
        if (!pack) {
            continue;
        }
        bool found = false;
        std::span<const std::uint8_t> data =
            pack->find({0, "SVGZ"}, static_cast<std::uint32_t>(id), &found);
        if (found) {
            compressed->assign(data.begin(), data.end());
            return true;
        }
    }
    return false;
}

void CQB_VemoControlCutPreview_USCutter::import_artworks() {
    imported_ = true;
    ++imports_;
    CQB_VemoObjectImporterSvg importer;
    for (int i = 0; i < kPartCount; ++i) {
        const int id = kFirstArtworkId + i;
        std::vector<std::uint8_t> compressed;
        std::vector<std::uint8_t> text;
        if (FindArtwork(id, &compressed) && tarnix::ui::gunzip_bytes(compressed, kMaxArtworkBytes,
                                                                     &text)) {
            artworks_[i] = importer.ImportFromMemory(reinterpret_cast<const char*>(text.data()),
                                                     static_cast<int>(text.size()),
                                                     CQB_VemoObjectImporterSvg::kUnits72);
        }
        if (!artworks_[i]) {
            // The picture goes on without the part; said once per picture.
            std::fprintf(stderr, "cutter picture: artwork %d is missing or does not import\n", id);
        }
    }
}

bool CQB_VemoControlCutPreview_USCutter::LoadParts(CQB_VemoDocument* document) {
    const int orientation = document ? document->orientation : 1;
    const double rail = RailLength(orientation != 0 ? mat_width : mat_height);
    if (!imported_) {
        import_artworks();
    }
    for (int i = 0; i < kPartCount; ++i) {
        parts[i] = artworks_[i] ? artworks_[i]->Duplicate(kCopyGeometry, 0xFFFF) : nullptr;
    }
    PlaceParts(rail);
    return true;
}
