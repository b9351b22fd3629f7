// Design objects and an active cutter with material presets, for the cut job tests.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "core/settings/settings_services.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/material_preset.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "geometry/kit/box.h"
#include "tests/support/test_cutter.h"

namespace tarnix::test {

inline tarnix::geometry::Box box(double x1, double y1, double x2, double y2) {
    tarnix::geometry::Box b;
    b.x1 = x1, b.y1 = y1, b.x2 = x2, b.y2 = y2;
    return b;
}

inline CQB_Color rgb(double r, double g, double b) {
    CQB_Color colour;
    colour.SetRgb(r, g, b);
    return colour;
}

inline CQB_Color cmyk(double c, double m, double y, double k) {
    CQB_Color colour;
    colour.SetCmyk(c, m, y, k);
    colour.model = CQB_Color::kModelCmyk;
    return colour;
}

// The objects of one test, owned here.
class Objects {
public:
    // A shape filled with the colour, with a black stroke, cut.
    CQB_VemoObject* filled(const CQB_Color& colour) {
        CQB_VemoObject* object = add();
        object->SetFillType(kFillColor);
        object->SetFillColor(colour);
        return object;
    }
    // A shape without fill, stroked with the colour.
    CQB_VemoObject* stroked(const CQB_Color& colour) {
        CQB_VemoObject* object = add();
        object->SetFillType(kFillNone);
        object->SetStrokeType(kStrokeColor);
        object->SetStrokeColor(colour);
        return object;
    }
    CQB_VemoObject* of_type(std::uint32_t cut_type) {
        CQB_VemoObject* object = add();
        object->SetCutDrawType(cut_type);
        return object;
    }
    CQB_VemoObject* image() {
        CQB_VemoObject* object = add();
        object->kind = kKindImage;
        return object;
    }
    CQB_VemoObject* add() {
        owned_.push_back(std::make_unique<CQB_VemoObjectShape>());
        return owned_.back().get();
    }

private:
    std::vector<std::unique_ptr<CQB_VemoObject>> owned_;
};

// A maker with one model made the current cutter of the user's registry for the test's life.
class ActiveCutter {
public:
    ActiveCutter() : cutter(0, L"testco", L"TestCo", {L"T1"}) {
        saved_ = core::settings_services().cutter_catalog;
        core::settings_services().cutter_catalog = &GetCutterCatalog();
        DeleteCutterRegistries();
        CQB_VemoCutterRegistry* user = CreateCutterRegistry(0);
        user->AddCutter(&cutter);
        user->SetCurrentCutter(&cutter);
    }
    ~ActiveCutter() {
        DeleteCutterRegistries();
        core::settings_services().cutter_catalog = saved_;
    }
    ActiveCutter(const ActiveCutter&) = delete;
    ActiveCutter& operator=(const ActiveCutter&) = delete;

    // A built-in preset of the model, listed at once.
    CQB_VemoCutMaterialPreset* add_preset(const wchar_t* name, int speed, int pressure,
                                          std::int32_t kind = CQB_VemoCutMaterialPreset::kKindCut) {
        CQB_VemoCutMaterialPresetManager* manager = cutter.GetMaterialPresetManager();
        manager->AddBuiltInPreset(
            std::make_unique<CQB_VemoCutMaterialPreset>(name, speed, pressure, kind), false);
        manager->RefreshLists();
        return manager->GetBuiltInAt(manager->GetOwnedBuiltInCount() - 1);
    }

    TestCutter cutter;

private:
    CQB_VemoCutterCatalogUI* saved_ = nullptr;
};

}  // namespace tarnix::test
