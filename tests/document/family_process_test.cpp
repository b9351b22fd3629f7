// The family process check over instance locks, with child processes as the other instances.
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "platform/sys/files.h"
#include "tests/document/instance_support.h"

namespace tarnix::test {
namespace {

using FamilyProcessTest = InstanceTest;

std::string lock_file_of(std::uint32_t id) {
    return utf8_of(InstanceLockFolder()) + "/" + std::to_string(id) + ".lock";
}

TEST(FamilyProductTable, LookupMatchesWholeNamesOfTheEditionAsked) {
    struct Case {
        const wchar_t* name;
        std::uint32_t edition;
        std::uint32_t code;
    };
    const Case cases[] = {
        {L"Tarnix", kThisEdition, kThisProductCode},
        {L"Tarnix 2", kThisEdition, kThisProductCode},
        {L"tarnix", kThisEdition, 0},         // case counts
        {L"Tarnix Studio", kThisEdition, 0},  // another edition's name
        {L"Tarnix Studio", 5, 5115},
        {L"Tarni", kThisEdition, 0},
        {L"", kThisEdition, 0},
        {L"Tarnix", 99, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LookupFamilyProductCode(c.name, c.edition), c.code) << c.edition;
    }
    EXPECT_EQ(LookupFamilyProductCode(nullptr, kThisEdition), 0u);
}

TEST_F(FamilyProcessTest, AnswersByTheChildsLockAndName) {
    ChildProcess same;
    ChildProcess other;
    ChildProcess killed;
    ChildProcess sleeper;
    ASSERT_TRUE(same.start_locked("Tarnix"));
    ASSERT_TRUE(other.start_locked("Tarnix Studio"));
    ASSERT_TRUE(killed.start_locked("Tarnix"));
    ASSERT_TRUE(sleeper.start_sleep());

    const std::uint32_t killed_id = killed.id();
    EXPECT_EQ(GetFamilyProcessProductCode(killed_id, kThisEdition), kThisProductCode);
    killed.stop();

    struct Case {
        const char* what;
        std::uint32_t id;
        std::uint32_t code;
    };
    const Case cases[] = {
        {"this edition's lock", same.id(), kThisProductCode},
        {"another edition's lock", other.id(), 0},
        {"killed and reaped", killed_id, 0},
        {"sleep, no lock", sleeper.id(), 0},
        {"the current process", static_cast<std::uint32_t>(::getpid()), kThisProductCode},
        {"id 0", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFamilyProcessProductCode(c.id, kThisEdition), c.code) << c.what;
    }
    EXPECT_EQ(GetFamilyProcessProductCode(other.id(), 5), 5115u);
    EXPECT_FALSE(platform::path_exists(lock_file_of(killed_id)));
    EXPECT_TRUE(platform::path_exists(lock_file_of(same.id())));
}

TEST_F(FamilyProcessTest, FindListsExactlyTheLiveInstancesOfTheEdition) {
    ChildProcess first;
    ChildProcess second;
    ChildProcess other;
    ChildProcess dead;
    ChildProcess sleeper;
    ASSERT_TRUE(first.start_locked("Tarnix"));
    ASSERT_TRUE(second.start_locked("Tarnix 2"));
    ASSERT_TRUE(other.start_locked("Tarnix Basic"));
    ASSERT_TRUE(dead.start_locked("Tarnix"));
    ASSERT_TRUE(sleeper.start_sleep());
    const std::uint32_t dead_id = dead.id();
    dead.stop();

    const std::uint32_t ids[] = {0, first.id(), other.id(), dead_id, sleeper.id(), second.id(), 0};
    std::vector<std::unique_ptr<CQB_VemoProcess>> found;
    EXPECT_TRUE(FindFamilyProcesses(found, kThisEdition, ids, sizeof ids));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->process_id, first.id());
    EXPECT_EQ(found[1]->process_id, second.id());
    for (const auto& process : found) {
        EXPECT_EQ(process->product_code, kThisProductCode);
    }

    // The lock files are the list the close handler walks.
    std::vector<std::uint32_t> listed = ListFamilyProcessIds();
    found.clear();
    FindFamilyProcesses(found, kThisEdition, listed.data(), listed.size() * sizeof(std::uint32_t));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE((found[0]->process_id == first.id() && found[1]->process_id == second.id()) ||
                (found[0]->process_id == second.id() && found[1]->process_id == first.id()));

    // A size that is not a whole number of ids reads only the whole ones.
    found.clear();
    FindFamilyProcesses(found, kThisEdition, ids, 2 * sizeof(std::uint32_t) + 3);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->process_id, first.id());
}

TEST_F(FamilyProcessTest, OwnLockIsTakenReleasedAndItsFileRemoved) {
    ASSERT_TRUE(TakeInstanceLock());
    const std::uint32_t own = static_cast<std::uint32_t>(::getpid());
    EXPECT_TRUE(platform::path_exists(lock_file_of(own)));
    const std::vector<std::uint32_t> listed = ListFamilyProcessIds();
    EXPECT_NE(std::find(listed.begin(), listed.end(), own), listed.end());
    ReleaseInstanceLock();
    EXPECT_FALSE(platform::path_exists(lock_file_of(own)));
}

TEST_F(FamilyProcessTest, StaleOrForeignLockFilesCountAsEnded) {
    const std::string folder = utf8_of(InstanceLockFolder());
    ASSERT_TRUE(platform::ensure_private_folder(folder));
    // A free lock file: the process that wrote it has ended.
    temp_.write(folder.substr(temp_.path().size() + 1) + "/4000000.lock", "Tarnix");
    EXPECT_EQ(GetFamilyProcessProductCode(4000000, kThisEdition), 0u);
    EXPECT_FALSE(platform::path_exists(folder + "/4000000.lock"));
    // A link in place of a lock file is never followed.
    ASSERT_TRUE(platform::create_symlink(temp_.at("elsewhere"), folder + "/4000001.lock"));
    EXPECT_EQ(GetFamilyProcessProductCode(4000001, kThisEdition), 0u);
    EXPECT_TRUE(platform::is_symlink(folder + "/4000001.lock"));
}

TEST_F(FamilyProcessTest, LeftoverFolderOfOwnIdIsNotAdopted) {
    const std::string own = std::to_string(::getpid());
    const std::string ru = program_temp(L"ru");
    ASSERT_TRUE(platform::make_directory(ru));
    ASSERT_TRUE(platform::make_directory(ru + "/" + own));
    temp_.write(ru.substr(temp_.path().size() + 1) + "/" + own + "/_undo1", "old");

    EXPECT_EQ(utf8_of(ProcessFolderName()), own + "-1");
    EXPECT_EQ(temp_.read(ru.substr(temp_.path().size() + 1) + "/" + own + "/_undo1"), "old");
    // Decided once: a folder made afterwards does not change it.
    ASSERT_TRUE(platform::make_directory(ru + "/" + own + "-1"));
    EXPECT_EQ(utf8_of(ProcessFolderName()), own + "-1");
    ForgetProcessFolderName();
    EXPECT_EQ(utf8_of(ProcessFolderName()), own + "-2");
}

TEST_F(FamilyProcessTest, FolderNameRuleAndIdsOfNames) {
    temp_.mkdir("ru");
    temp_.mkdir("assets");
    temp_.mkdir("ru/77");
    temp_.mkdir("assets/77-1");
    temp_.write("assets/78", "a file counts too");
    const std::vector<std::wstring> parents = {temp_.wat("ru"), temp_.wat("assets")};
    struct Case {
        std::uint32_t id;
        const wchar_t* name;
    };
    const Case cases[] = {{76, L"76"}, {77, L"77-2"}, {78, L"78-1"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseProcessFolderName(c.id, parents), c.name) << c.id;
    }

    struct IdCase {
        const wchar_t* name;
        std::uint32_t id;
    };
    const IdCase ids[] = {{L"1234", 1234}, {L"1234-1", 1234}, {L"0x10", 16}, {L"010", 8},
                          {L"abc", 0},     {L"-5", 0},        {L"", 0},      {L"99999999999", 0}};
    for (const IdCase& c : ids) {
        EXPECT_EQ(ProcessIdOfFolderName(c.name), c.id) << utf8_of(c.name);
    }
}

}  // namespace
}  // namespace tarnix::test
