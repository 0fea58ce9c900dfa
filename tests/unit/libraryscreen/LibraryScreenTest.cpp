// The library screen fed results by hand: what each result does, the picks, titles and paging.
#include "LibraryScreenFixture.h"

#include "app/library/FilterCondition.h"
#include "app/library/FilterHistoryItem.h"
#include "app/library/FilterHistoryManager.h"
#include "app/library/UISubTableViewOfChannelList.h"
#include "app/shell/QORRefreshTableHeaderView.h"
#include "app/utility/FilePath.h"
#include "app/utility/TivPrompt.h"
#include "sys/Files.h"
#include "sys/Reachability.h"
#include "sys/Resources.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/NavigationItem.h"

namespace {

using namespace libraryscreen;
using namespace orv;

TEST_F(LibraryScreenTest, ResultsReachTheTableAndTheCurrentCondition) {
    ASSERT_TRUE(screen->isViewLoaded());
    EXPECT_TRUE(owner().requestIDDir().count(8)) << "the showing asked for the definitions";
    EXPECT_FALSE(screen->loadingHUD()->hidden());
    answer();
    EXPECT_EQ(screen->mediaListArray().size(), 20u);
    EXPECT_EQ(screen->listTable()->numberOfRowsInSection(0), 20);
    EXPECT_EQ(FilterCondition::shareInstance().filterDic(), owner().dicFilerCondition()) << "the same map";
    EXPECT_EQ(screen->subTable_order()->showListArray(), (std::vector<std::string>{"最多播放", "最新发布", "时长"}));
    auto* label = static_cast<ui::Label*>(screen->topView()->viewWithTag(ChannelListViewController::kOrderLabelTag));
    EXPECT_EQ(label->text(), "最多播放");
    EXPECT_EQ(screen->title(), "TivoraOrvaline视频");

    // A failed list keeps the rows; a failed definitions answer toasts and still asks for page 1.
    owner().RequestFinish(result(9, 1));
    EXPECT_EQ(screen->mediaListArray().size(), 20u);
    EXPECT_EQ(owner().currentPage(), 0);
    owner().RequestFinish(result(8, 1));
    EXPECT_EQ(owner().currentPage(), 1) << "not the stepped-back 0";
    ASSERT_FALSE(TivPrompt::sharedInstance()->promptWaitingList().empty());
    EXPECT_EQ(TivPrompt::sharedInstance()->promptWaitingList().back().subInfo, "数据加载失败，请稍候重试");

    // A record-less definitions answer also leads to page 1, and a cancellation does nothing.
    owner().getNextPageData();
    owner().RequestFinish(result(8, 0, nullptr));
    EXPECT_EQ(owner().currentPage(), 1);
    owner().RequestFinish(result(9, 2));
    EXPECT_EQ(screen->mediaListArray().size(), 20u);
}

TEST_F(LibraryScreenTest, TitlesAndTheAllDefaultTestFollowTheDefinitions) {
    answer();
    struct Case {
        FilterDict condition;
        bool allDefault;
        const char* title;
    };
    const Case cases[] = {
        {{{"cate", "total"}, {"region", "all"}, {"order", "pl"}}, true, "最多播放"},
        {{{"cate", "football"}, {"region", "all"}, {"order", "pl"}}, false, "最多播放/足球"},
        {{{"cate", "football"}, {"region", "local"}, {"order", "rt"}}, false, "最新发布/足球/本地/最多播放"},
        {{{"cate", "nothing"}, {"order", "pl"}}, true, "最多播放"},
        {{}, true, ""},
    };
    for (const auto& c : cases) {
        FilterHistoryItem item;
        *item.GetFilterDict() = c.condition;
        EXPECT_EQ(screen->isAllValueAreAllOrDefault(item), c.allDefault) << c.title;
        EXPECT_EQ(screen->filterResultTitle(item), c.title);
    }
}

TEST_F(LibraryScreenTest, OrderPicksRecordOnlyConditionsThatNarrow) {
    answer();
    auto& history = *FilterHistoryManager::sharedInstance();
    const size_t before = history.filterHistoryArray().size();
    screen->tableViewDidSelect(1, *screen->subTable_order());
    EXPECT_EQ(owner().dicFilerCondition()->at("order"), "rt");
    EXPECT_EQ(history.filterHistoryArray().size(), before) << "all defaults: nothing recorded";
    EXPECT_EQ(screen->title(), "TivoraOrvaline视频");
    EXPECT_TRUE(screen->isScrollToTop());
    EXPECT_EQ(screen->currentType(), 0);

    (*owner().dicFilerCondition())["cate"] = "football";
    screen->filterFinished(std::string("足球/最新发布"));   // the panel's result ends the order defaults
    EXPECT_FALSE(screen->isUseDefaultFilter());
    screen->tableViewDidSelect(2, *screen->subTable_order());
    EXPECT_EQ(screen->title(), "时长/足球") << "in group order, the order first";
    EXPECT_EQ(history.GetFilterTitleByIndex(0), "时长/足球");
    EXPECT_TRUE(history.shouldDisplayLastFilterHistory());

    // A new definitions answer brings back the menu's title and turns the preselection off.
    owner().RequestFinish(result(8, 0, definitions()));
    EXPECT_EQ(screen->title(), "TivoraOrvaline视频");
    EXPECT_FALSE(history.shouldDisplayLastFilterHistory());
}

TEST_F(LibraryScreenTest, ButtonsFollowTheOpenDropDownThroughBothAnimationCallbacks) {
    answer();
    auto* history = screen->topView()->viewWithTag(ChannelListViewController::kHistoryButtonTag);
    auto* order = screen->topView()->viewWithTag(ChannelListViewController::kOrderButtonTag);
    screen->topButtonRightTouchUpInside();
    EXPECT_EQ(screen->currentType(), 1);
    EXPECT_FALSE(order->userInteractionEnabled());
    advance(0.6);
    EXPECT_TRUE(order->userInteractionEnabled());
    screen->topButtonLeftTouchUpInside();   // with one open, either button only closes it
    EXPECT_EQ(screen->currentType(), 0);
    EXPECT_FALSE(history->userInteractionEnabled());
    EXPECT_FALSE(order->userInteractionEnabled());
    advance(0.6);
    EXPECT_TRUE(history->userInteractionEnabled());
    EXPECT_TRUE(order->userInteractionEnabled());
    EXPECT_TRUE(screen->subTable_order()->hidden());
}

TEST_F(LibraryScreenTest, OrderLabelSitsByItsLength) {
    answer();
    auto* label = static_cast<ui::Label*>(screen->topView()->viewWithTag(ChannelListViewController::kOrderLabelTag));
    double w = label->frame().width();
    EXPECT_DOUBLE_EQ(label->frame().origin.x, 160 - 62 - w) << "四 characters";
    screen->changeOrderBtnToOrderCode("tl");
    screen->loadTopButton();
    EXPECT_EQ(label->text(), "时长");
    EXPECT_DOUBLE_EQ(label->frame().origin.x, 160 - 66 - label->frame().width());
}

TEST_F(LibraryScreenTest, ShouldReloadMoreAndPullUps) {
    auto& table = *screen->listTable();
    EXPECT_TRUE(screen->shouldReloadMore(table)) << "no answer yet";
    owner().RequestFinish(result(8, 0, definitions()));
    owner().RequestFinish(result(9, 0, page(1, 20, "45", "3")));
    EXPECT_TRUE(screen->shouldReloadMore(table));
    owner().getNextPageData();
    owner().RequestFinish(result(9, 0, page(2, 20, "45", "3")));
    owner().getNextPageData();
    owner().RequestFinish(result(9, 0, page(3, 5, "45", "3")));
    EXPECT_FALSE(screen->shouldReloadMore(table)) << "last page, num = rows";
    owner().getFirstPageData();
    owner().RequestFinish(result(9, 0, page(1, 20, "50", "1")));
    EXPECT_TRUE(screen->shouldReloadMore(table)) << "last page, num differs from rows";

    // On the last page a pull-up sends nothing and ends the footer at once.
    auto& footer = *screen->refreshBottomDict().at(table.tag()).refreshHeaderView;
    const int page1 = owner().currentPage();
    screen->reloadTableViewDataSourcePullup(table);
    EXPECT_EQ(owner().currentPage(), page1);
    EXPECT_FALSE(owner().isLoadingState());
    EXPECT_NE(footer.state(), QORRefreshTableHeaderView::kLoading);

    // While a page is loading neither pull sends anything.
    owner().getFirstPageData();
    ASSERT_TRUE(owner().isLoadingState());
    screen->reloadTableViewDataSourcePullup(table);
    screen->reloadTableViewDataSourcePullDown(table);
    EXPECT_EQ(owner().currentPage(), 1);
}

TEST_F(LibraryScreenTest, APullUpBeforeAnyAnswerAsksForPage2) {
    auto fresh = std::make_shared<ChannelListViewController>();
    fresh->view();
    fresh->reloadTableViewDataSourcePullup(*fresh->listTable());
    EXPECT_EQ(fresh->distribute()->currentPage(), 2);
}

TEST_F(LibraryScreenTest, HistoryPicks) {
    answer();
    auto& history = *FilterHistoryManager::sharedInstance();
    (*owner().dicFilerCondition())["cate"] = "football";
    screen->filterFinished(std::nullopt);
    screen->tableViewDidSelect(0, *screen->subTable_order());
    ASSERT_EQ(history.GetFilterTitleByIndex(0), "最多播放/足球");
    screen->setTitle("TivoraOrvaline视频");

    // The final entry, online: the first order, its label and the media title.
    screen->changeOrderBtnToOrderCode("tl");
    const int final = int(history.filterHistoryArray().size()) - 1;
    screen->tableViewDidSelect(final, *screen->subTable_histrory());
    EXPECT_EQ(owner().currentOrderIndex(), 0);
    EXPECT_EQ(owner().dicFilerCondition()->at("order"), "pl");
    EXPECT_EQ(screen->title(), "Orvaline");

    // A recent entry, online: applied and titled.
    screen->tableViewDidSelect(0, *screen->subTable_histrory());
    EXPECT_EQ(owner().dicFilerCondition()->at("cate"), "football");
    EXPECT_EQ(screen->title(), "最多播放/足球");
    EXPECT_FALSE(screen->isUseDefaultFilter());
    EXPECT_EQ(owner().currentPage(), 1);
}

}  // namespace

namespace {

using namespace libraryscreen;
using namespace orv;

TEST_F(LibraryScreenTest, APage1ThatReplacesManyRowsLeavesTheTableShowingRows) {
    answer();
    for (int p = 2; p <= 3; ++p) {
        owner().getNextPageData();
        owner().RequestFinish(result(9, 0, page(p, 20)));
    }
    auto& table = *screen->listTable();
    table.setContentOffset({0, 5000});
    owner().getFirstPageData();
    owner().RequestFinish(result(9, 0, page(1, 20)));
    EXPECT_EQ(screen->mediaListArray().size(), 20u);
    EXPECT_LE(table.contentOffset().y, 20 * 93 - table.bounds().height());
    EXPECT_FALSE(table.visibleCells().empty());
}

}  // namespace

namespace {

using namespace libraryscreen;
using namespace orv;

TEST_F(LibraryScreenTest, TheSeedIsCopiedOnceAndShowsFromTheNextScreen) {
    auto path = *FilePath::defaultPath().getFilterHistoryPath("orvaline");
    auto seed = sys::Files::read(*sys::Resources::path("orvaline.dat"));
    ASSERT_TRUE(seed);
    EXPECT_EQ(sys::Files::read(path), seed) << "copied by the first screen";
    EXPECT_EQ(owner().historyStrArray(), std::vector<std::string>{"全部"}) << "loaded before the copy";

    auto next = std::make_shared<ChannelListViewController>();
    next->view();
    EXPECT_GT(next->distribute()->historyStrArray().size(), 1u) << "the next screen reads the seed";

    ASSERT_TRUE(sys::Files::writeAtomically(path, "mine", sys::Files::Durability::UserData));
    std::make_shared<ChannelListViewController>()->view();
    EXPECT_EQ(sys::Files::read(path), "mine") << "a file already there is left alone";
}

TEST_F(LibraryScreenTest, OfflineTheFilterButtonToasts) {
    answer();
    sys::Reachability::setOverride(0);
    screen->rightBarButtonPressed();
    sys::Reachability::setOverride(2);
    EXPECT_FALSE(screen->filterController());
    ASSERT_FALSE(TivPrompt::sharedInstance()->promptWaitingList().empty());
    EXPECT_EQ(TivPrompt::sharedInstance()->promptWaitingList().back().subInfo, "网络不可用，请检查后重试");
}

}  // namespace
