#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/shell/QORRefreshTableHeaderDelegate.h"
#include "ui/View.h"

namespace ui {
class ActivityIndicator;
class ImageView;
class Label;
class ScrollView;
}

namespace orv {

// The strip a table shows past its top (header, mode 0: pull down to refresh) or past its end
// (footer, mode 1: pull up for more). Its owner forwards the table's scrolling; the strip moves
// through its states, tells the delegate when pulled far enough, holds the table's inset open
// while the delegate loads and closes it when told loading has finished.
class QORRefreshTableHeaderView : public ui::View {
public:
    enum Mode { kHeader = 0, kFooter = 1 };
    enum State { kPulling = 0, kNormal = 1, kLoading = 2, kNoMore = 3 };
    static constexpr const char* kLastRefreshKey = "QORRefreshTableView_LastRefresh";
    static constexpr double kHeaderThreshold = -65;
    static constexpr double kFooterReach = 44;
    static constexpr double kHeaderInset = 60;

    static std::shared_ptr<QORRefreshTableHeaderView> initWithFrame(gfx::Rect frame, int mode);
    QORRefreshTableHeaderView(gfx::Rect frame, int mode);

    int mode() const { return mode_; }
    int state() const { return state_; }
    void setState(int state);
    const std::weak_ptr<QORRefreshTableHeaderDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<QORRefreshTableHeaderDelegate> delegate) { delegate_ = std::move(delegate); }

    void refreshLastUpdatedDate();
    // "刚刚", "%d分钟前", "%d小时前", or the date as "yyyy/MM/dd hh:mm" from a day on.
    static std::string getTimeString(double date);

    void qorRefreshScrollViewDidScroll(ui::ScrollView& table);
    void qorRefreshScrollViewDidEndDragging(ui::ScrollView& table);
    void qorRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& table);

    ui::Label& statusLabel() const { return *statusLabel_; }
    ui::Label* lastUpdatedLabel() const { return lastUpdatedLabel_.get(); }
    ui::ActivityIndicator& activityView() const { return *activityView_; }
    ui::ImageView* arrowImage() const { return arrowImage_.get(); }
    const std::optional<double>& lastUpdateDate() const { return lastUpdateDate_; }

    static constexpr double kArrowDuration = 0.18;
    static constexpr double kOpenDuration = 0.2;
    static constexpr double kCloseDuration = 0.3;

private:
    bool delegateIsLoading();

    int mode_;
    int state_ = kNormal;
    std::weak_ptr<QORRefreshTableHeaderDelegate> delegate_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::ActivityIndicator> activityView_;
    std::shared_ptr<ui::Label> lastUpdatedLabel_;
    std::shared_ptr<ui::ImageView> arrowImage_;
    std::optional<double> lastUpdateDate_;
};

}  // namespace orv
