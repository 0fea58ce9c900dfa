#include "app/live/MainViewController.h"

#include "app/live/CommentAreaGlue.h"
#include "app/live/CoverView.h"
#include "app/live/FaceToolBar.h"
#include "app/live/PlayerView.h"
#include "app/live/RadioView.h"
#include "app/live/UICommentTableView.h"
#include "app/live/UIVoteTableView.h"
#include "app/network/DistributeBase.h"
#include "app/shell/LoginEntity.h"
#include "sys/NotificationCenter.h"
#include "sys/Reachability.h"

namespace orv {

std::shared_ptr<MainViewController> MainViewController::init() { return std::make_shared<MainViewController>(); }
MainViewController::~MainViewController() = default;
void MainViewController::viewDidLoad() { BaseViewController::viewDidLoad(); }
void MainViewController::viewWillAppear(bool animated) { BaseViewController::viewWillAppear(animated); }
void MainViewController::viewWillDisappear(bool animated) { BaseViewController::viewWillDisappear(animated); }
void MainViewController::ReloadData() {}
void MainViewController::requestFailed() {}
void MainViewController::requestFinish(std::shared_ptr<ChannelItemEntity>) {}
void MainViewController::coverPlayButtonClick(std::shared_ptr<ChannelItemEntity>) {}
void MainViewController::repTryRequestData(ui::Button*) {}
void MainViewController::leftButtonClickHandler() { BaseViewController::leftButtonClickHandler(); }
bool MainViewController::sendTextAction(const std::string&) { return false; }
void MainViewController::RequestFinish(std::shared_ptr<RequestEntity>) {}
void MainViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int) {}
void MainViewController::reachabilityChanged(const sys::Notification&) {}
void MainViewController::deviceOrientationDidChange(const sys::Notification&) {}
void MainViewController::landOrientationDidChange(const sys::Notification&) {}
void MainViewController::panGestureRecognizer(ui::GestureRecognizer&) {}
void MainViewController::votepanGestureRecognizer(ui::GestureRecognizer&) {}
void MainViewController::hiddenBottom(bool) {}
void MainViewController::hidden() {}
void MainViewController::RelodVote() {}
void MainViewController::voteButtonClick(std::shared_ptr<VoteEntity>) {}
std::shared_ptr<ui::PanGestureRecognizer> MainViewController::panGes() const { return nullptr; }
gfx::Point MainViewController::startLocation() const { return {}; }
std::shared_ptr<UILayerTableView> MainViewController::mUILayerTableView() const { return nullptr; }
std::shared_ptr<ui::Button> MainViewController::mVoteChoiceUIView() const { return nullptr; }

}  // namespace orv
