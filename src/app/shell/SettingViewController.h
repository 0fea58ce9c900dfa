#pragma once
#include <memory>
#include <string>

#include "app/shell/BaseViewController.h"
#include "app/shell/SectionViewDelegate.h"

namespace ui {
class ScrollView;
}

namespace orv {

class SettingSubViewController;
class UpdateReminder;

// The settings screen, shown modally in its own stack: the version and the update check, then
// rating, feedback, about and the agreement. The update check and its alerts end with it.
class SettingViewController : public BaseViewController, public SectionViewDelegate {
public:
    std::string className() const override { return "SettingViewController"; }
    void viewDidLoad() override;

    void cellBtnClicked(ui::Button& button) override;
    // Checks the update only when the network is reachable; otherwise says so.
    void checkVersion();
    // Closes the screen (its modal presentation, animated).
    void leftButtonClickHandler() override;

    const std::shared_ptr<ui::ScrollView>& settingView() const { return settingView_; }
    const std::shared_ptr<UpdateReminder>& updateReminder() const { return updateReminder_; }

    // The store's page where the user rates the application.
    static std::string reviewURL();

private:
    void openSubScreen(const std::shared_ptr<SettingSubViewController>& screen);

    std::shared_ptr<ui::ScrollView> settingView_;
    std::shared_ptr<UpdateReminder> updateReminder_;
};

}  // namespace orv
