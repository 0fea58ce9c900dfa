/*
 * Runs the live channel screen: it lays out the panels, loads them, starts the player, turns the
 * view and posts comments. viewDidLoad builds the panels and viewWillAppear then calls ReloadData,
 * which isNetRequest_ limits to one run until a retry clears it. A play tap passes the network
 * check, and perhaps an alert, before playChannel swaps the cover for the player; whether the
 * cover is hidden then steers later play taps, reloads and turns. Turns travel as a notification
 * carrying "0" or "1", compared with orientation_. A sent comment shows at once and waits in
 * pending_ until RequestFinish matches the answer.
 */
#include "app/live/MainViewController.h"

#include <algorithm>
#include <cmath>

#include "app/live/ChannelMenu.h"
#include "app/live/CommentAreaGlue.h"
#include "app/live/CoverView.h"
#include "app/live/FaceToolBar.h"
#include "app/live/PlayerControlView.h"
#include "app/live/PlayerView.h"
#include "app/live/RadioView.h"
#include "app/live/UIAutoHeightInput.h"
#include "app/live/UICommentTableView.h"
#include "app/live/UIVoteTableView.h"
#include "app/network/BaseRequestEntity.h"
#include "app/network/DataCenterRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/network/RequestEntity.h"
#include "app/service/ChannelEntity.h"
#include "app/service/ChannelItemEntity.h"
#include "app/service/TivoraComment.h"
#include "app/service/TivoraDataCenter.h"
#include "app/shell/LoginEntity.h"
#include "app/shell/LoginViewController.h"
#include "app/utility/ScreenMode.h"
#include "app/utility/TivPrompt.h"
#include "app/utility/Utility.h"
#include "sys/NotificationCenter.h"
#include "sys/Reachability.h"
#include "ui/Application.h"
#include "ui/DeviceOrientation.h"
#include "ui/DrawerController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/MoviePlayer.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace orv {

namespace {

// viewDidLoad repeats sums of these as literals, so they change together: 180 + 142 = 322 and 180
// + 90 = 270 for the drag handle, and 23 more, 345 and 293, for the comment list.
constexpr double kCoverHeight = 180;
constexpr double kTallStrip = 142;
constexpr double kShortStrip = 90;
constexpr double kHandleHeight = 23;
constexpr double kBarHeight = 45;
constexpr double kStatusBar = 20;

std::string orientationOf(const sys::Notification& notification) {
    return notification.info<std::string>(PlayerView::kObjectKey).value_or("");
}

void postOrientation(const char* value) {
    sys::NotificationCenter::defaultCenter().post(PlayerView::kLandOritationNotification, nullptr,
                                                  {{PlayerView::kObjectKey, std::string(value)}});
}

}  // namespace

std::shared_ptr<MainViewController> MainViewController::init() {
    auto screen = std::make_shared<MainViewController>();
    screen->dataDistribute_ = std::make_shared<DistributeBase>();
    screen->reachability_ = sys::Reachability::forInternet();
    std::weak_ptr<MainViewController> weak = screen;
    // Registered for the screen's whole life, unlike the observers of observeWhileVisible, and
    // before the notifier starts so that no change is missed. Only this screen's own monitor is
    // heard, which the cast in reachabilityChanged relies on.
    sys::NotificationCenter::defaultCenter().addObserver(
        screen, sys::Reachability::kChangedNotification, screen->reachability_.get(),
        [weak](const sys::Notification& n) {
            if (auto self = weak.lock()) self->reachabilityChanged(n);
        });
    screen->reachability_->startNotifier();
    return screen;
}

// The panels exist only once the view has loaded, hence the tests. The alert may outlive the
// screen, so its delegate is taken away.
MainViewController::~MainViewController() {
    if (mUIVoteTableView_) mUIVoteTableView_->destroyTimer();
    if (mUICommentTableView_) mUICommentTableView_->destroyTimer();
    if (mPlayerView_) mPlayerView_->destroy();
    if (mCoverView_) mCoverView_->destroyTimer();
    if (mRadioView_) mRadioView_->destroyTimer();
    if (reachability_) reachability_->stopNotifier();
    if (mFaceToolBar_) mFaceToolBar_->stopObservingKeyboard();
    if (alert_) alert_->setDelegate({});
    sys::NotificationCenter::defaultCenter().removeObserver(this);
}

// No channel, or one without a type, counts as television. The answer follows the channel set now,
// while the layout keeps what viewDidLoad found.
bool MainViewController::isTelevision() const {
    return !mChannelEntity_ || mChannelEntity_->channelType().value_or("") != "radio";
}

void MainViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(gfx::Color::rgb(36, 36, 36));
    customNavBar();
    addNavgationItemLeftButton([weak = weakSelf<MainViewController>()] {
        if (auto self = weak.lock()) self->leftButtonClickHandler();
    });
    mLoginEntity_ = LoginViewController::sharedInstance()->getLoginInfo();

    gfx::Rect screen = ui::Screen::mainScreen().bounds();
    double w = screen.width(), h = screen.height();
    bool television = isTelevision();
    bool tall = television && ScreenMode::isTallScreen();
    auto self = std::static_pointer_cast<MainViewController>(shared_from_this());

    mCoverView_ = CoverView::init();
    mCoverView_->setFrame({0, 0, w, kCoverHeight});
    mCoverView_->setMCoverViewDelegate(std::weak_ptr<CoverViewDelegate>(self));
    root->addSubview(mCoverView_);
    mPlayerView_ = PlayerView::init();
    mPlayerView_->setFrame({0, 0, w, PlayerView::kHeight});
    mPlayerView_->setHidden(true);
    root->addSubview(mPlayerView_);
    if (!television) {
        mRadioView_ = RadioView::initWithFrame({0, 0, w, RadioView::kHeight});
        root->addSubview(mRadioView_);
    }

    double band = tall ? kTallStrip : kShortStrip;
    // Built across and turned a quarter about its centre: it shows as a band w wide, band high.
    mUIVoteTableView_ = UIVoteTableView::initWithFrame(
        {std::floor((w - band) / 2 + 14), std::floor((band - w) / 2 + kCoverHeight), band, w});
    // The frame has to be set before the turn. With w 320 and band 142 it is {103, 91, 142, 320},
    // whose centre is (174, 251); turned about it, the strip spans y 180 to 322, right under the
    // cover, and x 14 to 334.
    mUIVoteTableView_->setTransform(gfx::AffineTransform::rotation(-M_PI / 2));
    mUIVoteTableView_->setPagingEnabled(false);
    mUIVoteTableView_->setScrollEnabled(false);
    mUIVoteTableView_->setShowsVerticalScrollIndicator(false);
    mUIVoteTableView_->setMVoteViewDelegate(std::weak_ptr<VoteViewDelegate>(self));
    root->addSubview(mUIVoteTableView_);

    dragview_ = std::make_shared<ui::View>(gfx::Rect{0, tall ? 322.0 : 270.0, w, kHandleHeight});
    dragview_->setTag(CommentAreaGlue::kHandleTag);
    auto grip = std::make_shared<ui::ImageView>(ui::Image::named("comment_drag"));
    grip->setFrame({(w - grip->frame().width()) / 2, 2, grip->frame().width(), grip->frame().height()});
    dragview_->addSubview(grip);
    auto line = std::make_shared<ui::ImageView>(ui::Image::named("comment_drag_line"));
    line->setFrame({0, 0, w, line->frame().height()});
    dragview_->addSubview(line);
    root->addSubview(dragview_);

    double coverHeight = mCoverView_->frame().height();
    // With h 568 and a strip 142 high the list gets 568 - 20 - 180 - 142 - 23 = 203 points and
    // ends at 345 + 203 = 548, the screen's height less the status bar.
    double stripHeight = mUIVoteTableView_->frame().height();
    mUICommentTableView_ = UICommentTableView::initWithFrame(
        {0, tall ? 345.0 : 293.0, w, h - kStatusBar - coverHeight - stripHeight - kHandleHeight});
    mUICommentTableView_->setTag(CommentAreaGlue::kListTag);
    root->addSubview(mUICommentTableView_);

    mFaceToolBar_ = FaceToolBar::initWithFrame({0, h - kBarHeight, root->frame().width(), kBarHeight}, root);
    mFaceToolBar_->setDelegate(std::weak_ptr<FaceToolBarDelegate>(self));
    mFaceToolBar_->toolBar()->setHidden(true);

    glue_ = CommentAreaGlue::create({root, dragview_, mUICommentTableView_, mFaceToolBar_->toolBar(),
                                     mUIVoteTableView_, television, coverHeight});
    orientation_ = "0";

    // Without a channel the panels stay empty. ReloadData also returns without using up its one
    // run, so it can still load once a channel is set.
    if (!mChannelEntity_) return;
    if (!television) {
        mCoverView_->setHidden(true);
        mUIVoteTableView_->setHidden(true);
        // Off the view but still owned by their members, so later calls reach real objects.
        // reachabilityChanged takes the missing superview as the sign of radio, and ReloadData
        // takes the hidden cover together with mRadioView_.
        mCoverView_->removeFromSuperview();
        mUIVoteTableView_->removeFromSuperview();
        mPlayerView_->playLive(mChannelEntity_);
        mRadioView_->loadData(0, mChannelEntity_);
    } else {
        mCoverView_->loadData(0, mChannelEntity_);
        mUIVoteTableView_->loadDataAndChannel(0, mChannelEntity_->cid());
    }
    mUICommentTableView_->loadData(0, mChannelEntity_->cid());
}

void MainViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    mPlayerView_->PlayPlayer();
    observeWhileVisible();
    // Read afresh on each appearance, since the user may have signed in or out elsewhere;
    // sendTextAction takes the uid from here.
    mLoginEntity_ = LoginViewController::sharedInstance()->getLoginInfo();
    mFaceToolBar_->checkLogin();
    ReloadData();
}

void MainViewController::observeWhileVisible() {
    mFaceToolBar_->observeKeyboard();
    auto& center = sys::NotificationCenter::defaultCenter();
    auto weak = weakSelf<MainViewController>();
    center.addObserver(weak, PlayerView::kLandOritationNotification, nullptr, [weak](const sys::Notification& n) {
        if (auto self = weak.lock()) self->landOrientationDidChange(n);
    });
    center.addObserver(weak, ui::DeviceOrientation::didChangeNotification, nullptr, [weak](const sys::Notification& n) {
        if (auto self = weak.lock()) self->deviceOrientationDidChange(n);
    });
    center.addObserver(weak, kReloadVoteNotification, nullptr, [weak](const sys::Notification&) {
        if (auto self = weak.lock()) self->RelodVote();
    });
}

void MainViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // reachabilityChanged reads this flag and does not restart the radio stream while it is set.
    mPlayerView_->setIsbackground(true);
    if (mPlayerView_->moviePlayer() && !mPlayerView_->moviePlayer()->contentURL().empty()) mPlayerView_->stopPlayer();
    mFaceToolBar_->stopObservingKeyboard();
    auto& center = sys::NotificationCenter::defaultCenter();
    // Removed by name, so that the reachability observer registered in init for the same object
    // stays.
    center.removeObserver(this, PlayerView::kLandOritationNotification);
    center.removeObserver(this, ui::DeviceOrientation::didChangeNotification);
    center.removeObserver(this, kReloadVoteNotification);
}

void MainViewController::ReloadData() {
    if (!mChannelEntity_ || isNetRequest_) return;
    isNetRequest_ = true;
    navigationItem().setTitle(mChannelEntity_->name().value_or(""));
    // Before the view is built there are no panels: the flag is used up and nothing is asked.
    if (!mCoverView_) return;
    // A hidden cover alone does not mean radio, as a playing television channel hides it too;
    // without mRadioView_ the load goes to the cover.
    if (mCoverView_->hidden() && mRadioView_) mRadioView_->loadData(2, mChannelEntity_);
    else mCoverView_->loadData(2, mChannelEntity_);
    mUIVoteTableView_->loadDataAndChannel(2, mChannelEntity_->cid());
    mUICommentTableView_->setCurrentPage(1);
    mUICommentTableView_->loadData(2, mChannelEntity_->cid());
}

void MainViewController::requestFinish(std::shared_ptr<ChannelItemEntity> item) {
    std::string title;
    // Only a list of exactly two gives the first entry's name. No item, or any other count, falls
    // back to the channel's name with kLiveSuffix, or to the suffix alone when no channel is set.
    if (item && item->channelList().size() == 2) title = item->channelList()[0]->name().value_or("");
    else title = (mChannelEntity_ ? mChannelEntity_->name().value_or("") : "") + CoverView::kLiveSuffix;
    if (mPlayerView_) mPlayerView_->mPlayerControlView()->setTitel(title);
    if (isViewLoaded()) ui::ProgressHUD::hideHUDForView(*view(), true);
    hideCoverView();
    isRequestFailed_ = false;
}

void MainViewController::requestFailed() {
    if (!isViewLoaded()) return;
    ui::ProgressHUD::hideHUDForView(*view(), true);
    if (mChannelEntity_) return;
    gfx::Rect b = view()->bounds();
    const auto& mode = ui::Screen::mainScreen().currentMode();
    // The test is strict: a mode 1136 high gives 504, while 960 exactly, or no known mode, gives
    // 416.
    showCoverViewWithType(1, "", {b.x(), b.y(), b.width(), mode && mode->height > 960 ? 504.0 : 416.0});
    isRequestFailed_ = true;
}

void MainViewController::repTryRequestData(ui::Button*) {
    ui::ProgressHUD::showHUDAddedTo(*view(), true);
    if (mChannelEntity_) {
        // The menu's answer would find the network load used up and leave the cover standing.
        isNetRequest_ = false;
        ReloadData();
        return;
    }
    auto* drawer = drawerController();
    if (auto* menu = drawer ? dynamic_cast<ChannelMenu*>(drawer->leftViewController()) : nullptr)
        menu->requestChannelInfoWithSourceType(2);
}

void MainViewController::leftButtonClickHandler() {
    if (auto* drawer = drawerController()) drawer->toggleLeftSide(true);
}

void MainViewController::coverPlayButtonClick(std::shared_ptr<ChannelItemEntity> item) {
    mPlayerView_->mPlayerControlView()->setTitel(mCoverView_->titleLable()->text());
    // A hidden cover means that the player is already showing or that this is radio, so a tap
    // starts nothing; the title above is set all the same.
    if (mCoverView_->hidden() || !mChannelEntity_) return;
    int status = reachability_->currentStatus();
    if (status == 0) {
        TivPrompt::sharedInstance()->showPromptWithType(0, kNoNetworkToast, view());
        return;
    }
    channelItemEntity_ = std::move(item);
    // Status 1 needs the user's consent first: playing goes on in alertViewClickedButtonAtIndex
    // when the keep-watching title is chosen. Other non-zero statuses play at once.
    if (status == 1) {
        alert_ = std::make_shared<ui::AlertView>(kAlertTitle, kAlertMessage,
                                                 std::weak_ptr<ui::AlertViewDelegate>(weakSelf<MainViewController>()),
                                                 kStopWatching, std::vector<std::string>{kKeepWatching});
        alert_->show();
        return;
    }
    playChannel();
}

void MainViewController::playChannel() {
    mCoverView_->setHidden(true);
    mPlayerView_->setHidden(false);
    mPlayerView_->playLive(mChannelEntity_);
}

void MainViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    // The channel is tested again because it can be replaced or cleared while the alert is up.
    if (alertView.buttonTitleAtIndex(buttonIndex) == kKeepWatching && mChannelEntity_) playChannel();
    // Only the alert of coverPlayButtonClick is dropped. The reset may destroy alertView, so
    // nothing may use it afterwards.
    if (&alertView == alert_.get()) alert_.reset();
}

void MainViewController::reachabilityChanged(const sys::Notification& notification) {
    auto* monitor = static_cast<const sys::Reachability*>(notification.sender);
    if (!monitor || !mPlayerView_) return;
    int status = monitor->currentStatus();
    // This asks the layout as built, whereas isTelevision would follow a channel set later.
    bool television = mCoverView_->superview() != nullptr;
    if (status != 0) {
        // The radio panel has no play control: its stream comes back with the network.
        if (!television && !mPlayerView_->isbackground() && !ui::Application::shared().isInBackground())
            mPlayerView_->PlayPlayer();
        return;
    }
    mPlayerView_->setHidden(true);
    mCoverView_->setHidden(false);
    mPlayerView_->stopPlayer();
    // Behind the cover the stream must not start again by itself; the next play tap sets it.
    if (television && mPlayerView_->moviePlayer()) mPlayerView_->moviePlayer()->setContentURL("");
    // deviceOrientationDidChange does nothing while the cover shows, so turning the device could
    // no longer bring the screen back to portrait; it is sent back here.
    if (orientation_ == "1") postOrientation("0");
}

bool MainViewController::sendTextAction(const std::string& text) {
    if (!mUICommentTableView_) return false;
    if (Utility::getNetWorkStatus() == 0 || !mChannelEntity_) {
        mFaceToolBar_->dismissKeyBoard();
        if (mChannelEntity_) TivPrompt::sharedInstance()->showPromptWithType(0, kSendOfflineToast);
        return false;
    }
    auto user = mLoginEntity_;
    auto local = std::make_shared<TivoraComment>();
    local->setContent(text);
    local->setUid(user ? user->uid() : std::nullopt);
    auto& rows = mUICommentTableView_->DataSourceArray();
    // rows refers to the table's own array, so the insert needs reloadData before row 0 can be
    // selected as the new comment.
    rows.insert(rows.begin(), local);
    mUICommentTableView_->reloadData();
    mUICommentTableView_->stopLoading();
    mUICommentTableView_->selectRowAtIndexPath({0, 0}, true, ui::TableViewScrollPosition::Bottom);
    mFaceToolBar_->dismissKeyBoard();

    auto request = DistributeBase::createBaseRequestWithRequestType(
        kCommentRequestType, 2, std::weak_ptr<RequestDelegate>(weakSelf<MainViewController>()));
    auto& params = *request->requestParams();
    if (mChannelEntity_->cid()) params["ch_id"] = *mChannelEntity_->cid();
    params["content"] = text;
    if (user && user->uid()) params["uid"] = *user->uid();
    // The address of the parameters serves as the key for the answer and is only compared, never
    // followed. The entry goes in before the request is sent, so that even an answer arriving
    // during the call finds it.
    pending_.emplace_back(request->requestParams().get(), local);
    dataDistribute_->askInfoWithRequestEntity(request);
    return true;
}

void MainViewController::RequestFinish(std::shared_ptr<RequestEntity> result) {
    if (!result || !result->RUserInfo()) return;
    const void* key = result->RUserInfo()->requestParams().get();
    auto it = std::find_if(pending_.begin(), pending_.end(), [key](const auto& p) { return p.first == key; });
    if (it == pending_.end()) return;
    // Copied out first, since erase destroys the entry. The entry goes on success too, where the
    // shown row simply stays.
    auto local = it->second;
    pending_.erase(it);
    if (result->RRequestState() != RequestEntity::kStateFailure || !mUICommentTableView_) return;
    // Refused: the row goes (unless page 1 has already replaced it) and the text comes back.
    auto& rows = mUICommentTableView_->DataSourceArray();
    // Compared by pointer, so of two comments with the same text only the refused one goes.
    auto row = std::find(rows.begin(), rows.end(), local);
    if (row != rows.end()) {
        rows.erase(row);
        mUICommentTableView_->reloadData();
    }
    TivPrompt::sharedInstance()->showPromptWithType(0, kSendFailedToast, view());
    auto input = mFaceToolBar_->textView();
    // Text typed since the send is left alone; the refused comment comes back only into an empty
    // input.
    if (input->text().empty()) input->setText(local->content().value_or(""));
}

void MainViewController::deviceOrientationDidChange(const sys::Notification&) {
    auto* drawer = drawerController();
    if ((drawer && drawer->isSideOpen()) || isRequestFailed_) return;
    if (!mCoverView_ || !mCoverView_->hidden() || !isTelevision()) return;
    auto device = ui::DeviceOrientation::current().orientation();
    // Only these two positions post; any other leaves the screen as it is. A repeated value is
    // dropped in landOrientationDidChange by comparison with orientation_.
    if (device == ui::DeviceOrientationValue::Portrait) postOrientation("0");
    else if (device == ui::DeviceOrientationValue::LandscapeLeft) postOrientation("1");
}

void MainViewController::landOrientationDidChange(const sys::Notification& notification) {
    if (!mCoverView_) return;
    const auto& windows = ui::Application::shared().windows();
    // An open tap-catcher or vote mask blocks the turn in both directions, as do the two tests
    // below. A blocked turn is not remembered: it needs a new notification.
    if (!windows.empty() && windows.front()->hasSubviewWithTag(FaceToolBar::kOverlayTag)) return;
    if (isRequestFailed_ && !mCoverView_->hidden()) return;
    if (mFaceToolBar_->keyboardIsShow()) return;
    std::string wanted = orientationOf(notification);
    if (wanted == "1" && orientation_ != "1") turnToLandscape(notification);
    else if (wanted == "0" && orientation_ != "0") turnToPortrait(notification);
}

void MainViewController::turnToLandscape(const sys::Notification& notification) {
    orientation_ = "1";
    auto& app = ui::Application::shared();
    // The two enums name opposite sides: a device held LandscapeLeft shows an interface that is
    // LandscapeRight.
    app.setStatusBarOrientation(ui::InterfaceOrientation::LandscapeRight, false);
    app.setStatusBarHidden(true, false);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
    gfx::Rect screen = ui::Screen::mainScreen().bounds();
    // Width and height swap because the view itself is turned: on a 320 by 568 screen the bounds
    // become 568 by 320, which a quarter turn lays over the whole screen.
    view()->setBounds({0, 0, screen.height(), screen.width()});
    view()->setTransform(gfx::AffineTransform::rotation(M_PI / 2));
    if (auto* drawer = drawerController()) drawer->setPanEnabled(false);
    mPlayerView_->landOrientationDidChange(notification);
    // Each call puts its view behind the ones before, so the input strip ends at the very back and
    // the player lies above all four.
    for (const ui::View* v : {static_cast<ui::View*>(mUIVoteTableView_.get()), static_cast<ui::View*>(mUICommentTableView_.get()),
                              dragview_.get(), static_cast<ui::View*>(mFaceToolBar_->toolBar().get())})
        view()->sendSubviewToBack(v);
}

void MainViewController::turnToPortrait(const sys::Notification& notification) {
    orientation_ = "0";
    auto& app = ui::Application::shared();
    app.setStatusBarOrientation(ui::InterfaceOrientation::Portrait, false);
    app.setStatusBarHidden(false, false);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, false);
    gfx::Rect screen = ui::Screen::mainScreen().bounds();
    view()->setBounds({0, 0, screen.width(), screen.height()});
    view()->setTransform(gfx::AffineTransform::rotation(2 * M_PI));
    mPlayerView_->landOrientationDidChange(notification);
    if (auto* drawer = drawerController()) drawer->setPanEnabled(true);
    // The same order now leaves the input strip frontmost, above the handle, the list and the vote
    // strip.
    for (const ui::View* v : {static_cast<ui::View*>(mUIVoteTableView_.get()), static_cast<ui::View*>(mUICommentTableView_.get()),
                              dragview_.get(), static_cast<ui::View*>(mFaceToolBar_->toolBar().get())})
        view()->bringSubviewToFront(v);
}

// This and the methods below hand over to glue_, which viewDidLoad creates; before that they do
// nothing.
void MainViewController::panGestureRecognizer(ui::GestureRecognizer& recognizer) {
    if (glue_) glue_->panGestureRecognizer(recognizer);
}
void MainViewController::votepanGestureRecognizer(ui::GestureRecognizer& recognizer) {
    if (glue_) glue_->votepanGestureRecognizer(recognizer);
}
void MainViewController::hiddenBottom(bool flag) {
    if (glue_) glue_->hiddenBottom(flag);
}
void MainViewController::hidden() {
    if (glue_) glue_->hidden();
}
void MainViewController::RelodVote() {
    if (glue_) glue_->RelodVote();
}
void MainViewController::voteButtonClick(std::shared_ptr<VoteEntity> vote) {
    if (glue_) glue_->voteButtonClick(std::move(vote));
}
// Before the view has loaded there is no glue_: the pointers are null and startLocation is (0, 0),
// which cannot be told from a real point there.
std::shared_ptr<ui::PanGestureRecognizer> MainViewController::panGes() const { return glue_ ? glue_->panGes() : nullptr; }
gfx::Point MainViewController::startLocation() const { return glue_ ? glue_->startLocation() : gfx::Point{}; }
std::shared_ptr<UILayerTableView> MainViewController::mUILayerTableView() const {
    return glue_ ? glue_->mUILayerTableView() : nullptr;
}
std::shared_ptr<ui::Button> MainViewController::mVoteChoiceUIView() const {
    return glue_ ? glue_->mVoteChoiceUIView() : nullptr;
}

}  // namespace orv
