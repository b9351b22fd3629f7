// The text object: glyph children, the caret range, paragraph settings and the text's own
// overrides of the container operations.
#include "document/text/text_object.h"

#include <algorithm>

#include "document/fills/gradient.h"
#include "document/objects/object_render.h"
#include "document/text/glyph.h"
#include "document/undo/text_undo_items.h"
#include "document/undo/undo_links.h"
#include "geometry/kit/matrix.h"

CQB_VemoObjectGroupText* AsText(CQB_VemoObject* object) {
    return object != nullptr && object->kind == kKindText
               ? static_cast<CQB_VemoObjectGroupText*>(object)
               : nullptr;
}

CQB_VemoObjectGroupText::CQB_VemoObjectGroupText() {
    kind = kKindText;
}

CQB_VemoObjectGroupText::~CQB_VemoObjectGroupText() {
    children.clear();
    pendingGlyphs.clear();
}

CQB_VemoObjectGlyph* CQB_VemoObjectGroupText::GlyphAt(int index) const {
    if (index < 0 || index >= GetGlyphCount()) {
        return nullptr;
    }
    return static_cast<CQB_VemoObjectGlyph*>(children[static_cast<std::size_t>(index)].get());
}

void CQB_VemoObjectGroupText::apply_text_transform() {
    TransformPaths(CQB_Matrix3x3{}, 0);
}

void CQB_VemoObjectGroupText::clamp_caret() {
    const int count = GetGlyphCount();
    selectionAnchor = std::clamp(selectionAnchor, 0, count);
    selectionCaret = std::clamp(selectionCaret, 0, count);
}

void CQB_VemoObjectGroupText::GetSelectionRange(int* start, int* end) const {
    const int count = GetGlyphCount();
    const int a = std::clamp(selectionAnchor, 0, count);
    const int c = std::clamp(selectionCaret, 0, count);
    *start = std::min(a, c);
    *end = std::max(a, c);
}

void CQB_VemoObjectGroupText::range_of(bool all, int* start, int* end) const {
    if (all) {
        *start = 0;
        *end = GetGlyphCount();
        return;
    }
    GetSelectionRange(start, end);
}

void CQB_VemoObjectGroupText::SetSelection(int start, int end) {
    selectionAnchor = start;
    selectionCaret = std::min(end, GetGlyphCount());
}

int CQB_VemoObjectGroupText::SelectAll() {
    selectionActive = 1;
    selectionAnchor = 0;
    selectionCaret = GetGlyphCount();
    return selectionCaret;
}

int CQB_VemoObjectGroupText::SetCaret(int index) {
    if (index < 0) {
        selectionAnchor = selectionCaret = 0;
    } else {
        selectionAnchor = selectionCaret = std::min(index, GetGlyphCount());
    }
    return selectionCaret;
}

void CQB_VemoObjectGroupText::GetSelectedString(CQB_WString& out) const {
    const int count = GetGlyphCount();
    const int from = std::clamp(std::min(selectionAnchor, selectionCaret), 0, count);
    int to = std::max(selectionAnchor, selectionCaret);
    if (to == 0 || to >= count) {
        to = count;
    }
    std::wstring text;
    for (int i = from; i < to; ++i) {
        text.push_back(static_cast<wchar_t>(GlyphAt(i)->glyph_id));
    }
    out.Set(text.c_str());
}

void CQB_VemoObjectGroupText::GetString(CQB_WString& out, int max, bool printable) const {
    const int count = GetGlyphCount();
    const int n = (max <= 0 || max >= count) ? count : max;
    std::wstring text;
    for (int i = 0; i < n; ++i) {
        const char32_t code = GlyphAt(i)->glyph_id;
        text.push_back(printable && (code <= 32 || code > 125) ? L'_' : static_cast<wchar_t>(code));
    }
    out.Set(text.c_str());
}

double CQB_VemoObjectGroupText::GetTotalAdvance() const {
    double sum = 0;
    for (int i = 0; i < GetGlyphCount(); ++i) {
        sum += GlyphAt(i)->advance;
    }
    return sum;
}

void CQB_VemoObjectGroupText::SetOrigin(double x, double y) {
    originX = x;
    originY = y;
    auto node = std::make_unique<CQB_VemoPathNode>();
    node->PlaceAt(x, y);
    originTrail.nodes.push_back(std::move(node));
}

void CQB_VemoObjectGroupText::TransformGlyphs(const CQB_Matrix3x3& m, bool store) {
    for (int i = 0; i < GetGlyphCount(); ++i) {
        GlyphAt(i)->TransformPaths(m, kTransformNoParentBounds);
    }
    if (store) {
        transform = m;
    }
    UpdateBoundsFromChildren();
}

CQB_VemoObjectGlyph* CQB_VemoObjectGroupText::GlyphAtPoint(double x, double y) const {
    for (int i = 0; i < GetGlyphCount(); ++i) {
        if (GlyphAt(i)->BoxContains(x, y)) {
            return GlyphAt(i);
        }
    }
    return nullptr;
}

bool CQB_VemoObjectGroupText::SetJustification(int value) {
    if (value == justification) {
        return true;
    }
    MarkModified();
    justification = value;
    ApplyJustification();
    apply_text_transform();
    return true;
}

bool CQB_VemoObjectGroupText::SetLineSpacing(double spacing) {
    MarkModified();
    lineSpacing = spacing;
    LayoutLines(1);
    ApplyJustification();
    apply_text_transform();
    return true;
}

void CQB_VemoObjectGroupText::SetJustifyOptions(const CQB_VemoTextJustifyOptions& options) {
    const CQB_VemoTextJustifyOptions& o = justifyOptions;
    if (options.adjustMode == o.adjustMode && options.widthMode == o.widthMode &&
        options.lastLineMode == o.lastLineMode && options.customWidth == o.customWidth) {
        return;
    }
    justifyOptions = options;
    if (justification == kFull) {
        MarkModified();
        ApplyJustification();
        apply_text_transform();
    }
}

void CQB_VemoObjectGroupText::insert_child_at(int index, std::unique_ptr<CQB_VemoObjectGlyph> g) {
    g->SetParent(this);
    g->page = page;
    children.insert(children.begin() + index, std::move(g));
}

double CQB_VemoObjectGroupText::replace_selection(std::unique_ptr<CQB_VemoObjectGlyph> glyph,
                                                  tarnix::document::UndoAction* undo) {
    clamp_caret();
    int start = 0, end = 0;
    GetSelectionRange(&start, &end);
    remove_glyphs(start, end, undo, nullptr, nullptr);
    const double size = glyph->font_size;
    insert_child_at(start, std::move(glyph));
    selectionAnchor = selectionCaret = start + 1;
    return size;
}

double CQB_VemoObjectGroupText::replace_selection_in_colour(
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs) {
    double sizes = 0;
    for (auto& glyph : glyphs) {
        if (glyph) {
            glyph->SetLayerColor(layer_color);
            sizes += replace_selection(std::move(glyph), nullptr);
        }
    }
    return sizes;
}

bool CQB_VemoObjectGroupText::insert_as_run(std::unique_ptr<CQB_VemoObjectGlyph> glyph) {
    if (!glyph) {
        return false;
    }
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs;
    glyphs.push_back(std::move(glyph));
    InsertGlyphs(std::move(glyphs));
    return true;
}

bool CQB_VemoObjectGroupText::caret_delete_range(int mode, int* start, int* end,
                                                 bool* stepped_back) {
    clamp_caret();
    GetSelectionRange(start, end);
    if (*start != *end) {
        return true;
    }
    if ((mode & 1) == 0) {
        if (*start >= GetGlyphCount()) {
            return false;
        }
        *end = *start + 1;
        return true;
    }
    if (*start == 0) {
        return false;
    }
    --*start;
    *stepped_back = true;
    return true;
}

double CQB_VemoObjectGroupText::replace_selection_on_line(
    std::unique_ptr<CQB_VemoObjectGlyph> glyph) {
    clamp_caret();
    int start = 0, end = 0;
    GetSelectionRange(&start, &end);
    const double removed = remove_glyphs(start, end, nullptr, nullptr, nullptr);
    const double advance = glyph->advance;
    insert_child_at(start, std::move(glyph));
    selectionAnchor = selectionCaret = start + 1;
    move_glyphs(start + 1, GetGlyphCount(), advance - removed, 0);
    return advance;
}

void CQB_VemoObjectGroupText::set_range_font(const CQB_VemoFont& font, CQB_VemoFontCache* cache,
                                             bool all) {
    int start = 0, end = 0;
    range_of(all, &start, &end);
    for (int i = start; i < end; ++i) {
        GlyphAt(i)->SetFont(font, cache);
    }
}

std::unique_ptr<CQB_VemoObjectGlyph> CQB_VemoObjectGroupText::take_child_at(int index) {
    auto it = children.begin() + index;
    std::unique_ptr<CQB_VemoObjectGlyph> glyph(static_cast<CQB_VemoObjectGlyph*>(it->release()));
    children.erase(it);
    glyph->SetParent(nullptr);
    return glyph;
}

void CQB_VemoObjectGroupText::move_glyphs(int from, int to, double dx, double dy) {
    if (dx == 0 && dy == 0) {
        return;
    }
    for (int i = std::max(from, 0); i < std::min(to, GetGlyphCount()); ++i) {
        GlyphAt(i)->TranslateBy(dx, dy, kTransformKeep | 1);
    }
}

void CQB_VemoObjectGroupText::move_rest_of_line(int index, double dx) {
    const CQB_VemoObjectGlyph* glyph = GlyphAt(index);
    if (glyph == nullptr || dx == 0) {
        return;
    }
    for (int i = index + 1; i < GetGlyphCount() && GlyphAt(i)->line == glyph->line; ++i) {
        GlyphAt(i)->TranslateBy(dx, 0, kTransformKeep | 1);
    }
}

void CQB_VemoObjectGroupText::move_text_entry(double dx, double dy) const {
    tarnix::document::DocumentContext* document = tarnix::document::current_document();
    if (document == nullptr) {
        return;
    }
    double x = 0, y = 0;
    document->GetTextInsertionPoint(&x, &y);
    document->SetTextInsertionPoint(x + dx, y + dy);
}

void CQB_VemoObjectGroupText::give_appearance(CQB_VemoObjectGlyph& glyph,
                                              bool with_rhinestone) const {
    glyph.SetLayerColor(layer_color);
    glyph.style = style;
    // A glyph typed later is painted as the one before the caret; the text's own fields stand
    // in only for the first (a text passes types and opacities to its glyphs, not to itself).
    const int count = GetGlyphCount();
    const CQB_VemoObject* model = this;
    if (count > 0) {
        model = GlyphAt(std::clamp(selectionCaret - 1, 0, count - 1));
    }
    glyph.fill_color = model->fill_color;
    if (model->fill_type != kFillPattern && model->fill_type != kFillGradient) {
        glyph.fill_type = model->fill_type;
    }
    glyph.fill_alpha = model->fill_alpha;
    glyph.stroke_color = model->stroke_color;
    glyph.stroke_type = model->stroke_type;
    glyph.stroke_alpha = model->stroke_alpha;
    if (with_rhinestone) {
        glyph.SetRhinestoneSettings(rhinestone_settings.get());
    }
    glyph.SetLatticeSettings(lattice_settings.get());
    glyph.cutdraw_type = cutdraw_type;
    glyph.weld = weld;
    glyph.dash_style = dash_style;
    glyph.SetParent(const_cast<CQB_VemoObjectGroupText*>(this));
}

double CQB_VemoObjectGroupText::remove_glyphs(int start, int end,
                                              tarnix::document::UndoAction* undo,
                                              int* breaks_removed, double* vertical_sum) {
    double advances = 0;
    int breaks = 0;
    double vertical = 0;
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> removed;
    for (int i = start; i < end; ++i) {
        const CQB_VemoObjectGlyph* glyph = GlyphAt(i);
        advances += glyph->advance;
        vertical += glyph->font_tracking * glyph->font_size;
        breaks += glyph->IsLineBreak() ? 1 : 0;
    }
    for (int i = end - 1; i >= start; --i) {
        removed.push_back(take_child_at(i));
    }
    if (undo != nullptr) {
        // Reverse order: undoing re-inserts the first glyph of the range last.
        for (std::size_t k = 0; k < removed.size(); ++k) {
            const int index = end - 1 - static_cast<int>(k);
            undo->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_DeleteGlyph>(
                std::move(removed[k]), this, index));
        }
    }
    if (end > start) {
        MarkModified();
    }
    if (breaks_removed != nullptr) {
        *breaks_removed = breaks;
    }
    if (vertical_sum != nullptr) {
        *vertical_sum = vertical;
    }
    return advances;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectGroupText::NewInstance() const {
    return std::make_unique<CQB_VemoObjectGroupText>();
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectGroupText::Duplicate(
    std::uint32_t copy_flags, std::uint32_t attribute_flags) const {
    std::unique_ptr<CQB_VemoObject> copy_object = NewInstance();
    auto* copy = static_cast<CQB_VemoObjectGroupText*>(copy_object.get());
    if (copy_flags & kCopyId) {
        copy->id = id;
    }
    copy->originX = originX;
    copy->originY = originY;
    copy->selectionActive = 0;
    CopyAttributesTo(copy, attribute_flags);
    for (int i = 0; i < GetGlyphCount(); ++i) {
        std::unique_ptr<CQB_VemoObject> glyph = GlyphAt(i)->Duplicate(copy_flags, attribute_flags);
        copy->InsertGlyph(std::unique_ptr<CQB_VemoObjectGlyph>(
            static_cast<CQB_VemoObjectGlyph*>(glyph.release())));
    }
    if (copy_flags & kCopyGeometry) {
        copy->transform = transform;
        copy->bounds = bounds;
        copy->node_bounds = node_bounds;
    }
    return copy_object;
}

void CQB_VemoObjectGroupText::UpdateNameFromContent() {
    CQB_WString text;
    GetString(text, 8, true);
    name.Assign(text);
}

void CQB_VemoObjectGroupText::SetFillColor(const CQB_Color& color) {
    CQB_VemoObject::SetFillColor(color);
    for (int i = 0; i < GetGlyphCount(); ++i) {
        GlyphAt(i)->SetFillColor(color);
    }
}

void CQB_VemoObjectGroupText::SetStrokeColor(const CQB_Color& color) {
    CQB_VemoObject::SetStrokeColor(color);
    for (int i = 0; i < GetGlyphCount(); ++i) {
        GlyphAt(i)->SetStrokeColor(color);
    }
}

void CQB_VemoObjectGroupText::SetCutDrawType(std::uint32_t type) {
    CQB_VemoObject::SetCutDrawType(type);
    for (int i = 0; i < GetGlyphCount(); ++i) {
        GlyphAt(i)->SetCutDrawType(type);
    }
}

void CQB_VemoObjectGroupText::SetStyle(std::uint32_t value, bool rebuild) {
    CQB_VemoObject::SetStyle(value, rebuild);
    for (int i = 0; i < GetGlyphCount(); ++i) {
        GlyphAt(i)->SetStyle(value, rebuild);
    }
    apply_text_transform();
}

int CQB_VemoObjectGroupText::GetStyle(std::uint32_t* out) const {
    if (children.empty()) {
        return 1;
    }
    return children.front()->GetStyle(out);
}

int CQB_VemoObjectGroupText::GetShadowType(std::uint32_t* out) const {
    if (children.empty()) {
        return 1;
    }
    return children.front()->GetShadowType(out);
}

int CQB_VemoObjectGroupText::GetTextOption(bool* out) const {
    *out = layoutKind == kPlain && textOption != 0;
    return 0;
}

void CQB_VemoObjectGroupText::SetTextOption(bool value) {
    textOption = layoutKind == kPlain && value ? 1 : 0;
}

bool CQB_VemoObjectGroupText::DrawSelection(CQB_DrawContext& ctx) {
    int start = 0, end = 0;
    GetSelectionRange(&start, &end);
    if (!selectionActive || start == end) {
        return true;
    }
    bool all = true;
    for (int i = start; i < end; ++i) {
        all = GlyphAt(i)->DrawHighlight(ctx) && all;
    }
    return all;
}

bool CQB_VemoObjectGroupText::Draw(CQB_DrawContext& ctx, std::uint32_t flags,
                                   const CQB_Color* given, const CQB_Color* given2) {
    DrawSelection(ctx);
    std::uint32_t passed = flags & ~static_cast<std::uint32_t>(DRAW_NODE_MARKS);
    if (flags & 0x100) {
        passed |= DRAW_NODE_MARKS;
    }
    // A glyph that could not be drawn makes the whole text report failure.
    bool all = true;
    for (int i = 0; i < GetGlyphCount(); ++i) {
        all = GlyphAt(i)->Draw(ctx, passed, given, given2) && all;
    }
    return all;
}

bool CQB_VemoObjectGroupText::AppendChild(CQB_VemoObject* child) {
    if (child == nullptr || child->kind != kKindGlyph ||
        (child->parent != nullptr && child->parent != this)) {
        return false;
    }
    return InsertGlyphAtCaret(
        std::unique_ptr<CQB_VemoObjectGlyph>(static_cast<CQB_VemoObjectGlyph*>(child)), nullptr);
}

void CQB_VemoObjectGroupText::RemoveAllChildren(bool delete_children) {
    if (!delete_children) {
        CQB_VemoObjectGroup::RemoveAllChildren(false);
        return;
    }
    children.clear();
    UpdateBounds();
}

void CQB_VemoObjectGroupText::SetSelected(bool selected_now, bool recurse) {
    CQB_VemoObject::SetSelected(selected_now, recurse);
    if (!selected_now) {
        selectionAnchor = 0;
    }
}

void CQB_VemoObjectGroupText::CopyAttributesTo(CQB_VemoObject* target, std::uint32_t flags) const {
    CQB_VemoObject::CopyAttributesTo(target, flags);
    CQB_VemoObjectGroupText* text = AsText(target);
    if (text == nullptr || text == this) {
        return;
    }
    text->SetJustifyOptions(justifyOptions);
    text->SetJustification(justification);
    text->SetLineSpacing(lineSpacing);
}

void CQB_VemoObjectGroupText::TransformPaths(const CQB_Matrix3x3& m, std::uint32_t flags) {
    CQB_VemoObjectGroup::TransformPaths(m, flags);
    for (int i = 0; i < GetGlyphCount(); ++i) {
        if (CQB_VemoGradient* gradient = GlyphAt(i)->gradient.get()) {
            gradient->Transform(m, flags);
        }
    }
}

void CQB_VemoObjectGroupText::ApplyMatrix(const CQB_Matrix3x3& m, std::uint32_t) {
    if (!tarnix::geometry::is_identity(m)) {
        MarkModified();
    }
    transform.Multiply(m);
    CQB_VemoObjectGroup::TransformPaths(CQB_Matrix3x3{}, 0);
    for (int i = 0; i < GetGlyphCount(); ++i) {
        if (CQB_VemoGradient* gradient = GlyphAt(i)->gradient.get()) {
            gradient->Transform(m, 0);
            gradient->SyncControlPoints();
        }
    }
}

void CQB_VemoObjectGroupText::RestoreTransformState() {
    RestoreStrokeWidth();
    rotation_center = saved_rotation_center;
    transform = saved_transform;
    // Each glyph takes back its matrices and its gradient's saved placement.
    for (int i = 0; i < GetGlyphCount(); ++i) {
        GlyphAt(i)->RestoreTransformState();
    }
    TransformPaths(CQB_Matrix3x3{}, kTransformNoParentBounds);
    UpdateBounds();
    if (rhinestone_object) {
        rhinestone_object->RestoreTransformState();
    }
}

void CQB_VemoObjectGroupText::CommitTransform(const CQB_Matrix3x3& m, std::uint32_t) {
    // The glyphs keep their places on the lines: the text's own matrix takes the change, so
    // that typing after a move still lays the glyphs out from their line positions.
    transform.Multiply(m);
    apply_text_transform();
}
