// Fixture of the document tests: a private home and temporary folder, and a cutter to hand in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/files/program_folders.h"
#include "core/settings/edition.h"
#include "core/text/wstring.h"
#include "document/doc/cutter_queries.h"
#include "document/instance/family_process.h"
#include "document/page/preview_snap.h"
#include "tests/core/settings/settings_fixture.h"

namespace tarnix::test {

// Answers for the one cutter the tests make active.
class FakeCutterQueries : public document::CutterQueries {
public:
    void GetName(const CQB_VemoCutter&, CQB_WString& out) const override { out.Set(L"Fake"); }
    document::CutterMargins GetMargins(const CQB_VemoCutter&) const override { return margins; }
    int GetOriginCorner(const CQB_VemoCutter&) const override { return corner; }
    std::int32_t GetCutterValue(const CQB_VemoCutter&) const override { return 5; }
    bool GetModelName(const CQB_VemoCutter&, CQB_WString& out) const override {
        out.Set(L"Model");
        return true;
    }
    CQB_VemoRegMarksBase* GetRegMarks(const CQB_VemoCutter&) const override { return layout; }
    void MarkRegMarksChanged(CQB_VemoRegMarksBase&) const override { ++changed_marks; }

    document::CutterMargins margins;
    int corner = 0;
    CQB_VemoRegMarksBase* layout = nullptr;
    mutable int changed_marks = 0;
};

// The undo root lies in this test's own cache folder.
class DocumentTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        saved_grid_spacing_ = g_grid_spacing;
        ASSERT_TRUE(EnsureProgramTempFolder());
        // The process folder's name is decided against this test's own temporary folder.
        ForgetProcessFolderName();
        document::set_cutter_queries(nullptr);
        max_media_width = 1200000;
        max_media_length = 1200000;
    }
    void TearDown() override {
        ForgetProcessFolderName();
        document::set_cutter_queries(nullptr);
        // Applying grid settings sets the spacing the canvas snaps to; later tests start from
        // the one they found.
        g_grid_spacing = saved_grid_spacing_;
        SettingsTest::TearDown();
    }
    // Makes a cutter active, answering through `queries_`.
    void use_cutter() {
        core::settings_services().cutter_catalog = &catalog_;
        catalog_.CreateRegistry(0)->SetCurrentCutter(reinterpret_cast<CQB_VemoCutter*>(&queries_));
        document::set_cutter_queries(&queries_);
    }
    // The cache folder's "_tarnix2/ru" and a path under it.
    std::string undo_root() const { return temp_.at("cache/Holvane/_tarnix2/ru"); }
    std::string in_root(const std::string& relative) const { return undo_root() + "/" + relative; }

    FakeCutterCatalog catalog_;
    FakeCutterQueries queries_;

private:
    double saved_grid_spacing_ = 1.0;
};

}  // namespace tarnix::test
