// The camera scan for callers that do not see OpenCV: the analysis of one photograph and, once
// it succeeded, the maker of its result group.
#pragma once

#include <functional>
#include <memory>

class CQB_Image;
class CQB_VemoObjectGroup;

// Builds the scan's objects; call it on the UI thread (new objects take ids from one counter).
using IScanGroupMaker = std::function<std::unique_ptr<CQB_VemoObjectGroup>()>;

// Runs the three stages on a fresh analysis record, on any thread; empty when no cut area was
// found. The maker holds the record until it is dropped.
IScanGroupMaker RunIScanAnalysis(const CQB_Image& photograph);
