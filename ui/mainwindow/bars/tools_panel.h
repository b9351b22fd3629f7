// The tool palette docked at the left of the main window: owner-drawn tool buttons, their
// flyouts of grouped tools, tooltips and scaling.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/mainwindow/bars/tool_palette_model.h"
#include "ui/mainwindow/workspace_dialog.h"

class CQB_VemoToolsUI;
class CQB_VemoToolsButton;

// One tool of a button: its id, its icon and its flyout name.
class CQB_VemoToolsButtonEntry {
public:
    CQB_VemoToolsButtonEntry(std::int32_t tool_id, ::win::HICON icon, std::wstring name)
        : tool_id(tool_id), icon(icon), name(std::move(name)) {}
    ~CQB_VemoToolsButtonEntry();
    CQB_VemoToolsButtonEntry(const CQB_VemoToolsButtonEntry&) = delete;
    CQB_VemoToolsButtonEntry& operator=(const CQB_VemoToolsButtonEntry&) = delete;

    std::int32_t tool_id;
    ::win::HICON icon;
    std::wstring name;
};

// The tool side of a palette button.
class CQB_VemoToolsButtonUI {
public:
    CQB_VemoToolsButtonUI(CQB_VemoToolsUI* palette, std::int32_t button_id)
        : palette_(palette), button_id_(button_id) {}
    virtual ~CQB_VemoToolsButtonUI();
    virtual bool IsSelected() const { return selected_; }
    virtual void SetSelected(bool selected, std::int32_t tool_id);
    virtual void ChooseTool(std::int32_t tool_id);
    virtual std::int32_t GetToolId() const;
    virtual const std::vector<std::unique_ptr<CQB_VemoToolsButtonEntry>>& GetToolData() const {
        return entries_;
    }
    virtual bool HasExtras() const { return entries_.size() > 1; }
    virtual void SetSizeFactor(double scale) { scale_ = scale; }
    virtual void SetCurrentEntry(CQB_VemoToolsButtonEntry* entry) { current_ = entry; }
    virtual CQB_VemoToolsButtonEntry* AddEntryWithoutIcon(std::int32_t tool_id, int name_id);
    virtual CQB_VemoToolsButtonEntry* AddEntry(std::int32_t tool_id, int icon_id, int name_id);

    std::int32_t ButtonId() const { return button_id_; }
    CQB_VemoToolsButtonEntry* CurrentEntry() const { return current_; }
    bool IsHovered() const { return hover_; }
    double SizeFactor() const { return scale_; }

protected:
    CQB_VemoToolsButtonEntry* entry_for(std::int32_t tool_id) const;

    CQB_VemoToolsUI* palette_;
    std::int32_t button_id_;
    unsigned timer_id_ = tarnix::ui::kToolHoldTimer;
    bool mouse_down_ = false;
    std::vector<std::unique_ptr<CQB_VemoToolsButtonEntry>> entries_;
    CQB_VemoToolsButtonEntry* current_ = nullptr;
    ::win::HICON hover_background_;
    ::win::HICON selected_background_;
    ::win::HICON flyout_mark_;
    bool selected_ = false;
    bool hover_ = false;
    double scale_ = 1.0;
};

// The flyout of a button with several tools: one 28-pixel row per tool, drawn off-screen.
class CQB_VemoToolsExtrasDialog : public CQB_Dialog {
public:
    explicit CQB_VemoToolsExtrasDialog(CQB_VemoToolsButton* button) : button_(button) {}
    ~CQB_VemoToolsExtrasDialog() override;

    bool OnInitDialog() override;
    bool OnLButtonDown(int x, int y, ::win::WPARAM keys) override;
    bool OnLButtonUp(int x, int y, ::win::WPARAM keys) override;
    bool OnMouseMove(int x, int y, ::win::WPARAM keys) override;
    bool OnRButtonUp(int x, int y, ::win::WPARAM keys) override;
    bool OnPaint(::win::MSG* msg) override;

    void Present();
    void Close();
    void Show();
    void Compose();
    void RenderRows();
    const CQB_VemoToolsButtonEntry* EntryAt(int y) const;
    void ChooseAt(int y);

    int RowHeight() const { return tarnix::ui::kFlyoutRowHeight; }
    int Height() const { return height_; }
    // The composed picture, for tests.
    ::win::HDC DisplayCanvas() const { return display_dc_; }

private:
    CQB_VemoToolsButton* button_;
    std::int32_t hovered_tool_ = -1;
    int height_ = 0;
    ::win::HBRUSH background_brush_;
    bool owns_brush_ = false;
    ::win::HDC rows_dc_;
    ::win::HBITMAP rows_bitmap_;
    ::win::HDC display_dc_;
    ::win::HBITMAP display_bitmap_;
};

// A palette button: the push-button window subclassed for press-and-hold, hover and drawing.
class CQB_VemoToolsButton : public CQB_VemoToolsButtonUI, public CQB_ControlButton {
public:
    CQB_VemoToolsButton(CQB_VemoToolsUI* palette, std::int32_t button_id)
        : CQB_VemoToolsButtonUI(palette, button_id), tools_(palette) {}
    ~CQB_VemoToolsButton() override;

    void SetSelected(bool selected, std::int32_t tool_id) override;
    void ChooseTool(std::int32_t tool_id) override;
    std::int32_t GetToolId() const override;
    bool OnAttached() override;
    void DrawItem(::win::DRAWITEMSTRUCT* item);

    CQB_VemoToolsExtrasDialog* Flyout() const { return flyout_.get(); }
    bool IsBound() const { return static_cast<bool>(GetHwnd()); }

private:
    static ::win::LRESULT Proc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                               ::win::LPARAM lparam);
    void repaint();

    CQB_VemoToolsUI* tools_;
    std::unique_ptr<CQB_VemoToolsExtrasDialog> flyout_;
    ::win::WNDPROC previous_proc_ = nullptr;
};

// The palette: the seventeen buttons, the tool-to-button mapping and scaling.
class CQB_VemoToolsUI : public CQB_Dialog {
public:
    explicit CQB_VemoToolsUI(CQB_VemoWorkspaceUI* workspace);
    ~CQB_VemoToolsUI() override;

    bool BindControls() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    virtual bool ActivateTool(std::int32_t tool_id);
    virtual void ApplySizeFactor(double factor);
    virtual void OnButtonChosen(CQB_VemoToolsButtonUI* button) { OnButtonPressed(button, false); }
    virtual void HighlightTool(std::int32_t tool_id);
    virtual void EnableButtons(bool enable);
    virtual void OnButtonPressed(CQB_VemoToolsButtonUI* button, bool flag);
    virtual void OnButtonHover(CQB_VemoToolsButtonUI* button) {}

    CQB_VemoToolsButton* ButtonForTool(std::int32_t tool_id) const;
    CQB_VemoToolsButton* GetButton(tarnix::ui::ToolPaletteButton which) const {
        return buttons_[static_cast<int>(which)].get();
    }
    CQB_VemoToolsButtonUI* Highlighted() const { return highlighted_; }
    ::win::HBRUSH BackgroundBrush() const { return brush_; }
    const CQB_ToolTip& ToolTip() const { return tooltip_; }

protected:
    CQB_VemoWorkspaceUI* workspace_;
    std::unique_ptr<CQB_VemoToolsButton> buttons_[tarnix::ui::kToolPaletteButtonCount];
    CQB_VemoToolsButtonUI* highlighted_ = nullptr;
    CQB_ToolTip tooltip_;
    ::win::RECT base_rect_{};
    ::win::HBRUSH brush_;
};

// The palette with its button handling and owner drawing.
class CQB_VemoToolsDialog : public CQB_VemoToolsUI {
public:
    using CQB_VemoToolsUI::CQB_VemoToolsUI;
    bool OnMessage(::win::MSG* msg) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
};

// The palette the main window builds in place of its placeholder, with its own frame.
class CQB_VemoToolsPanel : public CQB_VemoToolsDialog, public CQB_VemoWorkspaceBar {
public:
    static constexpr ::win::COLORREF kBackground = 0x00CCCCCC;  // RGB (204, 204, 204)
    using CQB_VemoToolsDialog::CQB_VemoToolsDialog;
    ~CQB_VemoToolsPanel() override;

    bool Create();
    bool OnPaint(::win::MSG* msg) override;

    bool CreateBarWindow(::win::HWND parent) override { return Create(); }
    ::win::HWND GetBarWindow() const override { return GetHwnd(); }
    void SetToolScale(double scale) override { ApplySizeFactor(scale); }
    void HighlightTool(std::int32_t tool_id) override { CQB_VemoToolsUI::HighlightTool(tool_id); }
    void EnableButtons(bool enable) override { CQB_VemoToolsUI::EnableButtons(enable); }
};
