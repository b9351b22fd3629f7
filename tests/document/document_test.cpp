// The document: construction, media sizes, the cut area, orientation, the cutter origin, pages.
#include <unistd.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "tests/document/document_support.h"

namespace tarnix::test {
namespace {

class Document : public DocumentTest {};

CQB_VemoPage* add_page(CQB_VemoDocument& document) {
    document.pages.push_back(std::make_unique<CQB_VemoPage>(&document));
    return document.pages.back().get();
}

// A layer holding one rectangle, in inches.
CQB_VemoObject* add_layer(CQB_VemoPage& page, double x, double y, double w, double h) {
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kKindShape;
    const double u = kInternalUnitsPerInch;
    shape->path_list.AddRectangle(x * u, y * u, (x + w) * u, (y + h) * u);
    shape->UpdateBounds();
    layer->AdoptChild(std::move(shape));
    layer->UpdateBounds();
    CQB_VemoObject* raw = layer.get();
    page.GetRoot()->AdoptChild(std::move(layer));
    return raw;
}

TEST_F(Document, ANewDocumentHasTheDefaultsAndItsUndoFolder) {
    CQB_VemoDocument first;
    CQB_VemoDocument document;
    EXPECT_EQ(document.id, first.id + 1);
    EXPECT_STREQ(document.title.c_str(), L"Untitled");
    EXPECT_EQ(document.mat_width, 12000);
    EXPECT_EQ(document.mat_height, 12000);
    EXPECT_EQ(document.material_width, 12000);
    EXPECT_EQ(document.material_height, 12000);
    EXPECT_EQ(document.orientation, CQB_VemoDocument::kVertical);
    EXPECT_EQ(document.units, CQB_VemoDocument::kInches);
    EXPECT_DOUBLE_EQ(document.zoom, 1.0);
    EXPECT_EQ(document.tool_data.tool_kind, 0);
    EXPECT_EQ(document.next_page_id, 1);
    EXPECT_TRUE(document.pages.empty());
    EXPECT_EQ(document.current_page, nullptr);
    EXPECT_DOUBLE_EQ(document.cut_output.min_roll_inch, 3.0);
    EXPECT_DOUBLE_EQ(document.cut_right, 12.0);
    EXPECT_DOUBLE_EQ(document.cut_bottom, 12.0);
    const std::string folder =
        in_root(std::to_string(::getpid()) + "/" + std::to_string(document.id));
    EXPECT_TRUE(platform::is_directory(folder)) << folder;
    EXPECT_EQ(document.GetUndoManager().GetFolder().GetPathUtf8(), folder);
    EXPECT_EQ(document.autosave_path.GetPathUtf8(),
              temp_.at("cache/Holvane/_tarnix2/_vemoauto_") + std::to_string(::getpid()));
}

TEST_F(Document, MediaSizeSettersKeepBetweenOneInchAndTheLimits) {
    struct Case {
        std::int32_t width, height;
        bool ok;
        std::int32_t mat_width, mat_height;
    };
    const Case cases[] = {
        {999, 12000, false, 12000, 12000},          {1000, 1000, true, 1000, 1000},
        {1200001, 12000, false, 12000, 12000},      {12000, 1200001, false, 12000, 12000},
        {1200000, 1200000, true, 1200000, 1200000}, {12000, 999, false, 12000, 12000},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        document.material_width = 5000;
        EXPECT_EQ(document.SetMediaSizeThousandths(c.width, c.height), c.ok) << c.width;
        EXPECT_EQ(document.mat_width, c.mat_width);
        EXPECT_EQ(document.mat_height, c.mat_height);
        EXPECT_EQ(document.material_width, c.ok ? c.mat_width : 5000);
        EXPECT_EQ(document.material_height, c.mat_height);
    }
}

TEST_F(Document, MediaSizeFromInchesTruncatesAndRefusesWhatIsNotANumber) {
    struct Case {
        double width, height;
        bool ok;
        std::int32_t mat_width, mat_height;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {12.0004, 12.0, true, 12000, 12000}, {24.9999, 1.0, true, 24999, 1000},
        {0.9999, 12.0, false, 12000, 12000}, {1e300, 12.0, false, 12000, 12000},
        {nan, 12.0, false, 12000, 12000},    {-12.0, 12.0, false, 12000, 12000},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        document.mat_width = document.mat_height = 12000;
        EXPECT_EQ(document.SetMediaSize(c.width, c.height), c.ok) << c.width;
        EXPECT_EQ(document.mat_width, c.mat_width);
        EXPECT_EQ(document.mat_height, c.mat_height);
    }
}

TEST_F(Document, SwappedSettersTakeHeightFirst) {
    CQB_VemoDocument document;
    max_media_width = 20000;
    EXPECT_TRUE(document.SetMediaSizeThousandthsSwapped(24000, 12000));
    EXPECT_EQ(document.mat_width, 12000);
    EXPECT_EQ(document.mat_height, 24000);
    EXPECT_EQ(document.material_width, 12000);
    EXPECT_EQ(document.material_height, 24000);
    // The first value is held to the largest length, the second to the largest width.
    EXPECT_FALSE(document.SetMediaSizeThousandthsSwapped(12000, 24000));
    EXPECT_TRUE(document.SetMediaSizeSwapped(30.0, 12.5));
    EXPECT_EQ(document.mat_width, 12500);
    EXPECT_EQ(document.mat_height, 30000);
}

TEST_F(Document, MaterialSizeIsExchangedOnAVerticalDocument) {
    CQB_VemoDocument document;
    document.material_width = 12000;
    document.material_height = 24000;
    double w = 0;
    double h = 0;
    document.GetMaterialSize(&w, &h);
    EXPECT_DOUBLE_EQ(w, 24.0);
    EXPECT_DOUBLE_EQ(h, 12.0);
    document.orientation = CQB_VemoDocument::kHorizontal;
    document.GetMaterialSize(&w, &h);
    EXPECT_DOUBLE_EQ(w, 12.0);
    EXPECT_DOUBLE_EQ(h, 24.0);
}

TEST_F(Document, CutAreaLeavesTheCuttersMargins) {
    CQB_VemoDocument document;
    document.mat_width = 12600;
    document.mat_height = 24000;
    EXPECT_EQ(document.UpdateCutArea(), 13);
    EXPECT_DOUBLE_EQ(document.cut_left, 0);
    EXPECT_DOUBLE_EQ(document.cut_right, 12.6);
    EXPECT_DOUBLE_EQ(document.cut_top, 0);
    EXPECT_DOUBLE_EQ(document.cut_bottom, 24);

    use_cutter();
    queries_.margins = {0.5, 0.25, 0.3, 0.2};
    EXPECT_EQ(document.UpdateCutArea(), 13);
    EXPECT_DOUBLE_EQ(document.cut_left, 0.5);
    EXPECT_DOUBLE_EQ(document.cut_right, 12.35);
    EXPECT_DOUBLE_EQ(document.cut_top, 0.3);
    EXPECT_DOUBLE_EQ(document.cut_bottom, 23.8);
}

TEST_F(Document, OrientationToTheSameValueOnlyRecomputesTheCutArea) {
    CQB_VemoDocument document;
    CQB_VemoPage* page = add_page(document);
    CQB_VemoObject* layer = add_layer(*page, 1, 2, 3, 4);
    use_cutter();
    int layout = 0;
    queries_.layout = reinterpret_cast<CQB_VemoRegMarksBase*>(&layout);
    queries_.margins = {0.5, 0.5, 0.5, 0.5};
    document.SetOrientation(CQB_VemoDocument::kVertical, true);
    EXPECT_EQ(document.orientation, CQB_VemoDocument::kVertical);
    EXPECT_DOUBLE_EQ(document.cut_left, 0.5);
    EXPECT_DOUBLE_EQ(document.cut_right, 11.5);
    EXPECT_EQ(queries_.changed_marks, 0);
    double x = 0;
    double y = 0;
    layer->GetPosition(&x, &y);
    EXPECT_NEAR(x, 1, 1e-9);
    EXPECT_NEAR(y, 2, 1e-9);
}

TEST_F(Document, TurningTheMatTurnsTheLayers) {
    CQB_VemoDocument document;
    CQB_VemoPage* page = add_page(document);
    CQB_VemoObject* layer = add_layer(*page, 1, 2, 3, 4);
    use_cutter();
    int layout = 0;
    queries_.layout = reinterpret_cast<CQB_VemoRegMarksBase*>(&layout);

    document.SetOrientation(CQB_VemoDocument::kHorizontal, true);
    EXPECT_EQ(document.orientation, CQB_VemoDocument::kHorizontal);
    EXPECT_EQ(queries_.changed_marks, 1);
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    layer->GetPosition(&x, &y);
    layer->GetSize(&w, &h);
    EXPECT_NEAR(x, 2, 1e-6);
    EXPECT_NEAR(y, 8, 1e-6);
    EXPECT_NEAR(w, 4, 1e-6);
    EXPECT_NEAR(h, 3, 1e-6);

    CQB_VemoDocument second;
    CQB_VemoObject* other = add_layer(*add_page(second), 1, 2, 3, 4);
    second.orientation = CQB_VemoDocument::kHorizontal;
    second.SetOrientation(CQB_VemoDocument::kVertical, true);
    EXPECT_EQ(queries_.changed_marks, 2);
    other->GetPosition(&x, &y);
    EXPECT_NEAR(x, 6, 1e-6);
    EXPECT_NEAR(y, 1, 1e-6);

    // Without rotation only the orientation changes.
    CQB_VemoDocument third;
    CQB_VemoObject* still = add_layer(*add_page(third), 1, 2, 3, 4);
    third.SetOrientation(CQB_VemoDocument::kHorizontal, false);
    still->GetPosition(&x, &y);
    EXPECT_NEAR(x, 1, 1e-9);
    EXPECT_NEAR(y, 2, 1e-9);
}

TEST_F(Document, CutterOriginFollowsTheCornerAndOrientation) {
    struct Case {
        int corner;
        std::int32_t orientation;
        double x, y;
    };
    const Case cases[] = {
        {0, 0, 0, 24}, {1, 0, 0, 0},  {2, 0, 12, 24}, {3, 0, 12, 0}, {0, 1, 0, 0},
        {1, 1, 24, 0}, {2, 1, 0, 12}, {3, 1, 24, 12}, {7, 0, 0, 0},  {7, 1, 0, 0},
    };
    CQB_VemoDocument document;
    document.mat_width = 12000;
    document.mat_height = 24000;
    double x = -1;
    double y = -1;
    document.GetCutterOrigin(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    use_cutter();
    for (const Case& c : cases) {
        queries_.corner = c.corner;
        document.orientation = c.orientation;
        document.GetCutterOrigin(&x, &y);
        EXPECT_DOUBLE_EQ(x, c.x) << c.corner << " " << c.orientation;
        EXPECT_DOUBLE_EQ(y, c.y) << c.corner << " " << c.orientation;
    }
}

TEST_F(Document, DeletingAPageMakesThePageBeforeItCurrent) {
    struct Case {
        std::int32_t index;
        bool ok;
        std::vector<std::uint32_t> ids_left;
        std::uint32_t current;  // 0 for none
    };
    const Case cases[] = {
        {0, true, {2, 3}, 2},      {2, true, {1, 2}, 2},     {1, true, {1, 3}, 1},
        {-1, false, {1, 2, 3}, 3}, {3, false, {1, 2, 3}, 3},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        for (int i = 0; i < 3; ++i) {
            document.current_page = add_page(document);
        }
        g_change_counter = 0;
        EXPECT_EQ(document.DeletePageAt(c.index), c.ok) << c.index;
        EXPECT_EQ(g_change_counter, c.ok ? 1u : 0u);
        std::vector<std::uint32_t> ids;
        for (const auto& page : document.pages) {
            ids.push_back(page->id);
        }
        EXPECT_EQ(ids, c.ids_left) << c.index;
        ASSERT_NE(document.current_page, nullptr);
        EXPECT_EQ(document.current_page->id, c.current) << c.index;
    }
    CQB_VemoDocument single;
    single.current_page = add_page(single);
    EXPECT_TRUE(single.DeletePageAt(0));
    EXPECT_TRUE(single.pages.empty());
    EXPECT_EQ(single.current_page, nullptr);
}

TEST_F(Document, PagesAreFoundAndReplacedById) {
    CQB_VemoDocument document;
    add_page(document);
    CQB_VemoPage* second = add_page(document);
    document.current_page = second;
    EXPECT_EQ(document.GetCurrentPageIndex(), 1);
    EXPECT_EQ(document.FindPage(2), second);
    EXPECT_EQ(document.FindPage(9), nullptr);

    auto replacement = std::make_unique<CQB_VemoPage>(nullptr);
    CQB_VemoPage* raw = replacement.get();
    EXPECT_FALSE(document.ReplacePage(replacement, 9));
    EXPECT_EQ(replacement.get(), raw) << "a refused page stays the caller's";
    EXPECT_TRUE(document.ReplacePage(replacement, 2));
    EXPECT_EQ(replacement, nullptr);
    EXPECT_EQ(document.pages[1].get(), raw);
    EXPECT_EQ(document.current_page, raw);
    EXPECT_EQ(document.GetCurrentPageIndex(), 1);

    document.current_page = nullptr;
    EXPECT_EQ(document.GetCurrentPageIndex(), 0);
}

TEST_F(Document, MovePointerInVectorEndsBeforeTheTargetEntry) {
    struct Case {
        std::int32_t from, to;
        bool ok;
        std::string order;
    };
    const Case cases[] = {
        {0, 2, true, "BACD"},  {3, 1, true, "ADBC"}, {0, 4, true, "BCDA"},  {1, 1, false, "ABCD"},
        {5, 1, true, "ABCD"},  {2, 4, true, "ABDC"}, {-1, 2, true, "BACD"}, {1, 0, true, "BACD"},
        {0, 0, false, "ABCD"}, {2, 7, true, "ABDC"},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<char>> entries;
        for (char name : std::string("ABCD")) {
            entries.push_back(std::make_unique<char>(name));
        }
        EXPECT_EQ(MovePointerInVector(entries, c.from, c.to), c.ok) << c.from << "," << c.to;
        std::string order;
        for (const auto& entry : entries) {
            order += *entry;
        }
        EXPECT_EQ(order, c.order) << c.from << "," << c.to;
    }
}

TEST_F(Document, NewPagesTakeTheColourTableInTurnAndNumberedNames) {
    CQB_VemoDocument document;
    const std::uint32_t table[kPageColorTableSize] = {0x0000FF, 0x00FF00, 0xFF0000,
                                                      0x00FFFF, 0xFFFF00, 0x808080};
    std::copy(std::begin(table), std::end(table), g_page_color_table);
    std::vector<std::uint32_t> colours;
    for (int i = 1; i <= 7; ++i) {
        CQB_VemoPage* page = add_page(document);
        colours.push_back(page->color.ToColorRef());
        CQB_WString expected;
        expected.Format(L"Page %d", i);
        EXPECT_STREQ(page->name.c_str(), expected.c_str());
        EXPECT_EQ(page->id, static_cast<std::uint32_t>(i));
    }
    std::fill(std::begin(g_page_color_table), std::end(g_page_color_table), 0x00FFFFFFu);
    EXPECT_EQ(colours, (std::vector<std::uint32_t>{table[0], table[1], table[2], table[3], table[4],
                                                   table[5], table[0]}));
    EXPECT_EQ(document.next_page_number, 8);
    EXPECT_EQ(document.next_page_id, 8);
}

TEST_F(Document, ResetStartsANewDesignAndDeletesTheAutosaveFile) {
    CQB_VemoDocument document;
    add_page(document);
    document.current_page = document.pages[0].get();
    document.SetMediaSizeThousandths(24000, 12000);
    document.orientation = CQB_VemoDocument::kHorizontal;
    document.tool_data.tool_kind = 9;
    document.SetAutosavePath(document.GetUndoManager().GetFolder());
    const std::string autosave = document.autosave_path.GetPathUtf8();
    ASSERT_TRUE(document.autosave_path.WriteFile("a", 1, true));
    use_cutter();
    queries_.margins = {0.25, 0, 0.5, 0};
    document.Reset();
    EXPECT_FALSE(platform::path_exists(autosave));
    EXPECT_TRUE(document.pages.empty());
    EXPECT_EQ(document.current_page, nullptr);
    EXPECT_EQ(document.mat_width, 12000);
    EXPECT_EQ(document.orientation, CQB_VemoDocument::kVertical);
    EXPECT_EQ(document.tool_data.tool_kind, 0);
    EXPECT_EQ(document.next_page_id, 1);
    EXPECT_DOUBLE_EQ(document.insertion_x, 0.25);
    EXPECT_DOUBLE_EQ(document.insertion_y, 0.5);
}

TEST_F(Document, TitleComesFromTheFileName) {
    CQB_VemoDocument document;
    EXPECT_TRUE(document.SetPathAndTitle(CQB_FilePath(L"/home/u/Designs/Birthday card.plyx5")));
    EXPECT_STREQ(document.title.c_str(), L"Birthday card");
    EXPECT_EQ(document.file_path.Text(), L"/home/u/Designs/Birthday card.plyx5");
    document.ResetTitle();
    EXPECT_STREQ(document.title.c_str(), L"Untitled");
    EXPECT_TRUE(document.file_path.IsEmpty());
}

TEST_F(Document, DestroyingTheDocumentDeletesItsAutosaveFileAndLeavesTheUndoFolder) {
    std::string autosave;
    std::string folder;
    {
        CQB_VemoDocument document;
        document.SetAutosavePath(document.GetUndoManager().GetFolder());
        autosave = document.autosave_path.GetPathUtf8();
        folder = document.GetUndoManager().GetFolder().GetPathUtf8();
        ASSERT_TRUE(document.autosave_path.WriteFile("a", 1, true));
        document::set_current_document(&document);
    }
    EXPECT_FALSE(platform::path_exists(autosave));
    EXPECT_TRUE(platform::is_directory(folder));
    EXPECT_EQ(document::current_document(), nullptr);
}

}  // namespace
}  // namespace tarnix::test
