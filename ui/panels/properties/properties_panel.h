// The properties panel: the eight sections beside the canvas, the contract every section
// fulfils, and the floating window a section shows in when it is taken out of its group.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>

#include "core/draw/font.h"
#include "framework/controls/control.h"
#include "framework/controls/scroll_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/panels/properties/prop_docking.h"

class CQB_ControlEditBox;
class CQB_VemoControlPropertiesGroupSplitBar;
class CQB_VemoDocument;
class CQB_VemoPropertiesUI4;
class CQB_VemoPropSideBarUI;
class CQB_VemoSelectionList;

// What the panel needs of the side bar that owns the entries and the floating lists.
class CQB_VemoPropSideBarLinks {
public:
    virtual ~CQB_VemoPropSideBarLinks() = default;
    virtual CQB_VemoPropGroupList* FloatingList(int kind) = 0;
    virtual CQB_VemoPropSideBarUI_Entry* EntryOfKind(int kind) = 0;
    virtual void ShowTextEntry(bool show) = 0;
};

// The view inside a floating section window (and the main window's panel view): it hosts a
// group list and gives the list its size.
class CQB_VemoPropertiesParentView : public CQB_Control, public CQB_VemoPropListHost {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOPROPVIEW";

    CQB_VemoPropertiesParentView(CQB_Dialog* workspace, CQB_VemoPropGroupList* list);
    ~CQB_VemoPropertiesParentView() override;
    static void RegisterWindowClass();

    bool OnAttached() override;
    void MoveToRect(int left, int top, int right, int bottom);
    // The groups' headers: two bands, the shown section's caption and its float/dock mark.
    void Paint(::win::HDC dc);
    bool OnHeaderClick(int x, int y);
    bool OnHeaderDoubleClick(int y);
    // A vertical scroll message from one of the groups' scroll bars.
    bool OnVScroll(::win::HWND bar, ::win::WPARAM wparam);

    int SideBarClientHeight() const override;
    int HostClientWidth() const override;
    bool CreateGroupWindows(CQB_VemoPropContainerView& group) override;
    void DestroyGroupWindows(CQB_VemoPropContainerView& group) override;
    void PlaceGroupWindows(CQB_VemoPropContainerView& group) override;
    void RepaintSideBar() override;
    void InvalidatePanelView() override;
    void InvalidateGroupWindows(CQB_VemoPropContainerView& group) override;
    // The side bar whose docked list the view shows: its strip follows the view's changes, and
    // each docked group gets a split bar that drags its height.
    void SetSideBar(CQB_VemoPropSideBarUI* side_bar) { side_bar_ = side_bar; }
    CQB_VemoPropGroupList* GetGroupList() const { return list_; }
    // The group's vertical scroll bar, or null while it has no windows.
    CQB_ControlScrollBar* ScrollBarOf(const CQB_VemoPropContainerView& group) const;
    // The group's split bar, or null without a side bar or windows.
    CQB_VemoControlPropertiesGroupSplitBar* SplitBarOf(
        const CQB_VemoPropContainerView& group) const;

private:
    CQB_VemoPropGroupList* list_;
    CQB_Dialog* workspace_;
    std::map<const CQB_VemoPropContainerView*, std::unique_ptr<CQB_ControlScrollBar>> scroll_bars_;
    std::map<const CQB_VemoPropContainerView*,
             std::unique_ptr<CQB_VemoControlPropertiesGroupSplitBar>>
        split_bars_;
    CQB_VemoPropSideBarUI* side_bar_ = nullptr;
    ::win::HBRUSH upper_brush_{};
    ::win::HBRUSH lower_brush_{};
    ::win::HICON floating_mark_{};
    ::win::HICON docked_mark_{};
    CQB_Font caption_font_;
};

class CQB_VemoPropertiesSectionWindow4 : public CQB_Dialog {
public:
    static constexpr int kDialogId = 951;
    static constexpr int kViewItem = 1902;
    static constexpr int kDialogNumber = 2233;

    CQB_VemoPropertiesSectionWindow4(CQB_VemoPropertiesUI4* panel, CQB_VemoPropGroupList* list);
    ~CQB_VemoPropertiesSectionWindow4() override;

    bool OnInitDialog() override;
    bool OnClose() override;
    bool OnSize(unsigned width, unsigned height) override;
    bool AttachView();
    int GetHeight() const { return height_; }
    CQB_VemoPropertiesParentView& View() { return view_; }

private:
    std::int32_t height_ = 0;
    bool active_ = true;
    ::win::HWND focus_window_{};
    CQB_VemoPropertiesParentView view_;
    CQB_VemoPropertiesUI4* panel_;
};

class CQB_VemoPropertiesSectionUI4 : public CQB_Dialog, public CQB_VemoPropDockedSection {
public:
    // One row of the panel's section table.
    struct Traits {
        int kind;
        int dialog_id;
        int dialog_number;
        std::int32_t height;
    };

    CQB_VemoPropertiesSectionUI4(CQB_VemoPropertiesUI4* panel, const Traits& traits);
    ~CQB_VemoPropertiesSectionUI4() override;

    // CQB_Dialog
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override { return false; }
    bool OnSize(unsigned width, unsigned height) override { return false; }
    bool OnHScroll(::win::WPARAM code, ::win::HWND control) override { return false; }
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override { return false; }

    virtual bool OnShow() { return true; }
    virtual bool OnHide() { return true; }
    virtual std::int32_t GetHeight() const { return height_; }
    virtual bool IsActive() const { return active_; }
    virtual void FitToGroupArea() {}
    virtual void OnUnitsChanged() {}
    virtual void OnCutterChanged() {}
    virtual void SetFocusWindow(::win::HWND window);
    virtual bool AttachControls() { return true; }
    bool InitControls() override { return true; }
    // Reloads every control from the document and selection; the group is the one about to
    // show the section, or null.
    void Refresh(CQB_VemoPropContainerView* group) override {}

    // CQB_VemoPropDockedSection
    void PlaceIn(CQB_VemoPropContainerView& group) override;
    void Park() override;
    void FitToGroup() override { FitToGroupArea(); }
    void SizeTo(int width, int height) override;
    int ClientHeight() const override;
    int NaturalHeight() const override { return natural_height_; }
    void ScrollTo(int position) override;
    bool HasSectionWindow() const override { return section_window_ != nullptr; }
    bool CreateSectionWindow() override;
    bool SectionWindowVisible() const override;
    bool SectionWindowModal() const override;
    void ShowSectionWindow() override;
    void HideSectionWindow() override;
    void SizeSectionWindow() override;
    void InvalidateSection() override;

    const Traits& GetTraits() const { return traits_; }
    CQB_VemoPropertiesUI4* GetPanel() const { return panel_; }
    CQB_VemoPropertiesSectionWindow4* GetSectionWindow() const { return section_window_.get(); }
    ::win::HWND GetFocusWindow() const { return focus_window_; }

protected:
    // The main window as the section's workspace interface; null without a panel or when the
    // window does not implement it.
    template <class Workspace>
    Workspace* workspace_as() const;
    template <class Workspace>
    CQB_VemoDocument* document_in() const;
    // The selection of the document's current page; null without a document or page.
    static CQB_VemoSelectionList* selection_in(CQB_VemoDocument* document);
    // Enter commits in place, and a spin step or an edit reaches OnControlNotify.
    void wire_box_edits(CQB_ControlEditBox& box);
    // A number box: its input filter, spin arrows and decimals, and its edits wired; nothing for
    // a box without a window.
    void set_up_number_box(CQB_ControlEditBox& box, int filter, double minimum, double maximum,
                           double step, int decimals);

    // Whether a drop list's command reports a changed choice; a scripted call, without a
    // message, counts as one.
    static bool choice_changed(const ::win::MSG* msg);

    // An edit box of a section and the commit its edits run.
    template <class Section>
    struct BoxCommit {
        const CQB_Control* box;
        void (Section::*commit)();
    };
    // Runs the commit of the box whose window is `control`; false when it is none of them.
    template <class Section>
    static bool commit_box(Section& section, ::win::HWND control,
                           std::initializer_list<BoxCommit<Section>> boxes);

    Traits traits_;
    std::int32_t height_;
    // The client height of the resource the section was made from.
    int natural_height_ = 0;
    bool active_ = true;
    ::win::HWND focus_window_{};
    std::unique_ptr<CQB_VemoPropertiesSectionWindow4> section_window_;
    CQB_VemoPropertiesUI4* panel_;
    ::win::HWND tooltip_window_{};

private:
    void on_box_edited(CQB_ControlEditBox* box);
};

// The sections without controls of their own yet; Document, Position and size, Text, Fill and
// stroke, Style, Hints and the edition information have their own headers.
#define TARNIX_PROPERTIES_SECTION(NAME)                       \
    class NAME : public CQB_VemoPropertiesSectionUI4 {        \
    public:                                                   \
        static const Traits kTraits;                          \
        explicit NAME(CQB_VemoPropertiesUI4* panel)           \
            : CQB_VemoPropertiesSectionUI4(panel, kTraits) {} \
    };
TARNIX_PROPERTIES_SECTION(CQB_VemoPropertiesSectionUI4Layers)
#undef TARNIX_PROPERTIES_SECTION

class CQB_VemoPropertiesUI4 {
public:
    enum Slot { kInfo, kDocument, kText, kAppearance, kStyle, kPosSize, kHints, kLayers, kCount };
    // Builds the section of a slot; the program's own builds the classes above.
    using SectionFactory =
        std::function<std::unique_ptr<CQB_VemoPropertiesSectionUI4>(Slot, CQB_VemoPropertiesUI4*)>;

    // The workspace is the main window's dialog; neither it nor the side bar is owned.
    CQB_VemoPropertiesUI4(CQB_Dialog* workspace, CQB_VemoPropSideBarLinks* side_bar,
                          const SectionFactory& factory = {});
    // The section the panel builds for a slot without a factory.
    static std::unique_ptr<CQB_VemoPropertiesSectionUI4> BuildSection(Slot slot,
                                                                      CQB_VemoPropertiesUI4* panel);
    virtual ~CQB_VemoPropertiesUI4();

    virtual void NotifyUnitsChanged();
    virtual void NotifyCutterChanged();
    virtual void RefreshAll();
    virtual void ShowTextSection(bool show);
    bool CreateSections();
    bool EnableAll(bool enable);

    CQB_VemoPropertiesSectionUI4* Section(Slot slot) const { return sections_[slot].get(); }
    CQB_Dialog* GetWorkspace() const { return workspace_; }
    CQB_VemoPropSideBarLinks* GetSideBar() const { return side_bar_; }

private:
    std::unique_ptr<CQB_VemoPropertiesSectionUI4> sections_[kCount];
    CQB_Dialog* workspace_;
    CQB_VemoPropSideBarLinks* side_bar_;
};

template <class Workspace>
Workspace* CQB_VemoPropertiesSectionUI4::workspace_as() const {
    return panel_ ? dynamic_cast<Workspace*>(panel_->GetWorkspace()) : nullptr;
}

template <class Section>
bool CQB_VemoPropertiesSectionUI4::commit_box(Section& section, ::win::HWND control,
                                             std::initializer_list<BoxCommit<Section>> boxes) {
    if (!control) {
        return false;
    }
    for (const BoxCommit<Section>& entry : boxes) {
        if (control == entry.box->GetHwnd()) {
            (section.*entry.commit)();
            return true;
        }
    }
    return false;
}

template <class Workspace>
CQB_VemoDocument* CQB_VemoPropertiesSectionUI4::document_in() const {
    Workspace* w = workspace_as<Workspace>();
    return w ? w->GetCurrentDocument() : nullptr;
}
