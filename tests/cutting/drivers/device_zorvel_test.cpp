// The Zorvel and Pelvor4 dialects: start and end texts by command language and model, tool
// selection, mark commands, control sessions, the connection test, pacing and mark origins.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cutting/catalogue/cutter_pelvor4.h"
#include "cutting/catalogue/cutter_zorvel.h"
#include "cutting/catalogue/tool_data.h"
#include "cutting/drivers/device_zorvel.h"
#include "cutting/marks/reg_marks_base.h"
#include "geometry/kit/display_units.h"
#include "operations/cut_transform.h"
#include "tests/support/cut_rig.h"

namespace {

using tarnix::test::polyline;
using tarnix::test::TempFolder;
namespace cut = tarnix::cutting;
namespace pk = CQB_PortKind;

// The two families as the user's cutters, a recording transport behind every driver, a 12 x 12
// inch mat seen unrotated.
class FamilyRig {
public:
    FamilyRig() : factory(wire) {
        saved_catalog_ = tarnix::core::settings_services().cutter_catalog;
        tarnix::core::settings_services().cutter_catalog = &GetCutterCatalog();
        DeleteCutterRegistries();
        user = CreateCutterRegistry(0);
        user->AddCutter(&zorvel);
        user->AddCutter(&pelvor4);
        document.orientation = 0;
        CQB_VemoAppFolders* folders = GetAppFolders();
        saved_logs_ = folders->paths[CQB_VemoAppFolders::kLogs];
        folders->paths[CQB_VemoAppFolders::kLogs].SetPath(temp.wat("Logs"));
        temp.mkdir("Logs");
        saved_scale_ = tarnix::geometry::display_unit_scale();
        tarnix::geometry::set_display_unit_scale(96.0);
        ResetCutTransform();
        SetMediaRotation(0, 12, 12);
    }
    ~FamilyRig() {
        ResetCutTransform();
        SetMediaRotation(0, 0, 0);
        tarnix::geometry::set_display_unit_scale(saved_scale_);
        GetAppFolders()->paths[CQB_VemoAppFolders::kLogs] = saved_logs_;
        DeleteCutterRegistries();
        tarnix::core::settings_services().cutter_catalog = saved_catalog_;
    }
    FamilyRig(const FamilyRig&) = delete;
    FamilyRig& operator=(const FamilyRig&) = delete;

    // The maker becomes the current cutter with the model; the model cuts as drawn.
    CQB_VemoCutterSettings* use(CQB_VemoCutter& maker, std::int32_t index) {
        user->SetCurrentCutter(&maker);
        maker.SetCurrentModel(index);
        CQB_VemoCutterSettings* model = maker.GetModelSettings();
        model->no_compensation = true;
        list.cutter = &maker;
        return model;
    }

    std::unique_ptr<CQB_VemoDeviceZorvel> zorvel_driver() {
        auto d = std::make_unique<CQB_VemoDeviceZorvel>(&zorvel, &factory);
        d->SetSleeper(&sleeper);
        d->SetLog(&log);
        return d;
    }
    std::unique_ptr<CQB_VemoDevicePelvor4> pelvor4_driver() {
        auto d = std::make_unique<CQB_VemoDevicePelvor4>(&pelvor4, &factory);
        d->SetSleeper(&sleeper);
        d->SetLog(&log);
        return d;
    }

    CQB_VemoCutJob* add_line() {
        auto object = polyline({{1, 1}, {2, 1}});
        auto job = std::make_unique<CQB_VemoCutJob>(CQB_VemoCutJob::kToolCut);
        job->objects.push_back(object.get());
        objects.push_back(std::move(object));
        return list.AddJob(std::move(job));
    }

    bool run(CQB_VemoDevice& device, CQB_VemoCutJob* job) {
        CQB_VemoCutterSettings* model = device.cutter->GetModelSettings();
        model->cut_document = &document;
        model->cut_job = job;
        model->cut_job_list = &list;
        return device.RunCut(model, &progress);
    }

    std::string sent() const {
        std::string all;
        for (const auto& w : wire.writes) {
            all += w;
        }
        return all;
    }

    TempFolder temp;
    CQB_VemoCutter_Zorvel zorvel;
    CQB_VemoCutter_Pelvor4 pelvor4;
    CQB_VemoCutterRegistry* user = nullptr;
    CQB_VemoDocument document;
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> objects;
    CQB_VemoCutJobList list;
    tarnix::test::Wire wire;
    tarnix::test::WireFactory factory;
    tarnix::test::RecordingSleeper sleeper;
    tarnix::test::RecordingProgress progress;
    CQB_LogFile log;

private:
    CQB_VemoCutterCatalogUI* saved_catalog_ = nullptr;
    CQB_FilePath saved_logs_;
    double saved_scale_ = 96.0;
};

bool starts_with(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// ---- jobs by command language and model

TEST(DeviceZorvel, DmplJobStartsAndEndsInDmpl) {
    FamilyRig rig;
    rig.use(rig.zorvel, 0);
    auto driver = rig.zorvel_driver();
    ASSERT_TRUE(rig.run(*driver, rig.add_line()));
    const std::string sent = rig.sent();
    EXPECT_TRUE(starts_with(sent, ";:H A L0 ECN U ")) << sent;
    EXPECT_TRUE(ends_with(sent, " U0,0; U F @ ")) << sent;
    // 1 and 2 inches at 1000 steps, mirrored across the 12-inch media.
    EXPECT_NE(sent.find(" U11000,1000;D10000,1000;"), std::string::npos) << sent;
    EXPECT_EQ(driver->errorCode, cut::kCutOk);
}

TEST(DeviceZorvel, HpglJobsEndByModel) {
    struct Case {
        std::int32_t index;
        const char* end;
    };
    const Case cases[] = {{21, "PU0,0;!PG;"}, {1, "PU0,0;!PG;@;@"}, {4, "PU0,0;!PG;@;@"}};
    for (const Case& c : cases) {
        FamilyRig rig;
        rig.use(rig.zorvel, c.index);
        auto driver = rig.zorvel_driver();
        ASSERT_TRUE(rig.run(*driver, rig.add_line()));
        const std::string sent = rig.sent();
        EXPECT_TRUE(starts_with(sent, "IN;PA;SP1;")) << c.index << " " << sent;
        EXPECT_TRUE(ends_with(sent, c.end)) << c.index << " " << sent;
        EXPECT_EQ(driver->pageEndText, c.index == 21 ? "!PG;" : "!PG;@;@");
    }
}

TEST(DeviceZorvel, AfterCutActions) {
    struct Case {
        std::int32_t action;
        const char* end;
    };
    // The line runs from x 11000 to 10000 at y 1000; one inch of advance is 1000 steps.
    const Case cases[] = {{0, "D10000,1000;PU10000,1000;!PG;@;@"},
                          {1, "D10000,1000;PU0,0;!PG;@;@"},
                          {2, "D10000,1000;PU12000,0;!PG;@;@"},
                          {3, "D10000,1000;PU0,0;!PG;@;@"}};
    for (const Case& c : cases) {
        FamilyRig rig;
        CQB_VemoCutterSettings* model = rig.use(rig.zorvel, 1);
        model->after_cut_action = c.action;
        model->after_cut_advance = 1.0;
        auto driver = rig.zorvel_driver();
        ASSERT_TRUE(rig.run(*driver, rig.add_line()));
        EXPECT_TRUE(ends_with(rig.sent(), c.end)) << c.action << " " << rig.sent();
        EXPECT_EQ(driver->originX, 0);
    }
}

TEST(DeviceZorvel, OtherLanguagesLeaveThePendingTextAndWriteNoMoves) {
    FamilyRig rig;
    CQB_VemoCutterSettings* model = rig.use(rig.zorvel, 1);
    model->command_language = 0;
    auto driver = rig.zorvel_driver();
    driver->pendingText = "KEEP";
    EXPECT_TRUE(driver->Initialise());
    EXPECT_EQ(driver->pendingText, "KEEP");
    driver->pendingText.clear();
    driver->PenUp(10, 20);
    driver->PenDown(30, 40);
    EXPECT_EQ(driver->pendingText, "");
}

TEST(DeviceZorvel, PenTextsByLanguage) {
    FamilyRig rig;
    CQB_VemoCutterSettings* model = rig.use(rig.zorvel, 1);
    auto driver = rig.zorvel_driver();
    driver->PenUp(1, 2);
    driver->PenDown(3, 4);
    EXPECT_EQ(driver->pendingText, "PU1,2;PD3,4;");
    driver->pendingText.clear();
    model->command_language = 2;
    driver->PenUp(1, 2);
    driver->PenDown(3, 4);
    EXPECT_EQ(driver->pendingText, " U1,2;D3,4;");
}

TEST(DeviceZorvel, ToolDataSelectsEachToolOnce) {
    FamilyRig rig;
    CQB_VemoCutterSettings* model = rig.use(rig.zorvel, 0);
    auto driver = rig.zorvel_driver();
    ASSERT_TRUE(driver->OpenConnection());
    CQB_VemoCutterSettingsToolData first(0, 0, model);
    CQB_VemoCutterSettingsToolData second(0, 1, model);
    first.tool_index = 0;
    second.tool_index = 1;
    driver->ApplyToolData(&first);
    driver->ApplyToolData(&first);
    driver->ApplyToolData(&second);
    driver->ApplyToolData(&second);
    driver->ApplyToolData(&first);
    driver->ApplyToolData(nullptr);
    EXPECT_EQ(rig.wire.writes, (std::vector<std::string>{"SP1;", "SP2;", "SP1;"}));
    EXPECT_EQ(driver->lastTool, 0);
}

TEST(DeviceZorvel, MarksCommandByModel) {
    FamilyRig rig;
    rig.use(rig.zorvel, 21);
    auto driver = rig.zorvel_driver();
    driver->AppendMarksCommand(nullptr, 0, 0, 7000, 5000);
    EXPECT_EQ(driver->pendingText, "TB25,7000,5000;CT1;");
    driver->pendingText.clear();
    rig.zorvel.SetCurrentModel(18);
    driver->AppendMarksCommand(nullptr, 0, 0, 7000, 5000);
    EXPECT_EQ(driver->pendingText, "TB26,0,7000,5000;CT1;");
}

// ---- control sessions

TEST(DeviceZorvel, EndControlTextsByLanguageAndFlag) {
    struct Case {
        std::int32_t index;
        std::uint32_t flags;
        const char* text;
    };
    const Case cases[] = {{1, 1, "U0,0;!PG;@;@"}, {1, 0, "!PG;@;@"},  {21, 1, "U0,0;!PG;"},
                          {0, 1, " U0,0 U F @ "},  {0, 0, " U F @ "}};
    for (const Case& c : cases) {
        FamilyRig rig;
        rig.use(rig.zorvel, c.index);
        auto driver = rig.zorvel_driver();
        ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
        EXPECT_TRUE(rig.zorvel.GetModelSettings()->comm_settings.documentPerWrite);
        rig.wire.writes.clear();
        driver->EndControl(c.flags);
        EXPECT_EQ(rig.sent(), c.text) << c.index << " " << c.flags;
    }
}

TEST(DeviceZorvel, EndControlWithoutAnOpenTransportSendsNothing) {
    FamilyRig rig;
    rig.use(rig.zorvel, 1);
    auto driver = rig.zorvel_driver();
    driver->pendingText = "x";
    driver->EndControl(1);
    EXPECT_TRUE(rig.wire.writes.empty());
    EXPECT_EQ(driver->pendingText, "x");
}

TEST(DeviceZorvel, MoveToolToAddsTheLaserOffset) {
    FamilyRig rig;
    CQB_VemoCutterSettings* model = rig.use(rig.zorvel, 1);
    model->laser_offset_x = 100;
    model->laser_offset_y = 50;
    auto driver = rig.zorvel_driver();
    ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
    rig.wire.writes.clear();
    driver->MoveToolTo(1000, 2000);
    EXPECT_EQ(rig.sent(), "PU1100,2050;");
}

TEST(DeviceZorvel, MarkPositionSetsTheMarkSpeed) {
    FamilyRig rig;
    rig.use(rig.zorvel, 1);
    auto driver = rig.zorvel_driver();
    ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
    driver->MoveHeadTo(1000, 1000);
    rig.wire.writes.clear();
    EXPECT_TRUE(driver->MarkPosition());
    EXPECT_EQ(driver->speedValue, 300);
    EXPECT_EQ(rig.sent(), "PU800,1000;PD1200,1000;PU1000,800;PD1000,1200;PU1000,1000;");
}

// ---- Pelvor4

TEST(DevicePelvor4, JobIsPlainHpglWithPageEnd) {
    FamilyRig rig;
    rig.use(rig.pelvor4, 0);
    auto driver = rig.pelvor4_driver();
    ASSERT_TRUE(rig.run(*driver, rig.add_line()));
    const std::string sent = rig.sent();
    // 1016 steps an inch, mirrored across the 12-inch media.
    EXPECT_EQ(sent, "IN;PU11176,1016;PD10160,1016;PU0,0;PG;");
    EXPECT_EQ(driver->pageEndText, "PG;");
}

TEST(DevicePelvor4, MarkReadingPadsForTheBusinessModels) {
    FamilyRig rig;
    rig.use(rig.pelvor4, 5);
    auto driver = rig.pelvor4_driver();
    ASSERT_TRUE(driver->OpenConnection());
    PrintCutCorrection().offset_x = 1.0;
    rig.pelvor4.GetModelSettings()->end_position_x = 9;
    EXPECT_TRUE(driver->ScanMarks(rig.pelvor4.GetModelSettings()->GetRegMarks()));
    const std::string to_cutter = rig.sent();
    EXPECT_EQ(to_cutter, "TB25,0,0;CT1;" + std::string(1024, ' ') + "\r\n");
    EXPECT_EQ(rig.pelvor4.GetModelSettings()->end_position_x, 0);
    EXPECT_EQ(PrintCutCorrection().offset_x, 0.0);
    // 50 pauses of 50 ms.
    EXPECT_EQ(std::count(rig.sleeper.pauses.begin(), rig.sleeper.pauses.end(), 50u), 50);

    // Into a file: no line end.
    rig.wire.writes.clear();
    const std::string path = rig.temp.at("marks.plt");
    driver->outputFile = std::fopen(path.c_str(), "wb");
    ASSERT_NE(driver->outputFile, nullptr);
    EXPECT_TRUE(driver->ScanMarks(nullptr));
    std::fclose(driver->outputFile);
    driver->outputFile = nullptr;
    EXPECT_EQ(rig.temp.read("marks.plt"), "TB25,0,0;CT1;" + std::string(1024, ' '));

    // The studio models end the command with a line feed.
    rig.pelvor4.SetCurrentModel(2);
    EXPECT_TRUE(driver->ScanMarks(nullptr));
    EXPECT_EQ(rig.sent(), "TB25,0,0;CT1;\n");
}

TEST(DevicePelvor4, SegmentedMarkReadingGivesTheSegmentsLength) {
    FamilyRig rig;
    rig.use(rig.pelvor4, 2);
    auto driver = rig.pelvor4_driver();
    ASSERT_TRUE(driver->OpenConnection());
    driver->segmented = true;
    driver->segmentStart[1] = 1000;
    driver->segmentEnd[1] = 4048;
    EXPECT_TRUE(driver->ScanMarks(rig.pelvor4.GetModelSettings()->GetRegMarks()));
    EXPECT_EQ(rig.sent(), "TB25,3048,0;CT1;\n");
}

TEST(DevicePelvor4, EndControlTexts) {
    for (std::uint32_t flags : {0u, 1u}) {
        FamilyRig rig;
        rig.use(rig.pelvor4, 0);
        auto driver = rig.pelvor4_driver();
        ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
        rig.wire.writes.clear();
        driver->EndControl(flags);
        EXPECT_EQ(rig.sent(), flags == 1 ? "PU0,0;PG;" : "PG;");
    }
}

TEST(DevicePelvor4, TestConnectionSendsFourFlushedTexts) {
    FamilyRig rig;
    rig.use(rig.pelvor4, 0);
    auto driver = rig.pelvor4_driver();
    EXPECT_TRUE(driver->TestConnection(&rig.document));
    EXPECT_EQ(rig.wire.writes,
              (std::vector<std::string>{"IN;", "PU0,500;", "PU0,0;", "PG;"}));
    bool logged = false;
    for (const auto& entry : std::filesystem::directory_iterator(rig.temp.at("Logs"))) {
        logged = logged || entry.path().filename().string().rfind("VEMO_CutLog", 0) == 0;
    }
    EXPECT_TRUE(logged);
    EXPECT_EQ(driver->GetConnection()->log, nullptr);
    EXPECT_EQ(rig.wire.closes, 1);
    EXPECT_EQ(rig.sleeper.pauses.back(), 1000u);
}

// A machine with no transport of any kind: every probe fails.
class NoTransports : public CQB_VemoTransportFactory {
public:
    std::unique_ptr<CQB_VemoDevice_GenericBase> Create(std::int32_t, CQB_VemoCutter*) override {
        return nullptr;
    }
};

TEST(DevicePelvor4, TestConnectionWithoutTheCutterAnswersNotFound) {
    FamilyRig rig;
    rig.use(rig.pelvor4, 0);
    NoTransports none;
    auto driver = std::make_unique<CQB_VemoDevicePelvor4>(&rig.pelvor4, &none);
    driver->SetSleeper(&rig.sleeper);
    EXPECT_FALSE(driver->TestConnection(&rig.document));
    EXPECT_EQ(driver->errorCode, cut::kCutCutterNotFound);
    EXPECT_TRUE(rig.wire.writes.empty());
}

TEST(DevicePelvor4, MarkPositionDrawsTheCrossAtTheMarkOffset) {
    FamilyRig rig;
    rig.use(rig.pelvor4, 0);
    auto driver = rig.pelvor4_driver();
    ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
    rig.wire.writes.clear();
    EXPECT_TRUE(driver->MarkPosition());
    EXPECT_EQ(rig.sent(), "PU1300,1500;PD1700,1500;PU1500,1300;PD1500,1700;PU0,0;");
    EXPECT_EQ(driver->lastMarkX, 1500);
    EXPECT_EQ(driver->lastMarkY, 1500);
}

// ---- pacing

TEST(FamilyPacing, BlockSizesByFamilyAndTransport) {
    struct Case {
        bool pelvor4;
        std::int32_t kind;
        std::int32_t slot;
        std::size_t block;
    };
    const Case cases[] = {
        {false, pk::kSerial, CQB_VemoUsbSlot::kSerial, 32},
        {true, pk::kUsb, CQB_VemoUsbSlot::kSerial, 64},
        {false, pk::kUsbPrinterClass, CQB_VemoUsbSlot::kUsbPrinter, 96},
        {false, pk::kPrinter, CQB_VemoUsbSlot::kSpooler, 480},
    };
    for (const Case& c : cases) {
        FamilyRig rig;
        CQB_VemoCutterSettings* model = c.pelvor4 ? rig.use(rig.pelvor4, 0) : rig.use(rig.zorvel, 1);
        model->connection_kind = c.kind;
        std::unique_ptr<CQB_VemoDeviceHpgl> driver;
        if (c.pelvor4) {
            driver = rig.pelvor4_driver();
        } else {
            driver = rig.zorvel_driver();
        }
        ASSERT_TRUE(driver->OpenConnection());
        ASSERT_NE(driver->GetConnection()->GetSlot(c.slot), nullptr) << c.block;
        driver->SetFlushPacing();
        EXPECT_EQ(driver->blockSize, static_cast<std::int32_t>(c.block));
        EXPECT_EQ(driver->blockSleep, 20);
        driver->pendingText = std::string(c.block * 2 + 5, 'x');
        rig.sleeper.pauses.clear();
        driver->Flush(true);
        std::vector<std::size_t> sizes;
        for (const auto& w : rig.wire.writes) {
            sizes.push_back(w.size());
        }
        EXPECT_EQ(sizes, (std::vector<std::size_t>{c.block, c.block, 5})) << c.block;
        EXPECT_EQ(rig.sleeper.pauses, (std::vector<std::uint32_t>{20, 20})) << c.block;
    }
}

// ---- mark origins and scans before a copy

TEST(FamilyMarks, MarksOriginForTheScanningModels) {
    FamilyRig rig;
    rig.use(rig.zorvel, 18);
    auto driver = rig.zorvel_driver();
    driver->document = &rig.document;
    driver->printAndCut = true;
    // No frame was laid out: the corner is the media's far edge.
    driver->ComputeMarksOrigin();
    // (12 - 0) inches across at 1016 steps, mirrored by nothing here: the origin is negated.
    EXPECT_EQ(driver->originX, -12192);
    EXPECT_EQ(driver->originY, 0);

    // Other models keep the origin they had.
    rig.zorvel.SetCurrentModel(1);
    driver->originX = driver->originY = 5;
    driver->ComputeMarksOrigin();
    EXPECT_EQ(driver->originX, 5);

    rig.use(rig.pelvor4, 2);
    auto p4 = rig.pelvor4_driver();
    p4->document = &rig.document;
    p4->printAndCut = true;
    p4->ComputeMarksOrigin();
    EXPECT_EQ(p4->originX, 0);
    rig.pelvor4.SetCurrentModel(4);
    p4->ComputeMarksOrigin();
    EXPECT_EQ(p4->originX, -12192);
}

TEST(FamilyMarks, MarksOriginFromTheFrameInBothOrientations) {
    FamilyRig rig;
    rig.use(rig.zorvel, 16);
    auto driver = rig.zorvel_driver();
    driver->document = &rig.document;
    driver->printAndCut = true;
    rig.document.mat_width = 12000;
    rig.document.mat_height = 24000;
    // An unbuilt frame is all zeros: right 0, top 0, bottom 0.
    rig.document.orientation = 1;
    driver->ComputeMarksOrigin();
    // ((24 - 0) * 96, (12 - 0) * 96) internal, at 1016 steps: (24384, 12192); y first.
    EXPECT_EQ(driver->originX, -12192);
    EXPECT_EQ(driver->originY, -24384);
    rig.document.orientation = 0;
    driver->ComputeMarksOrigin();
    EXPECT_EQ(driver->originX, -12192);
    EXPECT_EQ(driver->originY, 0);
}

TEST(FamilyMarks, BeforeCopyScansWhenTheModelAsks) {
    FamilyRig rig;
    rig.use(rig.zorvel, 18);
    auto driver = rig.zorvel_driver();
    ASSERT_TRUE(driver->OpenConnection());
    driver->printAndCut = false;
    EXPECT_TRUE(driver->BeforeCopy(&rig.progress));
    EXPECT_TRUE(rig.wire.writes.empty());
    driver->printAndCut = true;
    driver->SetProgress(&rig.progress);
    // The scan is not cut short: the sink is busy while it is sent, and only then.
    std::vector<bool> busy_at_write;
    rig.wire.on_write = [&](const std::string&) { busy_at_write.push_back(rig.progress.IsBusy()); };
    EXPECT_TRUE(driver->BeforeCopy(&rig.progress));
    EXPECT_EQ(busy_at_write, std::vector<bool>{true});
    EXPECT_FALSE(rig.progress.IsBusy());
    EXPECT_EQ(rig.progress.messages.back(), cut::kMessageScanning);
    EXPECT_TRUE(rig.progress.buttons);
    EXPECT_EQ(rig.sent(), "TB26,0,0,0;CT1;");
    rig.progress.cancel = true;
    EXPECT_FALSE(driver->BeforeCopy(&rig.progress));
}

TEST(FamilyMarks, SegmentedJobsEndWithTheFeedMark) {
    FamilyRig rig;
    rig.use(rig.zorvel, 1);
    auto driver = rig.zorvel_driver();
    ASSERT_TRUE(driver->OpenConnection());
    driver->printAndCut = true;
    driver->segmented = true;
    driver->EndJob(1, 1);
    EXPECT_EQ(rig.sent(), "@");
    rig.wire.writes.clear();
    driver->segmentStep[1] = 1000;
    driver->AfterCut();
    EXPECT_EQ(rig.sent(), "PU1200,200;PG;\n");
}

}  // namespace
