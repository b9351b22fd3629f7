// The row of source tabs heading the design library window and the mat-template and pattern
// browsers: one bar, read through its owner, under a window class per owner.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/controls/buffered_control.h"
#include "ui/controls/custom_control.h"

// What a source tab bar reads of the window it heads.
class CQB_VemoSourceTabsOwner {
public:
    virtual ~CQB_VemoSourceTabsOwner() = default;
    // The name kept in each source view, in tab order.
    virtual std::vector<std::wstring> SourceViewNames() const = 0;
    // The current view's index; -1 when none is current.
    virtual int CurrentSourceViewIndex() const = 0;
    // False for an index outside the list.
    virtual bool SelectSourceView(int index) = 0;
};

// The mat-template browser's bar, and the base of the library and pattern bars: a tab per view,
// as wide as its label and 44 pixels more, the tabs touching; a click selects the tab whose
// right edge lies past it.
class CQB_VemoControlMyCanvasTabs : public tarnix::ui::BufferedControl<CQB_Control> {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOMYCANVASTABBAR";
    static constexpr unsigned kFocusOn = 0;
    static constexpr int kTabPadding = 44;
    static constexpr int kLabelInset = 4;
    // Clicks in this strip at the bar's right end do nothing.
    static constexpr int kDeadStrip = 50;
    // Nothing is drawn past the canvas.
    static constexpr int kCanvasWidth = 2560;
    static constexpr int kCanvasHeight = 100;
    static constexpr double kFontSize = 11.0;

    explicit CQB_VemoControlMyCanvasTabs(CQB_VemoSourceTabsOwner& owner);
    ~CQB_VemoControlMyCanvasTabs() override;
    bool OnAttached() override;
    void Redraw();
    // The label's width in the bar's font.
    int LabelWidth(const std::wstring& label);
    // Right edges of the tabs as last drawn, in tab order.
    const std::vector<int>& RightEdges() const { return right_edges_; }
    // Handled clicks answer true (the dead strip and the current tab among them).
    bool OnClick(int x, int y);
    void ResetPressed();
    int Pressed() const { return pressed_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

protected:
    // For the other owners' bars: their own class, under the same window procedure.
    CQB_VemoControlMyCanvasTabs(CQB_VemoSourceTabsOwner& owner, const wchar_t* class_name,
                                bool* registered);

private:
    CQB_VemoSourceTabsOwner& owner_;
    std::vector<int> right_edges_;
    int pressed_ = 0;
};

// The pattern browser's bar ("My Patterns", "Load Image").
class CQB_VemoControlMyPatternsTabs : public CQB_VemoControlMyCanvasTabs {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOMYPATTERNSTABBAR";
    explicit CQB_VemoControlMyPatternsTabs(CQB_VemoSourceTabsOwner& owner);
};
