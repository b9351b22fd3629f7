// The copy list's Clipper entry points, served by the Clipper adapter; installed at start.
#pragma once

#include "document/page/copy_list.h"

namespace tarnix::operations {

class CopyListBooleans final : public tarnix::document::ClipperBooleans {
public:
    std::unique_ptr<CQB_VemoObject> BooleanTwo(CQB_VemoObject* first, CQB_VemoObject* second,
                                               int operation, bool flag) override;
    std::unique_ptr<CQB_VemoObject> Merge(const std::vector<CQB_VemoObject*>& objects,
                                          bool flag) override;
};

// Installs one process-wide instance in the object model.
void install_copy_list_booleans();

}  // namespace tarnix::operations
