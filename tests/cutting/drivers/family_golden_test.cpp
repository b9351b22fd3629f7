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


std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TARNIX_SOURCE_DIR) + "/tests/data/cutter_families/" + name,
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The rig on the edition's catalogue: the family's maker is the user's cutter.
class Golden {
public:
    // The catalogue's maker of the company with the model, made the user's current cutter.
    CQB_VemoCutterSettings* choose(const wchar_t* company, std::int32_t index) {
        return rig.use_family(company, index) != nullptr ? rig.model : nullptr;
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
        CQB_VemoCutJobList& list = rig.list;
        list.color_groups.all_objects.push_back(&square_);
        list.color_groups.AddObject(&square_, false);
        list.color_groups.AppendKeyCutObjects();
        list.material_groups.AddObject(&square_, nullptr);
        list.material_groups.MoveDrawPresetsFirst();
        list.material_groups.AppendKeyCutObjects();
        CQB_VemoCutJobOptions options;
        if (list.BuildJobs(options, rig.family) != 1) {
            return nullptr;
        }
        return list.jobs.front().get();
    }

    // A fresh driver from the maker, one pass of the job into the port.
    bool cut(CQB_VemoCutJob* job, tarnix::test::CutPort port) {
        std::unique_ptr<CQB_VemoDevice> driver = rig.family_driver(port);
        CQB_VemoCutterSettings* model = rig.model;
        model->cut_document = &rig.document;
        model->cut_job = job;
        model->cut_job_list = &rig.list;
        const bool ok = driver->RunCut(model, &rig.progress);
        error = driver->errorCode;
        return ok;
    }

    tarnix::test::CutRig rig;
    CQB_VemoObjectShape square_;
    std::int32_t error = 0;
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
        EXPECT_TRUE(g.cut(job, tarnix::test::CutPort::File)) << c.stream;
        EXPECT_EQ(g.error, 0) << c.stream;
        const std::string expected = fixture(c.stream);
        ASSERT_FALSE(expected.empty()) << c.stream;
        EXPECT_EQ(g.rig.received(), expected) << c.stream;
    }
}

TEST(FamilyGolden, ThroughAPseudoTerminal) {
    for (const Case& c : kCases) {
        Golden g;
        ASSERT_NE(g.choose(c.company, c.model), nullptr);
        CQB_VemoCutJob* job = g.build_job();
        ASSERT_NE(job, nullptr);
        EXPECT_TRUE(g.cut(job, tarnix::test::CutPort::PseudoTerminal)) << c.stream;
        ASSERT_TRUE(g.rig.pty != nullptr && g.rig.pty->ok);
        EXPECT_EQ(g.error, 0) << c.stream;
        EXPECT_EQ(g.rig.received(), fixture(c.stream)) << c.stream;
    }
}

}  // namespace
