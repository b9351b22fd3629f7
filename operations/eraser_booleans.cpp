// The page's eraser edits run through the boolean operation object.
#include "operations/eraser_booleans.h"

#include "document/objects/object.h"
#include "document/page/object_booleans.h"
#include "operations/boolean_operations.h"
#include "operations/object_services.h"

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

    bool Intersect(const std::vector<CQB_VemoObject*>& sources, std::uint32_t mode) override {
        if (sources.size() < 2) {
            return false;
        }
        CQB_VemoObject* outline = sources.front();
        // Each target is cut on its own so that its pieces stay where it stood; the result is
        // placed here rather than by the operation, which would put it in the outline's stead.
        const std::uint32_t flags = (mode & CQB_VemoObjectUtilsBoolOp::kSmooth) |
                                    CQB_VemoObjectUtilsBoolOp::kUnwrapSingle;
        bool changed = false;
        for (auto it = sources.begin() + 1; it != sources.end(); ++it) {
            CQB_VemoObject* target = *it;
            if (target == outline || !target->GetBounds().meets(outline->GetBounds())) {
                continue;
            }
            CQB_VemoObjectUtilsBoolOp op;
            op.AddObjects({outline, target}, 0);
            std::unique_ptr<CQB_VemoObject> piece = op.Intersect(flags).take();
            if (piece && (!piece->children.empty() || !piece->path_list.subPaths.empty())) {
                changed = op.ReplaceObject(target, std::move(piece)) || changed;
            } else {
                // Nothing of the target lies inside the outline.
                changed = tarnix::operations::delete_from_parent(target) || changed;
            }
        }
        return changed;
    }
};

}  // namespace

void register_eraser_booleans() {
    static EraserBooleans booleans;
    tarnix::document::set_object_booleans(&booleans);
}

}  // namespace tarnix::operations
