// The quick bar across the top of the main window: large owner-drawn command buttons with
// captions that send the main window's commands as the menu items do.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/draw/font.h"
#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "resources/command_ids.h"
#include "ui/mainwindow/workspace_dialog.h"

class CQB_VemoQuickbarUI;

namespace tarnix::ui {

// One button of the bar: its command (also its control id), caption control, disabled icon and
// tooltip. The button shows its command row's icon.
struct QuickBarEntry {
    int command;
    int caption_id;
    int disabled_icon;  // 0: drawn from the normal icon in grey
    unsigned tooltip;
};

inline constexpr int kQuickBarButtonCount = 13;
inline constexpr std::array<QuickBarEntry, kQuickBarButtonCount> kQuickBarEntries{{
    {tarnix::cmd::kFileNewProject, 1921, 0, 129},       // New
    {tarnix::cmd::kFileOpenProject, 1922, 0, 130},      // Open
    {tarnix::cmd::kFileSaveProject, 1923, 0, 131},      // Save
    {tarnix::cmd::kEditCut, 1924, 848, 952},            // Cut
    {tarnix::cmd::kEditCopy, 1925, 847, 953},           // Copy
    {tarnix::cmd::kEditPaste, 1926, 849, 954},          // Paste
    {tarnix::cmd::kEditUndo, 1927, 851, 955},           // Undo
    {tarnix::cmd::kEditRedo, 1928, 850, 956},           // Redo
    {tarnix::cmd::kFileImport, 1929, 0, 957},           // Import
    {tarnix::cmd::kFileTraceImage, 1930, 0, 958},       // Trace
    {tarnix::cmd::kWindowShapesLibrary, 1931, 0, 959},  // Library
    {tarnix::cmd::kCutterPreview, 1933, 0, 220},        // Preview
    {tarnix::cmd::kCutterCutWith, 1934, 0, 962},        // Cut with cutter
}};
enum class QuickBarButton {
    kNew, kOpen, kSave, kCut, kCopy, kPaste, kUndo, kRedo, kImport, kTrace, kLibrary, kPreview,
    kCutter
};

inline constexpr int kQuickBarDialog = 894;
inline constexpr int kQuickBarDialogNumber = 2972;
inline constexpr int kQuickBarPressedIcon = 269;
inline constexpr int kQuickBarHoverIcon = 270;
inline constexpr int kQuickBarIconSize = 32;
inline constexpr int kQuickBarIconOffset = 4;
inline constexpr int kQuickBarPressedSize = 32;
inline constexpr int kQuickBarHoverSize = 40;
// RGB (153, 153, 153), the bars' background.
inline constexpr std::uint32_t kBarBackground = 0x00999999;
// The stock grey brush a disabled icon without its own picture is drawn with.
inline constexpr std::uint32_t kDisabledIconGrey = 0x00808080;

// The bars' frame: the background, a grey top and left edge and a dark bottom and right edge.
void PaintBarFrame(::win::HWND window, ::win::HBRUSH background);
// Takes the rectangle of the main window's placeholder item and destroys the placeholder;
// an empty rectangle without one.
::win::RECT TakePlaceholder(::win::HWND parent, int item);

}  // namespace tarnix::ui

// One button: the push-button window subclassed for hover tracking, drawn by the bar.
class CQB_VemoQuickbarButton : public CQB_ControlButton {
public:
    explicit CQB_VemoQuickbarButton(CQB_VemoQuickbarUI* bar) : bar_(bar) {}
    ~CQB_VemoQuickbarButton() override;

    bool OnAttached() override;
    bool SetIcon(unsigned resource_id) override;
    bool SetIconByName(const wchar_t*) override { return false; }
    bool Enable(bool enable) override;
    bool SetDisabledIcon(unsigned resource_id);
    bool ReleaseMouse();
    void OnHoverMove(int x, int y);
    void OnHoverLeave();
    void DrawItem(::win::DRAWITEMSTRUCT* item);

    bool IsHovered() const { return hover_ != 0; }
    bool IsBound() const { return static_cast<bool>(GetHwnd()); }

private:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);

    CQB_VemoQuickbarUI* bar_;
    ::win::HICON normal_;
    ::win::HICON disabled_;
    ::win::HICON hover_background_;
    ::win::HICON pressed_background_;
    int draw_size_ = tarnix::ui::kQuickBarIconSize;
    std::uint8_t hover_ = 0;
    ::win::WNDPROC previous_proc_ = nullptr;
};

// The bar: buttons, captions, tooltips; every command goes to the main window unchanged.
class CQB_VemoQuickbarUI : public CQB_Dialog, public CQB_VemoWorkspaceBar {
public:
    explicit CQB_VemoQuickbarUI(CQB_VemoWorkspaceDialog* workspace);
    ~CQB_VemoQuickbarUI() override;

    bool OnMessage(::win::MSG* msg) override;
    bool BindControls() override;
    bool OnInitDialog() override;
    bool OnPaint(::win::MSG* msg) override;
    ::win::HBRUSH OnCtlColorStatic(::win::HDC dc, ::win::HWND control) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    // Every button but New and Open.
    void EnableCommands(bool enable);
    bool Create();
    bool ForwardCommand(int command_id, ::win::MSG* msg);

    CQB_VemoQuickbarButton* GetButton(tarnix::ui::QuickBarButton which) const {
        return buttons_[static_cast<int>(which)].get();
    }
    CQB_ControlStaticText* GetCaption(tarnix::ui::QuickBarButton which) const {
        return captions_[static_cast<int>(which)].get();
    }
    ::win::HBRUSH BackgroundBrush() const { return brush_; }
    const CQB_ToolTip& ToolTip() const { return tooltip_; }

    bool CreateBarWindow(::win::HWND) override { return Create(); }
    ::win::HWND GetBarWindow() const override { return GetHwnd(); }
    void EnableButtons(bool enable) override { EnableCommands(enable); }
    void EnableCommand(unsigned command, bool enable) override;

private:
    CQB_VemoWorkspaceDialog* workspace_;
    std::unique_ptr<CQB_VemoQuickbarButton> buttons_[tarnix::ui::kQuickBarButtonCount];
    std::unique_ptr<CQB_ControlStaticText> captions_[tarnix::ui::kQuickBarButtonCount];
    CQB_Font caption_font_;
    CQB_ToolTip tooltip_;
    ::win::HBRUSH brush_;
};
