// The document layer's cutter queries answered through CQB_VemoCutter.
#include "cutting/catalogue/cutter_document_queries.h"

#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/marks/reg_marks_base.h"

namespace tarnix::cutting {
namespace {

class MakerCutterQueries final : public tarnix::document::CutterQueries {
public:
    void GetName(const CQB_VemoCutter& cutter, CQB_WString& out) const override {
        cutter.GetName(out);
    }
    tarnix::document::CutterMargins GetMargins(const CQB_VemoCutter& cutter) const override {
        return {cutter.margin_left, cutter.margin_right, cutter.margin_top, cutter.margin_bottom};
    }
    int GetOriginCorner(const CQB_VemoCutter& cutter) const override {
        return cutter.GetOriginCorner();
    }
    // The workspace keeps the maker kind in the document.
    std::int32_t GetCutterValue(const CQB_VemoCutter& cutter) const override {
        return cutter.GetMakerKind();
    }
    bool GetModelName(const CQB_VemoCutter& cutter, CQB_WString& out) const override {
        const CQB_VemoCutterSettings* model = cutter.GetModelSettings();
        if (model == nullptr) {
            return false;
        }
        out.Assign(model->GetModelName());
        return true;
    }
    CQB_VemoRegMarksBase* GetRegMarks(const CQB_VemoCutter& cutter) const override {
        return cutter.GetRegMarks();
    }
    void MarkRegMarksChanged(CQB_VemoRegMarksBase& layout) const override {
        layout.SetChanged(true);
    }
};

}  // namespace

tarnix::document::CutterQueries& maker_cutter_queries() {
    static MakerCutterQueries queries;
    return queries;
}

}  // namespace tarnix::cutting
