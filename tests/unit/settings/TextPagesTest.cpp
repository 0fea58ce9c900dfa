/*
 * Checks the two text pages behind the settings rows: the about page with its fixed content height
 * and the agreement page whose height follows its text. The test class opens a page by tapping the
 * real row and can point the resource lookup at a folder of its own, which has to happen before
 * the page is opened. Expected agreement heights are measured with the text layout at the page's
 * font size and a width of 272 points, so they follow the text and are not fixed numbers.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "SettingsFixture.h"
#include "app/shell/AboutViewController.h"
#include "app/shell/UserAgreementController.h"
#include "gfx/TextLayout.h"
#include "support/TestEnvironment.h"
#include "sys/Resources.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "ui/TextView.h"

namespace {

class TextPagesTest : public settings::SettingsTest {
protected:
    // The resource folder setting outlives a test. Setting it back here also covers a test that an
    // assertion ended early.
    void TearDown() override {
        sys::Settings::shared().set("resources", "");
        SettingsTest::TearDown();
    }
    // Pushes the page of that row and returns it.
    template <class Page>
    std::shared_ptr<Page> open(const std::string& rowTitle) {
        // Relies on the row pushing its page, which makes it the last controller of the stack. For
        // another kind of page the cast gives null, which the callers catch with ASSERT_TRUE.
        showSettings();
        tapRow(rowTitle);
        advance(1);
        return std::dynamic_pointer_cast<Page>(stack->viewControllers().back());
    }
    // A resource folder holding only the given agreement text (none: no file at all).
    void useAgreement(const std::optional<std::string>& text) {
        std::string folder = test::freshFolder("resources");
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before a page reads it. An empty string still creates a file; nullopt creates none.
        if (text) std::ofstream(folder + "/agreement.txt") << *text;
        sys::Settings::shared().set("resources", folder);
    }
};

TEST_F(TextPagesTest, AboutShowsOurTextAndLogoOverFiveHundredPoints) {
    auto about = open<orv::AboutViewController>("关于我们");
    ASSERT_TRUE(about);
    EXPECT_EQ(about->navigationItem().title(), "关于");
    auto* scroll = dynamic_cast<ui::ScrollView*>(about->view().get());
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->contentSize(), (gfx::Size{320, 500}));
    EXPECT_TRUE(scroll->backgroundPattern());
    const std::string& text = about->textView()->text();
    // The "-" stands in when the file cannot be read, so a missing text fails here and does not
    // match an empty page.
    EXPECT_EQ(text, sys::Resources::read("about.txt").value_or("-"));
    EXPECT_NE(text.find("Orvaline"), std::string::npos);
    EXPECT_EQ(about->textView()->frame(), (gfx::Rect{10, 20, 288, 568 - 60}));
    EXPECT_FALSE(about->textView()->userInteractionEnabled());
    EXPECT_EQ(about->textView()->font().size(), 13);
}

TEST_F(TextPagesTest, TheAgreementScrollsToItsWrappedEndPlusThirty) {
    // Long words and lines: wrapping at 272 points, never cut at the first line.
    std::string text;
    // Sixty numbered paragraphs, each ending in a line break and too long for one row of 272
    // points.
    for (int i = 0; i < 60; ++i) text += "第" + std::to_string(i + 1) + "条 用户在使用本软件时应当遵守法律法规和本协议的约定，不得发布违法信息。\n";
    useAgreement(text);
    auto page = open<orv::UserAgreementController>("用户使用协议");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->navigationItem().title(), "用户使用协议");
    double h = gfx::TextLayout::measure(text, gfx::Font::system(13), {272, gfx::TextLayout::kUnlimited}).height;
    // Sixty paragraphs of at least two 16-point rows give 1920 points; the 1 taken off lets
    // exactly that height pass the strict comparison.
    EXPECT_GT(h, 60 * 2 * 16 - 1);   // each line of the text wraps at least once
    auto* scroll = dynamic_cast<ui::ScrollView*>(page->view().get());
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->contentSize(), (gfx::Size{320, h + 30}));
    EXPECT_EQ(page->textView()->frame(), (gfx::Rect{10, 20, 288, h + 20}));
    EXPECT_EQ(page->textView()->text(), text);
}

TEST_F(TextPagesTest, AMissingAgreementShowsAnEmptyPage) {
    // No file and an empty file are separate cases that must end in the same page.
    for (const auto& text : {std::optional<std::string>(), std::optional<std::string>("")}) {
        useAgreement(text);
        auto page = open<orv::UserAgreementController>("用户使用协议");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->textView()->text(), "");
        // Even without text the content keeps the measured height of an empty string plus the 30
        // points.
        EXPECT_EQ(dynamic_cast<ui::ScrollView*>(page->view().get())->contentSize(),
                  (gfx::Size{320, gfx::TextLayout::measure("", gfx::Font::system(13), {272, 1e9}).height + 30}));
    }
}

// Reads the agreement without a folder of the test's own and measures it through the page's static
// textSize(). Three screens of 480 points make 1440, which the text must exceed.
TEST_F(TextPagesTest, TheShippedAgreementIsSeveralScreensLong) {
    auto text = sys::Resources::read("agreement.txt");
    ASSERT_TRUE(text);
    EXPECT_GT(orv::UserAgreementController::textSize(*text).height, 3 * 480);
}

}  // namespace
