/*
 * Draws one vote tile and reports taps on it. initWithFrame creates the background button first,
 * because the labels and pictures are added as its subviews and the add methods would otherwise
 * dereference null. loadView fills those parts from a vote, and a tap passes the same vote to the
 * weakly held delegate. Positions and pictures depend on ScreenMode.
 */
#include "app/live/UIVoteItemVIew.h"

#include "app/live/VoteViewDelegate.h"
#include "app/service/VoteEntity.h"
#include "app/utility/ScreenMode.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace orv {

namespace {

// The tall screen has its own tile faces and divider, named with a "5".
std::shared_ptr<ui::Image> tileImage(const std::string& name) {
    // On the tall screen "vote_item" becomes "vote_item5"; the avatar picture is loaded without
    // this helper and is the same on both.
    return ui::Image::named(ScreenMode::isTallScreen() ? name + "5" : name);
}

// Values for the short screen and the tall one.
double bySize(double shortScreen, double tallScreen) { return ScreenMode::isTallScreen() ? tallScreen : shortScreen; }

}  // namespace

std::shared_ptr<UIVoteItemVIew> UIVoteItemVIew::initWithFrame(gfx::Rect frame) {
    auto tile = std::make_shared<UIVoteItemVIew>();
    tile->setFrame(frame);
    tile->setBackgroundColor(gfx::Color::clear());

    auto face = tileImage("vote_item_default");
    tile->backGroundView_ = std::make_shared<ui::Button>(gfx::Rect{{0, 0}, face ? face->size() : gfx::Size{}});
    tile->backGroundView_->setBackgroundImage(face, ui::StateNormal);
    tile->backGroundView_->setBackgroundImage(tileImage("vote_item_select"), ui::StateHighlighted);
    // The tile owns the button, so the handler holds the tile weakly to avoid a reference cycle.
    tile->backGroundView_->addTarget(
        [weak = tile->weakSelf<UIVoteItemVIew>()](ui::Control&) {
            if (auto self = weak.lock()) self->VoteClick();
        },
        ui::TouchUpInside);
    tile->addSubview(tile->backGroundView_);

    tile->addLabelName();
    tile->addLableVoteNum();
    tile->addDividerImage();
    tile->addAvatarImage();
    return tile;
}

void UIVoteItemVIew::addLabelName() {
    // The tile's columns run left to right: question from 12 to 192, divider at 193, avatar at
    // 203, count from 221 to 254. Widening one means moving those after it.
    LabelName_ = std::make_shared<ui::Label>(gfx::Rect{12, bySize(6, 0), 180, 56});
    LabelName_->setBackgroundColor(gfx::Color::clear());
    LabelName_->setTextAlignment(gfx::TextAlignment::Left);
    // Zero lines means no limit, so a long question wraps within the 56 points of height.
    LabelName_->setNumberOfLines(0);
    LabelName_->setFont(gfx::Font::system(13));
    LabelName_->setTextColor(gfx::Color::white());
    backGroundView_->addSubview(LabelName_);
}

void UIVoteItemVIew::addLableVoteNum() {
    LableVoteNum_ = std::make_shared<ui::Label>(gfx::Rect{221, bySize(26, 22), 33, 12});
    LableVoteNum_->setBackgroundColor(gfx::Color::clear());
    LableVoteNum_->setTextAlignment(gfx::TextAlignment::Left);
    LableVoteNum_->setNumberOfLines(1);
    // The count also carries text marks, and the column is just 33 points wide, so what doesn't
    // fit is cut at the end.
    LableVoteNum_->setLineBreakMode(gfx::LineBreakMode::TailTruncation);
    LableVoteNum_->setFont(gfx::Font::system(10));
    LableVoteNum_->setTextColor(gfx::Color::rgb(203, 203, 203));
    backGroundView_->addSubview(LableVoteNum_);
}

void UIVoteItemVIew::addDividerImage() {
    auto image = tileImage("vote_divider");
    UIImageViewLine_ = std::make_shared<ui::ImageView>(image);
    UIImageViewLine_->setFrame({{193, bySize(15, 12)}, image ? image->size() : gfx::Size{}});
    backGroundView_->addSubview(UIImageViewLine_);
}

void UIVoteItemVIew::addAvatarImage() {
    auto image = ui::Image::named("vote_avatar");
    UIImageViewAvatar_ = std::make_shared<ui::ImageView>(image);
    UIImageViewAvatar_->setFrame({{203, bySize(26, 21)}, image ? image->size() : gfx::Size{}});
    backGroundView_->addSubview(UIImageViewAvatar_);
}

void UIVoteItemVIew::loadView(std::shared_ptr<VoteEntity> vote) {
    mVoteEntity_ = std::move(vote);
    // A vote is real if it has a question at all. A null vote and an entity without content are
    // both treated as placeholders.
    bool real = mVoteEntity_ && mVoteEntity_->content();
    LabelName_->setText(real ? *mVoteEntity_->content() : std::string());
    LableVoteNum_->setText(real ? mVoteEntity_->num().value_or("") : std::string());
    // Each property below is set for both cases, not just switched on or off, because a reused
    // tile may have shown the other kind before.
    backGroundView_->setBackgroundImage(tileImage(real ? "vote_item" : "vote_item_default"), ui::StateNormal);
    UIImageViewLine_->setHidden(!real);
    UIImageViewAvatar_->setHidden(!real);
    // With interaction off the button takes no touches, so VoteClick isn't reached from a
    // placeholder.
    backGroundView_->setUserInteractionEnabled(real);
}

void UIVoteItemVIew::VoteClick() {
    // The delegate is locked for the length of the call; if it is already gone, the tap is
    // dropped.
    if (auto d = delegate()) d->voteButtonClick(mVoteEntity_);
}

}  // namespace orv
