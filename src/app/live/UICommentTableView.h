#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/network/RequestDelegate.h"
#include "sys/Timer.h"
#include "ui/ActivityIndicator.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace orv {

class DistributeBase;
class MediaComments;
class TivoraComment;

// A channel's comments, page 1 first. Asks for page 1 again every 5 seconds while the user leaves
// the list alone, loads the next page when the user scrolls near the end, and shows a footer
// (spinner and text) below the content. Its own data source, table delegate and request delegate.
class UICommentTableView : public ui::TableView,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public RequestDelegate {
public:
    // Builds the list and starts its refresh timer.
    static std::shared_ptr<UICommentTableView> initWithFrame(gfx::Rect frame);
    explicit UICommentTableView(gfx::Rect frame);
    ~UICommentTableView() override;

    // Asks for page currentPage of the channel (request type 1). A cache answer arrives inside.
    void loadData(int sourceType, const std::optional<std::string>& channelId);
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page) { currentPage_ = page; }
    // The rows; the live screen puts its own new comment at the top, then reloads.
    std::vector<std::shared_ptr<TivoraComment>>& DataSourceArray() { return DataSourceArray_; }
    void startLoading();
    void stopLoading();
    void destroyTimer();

    void RequestFinish(std::shared_ptr<RequestEntity> result) override;

    // Timer tick: page 1 again, unless offline, without a channel or while the user scrolls.
    void getComment();
    void initTimer();    // next tick 5 s from now
    void pauseTimer();   // no tick until initTimer
    void setupStrings();
    void addPullToRefreshFooter();
    void stopLoadingComplete(bool finished);
    void updateDataAndUI(const std::shared_ptr<MediaComments>& page);

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<DistributeBase>& dataDistribute() const { return dataDistribute_; }
    void setDataDistribute(std::shared_ptr<DistributeBase> owner) { dataDistribute_ = std::move(owner); }
    const std::shared_ptr<MediaComments>& mediaComments() const { return mediaComments_; }
    const std::optional<std::string>& mChid() const { return mChid_; }
    bool isScroll() const { return isScroll_; }
    bool isLoading() const { return isLoading_; }
    bool hasMore() const { return hasMore_; }
    const std::shared_ptr<sys::Timer>& commentTimer() const { return commentTimer_; }
    const std::shared_ptr<ui::ImageView>& line() const { return line_; }
    const std::string& textLoading() const { return textLoading_; }
    const std::string& textNoMore() const { return textNoMore_; }
    const std::shared_ptr<ui::View>& refreshFooterView() const { return refreshFooterView_; }
    const std::shared_ptr<ui::Label>& refreshLabel() const { return refreshLabel_; }
    const std::shared_ptr<ui::ActivityIndicator>& refreshSpinner() const { return refreshSpinner_; }

    static constexpr double kRefreshSeconds = 5.0;
    static constexpr double kFooterHeight = 52;
    static constexpr double kLoadMoreDistance = 230;
    static constexpr double kFooterAnimationSeconds = 0.3;
    static constexpr double kMinimumRowHeight = 36;
    static constexpr const char* kOfflineText = "网络连接失败，请检查重试";
    static constexpr const char* kFailedText = "数据加载失败，请稍后重试";

private:
    void build();

    std::vector<std::shared_ptr<TivoraComment>> DataSourceArray_;
    std::shared_ptr<DistributeBase> dataDistribute_;
    std::shared_ptr<MediaComments> mediaComments_;
    int currentPage_ = 1;
    std::optional<std::string> mChid_;
    bool isScroll_ = false;
    bool isLoading_ = false;
    bool hasMore_ = true;
    std::shared_ptr<sys::Timer> commentTimer_;
    std::shared_ptr<ui::ImageView> line_;
    std::string textLoading_;
    std::string textNoMore_;
    std::shared_ptr<ui::View> refreshFooterView_;
    std::shared_ptr<ui::Label> refreshLabel_;
    std::shared_ptr<ui::ActivityIndicator> refreshSpinner_;
};

}  // namespace orv
