// The library screen in a window against the demo service over real HTTP, network pinned.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "support/ColoursDrawn.h"
#include "Service.h"
#include "app/library/ChannelListDistribute.h"
#include "app/library/ChannelListViewController.h"
#include "app/library/FilterDistribute.h"
#include "app/library/FilterHistoryManager.h"
#include "app/library/NewFilterViewController.h"
#include "app/library/UICustomImageView.h"
#include "app/library/UISubTableViewOfChannelList.h"
#include "app/library/VideoPlayerViewController.h"
#include "app/library/VideoSearchResultCell.h"
#include "app/library/VideoSearchResultItemEntity.h"
#include "app/service/ListPageSportTypeMediaEntity.h"
#include "app/service/ListPageTVTypeEntity.h"
#include "app/shell/QORRefreshTableHeaderView.h"
#include "app/shell/TivoraNavgationController.h"
#include "app/utility/TivPrompt.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "sys/Http.h"
#include "sys/Reachability.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/EventDispatcher.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/VideoSurfaceView.h"
#include "ui/Window.h"

namespace {

using namespace orv;

using testsupport::coloursDrawn;

// Puts the real screen in a key window against a demo service owned by the fixture and drives it
// by touches or direct calls, turning the main run loop until the lists settle. A test body starts
// with page 1 loaded, twenty rows. The reachability override, the settings, the main screen and
// the application object are shared by the whole process, so SetUp sets them before the window
// exists and TearDown puts back the override and the screen.
class LibraryScreenOverHttp : public ::testing::Test {
protected:
    void SetUp() override {
        sys::Reachability::setOverride(2);
        ui::Application::shared().reset();
        // The window takes its bounds from the main screen, so this must come first. Touch
        // positions in the tests are in points (320 by 568); at scale 2 that gives the 640 by 1136
        // pixels.
        ui::Screen::setMainScreen(std::make_shared<ui::Screen>(gfx::Size{320, 568}, 2, gfx::Size{640, 1136}));
        ASSERT_FALSE(service.start(0));
        // Both hosts are written before the screen is created and shown, so its first list request
        // already goes to the demo service.
        sys::Settings::shared().set("rest-host", service.restBase());
        sys::Settings::shared().set("list-host", service.listBase());
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        screen = std::make_shared<ChannelListViewController>();
        screen->setMediaType(0);
        screen->setTitle("TivoraOrvaline视频");
        navigation = TivoraNavgationController::initWithRootViewController(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // A fatal failure here makes gtest skip the test body but still run TearDown, so the tests
        // may count on twenty rows and a settled screen.
        ASSERT_TRUE(waitRows(20));
    }
    void TearDown() override {
        // The application keeps every window made visible; left there, the screen would go only
        // at exit, after the request road it cancels its requests on.
        ui::Application::shared().reset();
        window.reset();
        navigation.reset();
        screen.reset();
        // Gives work already queued on the loop a moment to run while the network is still pinned,
        // before the override and the screen go.
        sys::RunLoop::main().runUntil([] { return false; }, 0.05);
        sys::Reachability::setOverride(std::nullopt);
        ui::Screen::setMainScreen(nullptr);
    }
    bool until(const std::function<bool()>& pred, double seconds = 10) { return sys::RunLoop::main().runUntil(pred, seconds); }
    // This also holds before a load has begun, so a caller that has just started something pairs
    // it with a row count or a page number that tells the old state from the new.
    bool settled() { return !owner().isLoadingState() && owner().requestIDDir().empty(); }
    bool waitRows(size_t rows) {
        // The count must match exactly. If the array already has that many rows and nothing is
        // loading, the wait returns at once.
        return until([&] { return settled() && screen->mediaListArray().size() == rows; });
    }
    ChannelListDistribute& owner() { return *screen->distribute(); }
    // Arms a fault in the service by a blocking request, so it is in place when the call returns.
    // In the query, path picks the requests, delay, status and body say what happens to them, and
    // times how many are hit before the fault is spent. A failed ASSERT here leaves only this
    // helper, not the calling test.
    void arm(const std::string& query) {
        sys::HttpRequest request;
        request.url = service.restBase() + "/demo/fault?" + query;
        ASSERT_EQ(sys::Http::shared().perform(request).status, 200);
    }
    // Builds the item onClickCell takes from a list row. Just the id and the play document's
    // address are filled in; the other fields keep their defaults.
    std::shared_ptr<VideoSearchResultItemEntity> rowItem(const ListPageSportTypeMediaEntity& v) {
        auto item = std::make_shared<VideoSearchResultItemEntity>();
        item->setMid(v.mid());
        item->setMpurl(v.mpurl());
        return item;
    }
    // Looked up afresh on each call and null when nothing, or some other controller, is presented.
    // Tests call it again after turning the loop, because the player can close in between.
    VideoPlayerViewController* player() { return dynamic_cast<VideoPlayerViewController*>(navigation->presentedViewController()); }
    static void spin(double seconds) {
        // The predicate is never true, so the loop runs for the full time given.
        sys::RunLoop::main().runUntil([] { return false; }, seconds);
    }
    // A finger on the window, at a point of one of its views.
    gfx::Point onWindow(const ui::View& view, gfx::Point point) { return view.convertPoint(point, window.get()); }
    void tap(gfx::Point at) {
        ui::EventDispatcher finger(window);
        finger.touchDown(1, at);
        spin(0.05);
        finger.touchUp(1, at);
        spin(0.05);
    }
    // Twelve moves 16 ms apart, about 0.2 s in all, with the last one exactly on the end point.
    // From y 400 to y 60 the first move lands near 371.7 and the twelfth on 60. The loop is not
    // turned after the finger lifts, so a caller sees the state the release itself left.
    void drag(gfx::Point from, gfx::Point to) {
        ui::EventDispatcher finger(window);
        finger.touchDown(1, from);
        for (int i = 1; i <= 12; ++i) {
            spin(0.016);
            finger.touchMoved(1, {from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12});
        }
        finger.touchUp(1, to);
    }
    // The table scrolled to its end, then dragged up well past it.
    void pullUp() {
        auto& table = *screen->listTable();
        table.layoutIfNeeded();
        // Content shorter than the table would give a negative offset, hence the floor of 0. The
        // layout pass before it brings the content height up to date with rows just loaded.
        table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height())});
        // The points are in the table's scrolled coordinates, so adding the offset cancels it out:
        // the finger goes from 400 to 60 points below the table's top edge, 340 points upward.
        drag(onWindow(table, {160, table.contentOffset().y + 400}), onWindow(table, {160, table.contentOffset().y + 60}));
    }
    QORRefreshTableHeaderView& footer() {
        return *screen->refreshBottomDict().at(screen->listTable()->tag()).refreshHeaderView;
    }

    demo::Service service;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ChannelListViewController> screen;
    std::shared_ptr<TivoraNavgationController> navigation;
};

TEST_F(LibraryScreenOverHttp, TheFirstShowingPagesToTheEndAndEachOrderSortsFromTheTop) {
    auto* label = static_cast<ui::Label*>(screen->topView()->viewWithTag(ChannelListViewController::kOrderLabelTag));
    EXPECT_EQ(label->text(), "最多播放");
    EXPECT_TRUE(until([&] { return screen->loadingHUD()->hidden(); }, 2));
    auto& table = *screen->listTable();
    EXPECT_TRUE(until([&] {
        auto cells = table.visibleCells();
        // all_of is true for an empty range, so without the check for cells the wait would end
        // before a row had been laid out.
        return !cells.empty() && std::all_of(cells.begin(), cells.end(), [](const auto& cell) {
            auto* row = dynamic_cast<VideoSearchResultCell*>(cell.get());
            return row && row->postImgView().isCached();
        });
    })) << "every row on screen shows its poster";

    // Drags past the end load the next page until the last one.
    while (screen->mediaListArray().size() < 64) {
        // With pages of twenty the count goes 20, 40, 60 and then 64, the last page bringing just
        // four rows.
        const size_t before = screen->mediaListArray().size();
        // The 0.4 s delay holds this one page request open, so the footer can still be read in its
        // loading state right after the drag.
        arm("path=/list/video/&delay=0.4&times=1");
        pullUp();
        EXPECT_EQ(footer().state(), QORRefreshTableHeaderView::kLoading) << before;
        EXPECT_EQ(footer().statusLabel().text(), "加载中...") << before;
        ASSERT_TRUE(until([&] { return settled() && screen->mediaListArray().size() > before; })) << before;
        ASSERT_LT(before, 64u);
    }
    EXPECT_EQ(screen->mediaListArray().size(), 64u);
    // One more pull with all 64 rows present must leave the footer in its end state and start no
    // load.
    pullUp();
    spin(0.5);
    EXPECT_EQ(footer().state(), QORRefreshTableHeaderView::kNoMore);
    EXPECT_EQ(footer().statusLabel().text(), "没有更多内容了");
    EXPECT_FALSE(owner().isLoadingState()) << "nothing was sent";

    // Each order from the drop-down, by touch: sorted, and from the top.
    using Row = std::shared_ptr<ListPageSportTypeMediaEntity>;
    auto number = [](const std::optional<std::string>& t) { return std::stoll(t.value_or("0")); };
    // Indexed by the order's row in the drop-down: 0 compares play counts, 1 compares rtime as
    // text, 2 compares lengths. The comparisons run from high to low and let equal neighbours
    // pass. A missing number counts as 0 and a missing rtime as empty text.
    const std::function<bool(const Row&, const Row&)> inOrder[] = {
        [&](const Row& a, const Row& b) { return number(a->playnum()) >= number(b->playnum()); },
        [&](const Row& a, const Row& b) { return a->rtime().value_or("") >= b->rtime().value_or(""); },
        [&](const Row& a, const Row& b) { return number(a->timelength()) >= number(b->timelength()); },
    };
    auto* orderButton = screen->topView()->viewWithTag(ChannelListViewController::kOrderButtonTag);
    // The screen starts in order 0, so going 2, 1, 0 makes each pick a real change and ends where
    // it began.
    for (int order : {2, 1, 0}) {
        // Scrolls away from the top first; otherwise the later check for offset 0 would prove
        // nothing.
        table.setContentOffset({0, 900});
        tap(onWindow(*orderButton, {80, 17}));
        spin(0.6);
        ASSERT_FALSE(screen->subTable_order()->hidden()) << order;
        auto& list = screen->subTable_order()->subTableView();
        // Rows are taken as 41 points high and tapped in the middle: order 2 at y 102.5, order 1
        // at 61.5, order 0 at 20.5.
        tap(onWindow(list, {80, order * 41 + 20.5}));
        ASSERT_TRUE(waitRows(20)) << order;
        EXPECT_EQ(table.contentOffset().y, 0) << order;
        EXPECT_EQ(label->text(), (*owner().orderStrArray())[size_t(order)]);
        const auto& rows = screen->mediaListArray();
        for (size_t i = 1; i < rows.size(); ++i) EXPECT_TRUE(inOrder[order](rows[i - 1], rows[i])) << order << " row " << i;
        spin(0.6);
        EXPECT_TRUE(screen->subTable_order()->hidden()) << order;
    }
}

TEST_F(LibraryScreenOverHttp, ThePanelNarrowsTitlesAndRecordsAndANewScreenAppliesTheEntry) {
    screen->rightBarButtonPressed();
    auto panel = screen->filterController();
    ASSERT_TRUE(panel);
    // The panel loads through a distribute object of its own, which settled() does not look at, so
    // its requests are awaited separately before a row is picked.
    ASSERT_TRUE(until([&] { return panel->filterDistribute()->requestIDDir().empty() && panel->dataEntity(); }));
    panel->tableViewDidSelectRowAtIndexPath(panel->tableRight(), ui::IndexPath::forRow(1, 0));   // 足球
    ASSERT_TRUE(waitRows(10));
    screen->rightBarButtonPressed();
    EXPECT_EQ(screen->title(), "最多播放/足球");
    auto& history = *FilterHistoryManager::sharedInstance();
    // The title joins the order and the sport with a slash, and the same text must be the newest
    // history entry. The history is a shared object, which is how the second screen below can find
    // it.
    EXPECT_EQ(history.GetFilterTitleByIndex(0), "最多播放/足球");

    // 网球 with 本地 lists nothing, cleanly.
    screen->filterChanged(std::make_shared<FilterDict>(FilterDict{{"cate", "tennis"}, {"region", "domestic"}}));
    ASSERT_TRUE(waitRows(0));
    EXPECT_EQ(screen->listTable()->numberOfRowsInSection(0), 0);

    // A new screen picks the recorded entry from its history drop-down.
    screen = std::make_shared<ChannelListViewController>();
    screen->setTitle("TivoraOrvaline视频");
    navigation = TivoraNavgationController::initWithRootViewController(screen);
    window->setRootViewController(navigation);
    // The new screen starts unfiltered with twenty rows, so the ten rows after the pick can only
    // come from the recorded entry.
    ASSERT_TRUE(waitRows(20));
    screen->topButtonLeftTouchUpInside();
    // The tennis filter was applied without going through the panel and must not have pushed the
    // football entry from the front.
    EXPECT_EQ(screen->subTable_histrory()->showListArray().front(), "最多播放/足球");
    screen->tableViewDidSelect(0, *screen->subTable_histrory());
    ASSERT_TRUE(waitRows(10));
    EXPECT_EQ(screen->title(), "最多播放/足球");
}

TEST_F(LibraryScreenOverHttp, BothDocumentFormsPlayAndDoneBringsTheLibraryBack) {
    // One row is kept for each form of play document. A first address with a size above 0 marks
    // the list form, otherwise the row counts as the playlist form. Later rows overwrite earlier
    // ones, and the shared pointers keep the two entities alive when the sort below replaces the
    // list.
    std::shared_ptr<ListPageSportTypeMediaEntity> list, playlist;
    for (const auto& v : screen->mediaListArray()) {
        sys::HttpRequest request;
        request.url = v->mpurl().value_or("");
        auto form = ChannelListViewController::parsePlayOrDownloadUrls(sys::Http::shared().perform(request).text);
        ASSERT_TRUE(form && !form->empty());
        (form->front().size > 0 ? list : playlist) = v;
    }
    ASSERT_TRUE(list && playlist);
    auto* label = static_cast<ui::Label*>(screen->topView()->viewWithTag(ChannelListViewController::kOrderLabelTag));
    for (const auto& v : {list, playlist}) {
        const std::string mid = v->mid().value_or("");
        screen->tableViewDidSelect(2, *screen->subTable_order());   // sorted by length: the return resets it
        ASSERT_TRUE(waitRows(20)) << mid;
        screen->loadNavigationBarTitleButton("最多播放/足球");   // as a pick leaves it
        screen->onClickCell(rowItem(*v));
        ASSERT_TRUE(player()) << mid;
        EXPECT_TRUE(ui::isLandscape(player()->interfaceOrientation())) << mid;
        // player() is tested again inside the predicate and the message, since a player that fails
        // may already have been dismissed, and reading its movie player would then go through
        // null.
        ASSERT_TRUE(until([&] { return player() && player()->moviePlayer()->surface().frameCount() > 2; }, 15))
            << mid << ": " << (player() ? player()->moviePlayer()->lastError() : "closed");
        // A rising frame count alone would also be met by empty frames, so the picture must hold
        // more than eight colours.
        EXPECT_GT(coloursDrawn(player()->moviePlayer()->surface()), 8u) << mid << ": the drawn frame is blank";
        player()->moviePlayer()->exitFullscreen();
        // Leaving full screen has to close the player, reload page 1 and put the order label back.
        // The length order and the football title set above make each of those resets visible.
        ASSERT_TRUE(until([&] { return !player() && settled() && screen->mediaListArray().size() == 20 && label->text() == "最多播放"; }))
            << mid;
        EXPECT_EQ(screen->title(), "TivoraOrvaline视频");
        EXPECT_EQ(screen->interfaceOrientation(), ui::InterfaceOrientation::Portrait);
    }

    // An address the player refuses finishes while it is being presented.
    screen->playVideo(std::string("ftp://127.0.0.1/clip.mp4"));
    // No check that a player was ever up: it may be gone before the first look. What counts is
    // that the list is back and both orientations are portrait again.
    ASSERT_TRUE(until([&] { return !player() && settled() && screen->mediaListArray().size() == 20; }));
    EXPECT_EQ(screen->interfaceOrientation(), ui::InterfaceOrientation::Portrait);
    EXPECT_EQ(ui::Application::shared().statusBarOrientation(), ui::InterfaceOrientation::Portrait);
}

TEST_F(LibraryScreenOverHttp, FaultsLeaveTheScreenUsable) {
    // A 404 play document presents nothing.
    const auto& first = screen->mediaListArray().front();
    arm("path=/play/" + first->mid().value_or("") + ".json&status=404&body=gone&times=1");
    screen->onClickCell(rowItem(*first));
    // Checked without turning the loop, because the play document is fetched inside the click.
    EXPECT_FALSE(player());
    // An error status with a valid document is still read: only transport failures count.
    arm("path=/play/" + first->mid().value_or("") + ".json&status=500&times=1");
    EXPECT_TRUE(ChannelListViewController::getPlayingURLStringWithMpurlString(first->mpurl()));

    // A document slower than the (scaled) time-out gives no address.
    arm("path=/play/" + first->mid().value_or("") + ".json&delay=1&times=1");
    const double scale = sys::Http::timeoutScale();
    sys::Http::setTimeoutScale(0.03);   // ten seconds become 0.3
    EXPECT_FALSE(ChannelListViewController::getPlayingURLStringWithMpurlString(first->mpurl()));
    // The scale holds for the whole process, so it is put back straight after the one call that
    // needs it. The 1 s delay is well past the shortened 0.3 s, and the next call gets the full
    // time again.
    sys::Http::setTimeoutScale(scale);
    EXPECT_TRUE(ChannelListViewController::getPlayingURLStringWithMpurlString(first->mpurl())) << "the fault was spent";

    // The list failing hides the indicator and keeps the rows.
    arm("path=/list/video/&status=500&body=x&times=1");
    // Shown by hand, so that finding it hidden afterwards is the work of the failure path.
    screen->loadingHUD()->show(false);
    owner().getFirstPageData();
    ASSERT_TRUE(until([&] { return settled(); }));
    EXPECT_EQ(screen->mediaListArray().size(), 20u);
    EXPECT_TRUE(until([&] { return screen->loadingHUD()->hidden(); }, 2));

    // The failed page 1 stepped the counter back: the next page asked for is page 1 again.
    owner().getNextPageData();
    ASSERT_TRUE(until([&] { return settled() && owner().currentPage() == 1; }));
    owner().getNextPageData();
    // Forty rows here also show that the retried page 1 replaced the old rows instead of adding to
    // them.
    ASSERT_TRUE(waitRows(40));

    // The definitions failing after paging: the toast, then page 1.
    arm("path=/list/video/tags&status=500&body=x&times=1");
    screen->viewWillAppear(false);
    // The screen stands at page 2 with forty rows before this, so page 1 with twenty rows cannot
    // be met by the old state.
    ASSERT_TRUE(until([&] { return settled() && owner().currentPage() == 1 && screen->mediaListArray().size() == 20; }))
        << owner().currentPage() << " " << screen->mediaListArray().size() << " " << settled();
    ASSERT_FALSE(TivPrompt::sharedInstance()->promptWaitingList().empty());
    EXPECT_EQ(TivPrompt::sharedInstance()->promptWaitingList().back().subInfo, "数据加载失败，请稍候重试");
}

TEST_F(LibraryScreenOverHttp, NothingReachesAReleasedScreen) {
    // Leaves several kinds of late work pending at once (two delayed requests, a closing panel, a
    // pull-down hook and an animation), then frees the screen under them.
    arm("path=/list/video/tags&delay=0.5&times=2");
    screen->rightBarButtonPressed();        // a panel request in flight
    ASSERT_TRUE(screen->filterController());
    spin(0.1);
    screen->rightBarButtonPressed();        // closing: the panel leaves its host 0.3 s later
    auto& table = *screen->listTable();
    drag(onWindow(table, {160, 100}), onWindow(table, {160, 400}));   // a pull-down: its hook runs 0.2 s later
    arm("path=/list/video/&delay=0.5&times=1");
    owner().getNextPageData();              // a page in flight
    screen->topButtonRightTouchUpInside();  // a drop-down animating
    std::weak_ptr<ChannelListViewController> gone = screen;
    // The application still holds the window, so taking the controller out of it, and not just
    // dropping the fixture's pointers, is what lets the screen go.
    window->setRootViewController(nullptr);
    window.reset();
    navigation.reset();
    screen.reset();
    // Any request, timer or animation holding the screen by a strong pointer would keep this from
    // expiring.
    EXPECT_TRUE(gone.expired());
    // One second outlasts the 0.2, 0.3 and 0.5 s delays above, so the late callbacks come due with
    // the screen already gone.
    sys::RunLoop::main().runUntil([] { return false; }, 1.0);
}

}  // namespace
