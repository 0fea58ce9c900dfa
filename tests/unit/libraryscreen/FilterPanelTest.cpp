// The filter panel opened over the library: preselection, taps, closing and what it records.
#include "LibraryScreenFixture.h"

#include "app/library/FilterDelegate.h"
#include "app/library/FilterGroupCell.h"
#include "app/library/FilterDistribute.h"
#include "app/library/FilterHistoryItem.h"
#include "app/library/FilterHistoryManager.h"
#include "app/library/NewFilterViewController.h"
#include "app/network/BaseRequestEntity.h"
#include "app/network/DisToUIDelegateEntity.h"
#include "app/network/UIReloadDataDelegate.h"
#include "app/service/FilterGroupEntity.h"
#include "ui/EventDispatcher.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

using namespace libraryscreen;
using namespace orv;

// Stands in for the screen. The panel keeps the order out of its own groups and asks here for the
// order's key and title, which is how "pl" and "最多播放" get into a recorded entry.
class Host : public FilterDelegate {
public:
    void filterChanged(const SharedFilterDict& condition) override { changed.push_back(condition); }
    void filterFinished(const std::optional<std::string>& title) override { finished.push_back(title); }
    std::optional<std::string> englishCodeToOrder() override { return std::string("pl"); }
    std::optional<std::string> chineseStringToOrder() override { return std::string("最多播放"); }
    // These are shared maps, not snapshots of the moment of a tap, so a test reads the values it
    // wants before it taps again.
    std::vector<SharedFilterDict> changed;
    std::vector<std::optional<std::string>> finished;
};

// Order leads the sort list, so any slip in skipping it would shift the group rows. The date group
// has three values, which tells its table apart from the two of cate.
const char* kOrderFirst = R"({"sort": ["order", "cate", "date"], "content": {
    "order": {"type_title": "排序", "default_key": "pl", "list": [{"key": "pl", "title": "最多播放"}]},
    "cate": {"type_title": "类型", "default_key": "total", "list": [{"key": "total", "title": "全部"},
        {"key": "football", "title": "足球"}]},
    "date": {"type_title": "年份", "default_key": "all", "list": [{"key": "all", "title": "全部"},
        {"key": "2026", "title": "2026年"}, {"key": "2025", "title": "2025年"}]}}})";

// The default "gone" is missing from its own list, and with order set aside only one group is
// left.
const char* kDanglingDefault = R"({"sort": ["order", "cate"], "content": {
    "order": {"type_title": "排序", "default_key": "pl", "list": [{"key": "pl", "title": "最多播放"}]},
    "cate": {"type_title": "分类", "default_key": "gone", "list": [{"key": "total", "title": "全部"},
        {"key": "football", "title": "足球"}]}}})";

class FilterPanelTest : public LibraryScreenTest {
protected:
    // May be called again within a test: the panel is replaced but the host stays, so its lists go
    // on growing across panels.
    void open(const char* text = kDefinitions) {
        answer();
        openPanel(text);
    }
    // The panel over a screen that already has its definitions.
    void openPanel(const char* text = kDefinitions) {
        screen->initFilterView("orvaline");
        panel = screen->filterController();
        panel->setDelegate(host);
        panel->requestFilerWithType("orvaline");
        // The request above stays in flight on the silent port; this hands the panel its answer
        // directly.
        panel->filterDistribute()->RequestFinish(result(8, 0, definitions(text)));
        advance(0.5);   // appears one turn after being added, then slides in
    }
    // Calls the table's selection handler directly, with no touch involved; row counts within the
    // group now shown.
    void tapValue(int row) { panel->tableViewDidSelectRowAtIndexPath(panel->tableRight(), ui::IndexPath::forRow(row, 0)); }
    void tapGroup(int row) { panel->tableViewDidSelectRowAtIndexPath(panel->tableLeft(), ui::IndexPath::forRow(row, 0)); }
    std::optional<int> selectedValue() const {
        auto path = panel->tableRight().indexPathForSelectedRow();
        // Empty when no row is selected, which differs from row 0.
        return path ? std::optional<int>(path->row) : std::nullopt;
    }
    std::shared_ptr<Host> host = std::make_shared<Host>();
    std::shared_ptr<NewFilterViewController> panel;
};

TEST_F(FilterPanelTest, OrderIsNeverAGroupRowAndDefaultsArePreselected) {
    open(kOrderFirst);
    ASSERT_EQ(panel->tableLeft().numberOfRowsInSection(0), 2);
    auto groupRow = [&](int row) {
        auto cell = panel->tableViewCellForRowAtIndexPath(panel->tableLeft(), ui::IndexPath::forRow(row, 0));
        return static_cast<FilterGroupCell&>(*cell).label().text();
    };
    EXPECT_EQ(groupRow(0), "类型");
    EXPECT_EQ(groupRow(1), "年份");
    EXPECT_EQ(selectedValue(), 0) << "cate total";
    // The date group has not been shown yet, so its default was entered when the definitions
    // arrived, not when the group was opened.
    EXPECT_EQ(panel->currentHistoryItem()->GetFilterDict()->at("date"), "all");
    EXPECT_FALSE(panel->currentHistoryItem()->GetFilterDict()->count("order")) << "order is not the panel's";
    tapGroup(1);
    EXPECT_EQ(panel->tableRight().numberOfRowsInSection(0), 3) << "the date values";
    EXPECT_EQ(selectedValue(), 0);
    // Row 2 of the date values is "2025", after "all" and "2026".
    tapValue(2);
    EXPECT_EQ(host->changed.back()->at("date"), "2025");
    // The columns meet and end at the window's edge: 126 + 85 = 211 and 211 + 109 = 320.
    EXPECT_EQ(panel->tableLeft().frame(), (gfx::Rect{126, 0, 85, 504}));
    EXPECT_EQ(panel->tableRight().frame(), (gfx::Rect{211, 0, 109, 504}));
    EXPECT_EQ(panel->backgroundView().frame().origin.x, 126);
}

TEST_F(FilterPanelTest, TapsReportTheConditionMapItselfAndAReTapDoesNothing) {
    open();
    // Total is already the condition's value for cate, so the tap changes nothing and
    // bFilterChanged stays false.
    tapValue(0);   // the preselected default
    EXPECT_TRUE(host->changed.empty());
    EXPECT_FALSE(panel->bFilterChanged());
    tapValue(1);
    ASSERT_EQ(host->changed.size(), 1u);
    EXPECT_EQ(host->changed[0], panel->currentHistoryItem()->GetFilterDict()) << "the map itself";
    EXPECT_EQ(host->changed[0]->at("cate"), "football");
    EXPECT_TRUE(panel->bFilterChanged());
    tapValue(1);
    EXPECT_EQ(host->changed.size(), 1u);

    // A later answer keeps the tap.
    panel->filterDistribute()->RequestFinish(result(8, 0, definitions()));
    // The same definitions name total as the default; a value already in the condition wins over
    // it.
    EXPECT_EQ(panel->currentHistoryItem()->GetFilterDict()->at("cate"), "football");
    EXPECT_EQ(selectedValue(), 1);
}

TEST_F(FilterPanelTest, ADanglingDefaultSelectsRow0AndTappingItStillChoosesIt) {
    open(kDanglingDefault);
    // Without the group column the backdrop begins at 211 instead of 126, where the value column
    // starts.
    EXPECT_EQ(panel->tableLeft().superview(), nullptr) << "one group: no group column";
    EXPECT_EQ(panel->tableRight().frame().origin.x, 211);
    EXPECT_EQ(panel->backgroundView().frame().origin.x, 211);
    EXPECT_EQ(selectedValue(), 0);
    // Row 0 looks selected, but the condition does not hold "total", so this tap counts as a
    // change. Were the selected row compared instead of the value, the user could not choose "全部"
    // here.
    tapValue(0);
    ASSERT_EQ(host->changed.size(), 1u);
    EXPECT_EQ(host->changed[0]->at("cate"), "total");
}

TEST_F(FilterPanelTest, ClosingRecordsOnlyAConditionThatNarrows) {
    auto& history = *FilterHistoryManager::sharedInstance();
    open();
    panel->doFilterAndHideFilterView();
    EXPECT_TRUE(host->finished.empty()) << "no taps: nothing reported";
    advance(0.4);
    EXPECT_EQ(screen->view()->viewWithTag(ChannelListViewController::kFilterViewTag), nullptr);

    // The history manager is one shared instance that may already hold entries, so the test
    // compares counts instead of expecting zero.
    const size_t entries = history.filterHistoryArray().size();
    open();
    tapValue(1);
    // Two taps end where they began. The panel still counts as changed and reports its closing,
    // but with an empty title, because the condition narrows nothing.
    tapValue(0);   // back to the default
    panel->doFilterAndHideFilterView();
    ASSERT_EQ(host->finished.size(), 1u);
    EXPECT_FALSE(host->finished[0]);
    EXPECT_FALSE(history.shouldDisplayLastFilterHistory());
    EXPECT_EQ(history.filterHistoryArray().size(), entries) << "nothing recorded";
    EXPECT_FALSE(panel->currentHistoryItem()->strTitle());

    open();
    tapValue(1);
    panel->doFilterAndHideFilterView();
    ASSERT_EQ(host->finished.size(), 2u);
    // The title is the order's title from the host, a slash, then the chosen value's title. Region
    // is still at its default and adds nothing.
    EXPECT_EQ(host->finished[1], "最多播放/足球");
    EXPECT_EQ(history.GetFilterTitleByIndex(0), "最多播放/足球");
    EXPECT_TRUE(history.shouldDisplayLastFilterHistory());
    advance(0.4);

    // With the flag on, the next panel preselects the newest entry.
    screen->initFilterView("orvaline");
    auto next = screen->filterController();
    // No answer is fed to this panel, so football can only have come from the history.
    next->view();
    EXPECT_EQ(next->currentHistoryItem()->GetFilterDict()->at("cate"), "football");
    // The order came along with the entry; a panel filled from defaults alone has no such key.
    EXPECT_EQ(next->currentHistoryItem()->GetFilterDict()->at("order"), "pl");
}

TEST_F(FilterPanelTest, WithTheHistoryFlagOnTheNewestEntryIsPreselected) {
    answer();   // its definitions turn the flag off: set it afterwards, as a recording would
    auto& history = *FilterHistoryManager::sharedInstance();
    // The entry leaves region out on purpose, to show what a group without a recorded value falls
    // back to.
    auto entry = std::make_shared<FilterHistoryItem>();
    *entry->GetFilterDict() = {{"cate", "football"}, {"order", "pl"}};
    entry->setStrTitle(std::string("足球/最多播放"));
    history.UpdateFilterHistoryByItem(entry);
    history.setShouldDisplayLastFilterHistory(true);

    // Not open(), whose answer() would turn the flag off again.
    openPanel();
    EXPECT_EQ(selectedValue(), 1) << "football, not the default";
    tapGroup(1);
    EXPECT_EQ(selectedValue(), 0) << "the entry names no region: row 0";
    tapValue(1);
    ASSERT_EQ(host->changed.size(), 1u);
    // The whole map is compared: the tap added region, while cate and order came through unchanged
    // from the entry.
    EXPECT_EQ(*host->changed[0], (FilterDict{{"cate", "football"}, {"order", "pl"}, {"region", "local"}}));
}

TEST_F(FilterPanelTest, ClosingSlidesEveryColumnPastTheRightEdge) {
    struct Case {
        const char* name;
        const char* definitions;
        double backdropX;
    };
    // Everything shifts right by the same 194. With two groups the backdrop goes from 126 to 320;
    // with one it starts at 211 and ends at 405, which is 320 + 85.
    const Case cases[] = {{"two groups", kDefinitions, 320}, {"one group", kDanglingDefault, 320 + 85}};
    for (const auto& c : cases) {
        open(c.definitions);
        panel->doFilterAndHideFilterView();
        // The frames hold their final values as soon as the close is called, before the clock has
        // moved; only the removal of the view waits.
        EXPECT_EQ(panel->backgroundView().frame(), (gfx::Rect{c.backdropX, 0, 320, 504})) << c.name;
        // Checked for one group too, although the group table then has no superview: its frame is
        // set all the same.
        EXPECT_EQ(panel->tableLeft().frame(), (gfx::Rect{320, 0, 85, 504})) << c.name;
        EXPECT_EQ(panel->tableRight().frame(), (gfx::Rect{405, 0, 235, 504})) << c.name;
        advance(0.29);
        EXPECT_TRUE(panel->view()->superview()) << c.name << ": removed only 0.3 s later";
        advance(0.02);
        EXPECT_FALSE(panel->view()->superview()) << c.name;
    }
}

TEST_F(FilterPanelTest, ATouchOnTheStripCloses) {
    open();
    // A change is needed first, since closing an untouched panel reports nothing and finished
    // would stay empty.
    tapValue(1);
    ui::EventDispatcher finger(window);
    // x 60 lies left of the group column, which starts at 126. The touch goes through the window,
    // so this also checks that it reaches whatever closes the panel.
    finger.touchDown(1, {60, 300}, clock->now());
    finger.touchUp(1, {60, 300}, clock->now());
    EXPECT_EQ(host->finished.size(), 1u);
    advance(0.4);
    EXPECT_EQ(panel->view()->superview(), nullptr);
}

TEST_F(FilterPanelTest, TheScreenOpensThePanelOnlyWithDefinitionsAndClosesADropDownFirst) {
    screen->rightBarButtonPressed();
    EXPECT_FALSE(screen->filterController()) << "no definitions yet";
    answer();
    screen->topButtonRightTouchUpInside();
    // With a drop-down open, this press only closes it: the type returns to 0 and no panel is
    // made. The next press opens the panel.
    screen->rightBarButtonPressed();
    EXPECT_EQ(screen->currentType(), 0);
    EXPECT_FALSE(screen->filterController());
    screen->rightBarButtonPressed();
    ASSERT_TRUE(screen->filterController());
    EXPECT_TRUE(screen->view()->viewWithTag(ChannelListViewController::kFilterViewTag));
    screen->rightBarButtonPressed();   // shown: closes it
    advance(0.4);
    // Looks for the view by its tag, because the controller pointer alone would not show whether
    // the panel is on screen.
    EXPECT_FALSE(screen->view()->viewWithTag(ChannelListViewController::kFilterViewTag));
}

}  // namespace

namespace {

using namespace libraryscreen;
using namespace orv;

// Keeps the states in order of arrival: 0 for a success, 1 for a failure, 2 for a cancelled
// request.
class Reloads : public UIReloadDataDelegate {
public:
    void ReloadDataWithType(std::shared_ptr<DisToUIDelegateEntity> reload) override { states.push_back(reload->returnType()); }
    std::vector<int> states;
};

// Keeps what would go on the road instead of sending it.
class CapturingFilterDistribute : public FilterDistribute {
public:
    // Overrides the sending step, so request() still builds its parameters in full but nothing
    // reaches the network.
    void askInfoWithRequestEntity(const std::shared_ptr<BaseRequestEntity>& request) override { sent.push_back(request); }
    std::vector<std::shared_ptr<BaseRequestEntity>> sent;
};

TEST(FilterDistributeTest, TheMediaKeyGoesAsVideotypeOnlyForTheVideoKinds) {
    struct Case {
        const char* key;
        const char* parameter;
    };
    const Case cases[] = {{"orvaline", "videotype"}, {"sport", "videotype"}, {"news", "videotype"},
                          {"entertainments", "videotype"}, {"cartoon", "type"}};
    for (const auto& c : cases) {
        auto owner = std::make_shared<CapturingFilterDistribute>();
        owner->request(2, c.key);
        ASSERT_EQ(owner->sent.size(), 1u) << c.key;
        const auto& request = *owner->sent[0];
        // The same 8 that the tests pass to result() when they feed definitions back.
        EXPECT_EQ(request.requestType(), 8u) << c.key;
        EXPECT_EQ(request.requestSourceType(), 2) << c.key;
        const auto& query = *request.requestParams();
        ASSERT_TRUE(query.count(c.parameter)) << c.key;
        EXPECT_EQ(query.at(c.parameter), sys::Json(c.key));
        // The other name must be absent, so a key sent under both names fails here.
        EXPECT_FALSE(query.count(std::string(c.parameter) == "type" ? "videotype" : "type")) << c.key;
    }
}

// Runs on the screen fixture for its silent port: the first request has to be still in flight when
// the second is made.
TEST_F(LibraryScreenTest, ASecondDefinitionsRequestCancelsTheFirstAndOnlyASuccessIsKept) {
    auto panelOwner = std::make_shared<FilterDistribute>();
    auto reloads = std::make_shared<Reloads>();
    panelOwner->setReloadDelegate(reloads);
    panelOwner->request(2, "orvaline");
    EXPECT_TRUE(reloads->states.empty()) << "in flight";
    panelOwner->request(2, "orvaline");
    // The clock is not advanced between the two calls, so the cancellation reaches the delegate
    // synchronously, before request() returns.
    EXPECT_EQ(reloads->states, std::vector<int>{2}) << "the first is cancelled inside the second call";
    auto record = definitions();
    panelOwner->RequestFinish(result(8, 0, record));
    panelOwner->RequestFinish(result(8, 1));
    EXPECT_EQ(reloads->states, (std::vector<int>{2, 0, 1}));
    // Compares pointers: the failure carried no record and must not clear or replace the one
    // already held.
    EXPECT_EQ(panelOwner->dataEntity(), record) << "a failure keeps the last success";
}

}  // namespace
