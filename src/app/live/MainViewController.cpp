#include "app/live/MainViewController.h"

#include "app/service/ChannelEntity.h"
#include "ui/NavigationItem.h"

namespace orv {

void MainViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    customNavBar();
    addNavgationItemLeftButton([weak = weakSelf<MainViewController>()] {
        if (auto self = weak.lock()) self->leftButtonClickHandler();
    });
    ReloadData();
}

void MainViewController::ReloadData() {
    if (isViewLoaded() && mChannelEntity_) navigationItem().setTitle(mChannelEntity_->name().value_or(""));
}

}  // namespace orv
