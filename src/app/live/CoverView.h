#pragma once
#include <memory>

#include "app/live/CoverViewDelegate.h"
#include "app/network/RequestDelegate.h"
#include "ui/View.h"

namespace sys {
class Timer;
}
namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}

namespace orv {

class ChannelEntity;
class ChannelItemEntity;
class DistributeBase;

// The 180-point panel over the live picture before the stream starts: a backdrop, the play
// button and the title of the programme on air, refreshed once when that programme should end.
// Main thread.
class CoverView : public ui::View, public RequestDelegate {
public:
    // (0, 0, W, 180) on a W-point-wide screen, with its pieces.
    static std::shared_ptr<CoverView> init();

    void createControlButtons();   // makes the pieces that are missing
    // Asks for the channel's programmes; a channel given is kept for the fallback title and the
    // refresh.
    void loadData(int sourceType, std::shared_ptr<ChannelEntity> channel);
    void RequestFinish(std::shared_ptr<RequestEntity> result) override;
    void getPlayinfo();   // the refresh: the kept channel from the network
    void playButtonClick(ui::Control& sender);
    // The screen's teardown: nothing reaches the delegate and no refresh fires afterwards.
    void destroyTimer();

    std::weak_ptr<CoverViewDelegate> mCoverViewDelegate() const { return mCoverViewDelegate_; }
    void setMCoverViewDelegate(std::weak_ptr<CoverViewDelegate> delegate) { mCoverViewDelegate_ = std::move(delegate); }
    const std::shared_ptr<ChannelItemEntity>& mChannelItemEntity() const { return mChannelItemEntity_; }
    void setMChannelItemEntity(std::shared_ptr<ChannelItemEntity> item) { mChannelItemEntity_ = std::move(item); }
    const std::shared_ptr<DistributeBase>& dataDistribute() const { return dataDistribute_; }
    void setDataDistribute(std::shared_ptr<DistributeBase> owner) { dataDistribute_ = std::move(owner); }
    const std::shared_ptr<ui::Label>& titleLable() const { return titleLable_; }
    void setTitleLable(std::shared_ptr<ui::Label> label) { titleLable_ = std::move(label); }
    const std::shared_ptr<ui::ImageView>& backGroundView() const { return backGroundView_; }
    void setBackGroundView(std::shared_ptr<ui::ImageView> view) { backGroundView_ = std::move(view); }
    const std::shared_ptr<ui::Button>& playButton() const { return playButton_; }
    void setPlayButton(std::shared_ptr<ui::Button> button) { playButton_ = std::move(button); }
    // The last refresh armed (tests): pending while valid.
    const std::shared_ptr<sys::Timer>& timer() const { return timer_; }

    static constexpr double kHeight = 180;
    // The title when the answer does not name the programme on air and the next: "<channel>--正在直播".
    static constexpr const char* kLiveSuffix = "--正在直播";

    explicit CoverView(gfx::Rect frame) : ui::View(frame) {}

private:
    std::shared_ptr<DistributeBase> dataDistribute_;
    std::shared_ptr<ChannelEntity> channelEntity_;
    std::shared_ptr<ChannelItemEntity> mChannelItemEntity_;
    std::weak_ptr<CoverViewDelegate> mCoverViewDelegate_;
    std::shared_ptr<sys::Timer> timer_;
    std::shared_ptr<ui::View> backGroudCover_;
    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ui::ImageView> backGroundView_;
    std::shared_ptr<ui::Label> titleLable_;
    bool destroyed_ = false;
};

}  // namespace orv
