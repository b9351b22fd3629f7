// The page's eraser edits run through the boolean operation object.
#include "operations/eraser_booleans.h"

#include "document/page/object_booleans.h"
#include "operations/boolean_operations.h"

namespace tarnix::operations {

namespace {

class EraserBooleans final : public tarnix::document::ObjectBooleans {
public:
    bool Union(const std::vector<CQB_VemoObject*>& sources, std::uint32_t flags) override {
        CQB_VemoObjectUtilsBoolOp op;
        op.AddObjects(sources, 0);
        return static_cast<bool>(op.Union(flags));
    }

    bool Erase(const std::vector<CQB_VemoObject*>& sources, std::uint32_t mode) override {
        CQB_VemoObjectUtilsBoolOp op;
        op.AddObjects(sources, 0);
        op.Erase(mode);
        return op.status == CQB_VemoObjectUtilsBase::kStatusOk;
    }
};

}  // namespace

void register_eraser_booleans() {
    static EraserBooleans booleans;
    tarnix::document::set_object_booleans(&booleans);
}

}  // namespace tarnix::operations
