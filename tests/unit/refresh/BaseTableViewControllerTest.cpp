// The base table screen: registration, forwarding and the delayed hooks.
#include "RefreshSupport.h"

#include "app/shell/BaseTableViewController.h"
#include "app/shell/QORRefreshTableHeaderView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

using namespace orv;
using View = QORRefreshTableHeaderView;

// Counts each hook so the tests can see which ones ran and how often. The pull-down override still
// calls the base implementation after counting, while the pull-up override replaces it. Setting
// more to false makes the screen report that nothing is left to load.
class Screen : public BaseTableViewController {
public:
    void reloadTableViewDataSourcePullDown(ui::TableView& table) override {
        ++pulledDown;
        BaseTableViewController::reloadTableViewDataSourcePullDown(table);
    }
    void reloadTableViewDataSourcePullup(ui::TableView&) override { ++pulledUp; }
    bool shouldReloadMore(ui::TableView&) override { return more; }
    void downloadImageList() override { ++downloads; }
    int pulledDown = 0, pulledUp = 0, downloads = 0;
    bool more = true;
};

class BaseTableViewControllerTest : public refresh::RefreshTest {
protected:
    // The tag has to be set before the two add calls, because the screen files its strips under
    // the table's tag and header() and footer() look them up with at(), which throws for a tag
    // that was not filed.
    void SetUp() override {
        RefreshTest::SetUp();
        table->setTag(121105009);
        screen->addTopRefreshView(table);
        screen->addBottomRefreshView(table);
    }
    View& header() { return *screen->refreshDict().at(table->tag()).refreshHeaderView; }
    View& footer() { return *screen->refreshBottomDict().at(table->tag()).refreshHeaderView; }
    // The finger goes down first, since moving it drags the table and would disturb an offset set
    // earlier. The scroll callback is then called by hand with the exact offset in place.
    void dragTo(double y, bool loading = false) {
        hold();
        table->setContentOffset({0, y});
        screen->scrollViewDidScroll(*table, loading);
    }
    // The screen hears of the end of the drag while the finger is still down, so it judges the
    // offset dragTo left. Only then does the touch end.
    void release() {
        screen->scrollViewDidEndDragging(*table, false);
        dispatcher->touchUp(1, {160, 245}, clock->now());
    }
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
};

// SetUp has already registered the table once, so the two calls here are the repeats. Strips are
// told apart by tag: the table's tag less 10000 for the header and less 20000 for the footer.
TEST_F(BaseTableViewControllerTest, RegisteringTwiceAddsOneHeaderAndOneFooter) {
    screen->addTopRefreshView(table);
    screen->addBottomRefreshView(table);
    int headers = 0, footers = 0;
    for (const auto& v : table->subviews()) {
        headers += v->tag() == 121105009 - 10000;
        footers += v->tag() == 121105009 - 20000;
    }
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(footers, 1);
    EXPECT_EQ(header().mode(), View::kHeader);
    EXPECT_EQ(header().frame(), (gfx::Rect{0, -480, 320, 480}));
    EXPECT_EQ(footer().mode(), View::kFooter);
    EXPECT_EQ(footer().frame().origin.y, ui::Screen::mainScreen().bounds().size.height - 20);
    EXPECT_TRUE(header().lastUpdateDate());
}

// The image download hook runs at once on release, but the pull-down hook waits. It has not run at
// 0.19 s and has run once by 0.21 s; three more seconds show that it does not repeat.
TEST_F(BaseTableViewControllerTest, APullDownRunsItsHookOnce0Point2SecondsAfterRelease) {
    dragTo(-70);
    EXPECT_EQ(header().state(), View::kPulling);
    release();
    EXPECT_EQ(screen->downloads, 1);
    EXPECT_EQ(header().state(), View::kLoading);
    advance(0.19);
    EXPECT_EQ(screen->pulledDown, 0);
    advance(0.02);
    EXPECT_EQ(screen->pulledDown, 1);
    EXPECT_TRUE(screen->refreshDict().at(table->tag()).isloading);
    advance(3);
    EXPECT_EQ(screen->pulledDown, 1);
    EXPECT_EQ(screen->pulledUp, 0);
}

TEST_F(BaseTableViewControllerTest, NoHookRunsOnceTheScreenIsGone) {
    // The last resting offset is 1000 - 480 = 520, so 570 is 50 points past the end, enough to arm
    // the footer.
    dragTo(1000 - 480 + 50);
    release();
    std::weak_ptr<Screen> gone = screen;
    // This drops the test's own reference while the delayed hook is still pending. The weak
    // pointer expiring shows that the pending call does not keep the screen alive.
    screen.reset();
    EXPECT_TRUE(gone.expired());
    advance(1);   // nothing to call, nothing crashes
}

TEST_F(BaseTableViewControllerTest, PullingUpFollowsShouldReloadMoreAndTheLoadingFlag) {
    dragTo(1000 - 480 + 50);
    EXPECT_EQ(footer().state(), View::kPulling);
    EXPECT_EQ(footer().frame().origin.y, 1000);
    release();
    advance(0.3);
    EXPECT_EQ(screen->pulledUp, 1);
    EXPECT_EQ(table->contentInset(), (gfx::EdgeInsets{0, 0, 44, 0}));

    // With the loading flag passed as true, the footer stays loading even at 600, which is 80 past
    // the end. The finger is lifted directly instead of through release(), so the screen gets no
    // second end of drag.
    dragTo(600, true);
    EXPECT_EQ(footer().state(), View::kLoading);
    dispatcher->touchUp(1, {160, 245}, clock->now());

    screen->more = false;
    // The inset is put back to 44 so that the check below can show the no-more state clearing it.
    table->setContentInset({0, 0, 44, 0});
    dragTo(1000 - 480 + 50);
    EXPECT_EQ(footer().state(), View::kNoMore);
    EXPECT_EQ(footer().statusLabel().text(), "没有更多内容了");
    EXPECT_EQ(table->contentInset(), gfx::EdgeInsets{});
    release();
    advance(0.3);
    EXPECT_EQ(screen->pulledUp, 1) << "nothing more to load";
}

TEST_F(BaseTableViewControllerTest, DoneLoadingEndsTheFooterAtRestAndTheHeaderAboveTheTop) {
    auto& top = screen->refreshDict().at(table->tag());
    dragTo(-70);
    release();
    // Waiting longer than the 0.2 s hook delay matters: isloading is asserted before the finish so
    // that its change to false means something.
    advance(0.3);
    ASSERT_TRUE(top.isloading);
    table->setContentOffset({0, -60});
    screen->doneLoadingTableViewData(*table);
    EXPECT_FALSE(top.isloading);
    EXPECT_TRUE(top.lastDate);
    EXPECT_EQ(header().state(), View::kNormal);

    // The footer is set loading by hand and the offset moved down the content, so the same
    // finishing call now has to end the footer.
    footer().setState(View::kLoading);
    table->setContentOffset({0, 300});
    screen->doneLoadingTableViewData(*table);
    EXPECT_EQ(footer().state(), View::kNormal);
    EXPECT_TRUE(screen->refreshBottomDict().at(table->tag()).lastDate);
}

// The offset of 200 is well below the top when loading ends, yet the header still has to return to
// normal and give up its inset. Finishing therefore cannot depend on the table being pulled above
// its top.
TEST_F(BaseTableViewControllerTest, AHeaderLeftLoadingByAScrollDownEndsToo) {
    dragTo(-70);
    release();
    advance(0.3);
    table->setContentOffset({0, 200});   // scrolled down before the answer came
    screen->doneLoadingTableViewData(*table);
    EXPECT_EQ(header().state(), View::kNormal);
    EXPECT_FALSE(screen->refreshDict().at(table->tag()).isloading);
    advance(0.3);
    EXPECT_EQ(table->contentInset(), gfx::EdgeInsets{});
}

// The second table has a tag that was not registered, and its offset of -80 is further than the
// -70 that arms a registered header. Each entry point must ignore it without adding an inset,
// starting the hook or touching the first table's header.
TEST_F(BaseTableViewControllerTest, UnregisteredTablesAreLeftAlone) {
    auto other = std::make_shared<ui::TableView>(gfx::Rect{0, 0, 320, 480});
    other->setTag(5);
    root->addSubview(other);
    other->setContentOffset({0, -80});
    screen->scrollViewDidScroll(*other, false);
    screen->scrollViewDidEndDragging(*other, false);
    screen->doneLoadingTableViewData(*other);
    screen->refreshHeaderViewTimeText(*other);
    EXPECT_TRUE(other->subviews().size() <= 2u);
    EXPECT_EQ(other->contentInset(), gfx::EdgeInsets{});
    advance(1);
    EXPECT_EQ(screen->pulledDown, 0);
    EXPECT_EQ(header().state(), View::kNormal);
}

}  // namespace
