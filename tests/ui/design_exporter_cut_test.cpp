// The design exporter draws what the cut object processor makes of the page: welded shapes as
// one outline, dashed shapes with their gaps, and no print-and-cut contours.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "cutting/jobs/cut_object_processor.h"
#include "document/fills/line_style.h"
#include "document/objects/containers.h"
#include "formats/foreign/design_exporter.h"
#include "tests/formats/foreign/export_support.h"

namespace {

// The processor as the program runs it for exports, without marks.
class DesignCutServices final : public ExportCutServices {
public:
    std::vector<CQB_VemoObject*> BuildRegistrationMarks(CQB_VemoDocument&,
                                                        CQB_VemoPage&) const override {
        return {};
    }
    struct Run final : ExportCutRun {
        const std::vector<CQB_VemoObject*>& Outputs() const override { return processor.outputs; }
        CQB_VemoCutObjectProcessor processor;
    };
    std::unique_ptr<ExportCutRun> Process(const std::vector<CQB_VemoObject*>& sources,
                                          const ExportCropRecord& crop) const override {
        auto run = std::make_unique<Run>();
        run->processor.SetSourceObjects(sources);
        CQB_VemoCutObjectProcessorOptions options;
        options.simplify = crop.simplify;
        options.weld = crop.weld;
        options.crop = crop.crop;
        options.dash = crop.dash;
        run->processor.Process(options);
        return run;
    }
};

class DesignExportCut : public tarnix::test::ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        document_->mat_width = 12000;
        document_->mat_height = 12000;
        document_->orientation = CQB_VemoDocument::kVertical;
    }
    CQB_VemoObject* outlined(double x1, double y1, double x2, double y2) {
        CQB_VemoObject* shape = rect(x1, y1, x2, y2);
        shape->SetFillType(kFillNone);
        shape->SetStrokeType(kStrokeColor);
        shape->SetStrokeColor(CQB_Color::FromColorRef(0));
        return shape;
    }
    // The alpha of the pixels at (x, y0) to (x, y1) of a picture at 96 dpi, transparent ground.
    std::vector<int> cut_alphas(bool processed, int x, int y0, int y1) {
        DesignCutServices services;
        if (processed) {
            SetExportCutServices(&services);
        }
        CQB_VemoExportOptions options;
        options.transparent_background = true;
        CQB_VemoDesignExporter exporter(document_.get(), page_.get(), options);
        std::vector<int> alphas;
        if (exporter.RenderToImage()) {
            CQB_DrawContext& ctx = exporter.GetDrawContext();
            cairo_surface_flush(ctx.surface);
            const std::uint8_t* data = cairo_image_surface_get_data(ctx.surface);
            const int stride = cairo_image_surface_get_stride(ctx.surface);
            for (int y = y0; y <= y1; ++y) {
                alphas.push_back(data[y * stride + x * 4 + 3]);
            }
        }
        SetExportCutServices(&services_);
        return alphas;
    }
};

int design_cut_covered(const std::vector<int>& alphas) {
    int n = 0;
    for (int a : alphas) {
        n += a > 0 ? 1 : 0;
    }
    return n;
}

TEST_F(DesignExportCut, WhatTheCutSeesIsWhatIsDrawn) {
    CQB_VemoLineStyle dash_style;
    dash_style.lengths[0] = 10;
    dash_style.lengths[1] = 10;
    dash_style.count = 2;
    struct Case {
        const char* name;
        int kind;  // 0 welded pair, 1 dashed, 2 print-and-cut contour, 3 plain, 4 clip group
        bool processed;
        int covered_min, covered_max;  // of the sampled column
    };
    // Weld: the second square's left edge at x 192, sampled inside the first square.
    // Dash: the square's left edge at x 96, 97 pixels long. Contour: its left edge.
    const Case cases[] = {
        {"welded pair: no edge inside the overlap", 0, true, 0, 0},
        {"the same pair as drawn", 0, false, 81, 81},
        {"dashed square: gaps along the edge", 1, true, 30, 70},
        {"an undashed square: the whole edge", 3, true, 90, 97},
        // A filled square over the column, clipped to its lower half.
        {"a clipped group keeps its clip", 4, true, 40, 50},
        {"print-and-cut contour", 2, true, 0, 0},
    };
    for (const Case& c : cases) {
        layer_->children.clear();
        int x = 96;
        int y0 = 96;
        int y1 = 192;
        if (c.kind == 0) {
            outlined(96, 96, 288, 288)->weld = 1;
            outlined(192, 192, 384, 384)->weld = 1;
            x = 192;
            y0 = 200;
            y1 = 280;
        } else if (c.kind == 1) {
            outlined(96, 96, 192, 192)->dash_style = &dash_style;
        } else if (c.kind == 2) {
            outlined(96, 96, 192, 192)->cutdraw_type = kPrintCutCut;
        } else if (c.kind == 3) {
            outlined(96, 96, 192, 192);
        } else {
            auto group = std::make_unique<CQB_VemoObjectGroup>();
            auto filled = std::make_unique<CQB_VemoObjectShape>();
            filled->path_list.AddRectangle(48, 48, 240, 240);
            filled->SetFillColor(CQB_Color::FromColorRef(0));
            auto clip = std::make_unique<CQB_VemoObjectShape>();
            clip->path_list.AddRectangle(48, 144, 240, 240);
            filled->RefreshGeometry(0);
            clip->RefreshGeometry(0);
            group->AdoptChild(std::move(filled));
            group->AdoptChild(std::move(clip));
            group->SetClipMode(1);
            add(std::move(group));
        }
        const std::vector<int> alphas = cut_alphas(c.processed, x, y0, y1);
        ASSERT_FALSE(alphas.empty()) << c.name;
        const int covered = design_cut_covered(alphas);
        EXPECT_GE(covered, c.covered_min) << c.name;
        EXPECT_LE(covered, c.covered_max) << c.name;
    }
}

}  // namespace
