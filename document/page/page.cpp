// The page: construction and reset, the layer colour table, adding, deleting, duplicating,
// grouping and moving objects with their undo items, and selection walks over the tree.
#include "document/page/page.h"

#include <algorithm>

#include "document/objects/child_batch.h"
#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/path_object.h"
#include "document/text/arched_text.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "document/text/text_defaults.h"
#include "document/text/text_object.h"
#include "document/text/vertical_text.h"
#include "document/page/page_link.h"
#include "document/page/text_path_release.h"
#include "document/undo/object_undo_items.h"
#include "document/undo/text_undo_items.h"
#include "document/undo/undo_links.h"

std::uint8_t g_page_guides_default = 1;

namespace {

constexpr int kLayerColors[17][3] = {
    {221, 0, 0},     {0, 221, 0},     {0, 0, 221},     {221, 0, 221},   {0, 221, 221},
    {221, 221, 0},   {255, 150, 112}, {180, 217, 140}, {110, 150, 207}, {143, 110, 176},
    {237, 133, 181}, {233, 85, 65},   {126, 190, 51},  {0, 93, 73},     {225, 0, 122},
    {185, 163, 136}, {76, 43, 17},
};

void renumber(CQB_VemoObject& object, std::int32_t& next) {
    object.order = next++;
    for (const auto& child : object.children) {
        renumber(*child, next);
    }
}

bool contains_clip_mode(const CQB_VemoObject* object, std::uint32_t mode) {
    if (object == nullptr) {
        return false;
    }
    std::uint32_t value = 0;
    if (object->GetClipMode(&value) == 0 && value == mode) {
        return true;
    }
    return std::any_of(object->children.begin(), object->children.end(),
                       [mode](const auto& child) { return contains_clip_mode(child.get(), mode); });
}

// Refreshes the boxes of the container that holds the object directly under the root.
void refresh_top_container(CQB_VemoObject* object) {
    CQB_VemoObject* top = object != nullptr ? object->GetEnclosingTopContainer() : nullptr;
    if (top != nullptr) {
        top->RefreshGeometry(0);
    }
}

// Deletes an object, or its text-on-path pair, and the groups and layers it leaves empty. With
// an undo action the action keeps what left the tree; otherwise `gone_list`, when given, does.
bool delete_from_tree(CQB_VemoObject* object, tarnix::document::FontUseList* fonts,
                      tarnix::document::UndoAction* undo,
                      std::vector<std::unique_ptr<CQB_VemoObject>>* gone_list) {
    // An object outside any tree is not the page's to delete.
    if (object == nullptr || object->parent == nullptr) {
        return false;
    }
    bool whole_pair = false;
    if (object->parent->kind == kKindTextOnPath) {
        object = object->parent;
        whole_pair = true;
        if (object->parent == nullptr) {
            return false;
        }
    }
    CQB_VemoObject* former_parent = object->parent;
    const int index = former_parent->IndexOfChild(object);
    std::unique_ptr<CQB_UndoActionItem_Vemo_DeleteLayer> item;
    if (undo != nullptr) {
        item = std::make_unique<CQB_UndoActionItem_Vemo_DeleteLayer>(object, former_parent, index);
    }
    if (fonts != nullptr) {
        fonts->RemoveFontsOf(*object);
    }
    std::unique_ptr<CQB_VemoObject> gone = former_parent->TakeChild(object);
    // The object's item goes before its emptied container's: undo, which runs the items newest
    // first, then brings the container back before the object that goes into it.
    if (item) {
        item->kept = std::move(gone);
        undo->AppendItem(std::move(item));
    } else if (gone_list != nullptr) {
        gone_list->push_back(std::move(gone));
    }
    if (!whole_pair && former_parent->IsGroupOrLayer() && former_parent->children.empty()) {
        delete_from_tree(former_parent, fonts, undo, gone_list);
    }
    return true;
}

}  // namespace

CQB_Color PageLayerColor(int index) {
    const int* rgb = kLayerColors[((index % 17) + 17) % 17];
    CQB_Color color;
    color.SetRgb(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
    return color;
}

CQB_VemoPage::CQB_VemoPage(tarnix::document::DocumentContext* owning_document)
    : selection(this), document(owning_document), guides_flag(g_page_guides_default) {
    if (document != nullptr) {
        id = document->TakePageId();
    }
    Reset();
    if (document != nullptr) {
        document->CountPageName();
        color = CQB_Color::FromColorRef(document->TakePageColor());
    }
    guides = std::make_unique<CQB_VemoGuidelineList>();
    tarnix::document::NotePageMade(this);
}

CQB_VemoPage::~CQB_VemoPage() {
    tarnix::document::NotePageGone(this);
    // The selection points into the tree; it must not be read while the tree goes.
    selection.objects.clear();
    selection.nodes.entries.clear();
}

void CQB_VemoPage::AddPendingObject(CQB_VemoObject* object, int list) {
    if (object != nullptr && list >= 0 && list <= 2) {
        pending[list].push_back(object);
    }
}

void CQB_VemoPage::ClearPendingObjects(bool delete_them) {
    for (auto& list : pending) {
        if (delete_them) {
            for (CQB_VemoObject* object : list) {
                delete object;
            }
        }
        list.clear();
    }
}

void CQB_VemoPage::Reset() {
    selection.objects.clear();
    root = std::make_unique<CQB_VemoObjectRoot>(this);
    regmark_kind = 0;
    std::fill(std::begin(rect_margins), std::end(rect_margins), 0.0);
    use_segments[0] = use_segments[1] = 0;
    segment_sizes[0] = segment_sizes[1] = 0;
    if (document != nullptr) {
        document->DefaultPageName(name);
    }
    // Every entry of the documents' page colour table is white.
    color.SetRgb(1, 1, 1);
}

void CQB_VemoPage::RefreshGuideSnap() {
    snap_index.horizontal_guides.clear();
    snap_index.vertical_guides.clear();
    if (!guides) {
        return;
    }
    for (const auto& line : guides->horizontal) {
        snap_index.horizontal_guides.push_back(line.get());
    }
    for (const auto& line : guides->vertical) {
        snap_index.vertical_guides.push_back(line.get());
    }
}

void CQB_VemoPage::SetName(const CQB_WString& new_name) {
    if (!name.Equals(new_name.c_str(), true)) {
        name.Assign(new_name);
        ++g_change_counter;
    }
}

void CQB_VemoPage::SetColor(const CQB_Color& new_color) {
    if (!color.IsEqual(new_color)) {
        ++g_change_counter;
        color = new_color;
    }
}

std::unique_ptr<CQB_VemoPage> CQB_VemoPage::Duplicate() const {
    auto copy = std::make_unique<CQB_VemoPage>(document);
    copy->CopyObjectsFrom(this);
    if (scan_result_) {
        std::unique_ptr<CQB_VemoObject> result = scan_result_->Duplicate(kCopyGeometry, 0xFFFF);
        if (dynamic_cast<CQB_VemoObjectGroup*>(result.get()) != nullptr) {
            copy->SetScanResult(std::unique_ptr<CQB_VemoObjectGroup>(
                static_cast<CQB_VemoObjectGroup*>(result.release())));
        }
    }
    return copy;
}

bool CQB_VemoPage::CopyObjectsFrom(const CQB_VemoPage* source) {
    if (source == nullptr || !source->root || !root) {
        return false;
    }
    for (const auto& child : source->root->children) {
        root->AdoptChild(child->Duplicate(kCopyGeometry, 0xFFFF));
    }
    root->RefreshGeometry(0);
    return true;
}

void CQB_VemoPage::RenumberObjects() {
    if (!root) {
        return;
    }
    std::int32_t next = 1;
    renumber(*root, next);
}

void CQB_VemoPage::SetScanResult(std::unique_ptr<CQB_VemoObjectGroup> result) {
    scan_result_ = std::move(result);
}

void CQB_VemoPage::SetCanvasObject(std::unique_ptr<CQB_VemoObject> canvas) {
    canvas_object = std::move(canvas);
}

bool CQB_VemoPage::ContainsClipModeP(const CQB_VemoObject* object) {
    return contains_clip_mode(object, 1);
}

bool CQB_VemoPage::ContainsClipModeM(const CQB_VemoObject* object) {
    return contains_clip_mode(object, 2);
}

bool CQB_VemoPage::AddObject(CQB_VemoObject* object, std::uint32_t flags,
                             tarnix::document::UndoAction* undo) {
    if (object == nullptr || !root) {
        return false;
    }
    if (object->kind == kKindGlyph) {
        return add_glyph(static_cast<CQB_VemoObjectGlyph*>(object), flags, undo);
    }
    object->SetPage(this);
    if (flags & kAddLayerColor) {
        object->SetLayerColor(PageLayerColor(layer_color_index));
        layer_color_index = (layer_color_index + 1) % 17;
    }
    CQB_VemoObject* target = root.get();
    if ((flags & kAddToSelectedLayer) && !selection.objects.empty()) {
        CQB_VemoObject* last = selection.objects.back();
        CQB_VemoObject* layer = last->kind == kKindLayer ? last : last->GetParentLayer();
        if (layer != nullptr) {
            target = layer;
        }
    }
    target->AppendChild(object);
    if (target->kind == kKindLayer) {
        target->expanded = 1;
    }
    if (undo != nullptr) {
        undo->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(object));
    }
    return true;
}

std::unique_ptr<CQB_VemoObjectGroupText> CQB_VemoPage::new_text_for(
    const CQB_VemoObjectGlyph& glyph, CQB_VemoObject** guide) {
    switch (glyph.glyph_type) {
        case CQB_VemoObjectGlyph::kLayoutVertical:
            return std::make_unique<CQB_VemoObjectGroupTextVertical>();
        case CQB_VemoObjectGlyph::kLayoutArch: {
            auto arch =
                std::make_unique<CQB_VemoObjectGroupTextArch>(g_arch_default_radius, g_arch_default_kind);
            arch->SetJustification(CQB_VemoObjectGroupText::kCentre);
            return arch;
        }
        case CQB_VemoObjectGlyph::kLayoutPath: {
            // The guide is the one selected object, of exactly one sub-path.
            if (selection.objects.size() != 1) {
                return nullptr;
            }
            CQB_VemoObject* source = selection.objects.front();
            if (!source->RebuildAttachedPath(false)) {
                return nullptr;
            }
            auto* path = dynamic_cast<CQB_VemoObjectPath*>(source->path_object.get());
            if (path == nullptr) {
                return nullptr;
            }
            auto text = std::make_unique<CQB_VemoObjectGroupTextPath>();
            text->SetGuide(path);
            *guide = source;
            return text;
        }
        default: {
            auto text = std::make_unique<CQB_VemoObjectGroupText>();
            text->SetJustification(CurrentGlyphAttributes().justification);
            return text;
        }
    }
}

bool CQB_VemoPage::add_glyph(CQB_VemoObjectGlyph* glyph, std::uint32_t flags,
                             tarnix::document::UndoAction* undo) {
    CQB_VemoObjectGroupText* text = AsText(selection.GetSingleText());
    CQB_VemoObject* guide = nullptr;
    const bool is_new = text == nullptr;
    // A path text without its guide refuses glyphs; the caller keeps this one then.
    if (auto* on_path = dynamic_cast<CQB_VemoObjectGroupTextPath*>(text)) {
        if (on_path->GetGuide() == nullptr) {
            return false;
        }
    }
    if (is_new) {
        std::unique_ptr<CQB_VemoObjectGroupText> made = new_text_for(*glyph, &guide);
        if (!made) {
            return false;
        }
        made->SetPage(this);
        if (flags & kAddLayerColor) {
            made->SetLayerColor(PageLayerColor(layer_color_index));
            layer_color_index = (layer_color_index + 1) % 17;
        }
        text = made.get();
        root->AppendChild(made.release());
        if (guide == nullptr) {
            double x = 0, y = 0;
            if (tarnix::document::DocumentContext* doc =
                    document != nullptr ? document : tarnix::document::current_document()) {
                doc->GetTextInsertionPoint(&x, &y);
            }
            text->ApplyMatrix(
                tarnix::geometry::translation(x * kInternalUnitsPerInch, y * kInternalUnitsPerInch),
                0);
        }
        selection.Clear();
        selection.Add(text, false, false);
    }
    glyph->SetPage(this);
    std::unique_ptr<CQB_VemoObjectGlyph> owned(glyph);
    if (!text->InsertGlyphAtCaret(std::move(owned), undo)) {
        return false;
    }
    text->UpdateNameFromContent();
    text->ApplyInsertedGlyphSize(*glyph);
    if (guide != nullptr) {
        selection.Add(guide, false, false);
        GroupSelection();
    } else if (!is_new && text->layoutKind == CQB_VemoObjectGroupText::kOnPath) {
        text->Relayout();
    }
    if (text->parent != nullptr && text->parent != root.get()) {
        if (CQB_VemoObject* top = text->GetEnclosingTopContainer()) {
            top->RefreshGeometry(0);
        }
    }
    if (undo != nullptr) {
        if (is_new) {
            undo->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(text));
        } else {
            undo->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddGlyph>(glyph));
        }
    }
    return true;
}

int CQB_VemoPage::AddGlyphs(std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs,
                           std::uint32_t flags, tarnix::document::UndoAction* undo) {
    std::erase_if(glyphs, [](const auto& glyph) { return glyph == nullptr; });
    // Each glyph is sized to its requested size as it lands, so a run sizes at once only when
    // they all ask the same; path texts lay out again after every glyph. Those, and the first
    // glyph of a new text, go one by one.
    const bool mixed_sizes =
        std::any_of(glyphs.begin(), glyphs.end(), [&](const auto& glyph) {
            return glyph->requested_size != glyphs.front()->requested_size;
        });
    auto plain_text = [&]() -> CQB_VemoObjectGroupText* {
        CQB_VemoObjectGroupText* text = AsText(selection.GetSingleText());
        if (text == nullptr || mixed_sizes ||
            text->layoutKind == CQB_VemoObjectGroupText::kOnPath ||
            dynamic_cast<CQB_VemoObjectGroupTextPath*>(text) != nullptr) {
            return nullptr;
        }
        return text;
    };
    int added = 0;
    std::size_t next = 0;
    for (; next < glyphs.size() && plain_text() == nullptr; ++next) {
        if (add_glyph(glyphs[next].get(), flags, undo)) {
            glyphs[next].release();
            ++added;
        }
    }
    if (next == glyphs.size()) {
        return added;
    }
    CQB_VemoObjectGroupText* text = plain_text();
    std::vector<CQB_VemoObjectGlyph*> run;
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> owned;
    for (; next < glyphs.size(); ++next) {
        glyphs[next]->SetPage(this);
        run.push_back(glyphs[next].get());
        owned.push_back(std::move(glyphs[next]));
    }
    const double size = run.front()->requested_size;
    text->InsertGlyphsAtCaret(std::move(owned), undo);
    text->UpdateNameFromContent();
    text->ApplyInsertedRunSize(size, static_cast<int>(run.size()));
    if (text->parent != nullptr && text->parent != root.get()) {
        if (CQB_VemoObject* top = text->GetEnclosingTopContainer()) {
            top->RefreshGeometry(0);
        }
    }
    if (undo != nullptr) {
        // The run stands together in the text; looking each glyph up would make a long paste
        // quadratic.
        const int first = text->IndexOfChild(run.front());
        for (std::size_t i = 0; i < run.size(); ++i) {
            const int at = first + static_cast<int>(i);
            const bool in_place = first >= 0 && static_cast<std::size_t>(at) < text->children.size() &&
                                  text->children[static_cast<std::size_t>(at)].get() == run[i];
            undo->AppendItem(in_place
                                 ? std::make_unique<CQB_UndoActionItem_Vemo_AddGlyph>(run[i], at)
                                 : std::make_unique<CQB_UndoActionItem_Vemo_AddGlyph>(run[i]));
        }
    }
    return added + static_cast<int>(run.size());
}

bool CQB_VemoPage::DeleteObject(CQB_VemoObject* object, tarnix::document::FontUseList* fonts,
                                tarnix::document::UndoAction* undo) {
    return delete_from_tree(object, fonts, undo, nullptr);
}

void CQB_VemoPage::DeleteObjects(tarnix::document::FontUseList* fonts,
                                 tarnix::document::UndoAction* undo) {
    const std::vector<CQB_VemoObject*> chosen = selection.objects;
    selection.Clear();
    // Deleting one entry can take others with it (a text-on-path pair goes as a whole, emptied
    // groups follow). What leaves the tree is kept alive until the loop ends, so each entry can
    // be checked against the root before it is deleted.
    std::vector<std::unique_ptr<CQB_VemoObject>> gone;
    for (CQB_VemoObject* object : chosen) {
        if (object->IsWithin(root.get())) {
            delete_from_tree(object, fonts, undo, &gone);
        }
    }
    if (!chosen.empty()) {
        ++g_change_counter;
    }
}

int CQB_VemoPage::RemoveEmptyContainers(CQB_VemoObject* object, std::uint32_t flags,
                                        tarnix::document::UndoAction* undo) {
    if (object == nullptr) {
        return 0;
    }
    if (!object->children.empty()) {
        const std::vector<CQB_VemoObject*> snapshot = object->ChildPointers();
        int sum = 0;
        for (CQB_VemoObject* child : snapshot) {
            sum += RemoveEmptyContainers(child, flags, undo);
        }
        return sum;
    }
    // Deleting a text that follows a path would take the path with it.
    if (object->kind == kKindText && (flags & kEmptyTexts) &&
        tarnix::document::ReleaseEmptyTextPath(*this, object->parent, undo)) {
        return 1;
    }
    const bool empty_kind = (object->kind == kKindGroup && (flags & kEmptyGroups)) ||
                            (object->kind == kKindLayer && (flags & kEmptyLayers)) ||
                            (object->kind == kKindText && (flags & kEmptyTexts));
    if (!empty_kind) {
        return 0;
    }
    selection.Remove(object);
    selection.objects.erase(std::remove(selection.objects.begin(), selection.objects.end(), object),
                            selection.objects.end());
    return DeleteObject(object, nullptr, undo) ? 1 : 0;
}

bool CQB_VemoPage::DuplicateInPlace(CQB_VemoObject* object, tarnix::document::UndoAction* undo) {
    if (object == nullptr) {
        const std::vector<CQB_VemoObject*> chosen = selection.objects;
        bool all = true;
        tarnix::document::BoundsBatch bounds_once;
        for (CQB_VemoObject* each : chosen) {
            all = DuplicateInPlace(each, undo) && all;
        }
        return all;
    }
    std::unique_ptr<CQB_VemoObject> copy = object->Duplicate(kCopyGeometry, 0xFFFF);
    if (!copy || object->parent == nullptr) {
        return false;
    }
    CQB_VemoObject* placed = copy.get();
    object->parent->AdoptChild(std::move(copy));
    refresh_top_container(placed);
    // Laid out again where the copy now stands, from the copy itself.
    tarnix::document::RebuildDerivedObjects(*placed);
    if (undo != nullptr) {
        undo->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(placed));
    }
    return true;
}

int CQB_VemoPage::InsertObjectBehind(CQB_VemoObject* object, CQB_VemoObject* reference) {
    if (object == nullptr || reference == nullptr || reference->parent == nullptr) {
        return 0;
    }
    // An object cannot go behind itself or into its own subtree.
    for (const CQB_VemoObject* up = reference; up != nullptr; up = up->parent) {
        if (up == object) {
            return 0;
        }
    }
    // An attached object moves: its old parent gives it up before the new one takes it.
    std::unique_ptr<CQB_VemoObject> moving = object->parent != nullptr
                                                 ? object->parent->TakeChild(object)
                                                 : std::unique_ptr<CQB_VemoObject>(object);
    if (!moving) {
        return 0;
    }
    CQB_VemoObject* holder = reference->parent;
    const int index = std::max(0, holder->IndexOfChild(reference) - 1);
    return holder->AdoptChild(std::move(moving), index) ? 1 : 0;
}

bool CQB_VemoPage::MoveSelectionInto(CQB_VemoObject* container, CQB_VemoObject* reference) {
    if (container == nullptr) {
        return false;
    }
    container->ApplyIdentityToTopContainer(0);
    const std::vector<CQB_VemoObject*> chosen = selection.objects;
    selection.Clear();
    std::vector<std::unique_ptr<CQB_VemoObject>> moving;
    for (CQB_VemoObject* object : chosen) {
        if (object->parent != nullptr) {
            moving.push_back(object->parent->TakeChild(object));
        }
    }
    const int index = reference != nullptr ? container->IndexOfChild(reference) + 1 : 0;
    for (auto& object : moving) {
        container->AdoptChild(std::move(object), index);
    }
    return true;
}

bool CQB_VemoPage::GroupSelection() {
    const std::vector<CQB_VemoObject*> chosen = selection.objects;
    selection.Clear();
    if (chosen.empty()) {
        return false;
    }
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    group->name.Set(L"<group>");
    group->SetLayerColor(chosen.back()->layer_color);
    // Appended from the last selected to the first, as the grouping operation does.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        if ((*it)->parent != nullptr) {
            group->AdoptChild((*it)->parent->TakeChild(*it));
        }
    }
    CQB_VemoObject* made = group.get();
    if (!AddObject(group.release(), 0, nullptr)) {
        return false;
    }
    selection.Add(made, false, false);
    return true;
}

void CQB_VemoPage::ReleaseSelectionForTextToPath() {
    selection.Clear();
}

void CQB_VemoPage::ResetSelection(bool select_all) {
    selection.Clear();
    if (!select_all || !root) {
        return;
    }
    for (auto it = root->children.rbegin(); it != root->children.rend(); ++it) {
        CQB_VemoObject* object = it->get();
        if (!object->visible || object->locked) {
            continue;
        }
        auto& list = selection.objects;
        if (std::find(list.begin(), list.end(), object) != list.end() ||
            (!selection.quiet && object->IsSelected())) {
            continue;
        }
        list.push_back(object);
        if (!selection.quiet) {
            object->SetSelected(true, true);
        }
        selection.DropDescendants(object);
    }
    if (selection.objects.size() > 1) {
        selection.pivotMode = 5;
    }
}

CQB_VemoObject* CQB_VemoPage::SelectNextObject(int direction) {
    if (!root) {
        return nullptr;
    }
    if (selection.objects.empty()) {
        return root->children.empty() ? nullptr : root->children.back().get();
    }
    auto sibling = [](CQB_VemoObject* holder, CQB_VemoObject* of, int step) {
        const int count = static_cast<int>(holder->children.size());
        const int index = holder->IndexOfChild(of);
        return holder->children[((index + step) % count + count) % count].get();
    };
    CQB_VemoObject* current = selection.objects.front();
    CQB_VemoObject* found = nullptr;
    bool upward = direction >= 1;
    if (!upward) {
        if (current->kind == kKindLayer && !current->children.empty()) {
            found = current->children.back().get();
        } else if (current->parent == nullptr) {
            return nullptr;
        } else if (current->parent->children.size() >= 2) {
            found = sibling(current->parent, current, 1);
        } else {
            current = current->parent;
            upward = true;
        }
    }
    while (found == nullptr && upward) {
        CQB_VemoObject* holder = current->parent;
        if (holder == nullptr) {
            return nullptr;
        }
        if (holder->children.size() >= 2) {
            found = sibling(holder, current, -1);
        } else if (holder->kind == kKindLayer) {
            found = current;
        } else {
            CQB_VemoObject* grand = holder->parent;
            if (grand == nullptr) {
                return nullptr;
            }
            if (grand->children.size() >= 2) {
                found = sibling(grand, holder, 1);
            } else {
                current = grand;
            }
        }
    }
    selection.nodes.ClearNodeFlags();
    selection.Clear();
    selection.Add(found, false, true);
    return found;
}

namespace tarnix::document {

bool ReleaseEmptyTextPath(CQB_VemoPage& page, CQB_VemoObject* pair, UndoAction* undo) {
    if (pair == nullptr || pair->kind != kKindTextOnPath || pair->parent == nullptr ||
        pair->children.size() != 2) {
        return false;
    }
    const auto text_at = std::find_if(pair->children.begin(), pair->children.end(),
                                      [](const auto& child) { return child->kind == kKindText; });
    if (text_at == pair->children.end() || !(*text_at)->children.empty()) {
        return false;
    }
    const CQB_VemoObject& guide = *pair->children[text_at == pair->children.begin() ? 1 : 0];
    // The guide's copy keeps its id, so undo, which removes the copy before it puts the pair
    // back, finds the one object of that id.
    std::unique_ptr<CQB_VemoObject> copy = guide.Duplicate(kCopyId | kCopyGeometry, 0xFFFF);
    if (copy == nullptr) {
        return false;
    }
    CQB_VemoObject* container = pair->parent;
    const int index = container->IndexOfChild(pair);
    page.selection.Remove(pair);
    std::unique_ptr<CQB_UndoActionItem_Vemo_DeleteLayer> item;
    if (undo != nullptr) {
        item = std::make_unique<CQB_UndoActionItem_Vemo_DeleteLayer>(pair, container, index);
    }
    std::unique_ptr<CQB_VemoObject> gone = container->TakeChild(pair);
    CQB_VemoObject* shape = copy.get();
    copy->SetPage(&page);
    container->AdoptChild(std::move(copy), index);
    if (item) {
        item->kept = std::move(gone);
        undo->AppendItem(std::move(item));
        undo->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(shape));
    }
    ++g_change_counter;
    return true;
}

}  // namespace tarnix::document
