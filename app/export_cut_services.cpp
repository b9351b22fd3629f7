// The exporters reach the active cutter's marks and the cut object processor through this.
#include "app/export_cut_services.h"

#include <memory>
#include <vector>

#include "cutting/jobs/cut_object_processor.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/cutter_queries.h"
#include "document/objects/shape_object.h"
#include "formats/foreign/object_exporter.h"

namespace tarnix::app {
namespace {

class ProcessorRun final : public ExportCutRun {
public:
    const std::vector<CQB_VemoObject*>& Outputs() const override { return processor.outputs; }

    CQB_VemoCutObjectProcessor processor;
};

class CuttingServices final : public ExportCutServices {
public:
    std::vector<CQB_VemoObject*> BuildRegistrationMarks(CQB_VemoDocument& document,
                                                        CQB_VemoPage& page) const override {
        std::vector<CQB_VemoObject*> marks;
        CQB_VemoRegMarksBase* layout = GetActiveCutterSettings();
        if (layout == nullptr) {
            return marks;
        }
        layout->BuildMarks(document, page);
        for (int corner = 0; corner < 4; ++corner) {
            if (CQB_VemoObjectShape* mark =
                    layout->GetMark(static_cast<CQB_VemoRegMarksBase::Corner>(corner))) {
                marks.push_back(mark);
            }
        }
        // The segment lists are filled only when the layout uses segments.
        for (int edge = 0; edge < 4; ++edge) {
            for (const auto& mark :
                 layout->GetSegmentMarks(static_cast<CQB_VemoRegMarksBase::Edge>(edge))) {
                if (mark != nullptr) {
                    marks.push_back(mark.get());
                }
            }
        }
        for (const auto& mark : layout->GetFifthSegmentMarks()) {
            if (mark != nullptr) {
                marks.push_back(mark.get());
            }
        }
        return marks;
    }

    void DrawRegistrationMarkExtras(CQB_DrawContext& ctx,
                                    const CQB_VemoDocument& document) const override {
        if (CQB_VemoRegMarksBase* layout = GetActiveCutterSettings()) {
            layout->DrawGuideStrokes(ctx, document);
        }
    }

    std::unique_ptr<ExportCutRun> Process(const std::vector<CQB_VemoObject*>& sources,
                                          const ExportCropRecord& crop) const override {
        auto run = std::make_unique<ProcessorRun>();
        run->processor.ClearDashObjects();
        run->processor.ClearProcessedCopies();
        run->processor.SetSourceObjects(sources);
        CQB_VemoCutObjectProcessorOptions options;
        options.left = crop.left;
        options.right = crop.right;
        options.top = crop.top;
        options.bottom = crop.bottom;
        options.simplify_threshold = crop.tolerance;
        options.simplify = crop.simplify;
        options.weld = crop.weld;
        options.crop = crop.crop;
        options.dash = crop.dash;
        run->processor.Process(options);
        return run;
    }
};

}  // namespace

const ExportCutServices& export_cut_services() {
    static CuttingServices services;
    return services;
}

}  // namespace tarnix::app
