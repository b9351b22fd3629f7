// The barcode generator run from Effects > Barcode...: zint's symbologies and result texts, the
// private symbol files, the bars joined in pairs, the sizes in the document's unit, the error
// boxes, and each kind's placed group read back by zbarimg.
#include "ui/dialogs/generators/barcode_dialog.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <zint.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_manager.h"
#include "geometry/path/sub_path.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/dialogs/zbar_scan.h"
#include "tests/ui/main_window_test.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr int kBarcodeCommand = 33583;
using BarcodeDialog = CQB_VemoBarCodeGeneratorDialog;

std::vector<const CQB_VemoObject*> barcode_shapes(const CQB_VemoObject& group) {
    std::vector<const CQB_VemoObject*> shapes;
    for (const auto& child : group.children) {
        if (child->GetKind() == kKindShape) {
            shapes.push_back(child.get());
        }
    }
    return shapes;
}

// The shapes of the group filled black on white at 300 dpi with a quarter-inch quiet zone, read
// by zbarimg; texts are left out.
std::string barcode_scan(const CQB_VemoObject& group, const std::string& png) {
    constexpr double kDpi = 300;
    constexpr double kPerInch = 96;
    return zbar_read_shapes(barcode_shapes(group), group.GetBounds(), kDpi / kPerInch,
                            kDpi / kPerInch, static_cast<int>(kDpi / 4), CAIRO_FILL_RULE_WINDING,
                            png);
}

// The corners of a closed sub-path (its closing node repeats the first).
std::size_t barcode_corners(const CQB_VemoSubPath& sub) {
    const std::size_t n = sub.nodes.size();
    if (sub.closed && n > 1 && sub.nodes[0]->x == sub.nodes[n - 1]->x &&
        sub.nodes[0]->y == sub.nodes[n - 1]->y) {
        return n - 1;
    }
    return n;
}

void barcode_choose(HWND dialog, int index) {
    const HWND list = GetDlgItem(dialog, BarcodeDialog::kKind);
    SendMessageW(list, CB_SETCURSEL, index, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(BarcodeDialog::kKind, CBN_SELCHANGE),
                 static_cast<LPARAM>(list.value));
}

// Typed over, then left as a person would.
void barcode_commit(HWND dialog, int item, const wchar_t* text) {
    SetWindowTextW(GetDlgItem(dialog, item), text);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, EN_KILLFOCUS),
                 static_cast<LPARAM>(GetDlgItem(dialog, item).value));
}

BarcodeDialog* barcode_dialog_of(HWND dialog) {
    return dynamic_cast<BarcodeDialog*>(CQB_Dialog::FromHandle(dialog));
}

bool barcode_item_visible(HWND dialog, int item) {
    return (GetWindowLongW(GetDlgItem(dialog, item), GWL_STYLE) & WS_VISIBLE) != 0;
}

// A w by h inch rectangle at x, y inches, not in any tree.
std::unique_ptr<CQB_VemoObject> barcode_rect(double x, double y, double w, double h) {
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kKindShape;
    shape->path_list.AddRectangle(x * 96, y * 96, (x + w) * 96, (y + h) * 96);
    shape->UpdateBounds();
    return shape;
}

TEST(ZintBarcode, KindsPickTheirSymbologiesAndCodesTheirTexts) {
    const int symbologies[] = {BARCODE_CODE39, BARCODE_CODE128, BARCODE_EANX, BARCODE_GS1_128,
                               BARCODE_UPCA,   BARCODE_UPCE,    BARCODE_CODE128, BARCODE_CODE128};
    const int kinds[] = {0, 1, 2, 3, 4, 5, 6, -1};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(CQB_ZintBarcode::SymbologyOfKind(kinds[i]), symbologies[i]) << kinds[i];
    }
    struct Case {
        int result;
        const wchar_t* text;
    };
    for (const Case& c : {Case{5, L"Too long"}, Case{6, L"Invalid data"},
                          Case{7, L"Invalid check"}, Case{8, L"Invalid option"},
                          Case{9, L"Encoding problem"}, Case{2, L"Failed to create code"},
                          Case{10, L"Failed to create code"}, Case{11, L"Failed to create code"}}) {
        EXPECT_EQ(std::wstring(CQB_ZintBarcode::ResultText(c.result)), c.text) << c.result;
    }
}

// Letters where only digits go are zint's invalid data; a path longer than zint's file name is
// refused before anything is written; two private files never share a name.
TEST(ZintBarcode, RefusesBadDataAndLongPathsAndEachRunHasItsOwnFile) {
    TempFolder folder;
    CQB_VemoBarcodeOptions options;
    options.output_path.SetPath(folder.wat("a.svg"));
    CQB_ZintBarcode encoder;
    struct Case {
        int kind;
        const wchar_t* data;
        int result;
    };
    for (const Case& c : {Case{2, L"12AB", 6}, Case{4, L"ABC", 6}, Case{1, L"ABC-123", 0}}) {
        options.kind = c.kind;
        options.data.Set(c.data);
        EXPECT_EQ(encoder.EncodeToFile(options), c.result == 0) << c.kind;
        EXPECT_EQ(encoder.GetResult(), c.result) << c.kind;
    }
    EXPECT_TRUE(folder.exists("a.svg"));

    std::string deep = folder.path();
    for (int i = 0; i < 3; ++i) {
        deep += "/" + std::string(90, 'd');
        std::filesystem::create_directory(deep);
    }
    EXPECT_TRUE(ui::make_private_barcode_file(deep).empty());
    options.output_path.SetPath(CQB_WString::FromUtf8((deep + "/b.svg").c_str()).ToStdWString());
    EXPECT_FALSE(encoder.EncodeToFile(options));
    EXPECT_EQ(std::wstring(CQB_ZintBarcode::ResultText(encoder.GetResult())),
              L"Failed to create code");
    EXPECT_TRUE(std::filesystem::is_empty(deep));

    // Two runs at once: each file holds its own symbol.
    const std::string first = ui::make_private_barcode_file(folder.path());
    const std::string second = ui::make_private_barcode_file(folder.path());
    ASSERT_FALSE(first.empty());
    ASSERT_NE(first, second);
    options.kind = 1;
    options.data.Set(L"A");
    options.output_path.SetPath(CQB_WString::FromUtf8(first.c_str()).ToStdWString());
    ASSERT_TRUE(encoder.EncodeToFile(options));
    options.data.Set(L"ABCDEFGHIJ");
    options.output_path.SetPath(CQB_WString::FromUtf8(second.c_str()).ToStdWString());
    ASSERT_TRUE(encoder.EncodeToFile(options));
    const auto short_code =
        ImportBarcodeSymbol(CQB_FilePath(CQB_WString::FromUtf8(first.c_str()).c_str()));
    const auto long_code =
        ImportBarcodeSymbol(CQB_FilePath(CQB_WString::FromUtf8(second.c_str()).c_str()));
    ASSERT_TRUE(short_code && long_code);
    EXPECT_LT(barcode_shapes(*short_code).size(), barcode_shapes(*long_code).size());
}

// Pairs with one left edge become one rectangle over both; a third with that edge starts anew.
TEST(ZintBarcode, BarsSharingALeftEdgeAreJoinedInPairs) {
    CQB_VemoObject group;
    group.kind = kKindGroup;
    for (const auto& r : {std::array<double, 4>{1, 1, 0.1, 0.5}, {2, 1, 0.2, 0.5},
                          {1, 1.6, 0.1, 0.4}, {1, 3, 0.3, 0.2}, {3, 0, 0.1, 1}}) {
        ASSERT_TRUE(group.AppendChild(barcode_rect(r[0], r[1], r[2], r[3]).release()));
    }
    group.UpdateBoundsFromChildren();
    EXPECT_EQ(MergeBarcodeBars(group), 1);
    const std::vector<const CQB_VemoObject*> shapes = barcode_shapes(group);
    ASSERT_EQ(shapes.size(), 4u);
    struct Box {
        double x1, y1, x2, y2;
    };
    const Box expected[] = {{1, 1, 1.1, 2.0}, {2, 1, 2.2, 1.5}, {1, 3, 1.3, 3.2}, {3, 0, 3.1, 1}};
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const tarnix::geometry::Box b = shapes[i]->GetBounds();
        EXPECT_NEAR(b.x1 / 96, expected[i].x1, 1e-9) << i;
        EXPECT_NEAR(b.y1 / 96, expected[i].y1, 1e-9) << i;
        EXPECT_NEAR(b.x2 / 96, expected[i].x2, 1e-9) << i;
        EXPECT_NEAR(b.y2 / 96, expected[i].y2, 1e-9) << i;
        ASSERT_EQ(shapes[i]->path_list.subPaths.size(), 1u) << i;
        EXPECT_EQ(barcode_corners(*shapes[i]->path_list.subPaths[0]), 4u) << i;
    }
}

class BarcodeDialogs : public MainWindowTest {
protected:
    CQB_VemoPage& page() { return *document_->current_page; }
    std::vector<std::string> history() {
        std::vector<std::string> names;
        const CQB_UndoManager& manager = document_->GetUndoManager();
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
        }
        return names;
    }
    std::vector<CQB_VemoObject*> placed() {
        std::vector<CQB_VemoObject*> all;
        for (const auto& child : page().GetRoot()->children) {
            all.push_back(child.get());
        }
        return all;
    }
    void run(UiHarness::Steps steps) {
        ui_.run_steps(std::move(steps));
        window_->OnCommand(kBarcodeCommand, nullptr);
    }
    // Answers the error box that the next action raises, keeping its text.
    void answer_error(std::wstring& text) {
        ui_.when_active([&text, this](HWND box) {
            text = message_box_text(box);
            ui_.click(GetDlgItem(box, IDOK));
        });
    }
};

TEST_F(BarcodeDialogs, OpensInTheDocumentUnitAndOkBeforeAnyPreviewPlacesNothing) {
    document_->units = CQB_VemoDocument::kMillimetres;
    std::wstring width, height, kind;
    bool open_after_ok = false;
    std::vector<bool> unused_shown;
    run({
        [&](HWND dialog) {
            width = window_text(GetDlgItem(dialog, BarcodeDialog::kWidth));
            height = window_text(GetDlgItem(dialog, BarcodeDialog::kHeight));
            kind = window_text(GetDlgItem(dialog, BarcodeDialog::kKind));
            for (int item : BarcodeDialog::kUnusedItems) {
                unused_shown.push_back(barcode_item_visible(dialog, item));
            }
            unused_shown.push_back(barcode_item_visible(dialog, BarcodeDialog::kData));
            ui_.click(GetDlgItem(dialog, IDOK));
        },
        [&](HWND dialog) {
            open_after_ok = barcode_dialog_of(dialog) != nullptr;
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    EXPECT_EQ(width.substr(0, 6), L"38.100");
    EXPECT_EQ(height.substr(0, 6), L"12.700");
    EXPECT_EQ(kind, L"Code 128");
    EXPECT_EQ(unused_shown, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_TRUE(open_after_ok);
    EXPECT_TRUE(placed().empty());
    EXPECT_TRUE(history().empty());
}

// Code 128 previewed and placed: one group of closed four-node rectangles in one step; a width
// of 3 inches leaves the symbol as it was, and the bars are the 1 inch entered.
TEST_F(BarcodeDialogs, PlacesTheGroupOfRectangleBarsAtTheEnteredHeight) {
    document_->units = CQB_VemoDocument::kInches;
    std::wstring shown;
    double narrow_width = 0, wide_width = 0;
    run({
        [&](HWND dialog) {
            SetWindowTextW(GetDlgItem(dialog, BarcodeDialog::kData), L"ABC-123");
            ui_.click(GetDlgItem(dialog, BarcodeDialog::kUpdatePreview));
        },
        [&](HWND dialog) {
            if (const BarcodeDialog* d = barcode_dialog_of(dialog); d && d->PreviewGroup()) {
                double h = 0;
                d->PreviewGroup()->GetSize(&narrow_width, &h);
            }
            barcode_commit(dialog, BarcodeDialog::kWidth, L"3");
            barcode_commit(dialog, BarcodeDialog::kHeight, L"1");
            shown = window_text(GetDlgItem(dialog, BarcodeDialog::kHeight));
            ui_.click(GetDlgItem(dialog, BarcodeDialog::kUpdatePreview));
        },
        [&](HWND dialog) {
            if (const BarcodeDialog* d = barcode_dialog_of(dialog); d && d->PreviewGroup()) {
                double h = 0;
                d->PreviewGroup()->GetSize(&wide_width, &h);
            }
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    EXPECT_EQ(shown.substr(0, 5), L"1.000");
    EXPECT_GT(narrow_width, 0);
    EXPECT_NEAR(wide_width, narrow_width, 1e-9) << "the entered width has no effect";
    const std::vector<CQB_VemoObject*> objects = placed();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->GetKind(), static_cast<std::uint32_t>(kKindGroup));
    EXPECT_EQ(history(), std::vector<std::string>{"Add shape"});
    EXPECT_EQ(page().selection.objects, std::vector<CQB_VemoObject*>{objects[0]});
    const std::vector<const CQB_VemoObject*> bars = barcode_shapes(*objects[0]);
    ASSERT_GT(bars.size(), 10u);
    for (const CQB_VemoObject* bar : bars) {
        ASSERT_EQ(bar->path_list.subPaths.size(), 1u);
        EXPECT_TRUE(bar->path_list.subPaths[0]->closed);
        EXPECT_EQ(barcode_corners(*bar->path_list.subPaths[0]), 4u);
        double w = 0, h = 0;
        bar->GetSize(&w, &h);
        EXPECT_NEAR(h, 1.0, 0.01);
    }
    ASSERT_TOOL("zbarimg", "zbar-tools");
    TempFolder folder;
    EXPECT_EQ(barcode_scan(*objects[0], folder.at("c128.png")), "ABC-123");
}

// Letters in a digits-only symbology: zint's invalid data in the error box, the preview as it
// was (empty), the dialog open. A temporary folder too deep for zint's file name: the failure
// box, and nothing written there.
TEST_F(BarcodeDialogs, EncoderErrorsAndALongTemporaryPathShowTheirBoxes) {
    TempFolder folder;
    std::string deep = folder.path();
    for (int i = 0; i < 3; ++i) {
        deep += "/" + std::string(90, 'e');
        std::filesystem::create_directory(deep);
    }
    std::wstring ean, upc, long_path;
    bool previewed = true, open = false;
    run({
        [&](HWND dialog) {
            barcode_choose(dialog, 2);
            SetWindowTextW(GetDlgItem(dialog, BarcodeDialog::kData), L"12AB");
            answer_error(ean);
            ui_.click(GetDlgItem(dialog, BarcodeDialog::kUpdatePreview));
        },
        [&](HWND dialog) {
            barcode_choose(dialog, 4);
            SetWindowTextW(GetDlgItem(dialog, BarcodeDialog::kData), L"ABC");
            answer_error(upc);
            ui_.click(GetDlgItem(dialog, IDOK));
        },
        [&](HWND dialog) {
            if (BarcodeDialog* d = barcode_dialog_of(dialog)) {
                previewed = d->PreviewGroup() != nullptr;
                open = true;
                d->SetTempFolder(deep);
            }
            barcode_choose(dialog, 1);
            answer_error(long_path);
            ui_.click(GetDlgItem(dialog, BarcodeDialog::kUpdatePreview));
        },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDCANCEL)); },
    });
    EXPECT_NE(ean.find(L"Invalid data"), std::wstring::npos) << ean;
    EXPECT_NE(upc.find(L"Invalid data"), std::wstring::npos) << upc;
    EXPECT_NE(long_path.find(L"Failed to create code"), std::wstring::npos) << long_path;
    EXPECT_FALSE(previewed);
    EXPECT_TRUE(open);
    EXPECT_TRUE(std::filesystem::is_empty(deep));
    EXPECT_TRUE(placed().empty());
    EXPECT_TRUE(history().empty());
}

// Each kind placed by OK straight after typing its data: the placed group reads back as the
// typed data (the check digit completed, UPC in its EAN-13 form).
TEST_F(BarcodeDialogs, EachKindsPlacedGroupReadsBackAsItsData) {
    ASSERT_TOOL("zbarimg", "zbar-tools");
    document_->units = CQB_VemoDocument::kInches;
    struct Case {
        int kind;
        const wchar_t* data;
        const char* read;
    };
    const Case cases[] = {
        {0, L"TARNIX", "TARNIX"},
        {1, L"ABC-123", "ABC-123"},
        {2, L"590123412345", "5901234123457"},
        {3, L"[01]09501101530003", "0109501101530003"},
        {4, L"01234567890", "0012345678905"},
        {5, L"0123456", "0012345000065"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::size_t before = placed().size();
        run({
            [&](HWND dialog) {
                barcode_choose(dialog, c.kind);
                SetWindowTextW(GetDlgItem(dialog, BarcodeDialog::kData), c.data);
            },
            [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDOK)); },
        });
        const std::vector<CQB_VemoObject*> objects = placed();
        ASSERT_EQ(objects.size(), before + 1);
        EXPECT_EQ(barcode_scan(*objects.back(), folder.at("kind" + std::to_string(c.kind) + ".png")),
                  c.read);
    }
}

// Only the data changed after a preview: OK rebuilds, so the placed code is what the box shows.
TEST_F(BarcodeDialogs, OkAfterOnlyTheDataChangedPlacesTheNewData) {
    ASSERT_TOOL("zbarimg", "zbar-tools");
    std::wstring previewed;
    run({
        [&](HWND dialog) {
            SetWindowTextW(GetDlgItem(dialog, BarcodeDialog::kData), L"ABC-123");
            ui_.click(GetDlgItem(dialog, BarcodeDialog::kUpdatePreview));
        },
        [&](HWND dialog) {
            if (const BarcodeDialog* d = barcode_dialog_of(dialog)) {
                previewed = d->PreviewData();
            }
            SetWindowTextW(GetDlgItem(dialog, BarcodeDialog::kData), L"XYZ-789");
        },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDOK)); },
    });
    EXPECT_EQ(previewed, L"ABC-123");
    const std::vector<CQB_VemoObject*> objects = placed();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(history(), std::vector<std::string>{"Add shape"});
    TempFolder folder;
    EXPECT_EQ(barcode_scan(*objects[0], folder.at("changed.png")), "XYZ-789");
}

}  // namespace
}  // namespace tarnix::test
