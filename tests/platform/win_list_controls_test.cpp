// List views, tree views and image lists: their models as plain code, and the controls through
// their messages and notifications.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/list_controls.h"
#include "platform/win/list_models.h"
#include "platform/win/list_owner_data.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using platform::ListViewModel;
using platform::TreeModel;

ListViewModel five_rows() {
    ListViewModel m;
    for (int i = 0; i < 5; ++i) {
        ListViewModel::Row r;
        r.cells = {L"row " + std::to_wstring(i)};
        m.insert(i, r);
    }
    return m;
}

TEST(ListViewModel, ClicksSelectToggleAndExtend) {
    struct Case {
        int index;
        bool ctrl, shift, single;
        std::vector<int> selected;
    };
    // Each case continues from the one before.
    const Case cases[] = {
        {1, false, false, false, {1}},      {3, true, false, false, {1, 3}},
        {1, true, false, false, {3}},       {4, false, true, false, {1, 2, 3, 4}},
        {0, false, false, false, {0}},      {2, false, true, true, {2}},
        {4, true, false, true, {4}},
    };
    ListViewModel m = five_rows();
    for (const Case& c : cases) {
        m.click(c.index, c.ctrl, c.shift, c.single);
        EXPECT_EQ(m.selected(), c.selected) << c.index << c.ctrl << c.shift << c.single;
        EXPECT_EQ(m.focused(), c.index);
    }
}

TEST(ListViewModel, RowsShiftTheFocusAndTheTopStaysInRange) {
    ListViewModel m = five_rows();
    m.click(2, false, false, false);
    ListViewModel::Row r;
    m.insert(0, r);
    EXPECT_EQ(m.focused(), 3) << "an insert above moves the focus down";
    EXPECT_EQ(m.first_selected(), 3);
    m.erase(3);
    EXPECT_EQ(m.focused(), -1);
    EXPECT_EQ(m.first_selected(), -1);
    EXPECT_EQ(m.set_top(10, 2), 3) << "6 - 1 = 5 rows, 2 shown: the last top row is 3";
    EXPECT_EQ(m.ensure_visible(0, 2), 0);
    EXPECT_EQ(m.ensure_visible(4, 2), 3);
    EXPECT_TRUE(m.toggle_check(0));
    EXPECT_EQ(ListViewModel::state_image(m.row(0)->state), 2u);
    EXPECT_TRUE(m.toggle_check(0));
    EXPECT_EQ(ListViewModel::state_image(m.row(0)->state), 1u);
}

TEST(TreeModel, InsertSortEraseAndVisibleRows) {
    TreeModel m;
    auto add = [&](TreeModel::Id parent, TreeModel::Id after, const wchar_t* text, int param) {
        TreeModel::Item i;
        i.text = text;
        i.param = param;
        return m.insert(parent, after, i);
    };
    TreeModel::Id b = add(0, TreeModel::kSort, L"b", 1);
    TreeModel::Id a = add(0, TreeModel::kSort, L"A", 2);
    TreeModel::Id c = add(0, TreeModel::kLast, L"c", 3);
    EXPECT_EQ(m.roots(), (std::vector<TreeModel::Id>{a, b, c})) << "sorted without case";
    TreeModel::Id a1 = add(a, TreeModel::kLast, L"a1", 4);
    TreeModel::Id a2 = add(a, TreeModel::kFirst, L"a2", 5);
    EXPECT_EQ(m.first_child(a), a2);
    EXPECT_EQ(m.next_sibling(a2), a1);
    EXPECT_EQ(m.visible_rows().size(), 3u) << "children of a closed item are hidden";
    m.item(a)->expanded = true;
    auto rows = m.visible_rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].id, a2);
    EXPECT_EQ(rows[1].depth, 1);
    EXPECT_TRUE(m.sort_children(a, [](std::intptr_t x, std::intptr_t y) {
        return x < y ? -1 : (x > y ? 1 : 0);
    }));
    EXPECT_EQ(m.first_child(a), a1);
    m.caret = a1;
    EXPECT_EQ(m.erase(a).size(), 3u);
    EXPECT_EQ(m.caret, 0u) << "the caret went with its branch";
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m.insert(a, TreeModel::kLast, {}), 0u) << "a removed parent takes no children";
}

// A parent window that logs notifications and answers them as told.
struct ListLog {
    std::vector<UINT> codes;
    std::vector<NMLISTVIEW> changes;
    std::vector<LPARAM> tree_params;
    LRESULT expanding_answer = 0;
};
ListLog* g_list_log = nullptr;

LRESULT CALLBACK_list_parent(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (g_list_log && message == WM_NOTIFY) {
        auto* h = reinterpret_cast<NMHDR*>(lparam);
        g_list_log->codes.push_back(h->code);
        if (h->code == LVN_ITEMCHANGED) {
            g_list_log->changes.push_back(*reinterpret_cast<NMLISTVIEW*>(lparam));
        }
        if (h->code == TVN_SELCHANGEDW || h->code == TVN_ITEMEXPANDINGW ||
            h->code == TVN_ITEMEXPANDEDW || h->code == TVN_BEGINDRAGW) {
            g_list_log->tree_params.push_back(
                reinterpret_cast<NMTREEVIEWW*>(lparam)->itemNew.lParam);
        }
        if (h->code == TVN_ITEMEXPANDINGW) {
            return g_list_log->expanding_answer;
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

class ListControls : public ::testing::Test {
protected:
    void SetUp() override {
        g_list_log = &log_;
        WNDCLASSEXW wc;
        wc.lpfnWndProc = CALLBACK_list_parent;
        wc.lpszClassName = L"ListControlsParent";
        RegisterClassExW(&wc);
        parent_ = CreateWindowExW(0, L"ListControlsParent", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                  300, HWND(), HMENU(), HINSTANCE(), nullptr);
        SetActiveWindow(parent_);
        ui_.pump();
    }
    void TearDown() override {
        DestroyWindow(parent_);
        g_list_log = nullptr;
    }
    HWND child(const wchar_t* cls, DWORD style, RECT r, int id) {
        return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, parent_,
                               HMENU(static_cast<std::uint64_t>(id)), HINSTANCE(), nullptr);
    }
    std::uint32_t pixel(HWND hwnd, int x, int y) {
        cairo_surface_t* s = ui_.render(hwnd);
        if (!s) {
            return 0xFFFFFFFF;
        }
        auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                           y * cairo_image_surface_get_stride(s));
        std::uint32_t p = row[x] & 0xffffff;
        cairo_surface_destroy(s);
        return p;
    }
    static std::uint32_t rgb(COLORREF c) {
        return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
               GetBValue(c);
    }

    UiHarness ui_;
    ListLog log_;
    HWND parent_;
};

HBITMAP swatches(std::vector<std::uint32_t> colours, int side) {
    int n = static_cast<int>(colours.size());
    std::vector<std::uint32_t> px(std::size_t(side) * side * n);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side * n; ++x) {
            px[std::size_t(y) * side * n + x] = colours[x / side];
        }
    }
    return CreateBitmap(side * n, side, 1, 32, px.data());
}

TEST_F(ListControls, ImageListSplitsDrawsAndRemoves) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4);
    ASSERT_TRUE(list);
    HBITMAP strip = swatches({0xFF0000, 0x0000FF}, 16);
    EXPECT_EQ(ImageList_Add(list, strip, HBITMAP()), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    HBITMAP narrow = CreateBitmap(8, 16, 1, 32, nullptr);
    EXPECT_EQ(ImageList_Add(list, narrow, HBITMAP()), -1) << "narrower than one image";
    // Drawn images keep their colours.
    HBITMAP target = CreateBitmap(32, 16, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target);
    EXPECT_TRUE(ImageList_Draw(list, 0, dc, 0, 0, ILD_NORMAL));
    EXPECT_TRUE(ImageList_Draw(list, 1, dc, 16, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Draw(list, 2, dc, 0, 0, ILD_NORMAL));
    EXPECT_EQ(GetPixel(dc, 8, 8), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 24, 8), RGB(0, 0, 255));
    // An icon is copied: destroying the original leaves the list's image.
    ICONINFO info;
    info.hbmColor = swatches({0x00FF00}, 32);
    HICON icon = CreateIconIndirect(&info);
    EXPECT_EQ(ImageList_AddIcon(list, icon), 2);
    DestroyIcon(icon);
    EXPECT_TRUE(ImageList_Draw(list, 2, dc, 0, 0, ILD_NORMAL));
    EXPECT_EQ(GetPixel(dc, 8, 8), RGB(0, 255, 0)) << "scaled to 16 x 16";
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    EXPECT_TRUE(ImageList_Remove(list, -1));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    SelectObject(dc, old);
    DeleteDC(dc);
    for (HBITMAP b : {strip, narrow, target, info.hbmColor}) {
        DeleteObject(b);
    }
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_FALSE(ImageList_Destroy(list)) << "a stale handle";
    EXPECT_FALSE(ImageList_Create(0, 16, ILC_COLOR32, 1, 1));
}

TEST_F(ListControls, DragImageFollowsThePointerInATopmostPopup) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    HBITMAP strip = swatches({0xFF0000}, 16);
    ImageList_Add(list, strip, HBITMAP());
    EXPECT_FALSE(ImageList_DragWindow());
    ASSERT_TRUE(ImageList_BeginDrag(list, 0, 4, 4));
    ASSERT_TRUE(ImageList_DragEnter(parent_, 50, 60));
    HWND popup = ImageList_DragWindow();
    ASSERT_TRUE(popup);
    RECT r;
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.left, 46);
    EXPECT_EQ(r.top, 56);
    EXPECT_EQ(GetWindowLongW(popup, GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);
    ImageList_DragMove(100, 20);
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.left, 96);
    EXPECT_EQ(r.top, 16);
    ImageList_DragLeave(parent_);
    EXPECT_FALSE(ImageList_DragWindow());
    ImageList_EndDrag();
    EXPECT_FALSE(IsWindow(popup));
    ImageList_Destroy(list);
    DeleteObject(strip);
}

HWND report_list(ListControls* t, HWND list, int rows) {
    LVCOLUMNW col;
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 100;
    col.pszText = const_cast<wchar_t*>(L"Name");
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
    col.pszText = const_cast<wchar_t*>(L"Size");
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&col));
    for (int i = 0; i < rows; ++i) {
        std::wstring text = L"item " + std::to_wstring(i);
        LVITEMW item;
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = text.data();
        item.lParam = 100 + i;
        EXPECT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), i);
        std::wstring size = std::to_wstring(i * 10);
        item.iSubItem = 1;
        item.pszText = size.data();
        SendMessageW(list, LVM_SETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
    }
    return list;
}

TEST_F(ListControls, ListViewItemsSubItemsAndStates) {
    HWND list = report_list(this, child(L"SysListView32", LVS_REPORT, RECT{0, 0, 200, 200}, 5), 3);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
    wchar_t buffer[32] = {};
    LVITEMW get;
    get.mask = LVIF_TEXT | LVIF_PARAM;
    get.iItem = 2;
    get.iSubItem = 1;
    get.pszText = buffer;
    get.cchTextMax = 32;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
    EXPECT_STREQ(buffer, L"20");
    EXPECT_EQ(get.lParam, 102);
    get.iItem = 7;
    EXPECT_FALSE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
    // Selection through LVM_SETITEMSTATE tells the parent, with the row's data.
    LVITEMW state;
    state.state = LVIS_SELECTED;
    state.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    ASSERT_EQ(log_.changes.size(), 1u);
    EXPECT_EQ(log_.changes[0].iItem, 1);
    EXPECT_EQ(log_.changes[0].uNewState & LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(log_.changes[0].lParam, 101);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, -1, LVNI_SELECTED), 1);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, 1, LVNI_SELECTED), -1);
    EXPECT_TRUE(SendMessageW(list, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, -1, LVNI_SELECTED), 0) << "moved up with it";
    EXPECT_TRUE(SendMessageW(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListControls, OwnerDataListAsksForTheTextsItShowsAndKeepsSelections) {
    HWND list = report_list(this, child(L"SysListView32", LVS_REPORT, RECT{0, 0, 200, 200}, 5), 3);
    int asked = 0;
    ASSERT_TRUE(ListView_SetOwnerData(list, 50000, [&asked](int row, int column) {
        ++asked;
        return std::to_wstring(row) + L"/" + std::to_wstring(column);
    }));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 50000);
    EXPECT_EQ(asked, 0) << "no text is made before it is needed";
    wchar_t buffer[32] = {};
    LVITEMW get;
    get.iSubItem = 1;
    get.pszText = buffer;
    get.cchTextMax = 32;
    SendMessageW(list, LVM_GETITEMTEXTW, 49999, reinterpret_cast<LPARAM>(&get));
    EXPECT_STREQ(buffer, L"49999/1");
    LVITEMW state;
    state.state = LVIS_SELECTED;
    state.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, 40000, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, -1, LVNI_SELECTED), 40000);
    EXPECT_TRUE(SendMessageW(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_TRUE(ListView_SetOwnerData(list, 2, nullptr));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0) << "an empty source ends the mode";
    EXPECT_FALSE(ListView_SetOwnerData(HWND(), 1, [](int, int) { return std::wstring(); }));
}

TEST_F(ListControls, ListViewClicksKeysAndCheckBoxes) {
    HWND list = report_list(this, child(L"SysListView32", LVS_REPORT, RECT{0, 0, 200, 200}, 5), 6);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK),
              static_cast<LRESULT>(INDEXTOSTATEIMAGEMASK(1)))
        << "check boxes start unticked";
    // Rows are 18 high under a 20-pixel header: row 1 spans 38..56.
    RECT r;
    r.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(r.top, 38);
    EXPECT_EQ(r.bottom, 56);
    log_.codes.clear();
    ui_.click(list, POINT{80, 45});
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, -1, LVNI_SELECTED), 1);
    EXPECT_NE(std::find(log_.codes.begin(), log_.codes.end(), NM_CLICK), log_.codes.end());
    EXPECT_EQ(pixel(list, 150, 47), rgb(GetSysColor(COLOR_HIGHLIGHT)))
        << "a full row shows the selection";
    ui_.key(VK_DOWN, {VK_SHIFT});
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 2);
    EXPECT_NE(std::find(log_.codes.begin(), log_.codes.end(), LVN_KEYDOWN), log_.codes.end());
    ui_.click(list, POINT{8, 45 + 36});
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 3, LVIS_STATEIMAGEMASK),
              static_cast<LRESULT>(INDEXTOSTATEIMAGEMASK(2)))
        << "a click on the box ticks it";
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 2) << "and selects nothing";
    log_.codes.clear();
    ui_.double_click(list, POINT{80, 30});
    EXPECT_NE(std::find(log_.codes.begin(), log_.codes.end(), NM_DBLCLK), log_.codes.end());
    ui_.click(list, POINT{80, 30}, platform::MouseButton::Right);
    EXPECT_NE(std::find(log_.codes.begin(), log_.codes.end(), NM_RCLICK), log_.codes.end());
}

TEST_F(ListControls, ListViewScrollsWithItsOwnBar) {
    HWND list =
        report_list(this, child(L"SysListView32", LVS_REPORT, RECT{0, 0, 200, 20 + 18 * 4}, 5), 10);
    RECT c;
    GetClientRect(list, &c);
    EXPECT_EQ(c.right, 200 - 17) << "ten rows need the bar";
    EXPECT_EQ(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0), 4);
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 7, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 4);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 4);
    SendMessageW(list, LVM_SCROLL, 0, -18 * 3);
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 1);
    ui_.click(list, POINT{200 - 8, 20 + 18 * 4 - 4});
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 2) << "the bar's down arrow";
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    GetClientRect(list, &c);
    EXPECT_EQ(c.right, 200) << "an empty list needs no bar";
}

HTREEITEM insert(HWND tree, HTREEITEM parent, const wchar_t* text, LPARAM param,
                 HTREEITEM after = TVI_LAST) {
    TVINSERTSTRUCTW ins;
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = const_cast<wchar_t*>(text);
    ins.item.lParam = param;
    return handle_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0,
                                               reinterpret_cast<LPARAM>(&ins)));
}

HTREEITEM next(HWND tree, UINT code, HTREEITEM item) {
    return handle_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, code, static_cast<LPARAM>(item.value)));
}

TEST_F(ListControls, TreeViewExpandsAsTheParentAllowsAndKeepsItemData) {
    HWND tree = child(L"SysTreeView32", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                      RECT{0, 0, 200, 200}, 6);
    HTREEITEM folder = insert(tree, TVI_ROOT, L"Folder", 11);
    HTREEITEM other = insert(tree, TVI_ROOT, L"Other", 12);
    HTREEITEM inner = insert(tree, folder, L"Inner", 13);
    EXPECT_EQ(next(tree, TVGN_ROOT, HTREEITEM()), folder);
    EXPECT_EQ(next(tree, TVGN_NEXT, folder), other);
    EXPECT_EQ(next(tree, TVGN_CHILD, folder), inner);
    EXPECT_EQ(next(tree, TVGN_PARENT, inner), folder);

    // The button of row 0 sits in the first indent (0..19); the parent refuses first.
    log_.expanding_answer = 1;
    ui_.click(tree, POINT{9, 9});
    TVHITTESTINFO hit;
    hit.pt = POINT{60, 18 + 9};
    SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.hItem, other) << "still closed: the second row is the second root";
    log_.expanding_answer = 0;
    log_.tree_params.clear();
    ui_.click(tree, POINT{9, 9});
    SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.hItem, inner);
    EXPECT_EQ(log_.tree_params, (std::vector<LPARAM>{11, 11})) << "expanding, expanded";
    log_.tree_params.clear();
    ui_.click(tree, POINT{60, 18 + 9});
    EXPECT_EQ(next(tree, TVGN_CARET, HTREEITEM()), inner);
    EXPECT_EQ(log_.tree_params, (std::vector<LPARAM>{13}));
    ui_.key(VK_LEFT);
    EXPECT_EQ(next(tree, TVGN_CARET, HTREEITEM()), folder) << "Left goes to the parent";

    // Sorting with a reversed compare of the item data.
    TVSORTCB sort;
    sort.hParent = TVI_ROOT;
    sort.lpfnCompare = [](LPARAM a, LPARAM b, LPARAM) { return a < b ? 1 : (a > b ? -1 : 0); };
    EXPECT_TRUE(SendMessageW(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
    EXPECT_EQ(next(tree, TVGN_ROOT, HTREEITEM()), other);
    TVITEMW item;
    item.mask = TVIF_PARAM;
    item.hItem = other;
    ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.lParam, 12);

    EXPECT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, static_cast<LPARAM>(folder.value)));
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(next(tree, TVGN_CARET, HTREEITEM()), HTREEITEM());
}

TEST_F(ListControls, TreeViewDragBeginsAfterAShortMove) {
    HWND tree = child(L"SysTreeView32", TVS_HASBUTTONS, RECT{0, 0, 200, 200}, 6);
    insert(tree, TVI_ROOT, L"Folder", 21);
    log_.codes.clear();
    log_.tree_params.clear();
    ui_.drag(tree, POINT{40, 9}, POINT{60, 40});
    EXPECT_NE(std::find(log_.codes.begin(), log_.codes.end(), TVN_BEGINDRAGW), log_.codes.end());
    EXPECT_EQ(log_.tree_params.back(), 21);
}

}  // namespace
}  // namespace tarnix::test
