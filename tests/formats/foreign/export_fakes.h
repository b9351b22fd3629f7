// What the exporter tests hand in for the cutting layer, and a counter for written text.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "document/objects/shape_object.h"
#include "formats/foreign/object_exporter.h"

namespace tarnix::test {

// Squares of side 20 at the given corners stand for a cutter's marks; every processor run hands
// back the visible objects it was given and keeps the crop record.
class FakeCutServices : public ExportCutServices {
public:
    explicit FakeCutServices(std::initializer_list<std::array<double, 2>> corners) {
        for (const auto& p : corners) {
            auto mark = std::make_unique<CQB_VemoObjectShape>();
            mark->path_list.AddRectangle(p[0], p[1], p[0] + 20, p[1] + 20);
            mark->RefreshGeometry(0);
            marks.push_back(std::move(mark));
        }
    }
    std::vector<CQB_VemoObject*> BuildRegistrationMarks(CQB_VemoDocument&,
                                                        CQB_VemoPage&) const override {
        std::vector<CQB_VemoObject*> out;
        if (with_marks) {
            for (const auto& m : marks) {
                out.push_back(m.get());
            }
        }
        return out;
    }
    struct Run : ExportCutRun {
        const std::vector<CQB_VemoObject*>& Outputs() const override { return outputs; }
        std::vector<CQB_VemoObject*> outputs;
    };
    std::unique_ptr<ExportCutRun> Process(const std::vector<CQB_VemoObject*>& sources,
                                          const ExportCropRecord& crop) const override {
        last_crop = crop;
        auto run = std::make_unique<Run>();
        for (CQB_VemoObject* o : sources) {
            if (o->IsVisible()) {
                run->outputs.push_back(o);
            }
        }
        return run;
    }
    std::vector<std::unique_ptr<CQB_VemoObject>> marks;
    bool with_marks = true;
    mutable ExportCropRecord last_crop;
};

inline int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

}  // namespace tarnix::test
