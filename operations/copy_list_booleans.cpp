// Hands the object model's Clipper entry points to the adapter's one-call helpers.
#include "operations/copy_list_booleans.h"

#include "document/objects/object.h"
#include "operations/clipper_adapter.h"

namespace tarnix::operations {

std::unique_ptr<CQB_VemoObject> CopyListBooleans::BooleanTwo(CQB_VemoObject* first,
                                                             CQB_VemoObject* second, int operation,
                                                             bool flag) {
    if (first == nullptr || second == nullptr) {
        return nullptr;
    }
    return BooleanTwoObjectsWithClipper(first, second, operation, flag);
}

std::unique_ptr<CQB_VemoObject> CopyListBooleans::Merge(const std::vector<CQB_VemoObject*>& objects,
                                                        bool flag) {
    if (objects.size() < 2) {
        return nullptr;
    }
    return MergeObjectsWithClipper(objects, flag);
}

void install_copy_list_booleans() {
    static CopyListBooleans booleans;
    tarnix::document::set_clipper_booleans(&booleans);
}

}  // namespace tarnix::operations
