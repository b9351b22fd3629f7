// The HPGL driver: the text of a job, moves and their skip rules, paced flushing and its
// failures, after-cut actions, cut to file, replies, jogs, marks, tests, panels and sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/system/debug_log.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/commands/hpgl_command_builder.h"
#include "cutting/drivers/device_hpgl.h"
#include "cutting/marks/reg_marks_base.h"
#include "tests/support/cut_rig.h"

namespace {

using tarnix::test::CutRig;
using tarnix::test::five_points;
namespace cut = tarnix::cutting;

std::vector<std::size_t> sizes_of(const std::vector<std::string>& writes) {
    std::vector<std::size_t> out;
    for (const auto& w : writes) {
        out.push_back(w.size());
    }
    return out;
}

TEST(DeviceHpgl, FivePointPathIsWrittenMoveByMove) {
    CutRig rig;
    CQB_VemoCutJob* job = rig.add_job(five_points());
    auto driver = rig.driver();
    ASSERT_TRUE(rig.run(*driver, job));
    EXPECT_EQ(driver->errorCode, 0);
    EXPECT_EQ(rig.wire.writes,
              (std::vector<std::string>{"IN;PA;PU;", "U1016,1016 ", "D2032,1016 ", "D2032,2032 ",
                                        "D1016,2032 ", "D1016,3048 ", "U0,0 ", "!PG;"}));
    EXPECT_EQ(rig.wire.opens, 1);
    EXPECT_EQ(rig.wire.closes, 1);
    // The end pause of the emitter, then that of the run.
    ASSERT_GE(rig.sleeper.pauses.size(), 2u);
    EXPECT_EQ(rig.sleeper.pauses[rig.sleeper.pauses.size() - 2], 2000u);
    EXPECT_EQ(rig.sleeper.pauses.back(), 2000u);
}

TEST(DeviceHpgl, LineToTheLastDownTargetIsSkippedUnlessPiercing) {
    struct Case {
        bool pierce;
        std::int32_t x, y;
        std::size_t writes;
    };
    for (const Case c : {Case{false, 101, 101, 0}, Case{false, 99, 100, 0},
                         Case{false, 102, 100, 1}, Case{true, 101, 101, 1}, Case{true, 100, 100, 1}}) {
        CutRig rig;
        auto driver = rig.driver();
        ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
        driver->MoveTo(0, 0);
        driver->LineTo(100, 100);
        rig.wire.writes.clear();
        driver->pierceMode = c.pierce;
        driver->LineTo(c.x, c.y);
        EXPECT_EQ(rig.wire.writes.size(), c.writes) << c.x << "," << c.y << " " << c.pierce;
    }
}

TEST(DeviceHpgl, NegativeCoordinatesAreWrittenAsZeroUnlessAllowed) {
    for (const bool allowed : {false, true}) {
        CutRig rig;
        rig.model->allow_negative = allowed;
        auto driver = rig.driver();
        ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
        driver->LineTo(-5, 10);
        ASSERT_EQ(rig.wire.writes.size(), 1u);
        EXPECT_EQ(rig.wire.writes[0], allowed ? "D-5,10 " : "D0,10 ");
    }
}

TEST(DeviceHpgl, ForcedFlushWritesBlocksOf32WithAPauseAfterEach) {
    CutRig rig;
    auto driver = rig.driver();
    ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
    driver->pendingText = std::string(70, 'x');
    driver->Flush(true);
    EXPECT_EQ(sizes_of(rig.wire.writes), (std::vector<std::size_t>{32, 32, 6}));
    EXPECT_EQ(rig.sleeper.pauses, (std::vector<std::uint32_t>{10, 10}));
    EXPECT_TRUE(driver->GetPendingText().empty());

    // Unforced, only whole blocks go; the rest waits.
    rig.wire.writes.clear();
    driver->pendingText = std::string(40, 'y');
    driver->Flush(false);
    EXPECT_EQ(sizes_of(rig.wire.writes), (std::vector<std::size_t>{32}));
    EXPECT_EQ(driver->GetPendingText(), std::string(8, 'y'));
}

TEST(DeviceHpgl, AShortWriteIsRetriedFromWhereItStopped) {
    CutRig rig;
    auto driver = rig.driver();
    ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
    int calls = 0;
    rig.wire.on_write = [&](const std::string&) {
        // The first write takes 20 bytes, the rest take all.
        rig.wire.accept = ++calls == 1 ? 20 : -1;
    };
    rig.wire.accept = 20;
    driver->pendingText = std::string(40, 'z');
    driver->Flush(true);
    EXPECT_EQ(sizes_of(rig.wire.writes), (std::vector<std::size_t>{32, 20}));
    EXPECT_EQ(rig.sent().size(), 52u);
    EXPECT_EQ(driver->errorCode, 0);
    EXPECT_TRUE(driver->GetPendingText().empty());
}

TEST(DeviceHpgl, WritesThatAlwaysComeBackShortFailTheRun) {
    CutRig rig;
    CQB_VemoCutJob* job = rig.add_job(five_points());
    rig.wire.accept = 0;
    auto driver = rig.driver();
    EXPECT_FALSE(rig.run(*driver, job));
    EXPECT_EQ(driver->errorCode, cut::kCutFailed);
    // Ten retries and the one that ends it; nothing more is attempted.
    EXPECT_EQ(rig.wire.writes.size(), 11u);
    const std::string log = rig.temp.read("Logs/VEMO_Rig Cutter.txt");
    EXPECT_NE(log.find("Write Err: 9 -> 0"), std::string::npos);
}

TEST(DeviceHpgl, ACancelStopsQuietly) {
    CutRig rig;
    CQB_VemoCutJob* job = rig.add_job(five_points());
    rig.wire.on_write = [&](const std::string& text) {
        if (text.rfind("U", 0) == 0) {
            rig.progress.cancel = true;
        }
    };
    auto driver = rig.driver();
    EXPECT_TRUE(rig.run(*driver, job));
    EXPECT_EQ(driver->errorCode, 0);
    EXPECT_EQ(rig.wire.writes, (std::vector<std::string>{"IN;PA;PU;", "U1016,1016 "}));
}

TEST(DeviceHpgl, AfterCutActions) {
    struct Case {
        std::int32_t action;
        std::vector<std::string> tail;
        bool continue_shown;
    };
    // The largest x written is 2032; the advance is 1 inch (1016).
    const std::vector<Case> cases = {
        {0, {"D1016,3048 ", "U1016,3048 ", "!PG;"}, false},
        {1, {"D1016,3048 ", "U0,0 ", "!PG;"}, false},
        {2, {"D1016,3048 ", "U3048,0 ", "!PG;"}, false},
        {3, {"D1016,3048 ", "U3048,0 "}, true},
        {4, {"D1016,3048 ", "U0,0 ", "!PG;"}, false},
    };
    for (const Case& c : cases) {
        CutRig rig;
        rig.model->after_cut_action = c.action;
        rig.model->can_advance_rewind = true;
        CQB_VemoCutJob* job = rig.add_job(five_points());
        // The user presses continue after two polls.
        int polls = 0;
        rig.sleeper.on_sleep = [&](std::uint32_t ms) {
            if (ms == cut::kContinuePoll && ++polls == 2) {
                rig.progress.resume = true;
            }
        };
        auto driver = rig.driver();
        ASSERT_TRUE(rig.run(*driver, job)) << c.action;
        ASSERT_GE(rig.wire.writes.size(), c.tail.size());
        const std::vector<std::string> tail(rig.wire.writes.end() - c.tail.size(),
                                            rig.wire.writes.end());
        EXPECT_EQ(tail, c.tail) << c.action;
        EXPECT_EQ(rig.progress.continues_shown, c.continue_shown ? 1 : 0) << c.action;
        EXPECT_EQ(polls, c.continue_shown ? 2 : 0) << c.action;
    }
}

TEST(DeviceHpgl, CutToFileWritesOneFilePerJobAndRepeatedNamesStayApart) {
    CutRig rig;
    CQB_VemoCutJob* first = rig.add_job(five_points(), L"A");
    CQB_VemoCutJob* second = rig.add_job(tarnix::test::polyline({{1, 1}, {3, 1}}), L"A");
    auto driver = rig.driver();
    CQB_FilePath chosen(rig.temp.wat("cut.plt"));
    driver->SetOutputPath(&chosen);
    ASSERT_TRUE(rig.run(*driver, first));
    ASSERT_NE(driver->GetOutputPath(), nullptr);
    ASSERT_TRUE(rig.run(*driver, second));
    EXPECT_EQ(driver->GetOutputPath(), nullptr);
    EXPECT_TRUE(rig.wire.writes.empty());
    ASSERT_TRUE(rig.temp.exists("cut_A.plt"));
    ASSERT_TRUE(rig.temp.exists("cut_A_2.plt"));
    EXPECT_NE(rig.temp.read("cut_A.plt").find("D1016,3048 "), std::string::npos);
    EXPECT_NE(rig.temp.read("cut_A_2.plt").find("D3048,1016 "), std::string::npos);
}

TEST(DeviceHpgl, CutToFileNeverGivesTwoJobsOneFile) {
    struct Case {
        std::vector<const wchar_t*> names;
        std::vector<const char*> files;
    };
    const Case cases[] = {
        {{L"A", L"A", L"A_2", L"A_2"}, {"cut_A.plt", "cut_A_2.plt", "cut_A_2_3.plt", "cut_A_2_4.plt"}},
        {{L"A_2", L"A", L"A"}, {"cut_A_2.plt", "cut_A.plt", "cut_A_3.plt"}},
        {{L"B", L"b", L"B_2"}, {"cut_B.plt", "cut_b.plt", "cut_B_2.plt"}},
    };
    for (const Case& c : cases) {
        CutRig rig;
        std::vector<CQB_VemoCutJob*> jobs;
        // Each job moves to its own x, so each file shows whose it is.
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            const double x = 3.0 + static_cast<double>(i);
            jobs.push_back(rig.add_job(tarnix::test::polyline({{x, 10}, {x, 11}}), c.names[i]));
        }
        auto driver = rig.driver();
        CQB_FilePath chosen(rig.temp.wat("cut.plt"));
        driver->SetOutputPath(&chosen);
        for (CQB_VemoCutJob* job : jobs) {
            ASSERT_TRUE(rig.run(*driver, job));
        }
        std::size_t entries = 0;
        std::string listed;
        for (const auto& entry : std::filesystem::directory_iterator(rig.temp.path())) {
            entries += entry.is_regular_file() ? 1 : 0;
            listed += entry.path().filename().string() + " ";
        }
        EXPECT_EQ(entries, c.files.size()) << listed;
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            ASSERT_TRUE(rig.temp.exists(c.files[i])) << c.files[i] << " in " << listed;
            const std::string x = std::to_string(static_cast<int>(1016 * (3 + i)));
            EXPECT_NE(rig.temp.read(c.files[i]).find(x), std::string::npos)
                << c.files[i] << "\n" << rig.temp.read(c.files[i]);
        }
    }
}

TEST(DeviceHpgl, CutToFileKeepsAJobNameToOneComponent) {
    CutRig rig;
    CQB_VemoCutJob* first = rig.add_job(five_points(), L"a/b");
    rig.add_job(five_points(), L"c");
    auto driver = rig.driver();
    CQB_FilePath chosen(rig.temp.wat("cut.plt"));
    driver->SetOutputPath(&chosen);
    ASSERT_TRUE(rig.run(*driver, first));
    EXPECT_TRUE(rig.temp.exists("cut_a_b.plt"));
    EXPECT_FALSE(std::filesystem::exists(rig.temp.at("cut_a")));
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(rig.temp.path())) {
        entries += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(entries, 1u);
}

TEST(DeviceHpgl, PlotFileNamePart) {
    struct Case {
        const wchar_t* name;
        const wchar_t* part;
    };
    for (const Case c : {Case{L"Vinyl", L"Vinyl"}, Case{L"a/b\\c", L"a_b_c"}, Case{L"", L"job"},
                         Case{L"..", L"job"}, Case{L"x\ty", L"x_y"}}) {
        EXPECT_STREQ(cut::plot_file_name_part(CQB_WString(c.name)).c_str(), c.part);
    }
}

TEST(DeviceHpgl, FileNamesFitTheFileSystemsLimit) {
    struct Case {
        std::wstring stem;
        std::size_t kept;
    };
    // ".plt" takes 4 of the 255 bytes; "é" takes 2 and "€" 3.
    for (const Case& c : {Case{L"out_Red", 7}, Case{std::wstring(251, L'a'), 251},
                          Case{std::wstring(300, L'a'), 251}, Case{std::wstring(200, L'\u00e9'), 125},
                          Case{std::wstring(100, L'\u20ac'), 83}}) {
        std::wstring stem = c.stem;
        cut::cap_file_name_stem(stem, L".plt");
        EXPECT_EQ(stem.size(), c.kept);
        EXPECT_EQ(stem, c.stem.substr(0, c.kept));
    }
    // A saved job's file of a very long name still opens, one name long.
    CutRig rig;
    auto driver = rig.driver(tarnix::test::CutPort::File);
    const std::wstring long_name(400, L'x');
    rig.add_job(five_points(), long_name.c_str());
    CQB_VemoCutJob* second = rig.add_job(five_points(), L"b");
    EXPECT_TRUE(rig.run(*driver, rig.list.jobs.front().get()));
    EXPECT_TRUE(rig.run(*driver, second));
    EXPECT_FALSE(rig.temp.read("cut_b.plt").empty());
    const std::string capped = "cut_" + std::string(247, 'x') + ".plt";
    EXPECT_EQ(capped.size(), 255u);
    EXPECT_FALSE(rig.temp.read(capped).empty());
}

TEST(DeviceHpgl, ParsePositionReply) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t x, y;
    };
    const Case cases[] = {
        {"!A:100,200;", true, 100, 200},  {"!A: 100 , 200 ;", true, 100, 200},
        {"!B:-5,7;", true, -5, 7},        {"A:100,200;", false, 0, 0},
        {"!A100,200;", false, 0, 0},      {"!A:", false, 0, 0},
        {"!A:100,200", false, 0, 0},      {"!A:100;200,", false, 0, 0},
        {"!A:1x,2;", false, 0, 0},        {"!A:,2;", false, 0, 0},
        {"!A:99999999999,2;", false, 0, 0}, {"", false, 0, 0},
    };
    CutRig rig;
    auto driver = rig.driver();
    for (const Case& c : cases) {
        std::int32_t x = 0, y = 0;
        EXPECT_EQ(driver->ParsePositionReply(c.text, &x, &y), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(x, c.x) << c.text;
            EXPECT_EQ(y, c.y) << c.text;
        }
    }
    EXPECT_FALSE(driver->ParsePositionReply(nullptr, nullptr, nullptr));
}

TEST(DeviceHpgl, JogSteps) {
    CutRig rig;
    auto driver = rig.driver();
    const std::int32_t expected[] = {2, 10, 50, 300, 1016, 1, 1};
    const std::int32_t indexes[] = {0, 1, 2, 3, 4, 5, -1};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(driver->GetJogStep(indexes[i]), expected[i]) << indexes[i];
    }
}

TEST(DeviceHpgl, JogsMoveFromTheHead) {
    CutRig rig;
    auto driver = rig.driver();
    ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
    driver->JogRight(3);
    driver->JogUp(2);
    driver->JogLeft(0);
    driver->JogDown(1);
    EXPECT_EQ(rig.wire.writes, (std::vector<std::string>{"IN;PA;PU;", "U300,0 ", "U300,50 ",
                                                         "U298,50 ", "U298,40 "}));
    driver->EndControl(2);
    EXPECT_EQ(driver->controlOffsetX, 298);
    EXPECT_EQ(driver->controlOffsetY, 40);
    EXPECT_EQ(rig.wire.writes.back(), "!PG;");
}

TEST(DeviceHpgl, MarkPositionDrawsACrossAndReturns) {
    CutRig rig;
    auto driver = rig.driver();
    ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
    driver->MoveHeadTo(1000, 1000);
    rig.wire.writes.clear();
    EXPECT_TRUE(driver->MarkPosition());
    EXPECT_EQ(rig.wire.writes,
              (std::vector<std::string>{"U800,1000 ", "D1200,1000 ", "U1000,800 ", "D1000,1200 ",
                                        "U1000,1000 "}));
    EXPECT_EQ(driver->lastMarkX, 1000);
    EXPECT_EQ(driver->lastMarkY, 1000);
}

TEST(DeviceHpgl, TestConnection) {
    CutRig rig;
    auto driver = rig.driver();
    EXPECT_TRUE(driver->TestConnection(&rig.document));
    EXPECT_EQ(rig.wire.writes,
              (std::vector<std::string>{"IN;PA;PU;", "U0,500 ", "U0,0 ", "!PG;"}));
    EXPECT_TRUE(rig.temp.exists("Logs/VEMO_TestConnectionLog.txt"));
    EXPECT_EQ(driver->GetConnection()->log, nullptr);
    EXPECT_EQ(rig.wire.closes, 1);
    EXPECT_EQ(rig.sleeper.pauses.back(), 1000u);
}

TEST(DeviceHpgl, TestConnectionWithoutTheCutterAnswersNotFound) {
    CutRig rig;
    rig.wire.present = false;
    auto driver = rig.driver();
    EXPECT_FALSE(driver->TestConnection(&rig.document));
    EXPECT_EQ(driver->errorCode, cut::kCutCutterNotFound);
    EXPECT_TRUE(rig.wire.writes.empty());
}

TEST(DeviceHpgl, AreaTestWalksTheLayoutCorners) {
    CutRig rig;
    rig.add_job(five_points());
    rig.model->cut_job_list = &rig.list;
    auto driver = rig.driver();
    EXPECT_TRUE(driver->AreaTest(rig.model));
    EXPECT_EQ(rig.wire.writes,
              (std::vector<std::string>{"IN;PA;PU;", "U1016,1016 ", "U2032,1016 ", "U2032,3048 ",
                                        "U1016,3048 ", "U1016,1016 ", "U0,0 ", "!PG;"}));
    EXPECT_TRUE(rig.temp.exists("Logs/VEMO_AreaTestLog.txt"));
}

TEST(DeviceHpgl, PanelsCountTheFeedInPanelLengths) {
    CutRig rig;
    rig.document.panel_switches[0] = rig.document.panel_switches[1] = 1;
    rig.document.panel_length = 10.0;
    rig.document.orientation = 0;
    rig.list.spacing_across = 0.1;
    rig.list.spacing_down = 0.1;
    CQB_VemoCutJob* job = rig.add_job(tarnix::test::polyline({{0, 1}, {25, 1}}));
    auto driver = rig.driver();
    driver->job = job;
    driver->jobList = &rig.list;
    driver->document = &rig.document;
    driver->ComputePanels(nullptr);
    EXPECT_TRUE(driver->panelsOn);
    EXPECT_EQ(driver->panelCount, 3);

    // Off when either switch is off.
    rig.document.panel_switches[1] = 0;
    driver->ComputePanels(nullptr);
    EXPECT_FALSE(driver->panelsOn);
    EXPECT_EQ(driver->panelCount, 1);
}

TEST(DeviceHpgl, PanelsSendEachPieceOnceAndCutAtTheEdges) {
    CutRig rig;
    rig.document.panel_switches[0] = rig.document.panel_switches[1] = 1;
    rig.document.panel_length = 10.0;
    rig.document.orientation = 1;
    CQB_VemoCutJob* job = rig.add_job(tarnix::test::polyline({{1, 0}, {1, 25}}));
    auto driver = rig.driver();
    ASSERT_TRUE(rig.run(*driver, job));
    std::vector<std::string> moves;
    for (const auto& w : rig.wire.writes) {
        if (!w.empty() && (w[0] == 'U' || w[0] == 'D')) {
            moves.push_back(w);
        }
    }
    // Landscape feeds along y: windows from the far end 25400 down by 10160 each, with 30 units
    // of slack either side; a piece entering a window starts with a move to its edge.
    EXPECT_EQ(moves, (std::vector<std::string>{"U1016,15210 ", "D1016,25400 ", "U1016,5050 ",
                                               "D1016,15270 ", "U1016,0 ", "D1016,5110 ",
                                               "U0,0 "}));
}

TEST(DeviceHpgl, ALocalNetworkSendThatFailsFailsTheRun) {
    for (const bool ok : {true, false}) {
        CutRig rig;
        rig.wire.slot = CQB_VemoUsbSlot::kLocalNetwork;
        rig.wire.send_ok = ok;
        CQB_VemoCutJob* job = rig.add_job(five_points());
        auto driver = rig.driver();
        EXPECT_EQ(rig.run(*driver, job), ok);
        EXPECT_EQ(driver->errorCode, ok ? 0 : cut::kCutFailed);
        EXPECT_EQ(rig.wire.sends, 1);
    }
}

TEST(DeviceHpgl, AnAirPrintBufferIsSent) {
    CutRig rig;
    rig.wire.slot = CQB_VemoUsbSlot::kAirPrint;
    CQB_VemoCutJob* job = rig.add_job(five_points());
    auto driver = rig.driver();
    EXPECT_TRUE(rig.run(*driver, job));
    EXPECT_EQ(rig.wire.sends, 1);
}

TEST(DeviceHpgl, PreparedTextsStopWhenCancelled) {
    CutRig rig;
    CQB_WStringVector texts;
    WStringVectorAppendCopy(texts, CQB_WString(L"IN;PU0,0;"));
    WStringVectorAppendCopy(texts, CQB_WString(L"PD100,100;"));
    rig.model->prepared_commands = &texts;
    rig.wire.on_write = [&](const std::string&) { rig.progress.cancel = true; };
    auto driver = rig.driver();
    EXPECT_TRUE(rig.run(*driver, nullptr, true));
    EXPECT_EQ(rig.wire.writes, (std::vector<std::string>{"IN;PU0,0;"}));
    EXPECT_EQ(rig.progress.messages, (std::vector<std::int32_t>{157, 160}));
    EXPECT_EQ(rig.wire.closes, 1);
    rig.model->prepared_commands = nullptr;
}

TEST(DeviceHpgl, PreparedTextsAreAllSent) {
    CutRig rig;
    CQB_WStringVector texts;
    WStringVectorAppendCopy(texts, CQB_WString(L"IN;PU0,0;"));
    WStringVectorAppendCopy(texts, CQB_WString(L"PD100,100;"));
    rig.model->prepared_commands = &texts;
    auto driver = rig.driver();
    EXPECT_TRUE(rig.run(*driver, nullptr, true));
    EXPECT_EQ(rig.wire.writes, (std::vector<std::string>{"IN;PU0,0;", "PD100,100;"}));
    EXPECT_EQ(rig.sleeper.pauses.back(), 2000u);
    rig.model->prepared_commands = nullptr;
}

TEST(DeviceHpgl, SpeedAndForceAreNeverSent) {
    CutRig rig;
    CQB_VemoCutJob* job = rig.add_job(five_points());
    job->tool_data.speed = 30;
    job->tool_data.pressure = 90;
    auto driver = rig.driver();
    ASSERT_TRUE(rig.run(*driver, job));
    for (const auto& w : rig.wire.writes) {
        EXPECT_EQ(w.find("VS"), std::string::npos);
        EXPECT_EQ(w.find("FS"), std::string::npos);
    }
    EXPECT_EQ(driver->speedValue, 30);
    EXPECT_EQ(driver->pressureValue, 90);
}

}  // namespace

namespace {

// The driver's builder with commands appended by hand.
CQB_VemoHpglCommandList& hand_list(CQB_VemoDeviceHpgl& driver, CQB_VemoCutterSettings* model) {
    driver.builder = std::make_unique<CQB_VemoHpglCommandBuilder>(model);
    return const_cast<CQB_VemoHpglCommandList&>(
        static_cast<CQB_VemoHpglCommandBuilder*>(driver.builder.get())->GetCommandList());
}

std::unique_ptr<CQB_VemoHpglCommandCutPath> hand_path(
    std::initializer_list<std::pair<double, double>> points) {
    auto path = std::make_unique<CQB_VemoHpglCommandCutPath>();
    for (const auto& [x, y] : points) {
        path->input.push_back({x, y});
    }
    return path;
}

TEST(DeviceHpgl, EveryCommandKindBecomesItsMoves) {
    CutRig rig;
    auto driver = rig.driver();
    ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
    rig.wire.writes.clear();
    CQB_VemoCutterSettingsToolData tool(CQB_VemoCutterSettingsToolData::kKindCut, 0, rig.model);
    tool.speed = 12;
    tool.pressure = 34;
    tool.second_pressure = 5;
    CQB_VemoHpglCommandList& list = hand_list(*driver, rig.model);
    list.Append(std::make_unique<CQB_VemoHpglCommandCutToolData>(&tool));
    auto line = std::make_unique<CQB_VemoHpglCommandCutLine>();
    line->x1 = 100.4;
    line->y1 = 199.5;
    list.Append(std::move(line));
    auto curve = std::make_unique<CQB_VemoHpglCommandCutCurve>();
    curve->points[6] = 300;
    curve->points[7] = 400;
    list.Append(std::move(curve));
    auto start = std::make_unique<CQB_VemoHpglCommandCutLineStart>();
    start->arc_points = {{10, 10, 0}, {20, 20, 0}};
    list.Append(std::move(start));
    auto more = std::make_unique<CQB_VemoHpglCommandCutLineContinue>();
    more->arc_points = {{30, 30, 0}};
    list.Append(std::move(more));
    list.Append(std::make_unique<CQB_VemoHpglCommandCutActionScore>());
    list.Append(std::make_unique<CQB_VemoHpglCommandCutBeginPierce>());
    list.Append(hand_path({{50, 50}, {50, 50}}));
    list.Append(std::make_unique<CQB_VemoHpglCommandCutEndPierce>());
    // A blackout hides paths only while the job flag is set.
    list.Append(std::make_unique<CQB_VemoHpglCommandCutBeginBlackout>());
    list.Append(hand_path({{70, 70}, {80, 80}}));
    list.Append(std::make_unique<CQB_VemoHpglCommandCutEndBlackout>());
    list.Append(std::make_unique<CQB_VemoHpglCommandMultiCutPass>(100000));
    EXPECT_TRUE(driver->EmitCommands(nullptr));
    EXPECT_EQ(rig.wire.writes,
              (std::vector<std::string>{"D100,200 ", "D300,400 ", "U10,10 ", "D20,20 ", "D30,30 ",
                                        "U50,50 ", "D50,50 ", "D50,50 ", "U70,70 ", "D80,80 ",
                                        "U0,0 ", "!PG;"}));
    EXPECT_EQ(driver->actionCode, 3);
    EXPECT_EQ(driver->speedValue, 12);
    EXPECT_EQ(driver->pressureValue, 34);
    EXPECT_EQ(driver->passCount, 100);
    EXPECT_FALSE(driver->pierceMode);

    rig.wire.writes.clear();
    driver->SetJobFlag(true);
    EXPECT_TRUE(driver->EmitCommands(nullptr));
    EXPECT_EQ(rig.wire.writes,
              (std::vector<std::string>{"D100,200 ", "D300,400 ", "U10,10 ", "D20,20 ", "D30,30 ",
                                        "U50,50 ", "D50,50 ", "D50,50 ", "U0,0 ", "!PG;"}));
}

TEST(DeviceHpgl, MaterialPresetValuesAreTakenOnce) {
    CutRig rig;
    CQB_VemoCutMaterialPresetManager* manager = rig.cutter.GetMaterialPresetManager();
    manager->AddBuiltInPreset(std::make_unique<CQB_VemoCutMaterialPreset>(L"Paper", 10, 20,
                                                                          CQB_VemoCutMaterialPreset::kKindCut),
                              false);
    manager->AddBuiltInPreset(std::make_unique<CQB_VemoCutMaterialPreset>(L"Card", 40, 120,
                                                                          CQB_VemoCutMaterialPreset::kKindCut),
                              false);
    manager->RefreshLists();
    auto driver = rig.driver();
    const std::int32_t index =
        rig.cutter.FindMaterialPresetIndex(manager->GetBuiltInAt(manager->GetOwnedBuiltInCount() - 1));
    ASSERT_GT(index, 0);
    driver->SelectMaterialPreset(index);
    EXPECT_EQ(driver->speedValue, 40);
    EXPECT_EQ(driver->pressureValue, 120);
    EXPECT_EQ(driver->currentPreset, rig.cutter.GetMaterialPresetAt(index));
    driver->speedValue = 0;
    driver->SelectMaterialPreset(index);
    EXPECT_EQ(driver->speedValue, 0);
}

}  // namespace

namespace {

TEST(DeviceHpgl, ScanMarksAsksTheCutterToReadThemAndWaits) {
    CutRig rig;
    rig.model->end_position_x = 500;
    rig.model->end_position_y = 700;
    CQB_VemoRegMarksBase marks(&rig.cutter);
    auto driver = rig.driver();
    ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
    rig.wire.writes.clear();
    rig.sleeper.pauses.clear();
    EXPECT_TRUE(driver->ScanMarks(&marks));
    EXPECT_EQ(rig.sent(), "TB25,0,0;CT1;\n");
    EXPECT_EQ(rig.sleeper.pauses, std::vector<std::uint32_t>(50, 50u));
    EXPECT_EQ(rig.model->end_position_x, 0);
    EXPECT_EQ(rig.model->end_position_y, 0);
    EXPECT_FALSE(driver->ScanMarks(nullptr));
}

TEST(DeviceHpgl, EndControlMovesHomeOnlyAfterBeginControl) {
    CutRig rig;
    auto driver = rig.driver();
    ASSERT_TRUE(driver->Connect(&rig.document, nullptr));
    driver->EndControl(1);
    EXPECT_TRUE(rig.wire.writes.empty());
    driver->MoveHeadTo(40, 60);
    rig.wire.writes.clear();
    driver->EndControl(1);
    EXPECT_EQ(rig.wire.writes, (std::vector<std::string>{"U0,0 ", "!PG;"}));
    EXPECT_EQ(rig.sleeper.pauses.back(), 2000u);
}

}  // namespace

namespace {

std::vector<std::string> first_moves(const CutRig& rig) {
    std::vector<std::string> out;
    for (const auto& w : rig.wire.writes) {
        if (!w.empty() && w[0] == 'U') {
            out.push_back(w);
        }
    }
    return out;
}

TEST(DeviceHpgl, CopiesRunAlongARowAndBackAlongTheNext) {
    for (const bool print_and_cut : {false, true}) {
        CutRig rig;
        rig.list.lay_out_copies = 1;
        rig.list.copies_across = 2;
        rig.list.copies_down = 2;
        CQB_VemoCutJob* job = rig.add_job(five_points());
        auto driver = rig.driver();
        driver->SetPrintAndCut(print_and_cut);
        ASSERT_TRUE(rig.run(*driver, job));
        // Steps: the job's size (1016 by 2032 units) plus 0.1 inch (101.6), truncated. A
        // print-and-cut run sends each copy as a run of its own, with its after-cut move.
        const std::vector<std::string> expected =
            print_and_cut ? std::vector<std::string>{"U1016,1016 ", "U0,0 ", "U2133,1016 ",
                                                     "U0,0 ", "U2133,3149 ", "U0,0 ",
                                                     "U1016,3149 ", "U0,0 "}
                          : std::vector<std::string>{"U1016,1016 ", "U2133,1016 ", "U2133,3149 ",
                                                     "U1016,3149 ", "U0,0 "};
        EXPECT_EQ(first_moves(rig), expected) << print_and_cut;
        // A print-and-cut run starts the cutter once per copy.
        EXPECT_EQ(std::count(rig.wire.writes.begin(), rig.wire.writes.end(), "IN;PA;PU;"),
                  print_and_cut ? 4 : 1);
    }
}

}  // namespace
