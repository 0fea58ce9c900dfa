/*
 * Checks how a path for a record file is put together: a root folder, a directory, then a file id
 * with ".dat" added. Asking for a path also creates its directory, so the fixture works in new
 * temp and docs folders and the tests look at the disk as well as at the returned text. Ids that
 * could lead out of the directory give an empty optional. The last test turns to the shared
 * instance, whose roots come from sys::Paths.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/TestEnvironment.h"
#include "app/utility/FilePath.h"
#include "sys/Files.h"
#include "sys/Paths.h"

namespace {

using orv::FilePath;

class FilePathTest : public ::testing::Test {
protected:
    std::string temp = test::freshFolder("temp");
    std::string docs = test::freshFolder("docs");
    // Members are initialised in the order they are declared, so temp and docs must stay above
    // paths, which is built from them.
    FilePath paths{temp, docs};
};

TEST_F(FilePathTest, EachFileHasItsDirectoryMadeFirst) {
    struct Case {
        std::function<std::optional<std::string>(const FilePath&)> ask;
        std::string root, dir, file;
    };
    const Case cases[] = {
        {[](const FilePath& p) { return p.getChannelListPath(); }, temp, "channelList", "channel.dat"},
        {[](const FilePath& p) { return p.getChannelItemPath("7"); }, temp, "channelItem", "7.dat"},
        {[](const FilePath& p) { return p.getVote("7"); }, temp, "vote", "7.dat"},
        {[](const FilePath& p) { return p.getComment("12", "3"); }, temp, "comment", "12_3.dat"},
        {[](const FilePath& p) { return p.getFilterPath("orvaline"); }, temp, "Filter", "orvaline.dat"},
        {[](const FilePath& p) { return p.getListPageSportTypePath("orvaline"); }, temp, "ListPageSport", "orvaline.dat"},
        {[](const FilePath& p) { return p.getFilterHistoryPath("orvaline"); }, docs, "FilterHistory", "orvaline.dat"},
    };
    for (const auto& c : cases) {
        // The directory has to be absent before the getter runs, so two rows with the same root
        // and directory would make the second one fail here.
        EXPECT_FALSE(sys::Files::isDirectory(c.root + "/" + c.dir)) << c.dir;
        EXPECT_EQ(c.ask(paths), c.root + "/" + c.dir + "/" + c.file);
        EXPECT_TRUE(sys::Files::isDirectory(c.root + "/" + c.dir)) << c.dir;
    }
}

TEST_F(FilePathTest, FileIdsThatCouldLeaveTheirDirectoryGiveNoPath) {
    const char* unsafe[] = {"../escape", "..", ".", ".hidden", "a/b", "/abs", "a\\b", "a b", "中文", "a\nb", "%2e%2e"};
    for (const char* id : unsafe) {
        EXPECT_FALSE(paths.getChannelItemPath(id)) << id;
        EXPECT_FALSE(paths.getFilterHistoryPath(id)) << id;
    }
    // One bad id of the pair is enough to refuse the path, whichever position it is in.
    EXPECT_FALSE(paths.getComment("..", "1"));
    EXPECT_FALSE(paths.getComment("5", "../1"));
    EXPECT_TRUE(sys::Files::isDirectory(temp + "/channelItem"));   // the directory is still made
    // Dots are refused at the start of an id but not inside it: "a..b" gives temp/vote/a..b.dat.
    const char* safe[] = {"A-z_0.9", "a..b", "-1"};
    for (const char* id : safe) EXPECT_EQ(paths.getVote(id), temp + "/vote/" + id + ".dat") << id;
}

TEST_F(FilePathTest, NoDirectoryOrNoFileIdGivesNoPath) {
    EXPECT_FALSE(paths.getCachePathWithDir(std::nullopt, "x"));
    // The directory is made even when the file id is missing, which is why onlyDir exists
    // afterwards.
    EXPECT_FALSE(paths.getCachePathWithDir("onlyDir", std::nullopt));
    EXPECT_TRUE(sys::Files::isDirectory(temp + "/onlyDir"));
    EXPECT_EQ(paths.getDocumentPathWithDir("d", "f"), docs + "/d/f.dat");
}

TEST_F(FilePathTest, RootsEndInExactlyOneSlash) {
    FilePath slashed(temp + "/", docs);
    EXPECT_EQ(slashed.pathDic().at("PATH_Directory_AppTemp"), temp + "/");
    EXPECT_EQ(slashed.pathDic().at("PATH_Directory_AppDoc"), docs + "/");
    EXPECT_EQ(slashed.getChannelListPath(), temp + "/channelList/channel.dat");
}

TEST_F(FilePathTest, AFailedDirectoryStillGivesThePath) {
    // A plain file named vote takes the directory's place, so the directory cannot be made.
    // getVote still returns its path, so a returned path does not prove that its directory exists.
    ASSERT_TRUE(sys::Files::writeAtomically(temp + "/vote", "a file in the way", sys::Files::Durability::Cache));
    EXPECT_FALSE(paths.createDirForNoExist(temp + "/vote"));
    EXPECT_EQ(paths.getVote("1"), temp + "/vote/1.dat");
}

TEST(FilePath, TheSharedInstanceUsesTheProgramsRoots) {
    auto& shared = FilePath::defaultPath();
    EXPECT_EQ(&shared, &FilePath::defaultPath());
    EXPECT_EQ(shared.getChannelListPath(), sys::Paths::shared().temporary() + "/channelList/channel.dat");
    EXPECT_EQ(shared.getFilterHistoryPath("orvaline"), sys::Paths::shared().documents() + "/FilterHistory/orvaline.dat");
}

}  // namespace
