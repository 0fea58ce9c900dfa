#pragma once
#include <memory>
#include <string>

#include "app/live/FaceToolBarDelegate.h"
#include "app/live/UIAutoHeightInputDelegate.h"
#include "sys/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/Button.h"

namespace orv {

class UIAutoHeightInput;

// The comment input bar at the bottom of the live screen. It is no view itself: the visible strip
// is its toolBar, which it puts into the view it is given. The strip holds a growing input and a
// send button, rises above the keyboard (with a tap-catcher over the rest of the window that
// lowers it again), grows upward with the input, and while nobody is signed in is covered by a
// button that offers sign-in.
class FaceToolBar : public UIAutoHeightInputDelegate,
                    public ui::AlertViewDelegate,
                    public std::enable_shared_from_this<FaceToolBar> {
public:
    // frame: the bar's place at the bottom of the screen (kept, the strip takes superView's
    // bounds); superView: the screen's view, which gets the strip.
    static std::shared_ptr<FaceToolBar> initWithFrame(gfx::Rect frame, const std::shared_ptr<ui::View>& superView);
    ~FaceToolBar() override;

    // The sign-in cover is shown exactly while nobody is signed in.
    void checkLogin();
    // Lowers the strip to the bottom of its view in 0.25 s and the keyboard with it.
    void dismissKeyBoard();
    // Handlers of the keyboard's will-show and will-hide notifications.
    void inputKeyboardWillShow(const sys::Notification& notification);
    void inputKeyboardWillHide(const sys::Notification& notification);
    // The screen has the bar hear the keyboard while it is on screen; the bar stops by itself
    // when it goes away.
    void observeKeyboard();
    void stopObservingKeyboard();

    const std::shared_ptr<ui::Button>& toolBar() const { return toolBar_; }
    void setToolBar(std::shared_ptr<ui::Button> toolBar) { toolBar_ = std::move(toolBar); }
    const std::shared_ptr<UIAutoHeightInput>& textView() const { return textView_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::Button>& mLoginButton() const { return mLoginButton_; }
    const std::shared_ptr<ui::Button>& mVoteChoiceUIView() const { return mVoteChoiceUIView_; }
    bool keyboardIsShow() const { return keyboardIsShow_; }
    void setKeyboardIsShow(bool shown) { keyboardIsShow_ = shown; }
    std::shared_ptr<FaceToolBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FaceToolBarDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ui::View> theSuperView() const { return theSuperView_.lock(); }
    void setTheSuperView(std::weak_ptr<ui::View> view) { theSuperView_ = std::move(view); }
    gfx::Rect frame() const { return frame_; }

    void autoHeightInputWillChangeHeight(UIAutoHeightInput& input, double height) override;
    std::optional<bool> autoHeightInputShouldReturn(UIAutoHeightInput& input) override;
    void autoHeightInputDidChange(UIAutoHeightInput& input) override;

    // Send button and Return: hands a non-empty text to the delegate, clears the input when the
    // delegate took it, and takes the tap-catcher away.
    void sendAction();
    // Tap on the sign-in cover: offers sign-in in an alert.
    void login();
    // Takes every tag-10000 overlay off the first window: the tap-catcher and a vote mask.
    void removeLayer();
    // Tap on the tap-catcher.
    void hiddenLayer();

    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

    static constexpr int kOverlayTag = 10000;
    static constexpr double kStripHeight = 45;
    static constexpr double kLowerSeconds = 0.25;
    static constexpr const char* kLoginNotification = "KLogin";
    static constexpr const char* kLoginTitle = "微博登录后可参与评论吐槽。";
    static constexpr const char* kLoginNow = "立即登录";
    static constexpr const char* kLoginLater = "隐忍不说";
    static constexpr const char* kPlaceholder = "请输入评论";

    explicit FaceToolBar(gfx::Rect frame) : frame_(frame) {}

private:
    void build(const std::shared_ptr<ui::View>& superView);

    gfx::Rect frame_;
    std::shared_ptr<ui::Button> toolBar_;
    std::shared_ptr<UIAutoHeightInput> textView_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Button> mLoginButton_;
    std::shared_ptr<ui::Button> mVoteChoiceUIView_;
    std::weak_ptr<ui::View> theSuperView_;
    std::weak_ptr<FaceToolBarDelegate> delegate_;
    bool keyboardIsShow_ = false;
};

}  // namespace orv
