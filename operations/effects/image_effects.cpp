// The image effects: the source records, the shared filter run and the four effects' filters.
#include "operations/effects/image_effects.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "document/fills/image_object.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/selection_list.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/path_list.h"
#include "imaging/filters/black_white.h"
#include "imaging/filters/brightness_contrast.h"

namespace {

CQB_VemoObjectImage* as_image(CQB_VemoObject* object) {
    if (object == nullptr || object->kind != kKindImage) {
        return nullptr;
    }
    return dynamic_cast<CQB_VemoObjectImage*>(object);
}

// A target of the loaded image's size and depth whose every byte starts at 0, so that no
// filter outcome can expose uninitialised memory; null when it cannot be had.
std::unique_ptr<CQB_Image> zeroed_like(const CQB_Image& loaded) {
    const std::uint64_t bytes =
        std::uint64_t(loaded.width) * loaded.height * loaded.bits_per_pixel / 8;
    if (loaded.width == 0 || loaded.height == 0 || bytes == 0 || bytes > 0xFFFFFFFFull) {
        return nullptr;
    }
    auto target = std::make_unique<CQB_Image>();
    target->pixels.reset(new (std::nothrow) std::uint8_t[bytes]());
    if (target->pixels == nullptr) {
        return nullptr;
    }
    target->width = loaded.width;
    target->height = loaded.height;
    target->bits_per_pixel = loaded.bits_per_pixel;
    target->byte_size = static_cast<std::uint32_t>(bytes);
    target->resolution_x = loaded.resolution_x;
    target->resolution_y = loaded.resolution_y;
    return target;
}

// The black-and-white filter's dither method for a halftone kernel.
int diffusion_method(int kernel) {
    switch (kernel) {
        case CQB_VemoImageFxHalftoneSettings::kFloyd:
            return CQB_ImageFilterDitherBase::kFloydSteinberg;
        case CQB_VemoImageFxHalftoneSettings::kStucki:
            return CQB_ImageFilterDitherBase::kStucki;
        case CQB_VemoImageFxHalftoneSettings::kJarvis:
            return CQB_ImageFilterDitherBase::kJarvis;
        default:
            return -1;
    }
}

}  // namespace

CQB_VemoImageFxSource::CQB_VemoImageFxSource() = default;
CQB_VemoImageFxSource::~CQB_VemoImageFxSource() = default;

// ---- the base ----

CQB_VemoImageFx::~CQB_VemoImageFx() {
    ClearRecords();
}

bool CQB_VemoImageFx::SetSource(CQB_VemoSelectionList* selection, int) {
    if (selection == nullptr) {
        return true;
    }
    for (CQB_VemoObject* object : selection->objects) {
        AddImageSources(object);
    }
    return true;
}

void CQB_VemoImageFx::AddImageSources(CQB_VemoObject* object) {
    if (object == nullptr) {
        return;
    }
    if (as_image(object) != nullptr) {
        add_source(object);
        return;
    }
    for (const auto& child : object->children) {
        AddImageSources(child.get());
    }
}

void CQB_VemoImageFx::add_source(CQB_VemoObject* object) {
    const Box& b = object->GetBounds();
    const Box inches{b.x1 / kInternalUnitsPerInch, b.y1 / kInternalUnitsPerInch,
                     b.x2 / kInternalUnitsPerInch, b.y2 / kInternalUnitsPerInch};
    if (sources.empty()) {
        sourceBox = inches;
    } else {
        sourceBox.x1 = std::min(sourceBox.x1, inches.x1);
        sourceBox.y1 = std::min(sourceBox.y1, inches.y1);
        sourceBox.x2 = std::max(sourceBox.x2, inches.x2);
        sourceBox.y2 = std::max(sourceBox.y2, inches.y2);
    }
    auto record = std::make_unique<CQB_VemoImageFxSource>();
    for (Record& entry : sources) {
        if (entry.first == object) {
            entry.second = std::move(record);
            return;
        }
    }
    sources.emplace_back(object, std::move(record));
}

CQB_VemoImageFxSource* CQB_VemoImageFx::FindRecord(const CQB_VemoObject* object) const {
    for (const Record& entry : sources) {
        if (entry.first == object) {
            return entry.second.get();
        }
    }
    return nullptr;
}

bool CQB_VemoImageFx::Compute() {
    return true;
}

bool CQB_VemoImageFx::SmoothResults() {
    for (Record& entry : sources) {
        if (entry.second->resultOutline) {
            entry.second->resultOutline->FitCurves();
        }
    }
    return true;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoImageFx::BuildPreviewGroup(std::uint32_t) {
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    for (Record& entry : sources) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        if (entry.second->resultOutline) {
            shape->path_list.AppendCopiesFrom(entry.second->resultOutline.get(), 0);
        }
        group->AdoptChild(std::move(shape));
    }
    return group;
}

bool CQB_VemoImageFx::Apply(void*) {
    for (Record& entry : sources) {
        CQB_VemoObjectImage* image = as_image(entry.first);
        if (image != nullptr && entry.second->filteredImage && !entry.second->reduced) {
            // New pixels lay the outline out again from the kept transform, which a move that
            // did not keep itself (a placed import) is missing: the picture stays where it is
            // drawn.
            const CQB_Matrix3x3 drawn = image->image_matrix;
            image->SetImage(*entry.second->filteredImage, IMAGE_KEEP_COPIES);
            image->transform = drawn;
            image->TransformPaths(CQB_Matrix3x3{}, kTransformKeep);
        }
    }
    return true;
}

void CQB_VemoImageFx::RemoveEmptyContainers(CQB_VemoObject* object) {
    if (object != nullptr) {
        object->DeleteEmptyContainers(true);
    }
}

void CQB_VemoImageFx::OnShapeCreated(CQB_VemoObjectShape*) {}

void CQB_VemoImageFx::OnApplied(CQB_VemoPage*) {}

void CQB_VemoImageFx::DrawPreview(CQB_DrawContext& drawContext) {
    for (Record& entry : sources) {
        CQB_VemoObject* shown =
            entry.second->previewObject
                ? static_cast<CQB_VemoObject*>(entry.second->previewObject.get())
                : entry.first;
        shown->Draw(drawContext, 0, nullptr, nullptr);
    }
}

void CQB_VemoImageFx::ClearPreviews() {
    for (Record& entry : sources) {
        entry.second->previewObject.reset();
        entry.second->filteredImage.reset();
        entry.second->resultOutline.reset();
        entry.second->reduced = false;
    }
}

void CQB_VemoImageFx::ClearRecords() {
    ClearPreviews();
    sources.clear();
}

bool CQB_VemoImageFx::ApplyFilter(CQB_VemoObject*, CQB_VemoImageFxSource*) {
    return false;
}

bool CQB_VemoImageFx::run_filter(CQB_VemoObject* source, CQB_VemoImageFxSource* record,
                                 const Filter& filter) {
    CQB_VemoObjectImage* image = as_image(source);
    if (image == nullptr || record == nullptr) {
        return false;
    }
    // Each change of a setting filters again: the reduced copy for this preview scale is kept
    // so that the full picture is decoded and resampled once, not on every change.
    CQB_Image full;
    const CQB_Image* input = &full;
    bool reduced = false;
    if (previewScale > 0 && record->reducedSource && record->reducedScale == previewScale) {
        input = record->reducedSource.get();
        reduced = true;
    } else {
        record->reducedSource.reset();
        if (!image->LoadSourceBitmap(full) || full.pixels == nullptr) {
            return false;
        }
        record->fullWidth = full.width;
        record->fullHeight = full.height;
        reduced = reduce_for_preview(*image, full);
        if (reduced) {
            auto kept = std::make_unique<CQB_Image>();
            if (kept->CopyPixelsFrom(full)) {
                record->reducedSource = std::move(kept);
                record->reducedScale = previewScale;
            }
        }
    }
    const CQB_Image& loaded = *input;
    std::unique_ptr<CQB_Image> target = zeroed_like(loaded);
    if (!target || !filter(loaded, *target)) {
        return false;
    }
    auto preview = std::make_unique<CQB_VemoObjectImage>();
    preview->SetImage(*target, IMAGE_DIRECT_SURFACE);
    if (reduced) {
        // The copy's fewer pixels cover the same outline as the full picture's: the stretch is
        // kept so that the placing below comes after it.
        preview->StretchBy(double(record->fullWidth) / target->width,
                           double(record->fullHeight) / target->height, kTransformKeep);
    }
    // Where the source is drawn: a move that did not keep its transform is only in this.
    preview->TransformPaths(image->image_matrix, 0);
    record->filteredImage = std::move(target);
    record->previewObject = std::move(preview);
    record->reduced = reduced;
    return true;
}

bool CQB_VemoImageFx::reduce_for_preview(const CQB_VemoObject& image, CQB_Image& loaded) const {
    if (!(previewScale > 0) || !std::isfinite(previewScale) || loaded.width == 0 ||
        loaded.height == 0) {
        return false;
    }
    const Box& b = image.GetBounds();
    // The larger of the two ratios keeps every shown pixel's detail along both axes.
    const double factor = std::max((b.x2 - b.x1) * previewScale / loaded.width,
                                   (b.y2 - b.y1) * previewScale / loaded.height);
    if (!(factor < 1) || !(factor > 0)) {
        return false;
    }
    const int width = std::max(1, static_cast<int>(std::ceil(loaded.width * factor)));
    const int height = std::max(1, static_cast<int>(std::ceil(loaded.height * factor)));
    if (std::uint32_t(width) >= loaded.width && std::uint32_t(height) >= loaded.height) {
        return false;
    }
    // Palette indices cannot be averaged; such a picture, or one Resize refuses (it is then
    // left as it was), is filtered whole.
    const bool averaged = loaded.bits_per_pixel == 24 || loaded.bits_per_pixel == 32 ||
                          (loaded.bits_per_pixel == 8 && loaded.palette == nullptr);
    if (!averaged || !loaded.Resize(width, height, false)) {
        return false;
    }
    return true;
}

bool CQB_VemoImageFx::compute_all() {
    ClearPreviews();
    for (Record& entry : sources) {
        if (as_image(entry.first) != nullptr) {
            ApplyFilter(entry.first, entry.second.get());
        }
    }
    return true;
}

// ---- black and white ----

bool CQB_VemoImageFxBlackWhite::ApplyFilter(CQB_VemoObject* source, CQB_VemoImageFxSource* record) {
    return run_filter(source, record, [this](const CQB_Image& in, CQB_Image& out) {
        CQB_ImageFilterBlackWhite filter;
        filter.SetThreshold(settings.threshold);
        filter.SetMethod(settings.ditherMethod);
        filter.SetMatrixSize(settings.ditherSize);
        filter.SetPattern(settings.ditherPattern);
        return filter.ApplyTo(in, out);
    });
}

// ---- brightness and contrast ----

bool CQB_VemoImageFxBrightness::ApplyFilter(CQB_VemoObject* source, CQB_VemoImageFxSource* record) {
    return run_filter(source, record, [this](const CQB_Image& in, CQB_Image& out) {
        CQB_ImageFilterBrightness filter;
        filter.name = L"Brightness/Contrast";
        filter.SetBrightness(std::clamp(settings.brightness, CQB_ImageFilterBrightness::kMin,
                                        CQB_ImageFilterBrightness::kMax));
        filter.SetContrast(std::clamp(settings.contrast, CQB_ImageFilterBrightness::kMin,
                                      CQB_ImageFilterBrightness::kMax));
        return filter.ApplyTo(in, out);
    });
}

// ---- grayscale ----

bool CQB_VemoImageFxGrayscale::ApplyFilter(CQB_VemoObject* source, CQB_VemoImageFxSource* record) {
    return run_filter(source, record, [this](const CQB_Image& in, CQB_Image& out) {
        CQB_ImageFilterGrayscale filter;
        filter.gray_method = settings.method;
        filter.gray_levels = settings.levels;
        filter.SetMethod(settings.ditherMethod);
        filter.SetMatrixSize(settings.ditherSize);
        filter.SetPattern(settings.ditherPattern);
        return filter.ApplyTo(in, out);
    });
}

// ---- halftone ----

bool CQB_VemoImageFxHalftone::ApplyFilter(CQB_VemoObject* source, CQB_VemoImageFxSource* record) {
    int method = -1;
    if (settings.mode == CQB_VemoImageFxHalftoneSettings::kDithering) {
        method = CQB_ImageFilterDitherBase::kOrdered;
    } else if (settings.mode == CQB_VemoImageFxHalftoneSettings::kErrorDiffusion) {
        method = diffusion_method(settings.kernel);
    }
    if (method < 0) {
        return false;
    }
    return run_filter(source, record, [this, method](const CQB_Image& in, CQB_Image& out) {
        CQB_ImageFilterBlackWhite filter;
        filter.SetThreshold(kThreshold);
        filter.SetMethod(method);
        filter.SetMatrixSize(settings.size);
        filter.SetPattern(settings.pattern);
        return filter.ApplyTo(in, out);
    });
}
