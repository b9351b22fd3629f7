// The two tab strips around the canvas: the page bar under it (one tab per page of the current
// document) and the project bar above it (one tab per open document). Both only draw and
// hit-test; every page and document operation is the main window's, reached through the host.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/draw/memory_canvas.h"
#include "framework/controls/control.h"
#include "framework/controls/menu.h"
#include "resources/command_ids.h"
#include "ui/controls/custom_control.h"

class CQB_VemoDataList;
class CQB_VemoDocument;

// What the bars ask of the main window, which implements it.
class CQB_VemoTabBarHost {
public:
    virtual ~CQB_VemoTabBarHost() = default;
    virtual CQB_VemoDataList* GetTabDocuments() = 0;
    virtual void GoToPage(int index) = 0;
    virtual void OnAddPage() = 0;
    // Asks, then deletes the current page.
    virtual void OnDeletePage() = 0;
    virtual void OnPageProperties() = 0;
    virtual void MovePage(int from, int to) = 0;
    virtual void SwitchDocument(int index) = 0;
    // Closes the current document through the save question.
    virtual void OnFileClose() = 0;
    virtual void OnFileNew() = 0;
};

namespace tarnix::ui {

// Where a dragged tab would land: before tab `index`, marked at x = `edge`. `inside` is false
// when x lies right of every tab.
struct TabInsertion {
    int index = 0;
    int edge = 0;
    bool inside = false;
    bool operator==(const TabInsertion&) const = default;
};
TabInsertion tab_insertion(const std::vector<int>& right_edges, int x);
// The first tab whose right edge lies right of x; none right of every tab.
std::optional<int> tab_at(const std::vector<int>& right_edges, int x);

}  // namespace tarnix::ui

// What both bars share: the tab right edges of the last render, the icons, the main and the
// overlay buffers, the draw mode and the host.
class CQB_VemoControlPageBarUI : public CQB_Control {
public:
    static constexpr int kCloseIcon = 301;
    static constexpr int kAddIcon = 376;
    static constexpr int kIconSize = 16;
    // The close icon's zone at a tab's right end.
    static constexpr int kCloseZone = 18;
    static constexpr double kFontSize = 11;
    static constexpr ::win::COLORREF kUpperHalf = ::win::RGB(150, 150, 150);
    static constexpr ::win::COLORREF kLowerHalf = ::win::RGB(135, 135, 135);
    static constexpr ::win::COLORREF kCurrentUpper = ::win::RGB(235, 235, 235);
    static constexpr ::win::COLORREF kCurrentLower = ::win::RGB(215, 215, 215);
    static constexpr ::win::COLORREF kCurrentFrame = ::win::RGB(255, 255, 255);
    static constexpr ::win::COLORREF kFrame = ::win::RGB(175, 175, 175);
    static constexpr ::win::COLORREF kSeparator = ::win::RGB(100, 100, 100);
    static constexpr ::win::COLORREF kExtraTab = ::win::RGB(180, 180, 180);
    static constexpr int kPagesMenu = 260;

    explicit CQB_VemoControlPageBarUI(CQB_VemoTabBarHost& host) : host_(host) {}
    ~CQB_VemoControlPageBarUI() override;

    // Draws every tab into the main buffer and rebuilds the right edges.
    virtual void Render() = 0;
    // 0 shows the main buffer, 1 the overlay; paints at once.
    void SetDrawMode(int mode);
    tarnix::ui::TabInsertion InsertionIndex(int x) const {
        return tarnix::ui::tab_insertion(right_edges_, x);
    }
    const std::vector<int>& RightEdges() const { return right_edges_; }
    // The add (or new) tab's width as last drawn.
    int ExtraTabWidth() const { return extra_tab_width_; }
    int DrawMode() const { return draw_mode_; }
    int Renders() const { return renders_; }
    tarnix::ui::BackBuffer& Buffer() { return main_; }
    tarnix::ui::BackBuffer& Overlay() { return overlay_; }
    // The "Pages" menu, loaded when the bar is attached.
    CQB_Menu& Menu() { return menu_; }
    // Lays the bar out at a size of its own, for use without a window.
    void SetLayoutSize(int width, int height) { size_ = {width, height}; }
    bool OnAttached() override;

protected:
    // Copies the buffer of the draw mode to the window.
    void present();
    // The client size, or the size given without a window.
    void client_size(int& width, int& height) const;
    // Fits both buffers to the client size; answers whether the main one was remade.
    bool fit_buffers();
    // Empties the right edges, fits the buffers and fills the background; false when there is
    // nothing to draw into.
    bool begin_render(int& width, int& height);
    // The text's width in the bar's font (italic for the extra tab).
    int text_width(const std::wstring& text, bool italic);
    void draw_label(const std::wstring& text, int x, int top, int bottom, bool italic);
    void frame(const ::win::RECT& rect, ::win::COLORREF color);
    // The tab at [x, right) with the current tab's halves; answers the frame colour.
    ::win::COLORREF draw_tab_face(int x, int right, int height, bool current);
    // Draws the extra tab of `string_id` at x (fill width `fill`, frame inset `frame_width`) and
    // keeps its width.
    void draw_extra_tab(int x, int height, unsigned string_id, int fill, int frame_width,
                        int icon_y);
    void draw_icon(CQB_IconRecord& icon, int x, int y);
    void load_menu();

    CQB_VemoTabBarHost& host_;
    CQB_Menu menu_;
    std::vector<int> right_edges_;
    CQB_IconRecord close_icon_{};
    CQB_IconRecord add_icon_{};
    tarnix::ui::BackBuffer main_;
    tarnix::ui::BackBuffer overlay_;
    int client_height_ = 0;
    int draw_mode_ = 0;
    int extra_tab_width_ = 0;
    int renders_ = 0;
    std::optional<std::pair<int, int>> size_;
};

// The page tabs under the canvas with the add tab; tabs are dragged to reorder the pages.
class CQB_VemoControlPageBar : public CQB_VemoControlPageBarUI {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOPAGEBAR";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown;
    static constexpr unsigned kNewPageString = 1136;
    static constexpr int kMarkerWidth = 4;
    static constexpr unsigned kAddPageCommand = tarnix::cmd::kPageAddPage;
    static constexpr unsigned kDeletePageCommand = tarnix::cmd::kPageDeletePage;
    // The page entries' commands: this plus the page's index.
    static constexpr unsigned kFirstPageCommand = 6500;
    static constexpr unsigned kAddPageString = 745;
    static constexpr unsigned kDeletePageString = 744;
    // The menu's corner sits this far left of the bar's right end.
    static constexpr int kMenuInset = 20;

    explicit CQB_VemoControlPageBar(CQB_VemoTabBarHost& host);
    ~CQB_VemoControlPageBar() override;
    static void RegisterWindowClass();

    void Render() override;
    bool Update() override;
    // Answers true when a tab was pressed.
    bool OnButtonDown(int x, int y);
    bool OnMouseMove(int x, int y);
    bool OnButtonUp(int x, int y);
    bool OnDoubleClick(int x, int y);
    // The "Pages" submenu: add, delete, then one entry per page of the current document.
    void RebuildPageMenu();
    // Shows the rebuilt submenu under the bar's right end and runs the chosen entry; the bar's
    // own mouse never opens it.
    void ShowPageMenu();
    bool IsDragging() const { return dragging_; }
    int DropIndex() const { return drop_index_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    // The main buffer with the inverted insertion bar at `edge` into the overlay.
    void draw_marker(int edge);
    void disarm();

    bool armed_ = false;
    bool dragging_ = false;
    int press_x_ = 0;
    int press_y_ = 0;
    int pressed_tab_ = -1;
    int drop_index_ = -1;
};

// The open-document tabs above the canvas with the "New Project..." tab.
class CQB_VemoControlProjectBar : public CQB_VemoControlPageBarUI {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOPROJECTBAR";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown;
    static constexpr unsigned kNewProjectString = 1144;
    // Presses in this band at the bar's right end are swallowed.
    static constexpr int kRightBand = 50;

    explicit CQB_VemoControlProjectBar(CQB_VemoTabBarHost& host);
    ~CQB_VemoControlProjectBar() override;
    static void RegisterWindowClass();

    void Render() override;
    bool Update() override;
    // Renders first only when the width changed since the last render.
    void Paint();
    bool OnButtonDown(int x, int y);

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);
};
