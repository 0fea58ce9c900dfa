// The pull-to-refresh strip: its states, texts and the insets it holds open.
#include "RefreshSupport.h"

#include "app/shell/QORRefreshTableHeaderView.h"
#include "sys/Dates.h"
#include "sys/UserDefaults.h"
#include "ui/ActivityIndicator.h"
#include "ui/Label.h"

namespace {

using namespace orv;
using View = QORRefreshTableHeaderView;

// Gives the strip scripted answers: whether the data source is loading and when it last updated.
// It also counts the refreshes the strip asks for.
class Delegate : public QORRefreshTableHeaderDelegate {
public:
    void qorRefreshTableHeaderDidTriggerRefresh(View&) override { ++triggered; }
    bool qorRefreshTableHeaderDataSourceIsLoading(View&) override { return loading; }
    std::optional<double> qorRefreshTableHeaderDataSourceLastUpdated(View&) override { return lastUpdated; }
    int triggered = 0;
    bool loading = false;
    std::optional<double> lastUpdated;
};

class RefreshHeaderViewTest : public refresh::RefreshTest {
protected:
    // Mode 0 builds a header and mode 1 a footer. Both start from the same frame above the
    // content, so a footer has to find its own place later.
    std::shared_ptr<View> strip(int mode) {
        auto v = View::initWithFrame({0, -480, 320, 480}, mode);
        v->setDelegate(delegate);
        table->addSubview(v);
        return v;
    }
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

// Each case sets a state, scrolls to an offset and, if asked, releases there. State, text and
// trigger count are checked at once, but the inset and the spinner only after the opening time.
TEST_F(RefreshHeaderViewTest, DragsAndReleasesMoveThroughTheStates) {
    struct Case {
        const char* name;
        int mode;
        int state;          // set before the drag
        double offset;
        bool loading;
        bool release;       // else only a scroll
        int stateAfter;
        const char* text;
        gfx::EdgeInsets inset;
        int triggered;
    };
    // The furthest resting offset is 520, so this is 565, 45 points past the end. The short case
    // uses 563, or 43 past, and must not trigger.
    const double pastEnd = 1000 - 480 + 45;
    // The header's limit lies between -64, which stays normal, and -65, which loads. While
    // loading, the top inset follows the pull but stops at 60: -30 gives 30 and -90 gives 60. A
    // footer with no more content still calls its delegate on release but keeps its state and
    // opens no inset.
    const Case cases[] = {
        {"header released at -64", 0, View::kNormal, -64, false, true, View::kNormal, "下拉刷新", {}, 0},
        {"header released at -65", 0, View::kNormal, -65, false, true, View::kLoading, "正在刷新...", {60, 0, 0, 0}, 1},
        {"header pulled to -70", 0, View::kNormal, -70, false, false, View::kPulling, "释放立即更新", {}, 0},
        {"header pushed back to -40", 0, View::kPulling, -40, false, false, View::kNormal, "下拉刷新", {}, 0},
        {"header at -70 while loading", 0, View::kNormal, -70, true, true, View::kNormal, "下拉刷新", {}, 0},
        {"header loading at -30", 0, View::kLoading, -30, false, false, View::kLoading, "正在刷新...", {30, 0, 0, 0}, 0},
        {"header loading at -90", 0, View::kLoading, -90, false, false, View::kLoading, "正在刷新...", {60, 0, 0, 0}, 0},
        {"footer pulled past the end", 1, View::kNormal, pastEnd, false, false, View::kPulling, "加载中...", {}, 0},
        {"footer released past the end", 1, View::kNormal, pastEnd, false, true, View::kLoading, "加载中...", {0, 0, 44, 0}, 1},
        {"footer short of the end", 1, View::kNormal, pastEnd - 2, false, true, View::kNormal, "加载中...", {}, 0},
        {"footer with no more", 1, View::kNoMore, pastEnd, false, true, View::kNoMore, "没有更多内容了", {}, 1},
    };
    for (const auto& c : cases) {
        // The cases share one table, so an inset left by the previous case would spoil the next
        // check.
        table->setContentInset({});
        auto v = strip(c.mode);
        v->setState(c.state);
        delegate->triggered = 0;
        delegate->loading = c.loading;
        hold();
        table->setContentOffset({0, c.offset});
        v->qorRefreshScrollViewDidScroll(*table);
        if (c.release) v->qorRefreshScrollViewDidEndDragging(*table);
        EXPECT_EQ(v->state(), c.stateAfter) << c.name;
        EXPECT_EQ(v->statusLabel().text(), c.text) << c.name;
        EXPECT_EQ(delegate->triggered, c.triggered) << c.name;
        // The inset is compared only after the opening time has passed on the manual clock.
        advance(View::kOpenDuration);
        EXPECT_EQ(table->contentInset(), c.inset) << c.name;
        EXPECT_EQ(v->activityView().isAnimating(), c.stateAfter == View::kLoading) << c.name;
        // The touch must end before the next case can call hold() again, and three seconds let the
        // table settle. Removing the strip then leaves the table to the next one.
        dispatcher->touchUp(1, {160, 245}, clock->now());
        advance(3);
        v->removeFromSuperview();
    }
}

TEST_F(RefreshHeaderViewTest, FinishingClosesTheInsetAndReturnsToNormal) {
    auto header = strip(0);
    // 150 seconds is two and a half minutes, and the text counts whole minutes, so it reads as two
    // minutes ago. The finish takes this date from the delegate, as the check on lastUpdateDate
    // shows.
    delegate->lastUpdated = sys::Dates::now() - 150;
    header->setState(View::kLoading);
    table->setContentInset({60, 0, 0, 0});
    header->qorRefreshScrollViewDataSourceDidFinishedLoading(*table);
    EXPECT_EQ(header->state(), View::kNormal);
    EXPECT_EQ(header->lastUpdateDate(), delegate->lastUpdated);
    advance(View::kCloseDuration);
    EXPECT_EQ(table->contentInset(), gfx::EdgeInsets{});
    header->setState(View::kPulling);
    EXPECT_EQ(header->lastUpdatedLabel()->text(), "最后更新: 2分钟前");
    // After this call the same text is found in the user defaults, under the key the view names.
    header->refreshLastUpdatedDate();
    EXPECT_EQ(sys::UserDefaults::standardUserDefaults().string(View::kLastRefreshKey), "最后更新: 2分钟前");

    auto footer = strip(1);
    // The table is 40 points past its end when the footer finishes. The footer must then sit at y
    // 1000, directly below the content, and not at the frame it was built with.
    table->setContentOffset({0, 560});
    footer->setState(View::kLoading);
    footer->qorRefreshScrollViewDataSourceDidFinishedLoading(*table);
    EXPECT_EQ(footer->frame(), (gfx::Rect{0, 1000, 320, 480}));
    EXPECT_EQ(footer->state(), View::kNormal);
}

// Both the time source and the offset are shared by the whole process, so they are fixed here and
// put back at the end for the tests that follow.
TEST(RefreshTimeTextTest, RelativeTimesAndDates) {
    const double now = 1'800'000'000;   // 2027-01-15 08:00:00 UTC
    sys::Dates::setNowSource([now] { return now; });
    sys::Dates::setUtcOffset(8 * 3600);
    struct Case {
        double ago;
        const char* text;
    };
    // The minute text starts at 60 seconds exactly. 90000 seconds is 25 hours, which gives 15:00
    // on 14 January at +8 hours, written as 03:00 on a twelve-hour clock. A time 600 seconds in
    // the future reads as just now.
    const Case cases[] = {{30, "刚刚"}, {59, "刚刚"}, {60, "1分钟前"}, {150, "2分钟前"}, {7200, "2小时前"},
                          {90000, "2027/01/14 03:00"}, {-600, "刚刚"}};
    for (const auto& c : cases) EXPECT_EQ(View::getTimeString(now - c.ago), c.text) << c.ago;
    sys::Dates::setNowSource({});
    sys::Dates::useLocalTimeZone();
}

}  // namespace
