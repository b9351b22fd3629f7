// The Path menu's commands, Break Apart and Merge on the main window: each one undoable step
// named after its command, none when nothing changed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_manager.h"
#include "framework/controls/menu.h"
#include "geometry/path/open_at_node.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "operations/object_services.h"
#include "platform/win/common_controls.h"
#include "platform/win/menu.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/main_window_test.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tools/node_tool.h"
#include "ui/dialogs/paths/path_offset_dialog.h"
#include "ui/dialogs/paths/simplify_dialog.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_menu.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Names = std::vector<std::string>;

struct PathSpot {
    double x, y;
};

class PathCommands : public MainWindowTest {
protected:
    CQB_VemoPage& page() { return *document_->current_page; }
    CQB_VemoObject& root() { return *page().GetRoot(); }

    // A w x h square at (x, y), in internal units, on the page root or in `parent`.
    CQB_VemoObject* add_square(double x, double y, double w, CQB_VemoObject* parent = nullptr) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x, y, x + w, y + w);
        return place(std::move(shape), parent);
    }
    // An open polyline through the points.
    CQB_VemoObject* add_line(const std::vector<PathSpot>& points,
                             CQB_VemoObject* parent = nullptr) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.MoveTo(points[0].x, points[0].y, 0);
        for (std::size_t i = 1; i < points.size(); ++i) {
            shape->path_list.LineTo(points[i].x, points[i].y);
        }
        shape->path_list.FinishOpenSubPath(0);
        return place(std::move(shape), parent);
    }
    CQB_VemoObject* place(std::unique_ptr<CQB_VemoObject> shape, CQB_VemoObject* parent) {
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        if (parent) {
            parent->AdoptChild(std::move(shape));
            raw->SetPage(&page());
        } else {
            EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        }
        return raw;
    }
    // The on-curve nodes of a square as AddRectangle makes it.
    static int square_anchors() {
        CQB_VemoObjectShape square;
        square.path_list.AddRectangle(0, 0, 1, 1);
        return square.CountAnchors();
    }
    void select(std::initializer_list<CQB_VemoObject*> objects) {
        for (CQB_VemoObject* object : objects) {
            page().selection.Add(object, false, true);
        }
    }
    // Marks the on-curve nodes at these indices as picked by the node tool.
    static void pick_nodes(CQB_VemoObject* object, std::initializer_list<int> indices) {
        for (int i : indices) {
            object->path_list.subPaths[0]->nodes[i]->flags[kNodeSelectedFlag] = 1;
        }
    }
    Names history() {
        Names names;
        const CQB_UndoManager& manager = document_->GetUndoManager();
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
        }
        return names;
    }
    std::wstring undo_text() {
        std::wstring text;
        window_->GetMenuObject(kEditMenuObject)->GetItemText(&text, 0);
        // The label; the key after the tab is the menu states' concern.
        return text.substr(0, text.find(L'\t'));
    }
    // Every object on the page, depth first.
    std::vector<CQB_VemoObject*> objects() {
        std::vector<CQB_VemoObject*> all;
        std::vector<CQB_VemoObject*> open{&root()};
        while (!open.empty()) {
            CQB_VemoObject* object = open.back();
            open.pop_back();
            if (object != &root()) {
                all.push_back(object);
            }
            for (const auto& child : object->children) {
                open.push_back(child.get());
            }
        }
        return all;
    }
    void command(int id) { window_->OnCommand(id, nullptr); }
    // A closed many-sided polygon close to a circle: much for the simplifier to take away.
    CQB_VemoObject* add_round(double cx, double cy, double radius) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        constexpr int kSides = 72;
        shape->path_list.MoveTo(cx + radius, cy, 0);
        for (int i = 1; i < kSides; ++i) {
            const double angle = 2 * M_PI * i / kSides;
            shape->path_list.LineTo(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        }
        shape->path_list.LineTo(cx + radius, cy);
        shape->path_list.FinishOpenSubPath(0);
        return place(std::move(shape), nullptr);
    }
    static int nodes_of(CQB_VemoObject* object) { return object->CountNodesDeep(true); }
    static double width_of(const CQB_VemoObject* object) {
        return object->GetBounds().x2 - object->GetBounds().x1;
    }
    // Answers the next message box with OK, keeping "caption: text".
    void expect_box(std::vector<std::wstring>* shown) {
        ui_.when_active([this, shown](HWND box) {
            shown->push_back(window_text(box) + L": " + message_box_text(box));
            ui_.click(GetDlgItem(box, IDOK));
        });
    }
};

TEST_F(PathCommands, IntersectionOfThreeObjectsMakesNothing) {
    CQB_VemoObject* a = add_square(0, 0, 100);
    CQB_VemoObject* b = add_square(50, 50, 100);
    CQB_VemoObject* c = add_square(80, 80, 100);
    select({a, b, c});
    command(32986);
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(objects(), (std::vector<CQB_VemoObject*>{c, b, a}));
}

TEST_F(PathCommands, UnionOfTwoSquaresIsOneStepThatUndoes) {
    CQB_VemoObject* a = add_square(0, 0, 100);
    CQB_VemoObject* b = add_square(50, 50, 100);
    select({a, b});
    command(32985);
    EXPECT_EQ(history(), Names{"Union"});
    std::vector<CQB_VemoObject*> after = objects();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]->name.ToUtf8StdString(), "<Union>");
    EXPECT_EQ(after[0]->path_list.subPaths.size(), 1u) << "one outline";
    EXPECT_EQ(page().selection.objects, std::vector<CQB_VemoObject*>{after[0]});
    EXPECT_EQ(undo_text(), L"Undo (Union)");

    window_->OnEditUndo();
    after = objects();
    ASSERT_EQ(after.size(), 2u);
    for (CQB_VemoObject* square : after) {
        EXPECT_EQ(square->CountAnchors(), square_anchors()) << "a square back";
    }
}

TEST_F(PathCommands, BooleansNameTheirSteps) {
    struct Case {
        int id;
        const char* name;
    };
    const Case cases[] = {
        {32985, "Union"},
        {32986, "Intersection"},
        {32994, "Exclude"},
        {32992, "Front minus back"},
        {32993, "Back minus front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document_->GetUndoManager().Clear();
        page().selection.Clear();
        root().children.clear();
        select({add_square(0, 0, 100), add_square(50, 50, 100)});
        command(c.id);
        EXPECT_EQ(history(), Names{c.name});
        EXPECT_FALSE(objects().empty());
    }
    document_->GetUndoManager().Clear();
    page().selection.Clear();
    command(32985);
    EXPECT_TRUE(history().empty()) << "no source, status 2";
}

TEST_F(PathCommands, ConvertNodeToSmoothWithNoNodeLeavesNoStep) {
    CQB_VemoObject* square = add_square(0, 0, 100);
    select({square});
    command(33389);
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(objects(), std::vector<CQB_VemoObject*>{square});
    EXPECT_EQ(square->CountAnchors(), square_anchors());
}

TEST_F(PathCommands, SplitStopsAtAPathThatCannotBeSplit) {
    CQB_VemoObject* a = add_square(0, 0, 100);
    CQB_VemoObject* b = add_square(200, 0, 100);
    CQB_VemoObject* line = add_line({{0, 300}, {100, 300}});
    pick_nodes(a, {1, 3});
    pick_nodes(b, {0, 2});
    pick_nodes(line, {0, 1});
    select({a, b, line});
    std::vector<std::wstring> shown;
    expect_box(&shown);
    command(33322);
    EXPECT_EQ(shown, std::vector<std::wstring>{L"Error: The path cannot be split"});
    EXPECT_EQ(objects(), (std::vector<CQB_VemoObject*>{line, b, a}));
    for (CQB_VemoObject* object : {a, b}) {
        EXPECT_EQ(object->path_list.subPaths.size(), 1u);
        EXPECT_EQ(object->CountAnchors(), square_anchors());
    }
    EXPECT_TRUE(history().empty());

    // Three picked nodes on one sub-path ask for two.
    page().selection.Clear();
    pick_nodes(b, {1});
    select({b});
    expect_box(&shown);
    command(33322);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], L"Error: Only select 2 points on the path to split");
    EXPECT_TRUE(history().empty());
}

TEST_F(PathCommands, SplittingTheOnlyPathOfAFolderDeletesTheFolder) {
    auto folder = operations::new_layer();
    CQB_VemoObject* layer = folder.get();
    ASSERT_TRUE(page().AddObject(folder.release(), 0, nullptr));
    CQB_VemoObject* square = add_square(0, 0, 100, layer);
    pick_nodes(square, {1, 3});
    select({square});
    command(33322);
    EXPECT_EQ(history(), Names{"Split path"});
    const std::vector<CQB_VemoObject*> after = objects();
    ASSERT_EQ(after.size(), 2u) << "two parts, and the emptied folder gone";
    for (CQB_VemoObject* part : after) {
        EXPECT_EQ(part->kind, static_cast<std::uint32_t>(kKindShape));
    }
    EXPECT_EQ(page().selection.objects.size(), 1u) << "the last part placed";
    EXPECT_EQ(undo_text(), L"Undo (Split path)");

    window_->OnEditUndo();
    ASSERT_EQ(root().children.size(), 1u);
    EXPECT_EQ(root().children[0]->kind, static_cast<std::uint32_t>(kKindLayer));
    ASSERT_EQ(root().children[0]->children.size(), 1u);
}

TEST_F(PathCommands, StrokeToPathNamesItsOwnStep) {
    CQB_VemoObject* square = add_square(0, 0, 100);
    square->stroke_width = 4;
    select({square});
    command(33568);
    EXPECT_EQ(history(), Names{"Stroke to Path"});
    EXPECT_EQ(undo_text(), L"Undo (Stroke to Path)");
    const std::vector<CQB_VemoObject*> after = objects();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]->path_list.subPaths.size(), 2u) << "the stroke's band, a frame";
}

TEST_F(PathCommands, CloseAndReverseEditThePathsInPlace) {
    CQB_VemoObject* line = add_line({{0, 0}, {100, 0}, {100, 100}});
    select({line});
    command(33365);
    EXPECT_EQ(undo_text(), L"Undo (Close path)");
    EXPECT_TRUE(line->path_list.subPaths[0]->closed);
    command(33365);
    EXPECT_EQ(history(), Names{"Close path"}) << "nothing left open";

    command(33014);
    EXPECT_EQ(history(), (Names{"Close path", "Reverse path"}));
    const CQB_VemoPathNode* second = line->path_list.subPaths[0]->nodes[1].get();
    EXPECT_EQ(second->x, 100);
    EXPECT_EQ(second->y, 100);
}

TEST_F(PathCommands, BreakApartAndMerge) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(0, 0, 100, 100);
    shape->path_list.AddRectangle(200, 0, 300, 100);
    CQB_VemoObject* pair = place(std::move(shape), nullptr);
    select({pair});
    command(32967);
    EXPECT_EQ(history(), Names{"Break apart"});
    std::vector<CQB_VemoObject*> pieces;
    for (CQB_VemoObject* object : objects()) {
        if (!object->path_list.subPaths.empty()) {
            pieces.push_back(object);
        }
    }
    ASSERT_EQ(pieces.size(), 2u);

    page().selection.Clear();
    select({pieces[0], pieces[1]});
    command(33055);
    EXPECT_EQ(history(), (Names{"Break apart", "Merge"}));
    std::vector<CQB_VemoObject*> merged;
    for (CQB_VemoObject* object : objects()) {
        if (object->name.ToUtf8StdString() == "<Merge>") {
            merged.push_back(object);
        }
    }
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0]->path_list.subPaths.size(), 2u);

    page().selection.Clear();
    select({merged[0]});
    command(33055);
    EXPECT_EQ(history().size(), 2u) << "one source merges nothing";
}

TEST_F(PathCommands, JoinPathsJoinsEndsThatMeet) {
    CQB_VemoObject* first = add_line({{0, 0}, {100, 0}});
    CQB_VemoObject* second = add_line({{100, 0}, {100, 100}});
    select({first, second});
    command(33475);
    EXPECT_EQ(history(), Names{"Join Paths"});
    const std::vector<CQB_VemoObject*> after = objects();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]->CountAnchors(), 3);
}

TEST_F(PathCommands, ObjectToPathAndTextToPath) {
    CQB_VemoObject* square = add_square(0, 0, 100);
    select({square});
    window_->OnTextToPath();
    EXPECT_TRUE(history().empty()) << "its step is always dropped";
    EXPECT_TRUE(page().selection.objects.empty());

    select({square});
    command(32996);
    EXPECT_EQ(history(), Names{"Object to Path"});
}

TEST_F(PathCommands, OpenPathAtNodeIsItsOwnStep) {
    CQB_VemoObject* square = add_square(0, 0, 100);
    CQB_VemoSubPath* outline = square->path_list.subPaths[0].get();
    page().selection.nodes.AddNode(square, outline->nodes[2].get(), outline, 0);
    window_->OnOpenPathAtNode();
    EXPECT_FALSE(square->path_list.subPaths[0]->closed);
    EXPECT_TRUE(page().selection.nodes.entries.empty());
    EXPECT_EQ(history(), Names{"Open path at node"});

    window_->OnOpenPathAtNode();
    EXPECT_EQ(history().size(), 1u) << "no node picked";
}

TEST_F(PathCommands, SimplifyAppliesTheTypedThresholdWithoutPreview) {
    CQB_VemoObject* round = add_round(300, 300, 200);
    select({round});
    const int before = nodes_of(round);
    GetAppSettings().simplify_thresh = 60;
    std::wstring input_count;
    std::wstring output_count;
    std::wstring shown_nodes_count;
    ui_.run_steps({
        [&](HWND dialog) {
            input_count = window_text(GetDlgItem(dialog, CQB_VemoSimplifyDialog::kInputCount));
            output_count = window_text(GetDlgItem(dialog, CQB_VemoSimplifyDialog::kOutputCount));
            EXPECT_EQ(window_text(GetDlgItem(dialog, CQB_VemoSimplifyDialog::kThreshold)), L"60");
            ui_.click(GetDlgItem(dialog, CQB_VemoSimplifyDialog::kShowNodes));
        },
        [&](HWND dialog) {
            shown_nodes_count =
                window_text(GetDlgItem(dialog, CQB_VemoSimplifyDialog::kOutputCount));
            SetWindowTextW(GetDlgItem(dialog, CQB_VemoSimplifyDialog::kThreshold), L"100");
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    command(32990);
    EXPECT_EQ(input_count, std::to_wstring(before)) << "the selection, unchanged";
    EXPECT_LT(std::stoi(output_count), before) << "the simplified copies";
    EXPECT_EQ(shown_nodes_count, output_count) << "Show Nodes simplifies nothing again";
    EXPECT_EQ(history(), Names{"Simplify"});
    EXPECT_EQ(objects(), std::vector<CQB_VemoObject*>{round});
    EXPECT_LT(nodes_of(round), std::stoi(output_count)) << "the typed threshold, higher";
    EXPECT_EQ(GetAppSettings().simplify_thresh, 100) << "read from the field on OK";
    GetAppSettings().simplify_thresh = 10;
    EXPECT_TRUE(GetAppSettings().simplify_show_nodes);
    GetAppSettings().simplify_show_nodes = false;

    window_->OnEditUndo();
    ASSERT_EQ(objects().size(), 1u);
    EXPECT_EQ(nodes_of(objects()[0]), before);
}

TEST_F(PathCommands, SimplifyThresholdZeroStillSimplifiesAndCancelKeepsThePage) {
    CQB_VemoObject* round = add_round(300, 300, 200);
    select({round});
    const int before = nodes_of(round);
    CQB_VemoSimplifyDialog dialog(window_.get(), &page().selection);
    std::wstring zero_count;
    ui_.run_steps({
        [&](HWND active) {
            SetWindowTextW(GetDlgItem(active, CQB_VemoSimplifyDialog::kThreshold), L"0");
            ui_.click(GetDlgItem(active, CQB_VemoSimplifyDialog::kPreview));
        },
        [&](HWND active) {
            zero_count = window_text(GetDlgItem(active, CQB_VemoSimplifyDialog::kOutputCount));
            ui_.click(GetDlgItem(active, IDCANCEL));
        },
    });
    EXPECT_EQ(dialog.DoModal(nullptr, MAKEINTRESOURCEW(CQB_VemoSimplifyDialog::kResource),
                             window_->GetHwnd(), CQB_VemoSimplifyDialog::kDialogNumber),
              IDCANCEL);
    EXPECT_EQ(dialog.Threshold(), 0);
    EXPECT_GT(std::stoi(zero_count), 0) << "simplified with the tolerance 0.01";
    EXPECT_EQ(GetAppSettings().simplify_thresh, 0) << "kept by Preview, also when cancelled";
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(nodes_of(round), before);
    GetAppSettings().simplify_thresh = 10;
}

TEST_F(PathCommands, PathOffsetPreviewsOnTheCanvasAndInsetsOnOk) {
    document_->units = CQB_VemoDocument::kInches;
    CQB_VemoObject* square = add_square(0, 0, 96);
    select({square});
    CQB_AppSettings& settings = GetAppSettings();
    settings.path_offset_inch = 0.25;
    settings.path_offset_miter = 2;
    settings.path_offset_inset = false;
    settings.path_offset_type = 2;
    std::size_t previewed = 0;
    double preview_width = 0;
    std::wstring distance_shown;
    std::wstring inset_shown;
    bool miter_shown = false;
    ui_.run_steps({
        [&](HWND dialog) {
            previewed = page().pending[0].size();
            preview_width = previewed ? width_of(page().pending[0][0]) : 0;
            distance_shown = window_text(GetDlgItem(dialog, CQB_VemoPathOffsetDialog::kDistance));
            miter_shown = IsWindowVisible(GetDlgItem(dialog, CQB_VemoPathOffsetDialog::kMiter));
            ui_.click(GetDlgItem(dialog, CQB_VemoPathOffsetDialog::kInset));
        },
        [&](HWND dialog) {
            inset_shown = window_text(GetDlgItem(dialog, CQB_VemoPathOffsetDialog::kDistance));
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    command(33519);
    EXPECT_EQ(previewed, 1u) << "the offset outline over the design";
    EXPECT_NEAR(preview_width, 96 + 2 * 24, 1.0);
    EXPECT_EQ(distance_shown.substr(0, 5), L"0.250");
    EXPECT_TRUE(miter_shown) << "Regular";
    EXPECT_EQ(inset_shown.substr(0, 5), L"0.050") << "checking Inset Offset";
    EXPECT_TRUE(page().pending[0].empty());
    EXPECT_EQ(history(), Names{"Path offset"});
    EXPECT_EQ(objects(), std::vector<CQB_VemoObject*>{square});
    EXPECT_NEAR(width_of(square), 96 - 2 * 4.8, 0.5);
    EXPECT_TRUE(settings.path_offset_inset);
    EXPECT_DOUBLE_EQ(settings.path_offset_inch, 0.05);
    EXPECT_EQ(settings.path_offset_type, 2);

    window_->OnEditUndo();
    ASSERT_EQ(objects().size(), 1u);
    EXPECT_NEAR(width_of(objects()[0]), 96, 0.01);
    settings.path_offset_inset = false;
    settings.path_offset_inch = 0.1;
}

TEST_F(PathCommands, PathOffsetCancelChangesNothingAndBevelHidesTheMiter) {
    CQB_VemoObject* square = add_square(0, 0, 96);
    select({square});
    bool miter_shown = true;
    std::size_t previewed = 0;
    CQB_VemoPathOffsetDialog dialog(window_.get(), &page());
    ui_.run_steps({
        [&](HWND active) {
            SendMessageW(GetDlgItem(active, CQB_VemoPathOffsetDialog::kSlider), TBM_SETPOS, TRUE,
                         48);
            SendMessageW(active, WM_HSCROLL, TB_THUMBPOSITION,
                         static_cast<LPARAM>(
                             GetDlgItem(active, CQB_VemoPathOffsetDialog::kSlider).value));
            SendMessageW(GetDlgItem(active, CQB_VemoPathOffsetDialog::kType), CB_SETCURSEL,
                         CQB_VemoPathOffsetDialog::kBevel, 0);
            SendMessageW(active, WM_COMMAND,
                         MAKEWPARAM(CQB_VemoPathOffsetDialog::kType, CBN_SELCHANGE), 0);
        },
        [&](HWND active) {
            miter_shown = IsWindowVisible(GetDlgItem(active, CQB_VemoPathOffsetDialog::kMiter));
            previewed = page().pending[0].size();
            ui_.click(GetDlgItem(active, IDCANCEL));
        },
    });
    EXPECT_EQ(dialog.DoModal(nullptr, MAKEINTRESOURCEW(CQB_VemoPathOffsetDialog::kResource),
                             window_->GetHwnd(), CQB_VemoPathOffsetDialog::kDialogNumber),
              IDCANCEL);
    EXPECT_DOUBLE_EQ(dialog.Distance(), 0.5) << "48 slider steps";
    EXPECT_EQ(dialog.TypeIndex(), CQB_VemoPathOffsetDialog::kBevel);
    EXPECT_FALSE(miter_shown);
    EXPECT_EQ(previewed, 1u);
    EXPECT_TRUE(page().pending[0].empty());
    EXPECT_TRUE(history().empty());
    EXPECT_NEAR(width_of(square), 96, 0.01);
}

TEST_F(PathCommands, NodeConversionUnderAnotherToolConvertsThePickedNodes) {
    CQB_VemoObject* square = add_square(0, 0, 100);
    select({square});
    page().selection.SelectAllNodes();
    ASSERT_FALSE(page().selection.nodes.entries.empty());
    CQB_VemoToolUI* tool = window_->GetCanvas()->activeTool;
    ASSERT_EQ(dynamic_cast<CQB_VemoToolUI_ArrowNode*>(tool), nullptr);
    command(33389);
    EXPECT_EQ(history(), Names{"Convert node to smooth"});
    EXPECT_EQ(undo_text(), L"Undo (Convert node to smooth)");
}

TEST(OpenAtNode, OpensAClosedSubPathAtTheNode) {
    CQB_VemoPathList list;
    list.AddRectangle(0, 0, 10, 10);
    CQB_VemoSubPath* square = list.subPaths[0].get();
    ASSERT_TRUE(square->closed);
    CQB_VemoPathNode* corner = square->nodes[2].get();
    const std::size_t count = square->nodes.size();
    ASSERT_TRUE(geometry::OpenAtNode(*square, corner));
    EXPECT_FALSE(square->closed);
    EXPECT_EQ(square->nodes.front().get(), corner);
    EXPECT_EQ(square->nodes.size(), count);
    EXPECT_EQ(square->nodes.back()->x, corner->x);
    EXPECT_EQ(square->nodes.back()->y, corner->y);

    EXPECT_FALSE(geometry::OpenAtNode(*square, corner)) << "already open";
    CQB_VemoPathList other;
    other.AddRectangle(0, 0, 5, 5);
    EXPECT_FALSE(geometry::OpenAtNode(*other.subPaths[0], corner)) << "not its node";
    EXPECT_FALSE(geometry::OpenAtNode(*other.subPaths[0], nullptr));
    EXPECT_TRUE(other.subPaths[0]->closed);
}

}  // namespace
}  // namespace tarnix::test
