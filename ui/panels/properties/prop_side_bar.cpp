#include "ui/panels/properties/prop_side_bar.h"

#include <algorithm>

#include "core/draw/draw_context.h"
#include "core/system/debug_log.h"

namespace {

using Entry = CQB_VemoPropSideBarUI_Entry;
using Group = CQB_VemoPropContainerView;
using PanelRect = CQB_VemoWorkspaceLayout::PanelRect;

// The stored pop-up panels run from Document to Hints.
constexpr int kFirstStoredKind = Entry::kDocument;

bool Meets(const PanelRect& rect, const CQB_VemoPropRect& area) {
    return rect.x < area.right && rect.x + rect.width > area.left && rect.y < area.bottom &&
           rect.y + rect.height > area.top;
}

int PlaceAlong(int start, int length, int low, int high) {
    if (length >= high - low) {
        return low;
    }
    return std::clamp(start, low, high - length);
}

void Log(const char* line) {
    if (CQB_LogFile* log = GetStartupLog()) {
        LogMessage(log, "%s", line);
    }
}

}  // namespace

PanelRect PullOntoWorkArea(const PanelRect& rect, const std::vector<CQB_VemoPropRect>& work_areas) {
    if (work_areas.empty()) {
        return rect;
    }
    for (const CQB_VemoPropRect& area : work_areas) {
        if (Meets(rect, area)) {
            return rect;
        }
    }
    const CQB_VemoPropRect& primary = work_areas.front();
    PanelRect pulled = rect;
    pulled.x = PlaceAlong(rect.x, rect.width, primary.left, primary.right);
    pulled.y = PlaceAlong(rect.y, rect.height, primary.top, primary.bottom);
    return pulled;
}

CQB_VemoPropSideBarUI::CQB_VemoPropSideBarUI(CQB_VemoPropListHost* panel_view,
                                             CQB_VemoPropSideBarHost* host)
    : host_(host), panel_view_(panel_view), docked_(false, panel_view) {
    for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
        entries_[kind - kFirstKind] = std::make_unique<Entry>(kind);
        floating_[kind - kFirstKind] = std::make_unique<CQB_VemoPropGroupList>(true);
    }
    // The Document tab has a second picture for a document with project text.
    EntryRef(Entry::kDocument).icon_count = 2;
    RegisterWindowClass();
}

CQB_VemoPropSideBarUI::~CQB_VemoPropSideBarUI() {
    buffer_.Release();
    ClearGroups();
}

// Groups point at the entries: they go first; the sections may be gone already.
void CQB_VemoPropSideBarUI::ClearGroups() {
    for (auto& entry : entries_) {
        entry->section = nullptr;
    }
    docked_.Clear();
    for (auto& list : floating_) {
        list->Clear();
    }
}

CQB_VemoPropGroupList* CQB_VemoPropSideBarUI::FloatingList(int kind) {
    return IsEntryKind(kind) ? floating_[kind - kFirstKind].get() : nullptr;
}

CQB_VemoPropSideBarUI_Entry* CQB_VemoPropSideBarUI::EntryOfKind(int kind) {
    return IsEntryKind(kind) ? &EntryRef(kind) : &EntryRef(Entry::kDocument);
}

std::vector<CQB_VemoPropSideBarUI_Entry*> CQB_VemoPropSideBarUI::Entries() {
    std::vector<CQB_VemoPropSideBarUI_Entry*> out;
    for (auto& entry : entries_) {
        out.push_back(entry.get());
    }
    return out;
}

int CQB_VemoPropSideBarUI::IconOf(const CQB_VemoPropSideBarUI_Entry& entry) {
    switch (entry.kind) {
        case Entry::kTarnixInfo:
            return 935;
        case Entry::kDocument:
            return entry.current_icon == 1 ? kProjectTextIcon : kDocumentIcon;
        case Entry::kPosSize:
            return 757;
        case Entry::kAppearance:
            return 753;
        case Entry::kStyle:
            return 759;
        case Entry::kText:
            return 760;
        case Entry::kLayers:
            return 756;
        case Entry::kHints:
            return 755;
        default:
            return 0;
    }
}

void CQB_VemoPropSideBarUI::Redraw() {
    if (host_) {
        host_->InvalidatePanelView();
    }
    RedrawStrip();
}

void CQB_VemoPropSideBarUI::RedrawStrip() {
    if (GetHwnd()) {
        Repaint();
    }
    if (host_) {
        host_->RedrawSideBar();
    }
}

void CQB_VemoPropSideBarUI::Attach() {
    Group* group = docked_.InsertGroup(0);
    for (auto& entry : entries_) {
        group->AddEntry(entry.get(), true);
    }
    static constexpr int kFloatingOrder[] = {
        Entry::kDocument, Entry::kPosSize, Entry::kAppearance, Entry::kStyle,
        Entry::kText,     Entry::kHints,   Entry::kLayers,     Entry::kTarnixInfo};
    for (int kind : kFloatingOrder) {
        CQB_VemoPropGroupList& list = *floating_[kind - kFirstKind];
        list.floating = true;
        list.InsertGroup(0)->AddEntry(&EntryRef(kind), true);
    }
    for (const auto& docked_group : docked_.groups) {
        if (!docked_group->entries.empty()) {
            docked_group->Activate(docked_group->entries.front(), 0);
        }
    }
    Redraw();
}

void CQB_VemoPropSideBarUI::ActivateDocked(CQB_VemoPropSideBarUI_Entry& entry,
                                           std::uint32_t flags) {
    if (entry.docked_group) {
        entry.docked_group->Activate(&entry, flags);
    }
    Redraw();
}

bool CQB_VemoPropSideBarUI::ShowEntry(int kind) {
    CQB_VemoPropSideBarUI_Entry* entry = EntryOfKind(kind);
    return entry->docked_group && entry->docked_group->Activate(entry, Group::kForwardIfVisible);
}

void CQB_VemoPropSideBarUI::ShowTextEntry(bool show) {
    if (!show || EntryRef(Entry::kText).docked_group == EntryRef(Entry::kLayers).docked_group) {
        return;
    }
    ShowEntry(Entry::kText);
    Redraw();
}

void CQB_VemoPropSideBarUI::ShowDocumentOrPosSize(bool document) {
    CQB_VemoPropSideBarUI_Entry& doc = EntryRef(Entry::kDocument);
    CQB_VemoPropSideBarUI_Entry& pos = EntryRef(Entry::kPosSize);
    if (document) {
        if (doc.docked_group && doc.docked_group->active == &pos) {
            ActivateDocked(doc, Group::kForwardIfVisible);
        }
        if (doc.docked_group != EntryRef(Entry::kLayers).docked_group) {
            ActivateDocked(doc, Group::kForwardIfVisible);
        }
        return;
    }
    if (pos.docked_group && pos.docked_group->active == &doc) {
        ActivateDocked(pos, Group::kForwardIfVisible);
    }
    if (pos.docked_group && pos.docked_group == doc.docked_group &&
        pos.docked_group->active == &doc) {
        ActivateDocked(pos, Group::kForwardIfVisible);
    }
}

void CQB_VemoPropSideBarUI::RefreshInfoMark() {
    CQB_VemoPropSideBarUI_Entry& doc = EntryRef(Entry::kDocument);
    const bool marked = host_ && host_->CurrentDocumentHasProjectText();
    if (marked && doc.icon_count >= 2) {
        doc.current_icon = 1;
    } else if (doc.icon_count > 0) {
        doc.current_icon = 0;
    }
    RedrawStrip();
}

void CQB_VemoPropSideBarUI::ExtendLastGroup() {
    docked_.FitLastGroupTo(docked_.SideBarHeight());
}

void CQB_VemoPropSideBarUI::OnSize(int height) {
    docked_.FitLastGroupTo(height);
    Redraw();
}

void CQB_VemoPropSideBarUI::PaintStrip(CQB_DrawContext& canvas,
                                       const CQB_VemoPropGroupList::TabPainter& draw_tab) {
    const int width = canvas.Width();
    const int height = canvas.Height();
    canvas.FillRect({0, 0, width, height}, 0xA5BABF);
    canvas.FillRect({0, 0, width, 1}, 0);
    canvas.FillRect({0, height - 1, width, height}, 0);
    canvas.FillRect({0, 0, 1, height}, 0);
    canvas.FillRect({width - 1, 0, width, height}, 0);
    docked_.Paint(canvas, draw_tab);
}

void CQB_VemoPropSideBarUI::BeginDrag(int y, const CQB_VemoPropContainerView& group) {
    drag_start_y_ = y;
    drag_start_height_ = group.height;
}

void CQB_VemoPropSideBarUI::DragSplitter(int y, CQB_VemoPropContainerView* group) {
    if (!group) {
        return;
    }
    docked_.ResizeGroup(group, drag_start_height_ + y - drag_start_y_, 2);
    Redraw();
}

void CQB_VemoPropSideBarUI::OnLButtonDown(int x, int y) {
    CQB_VemoPropSideBarUI_Entry* hit = docked_.EntryAt(y);
    if (!hit) {
        return;
    }
    if (hit->kind == Entry::kSplitBand) {
        BeginDrag(y, *hit->docked_group);
        press_x_ = x;
        press_y_ = y;
        dragged_band_ = hit;
        dragging_ = true;
        if (GetHwnd()) {
            SetCapture();
        }
        return;
    }
    ActivateDocked(*hit, Group::kBringForward);
}

void CQB_VemoPropSideBarUI::OnMouseMove(int /*x*/, int y) {
    if (dragging_) {
        DragSplitter(y, dragged_band_ ? dragged_band_->docked_group : nullptr);
        return;
    }
    const CQB_VemoPropSideBarUI_Entry* hit = docked_.EntryAt(y);
    if (hit && hit->kind == Entry::kSplitBand) {
        SetCursorShape(true);
        resize_cursor_shown_ = true;
    } else if (resize_cursor_shown_) {
        SetCursorShape(false);
        resize_cursor_shown_ = false;
    }
}

void CQB_VemoPropSideBarUI::OnMouseLeave() {
    SetCursorShape(false);
    resize_cursor_shown_ = false;
}

void CQB_VemoPropSideBarUI::OnLButtonUp() {
    if (GetHwnd()) {
        ReleaseCapture();
    }
    resize_cursor_shown_ = false;
    if (dragging_) {
        RedrawStrip();
    }
    dragging_ = false;
    dragged_band_ = nullptr;
}

void CQB_VemoPropSideBarUI::OnLButtonDblClk(int /*x*/, int y) {
    CQB_VemoPropSideBarUI_Entry* hit = docked_.EntryAt(y);
    if (!hit) {
        return;
    }
    if (hit->kind == Entry::kSplitBand) {
        docked_.MergeWithNext(hit);
    } else {
        docked_.SplitAt(hit);
    }
    docked_.EnforceMinimumHeights();
    Redraw();
    if (host_) {
        host_->RefreshLayersPanel(false);
    }
}

void CQB_VemoPropSideBarUI::SaveLayout(CQB_VemoWorkspaceLayout& record) {
    record.splitter_kinds.clear();
    record.splitter_heights.clear();
    for (const auto& group : docked_.groups) {
        if (!group->entries.empty()) {
            record.splitter_kinds.push_back(group->entries.front()->kind);
            record.splitter_heights.push_back(group->height);
        }
    }
    for (int kind = kFirstStoredKind; kind <= kLastKind; ++kind) {
        PanelRect rect;
        if (host_ && host_->GetSectionWindowRect(kind, rect)) {
            record.popup_rects[kind - kFirstStoredKind] = rect;
        }
    }
    for (const auto& group : docked_.groups) {
        for (const CQB_VemoPropSideBarUI_Entry* entry : group->entries) {
            if (entry->kind >= kFirstStoredKind && entry->kind <= kLastKind) {
                record.popup_shown[entry->kind - kFirstStoredKind] = entry->IsFloating();
            }
        }
    }
}

void CQB_VemoPropSideBarUI::RestoreLayout(const CQB_VemoWorkspaceLayout& record) {
    // The record comes from the settings file: a malformed one is not applied at all.
    if (record.splitter_kinds.size() != record.splitter_heights.size()) {
        return;
    }
    for (std::int32_t kind : record.splitter_kinds) {
        if (!IsEntryKind(kind)) {
            return;
        }
    }
    docked_.MergeAll();
    for (std::int32_t kind : record.splitter_kinds) {
        docked_.SplitAt(&EntryRef(kind));
    }
    const int bottom = std::max(0, docked_.SideBarHeight());
    for (std::size_t i = 0; i < record.splitter_heights.size() && i < docked_.groups.size(); ++i) {
        docked_.SetGroupHeight(docked_.groups[i].get(),
                               std::clamp<int>(record.splitter_heights[i], 0, bottom));
    }
    ExtendLastGroup();
    for (int kind = kFirstStoredKind; kind <= kLastKind; ++kind) {
        if (record.popup_shown[kind - kFirstStoredKind]) {
            EntryRef(kind).SetState(Entry::kFloating);
        }
    }
    if (host_) {
        const std::vector<CQB_VemoPropRect> areas = host_->MonitorWorkAreas();
        for (int kind = kFirstStoredKind; kind <= kLastKind; ++kind) {
            PanelRect current;
            if (host_->GetSectionWindowRect(kind, current)) {
                host_->SetSectionWindowRect(
                    kind, PullOntoWorkArea(record.popup_rects[kind - kFirstStoredKind], areas));
            }
        }
    }
    Redraw();
}

void CQB_VemoPropSideBarUI::ResetToSingleGroup() {
    docked_.MergeAll();
    if (!docked_.groups.empty()) {
        Group* group = docked_.groups.front().get();
        docked_.ResizeGroup(group, group->PreferredHeight(), 0);
    }
    ExtendLastGroup();
    Redraw();
}

void CQB_VemoPropSideBarUI::ResetToTwoGroups() {
    CQB_LogFile* log = GetStartupLog();
    Log("Prop Remove Splitters");
    docked_.MergeAll();
    CQB_VemoPropSideBarUI_Entry& layers = EntryRef(Entry::kLayers);
    if (layers.docked_group) {
        Log("Prop Add Split");
        docked_.SplitAt(&layers);
    }
    if (log) {
        LogMessage(log, "Prop resize fit: %d", static_cast<int>(docked_.groups.size()));
    }
    if (!docked_.groups.empty()) {
        Group* first = docked_.groups.front().get();
        const int height = first->PreferredHeight();
        if (log) {
            LogMessage(log, "Resize Group: %d", height);
        }
        docked_.ResizeGroup(first, height, 0);
    }
    Log("Extend Group");
    ExtendLastGroup();
    Log("Prop redraw");
    if (host_) {
        host_->InvalidatePanelView();
    }
    Log("Prop redraw off");
    Log("Prop redraw screen");
    RedrawStrip();
    Log("Adv done");
}
