/*
 * Checks alerts, action sheets, progress HUDs and the activity indicator over a 320 by 480 root
 * view. The fixture gives alerts that root as their host, sends taps through an EventDispatcher
 * and moves animations with a manual clock. Delegates log their calls in order, so a test can
 * separate what happens during a call or tap from what waits for the clock. The root's subviews
 * and weak pointers then show whether an overlay has really gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sys/Clock.h"
#include "sys/RunLoop.h"
#include "ui/ActionSheet.h"
#include "ui/ActivityIndicator.h"
#include "ui/AlertView.h"
#include "ui/EventDispatcher.h"
#include "ui/ProgressHUD.h"

namespace {

using gfx::Rect;

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys::RunLoop::main().setClock(clock);
        // The lambda holds its own shared reference to the root, so the host stays valid for as
        // long as it is set.
        ui::AlertView::setPresentationHost([root = root] { return root; });
    }
    void TearDown() override {
        // The host is static and would carry this test's root into the next one. The clock then
        // moves on so that running animations can end before it is replaced.
        ui::AlertView::setPresentationHost({});
        clock->advance(5);
        sys::RunLoop::main().setClock(std::make_shared<sys::SteadyClock>());
    }
    void tap(gfx::Point p) {
        dispatcher.touchDown(1, p, t);
        dispatcher.touchUp(1, p, t + 0.05);
        // Puts a second between taps. Touch time runs apart from the manual clock, which a tap
        // does not move.
        t += 1;
    }
    std::shared_ptr<sys::ManualClock> clock = std::make_shared<sys::ManualClock>();
    std::shared_ptr<ui::View> root = std::make_shared<ui::View>(Rect{0, 0, 320, 480});
    // Needs root, so it must stay declared after it.
    ui::EventDispatcher dispatcher{root};
    double t = 1;
};

// Keeps the delegate calls in one list, indices included, so that order and missing calls are
// checked together.
class AlertLog : public ui::AlertViewDelegate {
public:
    std::vector<std::string> calls;
    // Optional hook that lets a test act on the alert from inside the callback.
    std::function<void(ui::AlertView&)> onDidPresent;
    void alertViewClickedButtonAtIndex(ui::AlertView&, int i) override { calls.push_back("clicked " + std::to_string(i)); }
    void willPresentAlertView(ui::AlertView& a) override {
        calls.push_back("will present");
        a.setFrame({10, 10, 284, 300});   // a delegate's layout stays
    }
    void didPresentAlertView(ui::AlertView& a) override {
        calls.push_back("did present");
        if (onDidPresent) onDidPresent(a);
    }
    void alertViewWillDismissWithButtonIndex(ui::AlertView&, int i) override { calls.push_back("will dismiss " + std::to_string(i)); }
    void alertViewDidDismissWithButtonIndex(ui::AlertView&, int i) override { calls.push_back("did dismiss " + std::to_string(i)); }
};

TEST_F(OverlayTest, AlertCallsItsDelegateInOrderAndATappedButtonDismissesIt) {
    auto log = std::make_shared<AlertLog>();
    // Watches the alert without keeping it alive; the block below drops the test's own reference.
    std::weak_ptr<ui::AlertView> weak;
    {
        auto alert = std::make_shared<ui::AlertView>("新版本2.0", "检查到新版本", log, "以后再说",
                                                     std::vector<std::string>{"立即更新"});
        EXPECT_EQ(alert->numberOfButtons(), 2);
        EXPECT_EQ(alert->cancelButtonIndex(), 0);
        EXPECT_EQ(alert->buttonTitleAtIndex(1), "立即更新");
        // Cancel moves from 0 to 1, so the first button that is not cancel becomes 0.
        alert->setCancelButtonIndex(1);
        EXPECT_EQ(alert->firstOtherButtonIndex(), 0);
        alert->show();
        weak = alert;
    }
    auto alert = weak.lock();
    ASSERT_TRUE(alert);   // the screen holds it while shown
    EXPECT_TRUE(alert->visible());
    EXPECT_EQ(alert->frame(), (Rect{10, 10, 284, 300}));
    // show() reports only the start; "did present" waits for the animation time to pass.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"will present"}));
    clock->advance(ui::AlertView::kAnimationSeconds);
    EXPECT_EQ(log->calls.back(), "did present");

    // The backdrop takes taps beside the alert; its buttons take theirs.
    tap({5, 470});
    EXPECT_EQ(log->calls.size(), 2u);
    // A null target view gives the coordinates that tap() uses. This has to be worked out before
    // the test lets go of the alert.
    gfx::Rect b = alert->buttonAtIndex(1)->convertRect(alert->buttonAtIndex(1)->bounds(), nullptr);
    alert.reset();
    tap(b.center());
    // The click and the start of the dismissal come within the tap itself; "did dismiss" needs the
    // clock.
    EXPECT_EQ(log->calls.back(), "will dismiss 1");
    clock->advance(ui::AlertView::kAnimationSeconds);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"will present", "did present", "clicked 1", "will dismiss 1",
                                                    "did dismiss 1"}));
    EXPECT_TRUE(root->subviews().empty());
    EXPECT_TRUE(weak.expired());
}

TEST_F(OverlayTest, AlertDismissedAtOnceFromDidPresentAndASecondDismissIsHarmless) {
    auto log = std::make_shared<AlertLog>();
    // Dismisses without animation while the alert is still inside its own presentation callback.
    log->onDidPresent = [](ui::AlertView& a) { a.dismissWithClickedButtonIndex(0, false); };
    auto alert = std::make_shared<ui::AlertView>("检查更新", "", log, "以后再说");
    alert->show();
    clock->advance(ui::AlertView::kAnimationSeconds);
    EXPECT_FALSE(alert->visible());
    EXPECT_TRUE(root->subviews().empty());
    // The test still holds the alert, so the call is valid, but it must add nothing to the log,
    // not even after the clock moves.
    alert->dismissWithClickedButtonIndex(0, true);
    clock->advance(1);
    // There is no "clicked" entry, because the alert was dismissed by code and not by a button.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"will present", "did present", "will dismiss 0", "did dismiss 0"}));
}

TEST_F(OverlayTest, AlertWithoutAWindowShowsNothing) {
    // Replaces the host from SetUp with an empty function.
    ui::AlertView::setPresentationHost({});
    auto log = std::make_shared<AlertLog>();
    auto alert = std::make_shared<ui::AlertView>("t", "m", log, "好");
    alert->show();
    EXPECT_FALSE(alert->visible());
    // Not even "will present" is sent, so a delegate cannot count on a call for each show().
    EXPECT_TRUE(log->calls.empty());
}

TEST_F(OverlayTest, AlertLaysOutButtonsSideBySideForTwoAndStackedOtherwise) {
    // The empty weak pointer also shows that an alert works without a delegate.
    auto two = std::make_shared<ui::AlertView>("标题", "", std::weak_ptr<ui::AlertViewDelegate>(), "以后再说",
                                               std::vector<std::string>{"立即更新"});
    two->show();
    auto* a = two->buttonAtIndex(0);
    auto* b = two->buttonAtIndex(1);
    EXPECT_EQ(a->frame().y(), b->frame().y());
    EXPECT_LT(a->frame().maxX(), b->frame().x());
    // The alert's height follows from its content: it ends 15 points below the buttons.
    EXPECT_DOUBLE_EQ(two->bounds().height(), b->frame().maxY() + 15);
    EXPECT_NEAR(two->center().x, 160, 1e-9);

    auto three = std::make_shared<ui::AlertView>("标题", "", std::weak_ptr<ui::AlertViewDelegate>(), "取消",
                                                 std::vector<std::string>{"一", "二"});
    three->show();
    EXPECT_LT(three->buttonAtIndex(0)->frame().maxY(), three->buttonAtIndex(1)->frame().y());
}

TEST_F(OverlayTest, ProgressHUDSwallowsTouchesAndGoesAwayWhenHidden) {
    auto content = std::make_shared<ui::View>(Rect{0, 0, 320, 480});
    int taps = 0;
    // The button fills the content, so a tap there counts unless something above takes it.
    auto button = std::make_shared<ui::Button>(Rect{0, 0, 320, 480});
    button->addTarget([&](ui::Control&) { ++taps; }, ui::TouchUpInside);
    root->addSubview(content);
    content->addSubview(button);
    tap({100, 100});
    EXPECT_EQ(taps, 1);

    auto hud = ui::ProgressHUD::showHUDAddedTo(*content, true);
    EXPECT_EQ(ui::ProgressHUD::HUDForView(*content), hud.get());
    // The HUD covers the whole of its view, which is how it keeps taps from the button.
    EXPECT_EQ(hud->frame(), content->bounds());
    tap({100, 100});
    EXPECT_EQ(taps, 1);

    // The result says whether there was a HUD to hide: true here, false below once it has been
    // removed.
    EXPECT_TRUE(ui::ProgressHUD::hideHUDForView(*content, true));
    EXPECT_EQ(hud->superview(), content.get());   // still fading
    clock->advance(ui::ProgressHUD::kFadeSeconds);
    // Removed from its superview at the end of the fade. The test's own reference keeps the object
    // valid for this check.
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_FALSE(ui::ProgressHUD::hideHUDForView(*content, false));
    tap({100, 100});
    EXPECT_EQ(taps, 2);
}

TEST_F(OverlayTest, ProgressHUDShownAgainWhileFadingOutStays) {
    auto hud = std::make_shared<ui::ProgressHUD>(*root);
    root->addSubview(hud);
    EXPECT_TRUE(hud->hidden());
    hud->show(false);
    hud->hide(true);
    // Shown again before the clock has moved, so the fade-out has only just begun and must be
    // called off.
    hud->show(false);
    // Gives a leftover fade time to run; the HUD must still be in place at full alpha.
    clock->advance(1);
    EXPECT_FALSE(hud->hidden());
    EXPECT_EQ(hud->superview(), root.get());
    EXPECT_DOUBLE_EQ(hud->presentation().alpha, 1);
}

TEST_F(OverlayTest, ActivityIndicatorTurnsOnTheClockAndHidesWhenStopped) {
    ui::ActivityIndicator spinner(ui::ActivityIndicator::Style::WhiteLarge);
    EXPECT_EQ(spinner.frame().size, (gfx::Size{37, 37}));
    EXPECT_TRUE(spinner.hidden());
    spinner.startAnimating();
    EXPECT_FALSE(spinner.hidden());
    EXPECT_EQ(spinner.currentStep(), 0);
    // A turn has 12 steps. 5.5 of them is the middle of step 5, counted from 0, so rounding in the
    // time cannot tip the result into a neighbour.
    clock->advance(ui::ActivityIndicator::kTurnSeconds * 5.5 / 12);
    EXPECT_EQ(spinner.currentStep(), 5);
    spinner.stopAnimating();
    EXPECT_TRUE(spinner.hidden());
}

// Logs clicks and dismissals in one list, which fixes their order.
class SheetLog : public ui::ActionSheetDelegate {
public:
    std::vector<std::string> calls;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, int i) override { calls.push_back("clicked " + std::to_string(i)); }
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int i) override { calls.push_back("did dismiss " + std::to_string(i)); }
};

TEST_F(OverlayTest, ActionSheetOrdersItsButtonsAndATapAboveCancels) {
    auto log = std::make_shared<SheetLog>();
    // Indices follow the order on the sheet, not that of the arguments: destructive 0, the others
    // 1 and 2, cancel 3.
    auto sheet = std::make_shared<ui::ActionSheet>("分享", log, "取消", "删除", std::vector<std::string>{"微博", "微信"});
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), "微信");
    sheet->showInView(*root);
    clock->advance(ui::ActionSheet::kAnimationSeconds);
    // Once the animation is over, the sheet rests on the bottom edge of the 480-point root.
    EXPECT_NEAR(sheet->frame().maxY(), 480, 1e-9);
    // Near the top of the root, above the sheet. It is reported as a click on the cancel button,
    // index 3.
    tap({160, 20});
    clock->advance(ui::ActionSheet::kAnimationSeconds);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"clicked 3", "did dismiss 3"}));
    EXPECT_TRUE(root->subviews().empty());
}

}  // namespace
