// The docking model's rules: activating, floating and docking entries; splitting, merging and
// sharing height between groups.
#include "ui/panels/properties/prop_docking.h"

#include <algorithm>

#include "core/draw/draw_context.h"

namespace {

bool floating_and_windowed(const CQB_VemoPropSideBarUI_Entry* entry) {
    return entry && entry->IsFloating() && entry->section && entry->section->HasSectionWindow();
}

}  // namespace

CQB_VemoPropSideBarUI_Entry::CQB_VemoPropSideBarUI_Entry(std::int32_t entry_kind)
    : kind(entry_kind) {}

bool CQB_VemoPropSideBarUI_Entry::SetSection(CQB_VemoPropDockedSection* new_section) {
    section = new_section;
    if (section && section->HasSectionWindow()) {
        section->CreateSectionWindow();
    }
    scrollable = !(kind == kTarnixInfo || kind == kLayers || kind == kHints);
    return true;
}

void CQB_VemoPropSideBarUI_Entry::SetState(std::int32_t new_state) {
    if (new_state == state) {
        return;
    }
    const std::int32_t old_state = state;
    state = new_state;
    if (old_state == kDocked && new_state == kFloating) {
        if (docked_group) {
            docked_group->Activate(nullptr, CQB_VemoPropContainerView::kShowInPlace);
            CQB_VemoPropSideBarUI_Entry* still_docked = nullptr;
            for (CQB_VemoPropSideBarUI_Entry* other : docked_group->entries) {
                if (!other->IsFloating()) {
                    still_docked = other;
                    break;
                }
            }
            docked_group->Activate(still_docked, CQB_VemoPropContainerView::kBringForward |
                                                     CQB_VemoPropContainerView::kScrollToTop);
        }
        if (floating_group) {
            floating_group->Activate(this, CQB_VemoPropContainerView::kShowInPlace |
                                               CQB_VemoPropContainerView::kScrollToTop);
            floating_group->split_bar_enabled = false;
        }
    } else if (old_state == kFloating && new_state == kDocked) {
        if (floating_group) {
            floating_group->Activate(nullptr, CQB_VemoPropContainerView::kShowInPlace);
        }
        if (docked_group) {
            docked_group->Activate(this, CQB_VemoPropContainerView::kShowInPlace);
        }
    }
    if (docked_group) {
        docked_group->list->Repaint();
    }
}

void CQB_VemoPropSideBarUI_Entry::ShowIn(CQB_VemoPropContainerView& group) {
    if (!section) {
        return;
    }
    section->Refresh(&group);
    section->PlaceIn(group);
    group.scroll_bar_shown = scrollable;
    if (!scrollable) {
        section->FitToGroup();
    }
    UpdateScrollRange();
}

void CQB_VemoPropSideBarUI_Entry::Hide() {
    if (section) {
        section->Park();
    }
}

void CQB_VemoPropSideBarUI_Entry::UpdateScrollRange() {
    CQB_VemoPropContainerView* group = IsFloating() ? floating_group : docked_group;
    if (!scrollable || !section || !group) {
        return;
    }
    group->scroll_range = std::max(0, section->ClientHeight() - group->content_rect.Height());
    if (group->has_windows && group->list->host) {
        group->list->host->PlaceGroupWindows(*group);
    }
}

CQB_VemoPropContainerView::CQB_VemoPropContainerView(CQB_VemoPropGroupList& owner) : list(&owner) {
    split_entry.docked_group = this;
}

bool CQB_VemoPropContainerView::OnlyEntryFloating() const {
    return entries.size() == 1 && entries.front()->IsFloating();
}

bool CQB_VemoPropContainerView::Activate(CQB_VemoPropSideBarUI_Entry* entry, std::uint32_t flags) {
    if ((flags & kBringForward) && floating_and_windowed(entry)) {
        entry->SetHighlight(true);
        if (!entry->section->SectionWindowModal()) {
            entry->section->ShowSectionWindow();
        }
        return true;
    }
    if (flags & kShowInPlace) {
        if (active) {
            active->SetHighlight(false);
            active->Hide();
            if (!entry && list->floating && active->section &&
                active->section->HasSectionWindow() && !active->section->SectionWindowModal()) {
                active->section->HideSectionWindow();
            }
        }
        active = entry;
        if (!entry) {
            return true;
        }
        entry->SetHighlight(true);
        Layout();
        entry->ShowIn(*this);
        if (flags & kScrollToTop) {
            ScrollTo(0);
        }
        if (list->floating && floating_and_windowed(entry)) {
            entry->section->SizeSectionWindow();
            if (!entry->section->SectionWindowModal()) {
                entry->section->ShowSectionWindow();
            }
        }
        return true;
    }
    if (flags & kForwardIfVisible) {
        if (entry && entry->IsFloating()) {
            if (floating_and_windowed(entry) && entry->section->SectionWindowVisible()) {
                entry->SetHighlight(true);
                entry->section->ShowSectionWindow();
            }
            return true;
        }
    }
    if (active) {
        active->SetHighlight(false);
        if (!active->IsFloating()) {
            active->Hide();
        }
    }
    active = entry;
    if (!entry) {
        return true;
    }
    entry->SetHighlight(true);
    if (entry->IsFloating()) {
        if (floating_and_windowed(entry) && entry->section->SectionWindowVisible()) {
            entry->section->ShowSectionWindow();
        }
        return true;
    }
    Layout();
    entry->ShowIn(*this);
    if (flags & kScrollToTop) {
        ScrollTo(0);
    }
    return true;
}

bool CQB_VemoPropContainerView::AddEntry(CQB_VemoPropSideBarUI_Entry* entry, bool lay_out) {
    if (list->floating) {
        entry->floating_group = this;
    } else {
        entry->docked_group = this;
    }
    entries.push_back(entry);
    minimum_height += tab_gap + entry->TabHeight();
    height = std::max(height, minimum_height);
    list->Restack();
    if (lay_out) {
        Layout();
    }
    return true;
}

bool CQB_VemoPropContainerView::RemoveEntry(CQB_VemoPropSideBarUI_Entry* entry) {
    auto it = std::find(entries.begin(), entries.end(), entry);
    if (it == entries.end()) {
        return false;
    }
    entries.erase(it);
    entry->docked_group = nullptr;
    minimum_height -= tab_gap + entry->TabHeight();
    list->Restack();
    return true;
}

int CQB_VemoPropContainerView::TabTop(std::size_t index) const {
    int y = top + header_height;
    for (std::size_t i = 0; i < index && i < entries.size(); ++i) {
        y += entries[i]->TabHeight() + tab_gap;
    }
    return y;
}

CQB_VemoPropSideBarUI_Entry* CQB_VemoPropContainerView::EntryAt(int y) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int tab_top = TabTop(i);
        if (y >= tab_top && y < tab_top + entries[i]->TabHeight()) {
            return entries[i];
        }
    }
    return nullptr;
}

void CQB_VemoPropContainerView::Layout() {
    CQB_VemoPropListHost* host = list->host;
    if (!host) {
        return;
    }
    ++layout_count;
    const int right = host->HostClientWidth();
    const int w = (!active || active->scrollable) ? 20 : 0;
    scroll_rect = {right - w, top + header_height, right, top + height - footer_height};
    content_rect = {0, top + header_height, right - w, top + height - footer_height};
    split_rect = {0, top + height - footer_height, right, top + height};
    if (has_windows) {
        host->PlaceGroupWindows(*this);
    }
    if (!active || !active->section) {
        return;
    }
    if (active->scrollable) {
        active->UpdateScrollRange();
    } else {
        active->section->SizeTo(content_rect.Width(), content_rect.Height());
    }
}

void CQB_VemoPropContainerView::ScrollTo(int position) {
    scroll_position = position;
    if (active && active->section) {
        active->section->ScrollTo(position);
    }
}

int CQB_VemoPropContainerView::PreferredHeight() const {
    int tallest = 0;
    for (const CQB_VemoPropSideBarUI_Entry* entry : entries) {
        if (entry->section) {
            tallest = std::max(tallest, entry->section->ClientHeight());
        }
    }
    return header_height + footer_height + tallest;
}

int CQB_VemoPropContainerView::NeededHeight() const {
    if (!active || active->scrollable || !active->section || active->IsFloating()) {
        return minimum_height;
    }
    return std::max(minimum_height,
                    header_height + footer_height + active->section->NaturalHeight());
}

CQB_VemoPropGroupList::~CQB_VemoPropGroupList() {
    Clear();
}

CQB_VemoPropContainerView* CQB_VemoPropGroupList::InsertGroup(std::size_t index) {
    auto group = std::make_unique<CQB_VemoPropContainerView>(*this);
    CQB_VemoPropContainerView* raw = group.get();
    raw->has_windows = host && host->CreateGroupWindows(*raw);
    index = std::min(index, groups.size());
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(index), std::move(group));
    Restack();
    return raw;
}

bool CQB_VemoPropGroupList::RemoveGroup(CQB_VemoPropContainerView* group) {
    const int index = IndexOf(group);
    if (index < 0) {
        return false;
    }
    std::unique_ptr<CQB_VemoPropContainerView> owned = std::move(groups[index]);
    groups.erase(groups.begin() + index);
    Restack();
    if (host && owned->has_windows) {
        host->DestroyGroupWindows(*owned);
    }
    return true;
}

void CQB_VemoPropGroupList::Clear() {
    while (!groups.empty()) {
        RemoveGroup(groups.back().get());
    }
}

void CQB_VemoPropGroupList::Restack() {
    int top = 0;
    for (const auto& group : groups) {
        group->top = top;
        top += group->height;
    }
}

void CQB_VemoPropGroupList::RestackAndLayOut() {
    Restack();
    for (const auto& group : groups) {
        if (!group->OnlyEntryFloating()) {
            group->Layout();
        }
    }
}

int CQB_VemoPropGroupList::IndexOf(const CQB_VemoPropContainerView* group) const {
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].get() == group) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CQB_VemoPropContainerView* CQB_VemoPropGroupList::LastGroup() const {
    return groups.empty() ? nullptr : groups.back().get();
}

void CQB_VemoPropGroupList::Repaint() {
    if (host) {
        host->RepaintSideBar();
        host->InvalidatePanelView();
    }
}

void CQB_VemoPropGroupList::ResizeGroup(CQB_VemoPropContainerView* group, int h,
                                        std::uint32_t flags) {
    const int index = IndexOf(group);
    if (index < 0) {
        return;
    }
    const int side_bar_height = SideBarHeight();
    CQB_VemoPropContainerView* next =
        index + 1 < static_cast<int>(groups.size()) ? groups[index + 1].get() : nullptr;
    if (h > group->height) {
        // The side bar's bottom first, then the group below's minimum.
        if (group->top + h > side_bar_height && groups.size() > 1) {
            h = side_bar_height - group->top;
        }
        if (next) {
            // A section that cannot scroll below keeps its whole height while this group
            // keeps its minimum.
            const int pair = group->height + next->height;
            const int floor = std::max(
                next->minimum_height, std::min(next->NeededHeight(), pair - group->minimum_height));
            next->height -= h - group->height;
            if (next->height < floor) {
                h -= floor - next->height;
                next->height = floor;
            }
        }
    } else if (h < group->height) {
        h = std::max(h, group->minimum_height);
        if (next) {
            h = std::max(h, std::min(group->NeededHeight(), group->height));
        }
        if (next) {
            next->height += group->height - h;
        }
    }
    group->height = h;
    if (!((flags & 2) && group->OnlyEntryFloating())) {
        group->Layout();
    }
    int top = group->Bottom();
    for (std::size_t i = index + 1; i < groups.size(); ++i) {
        groups[i]->top = top;
        top += groups[i]->height;
        if (!groups[i]->OnlyEntryFloating()) {
            groups[i]->Layout();
        }
    }
}

void CQB_VemoPropGroupList::FitLastGroupTo(int bottom) {
    if (groups.empty()) {
        return;
    }
    CQB_VemoPropContainerView* last = groups.back().get();
    ResizeGroup(last, bottom - last->top, 0);
    const int short_by = last->NeededHeight() - last->height;
    if (short_by > 0 && groups.size() > 1) {
        CQB_VemoPropContainerView* above = groups[groups.size() - 2].get();
        ResizeGroup(above, above->height - short_by, 0);
    }
}

void CQB_VemoPropGroupList::SetGroupHeight(CQB_VemoPropContainerView* group, int h) {
    const int index = IndexOf(group);
    if (index < 0) {
        return;
    }
    const int last = static_cast<int>(groups.size()) - 1;
    const int c = h - group->height;
    if (c < 0) {
        h = std::max(h, group->minimum_height);
        if (index < last) {
            const int given = group->height - h;
            groups[index + 1]->height += given;
            groups[index + 1]->top -= given;
        }
        group->height = h;
    } else if (c > 0 && index == last) {
        // The last group takes all the room below it, whatever was asked.
        const int free_space = SideBarHeight() - group->Bottom();
        if (free_space > 0) {
            group->height += free_space;
        }
    } else if (c > 0) {
        int missing = c;
        for (int j = last; j > index && missing > 0; --j) {
            CQB_VemoPropContainerView& giver = *groups[j];
            const int give = std::min(missing, giver.height - giver.minimum_height);
            if (give <= 0) {
                continue;
            }
            giver.height -= give;
            for (int k = index + 1; k <= j; ++k) {
                groups[k]->top += give;
            }
            missing -= give;
        }
        group->height = h - missing;
    }
    for (std::size_t i = index; i < groups.size(); ++i) {
        groups[i]->Layout();
    }
}

bool CQB_VemoPropGroupList::MakeRoom(CQB_VemoPropContainerView* group, int amount) {
    if (groups.empty()) {
        return true;
    }
    const int index = IndexOf(group);
    const int free_space = SideBarHeight() - groups.back()->Bottom();
    if (free_space > 0 && amount > 0) {
        const int used = std::min(amount, free_space);
        for (std::size_t i = index + 1; i < groups.size(); ++i) {
            groups[i]->top += used;
        }
        amount -= used;
    }
    for (int j = static_cast<int>(groups.size()) - 1; j >= 0 && amount > 0; --j) {
        CQB_VemoPropContainerView& giver = *groups[j];
        if (&giver == group) {
            continue;
        }
        const int give = std::min(amount, giver.height - giver.minimum_height);
        if (give > 0) {
            giver.height -= give;
            amount -= give;
        }
    }
    return true;
}

void CQB_VemoPropGroupList::EnforceMinimumHeights() {
    int missing = 0;
    for (int i = static_cast<int>(groups.size()) - 1; i >= 0; --i) {
        CQB_VemoPropContainerView& group = *groups[i];
        bool changed = false;
        if (missing > 0) {
            group.height -= missing;
            group.Layout();
            missing = 0;
            changed = true;
        }
        if (group.height < group.minimum_height) {
            const int difference = group.minimum_height - group.height;
            group.height = group.minimum_height;
            group.top -= difference;
            group.Layout();
            missing = difference;
            changed = true;
        }
        if (changed) {
            group.Activate(group.active, 0);
        }
    }
}

bool CQB_VemoPropGroupList::SplitAt(CQB_VemoPropSideBarUI_Entry* entry) {
    CQB_VemoPropContainerView* group = entry ? entry->docked_group : nullptr;
    const int index = IndexOf(group);
    if (index < 0 || group->entries.empty() || group->entries.front() == entry) {
        return false;
    }
    auto at = std::find(group->entries.begin(), group->entries.end(), entry);
    if (at == group->entries.end()) {
        return false;
    }
    const int former_height = group->height;
    group->Activate(group->entries.front(), 0);
    std::vector<CQB_VemoPropSideBarUI_Entry*> taken(at, group->entries.end());
    for (CQB_VemoPropSideBarUI_Entry* moving : taken) {
        group->RemoveEntry(moving);
    }
    group->height = group->minimum_height;
    if (!group->OnlyEntryFloating()) {
        group->Layout();
    }
    Restack();
    CQB_VemoPropContainerView* added = InsertGroup(static_cast<std::size_t>(index) + 1);
    for (CQB_VemoPropSideBarUI_Entry* moving : taken) {
        added->AddEntry(moving, false);
    }
    const int wanted = former_height - group->height;
    added->height = std::max(wanted, added->minimum_height);
    if (wanted < added->minimum_height) {
        MakeRoom(added, added->minimum_height - wanted);
    }
    RestackAndLayOut();
    added->Activate(entry, 0);
    return true;
}

bool CQB_VemoPropGroupList::MergeWithNext(CQB_VemoPropSideBarUI_Entry* entry) {
    CQB_VemoPropContainerView* group = entry ? entry->docked_group : nullptr;
    const int index = IndexOf(group);
    if (index < 0 || index + 1 >= static_cast<int>(groups.size())) {
        return false;
    }
    CQB_VemoPropContainerView* lower = groups[index + 1].get();
    const int joined_height = group->height + lower->height;
    lower->Activate(nullptr, 0);
    const std::vector<CQB_VemoPropSideBarUI_Entry*> taken = lower->entries;
    for (CQB_VemoPropSideBarUI_Entry* moving : taken) {
        lower->RemoveEntry(moving);
        group->AddEntry(moving, false);
    }
    RemoveGroup(lower);
    group->height = joined_height;
    group->Layout();
    RestackAndLayOut();
    return true;
}

void CQB_VemoPropGroupList::MergeAll() {
    for (int i = static_cast<int>(groups.size()) - 2; i >= 0; --i) {
        MergeWithNext(&groups[i]->split_entry);
    }
}

void CQB_VemoPropGroupList::FitWidth() {
    for (const auto& group : groups) {
        group->Layout();
    }
}

CQB_VemoPropSideBarUI_Entry* CQB_VemoPropGroupList::EntryAt(int y) {
    for (const auto& group : groups) {
        if (y < group->top || y >= group->Bottom()) {
            continue;
        }
        if (CQB_VemoPropSideBarUI_Entry* tab = group->EntryAt(y)) {
            return tab;
        }
        if (y >= group->Bottom() - group->footer_height) {
            return &group->split_entry;
        }
        return nullptr;
    }
    return nullptr;
}

void CQB_VemoPropGroupList::Dock(CQB_VemoPropSideBarUI_Entry* entry) {
    if (entry->state == CQB_VemoPropSideBarUI_Entry::kDocked) {
        return;
    }
    const bool was_floating = entry->IsFloating();
    entry->state = CQB_VemoPropSideBarUI_Entry::kDocked;
    if (!was_floating) {
        return;
    }
    if (entry->floating_group) {
        entry->floating_group->Activate(nullptr, CQB_VemoPropContainerView::kShowInPlace);
    }
    if (entry->docked_group) {
        entry->docked_group->Activate(entry, CQB_VemoPropContainerView::kShowInPlace);
    }
}

void CQB_VemoPropGroupList::DockAll() {
    for (const auto& group : groups) {
        for (CQB_VemoPropSideBarUI_Entry* entry : group->entries) {
            Dock(entry);
        }
    }
    Repaint();
}

void CQB_VemoPropGroupList::InvalidateAll() {
    for (const auto& group : groups) {
        if (group->active && group->active->section) {
            group->active->section->InvalidateSection();
        }
        if (host) {
            host->InvalidateGroupWindows(*group);
        }
    }
}

CQB_VemoPropContainerView* CQB_VemoPropGroupList::GroupWithHeaderAt(int y) const {
    for (const auto& group : groups) {
        if (y >= group->top && y < group->top + group->header_height) {
            return group.get();
        }
    }
    return nullptr;
}

bool CQB_VemoPropGroupList::OnHeaderClick(int x, int y, int client_width) {
    if (x < client_width - 24 || x > client_width - 8) {
        return false;
    }
    return OnHeaderDoubleClick(y);
}

bool CQB_VemoPropGroupList::OnHeaderDoubleClick(int y) {
    CQB_VemoPropContainerView* group = GroupWithHeaderAt(y);
    CQB_VemoPropSideBarUI_Entry* entry = group ? group->active : nullptr;
    if (!entry) {
        return false;
    }
    if (!floating) {
        entry->SetState(CQB_VemoPropSideBarUI_Entry::kFloating);
        return false;
    }
    Dock(entry);
    if (entry->docked_group) {
        entry->docked_group->list->Repaint();
    }
    return false;
}

unsigned CQB_VemoPropGroupList::HeaderCaptionId(int kind) {
    switch (kind) {
        case CQB_VemoPropSideBarUI_Entry::kDocument:
            return 805;
        case CQB_VemoPropSideBarUI_Entry::kPosSize:
            return 804;
        case CQB_VemoPropSideBarUI_Entry::kAppearance:
            return 828;
        case CQB_VemoPropSideBarUI_Entry::kStyle:
            return 829;
        case CQB_VemoPropSideBarUI_Entry::kText:
            return 808;
        case CQB_VemoPropSideBarUI_Entry::kLayers:
            return 830;
        case CQB_VemoPropSideBarUI_Entry::kHints:
            return 831;
        default:
            return 0;
    }
}

void CQB_VemoPropGroupList::Paint(CQB_DrawContext& canvas, const TabPainter& draw_tab) const {
    const int width = canvas.Width();
    for (const auto& group : groups) {
        int y = group->top + group->header_height;
        for (const CQB_VemoPropSideBarUI_Entry* entry : group->entries) {
            if (draw_tab) {
                draw_tab(*entry, y);
            }
            y += entry->TabHeight() + group->tab_gap;
        }
        const int bottom = group->Bottom();
        const int band = bottom - group->footer_height;
        canvas.FillRect({0, band, width, bottom}, 0xA5BABF);
        // Light above, dark below: the band reads as a raised bar.
        canvas.FillRect({0, band, width, band + 1}, 0xE3E3E3);
        canvas.FillRect({0, band + 1, width, band + 2}, 0xFFFFFF);
        canvas.FillRect({0, bottom - 2, width, bottom - 1}, 0xA0A0A0);
        canvas.FillRect({0, bottom - 1, width, bottom}, 0x696969);
    }
}
