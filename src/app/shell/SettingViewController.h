#pragma once
#include <string>

#include "app/shell/BaseViewController.h"

namespace orv {

// The settings screen, presented from the menu. For now its bar and a back button that closes it.
class SettingViewController : public BaseViewController {
public:
    std::string className() const override { return "SettingViewController"; }
    void viewDidLoad() override;
    void leftButtonClickHandler() override;
};

}  // namespace orv
