// The stored-file registry: entries by file name, counted users, files deleted with the last.
#include <gtest/gtest.h>

#include "core/files/file_path.h"
#include "document/fills/image_cache.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::TempFolder;

TEST(ImageCache, ANewEntryHasOneUserAndBothPaths) {
    CQB_VemoImageStoreEntry entry;
    EXPECT_TRUE(entry.stored.IsEmpty());
    EXPECT_TRUE(entry.thumbnail.IsEmpty());
    EXPECT_EQ(entry.count, 1);

    TempFolder temp;
    temp.write("img_1_2.png", "png");
    temp.write("img_1_2_th.png", "th");
    CQB_VemoImageCache cache;
    const CQB_FilePath stored(temp.wat("img_1_2.png"));
    const CQB_FilePath thumbnail(temp.wat("img_1_2_th.png"));
    cache.AddRef(stored, thumbnail);
    const CQB_VemoImageStoreEntry* found = cache.Find(L"img_1_2.png");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->count, 1);
    EXPECT_TRUE(found->stored.IsSamePath(stored));
    EXPECT_TRUE(found->thumbnail.IsSamePath(thumbnail));
    EXPECT_EQ(cache.Find(L"img_1_2"), nullptr) << "the key keeps its extension";
}

TEST(ImageCache, TheLastReleaseDeletesBothFiles) {
    TempFolder temp;
    temp.write("pat_3_4.jpg", "jpg");
    temp.write("pat_3_4_th.png", "th");
    CQB_VemoImageCache cache;
    const CQB_FilePath stored(temp.wat("pat_3_4.jpg"));
    const CQB_FilePath thumbnail(temp.wat("pat_3_4_th.png"));
    cache.AddRef(stored, thumbnail);
    cache.AddRef(stored, thumbnail);
    EXPECT_EQ(cache.Find(L"pat_3_4.jpg")->count, 2);
    cache.Release(stored);
    EXPECT_TRUE(temp.exists("pat_3_4.jpg"));
    EXPECT_EQ(cache.Find(L"pat_3_4.jpg")->count, 1);
    cache.Release(stored);
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_FALSE(temp.exists("pat_3_4.jpg"));
    EXPECT_FALSE(temp.exists("pat_3_4_th.png"));
    cache.Release(stored);
    EXPECT_EQ(cache.Size(), 0u) << "a release without an entry does nothing";
}

TEST(ImageCache, MissingFilesAreNotRegistered) {
    TempFolder temp;
    CQB_VemoImageCache cache;
    cache.AddRef(CQB_FilePath(temp.wat("gone.png")), CQB_FilePath());
    cache.AddRef(CQB_FilePath(), CQB_FilePath());
    EXPECT_EQ(cache.Size(), 0u);
    cache.Release(CQB_FilePath());
    EXPECT_NE(&GetImageRegistry(), &GetPatternRegistry());
}

}  // namespace
