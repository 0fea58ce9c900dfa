/*
 * Shows one choice of a vote as a coloured bar over a track, with its text on the left and its
 * count on the right. initWithStyle builds the views once, and loadView refills them for a given
 * row. Bar lengths are relative to the leading choice, so each row scans all the choices for the
 * largest count before it sizes its own bar.
 */
#include "app/live/UILayerResultTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "app/live/VoteCount.h"
#include "app/service/UserVoteEntity.h"
#include "app/service/VoteEntity.h"
#include "ui/Button.h"

namespace orv {

namespace {

std::shared_ptr<ui::Button> textButton(gfx::Rect frame, ui::ContentHorizontalAlignment alignment, gfx::Color color) {
    auto button = std::make_shared<ui::Button>(frame);
    button->titleLabel()->setFont(gfx::Font::system(13));
    button->setContentHorizontalAlignment(alignment);
    button->setTitleColor(color, ui::StateNormal);
    return button;
}

}  // namespace

std::shared_ptr<UILayerResultTableViewCell> UILayerResultTableViewCell::initWithStyle(ui::TableViewCellStyle style,
                                                                                       const std::string& reuseIdentifier) {
    auto cell = std::make_shared<UILayerResultTableViewCell>(style, reuseIdentifier);
    cell->setBackgroundColor(gfx::Color::clear());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Six colours, matching the 6 in colorIndex; changing one means changing the other.
    cell->arrayColor_ = {gfx::Color::rgb(191, 5, 0),   gfx::Color::rgb(210, 16, 45), gfx::Color::rgb(164, 32, 91),
                         gfx::Color::rgb(113, 50, 142), gfx::Color::rgb(55, 61, 173), gfx::Color::rgb(16, 84, 239)};

    auto track = ui::Image::named("layer_result_bg");
    gfx::Size size = track ? track->size() : gfx::Size{};
    cell->voteChoiceButton_ = textButton({{19, 0}, size}, ui::ContentHorizontalAlignment::Left, gfx::Color::white());
    cell->voteChoiceButton_->setBackgroundImage(track, ui::StateNormal);
    // Results are for reading: a touch must not act as a press on the choice.
    cell->voteChoiceButton_->setUserInteractionEnabled(false);
    cell->addSubview(cell->voteChoiceButton_);

    // Added before the two texts so that they are drawn on top of the bar.
    cell->ViewBG_ = std::make_shared<ui::View>(gfx::Rect{0, 0, size.width, size.height});
    cell->ViewBG_->setCornerRadius(2);
    cell->voteChoiceButton_->addSubview(cell->ViewBG_);
    // Ends 40 points before the count's right edge, leaving space for the number. On a track 240
    // wide the name runs from 10 to 190 and the count ends at 230.
    cell->LabelName_ = textButton({10, 0, size.width - 60, size.height}, ui::ContentHorizontalAlignment::Left,
                                  gfx::Color::white());
    cell->voteChoiceButton_->addSubview(cell->LabelName_);
    cell->LabelNum_ = textButton({10, 0, size.width - 20, size.height}, ui::ContentHorizontalAlignment::Right,
                                 gfx::Color::rgb(127, 127, 127));
    cell->voteChoiceButton_->addSubview(cell->LabelNum_);
    return cell;
}

int UILayerResultTableViewCell::colorIndex(int row, int count) {
    // Row 0 needs its own case: with two choices the formula would give 6 / 2 - 1 = 2 instead of
    // the first colour.
    if (row <= 0 || count <= 0) return 0;
    // Integer division spreads the rows: of three choices, row 1 gives 12 / 3 - 1 = 3 and row 2
    // gives 18 / 3 - 1 = 5. With ten, row 1 gives 12 / 10 - 1 = 0. Beyond twelve the early rows
    // would reach -1, which max lifts to 0.
    return std::max(0, (6 * row + 6) / count - 1);
}

double UILayerResultTableViewCell::barWidth(double trackWidth, long long count, long long largest) {
    // On a track of 200, 30 votes against a leading 120 give 50. No votes at all gives 0, avoiding
    // a division by zero.
    double width = largest > 0 ? trackWidth * double(count) / double(largest) : 0;
    // Widths below 1 become 2 so that a bar stays visible; 1.5 is kept as it is.
    return width < 1 ? 2 : width;
}

void UILayerResultTableViewCell::loadView(std::shared_ptr<VoteEntity> vote, int index) {
    // A missing vote or a row out of range leaves the cell's present content alone.
    if (!vote || index < 0 || size_t(index) >= vote->user_votes().size()) return;
    const auto& choices = vote->user_votes();
    long long largest = 0;
    for (const auto& c : choices) largest = std::max(largest, voteCount(c->num()));
    mUserVoteEntity_ = choices[size_t(index)];

    gfx::Rect track = voteChoiceButton_->bounds();
    gfx::Rect bar = ViewBG_->frame();
    ViewBG_->setFrame({bar.x(), bar.y(), barWidth(track.width(), voteCount(mUserVoteEntity_->num()), largest), bar.height()});
    int colour = std::min(colorIndex(index, int(choices.size())), int(arrayColor_.size()) - 1);
    ViewBG_->setBackgroundColor(arrayColor_[size_t(colour)]);
    LabelName_->setTitle(mUserVoteEntity_->content(), ui::StateNormal);
    // Prints the count's text as received, not the parsed number used for the bar; a missing count
    // leaves just "票".
    LabelNum_->setTitle(mUserVoteEntity_->num().value_or("") + "票", ui::StateNormal);
}

}  // namespace orv
