// The tool options bar under the top band of the main window: it owns one section per tool with
// options, keeps their windows parked and shows the one of the active tool, or none.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/dialogs/dialog.h"
#include "ui/panels/tooloptions/option_rules.h"

class CQB_ControlEditBox;
class CQB_ControlEditBoxMeasure;
class CQB_UndoAction_Vemo;
class CQB_VemoDocument;
class CQB_VemoFooterUI;
class CQB_VemoSelectionList;
class CQB_WString;

// What the bar and its sections need of the main window, which hands in an implementation.
class CQB_VemoFooterHost {
public:
    virtual ~CQB_VemoFooterHost() = default;
    // The main window's dialog, the parent of the bar.
    virtual CQB_Dialog* GetFooterParent() = 0;
    virtual CQB_VemoDocument* GetCurrentDocument() = 0;
    // The canvas's active tool rebuilds what it drew last; nothing without an active tool.
    virtual void NotifyToolOptionsChanged() = 0;
    // One undoable step named `name`: true when the change counted and the step was added. A
    // change that answers false was refused and leaves no step.
    virtual bool RecordUndoStep(const CQB_WString& name,
                                const std::function<bool(CQB_UndoAction_Vemo& action)>& change) = 0;
    // A command that reached the bar's own window.
    virtual bool ForwardCommand(int command_id, ::win::MSG* msg) = 0;
    // The canvas's selection handles in the basic (0) or advanced (1) style, redrawn at once.
    virtual void SetHandlesStyle(int style) = 0;
    // How many tools the canvas has stacked: two while a tool is lent over another.
    virtual int ToolStackDepth() = 0;
    virtual void RedrawCanvas() = 0;
    // The document's zoom to `zoom` about the canvas's zoom centre; a factor the canvas does not
    // take keeps the zoom.
    virtual void ZoomAboutCentre(double zoom) = 0;
};

// Section kinds of CQB_VemoFooterUI::ShowSection.
enum CQB_VemoFooterSectionKind : int {
    kFooterNone = 0,
    kFooterArrow = 1,
    kFooterArrowNode = 2,
    kFooterZoom = 4,
    kFooterDraw = 5,
    kFooterFreehand = 7,
    kFooterBrush = 8,
    kFooterErase = 9,
    kFooterEyeDropper = 13,
    kFooterRuler = 15,
    kFooterRoundRect = 17,
    kFooterStar = 19,
    kFooterPolygon = 20,
    kFooterSpiral = 23,
    kFooterStencilBridge = 24,
    kFooterCrop = 25,
    kFooterTextArch = 26,
    kFooterTextPath = 27,
};

class CQB_VemoFooterSectionUI : public CQB_Dialog {
public:
    static constexpr int kDialogId = 751;
    static constexpr ::win::COLORREF kBackground = 0x00CCCCCC;

    explicit CQB_VemoFooterSectionUI(CQB_VemoFooterUI* bar);
    ~CQB_VemoFooterSectionUI() override;

    // Binds the controls to their items; the base binds nothing.
    virtual bool AttachControls() { return true; }
    // Filters, spin ranges, list items and listeners.
    bool InitControls() override { return true; }
    // Loads every control from the settings, the document's unit or the selection; each time
    // the section is shown.
    virtual void Refresh() {}
    bool OnInitDialog() override;
    // Tab or Enter in a field with no other field to go to commits it where it is.
    bool OnMessage(::win::MSG* msg) override;
    bool OnPaint(::win::MSG* msg) override;
    bool OnEraseBackground(::win::HDC dc) override { return true; }
    ::win::HBRUSH OnCtlColorStatic(::win::HDC dc, ::win::HWND control) override;
    ::win::HBRUSH OnCtlColorButton(::win::HDC dc, ::win::HWND control) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override { return false; }
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override { return false; }
    // Text sections show the values of the selected text; may be null.
    virtual void SelectionChanged(CQB_VemoSelectionList* selection) {}
    // True right after the section was shown, false before it is hidden.
    bool OnActivate(bool shown) override { return false; }
    // A spin step commits at once.
    void OnEditBoxStep(CQB_ControlEditBox* box);

    CQB_VemoFooterUI* GetBar() const { return bar_; }
    ::win::HBRUSH GetBackgroundBrush() const { return brush_; }
    double GetDisplayFactor() const { return factor_; }

protected:
    CQB_VemoFooterHost* host() const;
    CQB_VemoDocument* document() const;
    void notify_tool() const;
    // The commit rules of an edit box: filter, spin, Enter (commits in place, or moves on) and
    // the step listener.
    void set_up_edit(CQB_ControlEditBox& box, int filter, const tarnix::ui::SpinRange& range,
                     bool commit_on_enter);
    // The box's unit and the section's factor from the current document.
    void set_length_unit(CQB_ControlEditBoxMeasure& box);
    // Inches times the factor, three decimals and the unit.
    void show_length(CQB_ControlEditBoxMeasure& box, double inches);

    CQB_VemoFooterUI* bar_;
    ::win::HBRUSH brush_{};
    double factor_ = 1.0;
};

class CQB_VemoFooterUI : public CQB_Dialog {
public:
    static constexpr int kDialogId = 751;
    static constexpr int kDialogNumber = 3751;
    // The bar's frame in the main window's dialog.
    static constexpr int kPlaceItem = 1899;
    // The sections in the order of the bar's members.
    enum Slot {
        kEmpty, kArrow, kArrowNode, kZoom, kDraw, kFreehand, kBrush, kErase, kRuler,
        kStencilBridge, kTextArch, kTextPath, kRoundRect, kStar, kPolygon, kSpiral, kCrop,
        kEyeDropper, kSlotCount
    };

    // The host is not owned and outlives the bar.
    explicit CQB_VemoFooterUI(CQB_VemoFooterHost* host);
    ~CQB_VemoFooterUI() override;

    virtual bool AttachAllControls();
    virtual bool InitAllControls();
    bool OnInitDialog() override;
    bool OnEraseBackground(::win::HDC dc) override { return true; }
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;
    // Builds the section objects; the base builds every section that has its own class.
    virtual void CreateSections();
    // Makes the bar's window where item 1899 of the main window lies, and shows it.
    virtual bool PlaceInWorkspace();
    virtual void ShowSection(int kind);
    virtual void HideSection();
    // The selection of the current page, after the main window changed it; may be null.
    virtual void SelectionChanged(CQB_VemoSelectionList* selection);

    CQB_VemoFooterHost* GetHost() const { return host_; }
    int GetCurrentKind() const { return current_kind_; }
    CQB_VemoFooterSectionUI* GetCurrentSection() const { return current_; }
    CQB_VemoFooterSectionUI* GetSection(Slot slot) const { return sections_[slot].get(); }
    // The section a kind shows: the empty one for kinds without their own.
    CQB_VemoFooterSectionUI* SectionOfKind(int kind) const;
    // The slot and dialog resource of a kind; the empty section's for kinds without their own.
    static Slot SlotOfKind(int kind);
    static int DialogOfSlot(Slot slot);

protected:
    std::array<std::unique_ptr<CQB_VemoFooterSectionUI>, kSlotCount> sections_;

private:
    std::int32_t current_kind_ = 0;
    CQB_VemoFooterSectionUI* current_ = nullptr;
    CQB_VemoFooterHost* host_;
};

// The bar the main window makes: the base's sections, its own selection section and the pen's.
class CQB_VemoFooterUI4 : public CQB_VemoFooterUI {
public:
    using CQB_VemoFooterUI::CQB_VemoFooterUI;
    void CreateSections() override;
};
