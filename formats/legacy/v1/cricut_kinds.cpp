// Groups, glyphs, shapes and selection boxes of the version-1 model.
#include "formats/legacy/v1/cricut_kinds.h"

#include <algorithm>
#include <cmath>

#include "document/objects/containers.h"
#include "formats/legacy/v1/detail/cricut_edits.h"
#include "geometry/scanline/path.h"
#include "geometry/scanline/shape.h"

using tarnix::formats::detail::below_full_turn;
using tarnix::formats::detail::clamp_shadow_size;
using tarnix::formats::detail::count_cricut_change;

namespace {

void give_selection_box(CQB_CricutObject& owner) {
    owner.selection_box = std::make_unique<CQB_CricutObjectSelectionBox>();
    owner.selection_box->SetParent(&owner);
    owner.selection_box->BuildHandles(1, 1);
}

// Base x becomes `across` - x for every point of the object and of its shadow.
void mirror_within(CQB_CricutObject& o, double across) {
    auto turn = [across](std::vector<std::unique_ptr<CQB_CricutContour>>& list) {
        for (auto& contour : list) {
            for (auto& p : contour->points) {
                p->x0 = static_cast<float>(across - p->x0);
            }
        }
    };
    turn(o.contours);
    if (o.shadow) {
        turn(o.shadow->contours);
    }
    o.Update();
}

}  // namespace

// Group.

CQB_CricutObjectGroup::CQB_CricutObjectGroup() {
    kind = kKindGroup;
    give_selection_box(*this);
}

CQB_CricutObjectGroup::~CQB_CricutObjectGroup() = default;

void CQB_CricutObjectGroup::Clear() {
    DeleteChildren();
}

void CQB_CricutObjectGroup::DeleteChildren() {
    children.clear();
}

std::unique_ptr<CQB_CricutObject> CQB_CricutObjectGroup::Clone(bool copyAttributes) {
    auto copy = std::make_unique<CQB_CricutObjectGroup>();
    for (const auto& child : children) {
        copy->AddChild(child->Clone(copyAttributes));
    }
    if (copyAttributes) {
        copy->SetWidth(GetWidth());
        copy->SetHeight(GetHeight());
        copy->independent_skew = independent_skew;
        copy->SetAngle(angle);
        copy->SetSkewAngle(skew_angle);
        for (std::size_t i = 0; i < children.size() && i < copy->children.size(); ++i) {
            copy->children[i]->CopyAttributes(*children[i]);
        }
    }
    copy->Update();
    return copy;
}

void CQB_CricutObjectGroup::ConvertInto(CQB_VemoObject* target, std::int32_t index) {
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    conversion_index = index;
    for (const auto& child : children) {
        child->ConvertInto(group.get(), index);
    }
    if (target != nullptr) {
        target->AdoptChild(std::move(group));
    }
}

void CQB_CricutObjectGroup::update_children() {
    frozen_width_ = GetWidth();
    width_frozen_ = true;
    for (const auto& child : children) {
        child->Update();
    }
    width_frozen_ = false;
}

double CQB_CricutObjectGroup::GetWidth() const {
    if (width_frozen_) {
        return frozen_width_;
    }
    double sum = 0;
    for (const auto& child : children) {
        sum += child->GetWidth();
    }
    return sum;
}

bool CQB_CricutObjectGroup::SetWidth(double w) {
    if (!(w > 0)) {
        return false;
    }
    GrowWidth(w - GetWidth());
    if (keep_aspect_ratio != 0 && aspect_width != 0) {
        GrowHeight(GetWidth() * aspect_height / aspect_width - height);
    }
    aspect_width = GetWidth();
    aspect_height = height;
    return true;
}

bool CQB_CricutObjectGroup::SetHeight(double h) {
    if (!(h > 0)) {
        return false;
    }
    GrowHeight(h - height);
    if (keep_aspect_ratio != 0 && aspect_height != 0) {
        GrowWidth(height * aspect_width / aspect_height - GetWidth());
    }
    aspect_width = GetWidth();
    aspect_height = height;
    return true;
}

void CQB_CricutObjectGroup::GrowWidth(double d) {
    if (d != 0) {
        count_cricut_change();
    }
    const double w = GetWidth();
    if (w + d <= 0 || children.empty()) {
        return;
    }
    const double n = static_cast<double>(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        CQB_CricutObject& child = *children[i];
        child.GrowWidth(d / n);
        child.x += static_cast<double>(i) * d / n;
        child.UpdateAfterMove();
    }
    UpdateSelectionBox();
}

void CQB_CricutObjectGroup::GrowHeight(double d) {
    if (!grow_size(height, d)) {
        return;
    }
    for (const auto& child : children) {
        child->GrowHeight(d);
    }
    UpdateSelectionBox();
}

void CQB_CricutObjectGroup::ExtendBounds(float* x1, float* y1, float* x2, float* y2) const {
    *x1 = *y1 = 99999;
    *x2 = *y2 = 0;
    for (const auto& child : children) {
        child->ExtendBounds(x1, y1, x2, y2);
    }
}

CQB_CricutObject* CQB_CricutObjectGroup::HitTest(double px, double py) {
    if (!selection_box || selection_box->HitTest(px, py) == nullptr) {
        return nullptr;
    }
    for (const auto& child : children) {
        if (child->selection_box && child->selection_box->HitTest(px, py) != nullptr) {
            return child.get();
        }
    }
    return this;
}

bool CQB_CricutObjectGroup::Contains(double px, double py) {
    const Rect r = GetAbsoluteRect();
    const double ux = std::trunc(kCricutUnitsPerInch * px);
    const double uy = std::trunc(kCricutUnitsPerInch * py);
    if (ux < r.left || ux > r.right || uy < r.top || uy > r.bottom) {
        return false;
    }
    // The group takes inches, its children legacy units.
    return std::any_of(children.begin(), children.end(), [&](const auto& child) {
        return child->Contains(kCricutUnitsPerInch * px, kCricutUnitsPerInch * py);
    });
}

void CQB_CricutObjectGroup::UpdateAfterRotate() {
    update_children();
    if (selection_box) {
        selection_box->Update();
    }
}

void CQB_CricutObjectGroup::SetSkewAngle(double a) {
    a = below_full_turn(a);
    if (a == skew_angle) {
        return;
    }
    skew_angle = a;
    UpdateAfterRotate();
}

void CQB_CricutObjectGroup::SetFlip(bool b) {
    if ((flip != 0) == b) {
        return;
    }
    flip = b ? 1 : 0;
    count_cricut_change();
    for (const auto& child : children) {
        child->SetFlip(b);
    }
}

void CQB_CricutObjectGroup::SetWeld(bool b) {
    if ((weld != 0) == b) {
        return;
    }
    weld = b ? 1 : 0;
    count_cricut_change();
    for (const auto& child : children) {
        child->SetWeld(b);
    }
}

std::int32_t CQB_CricutObjectGroup::GetStyle() {
    if (children.empty()) {
        return style;
    }
    std::int32_t s = children.front()->GetStyle();
    for (const auto& child : children) {
        if (child->GetStyle() != s) {
            s = kStyleMixed;
            break;
        }
    }
    style = s;
    return style;
}

void CQB_CricutObjectGroup::SetStyle(std::int32_t s) {
    if (s == kStyleMixed) {
        return;
    }
    for (const auto& child : children) {
        child->SetStyle(s);
    }
}

void CQB_CricutObjectGroup::SetShadowSize(double v) {
    if (!clamp_shadow_size(v)) {
        return;
    }
    if (v != shadow_size) {
        count_cricut_change();
    }
    shadow_size = v;
    for (const auto& child : children) {
        child->SetShadowSize(v);
    }
}

void CQB_CricutObjectGroup::UpdateAfterResize() {
    for (const auto& child : children) {
        child->UpdateAfterResize();
    }
}

void CQB_CricutObjectGroup::ResetUnitAndUpdate() {
    CQB_CricutObject::ResetUnitAndUpdate();
    for (const auto& child : children) {
        child->ResetUnitAndUpdate();
    }
}

void CQB_CricutObjectGroup::CollectOutside(double x1, double x2, double y1, double y2,
                                           std::vector<CQB_CricutObject*>* list) {
    for (const auto& child : children) {
        child->CollectOutside(x1, x2, y1, y2, list);
    }
}

void CQB_CricutObjectGroup::AddChild(std::unique_ptr<CQB_CricutObject> child) {
    if (!child) {
        return;
    }
    count_cricut_change();
    child->SetX(GetWidth());
    CQB_CricutObject* added = child.get();
    children.push_back(std::move(child));
    aspect_width = GetWidth();
    aspect_height = height;
    added->SetParent(this);
    added->SetWeld(weld != 0);
    update_children();
    UpdateSelectionBox();
}

void CQB_CricutObjectGroup::UpdateSelectionBox() {
    if (!selection_box) {
        return;
    }
    selection_box->width = GetWidth();
    selection_box->height = height;
    selection_box->Update();
}

// Shapes.

CQB_CricutObjectShape::CQB_CricutObjectShape() {
    kind = kKindLibraryShape;
    give_selection_box(*this);
}

CQB_CricutObjectShape::~CQB_CricutObjectShape() = default;

CQB_CricutObjectShapeSvg::CQB_CricutObjectShapeSvg() {
    kind = kKindVectorShape;
}

std::unique_ptr<CQB_CricutObject> CQB_CricutObjectShapeSvg::Clone(bool) {
    bounds_xmin = bounds_ymin = 65535;
    bounds_xmax = bounds_ymax = 0;
    pen_x = pen_y = start_x = start_y = 0;
    move_pending = 0;
    auto copy = std::make_unique<CQB_CricutObjectShapeSvg>();
    copy->CopyContours(*this);
    copy->em_width = em_width;
    copy->em_height = em_height;
    copy->design_height = 1.0;
    copy->design_width = em_height != 0 ? em_width / em_height : 1.0;
    copy->width = design_width;
    copy->unit_factor = em_height != 0 ? kCricutUnitsPerInch / em_height : 1.0;
    copy->name = name;
    copy->library_name = library_name;
    copy->design_size = design_size;
    copy->Update();
    return copy;
}

void CQB_CricutObjectShapeSvg::Update() {
    if (selection_box) {
        CQB_CricutObjectSelectionBox& box = *selection_box;
        box.x = x;
        box.y = box.ClampedToParentHeight(y);  // placed once, by the Update below
        box.width = width;
        box.height = height;
        box.angle = angle;
        box.Update();
    }
    ApplyTransform(design_width * 0.5 * design_size, design_height * 0.5 * design_size);
}

void CQB_CricutObjectShapeSvg::ResetUnit() {
    unit_factor = design_size != 0 ? kCricutUnitsPerInch / design_size : 1.0;
}

void CQB_CricutObjectShapeSvg::Mirror() {
    mirror_within(*this, em_width);
}

// Glyph.

CQB_CricutObjectGlyph::CQB_CricutObjectGlyph() {
    kind = kKindGlyph;
    unit_factor = kCricutGlyphUnit;
    give_selection_box(*this);
    font.Init();
    em_width = em_height = 1024;
}

std::unique_ptr<CQB_CricutObject> CQB_CricutObjectGlyph::Clone(bool copyAttributes) {
    bounds_xmin = bounds_ymin = 65535;
    bounds_xmax = bounds_ymax = 0;
    pen_x = pen_y = start_x = start_y = 0;
    move_pending = 0;
    auto copy = std::make_unique<CQB_CricutObjectGlyph>();
    copy->CopyContours(*this);
    copy->CopyFont(font);
    copy->character_code = character_code;
    copy->ascent = ascent;
    copy->descent = descent;
    copy->leading = leading;
    copy->lsb = lsb;
    copy->rsb = rsb;
    copy->advance_width = advance_width;
    copy->em_width = em_width;
    copy->em_height = em_height;
    copy->design_width = design_width;
    copy->design_height = design_height;
    copy->width = design_width;
    copy->unit_factor = em_height != 0 ? kCricutUnitsPerInch / em_height : kCricutGlyphUnit;
    copy->name = name;
    copy->library_name = library_name;
    copy->Update();
    if (copyAttributes) {
        copy->CopyAttributes(*this);
    }
    return copy;
}

void CQB_CricutObjectGlyph::Update() {
    ApplyTransform(design_width * 512, design_height * 512);
    if (selection_box) {
        CQB_CricutObjectSelectionBox& box = *selection_box;
        box.width = width;
        box.height = height;
        box.x = x;
        box.y = box.ClampedToParentHeight(y);  // placed once, by the Update below
        box.angle = angle;
        box.Update();
    }
}

void CQB_CricutObjectGlyph::Mirror() {
    mirror_within(*this, advance_width);
}

// Selection box.

CQB_CricutObjectSelectionBox::CQB_CricutObjectSelectionBox() {
    kind = kKindSelectionBox;
    unit_factor = kCricutGlyphUnit;
}

void CQB_CricutObjectSelectionBox::BuildHandles(double a, double b) {
    Clear();
    handles.clear();
    const float A = static_cast<float>(512 * a);
    const float B = static_cast<float>(512 * b);
    const float corners[9][2] = {{0, 0}, {A, 0},     {2 * A, 0}, {2 * A, B}, {2 * A, 2 * B},
                                 {A, 2 * B}, {0, 2 * B}, {0, B},     {0, 0}};
    auto contour = std::make_unique<CQB_CricutContour>();
    for (const auto& c : corners) {
        contour->Add(c[0], c[1], CQB_CricutPoint::kLine);
        auto handle = std::make_unique<CQB_CricutPoint>();
        handle->x = handle->x0 = c[0];
        handle->y = handle->y0 = c[1];
        handles.push_back(std::move(handle));
    }
    contours.push_back(std::move(contour));
    for (int i = 0; i < 8; ++i) {
        handle_refs[i] = handles[static_cast<std::size_t>(i)].get();
    }
    aspect_width = width;
    aspect_height = height;
}

void CQB_CricutObjectSelectionBox::GetBounds(float* x1, float* y1, float* x2, float* y2) const {
    const float ox = static_cast<float>(kCricutUnitsPerInch * AncestorsX());
    const float oy = static_cast<float>(kCricutUnitsPerInch * AncestorsY());
    *x1 = *y1 = 99999;
    *x2 = *y2 = 0;
    for (const auto& h : handles) {
        *x1 = std::min(*x1, h->x + ox);
        *y1 = std::min(*y1, h->y + oy);
        *x2 = std::max(*x2, h->x + ox);
        *y2 = std::max(*y2, h->y + oy);
    }
}

CQB_CricutObject* CQB_CricutObjectSelectionBox::HitTest(double px, double py) {
    return PointInOutline(px, py) ? this : nullptr;
}

void CQB_CricutObjectSelectionBox::Update() {
    const double cx = design_width * 512;
    const double cy = design_height * 512;
    ApplyTransform(cx, cy);
    TransformHandles(cx, cy);
}

void CQB_CricutObjectSelectionBox::TransformHandles(double cx, double cy) {
    const double sx = (width + 0.4) / design_width * unit_factor;
    const double sy = (height + 0.4) / design_height * unit_factor;
    const double cos_a = std::cos(angle * M_PI / 180.0), sin_a = std::sin(angle * M_PI / 180.0);
    const double cos_b = std::cos(skew_angle * M_PI / 180.0);
    const double sin_b = std::sin(skew_angle * M_PI / 180.0);
    const double tx = sx * cx + kCricutUnitsPerInch * (x - 0.2);
    const double ty = sy * cy + kCricutUnitsPerInch * (y - 0.2);
    for (auto& h : handles) {
        const double dx = sx * (h->x0 - cx);
        const double dy = sy * (h->y0 - cy);
        h->x = cricut_placed(dx * cos_a - dy * sin_a + tx);
        h->y = cricut_placed(dx * sin_b + dy * cos_b + ty);
        // The box's own bounds only: the owner's stay those of its outline.
        bounds_xmin = std::min(bounds_xmin, h->x);
        bounds_xmax = std::max(bounds_xmax, h->x);
        bounds_ymin = std::min(bounds_ymin, h->y);
        bounds_ymax = std::max(bounds_ymax, h->y);
    }
    RotateHandlesAboutParent();
}

void CQB_CricutObjectSelectionBox::RotateHandlesAboutParent() {
    if (parent == nullptr) {
        return;
    }
    const double cx = kCricutUnitsPerInch * parent->GetWidth() / 2;
    const double cy = kCricutUnitsPerInch * parent->GetHeight() / 2;
    const double cos_a = std::cos(parent->angle * M_PI / 180.0);
    const double sin_a = std::sin(parent->angle * M_PI / 180.0);
    const double cos_b = std::cos(parent->skew_angle * M_PI / 180.0);
    const double sin_b = std::sin(parent->skew_angle * M_PI / 180.0);
    for (auto& h : handles) {
        const double dx = h->x - cx;
        const double dy = h->y - cy;
        h->x = cricut_placed(cx + dx * cos_a - dy * sin_a);
        h->y = cricut_placed(cy + dx * sin_b + dy * cos_b);
    }
}
