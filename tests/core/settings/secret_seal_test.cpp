// Tests of the user's sealing key file.
#include "core/settings/secret_seal.h"

#include <sys/stat.h>

#include "tests/core/settings/settings_fixture.h"

namespace tarnix::test {
namespace {

class SealKeyTest : public SettingsTest {};

TEST_F(SealKeyTest, TheKeyIsMadeOnceAndKeptPrivate) {
    std::array<std::uint8_t, core::kUserSealKeyBytes> key{};
    EXPECT_FALSE(core::load_or_create_user_seal_key(key, false));
    EXPECT_FALSE(temp_.exists("data/Holvane/settings.key"));
    ASSERT_TRUE(core::load_or_create_user_seal_key(key, true));
    struct stat st {};
    ASSERT_EQ(::stat(temp_.at("data/Holvane/settings.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    ASSERT_EQ(::stat(temp_.at("data/Holvane").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    std::array<std::uint8_t, core::kUserSealKeyBytes> again{};
    ASSERT_TRUE(core::load_or_create_user_seal_key(again, true));
    EXPECT_EQ(key, again);
    EXPECT_NE(key, (std::array<std::uint8_t, core::kUserSealKeyBytes>{}));
    // Opened up to others: taken back before use.
    ASSERT_EQ(::chmod(temp_.at("data/Holvane/settings.key").c_str(), 0644), 0);
    ASSERT_TRUE(core::load_or_create_user_seal_key(again, false));
    ASSERT_EQ(::stat(temp_.at("data/Holvane/settings.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SealKeyTest, ADamagedKeyFileIsNotUsed) {
    temp_.mkdir("data");
    temp_.mkdir("data/Holvane");
    temp_.write("data/Holvane/settings.key", "short");
    std::array<std::uint8_t, core::kUserSealKeyBytes> key{};
    EXPECT_FALSE(core::load_or_create_user_seal_key(key, true));
}

}  // namespace
}  // namespace tarnix::test
