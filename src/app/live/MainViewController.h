/*
 * Declares the controller that joins the channel data, the picture, the votes and the comments of
 * one live screen. Data and user actions come in through the delegate interfaces it implements,
 * while rotation and network changes come in as notifications. The views and entities are held by
 * shared pointers that start out null, so what a getter returns depends on how far the screen has
 * been set up. Comments wait in pending_ under the address of their request's parameters; that key
 * is a bare pointer, which tells requests apart but keeps nothing alive.
 */
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/live/CoverViewDelegate.h"
#include "app/live/FaceToolBarDelegate.h"
#include "app/live/LiveChannelScreen.h"
#include "app/live/VoteViewDelegate.h"
#include "app/network/RequestDelegate.h"
#include "app/shell/BaseViewController.h"
#include "gfx/Geometry.h"
#include "ui/AlertView.h"

namespace sys {
// The header uses these types only through pointers and references, so declaring them is enough
// here. Code that calls into them has to include their own headers.
class Reachability;
struct Notification;
}
namespace ui {
class GestureRecognizer;
class PanGestureRecognizer;
class View;
}

namespace orv {

// VoteEntity, FaceToolBar and RequestEntity are used below but not declared in this list, so they
// must come from the delegate headers included above.
class ChannelEntity;
class ChannelItemEntity;
class CommentAreaGlue;
class CoverView;
class DistributeBase;
class LoginEntity;
class PlayerView;
class RadioView;
class TivoraComment;
class UICommentTableView;
class UILayerTableView;
class UIVoteTableView;

// The centre screen: one live channel. Television: the programme cover giving way to the player,
// the vote strip, the drag handle, the comments and the input bar. Radio: the radio panel over
// the player, playing at once. The layout is fixed when the view loads, from the channel set then.
// Full screen turns the screen's own view a quarter turn; the window stays in portrait.
class MainViewController : public BaseViewController,
                           public LiveChannelScreen,
                           public CoverViewDelegate,
                           public VoteViewDelegate,
                           public FaceToolBarDelegate,
                           public RequestDelegate,
                           public ui::AlertViewDelegate {
public:
    // Makes the request owner and starts watching the network.
    static std::shared_ptr<MainViewController> init();
    ~MainViewController() override;
    // A fixed text: renaming the class does not change it.
    std::string className() const override { return "MainViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // LiveChannelScreen
    void setMChannelEntity(std::shared_ptr<ChannelEntity> channel) override { mChannelEntity_ = std::move(channel); }
    // Null until a channel has been set. The setter only stores the pointer and redraws nothing by
    // itself.
    std::shared_ptr<ChannelEntity> mChannelEntity() const override { return mChannelEntity_; }
    void ReloadData() override;
    void requestFailed() override;
    std::shared_ptr<FaceToolBar> mFaceToolBar() const override { return mFaceToolBar_; }

    // CoverViewDelegate
    void requestFinish(std::shared_ptr<ChannelItemEntity> item) override;
    void coverPlayButtonClick(std::shared_ptr<ChannelItemEntity> item) override;

    void repTryRequestData(ui::Button* sender) override;
    void leftButtonClickHandler() override;

    // FaceToolBarDelegate: whether the text was taken.
    bool sendTextAction(const std::string& text) override;
    // The comment-submission answer.
    void RequestFinish(std::shared_ptr<RequestEntity> result) override;

    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

    void reachabilityChanged(const sys::Notification& notification);
    void deviceOrientationDidChange(const sys::Notification& notification);
    // PlayerView asks for full screen by posting kLandOritationNotification with "1" under
    // kObjectKey, and for the way back with "0". PlayerView::landOrientationDidChange and the
    // control bar read a notification of the same form, so the key and both texts must stay the
    // same on all sides.
    void landOrientationDidChange(const sys::Notification& notification);

    // The comment area and the votes (forwarded to the glue).
    void panGestureRecognizer(ui::GestureRecognizer& recognizer);
    void votepanGestureRecognizer(ui::GestureRecognizer& recognizer);
    void hiddenBottom(bool flag);
    void hidden();
    void RelodVote();
    void voteButtonClick(std::shared_ptr<VoteEntity> vote) override;

    const std::shared_ptr<ChannelItemEntity>& channelItemEntity() const { return channelItemEntity_; }
    // Only replaces the pointer; no view is told about the new item.
    void setChannelItemEntity(std::shared_ptr<ChannelItemEntity> item) { channelItemEntity_ = std::move(item); }
    bool isRequestFailed() const { return isRequestFailed_; }
    void setIsRequestFailed(bool failed) { isRequestFailed_ = failed; }
    // Readable from outside but without a public setter, unlike isRequestFailed, so only the class
    // itself can change it.
    bool isNetRequest() const { return isNetRequest_; }
    // From here on most getters return a reference to the member itself. A caller that needs the
    // object beyond the current call should copy the pointer, because the reference follows any
    // later replacement.
    const std::shared_ptr<DistributeBase>& dataDistribute() const { return dataDistribute_; }
    const std::shared_ptr<sys::Reachability>& reachability() const { return reachability_; }
    const std::shared_ptr<LoginEntity>& mLoginEntity() const { return mLoginEntity_; }
    const std::shared_ptr<CoverView>& mCoverView() const { return mCoverView_; }
    const std::shared_ptr<PlayerView>& mPlayerView() const { return mPlayerView_; }
    const std::shared_ptr<RadioView>& mRadioView() const { return mRadioView_; }
    const std::shared_ptr<UIVoteTableView>& mUIVoteTableView() const { return mUIVoteTableView_; }
    const std::shared_ptr<ui::View>& dragview() const { return dragview_; }
    const std::shared_ptr<UICommentTableView>& mUICommentTableView() const { return mUICommentTableView_; }
    // No field of this class backs this getter or the next three, so they return by value rather
    // than by reference to a member.
    std::shared_ptr<ui::PanGestureRecognizer> panGes() const;
    gfx::Point startLocation() const;
    std::shared_ptr<UILayerTableView> mUILayerTableView() const;
    std::shared_ptr<ui::Button> mVoteChoiceUIView() const;
    const std::shared_ptr<CommentAreaGlue>& glue() const { return glue_; }
    const std::string& orientation() const { return orientation_; }

    static constexpr const char* kAlertTitle = "Orvaline提示您";
    // Warns that watching over 2G/3G uses much paid traffic and recommends wifi.
    static constexpr const char* kAlertMessage = "您正在使用2G/3G网络，观看视频会产生大量流量费用，建议使用wifi。";
    // The two choices read "stop watching" and "keep watching".
    static constexpr const char* kStopWatching = "停止观看";
    static constexpr const char* kKeepWatching = "继续观看";
    // The three toasts read "network unavailable, check and try again", "connection failed, check
    // and try again" and "submission failed, try again later".
    static constexpr const char* kNoNetworkToast = "网络不可用，请检查后重试";
    static constexpr const char* kSendOfflineToast = "网络连接失败，请检查重试";
    static constexpr const char* kSendFailedToast = "数据提交失败，请稍后重试";
    static constexpr const char* kCommentPath = "/rest/comment/report/";
    // Notification names are matched by their text, so a poster and an observer must agree on it
    // to the letter, capitals included.
    static constexpr const char* kReloadVoteNotification = "KReloadVote";
    static constexpr int kCommentRequestType = 6;

    // Public because std::make_shared has to reach it. An object made this way directly has only
    // the defaults below, with null pointers and false flags; init() is the entry that also does
    // the setup.
    MainViewController() = default;

private:
    std::shared_ptr<ChannelEntity> mChannelEntity_;
    std::shared_ptr<ChannelItemEntity> channelItemEntity_;
    bool isRequestFailed_ = false;
    bool isNetRequest_ = false;
    std::shared_ptr<DistributeBase> dataDistribute_;
    std::shared_ptr<sys::Reachability> reachability_;
    std::shared_ptr<LoginEntity> mLoginEntity_;
    std::shared_ptr<CoverView> mCoverView_;
    std::shared_ptr<PlayerView> mPlayerView_;
    std::shared_ptr<RadioView> mRadioView_;
    std::shared_ptr<UIVoteTableView> mUIVoteTableView_;
    std::shared_ptr<ui::View> dragview_;
    std::shared_ptr<UICommentTableView> mUICommentTableView_;
    std::shared_ptr<FaceToolBar> mFaceToolBar_;
    std::shared_ptr<CommentAreaGlue> glue_;
    std::string orientation_;
    std::shared_ptr<ui::AlertView> alert_;
    // Comments sent and not yet answered, by the parameters of their request.
    std::vector<std::pair<const void*, std::shared_ptr<TivoraComment>>> pending_;

    void observeWhileVisible();
    void playChannel();
    void turnToLandscape(const sys::Notification& notification);
    void turnToPortrait(const sys::Notification& notification);
    bool isTelevision() const;
};

}  // namespace orv
