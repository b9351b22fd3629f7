// Golden streams of the built-in families: a one-inch square cut end to end through the
// catalogue, the job list, the family's driver and its connection, into a plot file and through
// a pseudo-terminal, compared byte for byte with streams derived by hand
// (tests/data/cutter_families/DERIVATION.md).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/settings/settings_services.h"
#include "cutting/catalogue/cutter_pelvor4.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/cutter_zorvel.h"
#include "cutting/drivers/device_zorvel.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"
#include "document/objects/shape_object.h"
#include "geometry/kit/display_units.h"
#include "geometry/path/sub_path.h"
#include "operations/cut_transform.h"
#include "tests/support/cut_rig.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::Pty;
using tarnix::test::TempFolder;
namespace pk = CQB_PortKind;

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TARNIX_SOURCE_DIR) + "/tests/data/cutter_families/" + name,
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The edition's catalogue with the families it builds; the family's maker is the user's cutter.
class Golden {
public:
    Golden() {
        saved_catalog_ = tarnix::core::settings_services().cutter_catalog;
        tarnix::core::settings_services().cutter_catalog = &GetCutterCatalog();
        DeleteCutterRegistries();
        ReleaseCutterMakers();
        tarnix::cutting::SetEditionCutterFactories(tarnix::cutting::EditionFamilyFactories());
        user_ = CreateCutterRegistry(0);
        catalogue_ = CreateCutterRegistry(100);
        catalogue_->AddEditionCutters();
        CQB_VemoAppFolders* folders = GetAppFolders();
        saved_logs_ = folders->paths[CQB_VemoAppFolders::kLogs];
        folders->paths[CQB_VemoAppFolders::kLogs].SetPath(temp.wat("Logs"));
        temp.mkdir("Logs");
        saved_scale_ = tarnix::geometry::display_unit_scale();
        tarnix::geometry::set_display_unit_scale(96.0);
        // 12 x 12 inch mat, unrotated; no print-and-cut correction.
        ResetCutTransform();
        SetMediaRotation(0, 12, 12);
        document.mat_width = 12000;
        document.mat_height = 12000;
        document.orientation = 0;
    }
    ~Golden() {
        ResetCutTransform();
        SetMediaRotation(0, 0, 0);
        tarnix::geometry::set_display_unit_scale(saved_scale_);
        GetAppFolders()->paths[CQB_VemoAppFolders::kLogs] = saved_logs_;
        DeleteCutterRegistries();
        ReleaseCutterMakers();
        tarnix::core::settings_services().cutter_catalog = saved_catalog_;
    }
    Golden(const Golden&) = delete;
    Golden& operator=(const Golden&) = delete;

    // The catalogue's maker of the company with the model, made the user's current cutter.
    CQB_VemoCutterSettings* choose(const wchar_t* company, std::int32_t index) {
        maker = catalogue_->FindCutterByCompany(company);
        if (maker == nullptr) {
            return nullptr;
        }
        user_->AddCutter(maker);
        user_->SetCurrentCutter(maker);
        maker->SetCurrentModel(index);
        CQB_VemoCutterSettings* model = maker->GetModelSettings();
        model->GetToolDataManager().BuildToolData();
        return model;
    }

    // The square (1, 1) to (2, 2) inches, stroked, made into the list's jobs.
    CQB_VemoCutJob* build_job() {
        square_.SetFillType(kFillNone);
        square_.SetStrokeType(kStrokeColor);
        auto sub = std::make_unique<CQB_VemoSubPath>();
        const double inch = 96.0;
        sub->MoveTo(1 * inch, 1 * inch);
        sub->LineTo(2 * inch, 1 * inch);
        sub->LineTo(2 * inch, 2 * inch);
        sub->LineTo(1 * inch, 2 * inch);
        sub->LineTo(1 * inch, 1 * inch);
        sub->closed = 1;
        sub->UpdateBounds();
        square_.path_list.AddSubPath(std::move(sub));
        square_.UpdateBoundsFromPaths();
        square_.order = 0;
        list.cutter = maker;
        list.color_groups.all_objects.push_back(&square_);
        list.color_groups.AddObject(&square_, false);
        list.color_groups.AppendKeyCutObjects();
        list.material_groups.AddObject(&square_, nullptr);
        list.material_groups.MoveDrawPresetsFirst();
        list.material_groups.AppendKeyCutObjects();
        CQB_VemoCutJobOptions options;
        if (list.BuildJobs(options, maker) != 1) {
            return nullptr;
        }
        return list.jobs.front().get();
    }

    // A fresh driver from the maker, one pass of the job.
    bool cut(CQB_VemoCutJob* job, const CQB_FilePath* file) {
        std::unique_ptr<CQB_VemoDevice> driver = maker->CreateDevice();
        driver->SetSleeper(&sleeper);
        driver->SetOutputPath(file);
        CQB_VemoCutterSettings* model = maker->GetModelSettings();
        model->cut_document = &document;
        model->cut_job = job;
        model->cut_job_list = &list;
        const bool ok = driver->RunCut(model, &progress);
        error = driver->errorCode;
        return ok;
    }

    TempFolder temp;
    CQB_VemoCutter* maker = nullptr;
    CQB_VemoDocument document;
    CQB_VemoObjectShape square_;
    CQB_VemoCutJobList list;
    tarnix::test::RecordingSleeper sleeper;
    tarnix::test::RecordingProgress progress;
    std::int32_t error = 0;

private:
    CQB_VemoCutterRegistry* user_ = nullptr;
    CQB_VemoCutterRegistry* catalogue_ = nullptr;
    CQB_VemoCutterCatalogUI* saved_catalog_ = nullptr;
    CQB_FilePath saved_logs_;
    double saved_scale_ = 96.0;
};

struct Case {
    const wchar_t* company;
    std::int32_t model;
    const char* stream;
};

const Case kCases[] = {
    {L"zorvel", 0, "zorvel_dmpl.plt"},
    {L"zorvel", 1, "zorvel_hpgl.plt"},
    {L"zorvel", 21, "zorvel_tablebed.plt"},
    {L"pelvor4", 0, "pelvor4.plt"},
};

TEST(FamilyGolden, IntoThePlotFile) {
    for (const Case& c : kCases) {
        Golden g;
        ASSERT_NE(g.choose(c.company, c.model), nullptr);
        CQB_VemoCutJob* job = g.build_job();
        ASSERT_NE(job, nullptr);
        CQB_FilePath file;
        file.SetPath(g.temp.wat("square.plt"));
        EXPECT_TRUE(g.cut(job, &file)) << c.stream;
        EXPECT_EQ(g.error, 0) << c.stream;
        const std::string expected = fixture(c.stream);
        ASSERT_FALSE(expected.empty()) << c.stream;
        EXPECT_EQ(g.temp.read("square.plt"), expected) << c.stream;
    }
}

TEST(FamilyGolden, ThroughAPseudoTerminal) {
    for (const Case& c : kCases) {
        Golden g;
        Pty pty;
        ASSERT_TRUE(pty.ok);
        CQB_VemoCutterSettings* model = g.choose(c.company, c.model);
        ASSERT_NE(model, nullptr);
        model->connection_kind = pk::kSerial;
        CQB_DevicePort* port = model->GetDevicePort(pk::kSerial);
        port->index = 1;
        port->path.SetUtf8(pty.slave.c_str());
        CQB_VemoCutJob* job = g.build_job();
        ASSERT_NE(job, nullptr);
        EXPECT_TRUE(g.cut(job, nullptr)) << c.stream;
        EXPECT_EQ(g.error, 0) << c.stream;
        EXPECT_EQ(pty.drain(), fixture(c.stream)) << c.stream;
    }
}

}  // namespace
