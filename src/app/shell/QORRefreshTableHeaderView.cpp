/*
 * Draws the strip at a table's top or end and turns the table's scroll events into its states.
 * While the finger drags, `qorRefreshScrollViewDidScroll` switches between normal and pulling; on
 * release, `qorRefreshScrollViewDidEndDragging` calls the delegate, enters loading and opens the
 * table's inset. The owner ends the cycle with `qorRefreshScrollViewDataSourceDidFinishedLoading`,
 * which closes the inset and returns to normal. `setState` alone changes `state_` and brings
 * labels, arrow and spinner into line with it.
 */
#include "app/shell/QORRefreshTableHeaderView.h"

#include <algorithm>
#include <cmath>

#include "sys/Dates.h"
#include "sys/UserDefaults.h"
#include "ui/ActivityIndicator.h"
#include "ui/Animation.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace orv {

namespace {
const gfx::Color kTextGrey = gfx::Color::rgb(139, 139, 139);

std::shared_ptr<ui::Label> label(gfx::Rect frame, double fontSize) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setFont(gfx::Font::system(fontSize));
    l->setTextColor(kTextGrey);
    l->setBackgroundColor(gfx::Color::clear());
    l->setTextAlignment(gfx::TextAlignment::Center);
    return l;
}

// The table is captured by reference and must outlive the animation block; the inset is copied.
void setInsets(ui::ScrollView& table, gfx::EdgeInsets inset, double duration) {
    ui::animate(duration, [&table, inset] { table.setContentInset(inset); });
}
}  // namespace

std::shared_ptr<QORRefreshTableHeaderView> QORRefreshTableHeaderView::initWithFrame(gfx::Rect frame, int mode) {
    return std::make_shared<QORRefreshTableHeaderView>(frame, mode);
}

// The footer has neither date label nor arrow, so `lastUpdatedLabel_` and `arrowImage_` stay null
// in that mode. The header places its parts from its bottom edge, the one next to the table's
// content: in a strip 60 high the date sits at 30 and the status at 12.
QORRefreshTableHeaderView::QORRefreshTableHeaderView(gfx::Rect frame, int mode) : ui::View(frame), mode_(mode) {
    setBackgroundColor(gfx::Color::white());
    setAutoresizingMask(ui::FlexibleWidth);
    double h = frame.size.height;
    if (mode_ == kFooter) {
        statusLabel_ = label({0, 0, 320, 44}, 12);
        addSubview(statusLabel_);
        activityView_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::Gray);
        activityView_->setFrame({112, 15.5, 13, 13});
        addSubview(activityView_);
    } else {
        auto shadowed = [](ui::Label& l) {
            l.setShadowColor(gfx::Color::white(0.1));
            l.setShadowOffset({0, 1});
            l.setAutoresizingMask(ui::FlexibleWidth);
        };
        lastUpdatedLabel_ = label({0, h - 30, frame.size.width, 20}, 10);
        shadowed(*lastUpdatedLabel_);
        addSubview(lastUpdatedLabel_);
        statusLabel_ = label({0, h - 48, frame.size.width, 20}, 14);
        shadowed(*statusLabel_);
        addSubview(statusLabel_);
        arrowImage_ = std::make_shared<ui::ImageView>(gfx::Rect{47, h - 39, 15, 26});
        arrowImage_->setImage(ui::Image::named("grayArrow.png"));
        arrowImage_->setContentMode(ui::ContentMode::ScaleAspectFit);
        addSubview(arrowImage_);
        activityView_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::Gray);
        activityView_->setFrame({47, h - 38, 20, 20});
        addSubview(activityView_);
    }
    // Comes last because it writes to the controls created above. No delegate is set yet, so the
    // date stays unknown and its label empty.
    setState(kNormal);
}

// Fractions are cut off, both of the seconds and of the units: 3599 seconds give 59 minutes, 3600
// give 1 hour and 86399 give 23 hours.
std::string QORRefreshTableHeaderView::getTimeString(double date) {
    double seconds = std::trunc(sys::Dates::now() - date);
    if (!(seconds >= 60)) return "刚刚";   // also a date in the future
    if (seconds < 3600) return std::to_string(long(seconds) / 60) + "分钟前";
    if (seconds < 86400) return std::to_string(long(seconds) / 3600) + "小时前";
    return sys::Dates::format(date, "yyyy/MM/dd hh:mm");
}

void QORRefreshTableHeaderView::refreshLastUpdatedDate() {
    std::optional<double> answer;
    if (auto delegate = delegate_.lock()) answer = delegate->qorRefreshTableHeaderDataSourceLastUpdated(*this);
    // Without an answer the label is cleared, but a date learned earlier remains in
    // `lastUpdateDate_`.
    if (!answer) {
        if (lastUpdatedLabel_) lastUpdatedLabel_->setText("");
        return;
    }
    lastUpdateDate_ = answer;
    // Kept for whoever reads it later; the strip itself never does.
    auto& defaults = sys::UserDefaults::standardUserDefaults();
    defaults.setString(kLastRefreshKey, lastUpdatedLabel_ ? lastUpdatedLabel_->text() : std::string());
    defaults.synchronize();
}

// The new state is stored even when the mode has no case for it; the controls are then left as
// they were. `state_` is assigned last, so a delegate asked for its date from here still sees the
// old state.
void QORRefreshTableHeaderView::setState(int state) {
    int previous = state_;
    if (mode_ == kFooter) {
        switch (state) {
        case kPulling: statusLabel_->setText("加载中..."); break;
        case kNormal:
            statusLabel_->setText("加载中...");
            activityView_->stopAnimating();
            break;
        case kLoading:
            statusLabel_->setText("加载中...");
            activityView_->startAnimating();
            break;
        case kNoMore:
            statusLabel_->setText("没有更多内容了");
            activityView_->stopAnimating();
            break;
        default: break;
        }
    } else {
        switch (state) {
        case kPulling:
            lastUpdatedLabel_->setText("最后更新: " + (lastUpdateDate_ ? getTimeString(*lastUpdateDate_) : std::string("刚刚")));
            statusLabel_->setText("释放立即更新");
            ui::animate(kArrowDuration, [this] { arrowImage_->setTransform(gfx::AffineTransform::identity()); });
            break;
        case kNormal: {
            auto halfTurn = gfx::AffineTransform::rotation(M_PI);
            // The turn is animated only when the user pulls back without letting go. After loading
            // the arrow is still hidden, so it is set directly before being shown.
            if (previous == kPulling) ui::animate(kArrowDuration, [this, halfTurn] { arrowImage_->setTransform(halfTurn); });
            else arrowImage_->setTransform(halfTurn);
            statusLabel_->setText("下拉刷新");
            activityView_->stopAnimating();
            arrowImage_->setHidden(false);
            // Asks only until a date is known; later dates come in when a load finishes.
            if (!lastUpdateDate_) refreshLastUpdatedDate();
            break;
        }
        case kLoading:
            statusLabel_->setText("正在刷新...");
            activityView_->startAnimating();
            arrowImage_->setHidden(true);
            break;
        default: break;
        }
    }
    state_ = state;
}

// A delegate that no longer exists counts as not loading.
bool QORRefreshTableHeaderView::delegateIsLoading() {
    auto delegate = delegate_.lock();
    return delegate && delegate->qorRefreshTableHeaderDataSourceIsLoading(*this);
}

void QORRefreshTableHeaderView::qorRefreshScrollViewDidScroll(ui::ScrollView& table) {
    double y = table.contentOffset().y;
    // While the header loads, its inset follows the offset between 0 and `kHeaderInset`: at -30 it
    // is 30, at -100 it is 60, and at 10 it is 0.
    if (state_ == kLoading) {
        double open = std::min(std::max(-y, 0.0), mode_ == kFooter ? kFooterReach : kHeaderInset);
        table.setContentInset(mode_ == kFooter ? gfx::EdgeInsets{0, 0, open, 0} : gfx::EdgeInsets{open, 0, 0, 0});
        return;
    }
    // Only a drag by the finger may change the state; movement after release passes without
    // effect.
    if (!table.isDragging()) return;
    bool loading = delegateIsLoading();
    if (mode_ == kFooter) {
        // How far the table's lower edge has passed the end of its content. Offset 500, height 400
        // and content 850 give 50, which is beyond `kFooterReach` and means pulling.
        double reach = y + table.frame().size.height - table.contentSize().height;
        if (state_ == kPulling && reach < kFooterReach && y > 0 && !loading) setState(kNormal);
        else if (state_ == kNormal && reach > kFooterReach && !loading) setState(kPulling);
        if (table.contentInset().bottom != 0) table.setContentInset({});
    } else {
        // Pulled to -70 the header switches to pulling, and back at -40 to normal. At exactly -65
        // neither branch applies, so the state does not flicker on the threshold.
        if (state_ == kPulling && y > kHeaderThreshold && y < 0 && !loading) setState(kNormal);
        else if (state_ == kNormal && y < kHeaderThreshold && !loading) setState(kPulling);
        if (table.contentInset().top != 0) table.setContentInset({});
    }
}

void QORRefreshTableHeaderView::qorRefreshScrollViewDidEndDragging(ui::ScrollView& table) {
    // Read before the delegate is told to refresh, since that call may itself start a load. The
    // decision to trigger rests on this answer and the offset, not on `state_`.
    bool loading = delegateIsLoading();
    double y = table.contentOffset().y;
    auto delegate = delegate_.lock();
    if (mode_ == kFooter) {
        if (y + table.frame().size.height > table.contentSize().height + kFooterReach && !loading) {
            if (delegate) delegate->qorRefreshTableHeaderDidTriggerRefresh(*this);
            // The delegate may have set `kNoMore` during the call above; that message must stay
            // and no inset be opened.
            if (state_ != kNoMore) {
                setState(kLoading);
                setInsets(table, {0, 0, kFooterReach, 0}, kOpenDuration);
            }
        }
    } else if (y <= kHeaderThreshold && !loading) {
        if (delegate) delegate->qorRefreshTableHeaderDidTriggerRefresh(*this);
        setState(kLoading);
        setInsets(table, {kHeaderInset, 0, 0, 0}, kOpenDuration);
    }
}

void QORRefreshTableHeaderView::qorRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& table) {
    if (mode_ == kFooter) {
        // Moves the footer below the content, or to the table's lower edge if the content is
        // shorter: with height 400 and content 250 it goes to 400. The table must therefore
        // already have its new content size.
        setFrame({0, std::max(table.frame().size.height, table.contentSize().height), table.frame().size.width,
                  table.bounds().size.height});
        setInsets(table, {}, kCloseDuration);
    } else {
        setInsets(table, {}, kCloseDuration);
        refreshLastUpdatedDate();
    }
    // Overwrites any state, `kNoMore` included, so an owner that wants to show `kNoMore` has to
    // set it after this method.
    setState(kNormal);
}

}  // namespace orv
