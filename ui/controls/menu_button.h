// Owner-drawn buttons of the panels and browser windows: the menu button (two grey bands and an
// icon; a press opens its popup or reports the click) and the layers section's icon buttons.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/system/event.h"
#include "framework/controls/controls.h"

// The popup runs through CQB_ControlButtonMenu: its chosen event is the command event, fired with
// 0 when the menu is dismissed.
class CQB_VemoMenuButton : public CQB_ControlButtonMenu {
public:
    static constexpr unsigned kIcon = 288;
    static constexpr unsigned kHoverIcon = 279;
    static constexpr std::uint32_t kUpperBand = 0x969696;
    static constexpr std::uint32_t kLowerBand = 0x878787;
    static constexpr std::uint32_t kFrame = 0x646464;

    CQB_VemoMenuButton() = default;
    ~CQB_VemoMenuButton() override;
    CQB_VemoMenuButton(const CQB_VemoMenuButton&) = delete;
    CQB_VemoMenuButton& operator=(const CQB_VemoMenuButton&) = delete;

    // An owner-drawn button; the owner's WM_DRAWITEM handler calls DrawButton.
    bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                        const wchar_t* text) override;
    bool OnAttached() override;

    // The popup to show (none: a press fires the click event), or its first submenu.
    void SetPopup(::win::HMENU popup, bool use_first_submenu);
    // Answering true swallows the press before the popup opens.
    void SetBeforeOpen(std::function<bool()> callback) { before_open_ = std::move(callback); }
    void SetInactive(bool inactive);
    bool IsInactive() const { return inactive_; }
    bool IsHovering() const { return hovering_; }

    void DrawButton(const ::win::DRAWITEMSTRUCT* item);
    void OnClick();

    TQB_Event<CQB_VemoMenuButton*>& ClickEvent() { return click_; }
    TQB_Event<unsigned long>& CommandEvent() { return ChosenEvent(); }

private:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);
    void restore_proc();

    TQB_Event<CQB_VemoMenuButton*> click_;
    std::function<bool()> before_open_;
    ::win::WNDPROC saved_proc_ = nullptr;
    std::array<::win::HICON, 2> icons_{};
    bool has_popup_ = false;
    bool inactive_ = false;
    bool pressed_ = false;
    bool hovering_ = false;
};

class CQB_VemoLayersUI;

// Kind 0 a spare (new layer), 1 add folder, 2 delete; drawn at 24 x 24 with a hover face.
class CQB_VemoLayersButton : public CQB_ControlButton {
public:
    static constexpr unsigned kHoverIcon = 270;
    static constexpr unsigned kPressedIcon = 269;
    static constexpr int kIconSize = 24;

    CQB_VemoLayersButton(CQB_VemoLayersUI* owner, int kind) : owner_(owner), kind_(kind) {}
    ~CQB_VemoLayersButton() override;
    CQB_VemoLayersButton(const CQB_VemoLayersButton&) = delete;
    CQB_VemoLayersButton& operator=(const CQB_VemoLayersButton&) = delete;

    // An owner-drawn button; the owner's WM_DRAWITEM handler calls Draw.
    bool CreateWithText(CQB_Dialog* dialog, int item_id, const CQB_Rect& rect,
                        const wchar_t* text) override;
    bool OnAttached() override;
    // Fills the item with `background`, then the hover face and the kind's icon.
    void Draw(const ::win::DRAWITEMSTRUCT* item, ::win::HBRUSH background);

    static unsigned IconOfKind(int kind);
    int Kind() const { return kind_; }
    CQB_VemoLayersUI* Owner() const { return owner_; }
    bool IsHovering() const { return hovering_; }
    bool IsPressed() const { return pressed_; }

private:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);

    CQB_VemoLayersUI* owner_;
    int kind_;
    ::win::WNDPROC saved_proc_ = nullptr;
    // Main, hover, spare and pressed.
    std::array<::win::HICON, 4> icons_{};
    bool pressed_ = false;
    bool hovering_ = false;
};
