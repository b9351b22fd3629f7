// The camera scan behind a function object: the record stays with the maker.
#include "imaging/scan/iscan_run.h"

#include "document/objects/containers.h"
#include "imaging/scan/iscan_analysis.h"

IScanGroupMaker RunIScanAnalysis(const CQB_Image& photograph) {
    auto analysis = std::make_shared<CQB_IScanAnalysis>();
    if (!ProcessIScanImage(*analysis, photograph)) {
        return {};
    }
    return [analysis] { return MakeIScanGroup(*analysis); };
}
