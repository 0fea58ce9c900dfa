/*
 * Exercises sys::Files against real files in a scratch folder. An atomic write has two halves,
 * writeTemporary and commitTemporary, which the tests call separately to imitate a process that
 * dies in between, while writeAtomically does the whole job in one call. removeLeftovers then
 * clears what such an interruption leaves behind. The remaining tests pin down the outcome when
 * the target is unwritable, unchanged, a folder, a pipe or missing. Checks that count directory
 * entries rely on freshFolder handing back an empty folder.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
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
        // A rename replaces its target in one step only within a single file system, so the
        // temporary has to sit in the same folder as the file it will replace.
        EXPECT_EQ(std::filesystem::path(*temporary).parent_path(), std::filesystem::path(dir));
        EXPECT_EQ(sys::Files::read(path), "old contents");
        // A later whole write still replaces it.
        ASSERT_TRUE(sys::Files::commitTemporary(*temporary, path));
        EXPECT_EQ(sys::Files::read(path)->size(), 1u << 16);
        // Puts the old contents back, so that the second durability starts from the same file as
        // the first.
        ASSERT_TRUE(sys::Files::writeAtomically(path, "old contents", durability));
    }
}

// What a kill between the two halves of a write leaves goes at the next start, and nothing else.
TEST(Files, LeftoversOfCutWritesGoAndEveryOtherFileStays) {
    std::string dir = test::freshFolder("files");
    sys::Files::makeDirectories(dir + "/comment");
    // Only the first half of a write runs here, and in a subfolder, so removeLeftovers(dir) has to
    // descend into folders to find the result.
    auto temporary = sys::Files::writeTemporary(dir + "/comment/1_1.dat", "cut short", Durability::Cache);
    ASSERT_TRUE(temporary);
    struct Case {
        const char* name;
        bool leftover;
    };
    // A leftover's name is something non-empty, then ".tmp-", then exactly six letters or digits
    // at the very end. The false rows each break one part of that: no suffix, five or seven
    // characters, an underscore, nothing in front, or an extension after it.
    const Case cases[] = {
        {"defaults.json.tmp-a1B2c3", true}, {"x.tmp-ZZZZZZ", true},
        {"defaults.json", false},           {"notes.tmp-12345", false},   // not six letters
        {"notes.tmp-1234567", false},       {"notes.tmp-12_456", false},
        {".tmp-abcdef", false},             {"notes.tmp-abcdef.dat", false},
    };
    for (const auto& c : cases) ASSERT_TRUE(sys::Files::writeAtomically(dir + "/" + c.name, "x", Durability::Cache));
    sys::Files::removeLeftovers(dir);
    EXPECT_FALSE(sys::Files::exists(*temporary));
    for (const auto& c : cases) EXPECT_EQ(sys::Files::exists(dir + "/" + c.name), !c.leftover) << c.name;
    sys::Files::removeLeftovers(dir + "/missing");   // a folder not made yet is no error
}

TEST(Files, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    std::string dir = test::freshFolder("files");
    std::string path = dir + "/kept.dat";
    ASSERT_TRUE(sys::Files::writeAtomically(path, "kept", Durability::Cache));
    ::chmod(dir.c_str(), 0500);   // no new files in the folder
    // The result is kept in a variable until the folder's mode is back at 0700, so the checks
    // below run on a folder that can be used normally again.
    bool wrote = sys::Files::writeAtomically(path, "lost", Durability::Cache);
    ::chmod(dir.c_str(), 0700);
    if (::geteuid() != 0) {
        EXPECT_FALSE(wrote);   // root ignores the folder's mode
    }
    // Run as root, the write may succeed and replace the contents, so the old text is expected
    // only after a failure.
    if (!wrote) {
        EXPECT_EQ(sys::Files::read(path), "kept");
    }
    // Counted whether or not the write succeeded: in neither case may a temporary remain beside
    // kept.dat.
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.path().filename() != "kept.dat";
    EXPECT_EQ(entries, 0u);
}

// Counts the direct entries of dir whose file name differs from name. It does not look into
// subfolders, so a non-empty folder called name adds nothing.
size_t entriesBesides(const std::string& dir, const std::string& name) {
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.path().filename() != name;
    return entries;
}

// Moves both timestamps of the file into the past. A failed ASSERT leaves only this helper, not
// the test that called it.
void ageBy(const std::string& path, int seconds) {
    timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(Files, ACacheRewriteReplacesOrRenewsTheFileAndLeavesNothingBeside) {
    std::string dir = test::freshFolder("files");
    std::string path = dir + "/channel.dat";
    ASSERT_TRUE(sys::Files::writeAtomically(path, "first answer", Durability::Cache));
    // The descriptor stays bound to the file that is open now, even after the path names another
    // one. It is opened before the rewrites so that the end of the test can tell replacing from
    // overwriting in place.
    int reader = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    // The order of the rows matters, because each write meets what the previous one left: 12 bytes
    // again, then 22 bytes, then 22 other bytes, then none.
    struct Case {
        const char* data;
        const char* why;
    } cases[] = {
        {"first answer", "the same answer again only renews the file"},
        {"a longer second answer", "a different size"},
        {"a LONGER second answer", "the same size, other bytes"},
        {"", "an empty answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // With the file 1000 seconds old, a time within 5 seconds of now can only come from the
        // write that follows.
        ageBy(path, 1000);
        ASSERT_TRUE(sys::Files::writeAtomically(path, c.data, Durability::Cache));
        EXPECT_EQ(sys::Files::read(path), c.data);
        EXPECT_NEAR(*sys::Files::modificationTime(path), static_cast<double>(std::time(nullptr)), 5.0);
        EXPECT_EQ(entriesBesides(dir, "channel.dat"), 0u);
    }
    // Whoever had the first file open still reads it whole.
    char held[64] = {};
    // 12 is the length of "first answer". The buffer starts zeroed, so the bytes read form a
    // terminated string for the next check.
    EXPECT_EQ(::pread(reader, held, sizeof held, 0), 12);
    EXPECT_STREQ(held, "first answer");
    ::close(reader);
}

TEST(Files, ACacheWriteOntoAFolderFailsAndKeepsTheFolder) {
    std::string dir = test::freshFolder("files");
    std::string path = dir + "/taken";
    ASSERT_TRUE(sys::Files::makeDirectories(path));
    ASSERT_TRUE(sys::Files::writeAtomically(path + "/inside", "kept", Durability::Cache));
    // Empty data is tried as well, so that neither kind of content gets a folder replaced.
    for (const char* data : {"data", ""}) {
        SCOPED_TRACE(data);
        EXPECT_FALSE(sys::Files::writeAtomically(path, data, Durability::Cache));
        EXPECT_TRUE(sys::Files::isDirectory(path));
    }
    EXPECT_EQ(sys::Files::read(path + "/inside"), "kept");
    EXPECT_EQ(entriesBesides(dir, "taken"), 0u);
}

// Opening a pipe for reading normally blocks until someone opens it for writing. A cache write
// that looks at the old contents first would hang here if it opened the path like a plain file.
TEST(Files, ACacheWriteOntoAPipeReplacesItWithoutWaitingForAWriter) {
    std::string dir = test::freshFolder("files");
    std::string path = dir + "/piped";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_TRUE(sys::Files::writeAtomically(path, "answer", Durability::Cache));
    EXPECT_EQ(sys::Files::read(path), "answer");
}

// Missing files give an empty optional from read and modificationTime, and makeDirectories creates
// the whole chain of parents and succeeds again when it exists.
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
