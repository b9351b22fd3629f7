// The copy list's Clipper entry points once the operations layer has installed them.
#include "operations/copy_list_booleans.h"

#include <gtest/gtest.h>

#include "tests/operations/operation_fixtures.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

TEST(CopyListBooleans, UnionIntersectionAndMerge) {
    install_copy_list_booleans();
    auto a = square_shape(0, 0, 10, 10);
    auto b = square_shape(5, 0, 15, 10);
    auto c = square_shape(20, 0, 30, 10);
    struct Case {
        int operation;
        double area;
    };
    for (const Case& k : {Case{0, 150.0}, Case{1, 50.0}}) {
        auto result = CQB_VemoObjectCopyList::BooleanTwoObjectsWithClipper(a.get(), b.get(),
                                                                           k.operation, false);
        ASSERT_NE(result, nullptr);
        EXPECT_NEAR(area_of(result.get()), k.area, 1e-6);
    }
    EXPECT_EQ(CQB_VemoObjectCopyList::BooleanTwoObjectsWithClipper(a.get(), nullptr, 0, false),
              nullptr);
    auto merged =
        CQB_VemoObjectCopyList::MergeObjectsWithClipper({a.get(), b.get(), c.get()}, false);
    ASSERT_NE(merged, nullptr);
    EXPECT_NEAR(area_of(merged.get()), 250.0, 1e-6);
    EXPECT_EQ(CQB_VemoObjectCopyList::MergeObjectsWithClipper({a.get()}, false), nullptr);
    tarnix::document::set_clipper_booleans(nullptr);
}

}  // namespace
