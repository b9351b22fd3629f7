// The small controls of the properties side panel: the position-reference picker and the two
// split bars (panel width, group height). Their geometry lives in free functions so it can be
// checked without windows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "framework/controls/view_controls.h"

class CQB_VemoPropContainerView;
class CQB_VemoPropSideBarUI;

struct CQB_VemoPickerPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CQB_VemoPickerPoint&) const = default;
};

// The reference (row x 3 + column) under a click; none while a cell would be empty.
std::optional<std::int32_t> PositionReferenceAt(int x, int y, int width, int height);
// The marker of a reference as polylines in client coordinates; none for other values.
std::vector<std::vector<CQB_VemoPickerPoint>> PositionReferenceMarker(std::int32_t reference,
                                                                      int width, int height);

// The square of nine anchors of the Position and size section; a click picks the point of the
// selection's bounds that the X and Y fields show.
class CQB_VemoControlPropertiesPosition : public CQB_Control {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROL_PROPPOSREF";
    // Its item in the Position and size section.
    static constexpr int kItemId = 1922;

    // `reference` is the settings' position reference; `changed` runs after each change.
    CQB_VemoControlPropertiesPosition(std::int32_t* reference, std::function<void()> changed);
    ~CQB_VemoControlPropertiesPosition() override;
    bool OnAttached() override;
    bool Create(const CQB_Rect& rect, ::win::HWND parent);
    bool Enable(bool flag) override;
    // True when the click was swallowed.
    bool OnClick(int x, int y);
    void Paint(::win::HDC dc);

private:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);
    bool enabled_ = true;
    ::win::HPEN marker_pen_{};
    std::int32_t* reference_;
    std::function<void()> changed_;
};

struct CQB_VemoPanelSplitLimits {
    int minimum = 0;
    int maximum = 0;
};
// The panel split bar's range left of the side bar.
CQB_VemoPanelSplitLimits PanelSplitLimits(int side_bar_left, int bar_width);
// The bar's new left edge when grabbed at `grab_x` and moved to `x`, kept inside `limits`.
int PanelSplitBarLeft(int x, int grab_x, int width, const CQB_VemoPanelSplitLimits& limits);

// What the panel split bar asks of the main window.
class CQB_VemoPanelResizer {
public:
    virtual ~CQB_VemoPanelResizer() = default;
    // Widens the panel by `delta` pixels (narrows it when negative) and lays out the rest.
    virtual void ResizePropertiesPanel(int delta) = 0;
};

class CQB_VemoControlPropertiesSplitBar : public CQB_ControlSplitBar {
public:
    explicit CQB_VemoControlPropertiesSplitBar(CQB_VemoPanelResizer* workspace)
        : CQB_ControlSplitBar(1), workspace_(workspace) {}
    void SetLimits(const CQB_VemoPanelSplitLimits& limits) { limits_ = limits; }
    const CQB_VemoPanelSplitLimits& Limits() const { return limits_; }
    bool OnLButtonDown(int x, int y) override;
    void OnDrag(int x, int y, ::win::WPARAM keys) override;

private:
    CQB_VemoPanelResizer* workspace_;
    CQB_VemoPanelSplitLimits limits_;
    int grab_x_ = 0;
};

class CQB_VemoControlPropertiesGroupSplitBar : public CQB_ControlSplitBar {
public:
    CQB_VemoControlPropertiesGroupSplitBar(CQB_VemoPropSideBarUI* side_bar,
                                           CQB_VemoPropContainerView* group)
        : CQB_ControlSplitBar(0), side_bar_(side_bar), group_(group) {}
    bool OnLButtonDown(int x, int y) override;
    void OnDrag(int x, int y, ::win::WPARAM keys) override;

private:
    int ParentY(int x, int y) const;
    CQB_VemoPropSideBarUI* side_bar_;
    CQB_VemoPropContainerView* group_;
};
