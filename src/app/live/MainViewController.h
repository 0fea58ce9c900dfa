#pragma once
#include <memory>
#include <string>

#include "app/live/LiveChannelScreen.h"
#include "app/shell/BaseViewController.h"

namespace orv {

// The live channel screen, reduced to what the menu talks to: its channel and its title.
class MainViewController : public BaseViewController, public LiveChannelScreen {
public:
    std::string className() const override { return "MainViewController"; }
    void viewDidLoad() override;
    void setMChannelEntity(std::shared_ptr<ChannelEntity> channel) override { mChannelEntity_ = std::move(channel); }
    const std::shared_ptr<ChannelEntity>& mChannelEntity() const override { return mChannelEntity_; }
    void ReloadData() override;
    void requestFailed() override {}
    std::shared_ptr<FaceToolBar> mFaceToolBar() const override { return nullptr; }

private:
    std::shared_ptr<ChannelEntity> mChannelEntity_;
};

}  // namespace orv
