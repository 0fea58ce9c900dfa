#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "sys/Clock.h"
#include "sys/RunLoop.h"
#include "ui/EventDispatcher.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/View.h"

namespace refresh {

// Twenty rows of 50 points: 1000 points of content.
class Rows : public ui::TableViewDataSource {
public:
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 20; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        return cell ? cell : std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    }
};

// A 320 x 480 table of 1000 points of content on a manual clock, and a finger that holds it:
// while held the table counts as dragged, and the tests set its offset exactly.
class RefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys::RunLoop::main().setClock(clock);
        root->addSubview(table);
        table->setRowHeight(50);
        table->setDataSource(rows);
        table->reloadData();
        table->layoutIfNeeded();
        ASSERT_EQ(table->contentSize().height, 1000);
        dispatcher = std::make_unique<ui::EventDispatcher>(root);
    }
    void TearDown() override {
        sys::RunLoop::main().runUntilIdle();
        sys::RunLoop::main().setClock(std::make_shared<sys::SteadyClock>());
    }
    void hold() {
        double t = clock->now();
        dispatcher->touchDown(1, {160, 200}, t);
        for (int i = 1; i <= 3; ++i) dispatcher->touchMoved(1, {160, 200.0 + 15 * i}, t + 0.01 * i);
        ASSERT_TRUE(table->isDragging());
    }
    void advance(double seconds) {
        clock->advance(seconds);
        sys::RunLoop::main().runUntilIdle();
    }

    std::shared_ptr<sys::ManualClock> clock = std::make_shared<sys::ManualClock>();
    std::shared_ptr<ui::View> root = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 480});
    std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>(gfx::Rect{0, 0, 320, 480});
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::unique_ptr<ui::EventDispatcher> dispatcher;
};

}  // namespace refresh
