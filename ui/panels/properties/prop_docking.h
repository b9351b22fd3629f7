// The properties side bar's docking model: entries (one per section), groups stacked in a list,
// and the split, merge, float and dock rules between them. No windows here; the views and
// sections that own windows implement the two small interfaces below.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/win/win_types.h"

class CQB_DrawContext;
class CQB_VemoPropContainerView;
class CQB_VemoPropGroupList;
class CQB_VemoPropSideBarUI_Entry;

// What the model asks of a section and of its floating window.
class CQB_VemoPropDockedSection {
public:
    virtual ~CQB_VemoPropDockedSection() = default;
    virtual void Refresh(CQB_VemoPropContainerView* group) {}
    // Re-parents the section's window into the group's content window, enabled and shown.
    virtual void PlaceIn(CQB_VemoPropContainerView& group) {}
    // Disables, hides and parks the section's window.
    virtual void Park() {}
    virtual void FitToGroup() {}
    // Sizes the section's window to the content area and tells the section.
    virtual void SizeTo(int width, int height) {}
    virtual int ClientHeight() const { return 0; }
    // The client height the section was made at; 0 when unknown.
    virtual int NaturalHeight() const { return 0; }
    virtual void ScrollTo(int position) {}
    // The floating window; absent when its allocation failed.
    virtual bool HasSectionWindow() const { return false; }
    virtual bool CreateSectionWindow() { return false; }
    virtual bool SectionWindowVisible() const { return false; }
    virtual bool SectionWindowModal() const { return false; }
    virtual void ShowSectionWindow() {}
    virtual void HideSectionWindow() {}
    // Tells the floating window its client size, so its group fills it.
    virtual void SizeSectionWindow() {}
    virtual void InvalidateSection() {}
};

// What a group list asks of the windows it lives in. Lists without one are not laid out.
class CQB_VemoPropListHost {
public:
    virtual ~CQB_VemoPropListHost() = default;
    virtual int SideBarClientHeight() const = 0;
    virtual int HostClientWidth() const = 0;
    // False leaves the group without windows; its layout then moves nothing.
    virtual bool CreateGroupWindows(CQB_VemoPropContainerView& group) { return true; }
    virtual void DestroyGroupWindows(CQB_VemoPropContainerView& group) {}
    virtual void PlaceGroupWindows(CQB_VemoPropContainerView& group) {}
    virtual void RepaintSideBar() {}
    virtual void InvalidatePanelView() {}
    // The group's split bar and content window.
    virtual void InvalidateGroupWindows(CQB_VemoPropContainerView& group) {}
};

struct CQB_VemoPropRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const CQB_VemoPropRect&) const = default;
};

class CQB_VemoPropSideBarUI_Entry {
public:
    enum Kind : std::int32_t {
        kNone = 0,
        kSplitBand = 1,
        kTarnixInfo = 2,
        kDocument = 3,
        kPosSize = 4,
        kAppearance = 5,
        kStyle = 6,
        kText = 7,
        kLayers = 8,
        kHints = 9,
    };
    static constexpr std::int32_t kDocked = 0;
    static constexpr std::int32_t kFloating = 1;

    explicit CQB_VemoPropSideBarUI_Entry(std::int32_t kind);
    virtual ~CQB_VemoPropSideBarUI_Entry() = default;
    virtual void SetHighlight(bool on) { highlighted = on; }

    bool SetSection(CQB_VemoPropDockedSection* new_section);
    void SetState(std::int32_t new_state);
    void ShowIn(CQB_VemoPropContainerView& group);
    void Hide();
    void UpdateScrollRange();
    int TabHeight() const { return kind == kSplitBand ? 8 : 32; }
    // A floating entry's tab is drawn without the active-tab picture.
    bool TabHasBackground() const { return highlighted && state == kDocked; }
    bool IsFloating() const { return state == kFloating; }

    CQB_VemoPropContainerView* docked_group = nullptr;
    CQB_VemoPropContainerView* floating_group = nullptr;
    std::int32_t kind;
    std::int32_t state = kDocked;
    std::int32_t icon_count = 1;
    std::int32_t current_icon = 0;
    bool highlighted = false;
    CQB_VemoPropDockedSection* section = nullptr;
    bool scrollable = true;
};

class CQB_VemoPropContainerView {
public:
    static constexpr std::uint32_t kBringForward = 1;
    static constexpr std::uint32_t kShowInPlace = 2;
    static constexpr std::uint32_t kForwardIfVisible = 4;
    static constexpr std::uint32_t kScrollToTop = 8;

    explicit CQB_VemoPropContainerView(CQB_VemoPropGroupList& list);

    bool Activate(CQB_VemoPropSideBarUI_Entry* entry, std::uint32_t flags);
    bool AddEntry(CQB_VemoPropSideBarUI_Entry* entry, bool lay_out);
    bool RemoveEntry(CQB_VemoPropSideBarUI_Entry* entry);
    CQB_VemoPropSideBarUI_Entry* EntryAt(int y);
    void Layout();
    void ScrollTo(int position);
    // The header and split band plus the tallest of its sections.
    int PreferredHeight() const;
    // The least height that shows the active section whole: a section that cannot scroll needs
    // the height it was made at, else the minimum.
    int NeededHeight() const;
    int Bottom() const { return top + height; }
    // Laid out only while it shows something of its own.
    bool OnlyEntryFloating() const;
    // The y of tab `index` in the side bar strip.
    int TabTop(std::size_t index) const;

    std::int32_t top = 0;
    std::int32_t height = 30;
    std::int32_t minimum_height = 30;
    std::int32_t footer_height = 8;
    std::int32_t header_height = 22;
    std::vector<CQB_VemoPropSideBarUI_Entry*> entries;
    std::int32_t tab_gap = 10;
    CQB_VemoPropSideBarUI_Entry* active = nullptr;
    CQB_VemoPropSideBarUI_Entry none_entry{CQB_VemoPropSideBarUI_Entry::kNone};
    CQB_VemoPropSideBarUI_Entry split_entry{CQB_VemoPropSideBarUI_Entry::kSplitBand};
    CQB_VemoPropGroupList* list;

    // Window state the host applies: where its three windows go and what they show.
    bool has_windows = false;
    ::win::HWND content_window{};
    CQB_VemoPropRect content_rect;
    CQB_VemoPropRect scroll_rect;
    CQB_VemoPropRect split_rect;
    bool scroll_bar_shown = false;
    bool split_bar_enabled = true;
    int scroll_range = 0;
    int scroll_position = 0;
    int layout_count = 0;
};

class CQB_VemoPropGroupList {
public:
    explicit CQB_VemoPropGroupList(bool floating_list, CQB_VemoPropListHost* host_view = nullptr)
        : host(host_view), floating(floating_list) {}
    ~CQB_VemoPropGroupList();

    CQB_VemoPropContainerView* InsertGroup(std::size_t index);
    bool RemoveGroup(CQB_VemoPropContainerView* group);
    void Clear();
    void Restack();
    void ResizeGroup(CQB_VemoPropContainerView* group, int h, std::uint32_t flags);
    void SetGroupHeight(CQB_VemoPropContainerView* group, int h);
    // The last group reaches `bottom`; when that leaves its shown section short of the height it
    // needs, the group above gives the rest.
    void FitLastGroupTo(int bottom);
    bool MakeRoom(CQB_VemoPropContainerView* group, int amount);
    void EnforceMinimumHeights();
    bool SplitAt(CQB_VemoPropSideBarUI_Entry* entry);
    bool MergeWithNext(CQB_VemoPropSideBarUI_Entry* entry);
    void MergeAll();
    void FitWidth();
    CQB_VemoPropSideBarUI_Entry* EntryAt(int y);
    void DockAll();
    // Every group's shown section, split bar and content window.
    void InvalidateAll();
    // The side bar draws a tab's pictures; `TabHasBackground` says whether it gets the
    // active-tab picture.
    using TabPainter = std::function<void(const CQB_VemoPropSideBarUI_Entry& entry, int y)>;
    // Every group's tabs, then its split band across the canvas.
    void Paint(CQB_DrawContext& canvas, const TabPainter& draw_tab) const;
    // A press on the float/dock mark of a group's header (from the right edge less 24 to less
    // 8): the docked list floats the group's shown entry, a floating list docks it.
    bool OnHeaderClick(int x, int y, int client_width);
    // Anywhere in a group's header, the same without the mark.
    bool OnHeaderDoubleClick(int y);
    // The group whose header spans y, or null.
    CQB_VemoPropContainerView* GroupWithHeaderAt(int y) const;
    // The string id of the header caption for an entry kind; 0 for the edition's address.
    static unsigned HeaderCaptionId(int kind);
    // The last group: in a floating list, the one that holds the section.
    CQB_VemoPropContainerView* LastGroup() const;
    int IndexOf(const CQB_VemoPropContainerView* group) const;
    int SideBarHeight() const { return host ? host->SideBarClientHeight() : 0; }
    void Repaint();

    std::vector<std::unique_ptr<CQB_VemoPropContainerView>> groups;
    CQB_VemoPropListHost* host;
    bool floating;

private:
    // Back into its docked group, shown there.
    void Dock(CQB_VemoPropSideBarUI_Entry* entry);
    // Restacks, then lays out every group that shows something of its own.
    void RestackAndLayOut();
};
