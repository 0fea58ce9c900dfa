// The library screen in a window against the demo service over real HTTP, network pinned.
#include <gtest/gtest.h>

#include "Service.h"
#include "app/library/ChannelListDistribute.h"
#include "app/library/ChannelListViewController.h"
#include "app/library/FilterDistribute.h"
#include "app/library/FilterHistoryManager.h"
#include "app/library/NewFilterViewController.h"
#include "app/library/UISubTableViewOfChannelList.h"
#include "app/library/VideoPlayerViewController.h"
#include "app/library/VideoSearchResultItemEntity.h"
#include "app/service/ListPageSportTypeMediaEntity.h"
#include "app/service/ListPageTVTypeEntity.h"
#include "app/shell/TivoraNavgationController.h"
#include "app/utility/TivPrompt.h"
#include "sys/Http.h"
#include "sys/Reachability.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace {

using namespace orv;

class LibraryScreenOverHttp : public ::testing::Test {
protected:
    void SetUp() override {
        sys::Reachability::setOverride(2);
        ui::Application::shared().reset();
        ui::Screen::setMainScreen(std::make_shared<ui::Screen>(gfx::Size{320, 568}, 2, gfx::Size{640, 1136}));
        ASSERT_FALSE(service.start(0));
        sys::Settings::shared().set("rest-host", service.restBase());
        sys::Settings::shared().set("list-host", service.listBase());
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        screen = std::make_shared<ChannelListViewController>();
        screen->setMediaType(0);
        screen->setTitle("TivoraOrvaline视频");
        navigation = TivoraNavgationController::initWithRootViewController(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        ASSERT_TRUE(waitRows(20));
    }
    void TearDown() override {
        window.reset();
        navigation.reset();
        screen.reset();
        sys::RunLoop::main().runUntil([] { return false; }, 0.05);
        sys::Reachability::setOverride(std::nullopt);
        ui::Screen::setMainScreen(nullptr);
    }
    bool until(const std::function<bool()>& pred, double seconds = 10) { return sys::RunLoop::main().runUntil(pred, seconds); }
    bool settled() { return !owner().isLoadingState() && owner().requestIDDir().empty(); }
    bool waitRows(size_t rows) {
        return until([&] { return settled() && screen->mediaListArray().size() == rows; });
    }
    ChannelListDistribute& owner() { return *screen->distribute(); }
    void arm(const std::string& query) {
        sys::HttpRequest request;
        request.url = service.restBase() + "/demo/fault?" + query;
        ASSERT_EQ(sys::Http::shared().perform(request).status, 200);
    }
    std::shared_ptr<VideoSearchResultItemEntity> rowItem(const ListPageSportTypeMediaEntity& v) {
        auto item = std::make_shared<VideoSearchResultItemEntity>();
        item->setMid(v.mid());
        item->setMpurl(v.mpurl());
        return item;
    }
    VideoPlayerViewController* player() { return dynamic_cast<VideoPlayerViewController*>(navigation->presentedViewController()); }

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
    while (screen->shouldReloadMore(table) && screen->mediaListArray().size() < 64) {
        size_t before = screen->mediaListArray().size();
        screen->reloadTableViewDataSourcePullup(table);
        ASSERT_TRUE(until([&] { return settled() && screen->mediaListArray().size() > before; }));
    }
    EXPECT_EQ(screen->mediaListArray().size(), 64u);
    EXPECT_FALSE(screen->shouldReloadMore(table));

    table.setContentOffset({0, 900});
    for (int order : {2, 1, 0}) {
        screen->tableViewDidSelect(order, *screen->subTable_order());
        ASSERT_TRUE(waitRows(20)) << order;
        EXPECT_EQ(table.contentOffset().y, 0) << order;
        EXPECT_EQ(label->text(), (*owner().orderStrArray())[size_t(order)]);
        table.setContentOffset({0, 900});
    }
    auto number = [](const std::optional<std::string>& t) { return std::stoll(t.value_or("0")); };
    const auto& rows = screen->mediaListArray();
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(number(rows[i - 1]->playnum()), number(rows[i]->playnum()));
}

TEST_F(LibraryScreenOverHttp, ThePanelNarrowsTitlesAndRecordsAndANewScreenAppliesTheEntry) {
    screen->rightBarButtonPressed();
    auto panel = screen->filterController();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(until([&] { return panel->filterDistribute()->requestIDDir().empty() && panel->dataEntity(); }));
    panel->tableViewDidSelectRowAtIndexPath(panel->tableRight(), ui::IndexPath::forRow(1, 0));   // 足球
    ASSERT_TRUE(waitRows(10));
    screen->rightBarButtonPressed();
    EXPECT_EQ(screen->title(), "最多播放/足球");
    auto& history = *FilterHistoryManager::sharedInstance();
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
    ASSERT_TRUE(waitRows(20));
    screen->topButtonLeftTouchUpInside();
    EXPECT_EQ(screen->subTable_histrory()->showListArray().front(), "最多播放/足球");
    screen->tableViewDidSelect(0, *screen->subTable_histrory());
    ASSERT_TRUE(waitRows(10));
    EXPECT_EQ(screen->title(), "最多播放/足球");
}

TEST_F(LibraryScreenOverHttp, BothDocumentFormsPlayAndDoneBringsTheLibraryBack) {
    std::shared_ptr<ListPageSportTypeMediaEntity> list, playlist;
    for (const auto& v : screen->mediaListArray()) {
        auto form = ChannelListViewController::parsePlayOrDownloadUrls(
            sys::Http::shared().perform(sys::HttpRequest{.url = v->mpurl().value_or("")}).text);
        ASSERT_TRUE(form && !form->empty());
        (form->front().size > 0 ? list : playlist) = v;
    }
    ASSERT_TRUE(list && playlist);
    for (const auto& v : {list, playlist}) {
        screen->loadNavigationBarTitleButton("最多播放/足球");   // as a pick leaves it
        screen->onClickCell(rowItem(*v));
        ASSERT_TRUE(player()) << v->mid().value_or("");
        EXPECT_TRUE(ui::isLandscape(player()->preferredInterfaceOrientationForPresentation()));
        ASSERT_TRUE(until([&] { return player() && player()->moviePlayer()->playbackState() == ui::MoviePlayer::PlaybackState::Playing; }));
        player()->moviePlayer()->exitFullscreen();
        ASSERT_TRUE(until([&] { return !player() && settled() && screen->mediaListArray().size() == 20; }));
        EXPECT_EQ(screen->title(), "TivoraOrvaline视频");
        EXPECT_EQ(screen->interfaceOrientation(), ui::InterfaceOrientation::Portrait);
    }
}

TEST_F(LibraryScreenOverHttp, FaultsLeaveTheScreenUsable) {
    // A 404 play document presents nothing.
    const auto& first = screen->mediaListArray().front();
    arm("path=/play/" + first->mid().value_or("") + ".json&status=404&body=gone&times=1");
    screen->onClickCell(rowItem(*first));
    EXPECT_FALSE(player());
    // An error status with a valid document is still read: only transport failures count.
    arm("path=/play/" + first->mid().value_or("") + ".json&status=500&times=1");
    EXPECT_TRUE(ChannelListViewController::getPlayingURLStringWithMpurlString(first->mpurl()));

    // The list failing hides the indicator and keeps the rows.
    arm("path=/list/video/&status=500&body=x&times=1");
    owner().getFirstPageData();
    ASSERT_TRUE(until([&] { return settled(); }));
    EXPECT_EQ(screen->mediaListArray().size(), 20u);

    // The failed page 1 stepped the counter back: the next page asked for is page 1 again.
    owner().getNextPageData();
    ASSERT_TRUE(until([&] { return settled() && owner().currentPage() == 1; }));
    owner().getNextPageData();
    ASSERT_TRUE(waitRows(40));

    // The definitions failing after paging: the toast, then page 1.
    arm("path=/list/video/tags&status=500&body=x&times=1");
    screen->viewWillAppear(false);
    ASSERT_TRUE(until([&] { return settled() && owner().currentPage() == 1 && screen->mediaListArray().size() == 20; }))
        << owner().currentPage() << " " << screen->mediaListArray().size() << " " << settled();
    ASSERT_FALSE(TivPrompt::sharedInstance()->promptWaitingList().empty());
    EXPECT_EQ(TivPrompt::sharedInstance()->promptWaitingList().back().subInfo, "数据加载失败，请稍候重试");
}

TEST_F(LibraryScreenOverHttp, NothingReachesAReleasedScreen) {
    arm("path=/list/video/&delay=0.5&times=1");
    owner().getNextPageData();
    screen->rightBarButtonPressed();        // a panel request in flight
    screen->topButtonRightTouchUpInside();  // a drop-down animating
    std::weak_ptr<ChannelListViewController> gone = screen;
    window->setRootViewController(nullptr);
    window.reset();
    navigation.reset();
    screen.reset();
    EXPECT_TRUE(gone.expired());
    sys::RunLoop::main().runUntil([] { return false; }, 1.0);
}

}  // namespace
