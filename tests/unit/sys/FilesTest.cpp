#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/TestEnvironment.h"
#include "sys/Files.h"

namespace {

using sys::Files::Durability;

TEST(Files, AWriteInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
    std::string dir = test::freshFolder("files");
    std::string path = dir + "/loginInfo.plist";
    ASSERT_TRUE(sys::Files::writeAtomically(path, "old contents", Durability::UserData));
    for (auto durability : {Durability::UserData, Durability::Cache}) {
        // The first half of a write, then the process "dies": the rename never happens.
        auto temporary = sys::Files::writeTemporary(path, std::string(1 << 16, 'n'), durability);
        ASSERT_TRUE(temporary);
        EXPECT_EQ(std::filesystem::path(*temporary).parent_path(), std::filesystem::path(dir));
        EXPECT_EQ(sys::Files::read(path), "old contents");
        // A later whole write still replaces it.
        ASSERT_TRUE(sys::Files::commitTemporary(*temporary, path));
        EXPECT_EQ(sys::Files::read(path)->size(), 1u << 16);
        ASSERT_TRUE(sys::Files::writeAtomically(path, "old contents", durability));
    }
}

TEST(Files, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    std::string dir = test::freshFolder("files");
    std::string path = dir + "/kept.dat";
    ASSERT_TRUE(sys::Files::writeAtomically(path, "kept", Durability::Cache));
    ::chmod(dir.c_str(), 0500);   // no new files in the folder
    bool wrote = sys::Files::writeAtomically(path, "lost", Durability::Cache);
    ::chmod(dir.c_str(), 0700);
    if (::geteuid() != 0) {
        EXPECT_FALSE(wrote);   // root ignores the folder's mode
    }
    if (!wrote) {
        EXPECT_EQ(sys::Files::read(path), "kept");
    }
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.path().filename() != "kept.dat";
    EXPECT_EQ(entries, 0u);
}

TEST(Files, DirectoriesModificationTimesAndMissingFiles) {
    std::string dir = test::freshFolder("files") + "/a/b/c";
    EXPECT_TRUE(sys::Files::makeDirectories(dir));
    EXPECT_TRUE(sys::Files::isDirectory(dir));
    EXPECT_TRUE(sys::Files::makeDirectories(dir));   // already there
    EXPECT_FALSE(sys::Files::read(dir + "/none"));
    EXPECT_FALSE(sys::Files::modificationTime(dir + "/none"));
    ASSERT_TRUE(sys::Files::writeAtomically(dir + "/f", "x", Durability::Cache));
    EXPECT_TRUE(sys::Files::modificationTime(dir + "/f"));
    EXPECT_TRUE(sys::Files::copy(dir + "/f", dir + "/g"));
    EXPECT_EQ(sys::Files::read(dir + "/g"), "x");
}

}  // namespace
