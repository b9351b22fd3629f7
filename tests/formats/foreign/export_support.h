// Fixture of the plot-file and G-code exporter tests: a letter-size page whose processor run hands
// back its sources, shapes built from points and curves.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/foreign/object_exporter.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "tests/document/document_support.h"
#include "tests/support/visible_export_services.h"

namespace tarnix::test {

// One step of an outline: a move or line to (x, y), or a cubic with its two control points.
struct Step {
    char kind;  // 'M', 'L', 'C'
    double x, y;
    double c1x = 0, c1y = 0, c2x = 0, c2y = 0;
};

class ExportTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SetExportCutServices(&services_);
        document_ = std::make_unique<CQB_VemoDocument>();
        document_->mat_width = 8500;
        document_->mat_height = 11000;
        document_->orientation = CQB_VemoDocument::kHorizontal;
        page_ = std::make_unique<CQB_VemoPage>(document_.get());
        auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
        layer_ = layer.get();
        page_->GetRoot()->AdoptChild(std::move(layer));
    }
    void TearDown() override {
        page_.reset();
        document_.reset();
        SetExportCutServices(nullptr);
        DocumentTest::TearDown();
    }

    CQB_VemoObject* rect(double x1, double y1, double x2, double y2) {
        auto s = std::make_unique<CQB_VemoObjectShape>();
        s->path_list.AddRectangle(x1, y1, x2, y2);
        return add(std::move(s));
    }
    // An outline from steps; each 'M' starts a sub-path, `closed` closes every one of them.
    CQB_VemoObject* outline(const std::vector<Step>& steps, bool closed) {
        auto s = std::make_unique<CQB_VemoObjectShape>();
        CQB_VemoSubPath* open = nullptr;
        const int finish = closed ? CQB_VemoPathList::kFinishClose : 0;
        for (const Step& step : steps) {
            if (step.kind == 'M') {
                open = s->path_list.MoveTo(step.x, step.y, finish);
            } else if (step.kind == 'L') {
                open->LineTo(step.x, step.y);
            } else {
                open->CurveTo(step.c1x, step.c1y, step.c2x, step.c2y, step.x, step.y);
            }
        }
        s->path_list.FinishOpenSubPath(finish);
        return add(std::move(s));
    }
    CQB_VemoObject* add(std::unique_ptr<CQB_VemoObject> s) {
        s->RefreshGeometry(0);
        CQB_VemoObject* raw = s.get();
        layer_->AdoptChild(std::move(s));
        return raw;
    }
    std::string at(const std::string& name) const { return temp_.at(name); }
    static CQB_FilePath fp(const std::string& path) {
        CQB_WString w;
        w.SetUtf8(path.c_str());
        return CQB_FilePath(w.c_str());
    }

    VisibleObjectsServices services_;
    std::unique_ptr<CQB_VemoDocument> document_;
    std::unique_ptr<CQB_VemoPage> page_;
    CQB_VemoObject* layer_ = nullptr;
};

}  // namespace tarnix::test
