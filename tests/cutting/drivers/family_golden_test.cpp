// Golden streams of the built-in families: a one-inch square cut end to end through the
// catalogue, the job list, the family's driver and its connection, into a plot file and through
// a pseudo-terminal, and a page of a letter with a counter and two overlapping squares prepared
// from the document as a real cut prepares it, compared byte for byte with streams derived by
// hand (tests/data/cutter_families/DERIVATION.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/settings_services.h"
#include "cutting/catalogue/cutter_pelvor4.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/cutter_zorvel.h"
#include "cutting/drivers/device_zorvel.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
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

    // The page's objects prepared and grouped as a cut from the document does it, then made into
    // the list's jobs.
    CQB_VemoCutJob* build_document_job(CQB_VemoPage* page) {
        CQB_VemoCutJobList& list = rig.list;
        list.cutter = rig.family;
        if (!list.PrepareCutObjectsForDocument(&rig.document, page, {})) {
            return nullptr;
        }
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

using Ring = std::vector<std::pair<double, double>>;

// A stroked shape of closed sub-paths, each given as its corners in inches, drawn in that order.
std::unique_ptr<CQB_VemoObjectShape> shape_of(const std::vector<Ring>& rings) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->SetFillType(kFillNone);
    shape->SetStrokeType(kStrokeColor);
    const double inch = 96.0;
    for (const Ring& ring : rings) {
        auto sub = std::make_unique<CQB_VemoSubPath>();
        sub->MoveTo(ring.front().first * inch, ring.front().second * inch);
        for (std::size_t i = 1; i < ring.size(); ++i) {
            sub->LineTo(ring[i].first * inch, ring[i].second * inch);
        }
        sub->LineTo(ring.front().first * inch, ring.front().second * inch);
        sub->closed = 1;
        sub->UpdateBounds();
        shape->path_list.AddSubPath(std::move(sub));
    }
    shape->UpdateBoundsFromPaths();
    return shape;
}

// A letter-like shape, its outer contour with a counter wound the other way, then two squares
// that overlap without either holding the other.
CQB_VemoPage* add_letter_and_squares(CQB_VemoDocument& document) {
    document.pages.push_back(std::make_unique<CQB_VemoPage>(&document));
    CQB_VemoPage* page = document.pages.back().get();
    document.current_page = page;
    CQB_VemoObjectRoot* root = page->GetRoot();
    const bool added =
        root->AdoptChild(shape_of({{{3, 1}, {3, 3}, {1, 3}, {1, 1}},
                                   {{1.5, 1.5}, {1.5, 2.5}, {2.5, 2.5}, {2.5, 1.5}}})) &&
        root->AdoptChild(shape_of({{{4, 1}, {5, 1}, {5, 2}, {4, 2}}})) &&
        root->AdoptChild(shape_of({{{4.5, 1.5}, {5.5, 1.5}, {5.5, 2.5}, {4.5, 2.5}}}));
    return added ? page : nullptr;
}

struct GoldenCase {
    const wchar_t* company;
    std::int32_t model;
    const char* stream;
};

const GoldenCase kCases[] = {
    {L"zorvel", 0, "zorvel_dmpl.plt"},
    {L"zorvel", 1, "zorvel_hpgl.plt"},
    {L"zorvel", 21, "zorvel_tablebed.plt"},
    {L"pelvor4", 0, "pelvor4.plt"},
};

// Cuts the job into a plot file, which must hold the derived stream.
void expect_plot_file(Golden& g, CQB_VemoCutJob* job, const char* stream) {
    EXPECT_TRUE(g.cut(job, tarnix::test::CutPort::File)) << stream;
    EXPECT_EQ(g.error, 0) << stream;
    const std::string expected = fixture(stream);
    ASSERT_FALSE(expected.empty()) << stream;
    EXPECT_EQ(g.rig.received(), expected) << stream;
}

TEST(FamilyGolden, IntoThePlotFile) {
    for (const GoldenCase& c : kCases) {
        Golden g;
        ASSERT_NE(g.choose(c.company, c.model), nullptr);
        CQB_VemoCutJob* job = g.build_job();
        ASSERT_NE(job, nullptr);
        expect_plot_file(g, job, c.stream);
    }
}

const GoldenCase kDocumentCases[] = {
    {L"zorvel", 0, "document_zorvel_dmpl.plt"},
    {L"zorvel", 1, "document_zorvel_hpgl.plt"},
    {L"zorvel", 21, "document_zorvel_tablebed.plt"},
    {L"pelvor4", 0, "document_pelvor4.plt"},
};

TEST(FamilyGolden, APageCutFromTheDocumentWithTheDefaultOrder) {
    for (const GoldenCase& c : kDocumentCases) {
        Golden g;
        // The derivation rests on the settings' default order: closest to the origin, inner
        // paths first, roller movement kept within 3 inch bands, compound paths not kept.
        const CQB_VemoCutOutputPrefs& order = g.rig.document.cut_output;
        ASSERT_EQ(order.order, 0);
        ASSERT_EQ(order.min_roll_inch, 3.0);
        ASSERT_EQ(order.switches[0], 0);
        ASSERT_EQ(order.switches[1], 1);
        ASSERT_EQ(order.switches[2], 1);
        ASSERT_NE(g.choose(c.company, c.model), nullptr);
        CQB_VemoPage* page = add_letter_and_squares(g.rig.document);
        ASSERT_NE(page, nullptr);
        CQB_VemoCutJob* job = g.build_document_job(page);
        ASSERT_NE(job, nullptr);
        ASSERT_EQ(job->objects.size(), 3u) << c.stream;
        expect_plot_file(g, job, c.stream);
    }
}

TEST(FamilyGolden, ThroughAPseudoTerminal) {
    for (const GoldenCase& c : kCases) {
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

// Every "x,y" pair of a stream, whatever the dialect's words around it.
std::vector<std::pair<long, long>> points_of(const std::string& stream) {
    std::vector<std::pair<long, long>> out;
    const std::regex pair("(-?[0-9]+),(-?[0-9]+)");
    for (auto it = std::sregex_iterator(stream.begin(), stream.end(), pair);
         it != std::sregex_iterator(); ++it) {
        out.emplace_back(std::stol((*it)[1].str()), std::stol((*it)[2].str()));
    }
    return out;
}

// The smallest and largest x and y of the stream's pairs (the rewind's 0,0 among them).
struct Extent {
    long min_x, min_y, max_x, max_y;
    bool operator==(const Extent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Extent& e) {
    return out << "(" << e.min_x << "," << e.min_y << ")-(" << e.max_x << "," << e.max_y << ")";
}

Extent extent_of(const std::string& stream) {
    const auto points = points_of(stream);
    if (points.empty()) {
        return {};
    }
    Extent e{points[0].first, points[0].second, points[0].first, points[0].second};
    for (const auto& [x, y] : points) {
        e.min_x = std::min(e.min_x, x);
        e.min_y = std::min(e.min_y, y);
        e.max_x = std::max(e.max_x, x);
        e.max_y = std::max(e.max_y, y);
    }
    return e;
}

// The catalogue's makers start from the bottom right corner and mirror x across the page, so the
// corner that the origin mode picks is the one nearest their origin after the mirror: the square
// lands on the mat in both orientations, nothing below 0 to be written as 0.
TEST(FamilyGolden, OriginModeLandsTheSquareOnTheMatInBothOrientations) {
    for (const GoldenCase& c : kCases) {
        for (const std::int32_t orientation : {0, 1}) {
            Golden g;
            CQB_VemoCutterSettings* model = g.choose(c.company, c.model);
            ASSERT_NE(model, nullptr);
            // Without blade compensation the square's corners are the points written.
            model->no_compensation = true;
            model->cut_mode = CQB_VemoCutterSettings::kCutModeOrigin;
            g.rig.document.orientation = orientation;
            SetMediaRotation(orientation == 1 ? 90 : 0, 12, 12);
            CQB_VemoCutJob* job = g.build_job();
            ASSERT_NE(job, nullptr);
            ASSERT_TRUE(g.cut(job, tarnix::test::CutPort::File)) << c.stream;
            const long side = model->x_resolution;
            EXPECT_EQ(extent_of(g.rig.received()), (Extent{0, 0, side, side}))
                << c.stream << " " << orientation;
        }
    }
}

// The Pelvor4 models take negative coordinates, so the centre mode's square straddles the origin
// whole.
TEST(FamilyGolden, CentreModeOfAModelTakingNegativeCoordinatesCentresTheSquare) {
    for (const std::int32_t orientation : {0, 1}) {
        Golden g;
        CQB_VemoCutterSettings* model = g.choose(L"pelvor4", 0);
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(model->allow_negative);
        model->no_compensation = true;
        model->cut_mode = CQB_VemoCutterSettings::kCutModeCenter;
        g.rig.document.orientation = orientation;
        SetMediaRotation(orientation == 1 ? 90 : 0, 12, 12);
        CQB_VemoCutJob* job = g.build_job();
        ASSERT_NE(job, nullptr);
        ASSERT_TRUE(g.cut(job, tarnix::test::CutPort::File));
        EXPECT_EQ(extent_of(g.rig.received()), (Extent{-508, -508, 508, 508})) << orientation;
    }
}

}  // namespace
