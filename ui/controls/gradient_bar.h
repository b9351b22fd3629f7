// The gradient dialog's controls: the bar that paints the edited gradient, the slider of stop
// markers below it, and the list of gradient presets.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/draw/font.h"
#include "framework/controls/control.h"
#include "ui/controls/buffered_control.h"

class CQB_ControlColorButton;
class CQB_ControlEditBox;
class CQB_VemoControlFillGradientSlider;
class CQB_Color;
class CQB_VemoGradient;
struct CQB_VemoGradientStop;
struct CQB_VemoGradientPresetSet;

// What the position box shows for a stop offset: whole percent.
int gradient_stop_percent(float offset);

// The edited gradient painted across the control inside a sunken frame. The settings pane's bar
// has a slider, colour button and position box and links to the dialog's display-only bar.
class CQB_VemoControlFillGradient : public tarnix::ui::BufferedControl<CQB_Control> {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_VEMO_FILLGRADIENT";
    static constexpr unsigned kFocusOn = 0;
    static constexpr int kInset = 2;

    // Every pointer may be null (the dialog's own bar has no companions); none is owned.
    CQB_VemoControlFillGradient(CQB_VemoGradient* gradient,
                                CQB_VemoControlFillGradientSlider* slider,
                                CQB_ControlColorButton* color_button,
                                CQB_ControlEditBox* position_box,
                                CQB_VemoControlFillGradient* linked);

    bool OnAttached() override;
    void Repaint() override;

    virtual void Layout();
    virtual void Render();
    // Shows the stop on the colour button and in the position box, or disables both for null.
    virtual void SelectStop(CQB_VemoGradientStop* stop);
    // The linked bar first, then this bar and its slider.
    virtual void Refresh();

    void SetForceLinear(bool on) { force_linear_ = on; }
    CQB_VemoGradientStop* SelectedStop() const { return selected_; }
    CQB_VemoGradient* Gradient() const { return gradient_; }
    CQB_ControlEditBox* PositionBox() const { return position_box_; }
    CQB_VemoControlFillGradientSlider* Slider() const { return slider_; }
    const ::win::RECT& GradientRect() const { return gradient_rect_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    ::win::RECT frame_{};
    ::win::RECT gradient_rect_{};
    CQB_VemoControlFillGradient* linked_;
    CQB_ControlColorButton* color_button_;
    CQB_ControlEditBox* position_box_;
    CQB_VemoControlFillGradientSlider* slider_;
    CQB_VemoGradientStop* selected_ = nullptr;
    CQB_VemoGradient* gradient_;
    bool force_linear_ = false;
};

// One triangular marker per stop under the bar: a press on a marker selects its stop, a press
// elsewhere inserts one, a drag moves the selected stop and a release below the slider removes it.
class CQB_VemoControlFillGradientSlider : public tarnix::ui::BufferedControl<CQB_Control> {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_VEMO_FILLGRADIENTSLIDER";
    static constexpr unsigned kFocusOn = 0;
    static constexpr int kTrackInset = 4;
    static constexpr int kMarkerHalfWidth = 4;
    // The pointer must move further than this before a drag moves the stop.
    static constexpr int kDragThreshold = 2;

    explicit CQB_VemoControlFillGradientSlider(CQB_VemoControlFillGradient* bar);

    bool OnAttached() override;

    virtual void Layout();
    virtual void DrawStops();
    virtual void DrawStop(float offset, const CQB_Color& color, bool selected);
    // The first stop (list order) whose marker covers the point, or null.
    virtual CQB_VemoGradientStop* HitStop(::win::POINT point) const;
    // True when a marker was hit (the press is handled and the mouse captured).
    virtual bool OnButtonDown(int x, int y);
    virtual void OnDrag(int x, int y);
    virtual void OnButtonUp();

    // Marker apex of an offset, and the offset of a client x (clamped to 0..1).
    int StopX(float offset) const;
    float OffsetAt(int x) const;
    // Clears the buffer to white, draws the markers and presents them.
    void RedrawStops();

    bool IsDragging() const { return dragging_; }
    bool IsOutside() const { return outside_; }
    const ::win::RECT& Track() const { return track_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    ::win::RECT frame_{};
    ::win::RECT track_{};
    ::win::POINT press_{};
    bool dragging_ = false;
    bool moved_ = false;
    bool outside_ = false;
    int marker_bottom_ = 0;
    CQB_VemoControlFillGradient* bar_;
};

// The gradient dialog's presets pane as the list sees it; none of it is owned.
struct CQB_VemoGradientPresetsLinks {
    CQB_VemoGradient* edited = nullptr;              // the dialog's gradient
    CQB_VemoControlFillGradient* preview = nullptr;  // the dialog's display-only bar
    CQB_VemoControlFillGradient* settings = nullptr; // the settings pane's bar
    CQB_Control* remove_button = nullptr;            // "Remove" of the presets pane
    std::function<void()> chosen;                    // after a preset was copied in
};

// The default preset set as 32-pixel rows (swatch and name) inside a scroll view; a click copies
// the preset into the edited gradient.
class CQB_VemoControlGradientPresets : public tarnix::ui::BufferedRowList {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_VEMO_GRADIENTPRESETS";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown;
    static constexpr int kRow = 32;

    explicit CQB_VemoControlGradientPresets(const CQB_VemoGradientPresetsLinks& links);

    bool OnAttached() override;
    // Content width and one unit per preset.
    void GetContentSize(int* width, int* height) const override;

    void Render() override;
    virtual void PresentToWindow();
    // Chooses the preset of the row at y; answers false so the press goes on.
    virtual bool OnButtonDown(int x, int y);

    // The id of the preset chosen last; rows are matched by id, so a preset removed from the set
    // is never read through the list.
    std::optional<std::uint32_t> ChosenPresetId() const { return chosen_id_; }
    void ClearChoice() { chosen_id_.reset(); }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    CQB_VemoGradientPresetsLinks links_;
    std::optional<std::uint32_t> chosen_id_;
    CQB_Font font_;
};
