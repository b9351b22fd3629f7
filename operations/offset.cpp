// Offsets through the Clipper adapter, with the merged polygons cached between distances.
#include "operations/offset.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "document/fills/image_object.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "imaging/filters/black_white.h"
#include "imaging/trace/trace_bitmap.h"
#include "operations/clipper_adapter.h"
#include "operations/object_services.h"
#include "operations/render_trace.h"

namespace tarnix::operations {

struct OffsetPolygons {
    IntPolygons closed;
    IntPolygons open;
};

}  // namespace tarnix::operations

namespace {

constexpr std::uint32_t kPreviewSelector = 4;

CQB_VemoClipperOptions clipping_options(const CQB_VemoOffsetSettings& settings) {
    CQB_VemoClipperOptions options;
    options.joinType = settings.join;
    options.miterLimit = settings.miterLimit;
    options.offsetDistance = settings.distance;
    options.tolerance = settings.tolerance;
    options.smoothResult = settings.smooth;
    options.dropContained = settings.outerOutlinesOnly;
    options.closedAsPolygons = 1;
    options.offsetMode = 0;
    options.skipHidden = settings.skipHidden;
    options.skipLocked = settings.skipLocked;
    options.pathListSelector = tarnix::operations::kSelectNormal;
    return options;
}

CQB_Color rgb(double red, double green, double blue) {
    CQB_Color color;
    color.SetRgb(red, green, blue);
    color.alpha = 1;
    return color;
}

}  // namespace

CQB_VemoOffsetPreview::CQB_VemoOffsetPreview() = default;
CQB_VemoOffsetPreview::~CQB_VemoOffsetPreview() = default;

CQB_VemoObjectUtilsOffset::CQB_VemoObjectUtilsOffset() = default;

CQB_VemoObjectUtilsOffset::~CQB_VemoObjectUtilsOffset() {
    ClearPreviews();
}

CQB_VemoObjectUtilsBase::ObjectList CQB_VemoObjectUtilsOffset::usable_leaves(
    const CQB_VemoOffsetSettings& settings) {
    ObjectList leaves;
    const std::uint32_t flags =
        (settings.skipHidden ? kSkipHidden : 0u) | (settings.skipLocked ? kSkipLocked : 0u);
    CollectLeafDescendants(&leaves, flags);
    std::erase_if(leaves, [](CQB_VemoObject* leaf) { return leaf->kind == kKindImage; });
    return leaves;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsOffset::BuildOffsetOutlines(
    const CQB_VemoOffsetSettings& settings) {
    CQB_VemoClipperOptions options = clipping_options(settings);
    if (changed || settings.traceImages || !merged) {
        ObjectList leaves;
        const std::uint32_t flags =
            (settings.skipHidden ? kSkipHidden : 0u) | (settings.skipLocked ? kSkipLocked : 0u);
        CollectLeafDescendants(&leaves, flags);
        ObjectList images;
        for (CQB_VemoObject* leaf : leaves) {
            if (leaf->kind == kKindImage) {
                images.push_back(leaf);
            }
        }
        std::erase_if(leaves, [](CQB_VemoObject* leaf) { return leaf->kind == kKindImage; });
        std::vector<std::unique_ptr<CQB_VemoObject>> temporaries;
        if (settings.traceImages) {
            for (CQB_VemoObject* image : images) {
                if (std::unique_ptr<CQB_VemoObject> traced = TraceObjectOutline(image, settings)) {
                    leaves.push_back(traced.get());
                    temporaries.push_back(std::move(traced));
                }
            }
        }
        merged = std::make_unique<tarnix::operations::OffsetPolygons>();
        ClipperMergeObjectsToPolygons(leaves, options, &merged->closed, &merged->open);
        ++merge_count_;
        changed = 0;
    }
    std::unique_ptr<CQB_VemoObject> shape =
        ClipperOffsetPolygonsToShape(merged->closed, merged->open, options);
    if (!shape) {
        return nullptr;
    }
    const CQB_Color grey = rgb(136.0 / 255, 136.0 / 255, 136.0 / 255);
    shape->SetFillType(kFillColor);
    shape->SetFillColor(grey);
    shape->SetStrokeType(kStrokeColor);
    shape->SetStrokeColor(grey);
    return shape;
}

bool CQB_VemoObjectUtilsOffset::BuildPreviews(const CQB_VemoOffsetSettings& settings) {
    CQB_VemoClipperOptions options = clipping_options(settings);
    options.pathListSelector = kPreviewSelector;
    if (changed) {
        ClearPreviews();
        for (CQB_VemoObject* leaf : usable_leaves(settings)) {
            const CQB_VemoPathList* list = leaf->GetEffectivePathList(kPreviewSelector);
            if (list == nullptr) {
                continue;
            }
            auto record = std::make_unique<CQB_VemoOffsetPreview>();
            record->source = leaf;
            record->polygons = std::make_unique<tarnix::operations::OffsetPolygons>();
            ClipperMergeObjectsToPolygons({leaf}, options, &record->polygons->closed,
                                          &record->polygons->open);
            previews[list] = std::move(record);
        }
        changed = 0;
    }
    for (auto& [list, record] : previews) {
        record->outline =
            ClipperOffsetPolygonsToShape(record->polygons->closed, record->polygons->open, options);
        if (record->outline) {
            record->outline->SetFillType(kFillNone);
            record->outline->SetStrokeColor(rgb(0, 0, 0));
        }
    }
    return true;
}

void CQB_VemoObjectUtilsOffset::ApplyPreviews() {
    std::vector<std::pair<CQB_VemoObject*, std::unique_ptr<CQB_VemoObject>>> text_groups;
    auto group_of = [&](CQB_VemoObject* text) {
        for (auto& [known, group] : text_groups) {
            if (known == text) {
                return group.get();
            }
        }
        auto group = tarnix::operations::new_group();
        text->CopyAttributesTo(group.get(), kAttrNames | kAttrState);
        text_groups.emplace_back(text, std::move(group));
        return text_groups.back().second.get();
    };
    for (auto& [list, record] : previews) {
        CQB_VemoObject* owner = record->source;
        if (owner == nullptr) {
            continue;
        }
        if (owner->kind == kKindGlyph && owner->parent != nullptr &&
            owner->parent->kind == kKindText) {
            CQB_VemoObject* group = group_of(owner->parent);
            if (record->outline) {
                auto shape = tarnix::operations::new_shape();
                tarnix::operations::append_path_copies(&record->outline->path_list, shape.get(),
                                                       false);
                owner->CopyAttributesTo(shape.get(), 0xffff);
                group->AdoptChild(std::move(shape));
            }
            continue;
        }
        owner->path_list.Clear();
        if (record->outline) {
            tarnix::operations::append_path_copies(&record->outline->path_list, owner, false);
            owner->MarkModified();
        } else if (tarnix::operations::delete_from_parent(owner)) {
            record->source = nullptr;
        }
    }
    for (auto& [text, group] : text_groups) {
        CQB_VemoObject* parent = text->parent;
        if (parent == nullptr) {
            continue;
        }
        CQB_VemoObject* replacement = group.get();
        if (parent->ReplaceChild(text, replacement)) {
            group.release();
            for (auto& [key, record] : previews) {
                if (record->source != nullptr && record->source->parent == text) {
                    record->source = nullptr;
                }
            }
            std::unique_ptr<CQB_VemoObject> gone(text);
        }
    }
}

void CQB_VemoObjectUtilsOffset::ClearPreviews() {
    previews.clear();
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsOffset::BuildObjectOutline(
    CQB_VemoObject* object, const CQB_VemoOffsetSettings& settings) {
    AddObject(object, 0);
    CQB_VemoClipperOptions options = clipping_options(settings);
    options.evenFlattening = 1;
    std::unique_ptr<CQB_VemoObject> shape = ClipperOffsetObject(object, options);
    DestroyClipperPolygonLists(&options);
    return shape;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsOffset::TraceObjectOutline(
    CQB_VemoObject* object, const CQB_VemoOffsetSettings& settings) {
    auto* image = dynamic_cast<CQB_VemoObjectImage*>(object);
    if (image == nullptr) {
        return nullptr;
    }
    double x = 0, y = 0;
    image->GetPosition(&x, &y);
    // The rendering goes to the tracer in memory, at the 72 dots per inch a written and
    // re-read picture would have.
    std::unique_ptr<CQB_Image> rendered;
    {
        CQB_DrawContext ctx;
        if (!tarnix::operations::RenderAtOwnResolution(*image, ctx)) {
            return nullptr;
        }
        rendered = ctx.ToImage();
        ctx.Release();
    }
    if (!rendered || !rendered->pixels) {
        return nullptr;
    }
    CQB_Image mask;
    mask.width = rendered->width;
    mask.height = rendered->height;
    mask.bits_per_pixel = 8;
    mask.byte_size = rendered->width * rendered->height;
    mask.pixels.reset(new (std::nothrow) std::uint8_t[mask.byte_size]());
    if (!mask.pixels) {
        return nullptr;
    }
    CQB_ImageFilterBlackWhite blackWhite;
    blackWhite.SetThreshold(std::clamp(settings.threshold, 0, 255));
    if (!blackWhite.ApplyTo(*rendered, mask)) {
        return nullptr;
    }
    CQB_TraceParams params;
    SetTraceParamDefaults(params);
    if (settings.threshold <= 255) {
        params.threshold = settings.threshold / 255.0;
    }
    if (settings.corner <= 100) {
        params.alphaMax = settings.corner / 100.0 * 1.333;
    }
    if (settings.speckle <= 100) {
        params.turdSize = settings.speckle;
    }
    CQB_TraceBitmap4 tracer;
    if (tracer.Trace(mask.pixels.get(), static_cast<int>(mask.width), static_cast<int>(mask.height),
                     8, static_cast<int>(mask.width), CQB_FilePath(), params) != 0) {
        return nullptr;
    }
    std::unique_ptr<CQB_VemoObjectShape> shape = tracer.TakeShape();
    if (!shape) {
        return nullptr;
    }
    const double stored = rendered->resolution_x > 0 ? rendered->resolution_x : 72.0;
    const double storedY = rendered->resolution_y > 0 ? rendered->resolution_y : 72.0;
    CQB_Matrix3x3 place = tarnix::geometry::scaling(1.3333333333333333 / (stored / 72),
                                                    1.3333333333333333 / (storedY / 72));
    place.Multiply(
        tarnix::geometry::translation(x * kInternalUnitsPerInch, y * kInternalUnitsPerInch));
    shape->TransformPaths(place, kTransformKeep);
    return shape;
}
