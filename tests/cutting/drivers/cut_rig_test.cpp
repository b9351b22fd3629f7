// The cut rig's ports: the same five-point job through the recording transport, a
// pseudo-terminal, the output file and the gated transport.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "cutting/jobs/cut_object_processor.h"
#include "tests/support/cut_document.h"
#include "tests/support/cut_rig.h"

namespace tarnix::test {
namespace {

// The HP-GL driver's stream for the five-point path (worked by hand in the driver's tests).
const std::string kFivePoints =
    "IN;PA;PU;U1016,1016 D2032,1016 D2032,2032 D1016,2032 D1016,3048 U0,0 !PG;";

TEST(CutRig, EveryPortTakesTheSameStream) {
    for (CutPort port : {CutPort::Recording, CutPort::PseudoTerminal, CutPort::File}) {
        CutRig rig;
        CQB_VemoCutJob* job = rig.add_job(five_points());
        auto driver = rig.driver(port);
        if (port == CutPort::PseudoTerminal) {
            ASSERT_TRUE(rig.pty != nullptr && rig.pty->ok);
        }
        ASSERT_TRUE(rig.run(*driver, job)) << static_cast<int>(port);
        EXPECT_EQ(driver->errorCode, 0) << static_cast<int>(port);
        const std::string got = rig.received();
        EXPECT_EQ(got.rfind("IN;PA;PU;", 0), 0u) << got;
        ASSERT_GE(got.size(), 4u);
        EXPECT_EQ(got.substr(got.size() - 4), "!PG;") << got;
        EXPECT_EQ(got, kFivePoints) << static_cast<int>(port);
    }
}

TEST(CutRig, TheFileHoldsWhatTheRecordingTransportWasGiven) {
    std::string recorded;
    std::size_t writes = 0;
    {
        CutRig rig;
        CQB_VemoCutJob* job = rig.add_job(five_points());
        auto driver = rig.driver(CutPort::Recording);
        ASSERT_TRUE(rig.run(*driver, job));
        recorded = rig.received();
        writes = rig.wire.writes.size();
    }
    CutRig rig;
    CQB_VemoCutJob* job = rig.add_job(five_points());
    auto driver = rig.driver(CutPort::File);
    ASSERT_TRUE(rig.run(*driver, job));
    EXPECT_GT(writes, 0u);
    EXPECT_TRUE(rig.wire.writes.empty());
    EXPECT_EQ(rig.received(), recorded);
}

TEST(CutRig, AGatedWriteWaitsForTheTest) {
    CutRig rig;
    CQB_VemoCutJob* job = rig.add_job(five_points());
    auto driver = rig.driver(CutPort::Gated);
    std::atomic<bool> finished{false};
    bool ok = false;
    std::thread worker([&] {
        rig.model->cut_document = &rig.document;
        rig.model->cut_job = job;
        rig.model->cut_job_list = &rig.list;
        ok = driver->RunCut(rig.model, &rig.progress);
        finished.store(true);
    });
    ASSERT_TRUE(rig.gate.wait_held());
    EXPECT_FALSE(finished.load());
    rig.gate.open();
    worker.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(rig.received(), kFivePoints);
}

TEST(CutRig, AGateNeverReleasedGivesUpAtItsDeadline) {
    WriteGate gate(std::chrono::milliseconds(20));
    EXPECT_FALSE(gate.pass());
    gate.release_one();
    EXPECT_TRUE(gate.pass());
    EXPECT_FALSE(gate.pass());
}

TEST(CutDocument, OnePageWithARedSquareAndABlueCircle) {
    CQB_VemoDocument document;
    fill_cut_document(document, CutDocumentKind::Plain);
    ASSERT_EQ(document.pages.size(), 1u);
    CQB_VemoPage* page = document.pages.front().get();
    EXPECT_EQ(document.current_page, page);
    CQB_VemoObject* layer = page->GetRoot()->GetChild(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(page->GetRoot()->GetChild(1), nullptr);
    CQB_VemoObject* square = layer->GetChild(0);
    CQB_VemoObject* circle = layer->GetChild(1);
    ASSERT_TRUE(square != nullptr && circle != nullptr);
    const tarnix::geometry::Box s = square->bounds;
    EXPECT_NEAR(s.x2 - s.x1, 2 * kCutDocumentInch, 1e-6);
    const tarnix::geometry::Box c = circle->bounds;
    EXPECT_NEAR(c.x2 - c.x1, 1 * kCutDocumentInch, 1e-6);
    EXPECT_NEAR(c.y2 - c.y1, 1 * kCutDocumentInch, 1e-6);
    EXPECT_TRUE(page->tiling.tiles.size() <= 1u);
}

TEST(CutDocument, TiledAndTwoPresetVariants) {
    {
        CQB_VemoDocument document;
        fill_cut_document(document, CutDocumentKind::Tiled);
        EXPECT_EQ(document.pages.front()->tiling.tiles.size(), 2u);
    }
    CQB_VemoCutMaterialPreset vinyl(L"Vinyl", 10, 20, CQB_VemoCutMaterialPreset::kKindCut);
    CQB_VemoCutMaterialPreset card(L"Card", 5, 40, CQB_VemoCutMaterialPreset::kKindCut);
    CQB_VemoDocument document;
    fill_cut_document(document, CutDocumentKind::TwoPresets, &vinyl, &card);
    CQB_VemoObject* root = document.pages.front()->GetRoot();
    struct Case {
        int layer;
        const wchar_t* preset;
    };
    for (const Case& c : {Case{0, L"Vinyl"}, Case{1, L"Card"}}) {
        CQB_VemoObject* layer = root->GetChild(c.layer);
        ASSERT_NE(layer, nullptr);
        CQB_VemoObject* shape = layer->GetChild(0);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(layer->GetChild(1), nullptr);
        ASSERT_NE(shape->GetMaterialPreset(), nullptr) << c.layer;
        EXPECT_EQ(shape->GetMaterialPreset()->GetName().ToStdWString(), c.preset);
    }
}

// The rig's design through the job list and the driver, as the cut window will run it.
TEST(CutDocument, PreparedIntoJobsAndCut) {
    CutRig rig;
    fill_cut_document(rig.document, CutDocumentKind::Plain);
    ASSERT_TRUE(rig.list.PrepareCutObjectsForDocument(&rig.document, rig.document.current_page, {}));
    ASSERT_GE(rig.list.BuildJobs(CQB_VemoCutJobOptions(), &rig.cutter), 1);
    auto driver = rig.driver(CutPort::Recording);
    ASSERT_TRUE(rig.run(*driver, rig.list.jobs.front().get()));
    const std::string got = rig.received();
    EXPECT_EQ(got.rfind("IN;PA;PU;", 0), 0u) << got;
    EXPECT_NE(got.find(" D"), std::string::npos) << got;
}

}  // namespace
}  // namespace tarnix::test
