#pragma once
#include <cmath>
#include <memory>
#include <string>

#include "app/live/CommentAreaGlue.h"
#include "app/live/FaceToolBar.h"
#include "app/live/UIAutoHeightInput.h"
#include "app/live/UICommentTableView.h"
#include "app/live/UIVoteTableView.h"
#include "app/network/BaseRequestEntity.h"
#include "app/network/DataCenterRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/network/RequestEntity.h"
#include "app/service/TivoraComment.h"
#include "app/service/TivoraDataCenter.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/LoginEntity.h"
#include "app/shell/LoginViewController.h"
#include "app/utility/TivPrompt.h"
#include "app/utility/ScreenMode.h"
#include "app/utility/Utility.h"
#include "sys/NotificationCenter.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace standin {

// The vote strip as the live screen makes it: built across, then turned so it shows as a band as
// wide as the screen and band high at (14, 180) of the screen's view.
inline std::shared_ptr<orv::UIVoteTableView> voteStrip(double band) {
    double w = ui::Screen::mainScreen().bounds().width();
    auto strip = orv::UIVoteTableView::initWithFrame({std::floor((w - band) / 2 + 14), std::floor((band - w) / 2 + 180), band, w});
    strip->setTransform(gfx::AffineTransform::rotation(-M_PI / 2));
    strip->setScrollEnabled(false);
    strip->setShowsVerticalScrollIndicator(false);
    return strip;
}

// The drag handle over the comment list, tag 111, at y of the screen's view.
inline std::shared_ptr<ui::View> dragHandle(double y) {
    double w = ui::Screen::mainScreen().bounds().width();
    auto handle = std::make_shared<ui::View>(gfx::Rect{0, y, w, 23});
    handle->setTag(orv::CommentAreaGlue::kHandleTag);
    auto line = std::make_shared<ui::ImageView>(ui::Image::named("comment_drag_line"));
    line->setFrame({0, 0, w, line->frame().height()});
    handle->addSubview(line);
    auto grip = std::make_shared<ui::ImageView>(ui::Image::named("comment_drag"));
    grip->setFrame({(w - grip->frame().width()) / 2, 2, grip->frame().width(), grip->frame().height()});
    handle->addSubview(grip);
    return handle;
}

// The live screen's comment area as the comment tests need it, until the live screen exists: the
// list at its expanded frame (over where the vote strip would be) with the input bar shown, loads
// from the cache at load and from the network at appearance, and comments posted as the live
// screen posts them: the own row at once, then request type 6; a refused post puts its text back.
// With votes, it starts as the live screen does, in the normal state: the vote strip at (14, 180),
// the drag handle, the list under them and the input bar hidden, wired by the comment-area glue
// (an upward drag on the list expands the area and shows the bar); the strip loads as the list
// does, and "KReloadVote" reloads it while the screen is visible.
class CommentsScreen : public orv::BaseViewController, public orv::FaceToolBarDelegate, public orv::RequestDelegate {
public:
    explicit CommentsScreen(std::string channelId, bool withVotes = false)
        : channelId_(std::move(channelId)), withVotes_(withVotes) {}
    ~CommentsScreen() override {
        if (list_) list_->destroyTimer();
        if (strip_) strip_->destroyTimer();
    }
    std::string className() const override { return "CommentsScreen"; }

    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        customNavBar();
        navigationItem().setTitle("青岚体育一台");
        auto root = view();
        root->setBackgroundColor(gfx::Color::rgb(36, 36, 36));
        gfx::Rect screen = ui::Screen::mainScreen().bounds();
        double w = screen.width(), h = screen.height();
        if (withVotes_) {
            addVotes(root, w, h);
            return;
        }
        // Expanded: where the normal list would start, less the vote strip's 90 or 142 points.
        list_ = orv::UICommentTableView::initWithFrame({0, 203, w, h - 20 - 180 - 23 - 90});
        list_->setTag(112);
        root->addSubview(list_);
        bar_ = orv::FaceToolBar::initWithFrame({0, h - 45, root->frame().width(), 45}, root);
        bar_->setDelegate(std::static_pointer_cast<CommentsScreen>(shared_from_this()));
        list_->loadData(0, channelId_);
    }

    // The normal state of a television channel's screen, as the live screen lays it out.
    void addVotes(const std::shared_ptr<ui::View>& root, double w, double h) {
        bool tall = orv::ScreenMode::isTallScreen();
        double band = tall ? 142 : 90;
        strip_ = voteStrip(band);
        root->addSubview(strip_);
        dragview_ = dragHandle(tall ? 322 : 270);
        root->addSubview(dragview_);
        list_ = orv::UICommentTableView::initWithFrame({0, tall ? 345.0 : 293.0, w, h - 20 - 180 - band - 23});
        list_->setTag(orv::CommentAreaGlue::kListTag);
        root->addSubview(list_);
        bar_ = orv::FaceToolBar::initWithFrame({0, h - 45, root->frame().width(), 45}, root);
        bar_->setDelegate(std::static_pointer_cast<CommentsScreen>(shared_from_this()));
        bar_->toolBar()->setHidden(true);
        glue_ = orv::CommentAreaGlue::create({root, dragview_, list_, bar_->toolBar(), strip_, true, 180});
        strip_->setMVoteViewDelegate(glue_);
        list_->loadData(0, channelId_);
        strip_->loadDataAndChannel(0, channelId_);
    }
    void viewWillAppear(bool animated) override {
        BaseViewController::viewWillAppear(animated);
        bar_->observeKeyboard();
        bar_->checkLogin();
        list_->setCurrentPage(1);
        list_->loadData(2, channelId_);
        if (!strip_) return;
        strip_->loadDataAndChannel(2, channelId_);
        sys::NotificationCenter::defaultCenter().addObserver(glue_, "KReloadVote", nullptr,
                                                             [g = std::weak_ptr(glue_)](const sys::Notification&) {
                                                                 if (auto glue = g.lock()) glue->RelodVote();
                                                             });
    }
    void viewWillDisappear(bool animated) override {
        BaseViewController::viewWillDisappear(animated);
        bar_->stopObservingKeyboard();
        if (glue_) sys::NotificationCenter::defaultCenter().removeObserver(glue_.get(), "KReloadVote");
    }

    bool sendTextAction(const std::string& text) override {
        if (orv::Utility::getNetWorkStatus() == 0) {
            bar_->dismissKeyBoard();
            orv::TivPrompt::sharedInstance()->showPromptWithType(0, "网络连接失败，请检查重试");
            return false;
        }
        auto user = orv::LoginViewController::sharedInstance()->getLoginInfo();
        auto local = std::make_shared<orv::TivoraComment>();
        local->setContent(text);
        local->setUid(user ? user->uid() : std::nullopt);
        auto& rows = list_->DataSourceArray();
        rows.insert(rows.begin(), local);
        list_->reloadData();
        list_->stopLoading();
        list_->selectRowAtIndexPath({0, 0}, true, ui::TableViewScrollPosition::Bottom);
        bar_->dismissKeyBoard();
        auto request = orv::DistributeBase::createBaseRequestWithRequestType(
            orv::TivoraDataCenter::kCommentSubmit, 2,
            std::weak_ptr<orv::RequestDelegate>(std::static_pointer_cast<CommentsScreen>(shared_from_this())));
        auto& params = *request->requestParams();
        params["ch_id"] = channelId_;
        params["content"] = text;
        if (user && user->uid()) params["uid"] = *user->uid();
        owner_->askInfoWithRequestEntity(request);
        return true;
    }

    void RequestFinish(std::shared_ptr<orv::RequestEntity> result) override {
        if (!result || result->RRequestState() != orv::RequestEntity::kStateFailure) return;
        const auto& issued = result->RUserInfo();
        if (!issued || !issued->requestParams()) return;
        auto content = issued->requestParams()->find("content");
        if (content == issued->requestParams()->end() || !content->second.is_string()) return;
        if (bar_->textView()->text().empty()) bar_->textView()->setText(content->second.get<std::string>());
    }

    const std::shared_ptr<orv::UICommentTableView>& list() const { return list_; }
    const std::shared_ptr<orv::FaceToolBar>& bar() const { return bar_; }
    const std::shared_ptr<orv::UIVoteTableView>& strip() const { return strip_; }
    const std::shared_ptr<orv::CommentAreaGlue>& glue() const { return glue_; }

private:
    std::string channelId_;
    bool withVotes_ = false;
    std::shared_ptr<orv::UIVoteTableView> strip_;
    std::shared_ptr<ui::View> dragview_;
    std::shared_ptr<orv::CommentAreaGlue> glue_;
    std::shared_ptr<orv::UICommentTableView> list_;
    std::shared_ptr<orv::FaceToolBar> bar_;
    std::shared_ptr<orv::DistributeBase> owner_ = std::make_shared<orv::DistributeBase>();
};

}  // namespace standin
