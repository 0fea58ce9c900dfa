/*
 * Holds the one or two tiles of a page and passes them their votes and delegate. The tiles are
 * created once in initWithStyle, and loadView refills them each time the cell is reused.
 */
#include "app/live/UIVoteTableViewCell.h"

#include "app/live/UIVoteItemVIew.h"
#include "app/utility/ScreenMode.h"

namespace orv {

std::shared_ptr<UIVoteTableViewCell> UIVoteTableViewCell::initWithStyle(ui::TableViewCellStyle style,
                                                                         const std::string& reuseIdentifier) {
    auto cell = std::make_shared<UIVoteTableViewCell>(style, reuseIdentifier);
    cell->setBackgroundColor(gfx::Color::clear());
    cell->mUIVoteItemVIew_ = UIVoteItemVIew::initWithFrame({0, 15, 257, 66});
    cell->contentView().addSubview(cell->mUIVoteItemVIew_);
    if (ScreenMode::isTallScreen()) {
        // The second tile starts where the first ends: 15 + 66 = 81. On the short screen it stays
        // null.
        cell->mUIVoteItemVIew1_ = UIVoteItemVIew::initWithFrame({0, 81, 257, 66});
        cell->contentView().addSubview(cell->mUIVoteItemVIew1_);
    }
    return cell;
}

void UIVoteTableViewCell::loadView() {
    if (DataSource_.empty()) return;
    mUIVoteItemVIew_->loadView(DataSource_[0]);
    mUIVoteItemVIew_->setDelegate(delegate_);
    // The second tile is filled only when the page has exactly two votes and the tile exists;
    // otherwise it keeps its former content.
    if (DataSource_.size() == 2 && mUIVoteItemVIew1_) {
        mUIVoteItemVIew1_->loadView(DataSource_[1]);
        mUIVoteItemVIew1_->setDelegate(delegate_);
    }
}

}  // namespace orv
