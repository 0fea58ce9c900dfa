/*
 * Checks the small helpers for system version, request errors, server answers, device state and
 * plain-colour images, largely by tables of input and expected result. The version and network
 * tests work through process-wide settings and overrides, which they put back afterwards. The path
 * test builds folder trees under a temporary root instead of looking at the real file system.
 */
#include <gtest/gtest.h>

#include "app/utility/Utility.h"
#include "app/utility/Utility_Graphic.h"
#include "app/utility/Utility_SystemInfo.h"
#include "support/TestEnvironment.h"
#include "sys/Files.h"
#include "sys/Reachability.h"
#include "sys/Settings.h"
#include "ui/Image.h"

namespace {

class VersionSetting : public ::testing::Test {
protected:
    // Settings are shared by the whole process, so the version returns to 7.0 after each test of
    // this fixture.
    void TearDown() override { sys::Settings::shared().set("system-version", "7.0"); }
    void setVersion(const char* v) { sys::Settings::shared().set("system-version", v); }
};

// The first component counts whole, the second tenths and the third hundredths: 7.0.4 gives 7 +
// 0/10 + 4/100 = 7.04. A part that is not a number adds nothing, so 7.x gives 7.0. The type is 4
// or 5 for those major versions and 3 otherwise; 45.0 shows that the whole major number decides,
// not its first digit.
TEST_F(VersionSetting, SystemVersionNumberWeighsEachComponentByATenth) {
    struct Case { const char* version; double number; int type; };
    const Case cases[] = {
        {"7.0", 7.0, 3},  {"7.0.4", 7.04, 3}, {"7.1.2", 7.12, 3}, {"6.1", 6.1, 3},   {"6.1.4", 6.14, 3},
        {"5.1.1", 5.11, 5}, {"5.1", 5.1, 5},  {"4.3", 4.3, 4},    {"4.3.3", 4.33, 4}, {"10.0", 10.0, 3},
        {"7.x", 7.0, 3},  {"", 0.0, 3},       {"45.0", 45.0, 3},
    };
    for (const auto& c : cases) {
        setVersion(c.version);
        // Sums of tenths and hundredths are not exact in binary, hence the tolerance.
        EXPECT_NEAR(orv::Utility_SystemInfo::currentIOSVersion(), c.number, 1e-9) << c.version;
        EXPECT_EQ(orv::Utility_SystemInfo::currentSystemType(), c.type) << c.version;
    }
}

// 10.0 must not count as below 7.0, as it would in a text comparison, and 7 equals 7.0 because a
// missing component counts as zero. leadingVersionNumber drops the third component, so 7.0.4 gives
// 7.0 here but 7.04 from currentIOSVersion.
TEST_F(VersionSetting, VersionComparisonIsNumericPerComponent) {
    struct Case { const char* version; bool below7; bool below5; double leading; };
    const Case cases[] = {
        {"7.0", false, false, 7.0}, {"7.0.4", false, false, 7.0}, {"6.1.3", true, false, 6.1},
        {"4.3", true, true, 4.3},   {"10.0", false, false, 10.0}, {"5.0", true, false, 5.0},
        {"7", false, false, 7.0},
    };
    for (const auto& c : cases) {
        setVersion(c.version);
        EXPECT_EQ(orv::Utility_SystemInfo::systemVersionBelow("7.0"), c.below7) << c.version;
        EXPECT_EQ(orv::Utility_SystemInfo::systemVersionBelow("5.0"), c.below5) << c.version;
        EXPECT_DOUBLE_EQ(orv::Utility_SystemInfo::leadingVersionNumber(c.version), c.leading) << c.version;
    }
}

// Code 1 alone among these has the text about the network; 0, -1 and 2 share the general one.
TEST(Utility, FailureTextsByCode) {
    struct Case { int code; const char* text; };
    const Case cases[] = {{0, "数据加载失败，请稍候重试"}, {1, "网络不可用，请检查后重试"},
                          {-1, "数据加载失败，请稍候重试"}, {2, "数据加载失败，请稍候重试"}};
    for (const auto& c : cases) EXPECT_EQ(orv::Utility::getNetWorkRequestErrorMessageWithCode(c.code), c.text) << c.code;
}

// Data comes back only if the top level is an object, return is the string succ and data is
// present. Anything else gives nullopt, including text that is not JSON, an empty answer and no
// answer.
TEST(Utility, PlayUrlAnswerCheckTakesOnlySucc) {
    struct Case { std::optional<std::string> text; std::optional<sys::Json> data; };
    const Case cases[] = {
        {R"({"return":"succ","data":[1,2]})", sys::Json::parse("[1,2]")},
        {R"({"return":"succ","data":{"a":"b"}})", sys::Json::parse(R"({"a":"b"})")},
        {R"({"return":"succ"})", std::nullopt},
        {R"({"return":"True","data":[1]})", std::nullopt},
        {R"({"return":1,"data":[1]})", std::nullopt},
        {R"({"data":[1]})", std::nullopt},
        {R"([{"return":"succ","data":[1]}])", std::nullopt},
        {"<html>not json</html>", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = orv::Utility::verifyResponseString(c.text);
        EXPECT_EQ(got, c.data) << c.text.value_or("(none)");
    }
}

TEST(Utility, JailbreakTestTakesEitherPath) {
    struct Case { bool app; bool folder; bool broken; };
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    int n = 0;
    for (const auto& c : cases) {
        // The counter gives each case its own empty root, so folders made for one case cannot
        // satisfy the next.
        std::string root = test::freshFolder("root" + std::to_string(n++));
        if (c.app) sys::Files::makeDirectories(root + "/Applications/Cydia.app");
        if (c.folder) sys::Files::makeDirectories(root + "/User/Applications");
        EXPECT_EQ(orv::Utility::isJailbroken(root), c.broken) << c.app << c.folder;
    }
    // A plain file named like the folder is not the folder.
    std::string root = test::freshFolder("file");
    sys::Files::makeDirectories(root + "/User");
    sys::Files::writeAtomically(root + "/User/Applications", "x", sys::Files::Durability::Cache);
    EXPECT_FALSE(orv::Utility::isJailbroken(root));
}

// The status passes through unchanged, unlike TivoraStat::networkType, which renumbers it.
TEST(Utility, NetworkStatusFollowsThePinnedStatus) {
    for (int status : {0, 1, 2}) {
        sys::Reachability::setOverride(status);
        EXPECT_EQ(orv::Utility::getNetWorkStatus(), static_cast<unsigned>(status));
    }
    sys::Reachability::setOverride(std::nullopt);
}

TEST(Utility_Graphic, ColourImageIsFilledAtScaleOne) {
    auto image = orv::Utility_Graphic::createImageWithColor(gfx::Color::rgb(10, 200, 30), {0, 0, 7, 3});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitmap().pixelWidth(), 7);
    EXPECT_EQ(image->bitmap().pixelHeight(), 3);
    EXPECT_DOUBLE_EQ(image->scale(), 1);
    // The samples include the first and the last pixel, so an incomplete fill would show. Swapped
    // red and blue would also fail, as 10 and 30 of 255 differ by more than the tolerance.
    for (auto [x, y] : {std::pair{0, 0}, {6, 2}, {3, 1}}) {
        gfx::Color c = image->bitmap().colorAt(x, y);
        EXPECT_NEAR(c.g, 200 / 255.0, 0.01);
        EXPECT_NEAR(c.r, 10 / 255.0, 0.01);
    }
    // A rectangle without width yields no image.
    EXPECT_FALSE(orv::Utility_Graphic::createImageWithColor(gfx::Color::white(), {0, 0, 0, 10}));
}

}  // namespace
