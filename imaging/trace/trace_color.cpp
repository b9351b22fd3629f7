// The colour tracer: a per-pixel palette index is read once, then each enabled colour's ink
// bitmap is traced; objects are made only when the caller takes the group.
#include "imaging/trace/trace_color.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "core/draw/image.h"
#include "core/svg/svg_document.h"
#include "core/svg/svg_elements.h"
#include "core/text/color.h"
#include "document/objects/containers.h"
#include "document/objects/shape_object.h"
#include "geometry/path/path_list.h"

namespace {

std::atomic<TraceLayerMerger*> g_layer_merger{nullptr};

constexpr std::uint16_t kNoEntry = 0xffff;

std::uint32_t entry_colour(const CQB_PaletteEntry& e) {
    return std::uint32_t{e[0]} | (std::uint32_t{e[1]} << 8) | (std::uint32_t{e[2]} << 16);
}

bool is_empty(const CQB_VemoPathList* paths) {
    if (!paths) {
        return true;
    }
    for (const auto& sub : paths->subPaths) {
        if (sub && !sub->nodes.empty()) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<svgtk::CQB_SvgPath> layer_to_svg_path(const CQB_VemoPathList& paths,
                                                      std::uint32_t colour) {
    auto path = std::make_unique<svgtk::CQB_SvgPath>();
    for (const auto& sub : paths.subPaths) {
        if (!sub || sub->nodes.empty()) {
            continue;
        }
        const auto& nodes = sub->nodes;
        path->AddCommand(
            std::make_unique<svgtk::CQB_SvgPathCommandMoveTo>(nodes[0]->x, nodes[0]->y));
        std::size_t i = 1;
        while (i < nodes.size()) {
            if (nodes[i]->IsControl() && i + 2 < nodes.size()) {
                path->AddCommand(std::make_unique<svgtk::CQB_SvgPathCommandCubicCurve>(
                    nodes[i]->x, nodes[i]->y, nodes[i + 1]->x, nodes[i + 1]->y, nodes[i + 2]->x,
                    nodes[i + 2]->y));
                i += 3;
            } else {
                path->AddCommand(
                    std::make_unique<svgtk::CQB_SvgPathCommandLineTo>(nodes[i]->x, nodes[i]->y));
                ++i;
            }
        }
        if (sub->closed) {
            path->AddCommand(std::make_unique<svgtk::CQB_SvgPathCommandClosePath>());
        }
    }
    auto style = std::make_unique<svgtk::CQB_SvgStyle>();
    style->flags = svgtk::CQB_SvgStyle::kFill | svgtk::CQB_SvgStyle::kStroke;
    const svgtk::CQB_SvgStyle::Rgb rgb{static_cast<std::uint8_t>(colour & 0xff),
                                       static_cast<std::uint8_t>((colour >> 8) & 0xff),
                                       static_cast<std::uint8_t>((colour >> 16) & 0xff)};
    style->fillColor = rgb;
    style->strokeColor = rgb;
    path->SetStyle(std::move(style));
    return path;
}

}  // namespace

TraceColorLayer::TraceColorLayer() = default;
TraceColorLayer::~TraceColorLayer() = default;
TraceColorLayer::TraceColorLayer(TraceColorLayer&&) noexcept = default;
TraceColorLayer& TraceColorLayer::operator=(TraceColorLayer&&) noexcept = default;

void SetTraceLayerMerger(TraceLayerMerger* merger) {
    g_layer_merger.store(merger);
}

CQB_TraceBitmap4Color::~CQB_TraceBitmap4Color() = default;

int CQB_TraceBitmap4Color::TraceColors(const CQB_Image& image, const CQB_FilePath& svgPath,
                                       const CQB_TraceParams& params) {
    layers_.clear();
    layerCount_ = 0;
    mergeSkipped_ = false;
    haveGroup_ = false;
    params_ = params;
    resolution_ = params.resolution;
    const bool transparent = image.IsTransparent();
    if (!image.palette || image.palette->empty()) {
        return 3;
    }
    const CQB_Palette& palette = *image.palette;
    const std::size_t entries = std::min<std::size_t>(palette.size(), 256);

    const int bpp = image.bits_per_pixel;
    const std::size_t stride = static_cast<std::size_t>(bpp / 8);
    if (!image.pixels || (bpp != 8 && bpp != 24 && bpp != 32) || image.width > (1u << 30) ||
        image.height > (1u << 30) ||
        std::uint64_t{image.width} * image.height * stride > image.byte_size) {
        return 2;
    }
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    const auto [left, top, right, bottom] = tarnix::imaging::trace_crop(params, width, height);
    const int cw = right - left;
    const int ch = bottom - top;
    if (static_cast<std::uint64_t>(cw) * static_cast<std::uint64_t>(ch) > kTraceMaxPixels) {
        return 2;
    }

    // Entries sharing a colour share the first one's index, so each colour is matched once.
    std::vector<std::uint16_t> canonical(entries, kNoEntry);
    for (std::size_t i = 0; i < entries; ++i) {
        if (!palette[i]) {
            continue;
        }
        canonical[i] = static_cast<std::uint16_t>(i);
        for (std::size_t j = 0; j < i; ++j) {
            if (palette[j] && entry_colour(*palette[j]) == entry_colour(*palette[i])) {
                canonical[i] = static_cast<std::uint16_t>(j);
                break;
            }
        }
    }
    std::unordered_map<std::uint32_t, std::uint16_t> indexOf;
    for (std::size_t i = 0; i < entries; ++i) {
        if (canonical[i] == i) {
            indexOf.emplace(entry_colour(*palette[i]), static_cast<std::uint16_t>(i));
        }
    }
    std::vector<std::uint16_t> grid(static_cast<std::size_t>(cw) * ch, kNoEntry);
    std::uint32_t lastColour = 0;
    std::uint16_t lastIndex = kNoEntry;
    bool haveLast = false;
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            const std::uint8_t* px =
                image.pixels.get() +
                (static_cast<std::size_t>(y + top) * width + static_cast<std::size_t>(x + left)) *
                    stride;
            std::uint32_t colour = 0;
            if (stride == 1) {
                // An 8-bit palette image holds indices; others keep the colour itself.
                if (*px >= entries || !palette[*px]) {
                    grid[static_cast<std::size_t>(y) * cw + x] = kNoEntry;
                    continue;
                }
                colour = entry_colour(*palette[*px]);
            } else {
                colour = std::uint32_t{px[0]} | (std::uint32_t{px[1]} << 8) |
                         (std::uint32_t{px[2]} << 16);
            }
            // Neighbouring pixels mostly share a colour.
            if (!haveLast || colour != lastColour) {
                const auto found = indexOf.find(colour);
                lastIndex = found == indexOf.end() ? kNoEntry : found->second;
                lastColour = colour;
                haveLast = true;
            }
            grid[static_cast<std::size_t>(y) * cw + x] = lastIndex;
        }
    }

    TraceBitmapData ink;
    if (!ink.Allocate(cw, ch)) {
        return 2;
    }
    const std::size_t words = static_cast<std::size_t>(ink.wordsPerRow) * ch;
    for (std::size_t i = 0; i < entries; ++i) {
        if (!params.colourEnabled[i] || !palette[i]) {
            continue;
        }
        TraceColorLayer layer;
        layer.colour = entry_colour(*palette[i]);
        if (!params.accumulateLayers) {
            std::fill(ink.words.get(), ink.words.get() + words, 0UL);
        }
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                if (grid[static_cast<std::size_t>(y) * cw + x] == canonical[i]) {
                    ink.Set(x, y);
                }
            }
        }
        TraceLayer(layer, ink);
        layers_.push_back(std::move(layer));
    }

    // Exactly the layers that traced to nothing go; failed ones stay and are skipped later.
    std::erase_if(layers_,
                  [](const TraceColorLayer& l) { return l.paths && is_empty(l.paths.get()); });

    if (layers_.size() > 1 && params.mergeLayers && !transparent) {
        if (layers_.back().paths) {
            MergeLastLayer();
        } else {
            layers_.pop_back();
        }
    }
    haveGroup_ = true;

    if (params.writeSvg) {
        return WriteSvg(svgPath, width, height);
    }
    return 0;
}

void CQB_TraceBitmap4Color::TraceLayer(TraceColorLayer& layer, const TraceBitmapData& bitmap) {
    if (TraceBitmapToResult(bitmap, params_) != 0) {
        return;
    }
    layer.paths = std::move(result_);
    if (!is_empty(layer.paths.get())) {
        ++layerCount_;
    }
}

void CQB_TraceBitmap4Color::MergeLastLayer() {
    TraceLayerMerger* merger = g_layer_merger.load();
    if (!merger) {
        mergeSkipped_ = true;
        return;
    }
    std::vector<const CQB_VemoPathList*> lower;
    for (std::size_t i = 0; i + 1 < layers_.size(); ++i) {
        if (layers_[i].paths) {
            lower.push_back(layers_[i].paths.get());
        }
    }
    std::unique_ptr<CQB_VemoPathList> merged;
    if (std::unique_ptr<CQB_VemoPathList> outline =
            merger->BuildOffsetOutlines(lower, TraceMergeOutlineSettings{})) {
        merged = merger->Intersect(*layers_.back().paths, *outline, kMergeIntersectFlags);
    }
    if (!merged || is_empty(merged.get())) {
        layers_.pop_back();
        --layerCount_;
        return;
    }
    layers_.back().paths = std::move(merged);
}

int CQB_TraceBitmap4Color::WriteSvg(const CQB_FilePath& path, int width, int height) const {
    svgtk::CQB_SvgDocument document;
    svgtk::CQB_SvgHeader header;
    header.flags = svgtk::CQB_SvgHeader::kFlagX | svgtk::CQB_SvgHeader::kFlagY |
                   svgtk::CQB_SvgHeader::kFlagWidth | svgtk::CQB_SvgHeader::kFlagHeight;
    header.width = width;
    header.height = height;
    header.scale = 1.0;
    header.unit = svgtk::CQB_SvgHeader::kUnitPixels;
    if (!document.Save(path, header)) {
        return 4;
    }
    svgtk::CQB_SvgGroup group;
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        if (it->paths) {
            group.AddChild(layer_to_svg_path(*it->paths, it->colour));
        }
    }
    group.Write(document);
    return document.Close() ? 0 : 4;
}

std::unique_ptr<CQB_VemoObjectGroup> CQB_TraceBitmap4Color::TakeGroup() {
    if (!haveGroup_) {
        return nullptr;
    }
    haveGroup_ = false;
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    int position = 0;
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        if (!it->paths) {
            continue;
        }
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        for (auto& slot : it->paths->subPaths) {
            shape->GetPathList()->AddSubPath(std::unique_ptr<CQB_VemoSubPath>(slot.release()));
        }
        it->paths.reset();
        shape->UpdateBoundsFromPaths();
        shape->SetFillType(1);
        shape->SetStrokeType(1);
        const CQB_Color colour = CQB_Color::FromColorRef(it->colour);
        shape->SetFillColor(colour);
        shape->SetStrokeColor(colour);
        char name[16];
        std::snprintf(name, sizeof name, "%d", ++position);
        const std::wstring wide(name, name + std::char_traits<char>::length(name));
        shape->name.Set(wide.c_str());
        group->AdoptChild(std::move(shape));
    }
    group->UpdateBoundsFromChildren();
    return group;
}
