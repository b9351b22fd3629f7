// The framework's list view (check flags, selection, row records, the Delete key) and tree
// (notifications fed to its handlers, sorting every level).
#include <string>
#include <vector>

#include "framework/controls/list_controls.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/message.h"
#include "tests/framework/framework_fixture.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr int kLists = 403;
constexpr int kList = 50;
constexpr int kTree = 60;

class ListsHost : public CQB_Dialog {};

class Lists : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(host_.CreateModeless(nullptr, MAKEINTRESOURCEW(kLists), HWND(), kLists));
        ShowWindow(host_.GetHwnd(), SW_SHOW);
        SetActiveWindow(host_.GetHwnd());
        ui_.pump();
    }
    ListsHost host_;
};

int insert(CQB_ControlListView& list, int index, const wchar_t* text, unsigned extra_mask,
           bool checked) {
    std::wstring t = text;
    CQB_ControlListView::Item item;
    item.mask = LVIF_TEXT | LVIF_PARAM | extra_mask;
    item.item = index;
    item.text = t.data();
    item.data = 1000 + index;
    item.checked = checked;
    return list.InsertItem(item);
}

TEST_F(Lists, NothingSelectedThenDeleteReleasedFiresMinusOne) {
    CQB_ControlListView list;
    ASSERT_TRUE(list.AttachToDialogItem(kList, host_.GetHwnd(), kLists));
    EXPECT_EQ(SendMessageW(list.GetHwnd(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) &
                  LVS_EX_FULLROWSELECT,
              static_cast<LRESULT>(LVS_EX_FULLROWSELECT));
    insert(list, 0, L"a", 0, false);
    insert(list, 1, L"b", 0, false);
    std::vector<long> fired;
    list.ListEvent().Subscribe([&](long index) { fired.push_back(index); });
    EXPECT_EQ(list.GetSelectedIndex(), -1);
    SetFocus(list.GetHwnd());
    struct Case {
        int key;
        std::vector<long> fired;
    };
    const Case cases[] = {{VK_DELETE, {-1}}, {VK_BACK, {-1, -1}}, {VK_RETURN, {-1, -1}}};
    for (const Case& c : cases) {
        ui_.key(c.key);
        EXPECT_EQ(fired, c.fired) << c.key;
    }
    // With rows selected the event carries the first one; the indices come ascending.
    LVITEMW state;
    state.state = state.stateMask = LVIS_SELECTED;
    SendMessageW(list.GetHwnd(), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    SendMessageW(list.GetHwnd(), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    int indices[2] = {-1, -1};
    EXPECT_EQ(list.GetSelectedIndices(nullptr), 2);
    EXPECT_EQ(list.GetSelectedIndices(indices), 2);
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1], 1);
    ui_.key(VK_DELETE);
    EXPECT_EQ(fired.back(), 0);
}

TEST_F(Lists, CheckFlagsBecomeStateImagesAndComeBack) {
    CQB_ControlListView list;
    ASSERT_TRUE(list.AttachToDialogItem(kList, host_.GetHwnd(), kLists));
    SendMessageW(list.GetHwnd(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES,
                 LVS_EX_CHECKBOXES);
    struct Case {
        bool checked;
        unsigned state_image;
    };
    const Case cases[] = {{true, 2}, {false, 1}};
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        ASSERT_EQ(insert(list, i, L"row", CQB_ControlListView::kMaskCheck, c.checked), i);
        LRESULT state =
            SendMessageW(list.GetHwnd(), LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK);
        EXPECT_EQ(static_cast<unsigned>(state) >> 12, c.state_image) << c.checked;
        CQB_ControlListView::Item back;
        back.mask = CQB_ControlListView::kMaskCheck | LVIF_PARAM;
        back.item = i;
        back.checked = !c.checked;
        ASSERT_TRUE(list.GetItem(&back));
        EXPECT_EQ(back.checked, c.checked);
        EXPECT_EQ(back.data, 1000 + i);
    }
    // SetItem with both framework bits: the check changes and the row is redrawn.
    CQB_ControlListView::Item set;
    set.mask = CQB_ControlListView::kMaskCheck | CQB_ControlListView::kMaskUpdate;
    set.item = 1;
    set.checked = true;
    EXPECT_TRUE(list.SetItem(set));
    EXPECT_EQ(SendMessageW(list.GetHwnd(), LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK) >> 12, 2);
    set.item = 9;
    EXPECT_FALSE(list.SetItem(set)) << "no such row";
}

TEST_F(Lists, DeleteAllItemsFreesTheRowRecords) {
    CQB_ControlListView list;
    ASSERT_TRUE(list.AttachToDialogItem(kList, host_.GetHwnd(), kLists));
    EXPECT_EQ(list.InsertColumn(0, L"Name", 80), 0);
    for (int i = 0; i < 3; ++i) {
        insert(list, i, L"row", 0, false);
        auto row = std::make_unique<CQB_ControlListView::Row>();
        row->cells.push_back(std::make_unique<CQB_ControlListView::Cell>());
        list.Rows().push_back(std::move(row));
    }
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_TRUE(list.Rows().empty());
    EXPECT_EQ(SendMessageW(list.GetHwnd(), LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(Lists, ScrollRowToTopMakesTheRowTheTopRow) {
    CQB_ControlListView list;
    ASSERT_TRUE(list.AttachToDialogItem(kList, host_.GetHwnd(), kLists));
    list.InsertColumn(0, L"Name", 80);
    for (int i = 0; i < 40; ++i) {
        insert(list, i, L"row", 0, false);
    }
    struct Case {
        int row, top;
    };
    const Case cases[] = {{20, 20}, {3, 3}, {25, 25}};
    for (const Case& c : cases) {
        list.ScrollRowToTop(c.row);
        EXPECT_EQ(SendMessageW(list.GetHwnd(), LVM_GETTOPINDEX, 0, 0), c.top) << c.row;
    }
    EXPECT_EQ(list.GetSelectedIndex(), -1) << "the selection is not changed";
}

class CountingTree : public CQB_ControlTree {
public:
    int Compare(LPARAM a, LPARAM b) override { return a < b ? 1 : (a > b ? -1 : 0); }
    void OnSelChanged(Item item) override { selected.push_back(GetItemData(item)); }
    void OnItemExpanding(Item item) override { expanding.push_back(GetItemData(item)); }
    void OnDoubleClick(Item) override { ++double_clicks; }
    void OnContextMenu(Item item, int, int) override { context.push_back(GetItemData(item)); }
    std::vector<LPARAM> selected, expanding, context;
    int double_clicks = 0;
};

TEST_F(Lists, HandleNotifyIgnoresOtherControlsAndFeedsItsHandlers) {
    CountingTree tree;
    ASSERT_TRUE(tree.AttachToDialogItem(kTree, host_.GetHwnd(), kLists));
    CQB_ControlTree::Item a = tree.InsertItem(TVI_ROOT, L"A", 1);
    NMTREEVIEWW nm;
    nm.hdr.hwndFrom = tree.GetHwnd();
    nm.hdr.code = TVN_SELCHANGEDW;
    nm.itemNew.hItem = a;
    EXPECT_FALSE(tree.HandleNotify(kList, &nm));
    EXPECT_TRUE(tree.selected.empty()) << "another control's id";
    EXPECT_FALSE(tree.HandleNotify(kTree, nullptr));
    struct Case {
        UINT code;
        std::vector<LPARAM> selected, expanding, context;
        int double_clicks;
    };
    SendMessageW(tree.GetHwnd(), TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(a.value));
    const Case cases[] = {
        {TVN_SELCHANGEDW, {1}, {}, {}, 0},
        {TVN_SELCHANGEDA, {1, 1}, {}, {}, 0},
        {TVN_ITEMEXPANDINGW, {1, 1}, {1}, {}, 0},
        {NM_DBLCLK, {1, 1}, {1}, {}, 1},
        {NM_RCLICK, {1, 1}, {1}, {1}, 1},
    };
    for (const Case& c : cases) {
        nm.hdr.code = c.code;
        EXPECT_FALSE(tree.HandleNotify(kTree, &nm));
        EXPECT_EQ(tree.selected, c.selected) << static_cast<int>(c.code);
        EXPECT_EQ(tree.expanding, c.expanding);
        EXPECT_EQ(tree.context, c.context);
        EXPECT_EQ(tree.double_clicks, c.double_clicks);
    }
}

TEST_F(Lists, SortAllReversesEveryLevelAndKeepsItemData) {
    CountingTree tree;
    ASSERT_TRUE(tree.AttachToDialogItem(kTree, host_.GetHwnd(), kLists));
    // Three levels: roots 1..3, under each 10x+1..10x+3, under those 100x+1..100x+2.
    for (int r = 1; r <= 3; ++r) {
        auto root = tree.InsertItem(TVI_ROOT, L"r", r);
        for (int c = 1; c <= 3; ++c) {
            auto child = tree.InsertItem(root, L"c", 10 * r + c);
            for (int g = 1; g <= 2; ++g) {
                tree.InsertItem(child, L"g", 100 * (10 * r + c) + g);
            }
        }
    }
    EXPECT_TRUE(tree.SortAll(TVI_ROOT));
    auto data_of = [&](CQB_ControlTree::Item parent) {
        std::vector<LPARAM> out;
        for (auto i = tree.GetChild(parent); i; i = tree.GetNextSibling(i)) {
            out.push_back(tree.GetItemData(i));
        }
        return out;
    };
    EXPECT_EQ(data_of(TVI_ROOT), (std::vector<LPARAM>{3, 2, 1}));
    auto first = tree.GetChild(TVI_ROOT);
    EXPECT_EQ(data_of(first), (std::vector<LPARAM>{33, 32, 31}));
    EXPECT_EQ(data_of(tree.GetChild(first)), (std::vector<LPARAM>{3302, 3301}));
    auto last = tree.GetNextSibling(tree.GetNextSibling(first));
    EXPECT_EQ(data_of(tree.GetChild(last)), (std::vector<LPARAM>{1302, 1301}));

    EXPECT_TRUE(tree.DeleteChildItems(first));
    EXPECT_TRUE(data_of(first).empty());
    EXPECT_EQ(SendMessageW(tree.GetHwnd(), TVM_GETCOUNT, 0, 0), 30 - 9);
}

}  // namespace
}  // namespace tarnix::test
