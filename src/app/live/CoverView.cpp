/*
 * Builds the cover's views and keeps its title in step with the channel's programmes. loadData()
 * sends the request, RequestFinish() receives the answer, sets the title, arms the next refresh
 * and tells the delegate, and a refresh goes through getPlayinfo() back into loadData(). The last
 * programme answer is kept, because a tap on the play button passes it to the delegate.
 * destroyTimer() ends this cycle.
 */
#include "app/live/CoverView.h"

#include "app/live/ProgrammeRefresh.h"
#include "app/network/DataCenterRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/network/RequestEntity.h"
#include "app/service/ChannelEntity.h"
#include "app/service/ChannelItemEntity.h"
#include "app/service/TivoraDataCenter.h"
#include "sys/Timer.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace orv {

std::shared_ptr<CoverView> CoverView::init() {
    double width = ui::Screen::mainScreen().bounds().width();
    auto cover = std::make_shared<CoverView>(gfx::Rect{0, 0, width, kHeight});
    cover->setCenter({width / 2, cover->center().y});
    // Runs after make_shared, since the play button's handler needs a weak pointer to an object
    // that is already owned.
    cover->createControlButtons();
    return cover;
}

// Each piece is made only if its pointer is null, so calling this again adds no duplicates. The
// order matters: the backdrop is the parent of the button and the title bar, and the bar is the
// parent of the label.
void CoverView::createControlButtons() {
    double width = ui::Screen::mainScreen().bounds().width();
    if (!backGroudCover_) {
        backGroudCover_ = std::make_shared<ui::View>(gfx::Rect{0, 0, width, kHeight});
        auto picture = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, width, kHeight});
        picture->setImage(ui::Image::named("player_cover"));
        backGroudCover_->addSubview(picture);
        addSubview(backGroudCover_);
    }
    if (!playButton_) {
        auto normal = ui::Image::named("play_default");
        gfx::Size size = normal ? normal->size() : gfx::Size{};
        playButton_ = std::make_shared<ui::Button>(gfx::Rect{0, 31, size.width, size.height});
        playButton_->setImage(normal, ui::StateNormal);
        playButton_->setImage(ui::Image::named("play_select"), ui::StateHighlighted);
        // The cover's centre is at y 90, which puts the button's centre at 70, clear of the title
        // bar that fills 125 to 180.
        playButton_->setCenter({width / 2, center().y - 20});
        playButton_->setExclusiveTouch(true);
        playButton_->setShowsTouchWhenHighlighted(true);
        playButton_->addTarget(
            [weak = weakSelf<CoverView>()](ui::Control& sender) {
                if (auto self = weak.lock()) self->playButtonClick(sender);
            },
            ui::TouchUpInside);
        backGroudCover_->addSubview(playButton_);
    }
    if (!backGroundView_) {
        auto bar = ui::Image::named("play_title_back");
        backGroundView_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 125, bar ? bar->size().width : 0, 55});
        backGroundView_->setImage(bar);
        backGroudCover_->addSubview(backGroundView_);
    }
    if (!titleLable_) {
        titleLable_ = std::make_shared<ui::Label>(gfx::Rect{11, 0, width - 11, 55});
        titleLable_->setBackgroundColor(gfx::Color::clear());
        titleLable_->setAlpha(0.9);
        titleLable_->setTextAlignment(gfx::TextAlignment::Left);
        titleLable_->setNumberOfLines(2);
        titleLable_->setFont(gfx::Font::boldSystem(15));
        titleLable_->setTextColor(gfx::Color::white());
        backGroundView_->addSubview(titleLable_);
    }
}

void CoverView::loadData(int sourceType, std::shared_ptr<ChannelEntity> channel) {
    // A null channel leaves the kept one in place, though the request is still made with the null
    // that was given.
    if (channel) channelEntity_ = channel;
    ProgrammeRefresh::askProgrammes(dataDistribute_, sourceType, channel, weakSelf<CoverView>());
}

void CoverView::RequestFinish(std::shared_ptr<RequestEntity> result) {
    if (!result) return;
    auto delegate = mCoverViewDelegate_.lock();
    if (result->RRequestState() == RequestEntity::kStateFailure) {
        // A failed cache read is expected (nothing stored yet) and says nothing about the network.
        int source = result->RUserInfo() ? result->RUserInfo()->requestSourceType() : 0;
        if (delegate && source != 0) delegate->requestFailed();
        return;
    }
    if (result->RRequestState() != RequestEntity::kStateSuccess) return;
    if (result->RRequestType() != TivoraDataCenter::kProgrammes) return;
    // Replaces the previous answer even when the object is of another type; the kept item is then
    // null and neither title nor delegate is touched.
    mChannelItemEntity_ = std::dynamic_pointer_cast<ChannelItemEntity>(result->RReturnObj());
    if (!mChannelItemEntity_) return;
    const auto& programmes = mChannelItemEntity_->channelList();
    // Exactly two entries are read as the programme on air and the next one, whose start times set
    // the refresh. With any other number the title falls back to the channel's name plus the
    // suffix, and no new refresh is armed.
    if (programmes.size() == 2) {
        titleLable_->setText(programmes[0]->name().value_or(""));
        // An answer still on its way at the screen's teardown must not start the refreshes again.
        if (!destroyed_)
            ProgrammeRefresh::rearm(timer_, programmes[0]->bTime(), programmes[1]->bTime(), weakSelf<CoverView>());
    } else {
        std::string name = channelEntity_ ? channelEntity_->name().value_or("") : "";
        titleLable_->setText(name + kLiveSuffix);
    }
    if (delegate) delegate->requestFinish(mChannelItemEntity_);
}

// Uses the kept channel, so the title follows the channel of the last non-null loadData().
void CoverView::getPlayinfo() { loadData(2, channelEntity_); }

void CoverView::playButtonClick(ui::Control&) {
    if (auto delegate = mCoverViewDelegate_.lock()) delegate->coverPlayButtonClick(mChannelItemEntity_);
}

// The flag is needed besides invalidating the timer: an answer arriving later still passes through
// RequestFinish(), which would otherwise arm a new one. Nothing in this class clears it again.
void CoverView::destroyTimer() {
    destroyed_ = true;
    mCoverViewDelegate_.reset();
    if (timer_) timer_->invalidate();
    timer_.reset();
}

}  // namespace orv
