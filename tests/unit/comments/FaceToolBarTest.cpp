/*
 * Drives FaceToolBar through keyboard, growing input, sending and sign-in, always inside a host
 * view that starts 64 points down the window. Each case calls build, which replaces the window and
 * creates a new bar, then signs in and calls checkLogin when the input must be reachable. Strip
 * positions are in the host view's coordinates and the tap catcher's in the window's, so the
 * expected numbers differ by 64. The delegate is a recorder whose answer decides whether the input
 * is cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommentsFixture.h"
#include "app/live/FaceToolBar.h"
#include "app/live/UIAutoHeightInput.h"
#include "sys/NotificationCenter.h"
#include "ui/AlertView.h"

namespace {

using comments::CommentsTest;
using orv::FaceToolBar;

// Stands in for the live screen. The value of take is the reply to the bar: true means the text
// was accepted and may be cleared, false means the user keeps it.
class SendRecorder : public orv::FaceToolBarDelegate {
public:
    bool take = true;
    std::vector<std::string> sent;
    bool sendTextAction(const std::string& text) override {
        sent.push_back(text);
        return take;
    }
};

// The first alert on screen in the window, or null.
std::shared_ptr<ui::AlertView> alertIn(const ui::Window& window) {
    // An alert is looked for two levels down, because it is a child of a backdrop view and not of
    // the window itself.
    for (const auto& backdrop : window.subviews())
        for (const auto& view : backdrop->subviews())
            if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(view)) return alert;
    return nullptr;
}

// Counts the catchers instead of looking for one, so that a second one laid over the first is
// noticed.
size_t overlays(const ui::Window& window) {
    size_t n = 0;
    for (const auto& view : window.subviews()) n += view->tag() == FaceToolBar::kOverlayTag;
    return n;
}

// The live screen's layout: its view 64 points under the window's top, the bar at its bottom.
class FaceToolBarTest : public CommentsTest {
protected:
    // useScreen comes first because it resets the application and replaces the window the views
    // are added to. observeKeyboard is a separate step that the keyboard tests depend on.
    void build(double screenHeight) {
        useScreen(screenHeight);
        screen = std::make_shared<ui::View>(gfx::Rect{0, 64, 320, screenHeight - 64});
        window->addSubview(screen);
        bar = FaceToolBar::initWithFrame({0, screenHeight - 45, 320, 45}, screen);
        bar->setDelegate(sender);
        bar->observeKeyboard();
    }
    gfx::Rect strip() const { return bar->toolBar()->frame(); }
    void tap(ui::Control& control) { control.sendActionsForControlEvents(ui::TouchUpInside); }

    std::shared_ptr<ui::View> screen;
    std::shared_ptr<FaceToolBar> bar;
    std::shared_ptr<SendRecorder> sender = std::make_shared<SendRecorder>();
};

TEST_F(FaceToolBarTest, TheStripSitsAtTheBottomOfItsViewWithTheInputAndADisabledSendButton) {
    build(568);
    // The strip is placed from the host view's height, 568 - 64 = 504, and not from the y of 523
    // passed to initWithFrame.
    EXPECT_EQ(strip(), (gfx::Rect{0, 504 - 45, 320, 45}));
    EXPECT_EQ(bar->toolBar()->superview(), screen.get());
    EXPECT_EQ(bar->textView()->frame(), (gfx::Rect{9, 8, 237, 32}));
    EXPECT_EQ(bar->textView()->placeholder(), "请输入评论");
    EXPECT_EQ(bar->textView()->maximumHeight(), 80);
    EXPECT_EQ(bar->textView()->internalTextView()->returnKeyType(), ui::ReturnKeyType::Send);
    EXPECT_EQ(bar->sendButton()->frame(), (gfx::Rect{256, 3, 56, 36}));
    EXPECT_FALSE(bar->sendButton()->enabled());
    EXPECT_FALSE(bar->mLoginButton()->hidden());   // nobody signed in
}

TEST_F(FaceToolBarTest, TheKeyboardRaisesTheStripAndLaysOneTapCatcherOverTheRest) {
    struct Case {
        double screenHeight;
        bool grown;
        double stripY;
    };
    // For 480 points the keyboard's top is at 264 in the window, 200 in the host view. The strip
    // overlaps it by one point, so it starts at 201 - 45 = 156, or at 201 - 93 = 108 when grown.
    const Case cases[] = {{480, false, 156}, {480, true, 108}, {568, false, 244}, {568, true, 196}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.screenHeight)) + (c.grown ? " grown" : " plain"));
        build(c.screenHeight);
        signIn("1024");
        bar->checkLogin();
        // Four lines bring the input from 32 to its maximum of 80, and the strip grows by the same
        // 48 to 93.
        if (c.grown) bar->textView()->setText("一\n二\n三\n四");
        double height = c.grown ? 93 : 45;
        ASSERT_DOUBLE_EQ(strip().height(), height);

        ASSERT_TRUE(bar->textView()->becomeFirstResponder());
        EXPECT_TRUE(bar->keyboardIsShow());
        EXPECT_EQ(strip(), (gfx::Rect{0, c.stripY, 320, height}));
        // The strip's bottom meets the keyboard's top in window coordinates.
        EXPECT_DOUBLE_EQ(64 + strip().maxY(), c.screenHeight - 216 + 1);
        ASSERT_EQ(overlays(*window), 1u);
        // The catcher ends just above the strip, so typing and the send button still get their
        // taps. With the plain strip at 480 it is 219 high, and the strip's top is at 220 in the
        // window.
        EXPECT_EQ(bar->mVoteChoiceUIView()->frame(), (gfx::Rect{0, 0, 320, c.screenHeight - height - 216}));

        // A keyboard change announces itself again: still one catcher.
        bar->inputKeyboardWillShow({ui::Keyboard::willShowNotification, nullptr,
                                    {{ui::Keyboard::frameEndUserInfoKey, ui::Keyboard::shared().shownFrame()},
                                     {ui::Keyboard::animationDurationUserInfoKey, 0.25}}});
        EXPECT_EQ(overlays(*window), 1u);

        tap(*bar->mVoteChoiceUIView());   // a tap above the strip
        EXPECT_EQ(overlays(*window), 0u);
        EXPECT_FALSE(ui::Keyboard::shared().isVisible());
        EXPECT_FALSE(bar->keyboardIsShow());
        EXPECT_EQ(strip(), (gfx::Rect{0, c.screenHeight - 64 - height, 320, height}));
        // The frame holds its final value at once, while the presentation needs the 0.25 seconds
        // of the animation to reach it.
        advance(0.25);
        EXPECT_EQ(bar->toolBar()->presentation().center.y, c.screenHeight - 64 - height / 2);
        signOut();
    }
}

TEST_F(FaceToolBarTest, TheStripGrowsAndShrinksUpwardWithTheInput) {
    build(480);
    signIn("1024");
    bar->checkLogin();
    auto& input = *bar->textView();
    struct Step {
        const char* text;
        double inputHeight;
    };
    // Each line after the first adds 16 points until the input reaches 80, so six lines measure
    // the same as four. The last step goes straight from the maximum back to one line.
    const Step steps[] = {{"一", 32}, {"一\n二", 48}, {"一\n二\n三\n四", 80}, {"一\n二\n三\n四\n五\n六", 80}, {"", 32}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        input.setText(s.text);
        EXPECT_DOUBLE_EQ(input.frame().height(), s.inputHeight);
        // The bottom edge stays at 416, the host view's height. Two lines give y = 355 and height
        // 61, so the growth goes upward.
        EXPECT_EQ(strip(), (gfx::Rect{0, 416 - 45 - (s.inputHeight - 32), 320, 45 + s.inputHeight - 32}));
        EXPECT_DOUBLE_EQ(bar->sendButton()->frame().maxY(), strip().height() - 6);   // keeps to the bottom
    }
}

TEST_F(FaceToolBarTest, SendingHandsTheTextOverAndClearsTheInputOnlyWhenTaken) {
    struct Case {
        const char* name;
        const char* text;
        bool take;
        bool byReturn;
        std::vector<std::string> sent;
        const char* left;
    };
    // The empty case taps a disabled button, and nothing may reach the delegate. The Return cases
    // expect the same results as the button.
    const Case cases[] = {
        {"empty", "", true, false, {}, ""},
        {"taken", "好球", true, false, {"好球"}, ""},
        {"refused", "好球", false, false, {"好球"}, "好球"},
        {"taken by Return", "好球", true, true, {"好球"}, ""},
        {"refused by Return", "好球", false, true, {"好球"}, "好球"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bar gets the shared recorder as its delegate here, so the recorder is then reset in
        // place rather than replaced by a new object.
        build(568);
        signIn("1024");
        bar->checkLogin();
        *sender = SendRecorder{};
        sender->take = c.take;
        ASSERT_TRUE(bar->textView()->becomeFirstResponder());
        bar->textView()->internalTextView()->insertText(c.text);
        EXPECT_EQ(bar->sendButton()->enabled(), std::string(c.text).size() > 0);
        // Return arrives as an inserted line break, which has to be taken as a send and kept out
        // of the text, even when the delegate refuses it.
        if (c.byReturn) bar->textView()->internalTextView()->insertText("\n");
        else tap(*bar->sendButton());
        EXPECT_EQ(sender->sent, c.sent);
        EXPECT_EQ(bar->textView()->text(), c.left);   // never a line break
        EXPECT_EQ(bar->sendButton()->enabled(), std::string(c.left).size() > 0);
        EXPECT_EQ(overlays(*window), 0u);   // the catcher goes either way
        bar->textView()->resignFirstResponder();
        signOut();
    }
}

TEST_F(FaceToolBarTest, SignedOutTheCoverOffersSignIn) {
    struct Case {
        int button;
        int logins;
    };
    // Button 0 must post the login notification once; button 1 must post nothing.
    const Case cases[] = {{0, 1}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        build(568);
        // The count starts again for each case. The handler writes to it by reference, so it has
        // to outlive the notifications of its pass.
        int logins = 0;
        auto owner = std::make_shared<int>();
        sys::NotificationCenter::defaultCenter().addObserver(owner, FaceToolBar::kLoginNotification, nullptr,
                                                             [&](const sys::Notification&) { ++logins; });
        ASSERT_FALSE(bar->mLoginButton()->hidden());
        // The cover takes the taps meant for the input.
        gfx::Point onInput = bar->textView()->convertPoint({20, 16}, nullptr);
        // The point lies inside the input, converted to window coordinates. The hit test must
        // return the cover, or a signed-out user could start typing.
        EXPECT_EQ(window->hitTest(onInput), bar->mLoginButton().get());

        tap(*bar->mLoginButton());
        // Tapping the cover sets this flag although the answer is an alert. Either button has to
        // clear it again, or the bar would go on as if the keyboard were up.
        EXPECT_TRUE(bar->keyboardIsShow());
        auto alert = alertIn(*window);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "微博登录后可参与评论吐槽。");
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "立即登录");
        EXPECT_EQ(alert->buttonTitleAtIndex(1), "隐忍不说");
        tap(*alert->buttonAtIndex(c.button));
        advance(1);
        EXPECT_FALSE(bar->keyboardIsShow());
        EXPECT_EQ(logins, c.logins);
        EXPECT_FALSE(ui::Keyboard::shared().isVisible());

        signIn("1024");
        // The cover goes away once checkLogin has read the saved login again.
        bar->checkLogin();
        EXPECT_TRUE(bar->mLoginButton()->hidden());
        signOut();
    }
}

}  // namespace
