// Containers: consensus getters and fan-out setters, group and layer transforms, drawing,
// duplication, conversion between group and layer, and flattening.
#include "document/objects/containers.h"

#include "document/fills/pattern_fill.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "core/draw/draw_context.h"
#include "document/fills/gradient.h"
#include "document/fills/pattern_fill.h"
#include "document/fills/pen.h"
#include "document/objects/child_batch.h"
#include "document/objects/cut_records.h"
#include "document/objects/object_render.h"
#include "document/objects/path_object.h"
#include "geometry/kit/matrix.h"

namespace {

using Children = std::vector<std::unique_ptr<CQB_VemoObject>>;

// The consensus rule: the first child's value, then any child that differs makes it mixed.
template <typename T, typename Get, typename Same>
int consensus(const Children& children, T* out, Get get, Same same) {
    if (children.empty()) {
        return 1;
    }
    if (std::invoke(get, *children.front(), out) == 2) {
        return 2;
    }
    for (std::size_t i = 1; i < children.size(); ++i) {
        T value{};
        if (std::invoke(get, *children[i], &value) == 2 || !std::invoke(same, *out, value)) {
            return 2;
        }
    }
    return 0;
}

template <typename T, typename Get>
int consensus(const Children& children, T* out, Get get) {
    return consensus(children, out, get, [](const T& a, const T& b) { return a == b; });
}

bool same_gradient(const CQB_VemoGradient& a, const CQB_VemoGradient& b) {
    if (a.type != b.type || a.stops.size() != b.stops.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.stops.size(); ++i) {
        const CQB_VemoGradientStop& p = *a.stops[i];
        const CQB_VemoGradientStop& q = *b.stops[i];
        if (p.offset != q.offset || p.opacity != q.opacity || !p.color.IsEqual(q.color)) {
            return false;
        }
    }
    return true;
}

// Consensus over linked objects (gradient, pen, pattern): a later child's link stands in for a
// first child without one; any difference makes it mixed. With `none_agree`, two children
// without a link agree.
template <typename T, typename Differs>
int link_consensus(const Children& children, T** out, int (CQB_VemoObject::*get)(T**) const,
                   Differs differs, bool none_agree) {
    *out = nullptr;
    if (children.empty()) {
        return 1;
    }
    ((*children.front()).*get)(out);
    int answer = 0;
    for (std::size_t i = 1; i < children.size(); ++i) {
        T* other = nullptr;
        ((*children[i]).*get)(&other);
        if (other == nullptr) {
            if (!none_agree || *out != nullptr) {
                answer = 2;
            }
        } else if (*out == nullptr) {
            *out = other;
            answer = 2;
        } else if (differs(**out, *other)) {
            answer = 2;
        }
    }
    return answer;
}

// `f` is a member function or a callable, handed each child and then `args`.
template <typename F, typename... A>
void each_child(const Children& children, F f, A&&... args) {
    for (const auto& child : children) {
        std::invoke(f, *child, args...);
    }
}

// Fan-out of a setter answering bool: true only when every child answers true.
template <typename F, typename... A>
bool all_children(const Children& children, F f, A&&... args) {
    bool all = true;
    for (const auto& child : children) {
        all = std::invoke(f, *child, args...) && all;
    }
    return all;
}

// Draws the children in order with the flags `flags_of` gives each; true only when every child
// draws.
template <typename FlagsOf>
bool draw_children(const Children& children, CQB_DrawContext& ctx, FlagsOf flags_of,
                   const CQB_Color* given, const CQB_Color* given2) {
    bool all = true;
    for (const auto& child : children) {
        all = child->Draw(ctx, flags_of(*child), given, given2) && all;
    }
    return all;
}

bool draw_children(const Children& children, CQB_DrawContext& ctx, std::uint32_t flags,
                   const CQB_Color* given, const CQB_Color* given2) {
    return draw_children(
        children, ctx, [flags](const CQB_VemoObject&) { return flags; }, given, given2);
}

bool any_child_hit(const Children& children, double x, double y, std::uint32_t flags) {
    return std::any_of(children.begin(), children.end(),
                       [=](const auto& child) { return child->HitTestPaths(x, y, flags); });
}

// Each child's TransformPaths(m), the container's box refreshed once at the end rather than by
// each child on its way up, then the parents' unless the flags hold that back.
void transform_children(CQB_VemoObject& container, const CQB_Matrix3x3& m, std::uint32_t flags) {
    for (const auto& child : container.children) {
        child->TransformPaths(m, flags | kTransformNoParentBounds);
    }
    container.UpdateBoundsFromChildren();
    if (!(flags & kTransformNoParentBounds)) {
        container.UpdateParentBounds();
    }
}

// Duplicate's common part for groups and layers: the id, names and state as the flags ask (a
// text's copy starts collapsed).
void copy_container_attributes(const CQB_VemoObject& from, CQB_VemoObject& copy,
                               std::uint32_t copy_flags, std::uint32_t attribute_flags) {
    if (copy_flags & kCopyId) {
        copy.id = from.id;
    }
    if (attribute_flags & kAttrNames) {
        copy.name.Assign(from.name);
        copy.library.Assign(from.library);
    }
    if (attribute_flags & kAttrState) {
        copy.SetVisible(from.visible != 0);
        copy.SetLocked(from.locked != 0);
        copy.expanded = copy.kind == kKindText ? 0 : from.expanded;
        copy.SetLayerColor(from.layer_color);
    }
}

// Moves every child, in order, into `to`.
void move_children(CQB_VemoObject& from, CQB_VemoObject& to) {
    while (!from.children.empty()) {
        to.AdoptChild(from.TakeChild(from.children.front().get()));
    }
}

}  // namespace

bool IsPathText(const CQB_VemoObject* object) {
    return object != nullptr && object->kind == kKindText && object->text_path_link != nullptr;
}

CQB_VemoObject* FirstChildOfKind(const CQB_VemoObject& parent, std::uint32_t kind) {
    for (const auto& child : parent.children) {
        if (child->kind == kind) {
            return child.get();
        }
    }
    return nullptr;
}

void InsertImportedChild(CQB_VemoObject& group, std::unique_ptr<CQB_VemoObject> child,
                         std::size_t index) {
    if (group.kind != kKindLayer && group.kind != kKindRoot) {
        child->SetLayerColor(group.layer_color);
    }
    child->SetParent(&group);
    index = std::min(index, group.children.size());
    group.children.insert(group.children.begin() + static_cast<std::ptrdiff_t>(index),
                          std::move(child));
}

std::unique_ptr<CQB_VemoObject> TakeImportedChild(CQB_VemoObject* child) {
    CQB_VemoObject* parent = child != nullptr ? child->parent : nullptr;
    if (parent == nullptr) {
        return nullptr;
    }
    auto& list = parent->children;
    for (auto it = list.end(); it != list.begin();) {
        --it;
        if (it->get() == child) {
            std::unique_ptr<CQB_VemoObject> taken = std::move(*it);
            list.erase(it);
            taken->SetParent(nullptr);
            return taken;
        }
    }
    return nullptr;
}

bool IsTextOnPathPair(const CQB_VemoObject* object) {
    return object != nullptr && object->children.size() == 2 &&
           (IsPathText(object->children[0].get()) || IsPathText(object->children[1].get()));
}

// ---- container base ----

CQB_VemoObjectGroup_Base::~CQB_VemoObjectGroup_Base() {
    for (const auto& child : children) {
        child->SetParent(nullptr);
    }
    children.clear();
}

bool CQB_VemoObjectGroup_Base::IsContainer() const {
    return true;
}

CQB_VemoObject* CQB_VemoObjectGroup_Base::path_text_of_pair() const {
    if (children.size() != 2) {
        return nullptr;
    }
    for (const auto& child : children) {
        if (IsPathText(child.get())) {
            return child.get();
        }
    }
    return nullptr;
}

void CQB_VemoObjectGroup_Base::CollectCuttable(ObjectList& out) {
    each_child(children, &CQB_VemoObject::CollectCuttable, out);
}

void CQB_VemoObjectGroup_Base::CollectStroked(ObjectList& out) {
    each_child(children, &CQB_VemoObject::CollectStroked, out);
}

void CQB_VemoObjectGroup_Base::CollectFilled(ObjectList& out) {
    each_child(children, &CQB_VemoObject::CollectFilled, out);
}

void CQB_VemoObjectGroup_Base::CollectVisibleImages(ObjectList& out) {
    each_child(children, &CQB_VemoObject::CollectVisibleImages, out);
}

void CQB_VemoObjectGroup_Base::CollectVisibleNonImages(ObjectList& out, std::uint32_t flags) {
    each_child(children, &CQB_VemoObject::CollectVisibleNonImages, out, flags);
}

void CQB_VemoObjectGroup_Base::CollectVisible(ObjectList& out) {
    each_child(children, &CQB_VemoObject::CollectVisible, out);
}

int CQB_VemoObjectGroup_Base::GetSizeLinkValue(void** out) const {
    return consensus(children, out,
                     [](const CQB_VemoObject& c, void** v) { return c.GetSizeLinkValue(v); });
}

bool CQB_VemoObjectGroup_Base::CheckSubtree() const {
    return all_children(children, &CQB_VemoObject::CheckSubtree);
}

int CQB_VemoObjectGroup_Base::GetSizeFlagA(std::uint8_t* out) const {
    return consensus(children, out, &CQB_VemoObject::GetSizeFlagA);
}

void CQB_VemoObjectGroup_Base::SetSizeFlagA(std::uint8_t value) {
    size_flag_a = value;
    each_child(children, &CQB_VemoObject::SetSizeFlagA, value);
}

int CQB_VemoObjectGroup_Base::GetSizeFlagB(std::uint8_t* out) const {
    return consensus(children, out, &CQB_VemoObject::GetSizeFlagB);
}

void CQB_VemoObjectGroup_Base::SetSizeFlagB(std::uint8_t value) {
    size_flag_b = value;
    each_child(children, &CQB_VemoObject::SetSizeFlagB, value);
}

int CQB_VemoObjectGroup_Base::GetWidthMode(std::int32_t* out) const {
    return consensus(children, out, &CQB_VemoObject::GetWidthMode);
}

bool CQB_VemoObjectGroup_Base::SetWidthMode(std::int32_t mode) {
    return all_children(children, &CQB_VemoObject::SetWidthMode, mode);
}

int CQB_VemoObjectGroup_Base::GetTargetWidth(double* out) const {
    return consensus(children, out, &CQB_VemoObject::GetTargetWidth);
}

bool CQB_VemoObjectGroup_Base::SetTargetWidth(double width) {
    return all_children(children, &CQB_VemoObject::SetTargetWidth, width);
}

int CQB_VemoObjectGroup_Base::GetHeightMode(std::int32_t* out) const {
    return consensus(children, out, &CQB_VemoObject::GetHeightMode);
}

bool CQB_VemoObjectGroup_Base::SetHeightMode(std::int32_t mode) {
    return all_children(children, &CQB_VemoObject::SetHeightMode, mode);
}

int CQB_VemoObjectGroup_Base::GetTargetHeight(double* out) const {
    return consensus(children, out, &CQB_VemoObject::GetTargetHeight);
}

bool CQB_VemoObjectGroup_Base::SetTargetHeight(double height) {
    return all_children(children, &CQB_VemoObject::SetTargetHeight, height);
}

int CQB_VemoObjectGroup_Base::GetTextOption(bool* out) const {
    return consensus(children, out, &CQB_VemoObject::GetTextOption);
}

void CQB_VemoObjectGroup_Base::SetTextOption(bool value) {
    each_child(children, &CQB_VemoObject::SetTextOption, value);
}

int CQB_VemoObjectGroup_Base::CopyMaterialPresetTo(tarnix::document::CutMaterialPreset& out) const {
    if (children.empty()) {
        return 1;
    }
    const int first = children.front()->CopyMaterialPresetTo(out);
    for (std::size_t i = 1; i < children.size(); ++i) {
        std::unique_ptr<tarnix::document::CutMaterialPreset> other = out.NewDefault();
        const int code = children[i]->CopyMaterialPresetTo(*other);
        if (code != first || (code == 0 && !other->IsSameAs(out))) {
            return 2;
        }
    }
    return first;
}

bool CQB_VemoObjectGroup_Base::SetMaterialPreset(
    const tarnix::document::CutMaterialPreset* preset) {
    each_child(children, &CQB_VemoObject::SetMaterialPreset, preset);
    return true;
}

void CQB_VemoObjectGroup_Base::ReverseSubPaths() {
    each_child(children, &CQB_VemoObject::ReverseSubPaths);
}

void CQB_VemoObjectGroup_Base::CloseOpenSubPaths() {
    each_child(children, &CQB_VemoObject::CloseOpenSubPaths);
}

void CQB_VemoObjectGroup_Base::SwapFillAndStroke() {
    each_child(children, &CQB_VemoObject::SwapFillAndStroke);
}

int CQB_VemoObjectGroup_Base::GetFillColor(CQB_Color* out) const {
    return consensus(children, out, &CQB_VemoObject::GetFillColor, &CQB_Color::IsEqual);
}

void CQB_VemoObjectGroup_Base::SetFillColor(const CQB_Color& color) {
    each_child(children, &CQB_VemoObject::SetFillColor, color);
}

int CQB_VemoObjectGroup_Base::GetFillType(std::uint32_t* out) const {
    return consensus(children, out, &CQB_VemoObject::GetFillType);
}

void CQB_VemoObjectGroup_Base::SetFillType(std::uint32_t type) {
    each_child(children, &CQB_VemoObject::SetFillType, type);
}

int CQB_VemoObjectGroup_Base::GetStrokeColor(CQB_Color* out) const {
    return consensus(children, out, &CQB_VemoObject::GetStrokeColor, &CQB_Color::IsEqual);
}

void CQB_VemoObjectGroup_Base::SetStrokeColor(const CQB_Color& color) {
    each_child(children, &CQB_VemoObject::SetStrokeColor, color);
}

int CQB_VemoObjectGroup_Base::GetStrokeType(std::uint32_t* out) const {
    return consensus(children, out, &CQB_VemoObject::GetStrokeType);
}

void CQB_VemoObjectGroup_Base::SetStrokeType(std::uint32_t type) {
    each_child(children, &CQB_VemoObject::SetStrokeType, type);
}

int CQB_VemoObjectGroup_Base::GetGradient(CQB_VemoGradient** out) const {
    return link_consensus(
        children, out, &CQB_VemoObject::GetGradient,
        [](const CQB_VemoGradient& a, const CQB_VemoGradient& b) { return !same_gradient(a, b); },
        false);
}

bool CQB_VemoObjectGroup_Base::SetGradient(const CQB_VemoGradient* g, const double* box) {
    each_child(children, &CQB_VemoObject::SetGradient, g, box);
    return true;
}

void CQB_VemoObjectGroup_Base::SetGradientAxis(double x1, double y1, double x2, double y2) {
    each_child(children, &CQB_VemoObject::SetGradientAxis, x1, y1, x2, y2);
}

int CQB_VemoObjectGroup_Base::GetPen(CQB_VemoPen** out) const {
    return link_consensus(
        children, out, &CQB_VemoObject::GetPen,
        [](const CQB_VemoPen& a, const CQB_VemoPen& b) { return b.pen_id != a.pen_id; }, true);
}

void CQB_VemoObjectGroup_Base::SetPen(const CQB_VemoPen* p) {
    each_child(children, &CQB_VemoObject::SetPen, p);
}

int CQB_VemoObjectGroup_Base::GetStrokeWidth(double* out) const {
    return consensus(children, out, &CQB_VemoObject::GetStrokeWidth);
}

bool CQB_VemoObjectGroup_Base::SetStrokeWidth(double width) {
    return all_children(children, &CQB_VemoObject::SetStrokeWidth, width);
}

int CQB_VemoObjectGroup_Base::GetFillAlpha(double* out) const {
    if (children.empty()) {
        *out = fill_alpha;
        return 1;
    }
    return consensus(children, out, &CQB_VemoObject::GetFillAlpha);
}

bool CQB_VemoObjectGroup_Base::SetFillAlpha(double alpha) {
    fill_alpha = alpha >= 0 ? alpha : 0.0;
    return all_children(children, &CQB_VemoObject::SetFillAlpha, alpha);
}

int CQB_VemoObjectGroup_Base::GetStrokeAlpha(double* out) const {
    return consensus(children, out, &CQB_VemoObject::GetStrokeAlpha);
}

bool CQB_VemoObjectGroup_Base::SetStrokeAlpha(double alpha) {
    return all_children(children, &CQB_VemoObject::SetStrokeAlpha, alpha);
}

int CQB_VemoObjectGroup_Base::GetStrokeCap(std::uint32_t* out) const {
    return consensus(children, out, &CQB_VemoObject::GetStrokeCap);
}

void CQB_VemoObjectGroup_Base::SetStrokeCap(std::uint32_t cap) {
    each_child(children, &CQB_VemoObject::SetStrokeCap, cap);
}

int CQB_VemoObjectGroup_Base::GetStrokeJoin(std::uint32_t* out) const {
    return consensus(children, out, &CQB_VemoObject::GetStrokeJoin);
}

void CQB_VemoObjectGroup_Base::SetStrokeJoin(std::uint32_t join) {
    each_child(children, &CQB_VemoObject::SetStrokeJoin, join);
}

int CQB_VemoObjectGroup_Base::GetStrokeMiter(double* out) const {
    return consensus(children, out, &CQB_VemoObject::GetStrokeMiter);
}

bool CQB_VemoObjectGroup_Base::SetStrokeMiter(double miter) {
    return all_children(children, &CQB_VemoObject::SetStrokeMiter, miter);
}

int CQB_VemoObjectGroup_Base::GetCutDrawType(std::uint32_t* out) const {
    return consensus(children, out, &CQB_VemoObject::GetCutDrawType);
}

void CQB_VemoObjectGroup_Base::SetCutDrawType(std::uint32_t type) {
    each_child(children, &CQB_VemoObject::SetCutDrawType, type);
}

void CQB_VemoObjectGroup_Base::MakeCut() {
    each_child(children, &CQB_VemoObject::MakeCut);
}

void CQB_VemoObjectGroup_Base::MakeDraw() {
    each_child(children, &CQB_VemoObject::MakeDraw);
}

void CQB_VemoObjectGroup_Base::SetStyle(std::uint32_t value, bool rebuild) {
    if (CQB_VemoObject* text = path_text_of_pair()) {
        text->SetStyle(value, rebuild);
        return;
    }
    each_child(children, &CQB_VemoObject::SetStyle, value, rebuild);
}

int CQB_VemoObjectGroup_Base::GetStyle(std::uint32_t* out) const {
    return consensus(children, out, &CQB_VemoObject::GetStyle);
}

void CQB_VemoObjectGroup_Base::SetShadowSize(double size) {
    each_child(children, &CQB_VemoObject::SetShadowSize, size);
    SetTransform(transform, 0);
}

int CQB_VemoObjectGroup_Base::GetShadowSize(double* out) const {
    return consensus(children, out, &CQB_VemoObject::GetShadowSize);
}

int CQB_VemoObjectGroup_Base::GetShadowMiterLimit(double* out) const {
    return consensus(children, out, &CQB_VemoObject::GetShadowMiterLimit);
}

void CQB_VemoObjectGroup_Base::SetShadowMiterLimit(double limit) {
    each_child(children, &CQB_VemoObject::SetShadowMiterLimit, limit);
    SetTransform(transform, 0);
}

int CQB_VemoObjectGroup_Base::GetShadowType(std::uint32_t* out) const {
    return consensus(children, out, &CQB_VemoObject::GetShadowType);
}

void CQB_VemoObjectGroup_Base::SetShadowType(std::uint32_t type, bool rebuild) {
    if (CQB_VemoObject* text = path_text_of_pair()) {
        text->SetShadowType(type, rebuild);
    } else {
        each_child(children, &CQB_VemoObject::SetShadowType, type, rebuild);
    }
    SetTransform(transform, 0);
}

int CQB_VemoObjectGroup_Base::GetFillRule(std::int32_t* out) const {
    return consensus(children, out, &CQB_VemoObject::GetFillRule);
}

void CQB_VemoObjectGroup_Base::SetFillRule(std::int32_t rule) {
    each_child(children, &CQB_VemoObject::SetFillRule, rule);
}

int CQB_VemoObjectGroup_Base::GetCompositeMode(std::int32_t* out) const {
    return consensus(children, out, &CQB_VemoObject::GetCompositeMode);
}

void CQB_VemoObjectGroup_Base::SetCompositeMode(std::int32_t mode) {
    each_child(children, &CQB_VemoObject::SetCompositeMode, mode);
}

int CQB_VemoObjectGroup_Base::GetWeld(bool* out) const {
    return consensus(children, out, &CQB_VemoObject::GetWeld);
}

void CQB_VemoObjectGroup_Base::SetWeld(bool weld_now) {
    CQB_VemoObject::SetWeld(weld_now);
    each_child(children, &CQB_VemoObject::SetWeld, weld_now);
}

int CQB_VemoObjectGroup_Base::GetTool(std::uint32_t* out) const {
    return consensus(children, out, &CQB_VemoObject::GetTool);
}

void CQB_VemoObjectGroup_Base::SetTool(std::int32_t tool_number) {
    CQB_VemoObject::SetTool(tool_number);
    each_child(children, &CQB_VemoObject::SetTool, tool_number);
}

void CQB_VemoObjectGroup_Base::SetDash(const CQB_VemoLineStyle* value) {
    each_child(children, &CQB_VemoObject::SetDash, value);
    SetTransform(transform, 0);
}

void CQB_VemoObjectGroup_Base::SetRhinestoneSettings(const CQB_VemoRhinestoneSettings* s) {
    each_child(children, &CQB_VemoObject::SetRhinestoneSettings, s);
}

void CQB_VemoObjectGroup_Base::SetLatticeSettings(const CQB_VemoLatticeSettings* s) {
    each_child(children, &CQB_VemoObject::SetLatticeSettings, s);
}

const CQB_VemoLatticeSettings* CQB_VemoObjectGroup_Base::GetLatticeSettings() const {
    return nullptr;
}

void CQB_VemoObjectGroup_Base::SetLineFillSettings(const CQB_VemoLineFillSettings* s) {
    each_child(children, &CQB_VemoObject::SetLineFillSettings, s);
}

const CQB_VemoLineFillSettings* CQB_VemoObjectGroup_Base::GetLineFillSettings() const {
    return nullptr;
}

void CQB_VemoObjectGroup_Base::SetPierceSize(const double* size) {
    each_child(children, &CQB_VemoObject::SetPierceSize, size);
}

const double* CQB_VemoObjectGroup_Base::GetPierceSize() const {
    return nullptr;
}

bool CQB_VemoObjectGroup_Base::SetPatternObject(const CQB_VemoPatternFill* pattern) {
    each_child(children, &CQB_VemoObject::SetPatternObject, pattern);
    return true;
}

int CQB_VemoObjectGroup_Base::GetPatternFill(CQB_VemoPatternFill** out) const {
    return link_consensus(
        children, out, &CQB_VemoObject::GetPatternFill,
        [](const CQB_VemoPatternFill& a, const CQB_VemoPatternFill& b) { return b.Differs(a); },
        true);
}

void CQB_VemoObjectGroup_Base::SetTransform(const CQB_Matrix3x3& m, std::uint32_t flags) {
    const std::uint32_t passed = flags & kTransformNoParentBounds;
    each_child(children, &CQB_VemoObject::TransformPaths, m, passed);
}

// ---- group ----

CQB_VemoObjectGroup::CQB_VemoObjectGroup() {
    kind = kKindGroup;
}

void CQB_VemoObjectGroup::CollectPrintable(ObjectList& out) {
    if (clip == 1 || clip == 2) {
        out.push_back(this);
        return;
    }
    each_child(children, &CQB_VemoObject::CollectPrintable, out);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectGroup::CreateOutlineCopy(std::uint32_t kind_flags,
                                                                       std::uint32_t path_flags) {
    auto copy = std::make_unique<CQB_VemoObjectGroup>();
    copy->name.Assign(name);
    for (const auto& child : children) {
        if ((kind_flags & 2) && child->kind == kKindImage) {
            continue;
        }
        if (std::unique_ptr<CQB_VemoObject> outline =
                child->CreateOutlineCopy(kind_flags, path_flags)) {
            copy->AdoptChild(std::move(outline));
        }
    }
    return copy;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectGroup::Duplicate(
    std::uint32_t copy_flags, std::uint32_t attribute_flags) const {
    std::unique_ptr<CQB_VemoObject> copy = NewInstance();
    copy_container_attributes(*this, *copy, copy_flags, attribute_flags);
    copy->SetPrintCutGroup(print_cut != 0);
    copy->clip = clip;
    for (const auto& child : children) {
        copy->AdoptChild(child->Duplicate(copy_flags, attribute_flags));
    }
    if (copy_flags & kCopyGeometry) {
        copy->transform = transform;
    }
    return copy;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectGroup::NewInstance() const {
    return std::make_unique<CQB_VemoObjectGroup>();
}

bool CQB_VemoObjectGroup::IsPrintCutGroup() const {
    return print_cut != 0;
}

void CQB_VemoObjectGroup::SetPrintCutGroup(bool value) {
    print_cut = value ? 1 : 0;
}

bool CQB_VemoObjectGroup::ExcludesImages() const {
    return print_cut != 0;
}

const CQB_VemoObject::Box& CQB_VemoObjectGroup::GetBounds() const {
    if (!print_cut) {
        return bounds;
    }
    // The union of every child but printed images: the printed part does not count for the
    // registration, and every cut part does.
    bool any = false;
    for (const auto& child : children) {
        if (child->kind == kKindImage && child->cutdraw_type == kPrintCutPrint) {
            continue;
        }
        const Box& box = child->GetBounds();
        if (!any) {
            print_cut_bounds = box;
            any = true;
        } else {
            print_cut_bounds.widen(box);
        }
    }
    return print_cut_bounds;
}

void CQB_VemoObjectGroup::GetPosition(double* x, double* y) const {
    const Box& box = GetBounds();
    *x = box.x1 / kInternalUnitsPerInch;
    *y = box.y1 / kInternalUnitsPerInch;
}

double CQB_VemoObjectGroup::GetLeft() const {
    return GetBounds().x1 / kInternalUnitsPerInch;
}

double CQB_VemoObjectGroup::GetTop() const {
    return GetBounds().y1 / kInternalUnitsPerInch;
}

double CQB_VemoObjectGroup::GetWidth() const {
    const Box& box = GetBounds();
    return (box.x2 - box.x1) / kInternalUnitsPerInch;
}

double CQB_VemoObjectGroup::GetHeight() const {
    const Box& box = GetBounds();
    return (box.y2 - box.y1) / kInternalUnitsPerInch;
}

void CQB_VemoObjectGroup::ApplyMatrix(const CQB_Matrix3x3& m, std::uint32_t flags) {
    ApplyMatrixToChildren(m, flags);
}

void CQB_VemoObjectGroup::RotateSkew(double angle_a, double angle_b, double cx, double cy,
                                     std::uint32_t flags) {
    auto one_turn_less = [](double angle) {
        if (angle >= 360) {
            return angle - 360;
        }
        if (angle <= -360) {
            return angle + 360;
        }
        return angle;
    };
    CQB_VemoObject::RotateSkew(one_turn_less(angle_a), one_turn_less(angle_b), cx, cy, flags);
}

void CQB_VemoObjectGroup::ApplyPerspective(const CQB_Matrix3x3& m, std::uint32_t flags) {
    each_child(children, &CQB_VemoObject::ApplyPerspective, m, flags);
}

bool CQB_VemoObjectGroup::HitTestPaths(double x, double y, std::uint32_t flags) {
    return any_child_hit(children, x, y, flags);
}

int CQB_VemoObjectGroup::CountAnchors() {
    int sum = 0;
    for (const auto& child : children) {
        sum += child->CountAnchors();
    }
    return sum;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectGroup::CopyFromChildren() {
    auto copy = std::make_unique<CQB_VemoObjectGroup>();
    copy->name.Assign(name);
    for (const auto& child : children) {
        if (std::unique_ptr<CQB_VemoObject> answer = child->CopyFromChildren()) {
            copy->AdoptChild(std::move(answer));
        }
    }
    return copy;
}

namespace {

// Widens `extent` by the object's base nodes shown through its transform followed by m, and by
// its descendants'.
void widen_extent(CQB_VemoObject& object, const CQB_Matrix3x3& m, std::array<double, 4>& extent) {
    CQB_Matrix3x3 shown = object.transform;
    shown.Multiply(m);
    if (dynamic_cast<CQB_VemoObjectGroup*>(&object) != nullptr) {
        object.ComputeTransformedExtent(m);
        const std::array<double, 4>& inner = object.transformed_extent;
        extent[0] = std::min(extent[0], inner[0]);
        extent[1] = std::max(extent[1], inner[1]);
        extent[2] = std::min(extent[2], inner[2]);
        extent[3] = std::max(extent[3], inner[3]);
        return;
    }
    const auto& a = shown.m;
    for (const auto& sub_path : object.path_list.subPaths) {
        for (const auto& node : sub_path->nodes) {
            const double x = a[0] * node->x0 + a[3] * node->y0 + a[6];
            const double y = a[1] * node->x0 + a[4] * node->y0 + a[7];
            extent[0] = std::min(extent[0], x);
            extent[1] = std::max(extent[1], x);
            extent[2] = std::min(extent[2], y);
            extent[3] = std::max(extent[3], y);
        }
    }
    for (const auto& child : object.children) {
        widen_extent(*child, shown, extent);
    }
}

}  // namespace

void CQB_VemoObjectGroup::ComputeTransformedExtent(const CQB_Matrix3x3& m) {
    std::array<double, 4> extent{99999999, -99999999, 99999999, -99999999};
    CQB_Matrix3x3 product = transform;
    product.Multiply(m);
    for (const auto& child : children) {
        widen_extent(*child, product, extent);
    }
    transformed_extent = extent;
}

void CQB_VemoObjectGroup::GetSize(double* width, double* height) const {
    const Box& box = GetBounds();
    *width = (box.x2 - box.x1) / kInternalUnitsPerInch;
    *height = (box.y2 - box.y1) / kInternalUnitsPerInch;
}

bool CQB_VemoObjectGroup::SetPosition(double x, double y) {
    double left = 0, top = 0;
    GetPosition(&left, &top);
    CQB_Matrix3x3 m;
    m.Translate((x - left) * kInternalUnitsPerInch, (y - top) * kInternalUnitsPerInch);
    TransformPaths(m, kTransformKeep);
    UpdateBounds();
    return true;
}

bool CQB_VemoObjectGroup::SetSize(double width, double height) {
    double left = 0, top = 0, current_w = 0, current_h = 0;
    GetPosition(&left, &top);
    GetSize(&current_w, &current_h);
    // A flat side has no size to scale from, and a side asked to become 0 would collapse the
    // group for good: either keeps its size, as on a single object.
    double fx = (width == 0 || current_w == 0) ? 1.0 : std::fabs(width / current_w);
    double fy = (height == 0 || current_h == 0) ? 1.0 : std::fabs(height / current_h);
    if (keep_aspect_ratio) {
        // A side given as 0 follows the other one.
        const bool width_leads = height == 0 || (width != 0 && width != current_w);
        const double f = width_leads ? fx : fy;
        fx = fy = f;
    }
    if (width < 0) {
        fx = -fx;
    }
    if (height < 0) {
        fy = -fy;
    }
    const double ox = left * kInternalUnitsPerInch;
    const double oy = top * kInternalUnitsPerInch;
    CQB_Matrix3x3 m;
    m.Translate(-ox, -oy);
    m.Scale(fx, fy);
    m.Translate(ox, oy);
    TransformPaths(m, kTransformKeep);
    UpdateBounds();
    return true;
}

void CQB_VemoObjectGroup::TransformPaths(const CQB_Matrix3x3& m, std::uint32_t flags) {
    CQB_Matrix3x3 product = transform;
    product.Multiply(m);
    if (flags & kTransformKeep) {
        transform = product;
        flags &= ~kTransformKeep;
    }
    if (!tarnix::geometry::is_identity(m)) {
        MarkModified();
    }
    transform_children(*this, product, flags);
}

void CQB_VemoObjectGroup::SetTransform(const CQB_Matrix3x3& m, std::uint32_t flags) {
    CQB_VemoObjectGroup_Base::SetTransform(m, flags);
    if (flags & kTransformKeep) {
        transform = m;
    }
}

bool CQB_VemoObjectGroup::Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
                               const CQB_Color* given2) {
    if (!(flags & DRAW_CHILDREN) || (!visible && !(flags & DRAW_HIDDEN))) {
        return true;
    }
    return draw_children(children, ctx, flags, given, given2);
}

namespace {

struct GroupFit {
    double sx = 1, sy = 1, tx = 0, ty = 0;
};

GroupFit fit_group(const CQB_VemoObjectGroup& group, const int rect[4], bool uniform) {
    double x = 0, y = 0, w = 0, h = 0;
    group.GetPosition(&x, &y);
    group.GetSize(&w, &h);
    const tarnix::document::RectFit size = tarnix::document::fit_into_rect(w, h, rect);
    GroupFit fit;
    fit.sx = size.fitted_w / size.w;
    fit.sy = uniform ? fit.sx : size.fitted_h / size.h;
    fit.tx = -(kInternalUnitsPerInch * x - 48 * (size.big_w - size.fitted_w) / fit.sx) +
             rect[0] / fit.sx;
    fit.ty = -(kInternalUnitsPerInch * y - 48 * (size.big_h - size.fitted_h) / fit.sy) +
             rect[1] / fit.sy;
    return fit;
}

}  // namespace

void CQB_VemoObjectGroup::DrawStretchedToRect(CQB_DrawContext& ctx, const int rect[4],
                                              std::uint32_t flags, const CQB_Color* given,
                                              const CQB_Color* given2) {
    if (ctx.cr == nullptr) {
        return;
    }
    const GroupFit fit = fit_group(*this, rect, true);
    ctx.zoom = fit.sx;
    cairo_save(ctx.cr);
    ++ctx.save_depth;
    cairo_scale(ctx.cr, fit.sx, fit.sx);
    cairo_translate(ctx.cr, fit.tx, fit.ty);
    cairo_set_line_width(ctx.cr, 1 / fit.sx);
    if (flags & DRAW_CHILDREN) {
        for (const auto& child : children) {
            child->Draw(ctx, flags, given, given2);
        }
    }
    cairo_restore(ctx.cr);
    --ctx.save_depth;
}

void CQB_VemoObjectGroup::DrawGroupThumbnail(CQB_DrawContext& ctx, const int rect[4]) {
    if (ctx.cr == nullptr) {
        return;
    }
    const GroupFit fit = fit_group(*this, rect, false);
    ctx.zoom = std::min(fit.sx, fit.sy);
    cairo_save(ctx.cr);
    ++ctx.save_depth;
    cairo_scale(ctx.cr, fit.sx, fit.sy);
    cairo_translate(ctx.cr, fit.tx, fit.ty);
    CQB_Color red;
    red.red = 1;
    for (const auto& child : children) {
        child->Draw(ctx, DRAW_STROKE | DRAW_FILL | DRAW_CHILDREN | DRAW_HAIRLINE | DRAW_NO_DERIVED,
                    &red, &red);
    }
    cairo_restore(ctx.cr);
    --ctx.save_depth;
}

std::unique_ptr<CQB_VemoObjectGroupFolder> CQB_VemoObjectGroup::ConvertToLayer() {
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    move_children(*this, *layer);
    return layer;
}

bool CQB_VemoObjectGroup::RemoveChildKeepPlacement(CQB_VemoObject* child) {
    const int index = IndexOfChild(child);
    if (index < 0) {
        return false;
    }
    CQB_VemoObject* top = this;
    while (top->parent != nullptr && top->parent->kind != kKindRoot) {
        top = top->parent;
    }
    // RemoveChild folds the ancestors' matrices into the child, so it keeps its place.
    RemoveChild(child, false, nullptr);
    top->TransformPaths(CQB_Matrix3x3{}, 0);
    return true;
}

void CQB_VemoObjectGroup::BakeMatrixIntoChildren(std::uint32_t flags) {
    each_child(children, [this, flags](CQB_VemoObject& c) { c.TransformPaths(transform, flags); });
}

void CQB_VemoObjectGroup::PassGlyphLayoutToChildren() {
    each_child(children, [this](CQB_VemoObject& c) {
        c.SetGlyphLayoutA(glyph_factors[2]);
        c.SetGlyphLayoutB(glyph_factors[3]);
    });
}

// ---- layer ----

CQB_VemoObjectGroupFolder::CQB_VemoObjectGroupFolder() {
    kind = kKindLayer;
}

void CQB_VemoObjectGroupFolder::CollectPrintable(ObjectList& out) {
    each_child(children, &CQB_VemoObject::CollectPrintable, out);
}

void CQB_VemoObjectGroupFolder::SetToolData(std::unique_ptr<tarnix::document::CutToolData> data) {
    for (const auto& child : children) {
        child->SetToolData(data ? data->Clone() : nullptr);
    }
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectGroupFolder::Duplicate(
    std::uint32_t copy_flags, std::uint32_t attribute_flags) const {
    std::unique_ptr<CQB_VemoObject> copy = NewInstance();
    copy_container_attributes(*this, *copy, copy_flags, attribute_flags);
    for (const auto& child : children) {
        copy->AdoptChild(child->Duplicate(copy_flags, attribute_flags));
    }
    return copy;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectGroupFolder::NewInstance() const {
    return std::make_unique<CQB_VemoObjectGroupFolder>();
}

void CQB_VemoObjectGroupFolder::TransformPaths(const CQB_Matrix3x3& m, std::uint32_t flags) {
    transform_children(*this, m, flags);
}

void CQB_VemoObjectGroupFolder::SetTransform(const CQB_Matrix3x3& m, std::uint32_t /*flags*/) {
    each_child(children, [&m](CQB_VemoObject& c) { c.TransformPaths(m, 0); });
}

bool CQB_VemoObjectGroupFolder::Draw(CQB_DrawContext& ctx, std::uint32_t flags,
                                     const CQB_Color* given, const CQB_Color* given2) {
    return draw_children(children, ctx, flags, given, given2);
}

void CQB_VemoObjectGroupFolder::ApplyMatrix(const CQB_Matrix3x3& m, std::uint32_t flags) {
    each_child(children, &CQB_VemoObject::ApplyMatrix, m, flags);
    transform = transform_b = transform_c = transform_d = CQB_Matrix3x3{};
}

void CQB_VemoObjectGroupFolder::ApplyPerspective(const CQB_Matrix3x3& m, std::uint32_t flags) {
    each_child(children, &CQB_VemoObject::ApplyPerspective, m, flags);
}

bool CQB_VemoObjectGroupFolder::HitTestPaths(double x, double y, std::uint32_t flags) {
    return any_child_hit(children, x, y, flags);
}

void CQB_VemoObjectGroupFolder::SaveTransformState() {
    each_child(children, &CQB_VemoObject::SaveTransformState);
}

void CQB_VemoObjectGroupFolder::RestoreTransformState() {
    tarnix::document::BoundsBatch once;
    each_child(children, &CQB_VemoObject::RestoreTransformState);
}

std::unique_ptr<CQB_VemoObjectGroup> CQB_VemoObjectGroupFolder::ConvertToGroup() {
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    move_children(*this, *group);
    return group;
}

void CQB_VemoObjectGroupFolder::RemoveEmptySublayers() {
    std::vector<CQB_VemoObject*> layers;
    for (const auto& child : children) {
        if (child->kind == kKindLayer) {
            layers.push_back(child.get());
        }
    }
    for (CQB_VemoObject* layer : layers) {
        static_cast<CQB_VemoObjectGroupFolder*>(layer)->RemoveEmptySublayers();
        if (layer->children.empty()) {
            RemoveChild(layer, true, nullptr);
        }
    }
}

void CQB_VemoObjectGroupFolder::MoveLeavesInto(CQB_VemoObject* target) {
    std::vector<CQB_VemoObject*> snapshot;
    for (const auto& child : children) {
        snapshot.push_back(child.get());
    }
    for (CQB_VemoObject* child : snapshot) {
        if (child->kind == kKindLayer) {
            static_cast<CQB_VemoObjectGroupFolder*>(child)->MoveLeavesInto(target);
        } else {
            target->AdoptChild(TakeChild(child));
        }
    }
}

void CQB_VemoObjectGroupFolder::Flatten() {
    MoveLeavesInto(this);
    RemoveEmptySublayers();
}

// ---- text-on-path group ----

CQB_VemoObjectGroupPath::CQB_VemoObjectGroupPath() {
    kind = kKindTextOnPath;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectGroupPath::NewInstance() const {
    return std::make_unique<CQB_VemoObjectGroupPath>();
}

CQB_VemoObject* CQB_VemoObjectGroupPath::GetText() const {
    return children.size() == 2 ? FirstChildOfKind(*this, kKindText) : nullptr;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectGroupPath::Duplicate(
    std::uint32_t copy_flags, std::uint32_t attribute_flags) const {
    CQB_VemoObject* text = path_text_of_pair();
    if (text == nullptr) {
        return nullptr;
    }
    CQB_VemoObject* guide = children[0].get() == text ? children[1].get() : children[0].get();
    std::unique_ptr<CQB_VemoObject> copy = NewInstance();
    if (copy_flags & kCopyId) {
        copy->id = id;
    }
    copy->name.Assign(name);
    copy->library.Assign(library);
    copy->shadow_size = shadow_size;
    copy->SetStyle(style, true);
    copy->weld = weld;
    std::unique_ptr<CQB_VemoObject> guide_copy = guide->Duplicate(kCopyGeometry, 0xFFFF);
    std::unique_ptr<CQB_VemoObject> text_copy = text->Duplicate(kCopyGeometry, 0xFFFF);
    // The copied text follows a path object of the copied guide, not the original one.
    auto path = std::make_unique<CQB_VemoObjectPath>();
    if (path->SetSource(guide_copy.get())) {
        if (const auto* old_path =
                dynamic_cast<const CQB_VemoObjectPath*>(guide->path_object.get())) {
            path->wraps = old_path->wraps;
            path->start_offset = old_path->start_offset;
        }
        path->owner_text = text_copy.get();
        text_copy->text_path_link = path.get();
        guide_copy->path_object = std::move(path);
    }
    copy->AdoptChild(std::move(guide_copy));
    copy->AdoptChild(std::move(text_copy));
    copy->perm_group = perm_group;
    if (copy_flags & kCopyGeometry) {
        copy->transform = transform;
        copy->TransformPaths(CQB_Matrix3x3{}, 0);
    }
    return copy;
}

void CQB_VemoObjectGroupPath::ApplyMatrix(const CQB_Matrix3x3& m, std::uint32_t flags) {
    if (!tarnix::geometry::is_identity(m)) {
        MarkModified();
    }
    CQB_Matrix3x3 product = transform;
    product.Multiply(m);
    if (children.size() == 2) {
        for (const auto& child : children) {
            if (child->kind == kKindText && (flags & kTransformKeep)) {
                child->transform = CQB_Matrix3x3{};
            } else {
                child->ApplyMatrix(product, flags);
            }
        }
    }
    transform = transform_b = transform_c = transform_d = CQB_Matrix3x3{};
}

void CQB_VemoObjectGroupPath::RestoreTransformState() {
    SetTransform(saved_transform, kTransformKeep);
}

void CQB_VemoObjectGroupPath::FoldTransformIntoChildren() {
    // Anything but a text and its guide is not a pair this can speak for.
    if (children.size() != 2) {
        return;
    }
    for (const auto& child : children) {
        CQB_Matrix3x3 folded = transform;
        folded.Multiply(child->transform);
        child->transform = folded;
    }
    transform = CQB_Matrix3x3{};
    for (const auto& child : children) {
        child->FoldTransformIntoChildren();
    }
}

bool CQB_VemoObjectGroupPath::SetTextOnPath(double offset, std::uint32_t /*flags*/) {
    CQB_VemoObject* text = GetText();
    if (text == nullptr) {
        return false;
    }
    CQB_VemoObject* guide = children[0].get() == text ? children[1].get() : children[0].get();
    if (!guide->path_object && guide->GetEffectivePathList(4)->subPaths.size() == 1) {
        auto built = std::make_unique<CQB_VemoObjectPath>();
        if (built->SetSource(guide)) {
            guide->path_object = std::move(built);
        }
    }
    auto* path = dynamic_cast<CQB_VemoObjectPath*>(guide->path_object.get());
    if (path == nullptr) {
        return false;
    }
    path->owner_text = text;
    path->start_offset = offset;
    text->text_path_link = path;
    if (auto* follower = dynamic_cast<tarnix::document::PathFollower*>(text)) {
        follower->Relayout();
    }
    return true;
}

bool CQB_VemoObjectGroupPath::Draw(CQB_DrawContext& ctx, std::uint32_t flags,
                                   const CQB_Color* given, const CQB_Color* given2) {
    // The guide is stroked, never filled.
    return draw_children(
        children, ctx,
        [flags](const CQB_VemoObject& child) {
            return child.kind == kKindText ? flags : ((flags & ~DRAW_FILL) | DRAW_STROKE);
        },
        given, given2);
}
