// CQB_VemoControlLayers: the Layers list's window: paints the visible rows into a back buffer
// and turns mouse messages into calls on the list.
#pragma once

#include <optional>

#include "framework/controls/control.h"
#include "ui/controls/custom_control.h"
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

    explicit CQB_VemoControlLayers(CQB_VemoLayersListHost& host);
    ~CQB_VemoControlLayers() override;

    bool OnAttached() override;
    bool CreateOwnWindow(::win::HWND parent, int item_id, const CQB_Rect& rect);

    // Draws the visible rows into the buffer; the window is not touched.
    void PaintRows();
    void RedrawRows() override;
    void ShowDropMarker() override;
    void CaptureMouse(bool capture) override;
    tarnix::ui::BackBuffer& Buffer() { return rows_buffer_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    void draw_row(CQB_VemoObject* object, const ::win::RECT& rect);
    void draw_row_background(const ::win::RECT& rect, bool selected);

    tarnix::ui::BackBuffer rows_buffer_;
    tarnix::ui::BackBuffer overlay_buffer_;
    bool overlay_ = false;
};
