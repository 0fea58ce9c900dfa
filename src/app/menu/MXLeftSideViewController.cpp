/*
 * Fills a two-section table from two sources: loginName_, read from the stored login record, and
 * DataSourceArray_, filled by RequestFinish when a channel request ends. viewDidLoad asks the
 * cache and then the network, so RequestFinish may run twice, and a second list replaces the
 * first. currentIndex_ remembers the user's pick and is used to mark the row again after a reload.
 * A change to loginName_ shows only once the table is reloaded, because the sign-in cell reads it
 * while being built. The other screens are reached through the drawer, which may be absent, so its
 * pointer is tested before use.
 */
#include "app/menu/MXLeftSideViewController.h"

#include "app/library/ChannelListViewController.h"
#include "app/live/FaceToolBar.h"
#include "app/live/LiveChannelScreen.h"
#include "app/live/MainViewController.h"
#include "app/menu/MXLeftSideTableCell.h"
#include "app/menu/MXLeftSideTableCellLogin.h"
#include "app/menu/MXSectionView.h"
#include "app/network/BaseRequestEntity.h"
#include "app/network/DataCenterRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/network/RequestEntity.h"
#include "app/service/ChannelEntity.h"
#include "app/shell/LoginEntity.h"
#include "app/shell/LoginViewController.h"
#include "app/shell/SettingViewController.h"
#include "app/shell/TivoraNavgationController.h"
#include "app/utility/TivPrompt.h"
#include "app/utility/Utility.h"
#include "sys/Files.h"
#include "sys/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/DrawerController.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace orv {

namespace {

constexpr int kChannelListRequest = 3;
constexpr int kLoginSection = 0;
constexpr int kChannelSection = 1;
constexpr double kLoginRowHeight = 45;
constexpr double kChannelRowHeight = 48;
constexpr const char* kLoginNotification = "KLogin";
constexpr const char* kLoadFailedOnline = "数据加载失败，请稍后重试";
constexpr const char* kLoadFailedOffline = "网络连接失败，请检查重试";

}  // namespace

std::shared_ptr<MXLeftSideViewController> MXLeftSideViewController::init() {
    std::shared_ptr<MXLeftSideViewController> menu(new MXLeftSideViewController());
    // The table asks this view for the header's height, so it has to exist before the table does.
    menu->_sectionView = std::make_shared<MXSectionView>();
    return menu;
}

void MXLeftSideViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    gfx::Size screen = ui::Screen::mainScreen().bounds().size;
    // On a screen 320 wide the table is 240, which leaves kMenuMargin free on the right.
    _tableView = std::make_shared<ui::TableView>(gfx::Rect{0, 20, screen.width - kMenuMargin, screen.height},
                                                 ui::TableViewStyle::Plain);
    _tableView->setBackgroundColor(gfx::Color::white(36 / 255.0));
    _tableView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    _tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    _tableView->setScrollEnabled(false);
    _tableView->setDataSource(weakSelf<MXLeftSideViewController>());
    _tableView->setDelegate(weakSelf<MXLeftSideViewController>());
    view()->addSubview(_tableView);

    // The cache answers inside this call, so a cached list fills the menu and the live screen
    // before the indicator goes up for the network.
    requestChannelInfoWithSourceType(0);
    // The indicator covers the centre screen, and RequestFinish takes it down from there, whether
    // the request succeeded or failed.
    if (auto* drawer = drawerController(); drawer && drawer->centerViewController())
        ui::ProgressHUD::showHUDAddedTo(*drawer->centerViewController()->view(), false);
    requestChannelInfoWithSourceType(2);

    std::weak_ptr<MXLeftSideViewController> weak = weakSelf<MXLeftSideViewController>();
    // The observer holds the menu weakly, so a notification that comes after the menu has gone
    // does nothing.
    sys::NotificationCenter::defaultCenter().addObserver(weak, kLoginNotification, nullptr, [weak](const sys::Notification&) {
        if (auto self = weak.lock()) self->loginBtnClicked();
    });
}

void MXLeftSideViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The name has to be fresh before the reload, since the sign-in cell shows loginName_.
    refreshLoginName();
    if (!_tableView) return;
    _tableView->reloadData();
    selectCurrentRow();
}

void MXLeftSideViewController::refreshLoginName() {
    // Signed in is what the input bar calls signed in: a stored record. A record without a name
    // shows its uid, so such a user can still sign out.
    auto login = LoginViewController::sharedInstance()->getLoginInfo();
    if (!login) {
        loginName_.clear();
        return;
    }
    // An empty loginName_ means signed out to the rest of the class. With name "" and uid "42" the
    // result is "42"; a record that has neither counts as signed out here.
    loginName_ = login->name().value_or("");
    if (loginName_.empty()) loginName_ = login->uid().value_or("");
}

// The index can outlive the list it came from: index 4 with a new list of 3 channels selects
// nothing, and neither does an empty list.
void MXLeftSideViewController::selectCurrentRow() {
    if (currentIndex_ >= 0 && currentIndex_ < int(DataSourceArray_.size()))
        _tableView->selectRowAtIndexPath(ui::IndexPath::forRow(currentIndex_, kChannelSection), true,
                                         ui::TableViewScrollPosition::Bottom);
}

void MXLeftSideViewController::requestChannelInfoWithSourceType(int sourceType) {
    if (!dataDistribute_) dataDistribute_ = std::make_shared<DistributeBase>();
    auto request = DistributeBase::createBaseRequestWithRequestType(kChannelListRequest, sourceType, weakSelf<MXLeftSideViewController>());
    dataDistribute_->askInfoWithRequestEntity(request);
}

// Looks through a navigation stack to its top controller; a centre that is no stack is returned
// itself, and null comes back without a drawer or centre. The caller doesn't own the pointer and
// should use it at once, since a pick may replace the centre.
ui::ViewController* MXLeftSideViewController::topScreen() const {
    auto* drawer = drawerController();
    auto* centre = drawer ? drawer->centerViewController() : nullptr;
    if (auto* stack = dynamic_cast<ui::NavigationController*>(centre)) return stack->topViewController();
    return centre;
}

void MXLeftSideViewController::RequestFinish(std::shared_ptr<RequestEntity> result) {
    if (!result) return;
    if (auto* drawer = drawerController(); drawer && drawer->centerViewController())
        ui::ProgressHUD::hideHUDForView(*drawer->centerViewController()->view(), false);
    // Null when another kind of screen is on top; the table is still filled, and only the steps
    // for the live screen are skipped.
    auto* live = dynamic_cast<LiveChannelScreen*>(topScreen());

    if (result->RRequestState() == RequestEntity::kStateFailure) {
        if (Utility::getNetWorkStatus() != 0) {
            TivPrompt::sharedInstance()->showPromptWithType(TivPrompt::kPromptTypeCommon, kLoadFailedOnline);
        } else {
            TivPrompt::sharedInstance()->showPromptWithType(TivPrompt::kPromptTypeCommon, kLoadFailedOffline);
            if (live) live->requestFailed();
        }
        const auto& request = result->RUserInfo();
        // A failed cache read, source type 0, is not passed on here, because viewDidLoad goes on
        // to ask the network.
        if (live && request && request->requestSourceType() != 0) live->requestFailed();
        return;
    }
    if (result->RRequestState() != RequestEntity::kStateSuccess || result->RRequestType() != kChannelListRequest) return;

    // An answer of another type counts as an empty list: the old rows go and the live screen is
    // left as it is.
    auto answer = std::dynamic_pointer_cast<ChannelEntity>(result->RReturnObj());
    DataSourceArray_ = answer ? answer->channelList() : std::vector<std::shared_ptr<ChannelEntity>>{};
    if (_tableView) _tableView->reloadData();
    if (DataSourceArray_.empty()) return;
    if (_tableView)
        _tableView->selectRowAtIndexPath(ui::IndexPath::forRow(0, kChannelSection), true,
                                         ui::TableViewScrollPosition::Bottom);
    if (!live) return;
    // The first channel goes to a screen still waiting for one, or one showing that same channel
    // (the fresh record replaces the cached one); a channel the user picked meanwhile stays.
    const auto& first = DataSourceArray_.front();
    const auto& shown = live->mChannelEntity();
    if (shown && shown->cid() != first->cid()) return;
    live->setMChannelEntity(first);
    live->ReloadData();
}

int MXLeftSideViewController::numberOfSectionsInTableView(ui::TableView&) { return 2; }

int MXLeftSideViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
    if (section == kLoginSection) return 1;
    if (section == kChannelSection) return int(DataSourceArray_.size());
    return 0;
}

std::shared_ptr<ui::TableViewCell> MXLeftSideViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                            const ui::IndexPath& indexPath) {
    if (indexPath.section == kChannelSection) {
        auto cell = std::dynamic_pointer_cast<MXLeftSideTableCell>(
            tableView.dequeueReusableCellWithIdentifier(MXLeftSideTableCell::kReuseIdentifier));
        if (!cell)
            cell = std::make_shared<MXLeftSideTableCell>(ui::TableViewCellStyle::Default, MXLeftSideTableCell::kReuseIdentifier);
        if (indexPath.row >= 0 && indexPath.row < int(DataSourceArray_.size()))
            cell->LabelName()->setText(DataSourceArray_[indexPath.row]->name().value_or(""));
        return cell;
    }

    auto cell = std::dynamic_pointer_cast<MXLeftSideTableCellLogin>(
        tableView.dequeueReusableCellWithIdentifier(MXLeftSideTableCellLogin::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<MXLeftSideTableCellLogin>(ui::TableViewCellStyle::Default,
                                                          MXLeftSideTableCellLogin::kReuseIdentifier);
        std::weak_ptr<MXLeftSideViewController> weak = weakSelf<MXLeftSideViewController>();
        // The members keep the controls of the cell made last. The section has a single row, so
        // that is the cell on show; a reused cell already carries them, and only its picture and
        // text are set below.
        loginBgView_ = std::make_shared<ui::ImageView>(gfx::Rect{10, 7, 31, 31});
        cell->addSubview(loginBgView_);
        loginBtn_ = std::make_shared<ui::Button>(gfx::Rect{10, 7, 170, 31});
        // The menu owns the button and the button keeps this handler, so capturing the menu
        // strongly would make a cycle that keeps both alive.
        loginBtn_->addTarget([weak](ui::Control&) {
            if (auto self = weak.lock()) self->loginBtnClicked();
        }, ui::TouchUpInside);
        cell->addSubview(loginBtn_);
        loginLabel_ = std::make_shared<ui::Label>(gfx::Rect{41, 2, 120, 25});
        loginLabel_->setFont(gfx::Font::system(14));
        loginLabel_->setBackgroundColor(gfx::Color::clear());
        loginLabel_->setTextColor(gfx::Color::white());
        // The label sits inside the button, so its frame counts from the button's corner: x 41 in
        // the button is x 51 in the cell, past the picture that ends at 41.
        loginBtn_->addSubview(loginLabel_);
        auto settingBackground = std::make_shared<ui::ImageView>(gfx::Rect{180, 0, 59, 45});
        settingBackground->setImage(ui::Image::named("Setting_iconbg.png"));
        cell->addSubview(settingBackground);
        auto settingBtn = std::make_shared<ui::Button>(gfx::Rect{180, 0, 59, 45});
        settingBtn->setBackgroundImage(ui::Image::named("Setting_icon.png"), ui::StateNormal);
        settingBtn->addTarget([weak](ui::Control&) {
            if (auto self = weak.lock()) self->settingBtnClicked();
        }, ui::TouchUpInside);
        cell->addSubview(settingBtn);
    }
    bool signedOut = loginName_.empty();
    loginBgView_->setImage(ui::Image::named(signedOut ? "weibo_logoNormal.png" : "weibo_logoActive.png"));
    loginLabel_->setText(signedOut ? "微博登录" : loginName_);
    return cell;
}

double MXLeftSideViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return indexPath.section == kLoginSection ? kLoginRowHeight : kChannelRowHeight;
}

double MXLeftSideViewController::tableViewHeightForHeaderInSection(ui::TableView&, int section) {
    return section == kChannelSection ? _sectionView->frame().size.height : 0;
}

std::shared_ptr<ui::View> MXLeftSideViewController::tableViewViewForHeaderInSection(ui::TableView&, int section) {
    return section == kChannelSection ? _sectionView : nullptr;
}

void MXLeftSideViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto* drawer = drawerController();
    // Closed before the checks below, so the menu goes away even when the pick changes nothing.
    if (drawer) drawer->closeSide(true);
    // The sign-in row's margins are part of the row; picking there only closes the menu.
    if (indexPath.section != kChannelSection) return;
    // Picking the current channel again does nothing while a live screen is on top, so that screen
    // is not rebuilt. With another screen there, the same row goes on and brings its own screen
    // back.
    if (indexPath.row == currentIndex_ && dynamic_cast<LiveChannelScreen*>(topScreen())) return;
    if (indexPath.row < 0 || indexPath.row >= int(DataSourceArray_.size())) return;
    currentIndex_ = indexPath.row;
    const auto& channel = DataSourceArray_[currentIndex_];

    if (channel->channelType().value_or("") == "video") {
        auto library = std::make_shared<ChannelListViewController>();
        library->setMediaType(0);
        library->setTitle(kLibraryTitle);
        showCentre(library);
        return;
    }
    auto live = MainViewController::init();
    auto stack = TivoraNavgationController::initWithRootViewController(live);
    // The live screen gets its channel before it goes into the drawer, so a list that arrives
    // later finds it already holding one.
    live->setMChannelEntity(channel);
    if (drawer) drawer->setCenterViewController(stack);
}

void MXLeftSideViewController::showCentre(const std::shared_ptr<ui::ViewController>& root) {
    if (auto* drawer = drawerController()) drawer->setCenterViewController(TivoraNavgationController::initWithRootViewController(root));
}

void MXLeftSideViewController::settingBtnClicked() {
    presentViewController(TivoraNavgationController::initWithRootViewController(std::make_shared<SettingViewController>()), true);
}

// Serves the button and the KLogin notification alike. loginName_ decides: empty opens the sign-in
// screen, otherwise a sheet offers to sign out, and the stored record isn't touched until that is
// confirmed in actionSheetClickedButtonAtIndex.
void MXLeftSideViewController::loginBtnClicked() {
    if (loginName_.empty()) {
        presentViewController(TivoraNavgationController::initWithRootViewController(std::make_shared<LoginViewController>()),
                              true);
        return;
    }
    actionSheet_ = std::make_shared<ui::ActionSheet>("", weakSelf<MXLeftSideViewController>(), std::string("取消"), std::nullopt,
                                                     std::vector<std::string>{kSignOutTitle});
    actionSheet_->showInView(*view());
}

void MXLeftSideViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
    // Compares titles and not positions, so the cancel button, or another one added later, ends
    // here.
    if (sheet.buttonTitleAtIndex(buttonIndex) != kSignOutTitle) return;
    std::string path = LoginViewController::getLoginInfoPlistPath();
    if (sys::Files::exists(path)) {
        sys::Files::remove(path);
        // Cleared by hand, because refreshLoginName does not run again until the menu next
        // appears.
        loginName_.clear();
        if (_tableView) {
            _tableView->reloadData();
            selectCurrentRow();
        }
    }
    // Runs even if no file was there, so the input bar on the live screen checks the login state
    // again.
    if (auto* live = dynamic_cast<LiveChannelScreen*>(topScreen()))
        if (auto bar = live->mFaceToolBar()) bar->checkLogin();
}

}  // namespace orv
