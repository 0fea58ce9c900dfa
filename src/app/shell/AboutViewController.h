#pragma once
#include <memory>
#include <string>

#include "app/shell/SettingSubViewController.h"

namespace orv {

// The about page: our text on the application, its producer and the channel company, and the
// logo, in a page that scrolls over 500 points.
class AboutViewController : public SettingSubViewController {
public:
    std::string className() const override { return "AboutViewController"; }
    void viewDidLoad() override;

    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }

    static constexpr double kContentHeight = 500;

private:
    std::shared_ptr<ui::TextView> textView_;
};

}  // namespace orv
