// The filter panel opened over the library: preselection, taps, closing and what it records.
#include "LibraryScreenFixture.h"

#include "app/library/FilterDelegate.h"
#include "app/library/FilterDistribute.h"
#include "app/library/FilterHistoryItem.h"
#include "app/library/FilterHistoryManager.h"
#include "app/library/NewFilterViewController.h"
#include "app/network/DisToUIDelegateEntity.h"
#include "app/network/UIReloadDataDelegate.h"
#include "app/service/FilterGroupEntity.h"
#include "ui/EventDispatcher.h"
#include "ui/TableView.h"

namespace {

using namespace libraryscreen;
using namespace orv;

class Host : public FilterDelegate {
public:
    void filterChanged(const SharedFilterDict& condition) override { changed.push_back(condition); }
    void filterFinished(const std::optional<std::string>& title) override { finished.push_back(title); }
    std::optional<std::string> englishCodeToOrder() override { return std::string("pl"); }
    std::optional<std::string> chineseStringToOrder() override { return std::string("最多播放"); }
    std::vector<SharedFilterDict> changed;
    std::vector<std::optional<std::string>> finished;
};

const char* kDanglingDefault = R"({"sort": ["order", "cate"], "content": {
    "order": {"type_title": "排序", "default_key": "pl", "list": [{"key": "pl", "title": "最多播放"}]},
    "cate": {"type_title": "分类", "default_key": "gone", "list": [{"key": "total", "title": "全部"},
        {"key": "football", "title": "足球"}]}}})";

class FilterPanelTest : public LibraryScreenTest {
protected:
    void open(const char* text = kDefinitions) {
        answer();
        screen->initFilterView("orvaline");
        panel = screen->filterController();
        panel->setDelegate(host);
        panel->requestFilerWithType("orvaline");
        panel->filterDistribute()->RequestFinish(result(8, 0, definitions(text)));
        advance(0.5);   // appears one turn after being added, then slides in
    }
    void tapValue(int row) { panel->tableViewDidSelectRowAtIndexPath(panel->tableRight(), ui::IndexPath::forRow(row, 0)); }
    void tapGroup(int row) { panel->tableViewDidSelectRowAtIndexPath(panel->tableLeft(), ui::IndexPath::forRow(row, 0)); }
    std::optional<int> selectedValue() const {
        auto path = panel->tableRight().indexPathForSelectedRow();
        return path ? std::optional<int>(path->row) : std::nullopt;
    }
    std::shared_ptr<Host> host = std::make_shared<Host>();
    std::shared_ptr<NewFilterViewController> panel;
};

TEST_F(FilterPanelTest, OrderIsNeverAGroupRowAndDefaultsArePreselected) {
    open();
    EXPECT_EQ(panel->tableLeft().numberOfRowsInSection(0), 2);
    EXPECT_EQ(selectedValue(), 0) << "cate total";
    EXPECT_EQ(panel->currentHistoryItem()->GetFilterDict()->at("region"), "all");
    tapGroup(1);
    EXPECT_EQ(panel->tableRight().numberOfRowsInSection(0), 2) << "the region values";
    EXPECT_EQ(panel->tableLeft().frame(), (gfx::Rect{126, 0, 85, 504}));
    EXPECT_EQ(panel->tableRight().frame(), (gfx::Rect{211, 0, 109, 504}));
    EXPECT_EQ(panel->backgroundView().frame().origin.x, 126);
}

TEST_F(FilterPanelTest, TapsReportTheConditionMapItselfAndAReTapDoesNothing) {
    open();
    tapValue(1);
    ASSERT_EQ(host->changed.size(), 1u);
    EXPECT_EQ(host->changed[0], panel->currentHistoryItem()->GetFilterDict()) << "the map itself";
    EXPECT_EQ(host->changed[0]->at("cate"), "football");
    EXPECT_TRUE(panel->bFilterChanged());
    tapValue(1);
    EXPECT_EQ(host->changed.size(), 1u);

    // A later answer keeps the tap.
    panel->filterDistribute()->RequestFinish(result(8, 0, definitions()));
    EXPECT_EQ(panel->currentHistoryItem()->GetFilterDict()->at("cate"), "football");
    EXPECT_EQ(selectedValue(), 1);
}

TEST_F(FilterPanelTest, ADanglingDefaultSelectsRow0AndTappingItStillChoosesIt) {
    open(kDanglingDefault);
    EXPECT_EQ(panel->tableLeft().superview(), nullptr) << "one group: no group column";
    EXPECT_EQ(panel->tableRight().frame().origin.x, 211);
    EXPECT_EQ(panel->backgroundView().frame().origin.x, 211);
    EXPECT_EQ(selectedValue(), 0);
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

    open();
    tapValue(1);
    tapValue(0);   // back to the default
    panel->doFilterAndHideFilterView();
    ASSERT_EQ(host->finished.size(), 1u);
    EXPECT_FALSE(host->finished[0]);
    EXPECT_FALSE(history.shouldDisplayLastFilterHistory());

    open();
    tapValue(1);
    panel->doFilterAndHideFilterView();
    ASSERT_EQ(host->finished.size(), 2u);
    EXPECT_EQ(host->finished[1], "最多播放/足球");
    EXPECT_EQ(history.GetFilterTitleByIndex(0), "最多播放/足球");
    EXPECT_TRUE(history.shouldDisplayLastFilterHistory());
    advance(0.4);

    // With the flag on, the next panel preselects the newest entry.
    screen->initFilterView("orvaline");
    auto next = screen->filterController();
    next->view();
    EXPECT_EQ(next->currentHistoryItem()->GetFilterDict()->at("cate"), "football");
    EXPECT_EQ(next->currentHistoryItem()->GetFilterDict()->at("order"), "pl");
}

TEST_F(FilterPanelTest, ATouchOnTheStripCloses) {
    open();
    tapValue(1);
    ui::EventDispatcher finger(window);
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
    screen->rightBarButtonPressed();
    EXPECT_EQ(screen->currentType(), 0);
    EXPECT_FALSE(screen->filterController());
    screen->rightBarButtonPressed();
    ASSERT_TRUE(screen->filterController());
    EXPECT_TRUE(screen->view()->viewWithTag(ChannelListViewController::kFilterViewTag));
    screen->rightBarButtonPressed();   // shown: closes it
    advance(0.4);
    EXPECT_FALSE(screen->view()->viewWithTag(ChannelListViewController::kFilterViewTag));
}

}  // namespace

namespace {

using namespace libraryscreen;
using namespace orv;

class Reloads : public UIReloadDataDelegate {
public:
    void ReloadDataWithType(std::shared_ptr<DisToUIDelegateEntity> reload) override { states.push_back(reload->returnType()); }
    std::vector<int> states;
};

TEST_F(LibraryScreenTest, ASecondDefinitionsRequestCancelsTheFirstAndOnlyASuccessIsKept) {
    auto panelOwner = std::make_shared<FilterDistribute>();
    auto reloads = std::make_shared<Reloads>();
    panelOwner->setReloadDelegate(reloads);
    panelOwner->request(2, "orvaline");
    EXPECT_TRUE(reloads->states.empty()) << "in flight";
    panelOwner->request(2, "orvaline");
    EXPECT_EQ(reloads->states, std::vector<int>{2}) << "the first is cancelled inside the second call";
    auto record = definitions();
    panelOwner->RequestFinish(result(8, 0, record));
    panelOwner->RequestFinish(result(8, 1));
    EXPECT_EQ(reloads->states, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(panelOwner->dataEntity(), record) << "a failure keeps the last success";
}

}  // namespace
