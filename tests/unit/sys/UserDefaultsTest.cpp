/*
 * Checks a typed key-value store kept in a JSON file, mostly by writing through one object and
 * reading the file back through another. Changes reach the file by synchronize or at the latest
 * when the object is destroyed, and the file is replaced as a whole. Getters give none for a
 * missing key or a value of another type. Further tests cover files that cannot be used, several
 * writing threads and the shared standard instance.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "support/TestEnvironment.h"
#include "sys/Files.h"
#include "sys/UserDefaults.h"

namespace {

// Calls freshFolder each time, so a test that reopens its file must keep the returned path and not
// call this again.
std::string defaultsFile() { return test::freshFolder("defaults") + "/defaults.json"; }

TEST(UserDefaultsTest, TypedValuesSurviveARestart) {
    std::string file = defaultsFile();
    {
        sys::UserDefaults defaults(file);
        defaults.setString("token", "<a1b2 c3d4>");
        defaults.setInteger("count", 9007199254740993LL);   // beyond a double's exact range
        defaults.setDouble("ratio", 0.25);
        defaults.setBool("seen", true);
        defaults.setStringArray("votedids", {"12", "7", "12"});
        defaults.setObject("filter", sys::Json{{"order", "1"}, {"area", {1, 2}}});
        EXPECT_TRUE(defaults.synchronize());
    }
    // The writing object is gone by now, so the values can come only from the file.
    sys::UserDefaults reread(file);
    EXPECT_EQ(reread.string("token"), "<a1b2 c3d4>");
    // This is 2^53 + 1, which no double can hold; passing through one would turn it into
    // 9007199254740992.
    EXPECT_EQ(reread.integer("count"), 9007199254740993LL);
    EXPECT_EQ(reread.doubleValue("ratio"), 0.25);
    EXPECT_EQ(reread.boolValue("seen"), true);
    // The repeated "12" shows that order and duplicates are kept.
    EXPECT_EQ(reread.stringArray("votedids"), (std::vector<std::string>{"12", "7", "12"}));
    EXPECT_EQ(reread.object("filter"), (sys::Json{{"order", "1"}, {"area", {1, 2}}}));
}

TEST(UserDefaultsTest, MissingKeysAndOtherTypesGiveNone) {
    sys::UserDefaults defaults(defaultsFile());
    defaults.setInteger("number", 3);
    defaults.setString("text", "3");
    defaults.setObject("mixed", sys::Json::array({"a", 1}));
    EXPECT_FALSE(defaults.string("missing"));
    // Values are not converted between types: 3 is neither a string nor true, and "3" is not a
    // number.
    EXPECT_FALSE(defaults.string("number"));
    EXPECT_FALSE(defaults.integer("text"));
    EXPECT_FALSE(defaults.boolValue("number"));
    // One element that is not a string makes the whole array none; it is not shortened to {"a"}.
    EXPECT_FALSE(defaults.stringArray("mixed"));
    EXPECT_FALSE(defaults.stringArray("text"));
    EXPECT_EQ(defaults.doubleValue("number"), 3.0);   // an integer reads as a double
}

TEST(UserDefaultsTest, RemoveAndOverwriteAreWrittenToo) {
    std::string file = defaultsFile();
    {
        sys::UserDefaults defaults(file);
        defaults.setString("a", "1");
        defaults.setString("b", "2");
        // Both keys reach the file here, so the second synchronize has to take one out and change
        // the type of the other.
        defaults.synchronize();
        defaults.remove("a");
        defaults.setInteger("b", 5);
        defaults.synchronize();
    }
    sys::UserDefaults reread(file);
    EXPECT_FALSE(reread.object("a"));
    EXPECT_EQ(reread.integer("b"), 5);
}

TEST(UserDefaultsTest, UnsynchronizedChangesAreWrittenWhenTheDefaultsGo) {
    std::string file = defaultsFile();
    { sys::UserDefaults(file).setString("QORRefreshTableView_LastRefresh", "最后更新: 刚刚"); }
    // Nothing called synchronize: the temporary object above died at the end of its statement, and
    // that alone must have written the value.
    EXPECT_EQ(sys::UserDefaults(file).string("QORRefreshTableView_LastRefresh"), "最后更新: 刚刚");
}

TEST(UserDefaultsTest, RewriteReplacesTheFileInsteadOfWritingIntoIt) {
    std::string file = defaultsFile();
    sys::UserDefaults defaults(file);
    defaults.setString("token", "first");
    ASSERT_TRUE(defaults.synchronize());
    std::string before = *sys::Files::read(file);

    // A reader that opened the old file keeps seeing it whole while the new one is written.
    int fd = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    defaults.setString("token", std::string(100000, 'x'));
    ASSERT_TRUE(defaults.synchronize());
    // Ten bytes more than the old contents, so that a file which had grown would differ instead of
    // being cut to a match.
    std::string old(before.size() + 10, '\0');
    ssize_t n = ::pread(fd, old.data(), old.size(), 0);
    ::close(fd);
    // A failed pread gives -1, which is turned into an empty string here and not into a huge size.
    old.resize(n > 0 ? static_cast<size_t>(n) : 0);
    EXPECT_EQ(old, before);

    auto folder = std::filesystem::path(file).parent_path();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"defaults.json"});   // no temporary left behind
}

TEST(UserDefaultsTest, CorruptFileReadsEmptyAndIsKeptUntilAValueIsSet) {
    // The first text lacks its closing brace, the next two are valid JSON but not objects, and the
    // last is not valid UTF-8.
    const char* contents[] = {"{\"token\": \"abc\"", "[1, 2, 3]", "\"text\"", "\xff\xfe"};
    for (const char* content : contents) {
        std::string file = defaultsFile();
        ASSERT_TRUE(sys::Files::writeAtomically(file, content, sys::Files::Durability::Cache));
        sys::UserDefaults defaults(file);
        EXPECT_FALSE(defaults.string("token")) << content;
        // Removing a key that is not there changes nothing, so synchronize succeeds and leaves the
        // unusable contents alone. Only the value set below replaces them.
        defaults.remove("token");
        EXPECT_TRUE(defaults.synchronize());
        EXPECT_EQ(sys::Files::read(file), content) << "a read must not destroy the file";

        defaults.setString("token", "new");
        EXPECT_TRUE(defaults.synchronize());
        EXPECT_EQ(sys::UserDefaults(file).string("token"), "new") << content;
    }
}

TEST(UserDefaultsTest, ConcurrentWritersLoseNothing) {
    std::string file = defaultsFile();
    sys::UserDefaults defaults(file);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // The thread number is part of the key, so the four threads write 800 different keys
            // and a missing one is a lost write. Each thread also synchronizes at 0, 50, 100 and
            // 150, so saving can overlap with the setters of the others.
            for (int i = 0; i < 200; ++i) {
                defaults.setInteger("k" + std::to_string(t) + "-" + std::to_string(i), i);
                if (i % 50 == 0) defaults.synchronize();
            }
        });
    for (auto& thread : threads) thread.join();
    // The threads last saved at 150, so the values after that may still be unsaved.
    ASSERT_TRUE(defaults.synchronize());
    sys::UserDefaults reread(file);
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(reread.integer("k" + std::to_string(t) + "-" + std::to_string(i)), i);
}

TEST(UserDefaultsTest, StandardDefaultsLiveInThePreferencesFolder) {
    auto& defaults = sys::UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults.path(), test::dataDir() + "/Preferences/defaults.json");
    defaults.setStringArray("votedids", {"3"});
    ASSERT_TRUE(defaults.synchronize());
    // A second object on the same path proves that the value is in the file and not just in the
    // shared instance.
    EXPECT_EQ(sys::UserDefaults(defaults.path()).stringArray("votedids"), std::vector<std::string>{"3"});
}

}  // namespace
