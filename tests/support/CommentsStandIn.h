#pragma once
#include <memory>
#include <string>

#include "app/live/FaceToolBar.h"
#include "app/live/UIAutoHeightInput.h"
#include "app/live/UICommentTableView.h"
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
#include "app/utility/Utility.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace standin {

// The live screen's comment area as the comment tests need it, until the live screen exists: the
// list at its expanded frame (over where the vote strip would be) with the input bar shown, loads
// from the cache at load and from the network at appearance, and comments posted as the live
// screen posts them: the own row at once, then request type 6; a refused post puts its text back.
class CommentsScreen : public orv::BaseViewController, public orv::FaceToolBarDelegate, public orv::RequestDelegate {
public:
    explicit CommentsScreen(std::string channelId) : channelId_(std::move(channelId)) {}
    ~CommentsScreen() override {
        if (list_) list_->destroyTimer();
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
        // Expanded: where the normal list would start, less the vote strip's 90 or 142 points.
        list_ = orv::UICommentTableView::initWithFrame({0, 203, w, h - 20 - 180 - 23 - 90});
        list_->setTag(112);
        root->addSubview(list_);
        bar_ = orv::FaceToolBar::initWithFrame({0, h - 45, root->frame().width(), 45}, root);
        bar_->setDelegate(std::static_pointer_cast<CommentsScreen>(shared_from_this()));
        list_->loadData(0, channelId_);
    }
    void viewWillAppear(bool animated) override {
        BaseViewController::viewWillAppear(animated);
        bar_->observeKeyboard();
        bar_->checkLogin();
        list_->setCurrentPage(1);
        list_->loadData(2, channelId_);
    }
    void viewWillDisappear(bool animated) override {
        BaseViewController::viewWillDisappear(animated);
        bar_->stopObservingKeyboard();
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

private:
    std::string channelId_;
    std::shared_ptr<orv::UICommentTableView> list_;
    std::shared_ptr<orv::FaceToolBar> bar_;
    std::shared_ptr<orv::DistributeBase> owner_ = std::make_shared<orv::DistributeBase>();
};

}  // namespace standin
