/*
 * Presents a vote as a table that is its own data source and delegate. The question sits in one
 * header view kept for the pop-up's life unless replaced, and mVoteEntity_ supplies a row per
 * choice. showResult_ decides which of two cell classes fills the rows. placeOnScreen sizes the
 * table from the same vote, so the vote has to be set before it is called.
 */
#include "app/live/UILayerTableView.h"

#include <algorithm>

#include "app/live/UILayerResultTableViewCell.h"
#include "app/live/UILayerTableViewCell.h"
#include "app/live/UILayerView.h"
#include "app/service/VoteEntity.h"
#include "ui/Application.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace orv {

std::shared_ptr<UILayerTableView> UILayerTableView::initWithFrame(gfx::Rect frame) {
    auto popup = std::make_shared<UILayerTableView>();
    popup->setFrame(frame);
    popup->setDataSource(popup);
    popup->setDelegate(popup);
    popup->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    popup->setBackgroundColor(gfx::Color::clear());
    auto background = std::make_shared<ui::ImageView>(frame);
    background->setImage(backgroundImage());
    popup->setBGUIImageView(background);
    popup->sectionView_ = UILayerView::init();
    return popup;
}

std::shared_ptr<ui::Image> UILayerTableView::backgroundImage() {
    // The small caps keep the edges unstretched, so one image serves pop-ups of any height.
    auto image = ui::Image::named("layer_bg");
    return image ? image->stretchableImageWithLeftCapWidth(1, 10) : nullptr;
}

// Keeps the stored pointer and the table's background view the same, which is why initWithFrame
// goes through it as well.
void UILayerTableView::setBGUIImageView(std::shared_ptr<ui::ImageView> view) {
    BGUIImageView_ = std::move(view);
    setBackgroundView(BGUIImageView_);
}

void UILayerTableView::removeOverlays() {
    const auto& windows = ui::Application::shared().windows();
    // With no window there is nothing to remove, and front() on an empty list would be undefined.
    if (!windows.empty()) windows.front()->removeSubviewsWithTag(kOverlayTag);
}

void UILayerTableView::placeOnScreen() {
    gfx::Rect screen = ui::Screen::mainScreen().bounds();
    size_t choices = mVoteEntity_ ? mVoteEntity_->user_votes().size() : 0;
    // With a title 40 high, four choices want 40 + 200 + 24 = 264. On a screen 480 high the limit
    // is 440, so that fits; ten choices want 564, are cut to 440 and scroll. No vote counts as
    // zero choices.
    double wanted = sectionView_->voteTitleHeight() + kRowHeight * double(choices) + kBottomMargin;
    double most = screen.height() - 2 * kScreenMargin;
    gfx::Rect f = frame();
    setFrame({f.x(), f.y(), f.width(), std::min(wanted, most)});
    // Follows setFrame, since a new height with the old origin would move the centre.
    setCenter({screen.width() / 2, screen.height() / 2});
    setScrollEnabled(wanted > most);
}

int UILayerTableView::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    return mVoteEntity_ ? int(mVoteEntity_->user_votes().size()) : 0;
}

double UILayerTableView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

double UILayerTableView::tableViewHeightForHeaderInSection(ui::TableView&, int section) {
    if (section != 0) return 0;
    // The question is handed over while the table asks for the height, because the height read
    // next depends on it.
    sectionView_->setVoteTitle(mVoteEntity_ ? mVoteEntity_->content().value_or("") : std::string());
    return sectionView_->voteTitleHeight() + 20;
}

std::shared_ptr<ui::View> UILayerTableView::tableViewViewForHeaderInSection(ui::TableView&, int section) {
    // The same view is returned each time, so the title set by the height call is the one shown.
    return section == 0 ? sectionView_ : nullptr;
}

std::shared_ptr<ui::TableViewCell> UILayerTableView::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                    const ui::IndexPath& indexPath) {
    // Each cell class has its own identifier, so a recycled row of one kind is not handed out as
    // the other. A null result means none was free, and a new cell is made.
    auto choice = std::dynamic_pointer_cast<UILayerTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(UILayerTableViewCell::kIdentifier));
    if (!choice) choice = UILayerTableViewCell::initWithStyle(ui::TableViewCellStyle::Default, UILayerTableViewCell::kIdentifier);
    auto result = std::dynamic_pointer_cast<UILayerResultTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(UILayerResultTableViewCell::kIdentifier));
    if (!result)
        result = UILayerResultTableViewCell::initWithStyle(ui::TableViewCellStyle::Default, UILayerResultTableViewCell::kIdentifier);
    // Read for each row as it is built, so rows already on screen change mode after a reload.
    if (showResult_) {
        result->loadView(mVoteEntity_, indexPath.row);
        return result;
    }
    choice->loadView(mVoteEntity_, indexPath.row);
    return choice;
}

}  // namespace orv
