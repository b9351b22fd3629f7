// The symmetrical mirror run from Effects > Symmetrical Mirror with a real document: the axis
// through the selection's centre, typed, unreadable and dragged centres, the zoom floor, the
// centre line read only when asked, OK as one "FX" step (its result against its reflection in
// Shapely) and Cancel or the close box leaving the page as it was.
#include "ui/dialogs/effects/symmetrical_mirror_dialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "tests/support/ui/stand_in_bar.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/dialogs/page_dialog_checks.h"
#include "tests/ui/main_window_test.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using MirrorDialog = CQB_VemoSymmetricalMirrorDialog;

constexpr int kMirrorCommand = 33602;
constexpr double kMirrorInch = 96;

MirrorDialog* mirror_dialog_of(HWND dialog) {
    return dynamic_cast<MirrorDialog*>(CQB_Dialog::FromHandle(dialog));
}

// Every sub-path under the object as "x y x y ..." lines, in inches.
void mirror_polygons(const CQB_VemoObject& object, std::ostream& out) {
    for (const auto& sub : object.path_list.subPaths) {
        for (const auto& node : sub->nodes) {
            out << node->x / kMirrorInch << ' ' << node->y / kMirrorInch << ' ';
        }
        out << '\n';
    }
    for (const auto& child : object.children) {
        mirror_polygons(*child, out);
    }
}

// Shapely's area of the union of the polygons and of its symmetric difference with its own
// reflection about the vertical line x = axis; none when Python cannot run it.
std::vector<double> shapely_mirror_areas(const std::string& polygons, double axis) {
    char script[] = "/tmp/tarnix_mirror_XXXXXX";
    const int fd = mkstemp(script);
    if (fd < 0) {
        return {};
    }
    close(fd);
    {
        std::ofstream out(script);
        out << "from shapely.geometry import Polygon\nfrom shapely.ops import unary_union\n"
               "from shapely import affinity\nimport sys\nshapes = []\n"
               "for line in '''"
            << polygons
            << "'''.split('\\n'):\n"
               "    v = [float(t) for t in line.split()]\n"
               "    if len(v) >= 6:\n"
               "        shapes.append(Polygon(list(zip(v[0::2], v[1::2]))).buffer(0))\n"
               "whole = unary_union(shapes)\n"
               "mirrored = affinity.scale(whole, xfact=-1, yfact=1, origin=("
            << axis << ", 0))\nprint(whole.area, whole.symmetric_difference(mirrored).area)\n";
    }
    std::vector<double> areas;
    if (FILE* pipe = popen(("/usr/bin/python3 " + std::string(script)).c_str(), "r")) {
        double whole = 0, difference = 0;
        if (std::fscanf(pipe, "%lf %lf", &whole, &difference) == 2) {
            areas = {whole, difference};
        }
        pclose(pipe);
    }
    std::remove(script);
    return areas;
}

class MirrorDialogs : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        document_->units = CQB_VemoDocument::kInches;
        // A right triangle two inches wide and one high: its left half is no mirror of its right.
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.MoveTo(0, 0, 0);
        shape->path_list.LineTo(2 * kMirrorInch, 0);
        shape->path_list.LineTo(0, kMirrorInch);
        shape->path_list.LineTo(0, 0);
        shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
        shape->RefreshGeometry(0);
        triangle_ = shape.get();
        ASSERT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        page().selection.Add(triangle_, false, true);
    }
    CQB_VemoPage& page() { return *document_->current_page; }
    std::vector<std::string> history() { return undo_step_names(*document_); }
    void run(UiHarness::Steps steps) {
        ui_.run_steps(std::move(steps));
        window_->OnCommand(kMirrorCommand, nullptr);
    }
    std::string page_polygons() {
        std::ostringstream out;
        for (CQB_VemoObject* object : page_top_objects(page())) {
            mirror_polygons(*object, out);
        }
        return out.str();
    }
    static tarnix::geometry::Box copies_bounds(const MirrorDialog& d) {
        tarnix::geometry::Box box;
        bool first = true;
        for (const CQB_VemoObject* copy : d.OutputCopies()) {
            const tarnix::geometry::Box b = copy->GetBounds();
            box = first ? b
                        : tarnix::geometry::Box{std::min(box.x1, b.x1), std::min(box.y1, b.y1),
                                                std::max(box.x2, b.x2), std::max(box.y2, b.y2)};
            first = false;
        }
        return box;
    }

    CQB_VemoObject* triangle_ = nullptr;
};

// OK at once keeps the left side about the bounds' centre: the notched outline of 1.5 square
// inches, its own mirror image about x = 1 (Shapely), in one "FX" step that Undo takes back.
TEST_F(MirrorDialogs, OkAtOnceMirrorsTheLeftSideAboutTheBoundsCentre) {
    std::wstring direction, x, y;
    run({[&](HWND dialog) {
        direction = window_text(GetDlgItem(dialog, MirrorDialog::kDirection));
        x = window_text(GetDlgItem(dialog, MirrorDialog::kCenterX));
        y = window_text(GetDlgItem(dialog, MirrorDialog::kCenterY));
        ui_.click(GetDlgItem(dialog, IDOK));
    }});
    EXPECT_EQ(direction, L"Left to Right");
    EXPECT_EQ(x.substr(0, 5), L"1.000");
    EXPECT_EQ(y.substr(0, 5), L"0.500");
    EXPECT_EQ(history(), std::vector<std::string>{"FX"});
    const std::string polygons = page_polygons();
    ASSERT_FALSE(polygons.empty());
    const std::vector<double> areas = shapely_mirror_areas(polygons, 1.0);
    ASSERT_EQ(areas.size(), 2u) << "Shapely (python3-shapely) did not answer";
    EXPECT_NEAR(areas[0], 1.5, 1e-3);
    EXPECT_NEAR(areas[1], 0, 1e-6);
    window_->OnEditUndo();
    const std::vector<CQB_VemoObject*> back = page_top_objects(page());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NEAR(outline_area(*back[0]), kMirrorInch * kMirrorInch, 1e-6);
}

// Cancel and the close box: the page as it was and no step.
TEST_F(MirrorDialogs, CancelAndTheCloseBoxLeaveThePageAsItWas) {
    run({[&](HWND dialog) {
        ui_.click(GetDlgItem(dialog, MirrorDialog::kUpdatePreview));
        ui_.click(GetDlgItem(dialog, IDCANCEL));
    }});
    run({[&](HWND dialog) { ui_.click(GetDlgItem(dialog, MirrorDialog::kUpdatePreview)); },
         [&](HWND dialog) { SendMessageW(dialog, WM_CLOSE, 0, 0); }});
    EXPECT_TRUE(history().empty());
    const std::vector<CQB_VemoObject*> objects = page_top_objects(page());
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0], triangle_);
    EXPECT_NEAR(outline_area(*triangle_), kMirrorInch * kMirrorInch, 1e-6);
}

// A centre typed and not left is read by Update Preview; an emptied box keeps its coordinate.
TEST_F(MirrorDialogs, UpdatePreviewReadsTypedCentresAndKeepsUnreadableOnes) {
    double axis_x = 0, axis_y = 0;
    tarnix::geometry::Box box;
    std::size_t copies = 0;
    run({[&](HWND dialog) {
             MirrorDialog* d = mirror_dialog_of(dialog);
             ASSERT_NE(d, nullptr);
             SetWindowTextW(GetDlgItem(dialog, MirrorDialog::kCenterX), L"0.5");
             SetWindowTextW(GetDlgItem(dialog, MirrorDialog::kCenterY), L"");
             ui_.click(GetDlgItem(dialog, MirrorDialog::kUpdatePreview));
         },
         [&](HWND dialog) {
             MirrorDialog* d = mirror_dialog_of(dialog);
             ASSERT_NE(d, nullptr);
             axis_x = d->InputPreview().AxisX();
             axis_y = d->InputPreview().AxisY();
             copies = d->OutputCopies().size();
             box = copies_bounds(*d);
             ui_.click(GetDlgItem(dialog, IDCANCEL));
         }});
    EXPECT_DOUBLE_EQ(axis_x, 0.5);
    EXPECT_DOUBLE_EQ(axis_y, 0.5);
    ASSERT_EQ(copies, 1u);
    EXPECT_NEAR(box.x1 / kMirrorInch, 0, 1e-6);
    EXPECT_NEAR(box.x2 / kMirrorInch, 1, 1e-6);
    EXPECT_TRUE(history().empty());
}

// A drag of the axis shows the new centre in the document's unit.
TEST_F(MirrorDialogs, ADraggedAxisShowsInTheCentreBoxInTheDocumentUnit) {
    document_->units = CQB_VemoDocument::kMillimetres;
    double axis = 0;
    std::wstring shown;
    run({[&](HWND dialog) {
             MirrorDialog* d = mirror_dialog_of(dialog);
             ASSERT_NE(d, nullptr);
             const HWND preview = GetDlgItem(dialog, MirrorDialog::kInputPreview);
             RECT client{};
             GetClientRect(preview, &client);
             const POINT middle{client.right / 2, client.bottom / 2};
             ui_.press(preview, middle);
             ui_.move(preview, POINT{middle.x + 20, middle.y});
             ui_.release(preview, POINT{middle.x + 20, middle.y});
         },
         [&](HWND dialog) {
             MirrorDialog* d = mirror_dialog_of(dialog);
             ASSERT_NE(d, nullptr);
             axis = d->InputPreview().AxisX();
             shown = window_text(GetDlgItem(dialog, MirrorDialog::kCenterX));
             ui_.click(GetDlgItem(dialog, IDCANCEL));
         }});
    EXPECT_GT(axis, 1);
    wchar_t expected[32];
    std::swprintf(expected, 32, L"%.3f", axis * 25.4);
    EXPECT_EQ(shown.substr(0, std::wstring(expected).size()), expected);
}

// The zoom-out buttons stop at 0.1; "Add center line" changes nothing until Update Preview.
TEST_F(MirrorDialogs, ZoomOutStopsAtATenthAndTheCentreLineWaitsForUpdatePreview) {
    double input_scale = 0, output_scale = 0;
    std::vector<CQB_VemoObject*> before, after_check;
    std::uint32_t kind_before = 0, kind_after = 0;
    run({[&](HWND dialog) {
             MirrorDialog* d = mirror_dialog_of(dialog);
             ASSERT_NE(d, nullptr);
             for (int i = 0; i < 40; ++i) {
                 ui_.click(GetDlgItem(dialog, MirrorDialog::kInputZoomOut));
                 ui_.click(GetDlgItem(dialog, MirrorDialog::kOutputZoomOut));
             }
         },
         [&](HWND dialog) {
             MirrorDialog* d = mirror_dialog_of(dialog);
             ASSERT_NE(d, nullptr);
             input_scale = d->InputPreview().Scale();
             output_scale = d->OutputPreview().Scale();
             ui_.click(GetDlgItem(dialog, MirrorDialog::kUpdatePreview));
         },
         [&](HWND dialog) {
             MirrorDialog* d = mirror_dialog_of(dialog);
             ASSERT_NE(d, nullptr);
             before = d->OutputCopies();
             kind_before = before.empty() || before[0]->children.empty()
                               ? 0
                               : before[0]->children[0]->GetKind();
             ui_.click(GetDlgItem(dialog, MirrorDialog::kCenterLine));
         },
         [&](HWND dialog) {
             MirrorDialog* d = mirror_dialog_of(dialog);
             ASSERT_NE(d, nullptr);
             after_check = d->OutputCopies();
             ui_.click(GetDlgItem(dialog, MirrorDialog::kUpdatePreview));
         },
         [&](HWND dialog) {
             MirrorDialog* d = mirror_dialog_of(dialog);
             ASSERT_NE(d, nullptr);
             const auto& after = d->OutputCopies();
             kind_after =
                 after.empty() || after[0]->children.empty() ? 0 : after[0]->children[0]->GetKind();
             ui_.click(GetDlgItem(dialog, IDCANCEL));
         }});
    EXPECT_NEAR(input_scale, 0.1, 1e-12);
    EXPECT_NEAR(output_scale, 0.1, 1e-12);
    EXPECT_EQ(after_check, before);
    EXPECT_EQ(kind_before, static_cast<std::uint32_t>(kKindShape));
    EXPECT_EQ(kind_after, static_cast<std::uint32_t>(kKindGroup));
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(page_top_objects(page()), std::vector<CQB_VemoObject*>{triangle_});
}


// Settings widen; Input and Output take half the added width each and the added height; the
// output's zoom buttons follow its left edge; the buttons keep to the bottom right. A shrink
// below the opened size lays out as opened.
TEST_F(MirrorDialogs, ResizingSharesTheGrowthBetweenInputAndOutput) {
    const int items[] = {MirrorDialog::kSettingsBox,   MirrorDialog::kInputBox,
                         MirrorDialog::kInputPreview,  MirrorDialog::kInputZoomIn,
                         MirrorDialog::kOutputBox,     MirrorDialog::kOutputPreview,
                         MirrorDialog::kOutputFit,     MirrorDialog::kUpdatePreview,
                         IDOK};
    struct Growth {
        int left, top, right, bottom;
    };
    const Growth expected[] = {{0, 0, 80, 0},    {0, 0, 40, 30},  {0, 0, 40, 30},
                               {0, 0, 0, 0},     {40, 0, 80, 30}, {40, 0, 80, 30},
                               {40, 0, 40, 0},   {80, 30, 80, 30}, {80, 30, 80, 30}};
    std::vector<RECT> opened, shrunk, grown;
    const auto rects = [&](HWND dialog, std::vector<RECT>& out) {
        for (int item : items) {
            out.push_back(rect_in_parent(GetDlgItem(dialog, item)));
        }
    };
    run({[&](HWND dialog) {
        rects(dialog, opened);
        RECT frame{};
        GetWindowRect(dialog, &frame);
        const int width = frame.right - frame.left;
        const int height = frame.bottom - frame.top;
        SetWindowPos(dialog, HWND(), 0, 0, width - 50, height - 20, SWP_NOMOVE | SWP_NOZORDER);
        rects(dialog, shrunk);
        SetWindowPos(dialog, HWND(), 0, 0, width + 80, height + 30, SWP_NOMOVE | SWP_NOZORDER);
        rects(dialog, grown);
        ui_.click(GetDlgItem(dialog, IDCANCEL));
    }});
    ASSERT_EQ(grown.size(), std::size(items));
    for (std::size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(items[i]);
        EXPECT_EQ(shrunk[i].left, opened[i].left);
        EXPECT_EQ(shrunk[i].right, opened[i].right);
        EXPECT_EQ(shrunk[i].bottom, opened[i].bottom);
        EXPECT_EQ(grown[i].left - opened[i].left, expected[i].left);
        EXPECT_EQ(grown[i].top - opened[i].top, expected[i].top);
        EXPECT_EQ(grown[i].right - opened[i].right, expected[i].right);
        EXPECT_EQ(grown[i].bottom - opened[i].bottom, expected[i].bottom);
    }
}
}  // namespace
}  // namespace tarnix::test
