// The z and z2 id lists: merged from another object, sorted, without duplicates.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "document/objects/shape_object.h"

namespace {

using Ids = std::vector<std::uint32_t>;

TEST(ObjectIdLists, MergeKeepsSortedUniqueIds) {
    struct Case {
        Ids own, other, expected;
    };
    const Case cases[] = {
        {{}, {}, {}},
        {{}, {7, 3, 3}, {3, 7}},
        {{5, 1}, {}, {1, 5}},
        {{2, 9}, {9, 4, 2}, {2, 4, 9}},
        {{4294967295u}, {0}, {0, 4294967295u}},
    };
    for (const Case& c : cases) {
        CQB_VemoObjectShape target, source;
        target.z_list = c.own;
        target.z2_list = c.own;
        source.z_list = c.other;
        source.z2_list = {100};
        target.MergeZList(source);
        EXPECT_EQ(target.z_list, c.expected);
        source.z2_list = c.other;
        CQB_VemoObjectShape fresh;
        fresh.z2_list = c.own;
        fresh.MergeZ2List(source);
        EXPECT_EQ(fresh.z2_list, c.expected);
        // Each list merges only its own kind of ids.
        EXPECT_TRUE(source.z_list == c.other);
    }
}

}  // namespace
