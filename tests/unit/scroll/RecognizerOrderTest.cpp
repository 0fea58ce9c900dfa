// Which recogniser takes a drag that lands on a table: one added to the table comes before the
// table's own scrolling, and recognisers on ancestors keep their place after both.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sys/Clock.h"
#include "sys/RunLoop.h"
#include "ui/DrawerPanGestureRecognizer.h"
#include "ui/EventDispatcher.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {

using gfx::Point;
using gfx::Rect;

class Rows : public ui::TableViewDataSource {
public:
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 100; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) override {
        // No cell to reuse comes back as null. The new cell carries the same identifier, which is
        // what lets a later call find it again.
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        return cell ? cell : std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    }
};

// Puts one table under a root view and feeds touches straight to an EventDispatcher. The main loop
// runs on a manual clock, so deceleration advances only when a test moves that clock. TearDown
// gives the loop a steady clock again, since the loop outlives the test.
class RecognizerOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys::RunLoop::main().setClock(clock);
        root->addSubview(table);
        table->setDataSource(rows);
        table->reloadData();
        dispatcher = std::make_unique<ui::EventDispatcher>(root);
    }
    void TearDown() override { sys::RunLoop::main().setClock(std::make_shared<sys::SteadyClock>()); }
    // A quick drag in ten steps that lifts while still moving (a flick).
    void flick(Point from, Point to) {
        double t = clock->now();
        dispatcher->touchDown(1, from, t);
        // Touch times are passed along with the points and the clock itself stands still. From y
        // 400 to 250 each step covers 15 points in 0.01, and the lift follows 0.01 after the last
        // move, so the finger still has speed when it leaves.
        for (int i = 1; i <= 10; ++i)
            dispatcher->touchMoved(1, {from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10}, t += 0.01);
        dispatcher->touchUp(1, to, t + 0.01);
    }
    void settle() {
        // Moves the clock by 5 in all, in small steps so that work scheduled by one step can run
        // in the following ones.
        for (int i = 0; i < 100; ++i) clock->advance(0.05);
    }
    std::shared_ptr<sys::ManualClock> clock = std::make_shared<sys::ManualClock>();
    std::shared_ptr<ui::View> root = std::make_shared<ui::View>(Rect{0, 0, 320, 480});
    std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>(Rect{0, 80, 320, 400});
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::unique_ptr<ui::EventDispatcher> dispatcher;
};

TEST_F(RecognizerOrderTest, APlainTableStillScrollsAndDecelerates) {
    flick({160, 400}, {160, 250});
    EXPECT_GE(table->contentOffset().y, 150);
    EXPECT_TRUE(table->isDecelerating());
    // The drag alone accounts for the first 150 points; any offset beyond this value after
    // settling comes from deceleration.
    double released = table->contentOffset().y;
    settle();
    EXPECT_FALSE(table->isDecelerating());
    EXPECT_GT(table->contentOffset().y, released);
}

TEST_F(RecognizerOrderTest, APanAddedToTheTableTakesTheDragAndTheContentStays) {
    std::vector<ui::GestureRecognizer::State> seen;
    auto added = std::make_shared<ui::PanGestureRecognizer>([&](ui::GestureRecognizer& g) { seen.push_back(g.state()); });
    table->addGestureRecognizer(added);

    flick({160, 400}, {160, 250});
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), ui::GestureRecognizer::State::Began);
    EXPECT_EQ(seen.back(), ui::GestureRecognizer::State::Ended);
    // The added pan saw the whole drag from Began to Ended, so the table must neither move under
    // the finger nor start to decelerate after the lift.
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_FALSE(table->isDragging() || table->isDecelerating());

    // Once it is taken off, the same drag scrolls the table again.
    table->removeGestureRecognizer(added.get());
    // Cleared after the removal, so any entry from here on would mean that the removed recogniser
    // still receives touches.
    seen.clear();
    flick({160, 400}, {160, 250});
    EXPECT_TRUE(seen.empty());
    EXPECT_GE(table->contentOffset().y, 150);
}

TEST_F(RecognizerOrderTest, TheDrawerPanOnAnAncestorBeginsOnTheSameDrags) {
    // The drawer's centre holds a table (with and without a pan of its own) and a plain view.
    auto centre = std::make_shared<ui::View>(Rect{0, 0, 320, 480});
    root->addSubview(centre);
    // The table leaves root for the centre, which then holds three strips: the table at y 0 to
    // 200, the second table at 200 to 300 and the plain view from 300 down. The start point of
    // each case picks its strip, for example y 250 for the table with its own pan.
    table->removeFromSuperview();
    table->setFrame({0, 0, 320, 200});
    centre->addSubview(table);
    auto other = std::make_shared<ui::TableView>(Rect{0, 200, 320, 100});
    other->setDataSource(rows);
    other->reloadData();
    other->addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>());
    centre->addSubview(other);
    auto plain = std::make_shared<ui::View>(Rect{0, 300, 320, 180});
    centre->addSubview(plain);
    int drawerBegan = 0;
    centre->addGestureRecognizer(std::make_shared<ui::DrawerPanGestureRecognizer>([&](ui::GestureRecognizer& g) {
        if (g.state() == ui::GestureRecognizer::State::Began) ++drawerBegan;
    }));

    struct Case {
        const char* name;
        Point from, to;
        // Whether the drawer's pan is expected to begin. It does so for sideways drags on the
        // plain view, in both directions; the tables keep their drags, and a steep one such as 5
        // across and 150 up is not the drawer's.
        bool drawer;
    };
    const Case cases[] = {
        {"table sideways", {60, 100}, {260, 110}, false},
        {"table upwards", {160, 180}, {160, 40}, false},
        {"table with its own pan sideways", {60, 250}, {260, 255}, false},
        {"plain view sideways", {60, 400}, {260, 405}, true},
        {"plain view back", {260, 400}, {60, 400}, true},
        {"plain view upwards", {160, 470}, {165, 320}, false},
    };
    for (const auto& c : cases) {
        drawerBegan = 0;
        flick(c.from, c.to);
        // Lets a table flicked by this case come to rest, so the next touch does not land on
        // moving content.
        settle();
        EXPECT_EQ(drawerBegan, c.drawer ? 1 : 0) << c.name;
    }
}

}  // namespace
