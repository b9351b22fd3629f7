// Barrel distortion and can wrap: point mappings that also place their results or draw a guide.
#include "operations/effects/wrap_effects.h"

#include <algorithm>
#include <cmath>

#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "geometry/kit/angles.h"

using tarnix::geometry::kRadiansPerDegree;

namespace {

}  // namespace

// ---- barrel distortion ----

bool CQB_VemoTranslateCurve_BarrelDistortion::MapPoint(double x, double y, double* outX,
                                                        double* outY) {
    double W = (boxX2 - boxX1) * kInternalUnitsPerInch;
    double H = (boxY2 - boxY1) * kInternalUnitsPerInch;
    double hw = W / 2, hh = H / 2;
    double left = centerX - hw, top = centerY - hh;
    double dx = x - left, dy = y - top;
    double s = static_cast<double>(fx->settings.threshold) / 100;
    double whole = std::trunc(H);
    double v = whole < 1 ? 0 : std::min(std::ceil(hh) + 1, whole - 1);
    double c = std::clamp(s, -1.0, 1.0);
    double A = (v - 2) * c;
    double B = (hw - dx) / hw * A;
    double D = (hh - dy) / hh * A;
    double offX = 0, offY = 0;
    if (s < 0) {
        offX = -B;
        offY = -D;
    }
    *outX = left + dx + offX + std::sin(M_PI * dy / H) * B;
    *outY = top + dy + offY + std::sin(M_PI * dx / W) * D;
    return true;
}

bool CQB_VemoFxBarrelDistortion::Compute() {
    ClearResults();
    TranslateAll(mapper);
    return true;
}

void CQB_VemoFxBarrelDistortion::centre_on_reference(CQB_VemoObject* group) const {
    group->UpdateBoundsDeep(true);
    const Box& b = group->GetBounds();
    double cx = (b.x1 + b.x2) / 2 / kInternalUnitsPerInch;
    double cy = (b.y1 + b.y2) / 2 / kInternalUnitsPerInch;
    double rx = (referenceBox.x1 + referenceBox.x2) / 2;
    double ry = (referenceBox.y1 + referenceBox.y2) / 2;
    group->TranslateBy(rx - cx, ry - cy, kTransformKeep);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoFxBarrelDistortion::BuildPreviewGroup(
    std::uint32_t copyFlags) {
    auto group = CQB_VemoFx::BuildPreviewGroup(copyFlags);
    centre_on_reference(group.get());
    return group;
}

bool CQB_VemoFxBarrelDistortion::Apply(void*) {
    createdObjects.clear();
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    group->name.Set(L"<barreldistort>");
    CQB_VemoPage* firstPage = sources.empty() ? nullptr : sources.front().first->page;
    for (auto& entry : sources) {
        CQB_VemoObject* source = entry.first;
        auto shape = replacement_shape(*source, *entry.second);
        source->CopyAttributesTo(shape.get(), kAttrPlainShape);
        createdObjects.push_back(shape.get());
        group->AdoptChild(std::move(shape));
        CQB_VemoObject* parent = source->parent;
        if (parent != nullptr && source->RemoveFromParent()) {
            RemoveEmptyContainers(parent);
            delete source;
        }
    }
    centre_on_reference(group.get());
    // The page's root takes the result: it is never detached, so the result stays visible
    // however many containers the sources leave empty.
    if (firstPage != nullptr && firstPage->AddObject(group.get(), 0, nullptr)) {
        createdObjects.push_back(group.release());
    } else {
        createdObjects.clear();
    }
    OnApplied(firstPage);
    return true;
}

// ---- can wrap ----

bool CQB_VemoTranslateCurve_TunaCan::MapPoint(double x, double y, double* outX, double* outY) {
    double C = kInternalUnitsPerInch * fx->settings.diameter;
    double r = C / 2;
    double u = (x - centerX) * kWrapFactor / C;
    *outX = centerX + r * std::sin(u);
    *outY = centerY + (y - centerY) -
            std::sin(fx->settings.angle * kRadiansPerDegree) * r * std::cos(u);
    return true;
}

void CQB_VemoFxTunaCan::BuildCanOutline() {
    canOutline.reset();
    double C = M_PI * settings.diameter * kInternalUnitsPerInch;
    double xc = (referenceBox.x1 + referenceBox.x2) / 2 * kInternalUnitsPerInch;
    double top = kInternalUnitsPerInch * referenceBox.y1 - 20;
    double bottom = kInternalUnitsPerInch * referenceBox.y2 + 20;
    auto outline = std::make_unique<CQB_VemoPathList>();
    const double lines[4][4] = {{xc - C / 2, top, xc + C / 2, top},
                                {xc - C / 2, bottom, xc + C / 2, bottom},
                                {xc - C / 4, top, xc - C / 4, bottom},
                                {xc + C / 4, top, xc + C / 4, bottom}};
    for (const auto& line : lines) {
        outline->MoveTo(line[0], line[1], 0);
        outline->LineTo(line[2], line[3]);
        outline->FinishOpenSubPath(0);
    }
    outline->FlattenAll(5, 1, false);
    canOutline = std::move(outline);
}

bool CQB_VemoFxTunaCan::Compute() {
    ClearResults();
    TranslateAll(mapper);
    BuildCanOutline();
    if (canOutline) {
        auto mapped = mapper.TranslatePathList(canOutline.get(), referenceBox);
        if (mapped) {
            canOutline = std::move(mapped);
        }
    }
    return true;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoFxTunaCan::BuildPreviewGroup(std::uint32_t copyFlags) {
    auto group = CQB_VemoFx::BuildPreviewGroup(copyFlags);
    if (canOutline) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->SetPathsFrom(*canOutline, 0);
        shape->SetFillType(kFillNone);
        group->AdoptChild(std::move(shape));
    }
    return group;
}
