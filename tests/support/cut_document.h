// The cut rig's design: one page on a 12 x 12 inch mat with a 2 inch square stroked red at
// (1, 1) and a 1 inch circle stroked blue at (4, 1) inches; a tiled variant (two tile columns)
// and a variant with the two shapes on two layers, each with its own material preset.
#pragma once

#include <memory>

#include "cutting/catalogue/material_preset.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "geometry/kit/box.h"
#include "geometry/path/sub_path.h"

namespace tarnix::test {

enum class CutDocumentKind { Plain, Tiled, TwoPresets };

inline constexpr double kCutDocumentInch = 96.0;

inline CQB_Color cut_colour(double r, double g, double b) {
    CQB_Color colour;
    colour.SetRgb(r, g, b);
    return colour;
}

// A shape without fill, stroked in the colour (cut by colour).
inline std::unique_ptr<CQB_VemoObjectShape> stroked_shape(const CQB_Color& colour) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->SetFillType(kFillNone);
    shape->SetStrokeType(kStrokeColor);
    shape->SetStrokeColor(colour);
    return shape;
}

inline std::unique_ptr<CQB_VemoObjectShape> red_square() {
    std::unique_ptr<CQB_VemoObjectShape> shape = stroked_shape(cut_colour(1, 0, 0));
    auto sub = std::make_unique<CQB_VemoSubPath>();
    const double a = 1 * kCutDocumentInch;
    const double b = 3 * kCutDocumentInch;
    sub->MoveTo(a, a);
    sub->LineTo(b, a);
    sub->LineTo(b, b);
    sub->LineTo(a, b);
    sub->LineTo(a, a);
    sub->closed = 1;
    sub->UpdateBounds();
    shape->path_list.AddSubPath(std::move(sub));
    shape->UpdateBoundsFromPaths();
    return shape;
}

inline std::unique_ptr<CQB_VemoObjectShape> blue_circle() {
    std::unique_ptr<CQB_VemoObjectShape> shape = stroked_shape(cut_colour(0, 0, 1));
    shape->path_list.AddCircle(tarnix::geometry::Box{4 * kCutDocumentInch, 1 * kCutDocumentInch,
                                                     5 * kCutDocumentInch, 2 * kCutDocumentInch});
    shape->UpdateBoundsFromPaths();
    return shape;
}

// Fills an empty document; the presets are copied onto the layers of the two-preset variant.
inline void fill_cut_document(CQB_VemoDocument& document, CutDocumentKind kind,
                              const CQB_VemoCutMaterialPreset* first = nullptr,
                              const CQB_VemoCutMaterialPreset* second = nullptr) {
    document.mat_width = 12000;
    document.mat_height = 12000;
    document.orientation = 0;
    document.pages.push_back(std::make_unique<CQB_VemoPage>(&document));
    CQB_VemoPage* page = document.pages.back().get();
    document.current_page = page;
    auto owned_layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    CQB_VemoObjectGroupFolder* layer = owned_layer.get();
    page->GetRoot()->AdoptChild(std::move(owned_layer));
    layer->AdoptChild(red_square());
    CQB_VemoObjectGroupFolder* circle_layer = layer;
    if (kind == CutDocumentKind::TwoPresets) {
        auto second_layer = std::make_unique<CQB_VemoObjectGroupFolder>();
        circle_layer = second_layer.get();
        page->GetRoot()->AdoptChild(std::move(second_layer));
    }
    circle_layer->AdoptChild(blue_circle());
    // A layer hands its preset to the objects it holds at the time.
    if (kind == CutDocumentKind::TwoPresets && first != nullptr) {
        layer->SetMaterialPreset(first);
    }
    if (kind == CutDocumentKind::TwoPresets && second != nullptr) {
        circle_layer->SetMaterialPreset(second);
    }
    if (kind == CutDocumentKind::Tiled) {
        page->tiling.FitTilesToPage(page);
        page->tiling.SetColEven(2);
    }
}

}  // namespace tarnix::test
