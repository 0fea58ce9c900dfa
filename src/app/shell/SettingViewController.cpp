/*
 * Lays out the settings screen as two groups of rows and turns each tap into an action. Both
 * groups report to this controller, which identifies a row by its texts and then checks for an
 * update, opens the store page or opens a sub-screen. The update check is handed to a reminder
 * object that is created while the view loads, so the view must be loaded before a check can run.
 * Sub-screens are told how they were opened, because their back button depends on it.
 */
#include "app/shell/SettingViewController.h"

#include "app/network/AsynNetwork.h"
#include "app/network/BaseRequestEntity.h"
#include "app/shell/AboutViewController.h"
#include "app/shell/NewFeedbackViewController.h"
#include "app/shell/SectionView.h"
#include "app/shell/UpdateReminder.h"
#include "app/shell/UserAgreementController.h"
#include "app/utility/TivPrompt.h"
#include "app/utility/Utility.h"
#include "app/utility/Utility_SystemInfo.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace orv {

namespace {
// These texts are both the titles shown and the keys that taps are matched against, so building
// the rows and handling the taps must use the same constants. This one matches no action, and a
// tap on the version row does nothing.
constexpr const char* kVersionRow = "版本";
constexpr const char* kCheckRow = "检查最新版本";
constexpr const char* kRateRow = "给我评分";
constexpr const char* kFeedbackRow = "意见反馈";
constexpr const char* kAboutRow = "关于我们";
constexpr const char* kAgreementRow = "用户使用协议";
}  // namespace

std::string SettingViewController::reviewURL() {
    auto& settings = sys::Settings::shared();
    // The id comes from the settings; escaped, it can only ever be the id.
    return std::string(ui::Application::kStoreScheme) + "://" + settings.get("store-host") +
           "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" +
           AsynNetwork::encodeQueryComponent(settings.storeId());
}

void SettingViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem().setTitle("设置");
    customNavBar();

    // The button's action holds the controller weakly, so it does not keep a closed screen alive.
    addBackBarButton([weak = weakSelf<SettingViewController>()] {
        if (auto self = weak.lock()) self->leftButtonClickHandler();
    });

    gfx::Rect screen = ui::Screen::mainScreen().bounds();
    settingView_ = std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, screen.width(), screen.height()});
    settingView_->setAlwaysBounceVertical(true);
    settingView_->setBackgroundPattern(ui::Image::named("Setting_backView.png"));
    view()->addSubview(settingView_);

    // The height is two rows of 44 points, which ends the group at y = 98.
    auto first = SectionView::initWithFrame({10, 10, 300, 88}, {kVersionRow, kCheckRow},
                                            {std::string("V") + BaseRequestEntity::kClientVersion, ""}, {"TEXT", "NONE"});
    first->setDelegate(weakSelf<SettingViewController>());
    settingView_->addSubview(first);
    // Starts 15 points below the first group (98 + 15 = 113) and is four rows high (4 * 44 = 176).
    // Adding a row to either group means changing these numbers as well.
    auto second = SectionView::initWithFrame({10, 113, 300, 176}, {kRateRow, kFeedbackRow, kAboutRow, kAgreementRow},
                                             {"", "", "", ""}, {"IMAGE", "IMAGE", "IMAGE", "IMAGE"});
    second->setDelegate(weakSelf<SettingViewController>());
    settingView_->addSubview(second);

    // Kept as a member because the request and the alerts refer to the reminder only weakly; a
    // local one would be gone before the answer came.
    updateReminder_ = std::make_shared<UpdateReminder>();
    updateReminder_->setPromptView(view());
}

void SettingViewController::cellBtnClicked(ui::Button& button) {
    // A row is known by what it says: its title, and the version text of the "版本" row.
    std::vector<std::string> texts{button.currentTitle()};
    // The button's own title label is left out because its text is already in the list; counted
    // twice, it would run the row's action twice.
    for (const auto& subview : button.subviews())
        if (auto* label = dynamic_cast<ui::Label*>(subview.get()); label && label != button.titleLabel())
            texts.push_back(label->text());
    for (const auto& text : texts) {
        if (text == kCheckRow) {
            checkVersion();
        } else if (text == kRateRow) {
            ui::Application::shared().openURL(reviewURL());   // a failure to open shows nothing
        } else if (text == kFeedbackRow) {
            openSubScreen(std::make_shared<NewFeedbackViewController>());
        } else if (text == kAboutRow) {
            openSubScreen(std::make_shared<AboutViewController>());
        } else if (text == kAgreementRow) {
            openSubScreen(std::make_shared<UserAgreementController>());
        }
    }
}

void SettingViewController::checkVersion() {
    // Zero means no connection here: the user gets a toast over this view and no request is sent.
    if (Utility::getNetWorkStatus() != 0) {
        updateReminder_->checkUpdate();
        return;
    }
    TivPrompt::sharedInstance()->showPromptWithType(TivPrompt::kPromptTypeCommon, "网络不可用，请检查后重试", view());
}

void SettingViewController::openSubScreen(const std::shared_ptr<SettingSubViewController>& screen) {
    // System 5.0 and later push onto the current stack; earlier ones present a new stack. The flag
    // is set before the screen is shown, so its back button takes the matching way from the start.
    if (!Utility_SystemInfo::systemVersionBelow("5.0")) {
        screen->setIsPush(true);
        if (auto* nav = navigationController()) nav->pushViewController(screen, true);
        return;
    }
    screen->setIsPush(false);
    // The sub-screen becomes the root of its own stack, so going back has to dismiss that stack
    // rather than pop it.
    presentViewController(std::make_shared<ui::NavigationController>(screen), false);
}

void SettingViewController::leftButtonClickHandler() { dismissModalViewControllerAnimated(true); }

}  // namespace orv
