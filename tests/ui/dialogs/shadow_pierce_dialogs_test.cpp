// Shadow Layer and Pierce run from their menu commands on the main window with a real document:
// the shadow's layers, colours and preview, its one step behind the source; the pierce spacing in
// the document's unit, its Preview, OK and the two ways of cancelling.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/text/color.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_manager.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "operations/offset.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/effects/pierce_dialog.h"
#include "ui/dialogs/effects/shadow_layer_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using ShadowNames = std::vector<std::string>;

constexpr int kShadowLayerCommand = 33209;
constexpr int kPierceCommand = 33483;
constexpr double kShadowSquare = 96;  // one inch

CQB_Color shadow_test_rgb(double r, double g, double b) {
    CQB_Color color;
    color.SetRgb(r, g, b);
    color.alpha = 1;
    return color;
}

double shadow_test_width(const CQB_VemoObject* object) {
    return object->GetBounds().x2 - object->GetBounds().x1;
}

class ShadowPierceDialogs : public MainWindowTest {
protected:
    CQB_VemoPage& page() { return *document_->current_page; }
    CQB_VemoObject& root() { return *page().GetRoot(); }

    CQB_VemoObject* add_square(double x, const CQB_Color* fill = nullptr, bool selected = true) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x, 0, x + kShadowSquare, kShadowSquare);
        if (fill) {
            shape->SetFillType(kFillColor);
            shape->SetFillColor(*fill);
        }
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        if (selected) {
            page().selection.Add(raw, false, true);
        }
        return raw;
    }
    ShadowNames history() {
        ShadowNames names;
        const CQB_UndoManager& manager = document_->GetUndoManager();
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
        }
        return names;
    }
    std::vector<CQB_VemoObject*> top_objects() {
        std::vector<CQB_VemoObject*> all;
        for (const auto& child : root().children) {
            all.push_back(child.get());
        }
        return all;
    }
    bool pending_empty() {
        return page().pending[0].empty() && page().pending[1].empty() &&
               page().pending[2].empty();
    }
    void command(int id) { window_->OnCommand(id, nullptr); }
    void type_into(HWND box, const std::wstring& text) {
        SetFocus(box);
        SendMessageW(box, EM_SETSEL, 0, -1);
        ui_.type(text);
        ui_.key(VK_TAB);
    }
    // Answers the next message box with OK, keeping its text.
    void expect_box(std::vector<std::wstring>* shown) {
        ui_.when_active([this, shown](HWND box) {
            shown->push_back(message_box_text(box));
            ui_.click(GetDlgItem(box, IDOK));
        });
    }
    static CQB_VemoShadowLayerDialog* shadow_dialog(HWND dialog) {
        return dynamic_cast<CQB_VemoShadowLayerDialog*>(CQB_Dialog::FromHandle(dialog));
    }
    static std::wstring item_text(HWND dialog, int item) {
        return window_text(GetDlgItem(dialog, item));
    }
};

// The layers built straight from a square: their widths and colours.
struct ShadowLayerCase {
    const char* name;
    int layers;
    double variance;
    std::vector<double> widths;  // bottom first, internal units
};

TEST_F(ShadowPierceDialogs, SteppedLayersGrowByTheVarianceAndRampTheirColours) {
    CQB_VemoObject* square = add_square(0, nullptr, false);
    const double step = 0.1 * 96;
    const ShadowLayerCase cases[] = {
        {"one layer", 1, 1.0, {kShadowSquare + 2 * step}},
        {"equal steps", 3, 1.0,
         {kShadowSquare + 6 * step, kShadowSquare + 4 * step, kShadowSquare + 2 * step}},
        {"each half the one before", 3, 0.5,
         {kShadowSquare + 2 * 1.75 * step, kShadowSquare + 2 * 1.5 * step,
          kShadowSquare + 2 * step}},
    };
    for (const ShadowLayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        tarnix::ui::ShadowLayerValues values;
        values.size = 0.1;
        values.layers = c.layers;
        values.variance = c.variance;
        values.shadow_color = shadow_test_rgb(0.6, 0.3, 0.9);
        values.end_color = shadow_test_rgb(0, 0.9, 0);
        CQB_VemoObjectUtilsOffset offset;
        offset.AddObjects({square}, 3);
        std::unique_ptr<CQB_VemoObject> shadow = tarnix::ui::BuildShadowLayers(offset, values,
                                                                               false);
        ASSERT_NE(shadow, nullptr);
        std::vector<CQB_VemoObject*> layers;
        if (c.layers == 1) {
            layers.push_back(shadow.get());
        } else {
            for (const auto& child : shadow->children) {
                layers.push_back(child.get());
            }
        }
        ASSERT_EQ(layers.size(), c.widths.size());
        for (std::size_t i = 0; i < layers.size(); ++i) {
            EXPECT_NEAR(shadow_test_width(layers[i]), c.widths[i], 0.3) << "layer " << i;
        }
        if (c.layers == 3) {
            // Bottom first: layer 2 (2/3 of the way), layer 1 (1/3), the shadow colour.
            const double r[] = {0.6 - 0.4, 0.6 - 0.2, 0.6};
            const double g[] = {0.3 + 0.4, 0.3 + 0.2, 0.3};
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(layers[i]->fill_color.red, r[i], 1e-9) << i;
                EXPECT_NEAR(layers[i]->fill_color.green, g[i], 1e-9) << i;
            }
        }
    }
}

// The outline's area: each sub-path's polygon (the preview's outlines are straight lines).
double shadow_test_area(const CQB_VemoObject& object) {
    double total = 0;
    for (const auto& sub_path : object.path_list.subPaths) {
        const auto& nodes = sub_path->nodes;
        double twice = 0;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const auto& a = *nodes[i];
            const auto& b = *nodes[(i + 1) % nodes.size()];
            twice += a.x * b.y - b.x * a.y;
        }
        total += std::fabs(twice) / 2;
    }
    return total;
}

// Grown outlines against Shapely's buffer of the same polygons (tests/data/offsets).
TEST_F(ShadowPierceDialogs, OutlineAreasMatchShapelysBufferWithMitreAndRoundJoins) {
    const std::map<std::string, std::vector<std::pair<double, double>>> shapes = {
        {"square", {{0, 0}, {96, 0}, {96, 96}, {0, 96}}},
        {"ell", {{0, 0}, {192, 0}, {192, 64}, {64, 64}, {64, 192}, {0, 192}}},
    };
    std::ifstream in(std::string(TARNIX_SOURCE_DIR) + "/tests/data/offsets/shapely_buffer_areas.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int compared = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string name, join;
        double distance = 0, expected = 0;
        ASSERT_TRUE(fields >> name >> distance >> join >> expected) << line;
        SCOPED_TRACE(line);
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        const auto& points = shapes.at(name);
        shape->path_list.MoveTo(points[0].first, points[0].second, 0);
        for (std::size_t i = 1; i < points.size(); ++i) {
            shape->path_list.LineTo(points[i].first, points[i].second);
        }
        shape->path_list.LineTo(points[0].first, points[0].second);
        shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
        shape->RefreshGeometry(0);
        tarnix::ui::ShadowLayerValues values;
        values.type = join == "round" ? 1 : 0;
        values.size = distance / 96;
        values.miter = 5;
        CQB_VemoObjectUtilsOffset offset;
        offset.AddObjects({shape.get()}, 3);
        std::unique_ptr<CQB_VemoObject> grown =
            tarnix::ui::BuildShadowLayers(offset, values, false);
        ASSERT_NE(grown, nullptr);
        EXPECT_NEAR(shadow_test_area(*grown), expected, expected * 0.005);
        ++compared;
    }
    EXPECT_EQ(compared, 8);
}

TEST(ShadowLayerValues, ColoursComeFromTheCommonFillWithBlackAsGrey) {
    CQB_Color shadow, end;
    tarnix::ui::shadow_colors_of(nullptr, &shadow, &end);
    EXPECT_DOUBLE_EQ(shadow.red, 96 / 255.0) << "nothing selected counts as black";
    EXPECT_DOUBLE_EQ(end.blue, 12 / 255.0);
    const CQB_Color black = shadow_test_rgb(0, 0, 0);
    tarnix::ui::shadow_colors_of(&black, &shadow, &end);
    EXPECT_DOUBLE_EQ(shadow.green, 96 / 255.0);
    EXPECT_DOUBLE_EQ(end.green, 12 / 255.0);
    const CQB_Color red = shadow_test_rgb(1, 0, 0);
    tarnix::ui::shadow_colors_of(&red, &shadow, &end);
    EXPECT_DOUBLE_EQ(shadow.red, 191 / 255.0);
    EXPECT_DOUBLE_EQ(shadow.green, 0);
    EXPECT_DOUBLE_EQ(end.red, 25 / 255.0);
}

// Far reaches give no shadow at once instead of an exception or a preview that never ends.
TEST_F(ShadowPierceDialogs, AReachBeyondTheLimitBuildsNothing) {
    CQB_VemoObject* square = add_square(0, nullptr, false);
    struct Reach {
        double size;
        int layers;
        double variance;
    };
    for (const Reach& r : {Reach{500, 1, 1}, Reach{1e12, 1, 1}, Reach{0.5, 10, 3},
                           Reach{std::nan(""), 1, 1}, Reach{-1, 1, 1}}) {
        SCOPED_TRACE(r.size);
        tarnix::ui::ShadowLayerValues values;
        values.type = 1;
        values.size = r.size;
        values.layers = r.layers;
        values.variance = r.variance;
        CQB_VemoObjectUtilsOffset offset;
        offset.AddObjects({square}, 3);
        EXPECT_EQ(tarnix::ui::BuildShadowLayers(offset, values, false), nullptr);
    }
    EXPECT_DOUBLE_EQ(tarnix::ui::shadow_reach(0.5, 3, 2), 3.5);
}

TEST_F(ShadowPierceDialogs, ShadowWithoutASelectionShowsTheErrorOnOk) {
    std::vector<std::wstring> shown;
    bool previewed = true;
    ui_.run_steps({
        [&](HWND dialog) {
            previewed = !pending_empty();
            expect_box(&shown);
            ui_.click(GetDlgItem(dialog, IDOK));
        },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDCANCEL)); },
    });
    command(kShadowLayerCommand);
    EXPECT_FALSE(previewed);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], L"No paths can be created with the specified offset size. Try to reduce "
                        L"the offset size.");
    EXPECT_TRUE(history().empty());
}

TEST_F(ShadowPierceDialogs, InsetSetsItsSizeAndOkPutsOneShadowBehindThatUndoes) {
    document_->units = CQB_VemoDocument::kInches;
    GetAppSettings().default_shadow_size = 0.05;
    CQB_VemoObject* square = add_square(0);
    std::wstring first, inset_size, cleared_size;
    std::size_t outward_preview = 0;
    ui_.run_steps({
        [&](HWND dialog) {
            first = item_text(dialog, CQB_VemoShadowLayerDialog::kSize);
            outward_preview = page().pending[CQB_VemoShadowLayerDialog::kOutwardList].size();
            ui_.click(GetDlgItem(dialog, CQB_VemoShadowLayerDialog::kInset));
        },
        [&](HWND dialog) {
            inset_size = item_text(dialog, CQB_VemoShadowLayerDialog::kSize);
            ui_.click(GetDlgItem(dialog, CQB_VemoShadowLayerDialog::kInset));
        },
        [&](HWND dialog) {
            cleared_size = item_text(dialog, CQB_VemoShadowLayerDialog::kSize);
            type_into(GetDlgItem(dialog, CQB_VemoShadowLayerDialog::kSize), L"0.25");
        },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDOK)); },
    });
    command(kShadowLayerCommand);
    EXPECT_EQ(first.substr(0, 5), L"0.050") << "the settings' size";
    EXPECT_EQ(outward_preview, 1u);
    EXPECT_EQ(inset_size.substr(0, 5), L"0.050");
    EXPECT_EQ(cleared_size.substr(0, 5), L"0.100");
    EXPECT_TRUE(pending_empty());
    EXPECT_EQ(history(), ShadowNames{"Shadow layer"});
    const std::vector<CQB_VemoObject*> placed = top_objects();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1], square) << "the shadow lies behind its source";
    EXPECT_EQ(placed[0]->name.ToUtf8StdString(), "Shadow Layer");
    EXPECT_NEAR(shadow_test_width(placed[0]), kShadowSquare + 2 * 24, 0.5);

    window_->OnEditUndo();
    EXPECT_EQ(top_objects(), std::vector<CQB_VemoObject*>{square}) << "only the shadow goes";
    GetAppSettings().default_shadow_size = 0.05;
}

TEST_F(ShadowPierceDialogs, ShadowOfMixedFillsIsGreyAndRefusedValuesKeepTheLastGoodOnes) {
    document_->units = CQB_VemoDocument::kInches;
    const CQB_Color red = shadow_test_rgb(1, 0, 0);
    const CQB_Color blue = shadow_test_rgb(0, 0, 1);
    add_square(0, &red);
    add_square(200, &blue);
    std::vector<std::wstring> shown;
    tarnix::ui::ShadowLayerValues loaded, after;
    std::uint32_t shadow_before = 0;
    std::uint32_t shadow_after = 0;
    ui_.run_steps({
        [&](HWND dialog) {
            loaded = shadow_dialog(dialog)->Values();
            shadow_before = shadow_dialog(dialog)->ShadowCount();
            expect_box(&shown);
            type_into(GetDlgItem(dialog, CQB_VemoShadowLayerDialog::kLayerCount), L"50");
        },
        [&](HWND dialog) {
            expect_box(&shown);
            type_into(GetDlgItem(dialog, CQB_VemoShadowLayerDialog::kSize), L"500");
        },
        [&](HWND dialog) {
            after = shadow_dialog(dialog)->Values();
            shadow_after = shadow_dialog(dialog)->ShadowCount();
            SendMessageW(dialog, WM_CLOSE, 0, 0);
        },
    });
    command(kShadowLayerCommand);
    EXPECT_DOUBLE_EQ(loaded.shadow_color.red, 136 / 255.0);
    EXPECT_DOUBLE_EQ(loaded.shadow_color.blue, 136 / 255.0);
    EXPECT_DOUBLE_EQ(loaded.end_color.red, 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], L"Please enter a layer count between 1 and 10.");
    EXPECT_NE(shown[1].find(L"reach too far"), std::wstring::npos) << shown[1];
    EXPECT_EQ(after.layers, 1);
    EXPECT_DOUBLE_EQ(after.size, loaded.size);
    EXPECT_EQ(shadow_after, shadow_before) << "no new preview";
    EXPECT_TRUE(pending_empty()) << "the close box is Cancel";
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(top_objects().size(), 2u);
}

TEST_F(ShadowPierceDialogs, ShadowCancelLeavesNoPreviewAndNoStep) {
    const CQB_Color black = shadow_test_rgb(0, 0, 0);
    add_square(0, &black);
    tarnix::ui::ShadowLayerValues loaded;
    ui_.run_steps({
        [&](HWND dialog) {
            loaded = shadow_dialog(dialog)->Values();
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kShadowLayerCommand);
    EXPECT_DOUBLE_EQ(loaded.shadow_color.red, 96 / 255.0) << "one black object";
    EXPECT_DOUBLE_EQ(loaded.end_color.red, 12 / 255.0);
    EXPECT_TRUE(pending_empty());
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(top_objects().size(), 1u);
}

struct PierceUnitCase {
    int unit;
    const wchar_t* shown;
};

TEST_F(ShadowPierceDialogs, PierceShowsTheDefaultSpacingInTheDocumentUnit) {
    add_square(0);
    for (const PierceUnitCase& c : {PierceUnitCase{CQB_VemoDocument::kInches, L"0.050"},
                                    PierceUnitCase{CQB_VemoDocument::kMillimetres, L"1.270"}}) {
        document_->units = c.unit;
        std::wstring shown;
        ui_.run_steps({
            [&](HWND dialog) {
                shown = item_text(dialog, CQB_VemoPierceDialog::kSpacing);
                ui_.click(GetDlgItem(dialog, IDCANCEL));
            },
        });
        command(kPierceCommand);
        EXPECT_EQ(shown.substr(0, 5), c.shown);
    }
    EXPECT_TRUE(history().empty());
}

TEST_F(ShadowPierceDialogs, PiercePreviewThenCancelOrTheCloseBoxGivesTheObjectsBack) {
    document_->units = CQB_VemoDocument::kInches;
    CQB_VemoObject* square = add_square(0);
    for (const bool close_box : {false, true}) {
        SCOPED_TRACE(close_box);
        const double* previewed = nullptr;
        double previewed_size = 0;
        ui_.run_steps({
            [&](HWND dialog) {
                type_into(GetDlgItem(dialog, CQB_VemoPierceDialog::kSpacing), L"0.25");
                ui_.click(GetDlgItem(dialog, CQB_VemoPierceDialog::kPreview));
            },
            [&](HWND dialog) {
                previewed = square->GetPierceSize();
                previewed_size = previewed ? *previewed : 0;
                if (close_box) {
                    SendMessageW(dialog, WM_CLOSE, 0, 0);
                } else {
                    ui_.click(GetDlgItem(dialog, IDCANCEL));
                }
            },
        });
        command(kPierceCommand);
        ASSERT_NE(previewed, nullptr);
        EXPECT_DOUBLE_EQ(previewed_size, 0.25);
        EXPECT_EQ(square->GetPierceSize(), nullptr) << "as before the dialog";
        EXPECT_TRUE(history().empty());
    }
}

TEST_F(ShadowPierceDialogs, PierceOkIsOneStepAndAMillimetreSpacingIsStoredInInches) {
    document_->units = CQB_VemoDocument::kMillimetres;
    CQB_VemoObject* square = add_square(0);
    double stored = 0;
    ui_.run_steps({
        [&](HWND dialog) {
            type_into(GetDlgItem(dialog, CQB_VemoPierceDialog::kSpacing), L"2");
            ui_.click(GetDlgItem(dialog, CQB_VemoPierceDialog::kPreview));
        },
        [&](HWND dialog) {
            stored = dynamic_cast<CQB_VemoPierceDialog*>(CQB_Dialog::FromHandle(dialog))->Spacing();
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    command(kPierceCommand);
    EXPECT_DOUBLE_EQ(stored, 2 / 25.4);
    ASSERT_NE(square->GetPierceSize(), nullptr);
    EXPECT_DOUBLE_EQ(*square->GetPierceSize(), 2 / 25.4);
    EXPECT_EQ(history(), ShadowNames{"Pierce"});
    window_->OnEditUndo();
    EXPECT_EQ(square->GetPierceSize(), nullptr) << "the pierce line goes with the undo";
}

}  // namespace
}  // namespace tarnix::test
