/*
 * Checks short messages shown as bubbles: how long they stay, what happens to one that arrives
 * meanwhile, where they stand and how wide they are. The prompt is a shared instance whose waiting
 * list marks it as busy, so a test has to let one message run out before the next can appear. Time
 * is moved by hand through the shell fixture, which makes the two-second life exact to a
 * hundredth.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "app/utility/ModelessAlert.h"
#include "app/utility/TivPrompt.h"
#include "gfx/TextLayout.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

namespace {

using shell::ShellTest;

class TivPromptTest : public ShellTest {
protected:
    std::shared_ptr<orv::TivPrompt> prompt = orv::TivPrompt::sharedInstance();
    // The text box's centre in the coordinates of the view the bubble went into.
    static gfx::Point textCentre(const orv::ModelessAlert& alert) {
        // The text box's frame is relative to the bubble, so the bubble's own origin is added to
        // it.
        gfx::Rect f = alert.textView()->frame();
        return {alert.frame().x() + f.x() + f.width() / 2, alert.frame().y() + f.y() + f.height() / 2};
    }
};

TEST_F(TivPromptTest, OneToastAtATimeForTwoSecondsAndLaterOnesDropped) {
    auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 500});
    prompt->showPromptWithType(0, "first", view);
    ASSERT_EQ(view->subviews().size(), 1u);
    auto first = prompt->modeAlert();
    EXPECT_EQ(first->textView()->text(), "first");

    advance(1.0);
    prompt->showPromptWithType(0, "second", view);   // dropped: the first is still showing
    EXPECT_EQ(view->subviews().size(), 1u);
    EXPECT_EQ(prompt->modeAlert(), first);
    // The one entry is the toast on show; had the second been queued, there would be two.
    EXPECT_EQ(prompt->promptWaitingList().size(), 1u);

    // 1.0 + 0.99 = 1.99 s, just short of the limit; the next step makes it 2.01.
    advance(0.99);
    EXPECT_EQ(view->subviews().size(), 1u);
    advance(0.02);                                   // 2 s after the first came
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_TRUE(prompt->promptWaitingList().empty());
    advance(3);                                      // the dropped one never follows
    EXPECT_TRUE(view->subviews().empty());

    prompt->showPromptWithType(0, "third", view);
    ASSERT_EQ(view->subviews().size(), 1u);
    EXPECT_EQ(prompt->modeAlert()->textView()->text(), "third");
    advance(2.01);
    EXPECT_TRUE(view->subviews().empty());
}

TEST_F(TivPromptTest, OtherTypesDrawNothingAndDoNotBlockTheCommonToast) {
    auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 500});
    prompt->showPromptWithType(3, "odd", view);
    EXPECT_TRUE(view->subviews().empty());
    // An unknown type must leave no entry behind, or the common toast below would be dropped as a
    // latecomer.
    EXPECT_TRUE(prompt->promptWaitingList().empty());
    prompt->showPromptWithType(0, "common", view);
    EXPECT_EQ(view->subviews().size(), 1u);
}

TEST_F(TivPromptTest, BubbleGeometryByScreenAndOrientation) {
    struct Case { shell::ScreenKind screen; bool landscape; bool withView; gfx::Point centre; };
    // In a portrait view the centre lies 300 points above the bottom: 480 - 300 = 180 and 568 -
    // 300 = 268. In the window it is half the height, 240 or 284. Landscape swaps the sides, so
    // both kinds land on 568 / 2 = 284 and 320 / 2 = 160.
    const Case cases[] = {
        {shell::kShortRetina, false, true, {160, 180}},
        {shell::kTallRetina, false, true, {160, 268}},
        {shell::kTallRetina, true, true, {284, 160}},
        {shell::kShortRetina, false, false, {160, 240}},
        {shell::kTallRetina, false, false, {160, 284}},
        {shell::kTallRetina, true, false, {284, 160}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen.name) + (c.landscape ? " landscape" : " portrait") +
                     (c.withView ? " view" : " window"));
        useScreen(c.screen);
        window->makeKeyAndVisible();
        ui::Application::shared().setStatusBarOrientation(c.landscape ? ui::InterfaceOrientation::LandscapeRight
                                                                      : ui::InterfaceOrientation::Portrait);
        auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, c.screen.height});
        window->addSubview(view);
        // A null view sends the bubble to the window instead, as the superview check confirms.
        prompt->showPromptWithType(0, "网络不可用", c.withView ? view : nullptr);
        auto alert = prompt->modeAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->superview(), c.withView ? view.get() : static_cast<ui::View*>(window.get()));
        gfx::Point centre = textCentre(*alert);
        EXPECT_NEAR(centre.x, c.centre.x, 0.01);
        EXPECT_NEAR(centre.y, c.centre.y, 0.01);
        double w = gfx::TextLayout::measureLine("网络不可用", gfx::Font::system(16)).width;
        // The bubble is the measured text at 16 points plus 20, whatever the screen.
        EXPECT_NEAR(alert->frame().width(), w + 20, 0.01);
        EXPECT_DOUBLE_EQ(alert->frame().height(), 40);
        // Lets the toast run out; the prompt is shared, so the next case's message would otherwise
        // be dropped.
        advance(2.5);
        view->removeFromSuperview();
        ui::Application::shared().reset();
    }
}

TEST_F(TivPromptTest, WindowToastStandsInFrontOfAModalScreen) {
    auto root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto modal = std::make_shared<ui::ViewController>();
    root->presentViewController(modal, false);
    advance(1);
    prompt->showPromptWithType(0, "登录成功");
    ASSERT_FALSE(window->subviews().empty());
    // The last subview is drawn on top, so the bubble is not covered by the screen presented
    // before it.
    EXPECT_EQ(window->subviews().back(), prompt->modeAlert());
    advance(2);
}

TEST(ModelessAlert, BubbleIsAsWideAsItsTextOnOneLine) {
    auto empty = orv::ModelessAlert::initWithMsg("");
    // With no text, just the fixed 20 points of width are left.
    EXPECT_DOUBLE_EQ(empty->frame().width(), 20);
    EXPECT_DOUBLE_EQ(empty->frame().height(), 40);
    std::string longText(200, 'W');
    auto wide = orv::ModelessAlert::initWithMsg(longText);
    // 200 wide letters go past a 320-point screen: the width is not capped and the text does not
    // wrap.
    EXPECT_GT(wide->frame().width(), 320);
    EXPECT_DOUBLE_EQ(wide->textView()->frame().width(), wide->frame().width());
}

}  // namespace
