// CQB_VemoControlLayerHeader: the strip above the Layers list naming its columns.
#pragma once

#include <optional>

#include "framework/controls/control.h"
#include "ui/controls/custom_control.h"
#include "ui/controls/icon_set.h"

class CQB_VemoControlLayerHeader : public CQB_Control {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLLAYERHEADER";
    static constexpr unsigned kFocusOn = 0;
    static constexpr ::win::COLORREF kClassBackground = ::win::RGB(179, 213, 151);
    static constexpr ::win::COLORREF kUpperHalf = ::win::RGB(150, 150, 150);
    static constexpr ::win::COLORREF kLowerHalf = ::win::RGB(135, 135, 135);
    static constexpr ::win::COLORREF kFrame = ::win::RGB(100, 100, 100);
    static constexpr unsigned kLayerNameString = 803;
    static constexpr int kShowIcon = 252;
    static constexpr int kLockIcon = 253;

    CQB_VemoControlLayerHeader();
    // Any window made from the Layers section's resource needs the class, with or without us.
    static void RegisterWindowClass();
    ~CQB_VemoControlLayerHeader() override;

    bool OnAttached() override;
    bool CreateOwnWindow(::win::HWND parent, int item_id, const CQB_Rect& rect);
    // Draws the strip at the client size into the buffer.
    void Render();
    tarnix::ui::BackBuffer& Buffer() { return buffer_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    tarnix::ui::BackBuffer buffer_;
    CQB_VemoIconSet icons_;
};
