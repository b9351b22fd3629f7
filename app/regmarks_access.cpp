// The project files read a layout's frame and segment settings and write its short attributes.
#include "app/regmarks_access.h"

#include "cutting/marks/reg_marks_base.h"
#include "formats/project/plyx.h"

namespace tarnix::app {
namespace {

class LayoutAccess final : public CQB_VemoRegMarksAccess {
public:
    Values GetValues(const CQB_VemoRegMarksBase& layout) const override {
        Values v;
        const auto& frame = layout.GetFrame();
        v.left = frame[0];
        v.top = frame[1];
        v.right = frame[2];
        v.bottom = frame[3];
        v.segments_x = layout.GetUseSegmentsX();
        v.segment_x_step = layout.GetSegmentStepX();
        v.segments_y = layout.GetUseSegmentsY();
        v.segment_y_step = layout.GetSegmentStepY();
        return v;
    }
    void WriteXmlAttributes(const CQB_VemoRegMarksBase& layout,
                            CQB_XmlWriter& writer) const override {
        layout.WriteXmlAttributes(writer);
    }
};

}  // namespace

const CQB_VemoRegMarksAccess& regmarks_access() {
    static LayoutAccess access;
    return access;
}

}  // namespace tarnix::app
