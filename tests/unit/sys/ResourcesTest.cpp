/*
 * Checks that resource names are looked up in a single folder, the build's own unless the
 * "resources" setting names another. A name that is not a plain relative path gives no path and no
 * contents.
 */
#include <gtest/gtest.h>

#include "support/TestEnvironment.h"
#include "sys/Files.h"
#include "sys/Resources.h"
#include "sys/Settings.h"

namespace {

TEST(ResourcesTest, FolderIsTheBuildsUnlessTheSettingNamesOne) {
    EXPECT_EQ(sys::Resources::folder(), std::string(ORV_BINARY_DIR) + "/resources");
    EXPECT_TRUE(sys::Files::isDirectory(sys::Resources::folder()));

    std::string folder = test::freshFolder("resources");
    sys::Files::makeDirectories(folder + "/seed");
    sys::Files::writeAtomically(folder + "/agreement.txt", "协议", sys::Files::Durability::Cache);
    sys::Files::writeAtomically(folder + "/seed/history", "x", sys::Files::Durability::Cache);
    // The folder was already asked for above, so this also shows that a later change of the
    // setting still takes effect.
    sys::Settings::shared().set("resources", folder);
    EXPECT_EQ(sys::Resources::folder(), folder);
    EXPECT_EQ(sys::Resources::path("agreement.txt"), folder + "/agreement.txt");
    EXPECT_EQ(sys::Resources::read("agreement.txt"), "协议");
    EXPECT_EQ(sys::Resources::read("seed/history"), "x");
    EXPECT_TRUE(sys::Resources::exists("agreement.txt"));
    EXPECT_FALSE(sys::Resources::exists("missing.txt"));
    EXPECT_FALSE(sys::Resources::read("missing.txt"));
}

TEST(ResourcesTest, NamesThatLeaveTheFolderGiveNone) {
    // The last three would stay inside the folder, yet they are refused too: empty parts, dot
    // parts and a trailing slash are not accepted.
    const char* names[] = {"", "/etc/passwd", "..", "../x", "seed/../../x", "a//b", "./a", "a/"};
    for (const char* name : names) {
        EXPECT_FALSE(sys::Resources::path(name)) << '"' << name << '"';
        EXPECT_FALSE(sys::Resources::read(name)) << '"' << name << '"';
    }
}

}  // namespace
