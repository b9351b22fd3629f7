// Path Details: the command rows of the selected objects, the mark of the chosen row in the
// preview and a layout that never shrinks below the one it opened with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/objects/containers.h"
#include "document/objects/shape_object.h"
#include "document/page/selection_list.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "platform/win/list_controls.h"
#include "tests/ui/inch_units.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/paths/path_detail_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Rows = std::vector<std::wstring>;

std::unique_ptr<CQB_VemoObject> detail_square(double x, double y, double side) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(x, y, x + side, y + side);
    shape->RefreshGeometry(0);
    return shape;
}

// An open path: a line to the first point, then a cubic.
std::unique_ptr<CQB_VemoObject> hook() {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    CQB_VemoSubPath* open = shape->path_list.MoveTo(0, 0, 0);
    shape->path_list.LineTo(kInchUnits, 0);
    open->CurveTo(2 * kInchUnits, 0, 2 * kInchUnits, kInchUnits, kInchUnits, kInchUnits);
    shape->path_list.FinishOpenSubPath(0);
    shape->RefreshGeometry(0);
    return shape;
}

Rows rows_of(const std::vector<CQB_VemoObject*>& objects) {
    tarnix::geometry::PathCommandList commands;
    Rows rows = tarnix::ui::list_path_commands(objects, &commands);
    EXPECT_EQ(rows.size(), commands.size());
    return rows;
}

TEST(PathDetailRows, ListTheLeafPathsOfTheSelectionInOrder) {
    std::unique_ptr<CQB_VemoObject> unit = detail_square(0, 0, kInchUnits);
    std::unique_ptr<CQB_VemoObject> open = hook();
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    group->AdoptChild(detail_square(kInchUnits, kInchUnits, kInchUnits / 2));
    group->AdoptChild(hook());

    // A rectangle's sub-path holds its first corner again at its end: four line rows.
    const Rows unit_rows = rows_of({unit.get()});
    EXPECT_EQ(unit_rows, (Rows{L"M (0.0000, 0.0000)", L"L (1.0000, 0.0000)", L"L (1.0000, 1.0000)",
                               L"L (0.0000, 1.0000)", L"L (0.0000, 0.0000) close"}));

    const Rows open_rows = rows_of({open.get()});
    EXPECT_EQ(open_rows, (Rows{L"M (0.0000, 0.0000)", L"L (1.0000, 0.0000)",
                               L"C (2.0000, 0.0000), (2.0000, 1.0000), (1.0000, 1.0000)"}));

    // A group lists its children depth first, after what was selected before it.
    const Rows both = rows_of({open.get(), group.get()});
    ASSERT_EQ(both.size(), 3u + 5u + 3u);
    EXPECT_EQ(both[3], L"M (1.0000, 1.0000)");
    EXPECT_EQ(both[8], L"M (0.0000, 0.0000)");

    EXPECT_TRUE(rows_of({}).empty());
}

TEST(PathDetailRows, AnUnknownCommandKindReadsUnknown) {
    struct Odd : CQB_VemoPathCommand {
        int GetKind() const override { return 9; }
        void Draw(tarnix::geometry::CommandDrawSink*) const override {}
    };
    EXPECT_EQ(tarnix::ui::path_command_text(Odd{}), L"Unknown");
}

class PathDetailDialogTest : public MainWindowTest {
protected:
    CQB_VemoPage& page() { return *document_->current_page; }
    CQB_VemoObject* add(std::unique_ptr<CQB_VemoObject> object) {
        CQB_VemoObject* raw = object.get();
        EXPECT_TRUE(page().AddObject(object.release(), 0, nullptr));
        return raw;
    }
    static RECT rect_in_dialog(HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(HWND(), GetParent(control), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static std::wstring row_text(HWND list, int row) {
        wchar_t text[256] = {};
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
        return text;
    }
    void click_row(HWND list, int row) {
        RECT r{};
        r.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        ui_.click(list, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
};

TEST_F(PathDetailDialogTest, TheCommandShowsTheRowsAndAClickedRowIsMarked) {
    CQB_VemoObject* unit = add(detail_square(0, 0, kInchUnits));
    page().selection.Add(unit, false, true);
    struct Seen {
        int rows = 0;
        std::wstring first, last, label;
        bool marked_third = false;
        bool list_kept = false, preview_kept = false;
    } seen;
    CQB_VemoPathDetailDialog* shown = nullptr;
    ui_.run_steps({
        [&](HWND dialog) {
            shown = dynamic_cast<CQB_VemoPathDetailDialog*>(CQB_Dialog::FromHandle(dialog));
            ASSERT_NE(shown, nullptr);
            HWND list = GetDlgItem(dialog, CQB_VemoPathDetailDialog::kCommandList);
            seen.rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
            seen.first = row_text(list, 0);
            seen.last = row_text(list, seen.rows - 1);
            seen.label = window_text(GetDlgItem(dialog, CQB_VemoPathDetailDialog::kLabel));
            click_row(list, 2);
        },
        [&](HWND dialog) {
            seen.marked_third = shown->Preview().MarkedCommand() == shown->Commands()[2].get();
            // Smaller than it opened: the controls keep their first layout, however small.
            HWND list = GetDlgItem(dialog, CQB_VemoPathDetailDialog::kCommandList);
            HWND preview = GetDlgItem(dialog, CQB_VemoPathDetailDialog::kPreview);
            RECT frame{};
            GetWindowRect(dialog, &frame);
            MoveWindow(dialog, frame.left, frame.top, (frame.right - frame.left) / 2,
                       (frame.bottom - frame.top) / 2, TRUE);
            const RECT list_before = rect_in_dialog(list);
            const RECT preview_before = rect_in_dialog(preview);
            MoveWindow(dialog, frame.left, frame.top, (frame.right - frame.left) / 3,
                       (frame.bottom - frame.top) / 3, TRUE);
            const RECT list_after = rect_in_dialog(list);
            const RECT preview_after = rect_in_dialog(preview);
            seen.list_kept = EqualRect(&list_before, &list_after) != FALSE;
            seen.preview_kept = EqualRect(&preview_before, &preview_after) != FALSE;
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    window_->OnCommand(33373, nullptr);
    EXPECT_EQ(seen.rows, 5);
    EXPECT_EQ(seen.first, L"M (0.0000, 0.0000)");
    EXPECT_EQ(seen.last.substr(seen.last.size() - 6), L" close");
    EXPECT_EQ(seen.label, L"");
    EXPECT_TRUE(seen.marked_third);
    EXPECT_TRUE(seen.list_kept);
    EXPECT_TRUE(seen.preview_kept);
    EXPECT_FALSE(ui_.actions_pending()) << "the dialog ran and closed";
    EXPECT_EQ(document_->GetUndoManager().GetCount(), 0u) << "nothing in the document changes";
}

TEST_F(PathDetailDialogTest, GrowingTheWindowGrowsThePreviewAndTheListsHeight) {
    CQB_VemoPathDetailDialog dialog(&page().selection);
    RECT list_before{}, list_after{}, preview_before{}, preview_after{};
    RECT client_before{}, client_after{};
    int rows = -1;
    ui_.run_steps({[&](HWND active) {
        HWND list = GetDlgItem(active, CQB_VemoPathDetailDialog::kCommandList);
        HWND preview = GetDlgItem(active, CQB_VemoPathDetailDialog::kPreview);
        rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        RECT frame{};
        GetWindowRect(active, &frame);
        // Both sizes lie beyond the starting one; the controls follow the client's growth.
        MoveWindow(active, frame.left, frame.top, frame.right - frame.left + 20,
                   frame.bottom - frame.top + 20, TRUE);
        GetClientRect(active, &client_before);
        list_before = rect_in_dialog(list);
        preview_before = rect_in_dialog(preview);
        MoveWindow(active, frame.left, frame.top, frame.right - frame.left + 60,
                   frame.bottom - frame.top + 50, TRUE);
        GetClientRect(active, &client_after);
        list_after = rect_in_dialog(list);
        preview_after = rect_in_dialog(preview);
        ui_.key(VK_ESCAPE);
    }});
    EXPECT_EQ(dialog.DoModal(nullptr, MAKEINTRESOURCEW(CQB_VemoPathDetailDialog::kResource),
                             window_->GetHwnd(), CQB_VemoPathDetailDialog::kDialogNumber),
              IDOK);
    EXPECT_EQ(rows, 0) << "nothing selected";
    const int dx = client_after.right - client_before.right;
    const int dy = client_after.bottom - client_before.bottom;
    EXPECT_EQ(dx, 40);
    EXPECT_EQ(dy, 30);
    EXPECT_EQ(list_after.right - list_after.left, list_before.right - list_before.left);
    EXPECT_EQ(list_after.bottom - list_after.top, list_before.bottom - list_before.top + dy);
    EXPECT_EQ(preview_after.right - preview_after.left,
              preview_before.right - preview_before.left + dx);
    EXPECT_EQ(preview_after.bottom - preview_after.top,
              preview_before.bottom - preview_before.top + dy);
}

}  // namespace
}  // namespace tarnix::test
