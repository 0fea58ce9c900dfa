/*
 * Loads a channel's votes and presents them as pages of tiles in a turned table. A request from
 * loadDataAndChannel or the repeating timer comes back to RequestFinish, which hands the votes to
 * updateDataAndUI; that marks them, fills DataSourceArray_ and reloads the table. The row methods
 * then cut the array into pages of one or two votes, depending on ScreenMode. The channel id is
 * remembered from the last load that gave one, and the timer uses it.
 */
#include "app/live/UIVoteTableView.h"

#include <algorithm>
#include <cmath>

#include "app/live/UIVoteTableViewCell.h"
#include "app/network/BaseRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/network/RequestEntity.h"
#include "app/service/TivoraDataCenter.h"
#include "app/service/VoteEntity.h"
#include "app/service/VotedList.h"
#include "app/service/VotesEntity.h"
#include "app/utility/ScreenMode.h"
#include "sys/Timer.h"

namespace orv {

std::shared_ptr<UIVoteTableView> UIVoteTableView::initWithFrame(gfx::Rect frame) {
    auto strip = std::make_shared<UIVoteTableView>();
    strip->setFrame(frame);
    strip->setDataSource(strip);
    strip->setDelegate(strip);
    strip->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    strip->setBackgroundColor(gfx::Color::clear());
    // Held weakly: a strip its screen let go of stops refreshing with it.
    strip->voteTimer_ = sys::Timer::scheduled(kRefreshSeconds, true, [weak = strip->weakSelf<UIVoteTableView>()] {
        if (auto self = weak.lock()) self->getVote();
    });
    return strip;
}

UIVoteTableView::~UIVoteTableView() { destroyTimer(); }

// Can be called more than once: the pointer is cleared after invalidating, so the destructor's
// call does nothing if the timer was stopped earlier.
void UIVoteTableView::destroyTimer() {
    if (voteTimer_) voteTimer_->invalidate();
    voteTimer_.reset();
}

void UIVoteTableView::getVote() {
    // Until a load has named a channel there is nothing to refresh, so early timer ticks send no
    // request.
    if (mchid_) loadDataAndChannel(2, mchid_);
}

void UIVoteTableView::loadDataAndChannel(int sourceType, const std::optional<std::string>& channelId) {
    // Created just once, so an object supplied through setDataDistribute beforehand is used
    // instead.
    if (!dataDistribute_) dataDistribute_ = std::make_shared<DistributeBase>();
    std::weak_ptr<RequestDelegate> self = std::static_pointer_cast<UIVoteTableView>(sharedView());
    auto request = DistributeBase::createBaseRequestWithRequestType(TivoraDataCenter::kVotes, sourceType, self);
    // Without a channel the request goes out with no "ch_id", and the channel remembered for the
    // timer stays as it was.
    if (channelId) {
        mchid_ = channelId;
        (*request->requestParams())["ch_id"] = *channelId;
    }
    dataDistribute_->askInfoWithRequestEntity(request);
}

void UIVoteTableView::RequestFinish(std::shared_ptr<RequestEntity> result) {
    // A failed or foreign answer returns before anything is changed, so the tiles already shown
    // stay in place.
    if (!result || result->RRequestState() != RequestEntity::kStateSuccess) return;
    if (result->RRequestType() != int(TivoraDataCenter::kVotes)) return;
    auto votes = std::dynamic_pointer_cast<VotesEntity>(result->RReturnObj());
    if (!votes) return;
    mVotesEntity_ = votes;
    updateDataAndUI(votes);
}

void UIVoteTableView::updateDataAndUI(const std::shared_ptr<VotesEntity>& votes) {
    auto voted = VotedList::votedIds();
    std::vector<std::shared_ptr<VoteEntity>> list;
    if (votes) {
        for (const auto& vote : votes->voteList()) {
            // The voted check comes second, so a vote that has ended and was also cast here shows
            // the voted mark. Both marks overwrite the count in the entity itself, not in a copy.
            if (vote->status() == "False") vote->setNum(std::string(kEndedMark));
            if (vote->vid() && std::find(voted.begin(), voted.end(), *vote->vid()) != voted.end())
                vote->setNum(std::string(kVotedMark));
            list.push_back(vote);
        }
    }
    if (list.empty()) {
        // An empty list still fills one page with bare tiles. The tall screen needs two entries
        // for that, and both can be the same entity because it has no data.
        auto placeholder = std::make_shared<VoteEntity>();
        list.push_back(placeholder);
        if (ScreenMode::isTallScreen()) list.push_back(placeholder);
    }
    // The array must be replaced before the reload, since the row methods read from it.
    DataSourceArray_ = std::move(list);
    reloadData();
}

int UIVoteTableView::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    if (!ScreenMode::isTallScreen()) return int(DataSourceArray_.size());
    // Two tiles a page: an odd last page gets a placeholder beside its vote.
    if (DataSourceArray_.size() % 2 == 1) DataSourceArray_.push_back(std::make_shared<VoteEntity>());
    // With 3 votes a fourth entry is added and 2 rows are returned. The size is then even, so
    // asking again adds nothing.
    return int(DataSourceArray_.size() / 2);
}

// The table is turned on its side, so the row height is the page's width on screen.
double UIVoteTableView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return kPageLength; }

std::shared_ptr<ui::TableViewCell> UIVoteTableView::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<UIVoteTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(UIVoteTableViewCell::kIdentifier));
    if (!cell) {
        cell = UIVoteTableViewCell::initWithStyle(ui::TableViewCellStyle::Default, UIVoteTableViewCell::kIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        // Applied when a cell is created; a reused cell still has its rotation.
        cell->setTransform(gfx::AffineTransform::rotation(M_PI / 2));
    }
    size_t r = size_t(indexPath.row);
    std::vector<std::shared_ptr<VoteEntity>> page;
    if (!ScreenMode::isTallScreen()) {
        if (r < DataSourceArray_.size()) page.push_back(DataSourceArray_[r]);
    } else {
        // Row r covers entries 2r and 2r + 1, so row 1 shows entries 2 and 3. The bounds checks
        // allow a shorter page if the array has fewer entries.
        if (2 * r < DataSourceArray_.size()) page.push_back(DataSourceArray_[2 * r]);
        if (2 * r + 1 < DataSourceArray_.size()) page.push_back(DataSourceArray_[2 * r + 1]);
    }
    // loadView reads both the votes and the delegate, so they have to be set before it is called.
    cell->setDataSource(std::move(page));
    cell->setDelegate(mVoteViewDelegate_);
    cell->loadView();
    return cell;
}

}  // namespace orv
