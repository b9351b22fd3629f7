// CQB_VemoControlRhinestoneStones: the stone shapes of the program's stone set as a grid of
// 40-pixel cells inside a scroll view; a click chooses a stone.
#pragma once

#include <optional>

#include "framework/controls/view_controls.h"
#include "ui/controls/custom_control.h"

class CQB_Dialog;
class CQB_VemoStoneSet;
struct CQB_VemoStoneHolder;

class CQB_VemoControlRhinestoneStones : public CQB_ControlScrollViewContent {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_VEMO_RHINESTONES";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown;
    static constexpr int kCell = 40;
    static constexpr ::win::COLORREF kChosenFrame = ::win::RGB(0, 0, 255);
    // Fill and children.
    static constexpr std::uint32_t kDrawFlags = 6;

    // dialog: the owning rhinestone dialog, not owned.
    explicit CQB_VemoControlRhinestoneStones(CQB_Dialog* dialog);
    ~CQB_VemoControlRhinestoneStones() override;

    bool OnAttached() override;
    // The laid-out width and the height of the rows the set needs (pixels).
    void GetContentSize(int* width, int* height) const override;
    void SetScrollPosition(int x, int y) override;
    void UpdateView(bool present) override;

    virtual void OnSize();
    // Chooses the stone of the cell under the point; answers false so the press goes on.
    virtual bool OnButtonDown(int x, int y);
    virtual void PresentToWindow();
    // The stone to frame; null chooses the set's first stone.
    virtual void SetCurrentStone(CQB_VemoStoneHolder* stone);
    virtual void Render();

    // The stone set shown: the program's stone set, or null.
    static CQB_VemoStoneSet* ShownSet();
    // The index of the stone under a client point (scroll position counted), or -1.
    int StoneAt(int x, int y) const;
    CQB_VemoStoneHolder* GetChosen() const { return chosen_; }
    int Columns() const { return columns_; }
    tarnix::ui::BackBuffer& Buffer() { return buffer_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    void take_client_size();

    int columns_ = 0;
    tarnix::ui::BackBuffer buffer_;
    int buffer_height_ = 0;
    int buffer_width_ = 400;
    CQB_Dialog* dialog_;
    CQB_VemoStoneHolder* chosen_ = nullptr;
};
