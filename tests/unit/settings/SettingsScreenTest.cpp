/*
 * Drives the settings screen through its fixture: a test shows the screen, taps rows by title,
 * lets time advance and then reads what changed in the navigation stack, the toast, the list of
 * opened addresses or the update reminder. Process-wide settings such as the system version, the
 * store id and the REST host steer what a tap does, so they are set before the tap that depends on
 * them. The last test lets go of the screen while a request is running and checks that it is freed
 * and that nothing appears afterwards.
 */
#include <gtest/gtest.h>

#include "Service.h"
#include "SettingsFixture.h"
#include "app/network/DistributeBase.h"
#include "app/shell/AboutViewController.h"
#include "app/shell/NewFeedbackViewController.h"
#include "app/shell/SectionView.h"
#include "app/shell/UpdateReminder.h"
#include "app/shell/UserAgreementController.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "ui/ImageView.h"

namespace {

using settings::SettingsTest;

TEST_F(SettingsTest, RowsCarryTheirTitlesAccessoriesAndImagesByPosition) {
    showSettings();
    EXPECT_EQ(screen->navigationItem().title(), "设置");
    std::vector<orv::SectionView*> sections;
    for (const auto& sub : screen->settingView()->subviews())
        if (auto* s = dynamic_cast<orv::SectionView*>(sub.get())) sections.push_back(s);
    // The checks below index both sections, so a wrong count has to stop the test here.
    ASSERT_EQ(sections.size(), 2u);
    // Heights are whole rows of 44 points: 2 * 44 = 88 here and 4 * 44 = 176 for the second
    // section, which starts at 10 + 88 + 15 = 113.
    EXPECT_EQ(sections[0]->frame(), (gfx::Rect{10, 10, 300, 88}));
    EXPECT_EQ(sections[1]->frame(), (gfx::Rect{10, 113, 300, 176}));

    // Frames are relative to the row's own section, so y starts again at 0 with the third case.
    // The images follow the position: "up" for the first row of a section, "down" for the last,
    // "middle" for those between.
    struct Case { const char* title; const char* normal; const char* pressed; gfx::Rect frame; };
    const Case cases[] = {
        {"版本", "Setting_up.png", "Setting_up_press.png", {0, 0, 300, 44}},
        {"检查最新版本", "Setting_down.png", "Setting_down_press.png", {0, 44, 300, 44}},
        {"给我评分", "Setting_up.png", "Setting_up_press.png", {0, 0, 300, 44}},
        {"意见反馈", "Setting_middle.png", "Setting_middle_press.png", {0, 44, 300, 44}},
        {"关于我们", "Setting_middle.png", "Setting_middle_press.png", {0, 88, 300, 44}},
        {"用户使用协议", "Setting_down.png", "Setting_down_press.png", {0, 132, 300, 44}},
    };
    for (const auto& c : cases) {
        ui::Button* b = row(*screen->view(), c.title);
        // Stops on a title that is not found, because the checks after it read through the
        // pointer.
        ASSERT_TRUE(b) << c.title;
        EXPECT_EQ(b->frame(), c.frame) << c.title;
        EXPECT_EQ(b->backgroundImageForState(ui::StateNormal), ui::Image::named(c.normal)) << c.title;
        EXPECT_EQ(b->backgroundImageForState(ui::StateHighlighted), ui::Image::named(c.pressed)) << c.title;
    }
    // The version row shows the client's version; the update row has no accessory; the others an arrow.
    ui::Button* version = row(*screen->view(), "版本");
    // The count is checked first because the label is then picked as the last subview.
    ASSERT_EQ(version->subviews().size(), 3u);   // title, image, the version label
    auto* label = dynamic_cast<ui::Label*>(version->subviews().back().get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "V1.0.2");
    // The label ends at 200 + 90 = 290, 10 points short of the row's right edge.
    EXPECT_EQ(label->frame(), (gfx::Rect{200, 14, 90, 14}));
    // Two subviews are the title and the image alone; an accessory would be a third.
    EXPECT_EQ(row(*screen->view(), "检查最新版本")->subviews().size(), 2u);
    auto* arrow = dynamic_cast<ui::ImageView*>(row(*screen->view(), "关于我们")->subviews().back().get());
    ASSERT_TRUE(arrow);
    // The arrow ends at 275 + 14 = 289, so a row of 300 keeps 11 points to its right.
    EXPECT_EQ(arrow->frame(), (gfx::Rect{275, 14, 14, 14}));
}

TEST_F(SettingsTest, VersionRowDoesNothingAndRatingOpensTheReviewPageOnce) {
    showSettings();
    tapRow("版本");
    // Gives a delayed push, presentation or toast time to show up before its absence is checked.
    advance(1);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(toast(), "");
    EXPECT_FALSE(stack->presentedViewController());
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    // No distribute object means the tap did not start an update request either.
    EXPECT_FALSE(screen->updateReminder()->dataDistribute());

    // The id carries characters that mean something in a query. Escaped, "123&x=1" becomes
    // 123%26x%3D1 and stays one value; unescaped it would add a parameter x to the address.
    sys::Settings::shared().set("store-id", "123&x=1");
    tapRow("给我评分");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0],
              "itms-apps://store.invalid/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=123%26x%3D1");
    // Settings are shared by the whole process, so a plain id is put back for the tests that run
    // later.
    sys::Settings::shared().set("store-id", "100000000");
}

TEST_F(SettingsTest, UpdateCheckOfflineToastsOverTheScreenAndOnlineSendsOneTypeFiveRequest) {
    sys::Settings::shared().set("rest-host", "http://127.0.0.1:9");   // nothing listens: the answer never matters here
    showSettings();
    // With the override at 0 the check takes the offline path, with 2 the online one.
    sys::Reachability::setOverride(0);
    tapRow("检查最新版本");
    ui::View* over = nullptr;
    EXPECT_EQ(toast(&over), "网络不可用，请检查后重试");
    EXPECT_EQ(over, screen->view().get());
    // The offline path ends at the toast, before a request object exists.
    EXPECT_FALSE(screen->updateReminder()->dataDistribute());

    // Three seconds outlast the toast, so the second tap starts from a clear screen.
    advance(3);
    sys::Reachability::setOverride(2);
    tapRow("检查最新版本");
    auto owner = screen->updateReminder()->dataDistribute();
    ASSERT_TRUE(owner);
    ASSERT_EQ(owner->requestIDDir().size(), 1u);
    // The one entry sits under 5, the same number the update answers carry as their request type.
    EXPECT_EQ(owner->requestIDDir().begin()->first, 5u);
}

// Runs the three rows on both sides of the version limit. With "7.0" the page goes onto the
// settings stack; with "4.3" it is presented inside a navigation controller of its own.
TEST_F(SettingsTest, SubScreensArePushedFromFiveAndPresentedPlainBelowAndGoBackUndoesEach) {
    struct Case { const char* row; const char* className; };
    const Case cases[] = {{"意见反馈", "NewFeedbackViewController"},
                          {"关于我们", "AboutViewController"},
                          {"用户使用协议", "UserAgreementController"}};
    for (const char* version : {"7.0", "4.3"}) {
        sys::Settings::shared().set("system-version", version);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(version) + " " + c.row);
            // Shown anew in each pass and after the version is set, so no case starts with the
            // page of the one before.
            showSettings();
            tapRow(c.row);
            advance(1);
            orv::SettingSubViewController* sub = nullptr;
            bool pushed = std::string(version) == "7.0";
            if (pushed) {
                // Has to hold before the top controller is read: with one controller the top would
                // still be the settings screen.
                ASSERT_EQ(stack->viewControllers().size(), 2u);
                EXPECT_FALSE(stack->presentedViewController());
                sub = dynamic_cast<orv::SettingSubViewController*>(stack->topViewController());
            } else {
                EXPECT_EQ(stack->viewControllers().size(), 1u);
                // Presented over the settings stack, as the screen's presentation context.
                auto* plain = dynamic_cast<ui::NavigationController*>(stack->presentedViewController());
                ASSERT_TRUE(plain);
                // The exact class name matters here, since the cast above would accept a subclass
                // as well.
                EXPECT_EQ(plain->className(), "NavigationController");
                // A presented page is one level deeper: it is the top of the presented navigation
                // controller and not of the settings stack.
                sub = dynamic_cast<orv::SettingSubViewController*>(plain->topViewController());
            }
            ASSERT_TRUE(sub);
            EXPECT_EQ(sub->className(), c.className);
            // The page has to know how it was brought up, because goBack() must undo that same
            // step: a pop for a pushed page, a dismissal for a presented one. Both have to end
            // with one controller and nothing presented.
            EXPECT_EQ(sub->isPush(), pushed);
            sub->goBack();
            advance(1);
            EXPECT_EQ(stack->viewControllers().size(), 1u);
            EXPECT_FALSE(stack->presentedViewController());
        }
    }
}

// There is deliberately no advance() between the tap and the checks; with one, a page that slides
// in would pass too.
TEST_F(SettingsTest, PresentedPlainBelowFiveWithoutAnimation) {
    sys::Settings::shared().set("system-version", "4.3");
    showSettings();
    tapRow("关于我们");
    // No slide: the page is on screen at once.
    auto* plain = dynamic_cast<ui::NavigationController*>(stack->presentedViewController());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->view()->frame().y(), 0);
    EXPECT_EQ(plain->appearance(), ui::ViewController::Appearance::Appeared);
}

// Covers the lifetime of the screen: a running update check must neither keep it alive nor reach
// the user once it is gone.
TEST_F(SettingsTest, ClosingTheScreenWithACheckInFlightDeliversNothing) {
    demo::Service service;
    // start() gives a value that tests false on success, hence the negated check.
    ASSERT_FALSE(service.start());
    sys::Settings::shared().set("rest-host", service.restBase());
    // Whether the answer is still on the wire or already queued for the main loop when the screen
    // goes, it finds nobody.
    {
        showSettings();
        // The stack is presented over a plain root, so the left button has a presentation to
        // close.
        auto root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        root->presentViewController(stack, false);
        advance(1);
        // Watches the screen without owning it, so the check below can tell whether somebody else
        // still does.
        std::weak_ptr<orv::SettingViewController> weak = screen;
        tapRow("检查最新版本");
        // The order matters: close the screen, drop the fixture's own references, then let the
        // closing finish. A screen still alive after that is held by something else, such as the
        // request.
        screen->leftButtonClickHandler();
        screen.reset();
        stack.reset();
        advance(1);
        EXPECT_TRUE(weak.expired());
    }
    // The condition stays false, so the main loop runs for its full half second and a late answer
    // gets its chance to be delivered.
    sys::RunLoop::main().runUntil([] { return false; }, 0.5);
    advance(1);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(toast(), "");
}

}  // namespace
