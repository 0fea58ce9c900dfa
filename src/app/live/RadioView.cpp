#include "app/live/RadioView.h"

#include "app/live/ProgrammeRefresh.h"
#include "app/network/RequestEntity.h"
#include "app/service/ChannelEntity.h"
#include "app/service/ChannelItemEntity.h"
#include "app/service/TivoraDataCenter.h"
#include "sys/Dates.h"
#include "sys/Timer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace orv {

namespace {

double screenWidth() { return ui::Screen::mainScreen().bounds().width(); }

std::shared_ptr<ui::ImageView> picture(const char* name, gfx::Point origin, double width = 0) {
    auto image = ui::Image::named(name);
    gfx::Size size = image ? image->size() : gfx::Size{};
    auto view = std::make_shared<ui::ImageView>(gfx::Rect{origin.x, origin.y, width ? width : size.width, size.height});
    view->setImage(image);
    return view;
}

std::shared_ptr<ui::Label> programmeLine(double y) {
    auto label = std::make_shared<ui::Label>(gfx::Rect{107, y, screenWidth() - 127, 13});
    label->setTextAlignment(gfx::TextAlignment::Left);
    label->setTextColor(gfx::Color::white());
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(gfx::Font::system(14));
    label->setLineBreakMode(gfx::LineBreakMode::TailTruncation);
    return label;
}

}  // namespace

std::shared_ptr<RadioView> RadioView::init() { return initWithFrame({}); }

std::shared_ptr<RadioView> RadioView::initWithFrame(gfx::Rect) {
    double width = screenWidth();
    auto panel = std::make_shared<RadioView>(gfx::Rect{0, 0, width, kHeight});
    panel->initviews();
    panel->initprogram();
    return panel;
}

void RadioView::initviews() {
    addSubview(picture("FM", {121, 46}));
    addSubview(picture("diantai", {17, 95}));
}

void RadioView::initprogram() {
    double width = screenWidth();
    // Added in this order: each strip lies over the line before it, so the strips are drawn
    // translucent enough to read through.
    lable1_ = programmeLine(201);
    addSubview(lable1_);
    auto top = picture("fmtop", {0, 201}, width);
    addSubview(top);
    labletitle_ = std::make_shared<ui::Label>(gfx::Rect{55, 213, width, top->frame().height() + 10});
    labletitle_->setTextColor(gfx::Color::white());
    labletitle_->setBackgroundColor(gfx::Color::clear());
    labletitle_->setFont(gfx::Font::system(15));
    labletitle_->setText(kCaption);
    labletitle_->setHidden(true);
    addSubview(labletitle_);
    lable2_ = programmeLine(219);
    addSubview(lable2_);
    lable3_ = programmeLine(238);
    addSubview(lable3_);
    addSubview(picture("fmbottom", {0, 239}, width));
}

void RadioView::loadData(int sourceType, std::shared_ptr<ChannelEntity> channel) {
    if (channel) channelEntity_ = channel;
    ProgrammeRefresh::askProgrammes(dataDistribute_, sourceType, channel, weakSelf<RadioView>());
}

std::string RadioView::parserdate(std::optional<double> date) {
    if (!date) return "     ";
    return sys::Dates::format(*date, "HH:mm");
}

void RadioView::RequestFinish(std::shared_ptr<RequestEntity> result) {
    // Failures and cancellations leave the panel as it is.
    if (!result || result->RRequestState() != RequestEntity::kStateSuccess) return;
    if (result->RRequestType() != TivoraDataCenter::kProgrammes) return;
    labletitle_->setHidden(false);
    mChannelItemEntity_ = std::dynamic_pointer_cast<ChannelItemEntity>(result->RReturnObj());
    if (!mChannelItemEntity_) return;
    const auto& programmes = mChannelItemEntity_->channelList();
    if (programmes.size() == 3) {
        const std::shared_ptr<ui::Label> lines[] = {lable1_, lable2_, lable3_};
        for (size_t i = 0; i < 3; ++i) {
            const auto& start = programmes[i]->bTime();
            auto date = start ? sys::Dates::parse(*start, ProgrammeRefresh::kTimePattern) : std::nullopt;
            lines[i]->setText(parserdate(date) + "    " + programmes[i]->name().value_or(""));
        }
        // An answer still on its way at the screen's teardown must not start the refreshes again.
        if (!destroyed_)
            ProgrammeRefresh::rearm(timer_, programmes[1]->bTime(), programmes[2]->bTime(), weakSelf<RadioView>());
    } else {
        lable1_->setText("");
        lable2_->setText(channelEntity_ ? channelEntity_->name().value_or("") : "");
        lable3_->setText("");
    }
}

void RadioView::getPlayinfo() { loadData(2, channelEntity_); }

void RadioView::destroyTimer() {
    destroyed_ = true;
    if (timer_) timer_->invalidate();
    timer_.reset();
}

}  // namespace orv
