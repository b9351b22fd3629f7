// Instance lock files and the link-safe removal of a left-over folder.
#include "platform/sys/instance_lock.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sys/files.h"
#include "tests/support/temp_folder.h"

namespace tarnix::platform {
namespace {

TEST(InstanceLock, HeldLockAnswersItsNameAndReleaseRemovesTheFile) {
    test::TempFolder temp;
    InstanceLock lock;
    ASSERT_TRUE(lock.acquire(temp.path(), 4242, "Tarnix"));
    EXPECT_TRUE(lock.held());
    EXPECT_EQ(temp.read("4242.lock"), "Tarnix");
    // Another open file of the same process conflicts like another process would.
    std::string name;
    EXPECT_TRUE(probe_instance_lock(temp.path(), 4242, name));
    EXPECT_EQ(name, "Tarnix");
    lock.release();
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(temp.exists("4242.lock"));
    EXPECT_FALSE(probe_instance_lock(temp.path(), 4242, name));
    EXPECT_TRUE(name.empty());
}

TEST(InstanceLock, LongNamesAreCutAndMissingFoldersFail) {
    test::TempFolder temp;
    InstanceLock lock;
    ASSERT_TRUE(lock.acquire(temp.path(), 7, std::string(1000, 'x')));
    std::string name;
    ASSERT_TRUE(probe_instance_lock(temp.path(), 7, name));
    EXPECT_EQ(name.size(), kInstanceNameMaxBytes);
    InstanceLock elsewhere;
    EXPECT_FALSE(elsewhere.acquire(temp.at("missing"), 8, "Tarnix"));
}

TEST(InstanceLock, ListsOnlyLockFileNames) {
    test::TempFolder temp;
    for (const char* file : {"12.lock", "0.lock", "12.lock.tmp", "x12.lock", "34.lock",
                             "99999999999.lock", "56.lck", ".lock"}) {
        temp.write(file, "");
    }
    std::vector<std::uint32_t> ids = list_instance_lock_ids(temp.path());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{12, 34}));
    EXPECT_EQ(list_instance_lock_ids(temp.path(), 1).size(), 1u);
    EXPECT_TRUE(list_instance_lock_ids(temp.at("missing")).empty());
}

TEST(RemoveFolderFiles, DeletesFilesAndLinksWithoutFollowingThem) {
    test::TempFolder temp;
    temp.mkdir("outside");
    temp.write("outside/keep.png", "theirs");
    temp.mkdir("stale");
    temp.write("stale/img_1_1.png", "ours");
    ASSERT_TRUE(create_symlink(temp.at("outside"), temp.at("stale/folder_link")));
    ASSERT_TRUE(create_symlink(temp.at("outside/keep.png"), temp.at("stale/file_link")));
    EXPECT_TRUE(remove_folder_files(temp.at("stale")));
    EXPECT_FALSE(temp.exists("stale"));
    EXPECT_EQ(temp.read("outside/keep.png"), "theirs");

    // A folder holding a folder stays, without its files.
    temp.mkdir("nested");
    temp.mkdir("nested/sub");
    temp.write("nested/a.png", "");
    temp.write("nested/sub/b.png", "");
    EXPECT_FALSE(remove_folder_files(temp.at("nested")));
    EXPECT_FALSE(temp.exists("nested/a.png"));
    EXPECT_TRUE(temp.exists("nested/sub/b.png"));

    // The folder itself given as a link is not followed.
    ASSERT_TRUE(create_symlink(temp.at("outside"), temp.at("link_to_outside")));
    EXPECT_FALSE(remove_folder_files(temp.at("link_to_outside")));
    EXPECT_TRUE(temp.exists("outside/keep.png"));
}

}  // namespace
}  // namespace tarnix::platform
