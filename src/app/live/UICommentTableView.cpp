/*
 * Keeps a channel's comment list filled from a paged request. A timer tick or a scroll near the
 * end calls loadData, the answer comes back through RequestFinish, updateDataAndUI merges it into
 * DataSourceArray_ and reloads, and stopLoading settles the footer. currentPage_ is the page the
 * next request names: a refresh sets it back to 1 and a merged answer moves it up, so it also
 * decides whether rows are replaced or appended. isScroll_ holds refreshes off while the user
 * scrolls, and isLoading_ keeps scrolling from asking for a second page meanwhile.
 */
#include "app/live/UICommentTableView.h"

#include <algorithm>
#include <cstdlib>

#include "app/live/UICommentTableViewCell.h"
#include "app/network/BaseRequestEntity.h"
#include "app/network/DataCenterRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/network/RequestEntity.h"
#include "app/service/MediaComments.h"
#include "app/service/TivoraComment.h"
#include "app/service/TivoraDataCenter.h"
#include "app/utility/TivPrompt.h"
#include "app/utility/Utility.h"
#include "sys/RunLoop.h"
#include "ui/Animation.h"
#include "ui/Image.h"

namespace orv {

namespace {

// A fire date no session reaches: the timer stays armed but silent while the user scrolls.
constexpr double kDistantFuture = 1e12;
constexpr double kFooterWidth = 320;

}  // namespace

// Two steps, because build calls shared_from_this, which works once a shared_ptr owns the object
// and so cannot run in the constructor.
std::shared_ptr<UICommentTableView> UICommentTableView::initWithFrame(gfx::Rect frame) {
    auto list = std::make_shared<UICommentTableView>(frame);
    list->build();
    return list;
}

UICommentTableView::UICommentTableView(gfx::Rect frame) : ui::TableView(frame) {}

UICommentTableView::~UICommentTableView() { destroyTimer(); }

void UICommentTableView::build() {
    auto self = std::static_pointer_cast<UICommentTableView>(shared_from_this());
    setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    setBackgroundColor(gfx::Color::rgb(36, 36, 36));
    setShowsVerticalScrollIndicator(false);
    DataSourceArray_.clear();

    // Without the image the line gets width 0. Its height starts at 0 too and follows the content
    // from stopLoadingComplete on.
    auto track = ui::Image::named("comment_line_bg");
    line_ = std::make_shared<ui::ImageView>(track);
    line_->setFrame({17, 0, track ? track->size().width : 0, 0});
    addSubview(line_);

    currentPage_ = 1;
    setupStrings();
    addPullToRefreshFooter();

    // The list owns the timer, so a strong capture here would form a cycle and the destructor
    // would not run.
    std::weak_ptr<UICommentTableView> weak = self;
    commentTimer_ = sys::Timer::scheduled(kRefreshSeconds, true, [weak] {
        if (auto list = weak.lock()) list->getComment();
    });
}

void UICommentTableView::setupStrings() {
    textLoading_ = "正在加载...";
    textNoMore_ = "你已看完所有最新评论啦~";
    hasMore_ = true;
}

void UICommentTableView::addPullToRefreshFooter() {
    // Starts 20 points below the visible area; stopLoadingComplete moves it to the end of the
    // content.
    refreshFooterView_ = std::make_shared<ui::View>(gfx::Rect{0, bounds().height() + 20, kFooterWidth, kFooterHeight});
    refreshLabel_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, kFooterWidth, kFooterHeight});
    refreshLabel_->setBackgroundColor(gfx::Color::clear());
    refreshLabel_->setFont(gfx::Font::boldSystem(12));
    refreshLabel_->setTextAlignment(gfx::TextAlignment::Center);
    refreshLabel_->setTextColor(gfx::Color::rgb(66, 66, 66));
    refreshSpinner_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::Gray);
    refreshSpinner_->setFrame({16, 16, 20, 20});
    refreshSpinner_->setHidesWhenStopped(true);
    refreshFooterView_->addSubview(refreshLabel_);
    refreshFooterView_->addSubview(refreshSpinner_);
    addSubview(refreshFooterView_);
}

// ---- timer

void UICommentTableView::getComment() {
    // Ticks before the first loadData with a channel end here, since mChid_ is still empty.
    if (Utility::getNetWorkStatus() == 0 || !mChid_ || isScroll_) return;
    // Must be set before the request: it goes out as pageNum, and 1 makes updateDataAndUI replace
    // the rows instead of appending.
    currentPage_ = 1;
    loadData(2, mChid_);
}

void UICommentTableView::initTimer() {
    // Moves the existing timer's fire date rather than making a new timer, so after destroyTimer
    // this does nothing.
    if (commentTimer_) commentTimer_->setFireDate(sys::RunLoop::main().now() + kRefreshSeconds);
}

void UICommentTableView::pauseTimer() {
    if (commentTimer_) commentTimer_->setFireDate(kDistantFuture);
}

void UICommentTableView::destroyTimer() {
    if (!commentTimer_) return;
    commentTimer_->invalidate();
    commentTimer_.reset();
}

// ---- loading

void UICommentTableView::loadData(int sourceType, const std::optional<std::string>& channelId) {
    if (!dataDistribute_) dataDistribute_ = std::make_shared<DistributeBase>();
    // Remembered so that ticks and scrolling can ask for the same channel. Those calls pass mChid_
    // itself, which makes this a plain self-assignment.
    mChid_ = channelId;
    auto self = std::static_pointer_cast<UICommentTableView>(shared_from_this());
    auto request = DistributeBase::createBaseRequestWithRequestType(TivoraDataCenter::kCommentPage, sourceType,
                                                                    std::weak_ptr<RequestDelegate>(self));
    (*request->requestParams())["pageNum"] = std::to_string(currentPage_);
    // Without a channel the parameter is left out altogether, not sent empty.
    if (channelId) (*request->requestParams())["ch_id"] = *channelId;
    // Keeps the owner alive through the call: a cache answer arrives inside it.
    auto owner = dataDistribute_;
    owner->askInfoWithRequestEntity(request);
}

void UICommentTableView::startLoading() {
    isLoading_ = true;
    ui::animate(kFooterAnimationSeconds, [this] {
        // The bottom inset makes room to scroll the footer into view; the other three edges keep
        // their values.
        gfx::EdgeInsets inset = contentInset();
        inset.bottom = kFooterHeight;
        setContentInset(inset);
        refreshLabel_->setText(textLoading_);
        refreshSpinner_->startAnimating();
    });
}

void UICommentTableView::stopLoading() {
    std::weak_ptr<UICommentTableView> weak = std::static_pointer_cast<UICommentTableView>(shared_from_this());
    // The completion may run after the list is gone, hence the weak pointer.
    ui::animate(kFooterAnimationSeconds, [this] { setContentInset({}); }, [weak](bool finished) {
        if (auto list = weak.lock()) list->stopLoadingComplete(finished);
    });
    // Cleared without waiting for the animation's completion, so scrolling can ask for the next
    // page straight away.
    isLoading_ = false;
}

// The finished flag is ignored: an interrupted animation still has to leave the footer and the
// line in place. Both depend on the content height, which changes with the rows, so they are set
// again after each answer.
void UICommentTableView::stopLoadingComplete(bool) {
    refreshLabel_->setText(hasMore_ ? textLoading_ : textNoMore_);
    double contentHeight = contentSize().height;
    refreshFooterView_->setFrame({0, contentHeight, kFooterWidth, 0});
    gfx::Rect track = line_->frame();
    line_->setFrame({track.x(), track.y(), track.width(), contentHeight});
    refreshSpinner_->stopAnimating();
}

// ---- answers

void UICommentTableView::RequestFinish(std::shared_ptr<RequestEntity> result) {
    if (!result) return;
    auto keep = shared_from_this();   // a toast or a reload must not outlive the list mid-call
    switch (result->RRequestState()) {
    case RequestEntity::kStateSuccess:
        if (result->RRequestType() == TivoraDataCenter::kCommentPage) {
            // An object of another type casts to null, which updateDataAndUI accepts as a page
            // without comments.
            mediaComments_ = std::dynamic_pointer_cast<MediaComments>(result->RReturnObj());
            updateDataAndUI(mediaComments_);
        }
        break;
    case RequestEntity::kStateFailure:
        if (Utility::getNetWorkStatus() == 0) {
            TivPrompt::sharedInstance()->showPromptWithType(TivPrompt::kPromptTypeCommon, kOfflineText);
        } else {
            const auto& issued = result->RUserInfo();
            // A failed request of source type 0 stays silent. An answer that carries no issued
            // request counts as an ordinary one and shows the text.
            bool cacheOnly = issued && issued->requestSourceType() == 0;
            if (!cacheOnly) TivPrompt::sharedInstance()->showPromptWithType(TivPrompt::kPromptTypeCommon, kFailedText);
        }
        break;
    default:
        break;
    }
    // Reached after failures and other request types as well; otherwise isLoading_ would stay set
    // and block further paging.
    stopLoading();
}

void UICommentTableView::updateDataAndUI(const std::shared_ptr<MediaComments>& page) {
    // Page 1 empties the list even when the page is null, so old rows do not survive a refresh
    // that brought nothing.
    if (currentPage_ == 1) DataSourceArray_.clear();
    if (page) {
        const auto& comments = page->commentList();
        DataSourceArray_.insert(DataSourceArray_.end(), comments.begin(), comments.end());
    }
    reloadData();
    // Has to come before currentPage_ is raised, and needs a row, because index path {0, 0} does
    // not exist in an empty table.
    if (currentPage_ == 1 && !DataSourceArray_.empty())
        selectRowAtIndexPath({0, 0}, true, ui::TableViewScrollPosition::Bottom);
    currentPage_ += 1;
    // A missing or non-numeric page count becomes 0 and ends paging. With a count of "3", merging
    // page 2 makes currentPage_ 3 and 3 >= 3 allows one more load; merging page 3 makes it 4 and
    // hasMore_ turns false.
    int pages = page && page->commentPageNum() ? std::atoi(page->commentPageNum()->c_str()) : 0;
    hasMore_ = pages >= currentPage_;
}

// ---- scrolling

void UICommentTableView::scrollViewDidScroll(ui::ScrollView&) {
    // Without a channel there is nothing to page through: a request would go out without one and
    // fail at every scroll.
    if (!mChid_) return;
    // The distance runs from the top of the visible area to the end of the content. With 1000
    // points of content, offset 700 leaves 300 and does nothing, while offset 780 leaves 220 and
    // loads.
    if (contentSize().height - contentOffset().y < kLoadMoreDistance && !isLoading_ && hasMore_) {
        // Must precede loadData: a cached answer arrives inside that call and clears isLoading_,
        // and the reverse order would set the flag again with no answer left to clear it.
        startLoading();
        loadData(2, mChid_);
    }
}

void UICommentTableView::scrollViewWillBeginDragging(ui::ScrollView&) {
    isScroll_ = true;
    pauseTimer();
}

void UICommentTableView::scrollViewWillBeginDecelerating(ui::ScrollView&) {
    isScroll_ = true;
    pauseTimer();
}

void UICommentTableView::scrollViewDidEndDragging(ui::ScrollView&, bool) {
    // When the list glides on after a drag, the timer is armed here, paused again as the
    // deceleration begins and armed for a full interval when it ends.
    isScroll_ = false;
    initTimer();
}

void UICommentTableView::scrollViewDidEndDecelerating(ui::ScrollView&) {
    isScroll_ = false;
    initTimer();
}

// ---- table

int UICommentTableView::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(DataSourceArray_.size());
}

std::shared_ptr<ui::TableViewCell> UICommentTableView::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                      const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<UICommentTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(UICommentTableViewCell::kIdentifier));
    if (!cell) {
        cell = UICommentTableViewCell::initWithStyle(ui::TableViewCellStyle::Default, UICommentTableViewCell::kIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    // DataSourceArray() lets other code change the rows before a reload, so the table may ask for
    // a row that no longer exists.
    if (indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < DataSourceArray_.size())
        cell->loadview(DataSourceArray_[static_cast<size_t>(indexPath.row)]);
    return cell;
}

double UICommentTableView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= DataSourceArray_.size()) return kMinimumRowHeight;
    auto& comment = *DataSourceArray_[static_cast<size_t>(indexPath.row)];
    // Measured in the font the row draws: an own comment is bold and may wrap once more.
    bool own = UICommentTableViewCell::markOwnComment(comment);
    double height = UICommentTableViewCell::textHeight(UICommentTableViewCell::rowText(comment),
                                                       UICommentTableViewCell::rowFont(own));
    // A text 15 points high gives 35 and is raised to 36; one of 32 gives 52.
    return std::max(kMinimumRowHeight, height + 20);
}

}  // namespace orv
