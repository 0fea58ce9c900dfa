// The library screen fed results by hand: what each result does, the picks, titles and paging.
#include "LibraryScreenFixture.h"

#include "app/library/FilterCondition.h"
#include "app/library/FilterHistoryItem.h"
#include "app/library/FilterHistoryManager.h"
#include "app/library/NewFilterViewController.h"
#include "app/library/UISubTableViewOfChannelList.h"
#include "app/shell/QORRefreshTableHeaderView.h"
#include "app/utility/FilePath.h"
#include "app/utility/TivPrompt.h"
#include "sys/Files.h"
#include "sys/Reachability.h"
#include "sys/Resources.h"
#include "ui/BarButtonItem.h"
#include "ui/EventDispatcher.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/NavigationItem.h"

namespace {

using namespace libraryscreen;
using namespace orv;

// Results are passed to RequestFinish() by hand. Type 8 carries the definitions and type 9 a list
// page; state 0 means success, 1 failure and 2 cancellation. The order of the calls matters,
// because later checks read the rows and page counter that earlier results left behind.
TEST_F(LibraryScreenTest, ResultsReachTheTableAndTheCurrentCondition) {
    ASSERT_TRUE(screen->isViewLoaded());
    EXPECT_TRUE(owner().requestIDDir().count(8)) << "the showing asked for the definitions";
    EXPECT_FALSE(screen->loadingHUD()->hidden());
    answer();
    EXPECT_EQ(screen->mediaListArray().size(), 20u);
    EXPECT_EQ(screen->listTable()->numberOfRowsInSection(0), 20);
    // Both sides are shared pointers, so this compares identity and not contents. An equal copy
    // would fail, and edits made through dicFilerCondition() would no longer show in
    // FilterCondition.
    EXPECT_EQ(FilterCondition::shareInstance().filterDic(), owner().dicFilerCondition()) << "the same map";
    EXPECT_EQ(screen->subTable_order()->showListArray(), (std::vector<std::string>{"最多播放", "最新发布", "时长"}));
    auto* label = static_cast<ui::Label*>(screen->topView()->viewWithTag(ChannelListViewController::kOrderLabelTag));
    EXPECT_EQ(label->text(), "最多播放");
    EXPECT_EQ(screen->title(), "TivoraOrvaline视频");

    // A failed list keeps the rows; a failed definitions answer toasts and still asks for page 1.
    owner().RequestFinish(result(9, 1));
    EXPECT_EQ(screen->mediaListArray().size(), 20u);
    // The failed list was page 1, so stepping back gives 1 - 1 = 0, and the next page asked for is
    // page 1 again.
    EXPECT_EQ(owner().currentPage(), 0);
    owner().RequestFinish(result(8, 1));
    EXPECT_EQ(owner().currentPage(), 1) << "not the stepped-back 0";
    // An ASSERT is needed here: back() on an empty list would be undefined behaviour.
    ASSERT_FALSE(TivPrompt::sharedInstance()->promptWaitingList().empty());
    EXPECT_EQ(TivPrompt::sharedInstance()->promptWaitingList().back().subInfo, "数据加载失败，请稍候重试");

    // A record-less definitions answer also leads to page 1, and a cancellation does nothing.
    owner().getNextPageData();
    // The next-page call comes first so that the 1 expected below cannot simply be left over from
    // the failed definitions above.
    owner().RequestFinish(result(8, 0, nullptr));
    EXPECT_EQ(owner().currentPage(), 1);
    owner().RequestFinish(result(9, 2));
    EXPECT_EQ(screen->mediaListArray().size(), 20u);
}

TEST_F(LibraryScreenTest, TitlesAndTheAllDefaultTestFollowTheDefinitions) {
    // The demo service's own definitions: "全部" and "不限" both mark a group left open.
    auto file = sys::Files::read(std::string(ORV_SOURCE_DIR) + "/demo/data/filters.json");
    ASSERT_TRUE(file);
    // definitions() takes JSON text, so the media type's part of the demo file is picked out and
    // written back to text.
    const std::string demo = sys::Json::parse(*file)["mediaTypes"]["orvaline"].dump();
    owner().RequestFinish(result(8, 0, definitions(demo.c_str())));
    owner().RequestFinish(result(9, 0, page(1, 20)));
    struct Case {
        FilterDict condition;
        bool allDefault;
        const char* title;
    };
    // Titles put the order first, then category, region and year: rt, football, domestic and 2025
    // give 最新发布/足球/本地/2025年. Every title here that is not empty also contains 最多播放, which comes
    // last when the order is not pl. A condition whose groups are all left open and that names no
    // order has an empty title.
    const Case cases[] = {
        {{{"cate", "total"}, {"region", "all"}, {"date", "all"}, {"order", "pl"}}, true, "最多播放"},
        {{{"cate", "football"}, {"region", "all"}, {"date", "all"}, {"order", "pl"}}, false, "最多播放/足球"},
        {{{"cate", "football"}, {"region", "domestic"}, {"date", "2025"}, {"order", "rt"}}, false,
         "最新发布/足球/本地/2025年/最多播放"},
        {{{"region", "overseas"}}, false, "海外/最多播放"},
        {{{"date", "older"}, {"order", "tl"}}, false, "时长/更早/最多播放"},
        {{{"cate", "total"}, {"order", "tl"}}, true, "时长/最多播放"},
        {{{"cate", "curling"}, {"order", "pl"}}, true, "最多播放"},
        {{{"cate", "total"}, {"region", "all"}}, true, ""},
        {{}, true, ""},
    };
    for (const auto& c : cases) {
        FilterHistoryItem item;
        *item.GetFilterDict() = c.condition;
        // The order does not count as narrowing: "total" with "tl" is still all default. A key
        // that the definitions do not list, such as "curling", counts as default too and adds
        // nothing to the title.
        EXPECT_EQ(screen->isAllValueAreAllOrDefault(item), c.allDefault) << c.title;
        EXPECT_EQ(screen->filterResultTitle(item), c.title);
    }
}

// An order pick goes into the history when some other group narrows the list. The first pick here
// has every other group open, the second has football set, and the two are told apart by the entry
// count and by the entry at index 0.
TEST_F(LibraryScreenTest, OrderPicksRecordOnlyConditionsThatNarrow) {
    answer();
    auto& history = *FilterHistoryManager::sharedInstance();
    // The history need not be empty at the start, so the check compares against this count rather
    // than against zero.
    const size_t before = history.filterHistoryArray().size();
    // The table argument tells the screen which drop-down was used, and the row is an index into
    // its order list: 0 is pl, 1 is rt and 2 is tl.
    screen->tableViewDidSelect(1, *screen->subTable_order());
    EXPECT_EQ(owner().dicFilerCondition()->at("order"), "rt");
    EXPECT_EQ(history.filterHistoryArray().size(), before) << "all defaults: nothing recorded";
    EXPECT_EQ(screen->title(), "TivoraOrvaline视频");
    EXPECT_TRUE(screen->isScrollToTop());
    EXPECT_EQ(screen->currentType(), 0);

    (*owner().dicFilerCondition())["cate"] = "football";
    screen->filterFinished(std::string("足球/最新发布"));   // the panel's result ends the order defaults
    EXPECT_FALSE(screen->isUseDefaultFilter());
    // Row 2 is tl, titled 时长. With football already in the condition, the pick narrows and is
    // recorded as 时长/足球.
    screen->tableViewDidSelect(2, *screen->subTable_order());
    EXPECT_EQ(screen->title(), "时长/足球") << "in group order, the order first";
    // Index 0 is the newest entry, so this reads what the pick has just recorded.
    EXPECT_EQ(history.GetFilterTitleByIndex(0), "时长/足球");
    EXPECT_TRUE(history.shouldDisplayLastFilterHistory());

    // A new definitions answer brings back the menu's title and turns the preselection off.
    owner().RequestFinish(result(8, 0, definitions()));
    EXPECT_EQ(screen->title(), "TivoraOrvaline视频");
    EXPECT_FALSE(history.shouldDisplayLastFilterHistory());
}

// currentType() says which list is open: 0 for none, 1 for the orders, 2 for the history. Opening
// a list blocks its own button, closing one blocks both, and the buttons come back when the
// animation has ended. The test therefore checks each state before and after moving the clock.
TEST_F(LibraryScreenTest, ButtonsFollowTheOpenDropDownThroughBothAnimationCallbacks) {
    answer();
    auto* history = screen->topView()->viewWithTag(ChannelListViewController::kHistoryButtonTag);
    auto* order = screen->topView()->viewWithTag(ChannelListViewController::kOrderButtonTag);
    screen->topButtonRightTouchUpInside();
    EXPECT_EQ(screen->currentType(), 1);
    EXPECT_FALSE(order->userInteractionEnabled());
    // 0.6 s outlasts the slide. With a shorter step the completion callback would not have run and
    // the button would still be disabled.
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

    // The history drop-down lists the history's titles; the order button only closes it.
    screen->topButtonLeftTouchUpInside();
    EXPECT_EQ(screen->currentType(), 2);
    EXPECT_EQ(screen->subTable_histrory()->showListArray(), owner().historyStrArray());
    EXPECT_FALSE(history->userInteractionEnabled());
    advance(0.6);
    EXPECT_TRUE(history->userInteractionEnabled());
    screen->topButtonRightTouchUpInside();
    EXPECT_EQ(screen->currentType(), 0);
    advance(0.6);
    EXPECT_TRUE(screen->subTable_histrory()->hidden());
    EXPECT_TRUE(screen->subTable_order()->hidden()) << "nothing opened";
    EXPECT_TRUE(history->userInteractionEnabled());
    EXPECT_TRUE(order->userInteractionEnabled());
}

// The label's right edge is fixed by the length of its text, measured from 160, the middle of a
// 320-wide screen. Four characters put it at 160 - 62 = 98, two characters at 160 - 66 = 94.
TEST_F(LibraryScreenTest, OrderLabelSitsByItsLength) {
    answer();
    auto* label = static_cast<ui::Label*>(screen->topView()->viewWithTag(ChannelListViewController::kOrderLabelTag));
    // The width comes from the label itself, so the check holds whatever the font measures.
    double w = label->frame().width();
    EXPECT_DOUBLE_EQ(label->frame().origin.x, 160 - 62 - w) << "四 characters";
    screen->changeOrderBtnToOrderCode("tl");
    screen->loadTopButton();
    EXPECT_EQ(label->text(), "时长");
    EXPECT_DOUBLE_EQ(label->frame().origin.x, 160 - 66 - label->frame().width());
}

// shouldReloadMore() and the pull-up decide differently on the last page: the first also looks at
// whether the row count matches the announced number, while the pull-up goes by the page.
TEST_F(LibraryScreenTest, ShouldReloadMoreAndPullUps) {
    auto& table = *screen->listTable();
    EXPECT_TRUE(screen->shouldReloadMore(table)) << "no answer yet";
    owner().RequestFinish(result(8, 0, definitions()));
    // The answers announce 45 records on 3 pages. They arrive as 20 + 20 + 5, so the rows match
    // the number once page 3 is in.
    owner().RequestFinish(result(9, 0, page(1, 20, "45", "3")));
    EXPECT_TRUE(screen->shouldReloadMore(table));
    owner().getNextPageData();
    owner().RequestFinish(result(9, 0, page(2, 20, "45", "3")));
    owner().getNextPageData();
    owner().RequestFinish(result(9, 0, page(3, 5, "45", "3")));
    EXPECT_FALSE(screen->shouldReloadMore(table)) << "last page, num = rows";
    owner().getFirstPageData();
    // Page 1 replaces the 45 rows with 20, and now 50 records on a single page are announced. The
    // counter is on the last page, but 20 is not 50, so more is still wanted.
    owner().RequestFinish(result(9, 0, page(1, 20, "50", "1")));
    EXPECT_TRUE(screen->shouldReloadMore(table)) << "last page, num differs from rows";

    // On the last page a pull-up by finger sends nothing and ends the footer at once: no answer
    // would come to end it.
    auto& footer = *screen->refreshBottomDict().at(table.tag()).refreshHeaderView;
    const int page1 = owner().currentPage();
    // The layout must be done before contentSize() is read, or the offset set next could be worked
    // out from an outdated height.
    table.layoutIfNeeded();
    // This scrolls to the very end, so that any further upward drag pulls past the last row and
    // into the footer.
    table.setContentOffset({0, table.contentSize().height - table.bounds().height()});
    ui::EventDispatcher finger(window);
    // The finger goes down 400 points below the top of the visible part. The offset is added
    // because the table's coordinates scroll with its content, and the result is converted because
    // the dispatcher works in the window's coordinates.
    const gfx::Point from = table.convertPoint({160, table.contentOffset().y + 400}, window.get());
    finger.touchDown(1, from, clock->now());
    // The drag is made of 12 moves of 340 / 12, about 28 points each, 16 ms apart, with the clock
    // moved before each move so that the touches carry rising times.
    for (int i = 1; i <= 12; ++i) {
        advance(0.016);
        finger.touchMoved(1, {from.x, from.y - 340.0 * i / 12}, clock->now());
    }
    finger.touchUp(1, {from.x, from.y - 340}, clock->now());
    // If the footer had not started loading, the checks below would pass without the hook ever
    // being exercised, so the test stops here in that case.
    ASSERT_EQ(footer.state(), QORRefreshTableHeaderView::kLoading) << "released past the end";
    advance(0.3);   // the hook runs 0.2 s after the release
    EXPECT_EQ(owner().currentPage(), page1);
    EXPECT_FALSE(owner().isLoadingState());
    EXPECT_NE(footer.state(), QORRefreshTableHeaderView::kLoading);
    advance(1);
    EXPECT_EQ(table.contentInset().bottom, 0) << "the footer's inset closes";

    // While a page is loading neither pull sends anything.
    owner().getFirstPageData();
    // This is the precondition of the two pulls. Without a page under way they would be free to
    // send requests.
    ASSERT_TRUE(owner().isLoadingState());
    screen->reloadTableViewDataSourcePullup(table);
    screen->reloadTableViewDataSourcePullDown(table);
    // A pull-up that had gone through would have moved the counter to 2.
    EXPECT_EQ(owner().currentPage(), 1);
}

// The new screen is loaded by view() but gets no answer, so no page count is known that could hold
// the pull-up back, and the counter goes on to 2.
TEST_F(LibraryScreenTest, APullUpBeforeAnyAnswerAsksForPage2) {
    auto fresh = std::make_shared<ChannelListViewController>();
    fresh->view();
    fresh->reloadTableViewDataSourcePullup(*fresh->listTable());
    EXPECT_EQ(fresh->distribute()->currentPage(), 2);
}

// Entries recorded by an order pick are picked again from the history list. The final entry stands
// for the defaults, the entries before it for recorded conditions.
TEST_F(LibraryScreenTest, HistoryPicks) {
    answer();
    auto& history = *FilterHistoryManager::sharedInstance();
    (*owner().dicFilerCondition())["cate"] = "football";
    screen->filterFinished(std::nullopt);
    screen->tableViewDidSelect(0, *screen->subTable_order());
    ASSERT_EQ(history.GetFilterTitleByIndex(0), "最多播放/足球");
    // The order pick has just set a title of its own. It is overwritten so that the titles checked
    // below can come from the history picks alone.
    screen->setTitle("TivoraOrvaline视频");

    // The final entry, online: the first order, its label and the media title.
    screen->changeOrderBtnToOrderCode("tl");
    // The final entry's row depends on how many conditions have been recorded, so it is computed
    // and not written as a number.
    const int final = int(history.filterHistoryArray().size()) - 1;
    screen->tableViewDidSelect(final, *screen->subTable_histrory());
    // The order was switched to tl above, so index 0 and "pl" show that the pick replaced it.
    EXPECT_EQ(owner().currentOrderIndex(), 0);
    EXPECT_EQ(owner().dicFilerCondition()->at("order"), "pl");
    EXPECT_EQ(screen->title(), "Orvaline");

    // A recent entry, online: applied and titled.
    screen->tableViewDidSelect(0, *screen->subTable_histrory());
    // Row 0 is still the football entry: picking the final entry did not put a new one in front of
    // it.
    EXPECT_EQ(owner().dicFilerCondition()->at("cate"), "football");
    EXPECT_EQ(screen->title(), "最多播放/足球");
    EXPECT_FALSE(screen->isUseDefaultFilter());
    EXPECT_EQ(owner().currentPage(), 1);
}

}  // namespace

namespace {

using namespace libraryscreen;
using namespace orv;

// Shrinking the list while scrolled far down must pull the offset back. Otherwise the table would
// look at a stretch without rows and show no cells.
TEST_F(LibraryScreenTest, APage1ThatReplacesManyRowsLeavesTheTableShowingRows) {
    answer();
    // Pages 2 and 3 are appended to page 1, giving 60 rows, or 60 * 93 = 5580 points of content.
    for (int p = 2; p <= 3; ++p) {
        owner().getNextPageData();
        owner().RequestFinish(result(9, 0, page(p, 20)));
    }
    auto& table = *screen->listTable();
    // 5000 lies inside the 60 rows but far past the 20 * 93 = 1860 points that remain after the
    // next page 1.
    table.setContentOffset({0, 5000});
    owner().getFirstPageData();
    owner().RequestFinish(result(9, 0, page(1, 20)));
    EXPECT_EQ(screen->mediaListArray().size(), 20u);
    // This is the largest offset that still fills the table: with a table height of 469 it is 1860
    // - 469 = 1391.
    EXPECT_LE(table.contentOffset().y, 20 * 93 - table.bounds().height());
    EXPECT_FALSE(table.visibleCells().empty());
}

}  // namespace

namespace {

using namespace libraryscreen;
using namespace orv;

// The order of loading and copying is what counts. A screen reads the history file first and then
// copies the seed if no file is there, so the first screen shows the bare list and the second one
// the seed.
TEST_F(LibraryScreenTest, TheSeedIsCopiedOnceAndShowsFromTheNextScreen) {
    auto path = *FilePath::defaultPath().getFilterHistoryPath("orvaline");
    auto seed = sys::Files::read(*sys::Resources::path("orvaline.dat"));
    ASSERT_TRUE(seed);
    EXPECT_EQ(sys::Files::read(path), seed) << "copied by the first screen";
    EXPECT_EQ(owner().historyStrArray(), std::vector<std::string>{"全部"}) << "loaded before the copy";

    // The file now exists before this screen is built, so its history is filled from the seed.
    auto next = std::make_shared<ChannelListViewController>();
    next->view();
    EXPECT_GT(next->distribute()->historyStrArray().size(), 1u) << "the next screen reads the seed";

    // The contents differ from the seed, so a second copy over the file would be noticed.
    ASSERT_TRUE(sys::Files::writeAtomically(path, "mine", sys::Files::Durability::UserData));
    // The temporary screen lives until the end of this statement, which is long enough for view()
    // to load it and run the copying step.
    std::make_shared<ChannelListViewController>()->view();
    EXPECT_EQ(sys::Files::read(path), "mine") << "a file already there is left alone";
}

TEST_F(LibraryScreenTest, OfflineTheFilterButtonToasts) {
    answer();
    // 0 stands for offline and 2 for online. The override is static, so it is set back right after
    // the press and before any check, or it would carry over into later tests.
    sys::Reachability::setOverride(0);
    screen->rightBarButtonPressed();
    sys::Reachability::setOverride(2);
    // Offline, the press ends at the toast and no panel is created.
    EXPECT_FALSE(screen->filterController());
    ASSERT_FALSE(TivPrompt::sharedInstance()->promptWaitingList().empty());
    EXPECT_EQ(TivPrompt::sharedInstance()->promptWaitingList().back().subInfo, "网络不可用，请检查后重试");
}

}  // namespace

namespace {

using namespace libraryscreen;
using namespace orv;

// Each result alone, on a screen that shows 20 rows, its counter moved on to page 3 and its
// loading indicator up again, the current condition pointing elsewhere. A failed list steps the
// counter back; a cancelled one arrives inside the newer request, which has set the page itself.
TEST_F(LibraryScreenTest, EachResultByStateAndType) {
    // Which body accompanies the result. kNone passes a null record, which a successful result can
    // have as well.
    enum Record { kNone, kDefinitions, kPage };
    // The expectations start from 20 rows and page 3. Asking for page 1 again gives 1, a failed
    // list gives 3 - 1 = 2, and the rest leave 3. A list that arrives replaces the rows but does
    // not set the counter, hence 5 rows with the page still at 3.
    struct Case {
        const char* name;
        int type, state;
        Record record;
        const char* toast;     // null: none
        size_t rows;
        int pageAfter;
        bool asksPage1, hidesIndicator, takesCondition;
    };
    const char* failed = "数据加载失败，请稍候重试";
    const Case cases[] = {
        {"definitions", 8, 0, kDefinitions, nullptr, 20, 1, true, false, true},
        {"definitions without a record", 8, 0, kNone, nullptr, 20, 1, true, false, false},
        {"definitions failed", 8, 1, kNone, failed, 20, 1, true, false, false},
        {"definitions cancelled", 8, 2, kNone, nullptr, 20, 3, false, false, false},
        {"page 1", 9, 0, kPage, nullptr, 5, 3, false, true, true},
        {"list failed", 9, 1, kNone, nullptr, 20, 2, false, true, false},
        {"list cancelled", 9, 2, kNone, nullptr, 20, 3, false, false, false},
        {"another type", 3, 0, kNone, nullptr, 20, 3, false, false, false},
    };
    for (const auto& c : cases) {
        // A new screen for each case keeps the rows, counter and loading state of one case out of
        // the next.
        screen = std::make_shared<ChannelListViewController>();
        screen->setTitle("TivoraOrvaline视频");
        navigation = TivoraNavgationController::initWithRootViewController(screen);
        window->setRootViewController(navigation);
        // Let an earlier case's toast run out: one still showing would swallow this case's, and
        // its expiry would shrink the waiting list under the count.
        advance(TivPrompt::kShowSeconds + 0.1);
        answer();
        owner().setCurrentPage(3);
        // The list page delivered by answer() has taken the indicator down. It is shown again so
        // that a hidden one can be put down to the result under test.
        screen->loadingHUD()->show(false);
        // A separate map makes the pointer comparison at the end telling: the shared condition
        // either still points here or was pointed back at the screen's own map.
        auto elsewhere = std::make_shared<FilterDict>();
        FilterCondition::shareInstance().setFilterDic(elsewhere);
        const size_t toasts = TivPrompt::sharedInstance()->promptWaitingList().size();

        // The branches are converted to RecordPtr so that the conditional expression has a single
        // type.
        orv::RecordPtr record = c.record == kDefinitions ? orv::RecordPtr(definitions())
                                : c.record == kPage      ? orv::RecordPtr(page(1, 5))
                                                         : nullptr;
        owner().RequestFinish(result(c.type, c.state, record));
        // This wait has to stay shorter than a toast's showing time. If the toast ran out, it
        // would leave the list and the count below would be one too low.
        advance(1);

        const auto& prompts = TivPrompt::sharedInstance()->promptWaitingList();
        if (c.toast) {
            ASSERT_EQ(prompts.size(), toasts + 1) << c.name;
            EXPECT_EQ(prompts.back().subInfo, c.toast) << c.name;
        } else {
            EXPECT_EQ(prompts.size(), toasts) << c.name;
        }
        EXPECT_EQ(screen->mediaListArray().size(), c.rows) << c.name;
        EXPECT_EQ(screen->listTable()->numberOfRowsInSection(0), int(c.rows)) << c.name;
        // The page 1 request set off by a definitions result gets no answer here, so it shows as a
        // loading state that is still on.
        EXPECT_EQ(owner().isLoadingState(), c.asksPage1) << c.name;
        EXPECT_EQ(owner().currentPage(), c.pageAfter) << c.name;
        EXPECT_EQ(screen->loadingHUD()->hidden(), c.hidesIndicator) << c.name;
        EXPECT_EQ(FilterCondition::shareInstance().filterDic(), c.takesCondition ? owner().dicFilerCondition() : elsewhere)
            << c.name;
    }
}

// Later subviews are drawn over earlier ones, so comparing positions in subviews() checks what
// covers what.
TEST_F(LibraryScreenTest, ConstructionStacksTheTopBarOverTheDropDownsOverTheTable) {
    const auto& views = screen->view()->subviews();
    // Gives the position of a view among the subviews, or views.size() when it is not one of them.
    auto at = [&](const ui::View* v) {
        return std::find_if(views.begin(), views.end(), [&](const auto& s) { return s.get() == v; }) - views.begin();
    };
    const auto table = at(screen->listTable().get()), history = at(screen->subTable_histrory().get()),
               order = at(screen->subTable_order().get()), top = at(screen->topView().get());
    // Checking the top bar alone is enough: the three comparisons below put every other position
    // under this one, so they are all valid too.
    ASSERT_LT(top, int(views.size()));
    EXPECT_LT(table, history);
    EXPECT_LT(history, order);
    EXPECT_LT(order, top) << "the closed lists wait under the top bar";
    // The height is 568 - 20 - 35 - 44 = 469, the same as that of the two drop-downs, which cover
    // exactly the table's area.
    EXPECT_EQ(screen->listTable()->frame(), (gfx::Rect{0, 35, 320, 568 - 20 - 35 - 44}));
    EXPECT_EQ(screen->listTable()->tag(), ChannelListViewController::kListTableTag);
    for (const auto* panel : {screen->subTable_histrory().get(), screen->subTable_order().get()}) {
        EXPECT_EQ(panel->frame(), (gfx::Rect{0, 35, 320, 469}));
        EXPECT_FALSE(panel->clipsToBounds()) << "hidden by the top bar, not by clipping";
        EXPECT_TRUE(panel->hidden());
    }
    EXPECT_EQ(screen->topView()->frame(), (gfx::Rect{0, 0, 320, 35}));
    EXPECT_EQ(screen->supportedInterfaceOrientations(), unsigned(ui::InterfaceOrientationMaskPortrait));
    // The right side holds the bar's spacer and a custom view: a container with the titled button.
    const auto& items = screen->navigationItem().rightBarButtonItems();
    // The spacer has no custom view, so the search passes over it wherever it stands in the list.
    auto right = std::find_if(items.begin(), items.end(), [](const auto& item) { return item->customView(); });
    ASSERT_NE(right, items.end());
    ASSERT_EQ((*right)->customView()->subviews().size(), 1u);
    auto* button = dynamic_cast<ui::Button*>((*right)->customView()->subviews().front().get());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleForState(ui::StateNormal), "分类");
}

TEST_F(LibraryScreenTest, ThePanelGetsTheDefaultsOfTheOrderInForce) {
    // The newest videos default to this year; the others to every year.
    const char* text = R"({"sort": ["order", "cate", "date"], "content": {
        "order": {"type_title": "排序", "default_key": "pl", "list": [{"key": "pl", "title": "最多播放"},
            {"key": "rt", "title": "最新发布"}],
            "default_mapping": {"pl": {"cate": "total", "date": "all"}, "rt": {"cate": "total", "date": "2026"}}},
        "cate": {"type_title": "类型", "default_key": "total", "list": [{"key": "total", "title": "全部"}]},
        "date": {"type_title": "年份", "default_key": "all", "list": [{"key": "all", "title": "全部"},
            {"key": "2026", "title": "2026年"}]}}})";
    // default_mapping gives the other groups' defaults for each order: date is "all" under pl and
    // "2026" under rt. The group's own default_key is "all", so a 2026 can come from the mapping
    // alone.
    owner().RequestFinish(result(8, 0, definitions(text)));
    owner().RequestFinish(result(9, 0, page(1, 20)));
    screen->rightBarButtonPressed();
    ASSERT_TRUE(screen->filterController());
    EXPECT_EQ(screen->filterController()->defaultFilterDic().at("date"), "all");
    EXPECT_EQ(screen->filterController()->filterOrder(), "pl");
    // The second press puts the panel away and the wait lets it go. The press after the order pick
    // then brings up a panel with the defaults of rt.
    screen->rightBarButtonPressed();
    advance(0.4);

    screen->tableViewDidSelect(1, *screen->subTable_order());
    screen->rightBarButtonPressed();
    ASSERT_TRUE(screen->filterController());
    EXPECT_EQ(screen->filterController()->defaultFilterDic().at("date"), "2026");
    // The mapping for rt lists cate and date but no order; the order in force is added to the
    // defaults.
    EXPECT_EQ(screen->filterController()->defaultFilterDic().at("order"), "rt");
    EXPECT_EQ(screen->filterController()->filterOrder(), "rt");
}

// A recorded entry and the final one, picked online and offline, and a pick that yields nothing.
TEST_F(LibraryScreenTest, HistoryPicksOnlineAndOffline) {
    // recent selects row 0, otherwise the last row is picked. Offline, the title and label keep
    // what they showed before the pick, though the condition is applied.
    struct Case {
        const char* name;
        bool online, recent;
        const char* title;       // the navigation title afterwards
        const char* orderLabel;  // the order label afterwards
    };
    const Case cases[] = {
        // The stored entry lacks "region", so the rebuilt one replaces it, titled in the order of
        // the stored condition's keys.
        {"recent online", true, true, "足球/最多播放", "最多播放"},
        {"recent offline", false, true, "before", "时长"},
        {"final online", true, false, "Orvaline", "最多播放"},
        {"final offline", false, false, "before", "时长"},
    };
    auto& history = *FilterHistoryManager::sharedInstance();
    auto* label = static_cast<ui::Label*>(screen->topView()->viewWithTag(ChannelListViewController::kOrderLabelTag));
    answer();
    auto entry = std::make_shared<FilterHistoryItem>();
    *entry->GetFilterDict() = {{"cate", "football"}, {"order", "pl"}};
    // The stored title has the order first while the expected one has the category first, so the
    // check can tell a rebuilt title from the stored one.
    entry->setStrTitle(std::string("最多播放/足球"));
    history.UpdateFilterHistoryByItem(entry);
    for (const auto& c : cases) {
        // All the cases share one screen. The order, label and title are set to known values
        // before each pick, so that "before" and 时长 afterwards mean they were left untouched.
        screen->changeOrderBtnToOrderCode("tl");
        screen->loadTopButton();
        screen->loadNavigationBarTitleButton("before");
        sys::Reachability::setOverride(c.online ? 2 : 0);
        // The row is worked out anew each time, since a pick may replace an entry or change their
        // number.
        const int row = c.recent ? 0 : int(history.filterHistoryArray().size()) - 1;
        // Starting from page 3 makes the 1 expected below proof of a new request.
        owner().setCurrentPage(3);
        screen->tableViewDidSelect(row, *screen->subTable_histrory());
        sys::Reachability::setOverride(2);
        EXPECT_EQ(owner().currentPage(), 1) << c.name << ": the condition is applied either way";
        EXPECT_EQ(owner().dicFilerCondition()->at("cate"), c.recent ? "football" : "total") << c.name;
        EXPECT_EQ(screen->title(), c.title) << c.name;
        EXPECT_EQ(label->text(), c.orderLabel) << c.name;
        EXPECT_FALSE(screen->isUseDefaultFilter()) << c.name;
        EXPECT_EQ(screen->currentType(), 0) << c.name;
    }
    // Offline the final entry still sorts by its own order (the first, set with the definitions)
    // while the label keeps the one picked before.
    EXPECT_EQ(FilterCondition::shareInstance().filterDic()->at("order"), "pl");
    EXPECT_EQ(owner().dicFilerCondition()->at("order"), "pl");

    // An entry the definitions no longer give a title is dropped: nothing applied, preselection off.
    auto stale = std::make_shared<FilterHistoryItem>();
    *stale->GetFilterDict() = {{"cate", "curling"}};
    // The definitions have no "curling", so no title can be built from the entry's condition,
    // although the entry carries one of its own.
    stale->setStrTitle(std::string("冰壶"));
    history.UpdateFilterHistoryByItem(stale);
    // The preselection is turned on first, so that finding it off shows that the pick did it.
    history.setShouldDisplayLastFilterHistory(true);
    const size_t entries = history.filterHistoryArray().size();
    owner().setCurrentPage(3);
    screen->tableViewDidSelect(0, *screen->subTable_histrory());
    EXPECT_FALSE(history.shouldDisplayLastFilterHistory());
    EXPECT_EQ(history.filterHistoryArray().size(), entries - 1);
    EXPECT_EQ(owner().currentPage(), 3) << "nothing asked for";
    EXPECT_EQ(screen->currentType(), 0);
}

}  // namespace
