#include "app/library/ChannelListViewController.h"

#include "ui/NavigationItem.h"

namespace orv {

void ChannelListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem().setTitle(title());
    customNavBar();
    addNavgationItemLeftButton([weak = weakSelf<ChannelListViewController>()] {
        if (auto self = weak.lock()) self->leftButtonClickHandler();
    });
}

}  // namespace orv
