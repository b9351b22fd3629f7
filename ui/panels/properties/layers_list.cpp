// The Layers list's rows, clicks, drags and drops, without a window.
#include "ui/panels/properties/layers_list.h"

#include <algorithm>
#include <cstdlib>

#include "core/draw/draw_context.h"
#include "core/text/string_table.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_action_vemo.h"

namespace {

using namespace tarnix::document;

CQB_WString string_of(unsigned id) {
    std::wstring text;
    tarnix::core::load_string(id, text);
    return CQB_WString(text.c_str());
}

CQB_VemoObject* row_parent(const CQB_VemoObject* object) {
    return object != nullptr ? object->parent : nullptr;
}

}  // namespace

CQB_VemoControlLayersUI::CQB_VemoControlLayersUI(CQB_VemoLayersListHost& host) : host_(host) {}

CQB_VemoControlLayersUI::~CQB_VemoControlLayersUI() = default;

bool CQB_VemoControlLayersUI::IsListContainer(const CQB_VemoObject* object) {
    return object != nullptr && CQB_VemoObject::IsContainerKind(object->GetKind());
}

std::wstring CQB_VemoControlLayersUI::RowName(const CQB_VemoObject& object) {
    if (!object.name.IsEmpty()) {
        return object.name.ToStdWString();
    }
    switch (object.GetKind()) {
        case kKindGroup:
            return L"<Group>";
        case kKindShape:
            return L"<Shape>";
        case kKindText:
            return L"<Text>";
        case kKindPath:
            return L"<Path>";
        case kKindRhinestone:
            return L"<Rhinestone>";
        case kKindImage:
            return L"<Image>";
        case kKindLayer:
            return L"<Folder>";
        case kKindTextOnPath:
            return L"<Text Path>";
        case kKindCanvas:
            return L"<Canvas>";
        default:
            return L"<Object>";
    }
}

int CQB_VemoControlLayersUI::RowDepth(const CQB_VemoObject* object) {
    return object != nullptr ? object->GetNestingDepth() : 0;
}

int CQB_VemoControlLayersUI::ContentX(const CQB_VemoObject* object) {
    return kLeftColumnWidth + 4 + kIndent * RowDepth(object);
}

CQB_VemoObject* CQB_VemoControlLayersUI::GetRowObject(int row) {
    if (dirty_ > 0) {
        RebuildRows(host_.GetListPage());
        dirty_ = 0;
    }
    if (row < 0 || row >= GetRowCount()) {
        return nullptr;
    }
    return rows_[static_cast<std::size_t>(row)];
}

void CQB_VemoControlLayersUI::RebuildRows(CQB_VemoPage* page) {
    rows_.clear();
    row_counter_ = 0;
    CQB_VemoObject* root = page != nullptr ? page->GetRoot() : nullptr;
    if (root == nullptr) {
        return;
    }
    // The front-most layer is the top row.
    for (auto it = root->children.rbegin(); it != root->children.rend(); ++it) {
        append_row(it->get());
    }
}

void CQB_VemoControlLayersUI::append_row(CQB_VemoObject* object) {
    ++row_counter_;
    rows_.push_back(object);
    if (object->GetKind() == kKindText || !IsListContainer(object) || !object->expanded) {
        return;
    }
    for (auto it = object->children.rbegin(); it != object->children.rend(); ++it) {
        append_row(it->get());
    }
}

int CQB_VemoControlLayersUI::CountRowsBelow(int height, bool rebuild) {
    if (rebuild) {
        RebuildRows(host_.GetListPage());
        dirty_ = 0;
    }
    const int total = kRowHeight * GetRowCount();
    if (height >= total) {
        return 0;
    }
    return (total - height + kRowHeight - 1) / kRowHeight;
}

int CQB_VemoControlLayersUI::UpdateFirstRow(int client_height) {
    const int visible = (std::max(client_height, 0) + kRowHeight - 1) / kRowHeight;
    int first = host_.GetFirstRow();
    if (first >= GetRowCount()) {
        first = std::max(0, first - visible);
        host_.SetFirstRow(first);
    }
    return std::max(first, 0);
}

CQB_VemoObject* CQB_VemoControlLayersUI::RowAtPoint(int, int y, int* row_out) {
    if (y < 0) {
        return nullptr;
    }
    const int row = host_.GetFirstRow() + y / kRowHeight;
    CQB_VemoObject* object = GetRowObject(row);
    if (object != nullptr && row_out != nullptr) {
        *row_out = row;
    }
    return object;
}

CQB_VemoControlLayersUI::DropPosition CQB_VemoControlLayersUI::ComputeDropPosition(int x, int y) {
    GetRowObject(0);
    // The nearest boundary between rows.
    int slot = y / kRowHeight;
    if (y % kRowHeight > kRowHeight / 2) {
        ++slot;
    }
    const int first = host_.GetFirstRow();
    const int count = GetRowCount();
    DropPosition out;
    out.index = std::clamp(slot + first, 0, count);
    out.row = out.index - first;

    int low = 0;
    int extra = 0;
    if (out.index == count && count > 0) {
        const CQB_VemoObject* last = rows_.back();
        extra = RowDepth(last) + (IsListContainer(last) ? 1 : 0);
    } else if (out.index > 0 && out.index < count) {
        const CQB_VemoObject* previous = rows_[static_cast<std::size_t>(out.index - 1)];
        const CQB_VemoObject* next = rows_[static_cast<std::size_t>(out.index)];
        low = RowDepth(next);
        if (RowDepth(previous) > low) {
            extra = RowDepth(previous) - low;
        } else if (IsListContainer(previous) &&
                   (previous->children.empty() || !previous->expanded)) {
            extra = 1;
        }
    }
    int depth = x - kLeftColumnWidth - kRowHeight;
    depth = depth < 0 ? 0 : depth / kIndent;
    out.depth = std::clamp(depth, low, low + extra);
    return out;
}

CQB_VemoControlLayersUI::DropTarget CQB_VemoControlLayersUI::ResolveDropTarget(int index,
                                                                               int depth) {
    drop_status_ = kDropResolved;
    GetRowObject(0);
    const int count = GetRowCount();
    if (index >= 0 && index < count) {
        CQB_VemoObject* next = rows_[static_cast<std::size_t>(index)];
        const int d = RowDepth(next);
        if (depth == d + 1) {
            if (index == 0) {
                drop_status_ = kDropNoPlace;
                return {};
            }
            CQB_VemoObject* previous = rows_[static_cast<std::size_t>(index - 1)];
            if (IsListContainer(previous) &&
                (!previous->expanded || previous->children.empty())) {
                return finish_drop_target(previous, nullptr, true);
            }
            return finish_drop_target(row_parent(previous), nullptr, false);
        }
        if (depth == d + 2) {
            return finish_drop_target(next, nullptr, true);
        }
        if (depth < d) {
            drop_status_ = kDropNoPlace;
            return {};
        }
        return finish_drop_target(row_parent(next), next, false);
    }
    if (index < count || count == 0) {
        return {};
    }
    CQB_VemoObject* last = rows_.back();
    const int d = RowDepth(last);
    if (depth > d) {
        return finish_drop_target(last, nullptr, true);
    }
    if (depth == d) {
        return finish_drop_target(row_parent(last), nullptr, false);
    }
    CQB_VemoObject* parent = row_parent(last);
    if (parent == nullptr) {
        drop_status_ = kDropNoPlace;
        return {};
    }
    return finish_drop_target(parent->parent, nullptr, false);
}

CQB_VemoControlLayersUI::DropTarget CQB_VemoControlLayersUI::finish_drop_target(
    CQB_VemoObject* parent, CQB_VemoObject* sibling, bool at_top) {
    if (parent == nullptr) {
        return {};
    }
    if (parent->IsSelected()) {
        drop_status_ = kDropOnSelected;
        return {};
    }
    if (sibling != nullptr) {
        // A selected sibling moves itself: insert after the nearest one that stays.
        while (sibling != nullptr && sibling->IsSelected()) {
            sibling = sibling->GetPreviousSibling();
        }
    } else if (at_top && !parent->children.empty()) {
        sibling = parent->children.back().get();
    }
    return {parent, sibling};
}

bool CQB_VemoControlLayersUI::MoveSelection(int index, int depth) {
    const DropTarget target = ResolveDropTarget(index, depth);
    CQB_VemoPage* page = host_.GetListPage();
    if (target.parent != nullptr && page != nullptr) {
        host_.RecordUndoStep(string_of(kMoveLayerString), CQB_UndoAction_Vemo::kSnapshotMode,
                             [&](CQB_UndoAction_Vemo&) {
                                 page->MoveSelectionInto(target.parent, target.sibling);
                             });
    }
    host_.RedrawCanvas(0);
    host_.RefreshLayersPanel(false);
    MarkRowsDirty();
    return true;
}

CQB_VemoObject* CQB_VemoControlLayersUI::SelectObject(CQB_VemoObject* object) {
    CQB_VemoPage* page = host_.GetListPage();
    if (page == nullptr || object == nullptr) {
        return nullptr;
    }
    page->selection.Clear();
    if (object->IsVisible()) {
        page->selection.Add(object, false, false);
    }
    host_.OnSelectionChanged(1, true);
    host_.RedrawCanvas(0);
    return object;
}

bool CQB_VemoControlLayersUI::AddRowToSelection(int row) {
    CQB_VemoPage* page = host_.GetListPage();
    CQB_VemoObject* object = GetRowObject(row);
    if (page == nullptr || object == nullptr) {
        return false;
    }
    if (!object->IsSelected() && !page->selection.ContainsOrContainsAncestor(object)) {
        page->selection.Clear();
    }
    page->selection.Add(object, false, false);
    host_.OnSelectionChanged(0, true);
    return true;
}

bool CQB_VemoControlLayersUI::remove_empty_text(CQB_VemoPage& page, CQB_VemoObject* text) {
    CQB_VemoObject* gone = text;
    if (text->parent != nullptr && text->parent->GetKind() == kKindTextOnPath) {
        gone = text->parent;
    }
    // The page deletes the containers the text leaves empty along with it; one step undoes both.
    page.selection.Clear();
    return host_.RecordUndoStep(string_of(kDeleteTextString), 0, [&](CQB_UndoAction_Vemo& action) {
        page.DeleteObject(gone, nullptr, &action);
    });
}

void CQB_VemoControlLayersUI::clear_selection_after_click(CQB_VemoPage& page) {
    page.selection.Clear();
    pressed_id_ = 0;
    MarkRowsDirty();
    RedrawRows();
    host_.RedrawCanvas(0);
    host_.OnSelectionChanged(1, false);
}

bool CQB_VemoControlLayersUI::OnButtonDown(int x, int y, std::uint32_t key_flags) {
    selected_by_press_ = false;
    CQB_VemoPage* page = host_.GetListPage();
    if (page == nullptr) {
        return false;
    }
    int row = -1;
    CQB_VemoObject* object = RowAtPoint(x, y, &row);
    if (object == nullptr) {
        clear_selection_after_click(*page);
        return false;
    }
    if (object->GetKind() == kKindText && object->children.empty()) {
        remove_empty_text(*page, object);
        clear_selection_after_click(*page);
        return false;
    }
    if (x >= 4 && x <= 20) {
        object->SetVisible(!object->IsVisible());
        if (!object->IsVisible()) {
            page->selection.Clear();
        }
        host_.MarkDocumentChanged();
        RedrawRows();
        host_.RedrawCanvas(0);
        return true;
    }
    if (x > 20 && x <= 36) {
        object->SetLocked(object->locked == 0);
        if (object->locked != 0) {
            page->selection.Clear();
        }
        host_.MarkDocumentChanged();
        RedrawRows();
        host_.RedrawCanvas(0);
        return true;
    }
    if (x >= 44 && x <= 52) {
        if (object->GetKind() == kKindLayer) {
            return true;
        }
        CQB_VemoObject* target = object->GetContainingLayer();
        if (target == nullptr) {
            target = object;
        }
        CQB_Color color = target->layer_color;
        if (host_.ChooseColor(color)) {
            target->SetLayerColor(color);
            host_.MarkDocumentChanged();
            RedrawRows();
            host_.RedrawCanvas(0);
        }
        return true;
    }
    if (x < kLeftColumnWidth) {
        RedrawRows();
        return false;
    }
    if (!object->IsSelected()) {
        const bool shift = (key_flags & kShiftFlag) != 0;
        if (!shift) {
            page->selection.Clear();
        }
        page->selection.Add(object, shift, true);
        host_.OnSelectionChanged(1, true);
        host_.RedrawCanvas(0);
        selected_by_press_ = true;
    }
    const int expander = kIndent * RowDepth(object) + 90;
    if (IsListContainer(object) && object->GetKind() != kKindText && x > expander &&
        x < expander + 16) {
        object->expanded = object->expanded ? 0 : 1;
        MarkRowsDirty();
        GetRowObject(0);
        host_.UpdateScrollRange();
        RedrawRows();
        return true;
    }
    RedrawRows();
    pressed_id_ = object->GetId();
    drag_state_ = kPressed;
    press_x_ = x;
    press_y_ = y;
    drop_ = DropPosition{0, 0, -1};
    CaptureMouse(true);
    return true;
}

bool CQB_VemoControlLayersUI::OnMouseMove(int x, int y, std::uint32_t) {
    if (drag_state_ == kPressed) {
        if (std::abs(x - press_x_) > kDragSlop || std::abs(y - press_y_) > kDragSlop) {
            drag_state_ = kDragging;
        }
        return false;
    }
    if (drag_state_ == kDragging) {
        drop_ = ComputeDropPosition(x, y);
        ShowDropMarker();
    }
    return false;
}

bool CQB_VemoControlLayersUI::OnButtonUp(int, int, std::uint32_t key_flags) {
    CaptureMouse(false);
    CQB_VemoPage* page = host_.GetListPage();
    if (page == nullptr) {
        return false;
    }
    if (drag_state_ == kDragging) {
        MoveSelection(drop_.index, drop_.depth);
    } else if (drag_state_ == kPressed) {
        CQB_VemoObject* pressed =
            pressed_id_ != 0 ? CQB_VemoObject::FindObjectById(page->GetRoot(), pressed_id_)
                             : nullptr;
        if (pressed != nullptr && pressed->IsSelected()) {
            if ((key_flags & kShiftFlag) == 0) {
                page->selection.Clear();
                page->selection.Add(pressed, false, true);
            } else {
                // Selected before the press: this click takes it out again.
                page->selection.Add(pressed, !selected_by_press_, true);
            }
            host_.OnSelectionChanged(1, true);
            host_.RedrawCanvas(0);
        }
    }
    drag_state_ = kIdle;
    RedrawRows();
    return false;
}

bool CQB_VemoControlLayersUI::OnDoubleClick(int x, int y, std::uint32_t) {
    if (x < kLeftColumnWidth || x >= client_width_) {
        return false;
    }
    CQB_VemoObject* object = RowAtPoint(x, y, nullptr);
    if (object != nullptr && x > kIndent * RowDepth(object) + 102) {
        host_.ShowLayerProperties(object);
    }
    return false;
}

void CQB_VemoControlLayersUI::MarkThumbnailUsed(const CQB_VemoObject* object) {
    if (object != nullptr) {
        thumbnails_[object->GetId()] = true;
    }
}

void CQB_VemoControlLayersUI::MarkThumbnailsUndrawn() {
    for (auto& entry : thumbnails_) {
        entry.second = false;
    }
}

void CQB_VemoControlLayersUI::PurgeThumbnails(CQB_VemoObject* root) {
    // Ids that no longer resolve name objects that are gone: drop them, touching nothing.
    std::vector<std::pair<std::uint32_t, CQB_VemoObject*>> undrawn;
    for (auto it = thumbnails_.begin(); it != thumbnails_.end();) {
        if (it->second) {
            ++it;
            continue;
        }
        CQB_VemoObject* object =
            root != nullptr ? CQB_VemoObject::FindObjectById(root, it->first) : nullptr;
        if (object == nullptr) {
            it = thumbnails_.erase(it);
            continue;
        }
        undrawn.emplace_back(it->first, object);
        ++it;
    }
    if (undrawn.size() <= kThumbnailsKept) {
        return;
    }
    const std::size_t freed = undrawn.size() - kThumbnailsKept;
    for (std::size_t i = 0; i < freed; ++i) {
        undrawn[i].second->thumbnail.reset();
        undrawn[i].second->thumbnail_stale = 1;
        thumbnails_.erase(undrawn[i].first);
    }
}
