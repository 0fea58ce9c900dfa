// The drop-down panel: its animations, picks and row layout on a manual clock.
#include <gtest/gtest.h>

#include "app/library/ChannellistSubTableDelegate.h"
#include "app/library/UISubTableViewOfChannelList.h"
#include "sys/Clock.h"
#include "sys/RunLoop.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace {

using namespace orv;
using Panel = UISubTableViewOfChannelList;

// Records the panel's reports and samples the panel's state inside the callbacks, so a test can
// tell what had already changed when a call came.
class Owner : public ChannellistSubTableDelegate {
public:
    explicit Owner(Panel* panel = nullptr) : panel(panel) {}
    void tableViewDidSelect(int row, Panel& p) override {
        picks.push_back(row);
        // Read during the callback; the starting -1 would show that no pick arrived.
        checkAtPick = p.orderTypeIndex();
    }
    void tableViewDidOperateSubTableView(int type) override {
        ends.push_back(type);
        // An Owner built without a panel leaves this false.
        hiddenAtEnd = panel && panel->hidden();
    }
    void subTableViewCloseAnimationStart() override { ++closeStarts; }
    // A raw pointer, so the Owner does not keep the panel alive; it is good only while the test
    // holds the pointer that make returned.
    Panel* panel;
    std::vector<int> picks, ends;
    int checkAtPick = -1, closeStarts = 0;
    bool hiddenAtEnd = false;
};

class DropDownPanelTest : public ::testing::Test {
protected:
    void SetUp() override { sys::RunLoop::main().setClock(clock); }
    void TearDown() override {
        // Work still queued runs on the manual clock first. The main run loop is shared by the
        // whole process, so a real clock goes back for the tests that follow.
        sys::RunLoop::main().runUntilIdle();
        sys::RunLoop::main().setClock(std::make_shared<sys::SteadyClock>());
    }
    void advance(double seconds) {
        // Time moves before the loop runs; the other way round, timers that fall due in this step
        // would stay waiting.
        clock->advance(seconds);
        sys::RunLoop::main().runUntilIdle();
    }
    std::shared_ptr<Panel> make(int type, std::vector<std::string> rows) {
        auto p = Panel::initWithFrame({0, 35, 320, 469}, type);
        // The rows go in before setTableFrame because the table's height follows their number:
        // three rows give 122, which is 3 * 41 - 1.
        p->showListArray() = std::move(rows);
        // A second make in the same test replaces the fixture's Owner, and the earlier panel then
        // has nobody to report to.
        owner = std::make_shared<Owner>(p.get());
        p->setDelegate(owner);
        p->setTableFrame();
        return p;
    }
    std::shared_ptr<sys::ManualClock> clock = std::make_shared<sys::ManualClock>();
    std::shared_ptr<Owner> owner;
};

TEST_F(DropDownPanelTest, OpeningNotifiesOnlyWhenItsAnimationEnds) {
    auto p = make(Panel::kTypeOrder, {"最多播放", "最新发布", "时长"});
    EXPECT_TRUE(p->hidden());
    // An order panel's table sits at x 160, a history panel's at 0. It starts at -123 with a
    // height of 122, so it lies wholly above the panel's top edge.
    EXPECT_EQ(p->subTableView().frame(), (gfx::Rect{160, -123, 160, 122}));
    p->loadSubTableView();
    EXPECT_FALSE(p->hidden());
    // The two steps bracket the end of the slide: nothing is reported at 0.49 s, and the report is
    // there at 0.51 s.
    advance(0.49);
    EXPECT_TRUE(owner->ends.empty());
    advance(0.02);
    EXPECT_EQ(owner->ends, std::vector<int>{1});
    EXPECT_EQ(owner->closeStarts, 0);
    EXPECT_EQ(p->subTableView().frame().origin.y, 0);
    EXPECT_DOUBLE_EQ(p->bgButton().alpha(), 0.5);
}

TEST_F(DropDownPanelTest, ClosingStartsAtOnceAndHidesBeforeItNotifies) {
    auto p = make(Panel::kTypeHistory, {"足球/最多播放", "全部"});
    p->loadSubTableView();
    advance(0.6);
    // Drops the report of the opening, so that what is checked below can only come from the close.
    owner->ends.clear();
    p->closeSubTable();
    EXPECT_EQ(owner->closeStarts, 1);
    advance(0.49);
    EXPECT_FALSE(p->hidden());
    EXPECT_TRUE(owner->ends.empty());
    advance(0.02);
    EXPECT_TRUE(p->hidden());
    EXPECT_EQ(owner->ends, std::vector<int>{2});
    // The flag was taken inside the callback; looking at the panel after the advance could not
    // show which came first.
    EXPECT_TRUE(owner->hiddenAtEnd);
    EXPECT_EQ(p->subTableView().frame().origin.y, -81) << "its bottom edge meets the top edge";
}

TEST_F(DropDownPanelTest, ACloseSupersedesAnOpeningAndBothStillNotify) {
    auto p = make(Panel::kTypeOrder, {"最多播放"});
    p->loadSubTableView();
    advance(0.2);
    p->closeSubTable();
    advance(0.6);
    // Both reports carry the panel's type, 1, so the list proves that two arrived but not which
    // belongs to the opening.
    EXPECT_EQ(owner->ends, (std::vector<int>{1, 1}));
    EXPECT_TRUE(p->hidden());
}

TEST_F(DropDownPanelTest, APickMovesTheCheckBeforeTheOwnerHears) {
    auto p = make(Panel::kTypeOrder, {"最多播放", "最新发布", "时长"});
    p->loadSubTableView();
    advance(0.6);
    p->tableViewDidSelectRowAtIndexPath(p->subTableView(), ui::IndexPath::forRow(2, 0));
    EXPECT_EQ(owner->picks, std::vector<int>{2});
    EXPECT_EQ(owner->checkAtPick, 2);
    EXPECT_FALSE(p->hidden()) << "the owner closes it";
}

TEST_F(DropDownPanelTest, NoRowsGivesTheDimLayerAloneAndATapOnItReportsMinusOne) {
    auto p = make(Panel::kTypeOrder, {});
    p->loadSubTableView();
    advance(0.6);
    EXPECT_EQ(p->subTableView().numberOfRowsInSection(0), 0);
    p->bgButtonDown();
    // The tap arrives through the same callback as a real pick, so an owner must test for -1
    // before it uses the row as an index.
    EXPECT_EQ(owner->picks, std::vector<int>{-1});
}

TEST_F(DropDownPanelTest, OrderRowsUseTheWideLabelForFourCharacters) {
    struct Case {
        const char* text;
        gfx::Rect frame;
    };
    // The width goes by characters, not bytes: "最多播放" is 12 bytes in UTF-8 and "abcd" is 4, yet
    // both get the label 78 wide. Two characters and five both get the one 58 wide, so exactly
    // four is the special case.
    const Case cases[] = {{"最多播放", {29, 0, 78, 41}}, {"时长", {43, 0, 58, 41}}, {"abcd", {29, 0, 78, 41}},
                          {"最新发布了", {43, 0, 58, 41}}};
    for (const auto& c : cases) {
        // The second row is there to show a row without the check.
        auto p = make(Panel::kTypeOrder, {c.text, "x"});
        auto cell = p->tableViewCellForRowAtIndexPath(p->subTableView(), ui::IndexPath::forRow(0, 0));
        auto* label = static_cast<ui::Label*>(cell->viewWithTag(Panel::kLabelTag));
        EXPECT_EQ(label->frame(), c.frame) << c.text;
        EXPECT_FALSE(cell->viewWithTag(Panel::kCheckTag)->hidden()) << "row 0 carries the check";
        auto other = p->tableViewCellForRowAtIndexPath(p->subTableView(), ui::IndexPath::forRow(1, 0));
        EXPECT_TRUE(other->viewWithTag(Panel::kCheckTag)->hidden());
    }
    auto h = make(Panel::kTypeHistory, {"足球/最多播放"});
    auto cell = h->tableViewCellForRowAtIndexPath(h->subTableView(), ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(cell->viewWithTag(Panel::kLabelTag)->frame(), (gfx::Rect{8, 0, 148, 41}));
    EXPECT_TRUE(cell->viewWithTag(Panel::kCheckTag)->hidden());
    EXPECT_EQ(h->subTableView().frame().origin.x, 0);
}

TEST_F(DropDownPanelTest, WithTheOwnerGoneNothingIsSentAndTheAnimationsStillRun) {
    auto p = make(Panel::kTypeOrder, {"最多播放"});
    std::weak_ptr<Owner> gone = owner;
    owner.reset();
    // Expiry here proves that the panel holds its delegate weakly; a strong reference would have
    // kept the Owner alive after the reset.
    EXPECT_TRUE(gone.expired());
    p->loadSubTableView();
    advance(0.6);
    EXPECT_EQ(p->subTableView().frame().origin.y, 0);
    p->bgButtonDown();
    p->closeSubTable();
    advance(0.6);
    EXPECT_TRUE(p->hidden());
}

}  // namespace
