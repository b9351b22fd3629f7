// The properties side bar: owns the section entries and their group lists, turns presses on
// the strip into showing, splitting, merging and resizing groups, and saves and restores the
// panel arrangement of a named window layout. Window effects go through a small host.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/draw/image.h"
#include "core/settings/workspace_layout.h"
#include "framework/controls/control.h"
#include "ui/controls/custom_control.h"
#include "ui/panels/properties/prop_docking.h"
#include "ui/panels/properties/properties_panel.h"

// What the side bar asks of its window and of the main window.
class CQB_VemoPropSideBarHost {
public:
    virtual ~CQB_VemoPropSideBarHost() = default;
    // Redraws the strip's back buffer and invalidates the side bar window.
    virtual void RedrawSideBar() {}
    virtual void InvalidatePanelView() {}
    // Lets the main window fit the Layers section to its group.
    virtual void RefreshLayersPanel(bool /*force*/) {}
    virtual bool CurrentDocumentHasProjectText() const { return false; }
    // The floating window of the section of `kind`; false when the section or window is missing.
    virtual bool GetSectionWindowRect(int /*kind*/, CQB_VemoWorkspaceLayout::PanelRect& /*rect*/) {
        return false;
    }
    virtual void SetSectionWindowRect(int /*kind*/,
                                      const CQB_VemoWorkspaceLayout::PanelRect& /*rect*/) {}
    // Work areas of the monitors, the primary first.
    virtual std::vector<CQB_VemoPropRect> MonitorWorkAreas() const { return {}; }
};

// A rectangle that meets no work area moves onto the primary one (the first), keeping its size.
CQB_VemoWorkspaceLayout::PanelRect PullOntoWorkArea(
    const CQB_VemoWorkspaceLayout::PanelRect& rect,
    const std::vector<CQB_VemoPropRect>& work_areas);

class CQB_VemoPropSideBarUI : public CQB_Control, public CQB_VemoPropSideBarLinks {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOPROPSIDEBAR";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown;
    static constexpr int kActiveTabPicture = 758;
    static constexpr int kFirstKind = CQB_VemoPropSideBarUI_Entry::kTarnixInfo;
    static constexpr int kLastKind = CQB_VemoPropSideBarUI_Entry::kHints;
    static constexpr int kDocumentIcon = 754;
    static constexpr int kProjectTextIcon = 879;

    // `panel_view` hosts the docked list (the main window's panel view); `host` may be null.
    CQB_VemoPropSideBarUI(CQB_VemoPropListHost* panel_view, CQB_VemoPropSideBarHost* host);
    ~CQB_VemoPropSideBarUI() override;

    // Links for the panel.
    CQB_VemoPropGroupList* FloatingList(int kind) override;
    CQB_VemoPropSideBarUI_Entry* EntryOfKind(int kind) override;
    void ShowTextEntry(bool show) override;

    static void RegisterWindowClass();
    // The window: pictures, the first arrangement, the back buffer.
    bool OnAttached() override;
    // Redraws the back buffer and invalidates the window.
    void Repaint() override;
    // Remakes the back buffer at the client size and redraws it when the size changed.
    bool ResizeBuffer();
    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);
    CQB_DrawContext& Buffer() { return buffer_.Context(); }

    // One docked group with every tab, one floating group per entry, first tabs shown.
    void Attach();
    bool ShowEntry(int kind);
    void ShowDocumentOrPosSize(bool document);
    void RefreshInfoMark();
    void OnSize(int height);
    // The strip: background, a black frame, then every docked group's tabs and split band.
    void PaintStrip(CQB_DrawContext& canvas, const CQB_VemoPropGroupList::TabPainter& draw_tab);

    // Mouse, y in the strip's client coordinates.
    void OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnLButtonUp();
    void OnLButtonDblClk(int x, int y);
    void OnMouseLeave();
    bool ResizeCursorShown() const { return resize_cursor_shown_; }
    bool Dragging() const { return dragging_; }

    // Resizes `group` to its height at the drag's start plus the distance moved.
    void DragSplitter(int y, CQB_VemoPropContainerView* group);
    void BeginDrag(int y, const CQB_VemoPropContainerView& group);

    void SaveLayout(CQB_VemoWorkspaceLayout& record);
    void RestoreLayout(const CQB_VemoWorkspaceLayout& record);
    void ResetToSingleGroup();
    void ResetToTwoGroups();
    // Destroys every group; the entries forget their sections (which may be gone already).
    void ClearGroups();

    CQB_VemoPropGroupList& DockedList() { return docked_; }
    // Every entry, edition information first, then kinds 3 to 9.
    std::vector<CQB_VemoPropSideBarUI_Entry*> Entries();
    // The picture id a tab shows.
    static int IconOf(const CQB_VemoPropSideBarUI_Entry& entry);

private:
    static bool IsEntryKind(int kind) { return kind >= kFirstKind && kind <= kLastKind; }
    CQB_VemoPropSideBarUI_Entry& EntryRef(int kind) { return *entries_[kind - kFirstKind]; }
    void ActivateDocked(CQB_VemoPropSideBarUI_Entry& entry, std::uint32_t flags);
    void Redraw();
    // The strip's back buffer and window, then the host.
    void RedrawStrip();
    void RedrawBuffer();
    void LoadPictures();
    void DrawTab(const CQB_VemoPropSideBarUI_Entry& entry, int y);
    void SetCursorShape(bool resize);
    void ExtendLastGroup();

    CQB_ImagePng active_tab_;
    std::map<int, CQB_ImagePng> icons_;
    tarnix::ui::BackBuffer buffer_;
    CQB_VemoPropSideBarHost* host_;
    CQB_VemoPropListHost* panel_view_;
    std::int32_t drag_start_y_ = 0;
    std::int32_t drag_start_height_ = 0;
    std::array<std::unique_ptr<CQB_VemoPropSideBarUI_Entry>, kLastKind - kFirstKind + 1> entries_;
    CQB_VemoPropGroupList docked_;
    std::array<std::unique_ptr<CQB_VemoPropGroupList>, kLastKind - kFirstKind + 1> floating_;
    bool resize_cursor_shown_ = false;
    bool dragging_ = false;
    int press_x_ = 0;
    int press_y_ = 0;
    CQB_VemoPropSideBarUI_Entry* dragged_band_ = nullptr;
};
