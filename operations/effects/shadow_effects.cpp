// The cast shadow and the drop shadow: effects that add one new shadow object behind the selection.
#include "operations/effects/shadow_effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/derived/path_smoother.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "operations/boolean_operations.h"
#include "operations/clipper_adapter.h"
#include "operations/offset.h"

namespace {

constexpr int kSecondMinusFirst = 2;
constexpr double kShadowSmoothTolerance = 0.2;
// Back minus front: pieces in a group, smoothed (not while previewing).
constexpr std::uint32_t kCutFlags = 0x16;
constexpr std::uint32_t kCutPreviewFlags = 0x14;

CQB_Color grey() {
    CQB_Color color;
    color.SetRgb(0.5, 0.5, 0.5);
    return color;
}

// One shape covering every source: the merged outlines of several, the outline copy of one.
std::unique_ptr<CQB_VemoObject> make_silhouette(const CQB_VemoFx& fx) {
    if (fx.sources.size() > 1) {
        std::vector<CQB_VemoObject*> objects;
        objects.reserve(fx.sources.size());
        for (const auto& entry : fx.sources) {
            objects.push_back(entry.first);
        }
        return MergeObjectsWithClipper(objects, true);
    }
    if (fx.sources.size() == 1) {
        CQB_VemoObject* object = fx.sources.front().first;
        if (object->GetEffectivePathList(kEffectiveAll) == nullptr) {
            return nullptr;
        }
        auto copy = object->CreateOutlineCopy(0, kEffectiveAll);
        copy->UpdateBoundsDeep(true);
        return copy;
    }
    return nullptr;
}

}  // namespace

// ---- cast shadow ----

CQB_VemoFxCastShadowSettings::CQB_VemoFxCastShadowSettings() : color(grey()) {}

CQB_VemoTranslateCurve_CastShadow::CQB_VemoTranslateCurve_CastShadow() {
    tolerance = 2.0;
    subdivideCurves = 0;
}

// A point light at L throws the point P, stood up on the ground, onto the ground plane; the
// ground is then seen in perspective by a viewer at distance V in front of its front edge.
bool CQB_VemoTranslateCurve_CastShadow::MapPoint(double x, double y, double* outX, double* outY) {
    subdivideCurves = 0;  // curves are mapped by their control points
    if (settings == nullptr) {
        return false;
    }
    const double xc = centerX;
    const double Hb = (boxY2 - boxY1) * kInternalUnitsPerInch;
    const double yb = boxY2 * kInternalUnitsPerInch;
    const double depth = std::fabs(settings->lightZ);
    const double Lx = kInternalUnitsPerInch * settings->lightX + xc;
    const double Ly = kInternalUnitsPerInch * settings->lightY + Hb;
    const double Lz = -kInternalUnitsPerInch * depth;
    const double V = kInternalUnitsPerInch * settings->viewZ;
    // A light at or below the ground throws no shadow.
    if (!(Ly > 0)) {
        return false;
    }
    const double Px = x;
    // From the light's height up the ray would never meet the ground: hold the point below it.
    const double Py = std::min(yb - y, kMaxHeightOfLight * Ly);
    const double t = Ly / (Ly - Py);
    const double Sx = Lx + t * (Px - Lx);
    const double Sz = Lz + t * (0 - Lz);
    const double w = Sz + V;
    const double X = (Sx - xc) * V / w + xc;
    const double h = (0 - Hb) * V / w + Hb;
    *outX = X;
    *outY = settings->lightZ > 0 ? yb - h : yb + h;
    return true;
}

CQB_VemoFxCastShadow::CQB_VemoFxCastShadow() {
    mapper.settings = &settings;
}

bool CQB_VemoFxCastShadow::SetSource(CQB_VemoSelectionList* list, int flags) {
    CQB_VemoFx::SetSource(list, flags);
    silhouette = make_silhouette(*this);
    return silhouette != nullptr;
}

bool CQB_VemoFxCastShadow::Compute() {
    ClearResults();
    if (!silhouette) {
        return false;
    }
    mapper.settings = &settings;
    TranslateAll(mapper);
    return true;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoFxCastShadow::BuildPreviewGroup(std::uint32_t copyFlags) {
    std::unique_ptr<CQB_VemoObject> group = CQB_VemoFx::BuildPreviewGroup(copyFlags);
    if (!group) {
        return nullptr;
    }
    std::unique_ptr<CQB_VemoObject> shadow;
    if (settings.preview != 0) {
        shadow = std::move(group);
    } else {
        bool merged = false;
        if (group->children.size() == 1) {
            shadow = group->TakeChild(group->GetChild(0));
        } else if (group->children.size() > 1) {
            const std::vector<CQB_VemoObject*> children = group->ChildPointers();
            shadow = MergeObjectsWithClipper(children, true);
            merged = true;
        } else {
            shadow = std::move(group);
        }
        group.reset();
        if (!shadow) {
            return nullptr;
        }
        if (settings.removeForeground != 0) {
            if (auto cut = BooleanTwoObjectsWithClipper(silhouette.get(), shadow.get(),
                                                        kSecondMinusFirst, true)) {
                shadow = std::move(cut);
            }
        } else if (!merged) {
            CQB_VemoPathSmoother smoother;
            smoother.Run({shadow.get()}, kShadowSmoothTolerance, nullptr);
        }
    }
    shadow->SetFillColor(settings.color);
    shadow->TranslateBy(0, 0, kTransformKeep);
    return shadow;
}

// ---- drop shadow ----

CQB_VemoFxDropShadowSettings::CQB_VemoFxDropShadowSettings() : color(grey()) {}

CQB_VemoFxDropShadow::~CQB_VemoFxDropShadow() = default;

bool CQB_VemoFxDropShadow::SetSource(CQB_VemoSelectionList* list, int flags) {
    cachedInset = -10;
    offsetOutline.reset();
    offsetBuilds_ = 0;
    CQB_VemoFx::SetSource(list, flags);
    silhouette = make_silhouette(*this);
    if (silhouette) {
        // Without an offset outline the silhouette is the front operand of the subtraction.
        silhouette->order = kFrontOrder;
    }
    return silhouette != nullptr;
}

bool CQB_VemoFxDropShadow::Compute() {
    ClearResults();
    if (!silhouette) {
        return false;
    }
    shadow = silhouette->CreateOutlineCopy(0, kEffectiveAll);
    shadow->UpdateBoundsDeep(true);
    shadow->SetPosition(referenceBox.x1 + settings.xOffset, referenceBox.y1 + settings.yOffset);
    if (settings.preview == 0 && settings.removeForeground != 0) {
        if (auto cut = BooleanTwoObjectsWithClipper(silhouette.get(), shadow.get(),
                                                    kSecondMinusFirst, true)) {
            shadow = std::move(cut);
        }
    }
    shadow->order = 0;  // the back operand below
    shadow->SetFillType(kFillColor);
    shadow->SetFillColor(settings.color);
    if (settings.inset > 0) {
        if (settings.inset != cachedInset) {
            offsetOutline.reset();
            if (settings.inset <= kMaxInset) {
                CQB_VemoObjectUtilsOffset offset;
                offset.AddObject(silhouette.get(), 0);
                CQB_VemoOffsetSettings grow;
                grow.join = 2;
                grow.distance = kInternalUnitsPerInch * settings.inset;
                grow.miterLimit = 8.0;
                grow.tolerance = 0.1;
                grow.smooth = 1;
                offsetOutline = offset.BuildOffsetOutlines(grow);
                ++offsetBuilds_;
            }
            if (offsetOutline) {
                offsetOutline->order = kFrontOrder;
            }
        }
        CQB_VemoObjectUtilsBoolOp cut;
        cut.AddObject(shadow.get(), 0);
        cut.AddObject(offsetOutline ? offsetOutline.get() : silhouette.get(), 0);
        tarnix::operations::OperationResult result =
            cut.BackMinusFront(settings.preview != 0 ? kCutPreviewFlags : kCutFlags);
        if (result && !result.is_placed()) {
            shadow = result.take();
        }
        cachedInset = settings.inset;
    }
    return true;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoFxDropShadow::BuildPreviewGroup(std::uint32_t) {
    return std::move(shadow);
}
