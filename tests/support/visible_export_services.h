// Cutting services for exporter tests: no marks, and a processor run that hands back its sources.
#pragma once

#include <memory>
#include <vector>

#include "formats/foreign/object_exporter.h"

namespace tarnix::test {

class VisibleObjectsServices : public ExportCutServices {
public:
    std::vector<CQB_VemoObject*> BuildRegistrationMarks(CQB_VemoDocument&,
                                                        CQB_VemoPage&) const override {
        return {};
    }
    struct Run : ExportCutRun {
        const std::vector<CQB_VemoObject*>& Outputs() const override { return outputs; }
        std::vector<CQB_VemoObject*> outputs;
    };
    std::unique_ptr<ExportCutRun> Process(const std::vector<CQB_VemoObject*>& sources,
                                          const ExportCropRecord&) const override {
        auto run = std::make_unique<Run>();
        run->outputs = sources;
        return run;
    }
};

}  // namespace tarnix::test
