// The cut job list: preparing a page, tiling, run counts, the layout of copies, and job building
// by the standard, material, colour and colour-and-material kinds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cutting/catalogue/cutter_settings.h"
#include "cutting/jobs/cut_job.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/doc/document.h"
#include "document/fills/pen.h"
#include "document/page/tiling.h"
#include "tests/cutting/jobs/job_fixtures.h"

namespace {

using J = CQB_VemoCutJob;
using P = CQB_VemoCutMaterialPreset;
using List = CQB_VemoCutJobList;
using ObjectVector = std::vector<CQB_VemoObject*>;
using tarnix::geometry::Box;
using tarnix::test::ActiveCutter;
using tarnix::test::box;
using tarnix::test::Objects;
using tarnix::test::rgb;

std::vector<std::wstring> list_names_of(const List& list) {
    std::vector<std::wstring> names;
    for (const auto& job : list.jobs) {
        names.emplace_back(job->name.c_str());
    }
    return names;
}

bool wide_ends_with(const std::wstring& text, const std::wstring& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A job named "J" over one object of the box.
J* boxed_job(List& list, Objects& o, const Box& bounds, const wchar_t* name = L"J") {
    CQB_VemoObject* object = o.add();
    object->path_list.AddRectangle(bounds.x1, bounds.y1, bounds.x2, bounds.y2);
    object->UpdateBoundsFromPaths();
    auto job = std::make_unique<J>(J::kToolCut);
    job->objects = {object};
    job->name.Set(name);
    return list.AddJob(std::move(job));
}

// ---- Stage 1 and 3 -----------------------------------------------------------------------

TEST(CutJobList, PreparingTakesTheMatSizeTurnedAndTheOrientation) {
    CQB_VemoDocument document;
    document.mat_width = 12000;
    document.mat_height = 24000;
    document.orientation = CQB_VemoDocument::kHorizontal;
    List list;
    EXPECT_TRUE(list.PrepareCutObjectsForDocument(&document, nullptr, {}));
    EXPECT_EQ(list.material_width, 24.0);
    EXPECT_EQ(list.material_height, 12.0);
    EXPECT_EQ(list.rotated, 1);
    document.orientation = CQB_VemoDocument::kVertical;
    list.PrepareCutObjectsForDocument(&document, nullptr, {});
    EXPECT_EQ(list.rotated, 0);
}

TEST(CutJobList, StartsWithItsDefaults) {
    List list;
    EXPECT_EQ(list.material_width, 1.0);
    EXPECT_EQ(list.copies_across, 1);
    EXPECT_EQ(list.spacing_down, 0.1);
    EXPECT_EQ(list.GetFilePath(), nullptr);
    EXPECT_TRUE(list.jobs.empty());
}

class Tiling : public ::testing::Test {
protected:
    void SetUp() override {
        tiling.AddTile(0, 0, 100, 100);
        tiling.AddTile(100, 0, 200, 100);
        tiling.AddTile(200, 0, 300, 100);
    }
    CQB_VemoTilingSettings tiling;
    Objects o;
    List list;
};

TEST_F(Tiling, AJobAcrossTwoSelectedTilesBecomesTwoTileJobs) {
    J* job = boxed_job(list, o, box(50, 10, 150, 20));
    job->flags = J::kColorJob;
    job->tool_data.speed = 9;
    list.SplitIntoTiles(tiling);
    ASSERT_EQ(list_names_of(list), (std::vector<std::wstring>{L"J Tile 1", L"J Tile 2"}));
    EXPECT_EQ(list.jobs[0]->tile_rect, (std::array<std::int32_t, 4>{0, 0, 100, 100}));
    EXPECT_EQ(list.jobs[1]->tile_rect, (std::array<std::int32_t, 4>{100, 0, 200, 100}));
    for (const auto& tiled : list.jobs) {
        EXPECT_EQ(tiled->tile, 1);
        EXPECT_EQ(tiled->flags, J::kColorJob);
        EXPECT_EQ(tiled->tool_data.speed, 9);
        EXPECT_EQ(tiled->list, &list);
    }
    std::int32_t rect[4];
    list.GetPixelBounds(rect);
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{0, 0, 200, 100}));
}

TEST_F(Tiling, EachTileJobCutsOnlyItsPieces) {
    J* job = boxed_job(list, o, box(50, 10, 150, 20));
    CQB_VemoObject* across = job->objects[0];
    CQB_VemoObject* inside = o.add();
    inside->path_list.AddRectangle(10, 10, 20, 20);
    inside->UpdateBoundsFromPaths();
    job->objects.push_back(inside);
    list.SplitIntoTiles(tiling);
    ASSERT_EQ(list.jobs.size(), 2u);
    EXPECT_EQ(list.jobs[0]->objects, (ObjectVector{across, inside}));
    EXPECT_EQ(list.jobs[1]->objects, ObjectVector{across}) << "the object outside tile 2 is left out";
    for (const auto& tiled : list.jobs) {
        std::vector<CQB_VemoObject*> out;
        tiled->BuildCutObjects(out, 0);
        ASSERT_FALSE(out.empty());
        EXPECT_NE(out[0], across) << "a cropped piece, not the whole object";
        const Box& piece = out[0]->GetBounds();
        EXPECT_GE(piece.x1, tiled->tile_rect[0] - 1e-6);
        EXPECT_LE(piece.x2, tiled->tile_rect[2] + 1e-6);
    }
}

TEST_F(Tiling, TileNumbersCountUnselectedTilesToo) {
    tiling.tiles[0]->active = false;
    boxed_job(list, o, box(150, 10, 250, 20));
    list.SplitIntoTiles(tiling);
    EXPECT_EQ(list_names_of(list), (std::vector<std::wstring>{L"J Tile 2", L"J Tile 3"}));
}

TEST_F(Tiling, AJobOutsideEverySelectedTileIsGoneWhenOthersTiled) {
    boxed_job(list, o, box(10, 10, 20, 20), L"In");
    boxed_job(list, o, box(1000, 1000, 1010, 1010), L"Out");
    list.SplitIntoTiles(tiling);
    EXPECT_EQ(list_names_of(list), (std::vector<std::wstring>{L"In Tile 1"}));
}

TEST_F(Tiling, EdgesMeetInclusivelyAndOverlapGrowsTheTile) {
    tiling.tiles[1]->active = false;
    tiling.tiles[2]->active = false;
    boxed_job(list, o, box(100, 10, 150, 20));
    list.SplitIntoTiles(tiling);
    ASSERT_EQ(list_names_of(list), (std::vector<std::wstring>{L"J Tile 1"}));

    List grown;
    tiling.col_overlap = true;
    tiling.col_overlap_inch = 0.5;
    boxed_job(grown, o, box(140, 10, 150, 20));
    grown.SplitIntoTiles(tiling);
    ASSERT_EQ(grown.jobs.size(), 1u);
    EXPECT_EQ(grown.jobs[0]->tile_rect, (std::array<std::int32_t, 4>{-48, 0, 148, 100}));
}

TEST_F(Tiling, NoTileJobLeavesTheJobsAsTheyWere) {
    J* job = boxed_job(list, o, box(1000, 1000, 1010, 1010));
    list.SplitIntoTiles(tiling);
    ASSERT_EQ(list.jobs.size(), 1u);
    EXPECT_EQ(list.jobs[0].get(), job);
    EXPECT_STREQ(job->name.c_str(), L"J");
}

TEST(CutJobList, CountJobRunsFollowsColoursTilesAndJoins) {
    struct JobShape {
        std::uint32_t flags;
        CQB_Color colour;
        std::uint8_t tile;
    };
    const CQB_Color red = rgb(1, 0, 0);
    const CQB_Color blue = rgb(0, 0, 1);
    struct Case {
        const char* what;
        std::vector<JobShape> jobs;
        int runs;
    };
    const std::vector<Case> cases = {
        {"red, red, blue", {{1, red, 0}, {1, red, 0}, {1, blue, 0}}, 2},
        {"red, red tile, red", {{1, red, 0}, {1, red, 1}, {1, red, 0}}, 2},
        {"red, plain, red", {{1, red, 0}, {0, red, 0}, {1, red, 0}}, 2},
        {"joined, joined, plain", {{8, red, 0}, {8, red, 0}, {0, red, 0}}, 2},
        {"none", {}, 0},
    };
    for (const Case& c : cases) {
        List list;
        for (const JobShape& s : c.jobs) {
            auto job = std::make_unique<J>(J::kToolCut);
            job->flags = s.flags;
            job->color = s.colour;
            job->tile = s.tile;
            list.AddJob(std::move(job));
        }
        EXPECT_EQ(list.CountJobRuns(), c.runs) << c.what;
    }
}

TEST(CutJobList, LayoutSizeAndFittedCopies) {
    Objects o;
    List list;
    CQB_VemoObject* object = o.filled(rgb(1, 0, 0));
    list.color_groups.AddObject(object, false);
    // Internal units, 96 an inch: 2 x 1 in, laid out in inches with 0.1 in spacing.
    object->bounds = box(0, 0, 192, 96);
    list.copies_across = 3;
    list.copies_down = 2;
    double w = 0;
    double h = 0;
    list.ComputeLayoutSize(&w, &h);
    EXPECT_NEAR(w, 6.3, 1e-9);
    EXPECT_NEAR(h, 2.2, 1e-9);
    list.rotated = 1;
    list.ComputeLayoutSize(&w, &h);
    EXPECT_NEAR(w, 3.3, 1e-9);
    EXPECT_NEAR(h, 4.2, 1e-9);

    // Fitting works in inches too.
    list.rotated = 0;
    list.material_width = 12;
    list.material_height = 12;
    list.FitCopiesToMaterial();
    EXPECT_EQ(list.copies_across, 5);
    EXPECT_EQ(list.copies_down, 10);
    // The device lays out at most 1000 a side, and a material too small still holds one.
    list.material_width = 1e9;
    list.material_height = 0.5;
    list.FitCopiesToMaterial();
    EXPECT_EQ(list.copies_across, 1000);
    EXPECT_EQ(list.copies_down, 1);

    // Nothing to lay out and no spacing must not divide by zero.
    List empty;
    empty.spacing_across = 0;
    empty.spacing_down = 0;
    empty.FitCopiesToMaterial();
    EXPECT_EQ(empty.copies_across, 1);
    EXPECT_EQ(empty.copies_down, 1);
}

TEST(CutJobList, HasCutObjectsHonoursSelectedOnly) {
    Objects o;
    List list;
    boxed_job(list, o, box(0, 0, 5, 5));
    EXPECT_TRUE(list.HasCutObjects());
    list.selected_only = 1;
    EXPECT_FALSE(list.HasCutObjects());
    List none;
    EXPECT_FALSE(none.HasCutObjects());
}

TEST(CutJobList, NeighboursAndBounds) {
    Objects o;
    List list;
    J* a = boxed_job(list, o, box(0, 0, 5, 5));
    J* b = boxed_job(list, o, box(10, 10, 20, 30));
    EXPECT_EQ(list.GetNextJob(a), b);
    EXPECT_EQ(list.GetPreviousJob(b), a);
    EXPECT_EQ(list.GetNextJob(b), nullptr);
    Box all;
    ASSERT_TRUE(list.GetBounds(all));
    EXPECT_EQ(all, box(0, 0, 20, 30));
    list.DeleteJobs();
    EXPECT_FALSE(list.GetBounds(all));
}

// ---- Job building -----------------------------------------------------------------------

class Building : public ::testing::Test {
protected:
    void holders(int count, bool second_is_pen = true) {
        CQB_VemoCutterSettings* model = active.cutter.GetModelSettings();
        model->tool_count = count;
        model->GetToolDataManager().BuildToolData();
        if (!second_is_pen) {
            model->GetToolDataManager().SetHolderKind(1, 0);
        }
    }
    // Groups the objects as stage 1 does, numbered in the given order.
    void prepare(const ObjectVector& objects) {
        int order = 0;
        for (CQB_VemoObject* object : objects) {
            object->order = order++;
            list.color_groups.all_objects.push_back(object);
            list.color_groups.AddObject(object, false);
        }
        list.color_groups.AppendKeyCutObjects();
        for (CQB_VemoObject* object : objects) {
            list.material_groups.AddObject(object, nullptr);
        }
        list.material_groups.MoveDrawPresetsFirst();
        list.material_groups.AppendKeyCutObjects();
    }
    CQB_VemoObject* with_preset(CQB_VemoObject* object, const wchar_t* name,
                                std::int32_t kind = P::kKindCut) {
        P preset(name, 10, 20, kind);
        object->SetMaterialPreset(&preset);
        return object;
    }
    int build(int colour_mode, bool presets) {
        CQB_VemoCutJobOptions options;
        options.color_job_mode = colour_mode;
        options.material_presets_on = presets ? 1 : 0;
        return list.BuildJobs(options, &active.cutter);
    }

    ActiveCutter active;
    Objects o;
    List list;
};

TEST_F(Building, NoEnabledColourGroupKeepsThePreviousJobs) {
    holders(1);
    prepare({o.filled(rgb(1, 0, 0)), o.filled(rgb(0, 0, 1))});
    for (auto& group : list.color_groups.groups) {
        group->enabled = 0;
    }
    J* earlier = list.AddJob(std::make_unique<J>(J::kToolCut));
    EXPECT_EQ(build(0, false), 0);
    ASSERT_EQ(list.jobs.size(), 1u);
    EXPECT_EQ(list.jobs[0].get(), earlier);
}

TEST_F(Building, StandardKindSplitsByHolderAndMergesWithFlag16) {
    holders(2, false);
    CQB_VemoObject* t0 = o.filled(rgb(1, 0, 0));
    CQB_VemoObject* t1 = o.filled(rgb(1, 0, 0));
    CQB_VemoObject* t2 = o.filled(rgb(1, 0, 0));
    t1->SetTool(1);
    t2->SetTool(2);
    prepare({t0, t1, t2});
    list.cutter = &active.cutter;
    list.BuildStandardJobs();
    ASSERT_EQ(list.holder0_jobs.size(), 1u);
    ASSERT_EQ(list.holder1_jobs.size(), 1u);
    EXPECT_EQ(list.holder0_jobs[0]->objects, (ObjectVector{t0, t2}));
    EXPECT_EQ(list.holder1_jobs[0]->objects, (ObjectVector{t1}));
    list.DeleteJobs();

    ASSERT_EQ(build(0, false), 1);
    EXPECT_EQ(list.jobs[0]->flags, J::kBothHolders);
    EXPECT_EQ(list.jobs[0]->objects, (ObjectVector{t0, t1, t2}));
    EXPECT_EQ(list.all_tool_data.size(), 4u);
    EXPECT_TRUE(list.holder0_jobs.empty());
    EXPECT_TRUE(list.holder1_jobs.empty());
}

TEST_F(Building, ColourKindMakesOneJobPerGroupInGroupOrder) {
    holders(1);
    prepare({o.filled(rgb(1, 0, 0)), o.filled(rgb(0, 1, 0)), o.filled(rgb(0, 0, 1))});
    ASSERT_EQ(build(1, false), 3);
    EXPECT_EQ(list_names_of(list),
              (std::vector<std::wstring>{L" Color #FF0000", L" Color #00FF00", L" Color #0000FF"}));
    EXPECT_EQ(list.jobs[0]->flags, J::kColorJob);
    EXPECT_EQ(list.color_mode, 1);
    EXPECT_EQ(list.material_mode, 0);
}

TEST_F(Building, ColourKindSendsToolNumbersBeyondTheHoldersToHolder0) {
    holders(2, false);
    CQB_VemoObject* far = o.filled(rgb(1, 0, 0));
    far->SetTool(5);
    prepare({far});
    ASSERT_EQ(build(1, false), 1);
    EXPECT_EQ(list.jobs[0]->objects, ObjectVector{far});
}

TEST_F(Building, MaterialKindPutsDrawPresetsFirstThenNamesIgnoringCase) {
    holders(1);
    prepare({with_preset(o.filled(rgb(1, 0, 0)), L"b"), with_preset(o.filled(rgb(1, 0, 0)), L"A"),
             with_preset(o.filled(rgb(1, 0, 0)), L"Pen", P::kKindDraw)});
    ASSERT_EQ(build(0, true), 3);
    EXPECT_EQ(list_names_of(list), (std::vector<std::wstring>{L"Pen", L"A", L"b"}));
    EXPECT_EQ(list.jobs[0]->tool_kind, J::kToolDraw);
    EXPECT_EQ(list.jobs[1]->flags, J::kMaterialJob);
}

TEST_F(Building, MaterialKindNamesTheCustomAndImageEntries) {
    holders(1);
    CQB_VemoObject* draw = o.filled(rgb(1, 0, 0));
    draw->SetCutDrawType(kDraw);
    prepare({o.filled(rgb(1, 0, 0)), draw, o.image()});
    build(0, true);
    std::vector<std::wstring> names = list_names_of(list);
    auto has = [&names](const wchar_t* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_TRUE(has(L"< Custom Cut Preset >"));
    // Without a pen-set list the draw object has no pen to be filed under; it stays.
    EXPECT_TRUE(has(L"< Custom Draw Preset >"));
    EXPECT_TRUE(has(L"< Default >"));
}

TEST_F(Building, ColourAndMaterialRunColourByColourThenPreset) {
    holders(1);
    prepare({with_preset(o.filled(rgb(1, 0, 0)), L"A"), with_preset(o.filled(rgb(1, 0, 0)), L"B"),
             with_preset(o.filled(rgb(0, 0, 1)), L"A")});
    ASSERT_EQ(build(1, true), 3);
    const std::vector<std::wstring> names = list_names_of(list);
    EXPECT_TRUE(wide_ends_with(names[0], L"#FF0000_A"))
        << std::string(names[0].begin(), names[0].end());
    EXPECT_TRUE(wide_ends_with(names[1], L"#FF0000_B"));
    EXPECT_TRUE(wide_ends_with(names[2], L"#0000FF_A"));
    EXPECT_EQ(list.jobs[0]->flags, J::kColorJob | J::kMaterialJob);
}

TEST_F(Building, PenColourPromptSplitsADrawJobByPen) {
    holders(1);
    CQB_VemoPen pen3;
    pen3.pen_id = 3;
    CQB_VemoPen pen1;
    pen1.pen_id = 1;
    CQB_VemoObject* a = with_preset(o.stroked(rgb(1, 0, 0)), L"Pen", P::kKindDraw);
    CQB_VemoObject* b = with_preset(o.stroked(rgb(1, 0, 0)), L"Pen", P::kKindDraw);
    a->SetCutDrawType(kDraw);
    b->SetCutDrawType(kDraw);
    a->SetPen(&pen3);
    b->SetPen(&pen1);
    prepare({a, b});
    ASSERT_EQ(build(0, true), 2);
    ASSERT_NE(list.jobs[0]->pen, nullptr);
    EXPECT_EQ(list.jobs[0]->pen->pen_id, 1);
    EXPECT_EQ(list.jobs[0]->objects, ObjectVector{b});
    EXPECT_EQ(list.jobs[1]->pen->pen_id, 3);
    EXPECT_STREQ(list.jobs[0]->name.c_str(), L"Pen");
    EXPECT_EQ(list.jobs[0]->flags, J::kMaterialJob);
}

TEST_F(Building, ASingleCutHolderDropsDrawObjects) {
    holders(1);
    CQB_VemoObject* cut = o.filled(rgb(1, 0, 0));
    CQB_VemoObject* draw = o.filled(rgb(1, 0, 0));
    draw->SetCutDrawType(kDraw);
    CQB_VemoPen pen;
    draw->SetPen(&pen);
    prepare({cut, draw});
    ASSERT_EQ(build(0, false), 1);
    EXPECT_EQ(list.jobs[0]->objects, ObjectVector{cut});
    EXPECT_EQ(list.jobs[0]->pen, nullptr) << "no pen job was split off";
}

TEST_F(Building, AKeyCutObjectIsListedOnce) {
    holders(1);
    CQB_VemoObject* key = o.filled(rgb(0, 1, 0));
    key->SetCutDrawType(kColorLayerKeyCut);
    CQB_VemoObject* red = o.filled(rgb(1, 0, 0));
    CQB_VemoObject* blue = o.filled(rgb(0, 0, 1));
    prepare({red, blue, key});
    ASSERT_EQ(build(0, false), 1);
    EXPECT_EQ(list.jobs[0]->objects, (ObjectVector{red, blue, key}));
}

TEST_F(Building, TheSamePageBuildsTheSameJobsEveryTime) {
    holders(1);
    ObjectVector objects;
    for (int i = 0; i < 12; ++i) {
        objects.push_back(o.filled(rgb(i % 3 == 0 ? 1 : 0, i % 3 == 1 ? 1 : 0, 0)));
    }
    // Numbered against the order of creation, so storage order would give another answer.
    ObjectVector numbered(objects.rbegin(), objects.rend());
    prepare(numbered);
    std::vector<ObjectVector> first;
    for (int run = 0; run < 20; ++run) {
        for (int colour_mode : {0, 1}) {
            build(colour_mode, false);
            if (run == 0 && colour_mode == 0) {
                ASSERT_EQ(list.jobs.size(), 1u);
                EXPECT_EQ(list.jobs[0]->objects, numbered);
            }
        }
        std::vector<ObjectVector> now;
        for (const auto& job : list.jobs) {
            now.push_back(job->objects);
        }
        if (run == 0) {
            first = now;
        }
        EXPECT_EQ(now, first) << run;
    }
}

TEST_F(Building, AMaterialJobsCutObjectsTakeTheirSlotAndPreset) {
    holders(2, false);
    CQB_VemoCutMaterialPreset* card = active.add_preset(L"Card", 7, 70);
    ASSERT_NE(card, nullptr);
    CQB_VemoObject* first = o.filled(rgb(1, 0, 0));
    CQB_VemoObject* second = o.filled(rgb(1, 0, 0));
    first->SetMaterialPreset(card);
    second->SetMaterialPreset(card);
    second->SetTool(1);
    list.cutter = &active.cutter;
    J* job = list.AddJob(std::make_unique<J>(J::kToolCut));
    job->flags = J::kMaterialJob;
    job->objects = {first, second};
    job->tool_data.speed = 3;
    job->tool_data.pressure = 1;
    job->second_tool_data.speed = 4;
    job->tool_data.passes = 2;
    job->second_tool_data.passes = 5;
    std::vector<CQB_VemoObject*> out;
    job->BuildCutObjects(out, J::kBuildWithToolData);
    auto data_of = [](const CQB_VemoObject* object) {
        return dynamic_cast<CQB_VemoCutterSettingsToolData*>(object->GetToolData());
    };
    ASSERT_NE(data_of(first), nullptr);
    ASSERT_NE(data_of(second), nullptr);
    EXPECT_EQ(data_of(first)->speed, 7) << "the cutter's Card preset applied";
    EXPECT_EQ(data_of(first)->pressure, 70);
    EXPECT_EQ(data_of(first)->passes, 2) << "the first slot";
    EXPECT_EQ(data_of(second)->passes, 5) << "the second slot for tool number 1";
    EXPECT_EQ(data_of(second)->speed, 7);
    EXPECT_EQ(data_of(second)->pressure, 70);
    EXPECT_EQ(data_of(second)->GetOwner(), active.cutter.GetModelSettings());
    EXPECT_NE(data_of(first), &job->tool_data);
}

}  // namespace
