// CQB_VemoControlLayers: the Layers list's window: paints the visible rows into a back buffer
// and turns mouse messages into calls on the list.
#pragma once

#include <functional>
#include <optional>

#include "framework/controls/control.h"
#include "ui/controls/custom_control.h"
#include "ui/controls/icon_set.h"
#include "ui/panels/properties/layers_list.h"

class CQB_VemoControlLayers : public CQB_VemoControlLayersUI, public CQB_Control {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOLAYER";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown |
                                         tarnix::ui::kFocusOnLeftUp |
                                         tarnix::ui::kFocusOnRightUp;
    static constexpr ::win::COLORREF kEmpty = ::win::RGB(50, 50, 50);
    static constexpr ::win::COLORREF kRowSelected = ::win::RGB(181, 213, 255);
    static constexpr ::win::COLORREF kRow = ::win::RGB(200, 200, 200);
    static constexpr int kShowIcon = 252;
    static constexpr int kLockIcon = 253;

    explicit CQB_VemoControlLayers(CQB_VemoLayersListHost& host);
    // Any window made from the Layers section's resource needs the class, with or without us.
    static void RegisterWindowClass();
    ~CQB_VemoControlLayers() override;

    bool OnAttached() override;
    bool CreateOwnWindow(::win::HWND parent, int item_id, const CQB_Rect& rect);

    // Draws the visible rows into the buffer; the window is not touched.
    void PaintRows();
    void RedrawRows() override;
    void ShowDropMarker() override;
    void CaptureMouse(bool capture) override;
    tarnix::ui::BackBuffer& Buffer() { return rows_buffer_; }
    // The kind icon of a row's object and its expander's icon (0 for none).
    static int KindIcon(const CQB_VemoObject* object);
    static int ExpanderIcon(const CQB_VemoObject* object);

    // Where the keys typed into the list go: the canvas, so its shortcuts work from here.
    std::function<void(const ::win::MSG& message)> forward_key;

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    void draw_row(CQB_VemoObject* object, const ::win::RECT& rect);
    void draw_row_background(const ::win::RECT& rect, bool selected);

    CQB_VemoIconSet icons_;

    tarnix::ui::BackBuffer rows_buffer_;
    tarnix::ui::BackBuffer overlay_buffer_;
    bool overlay_ = false;
};
