// Merge: the outlines of several objects copied unchanged into one compound shape "<Merge>".
#pragma once

#include <cstdint>

#include "operations/object_utils_base.h"
#include "operations/operation_result.h"

class CQB_VemoObjectUtilsMerge : public CQB_VemoObjectUtilsBase {
public:
    // Flag 1 puts the shape in place of the sources.
    tarnix::operations::OperationResult Merge(std::uint32_t flags);
    int AppendPaths(CQB_VemoObject* object, CQB_VemoObject* shape);
};
