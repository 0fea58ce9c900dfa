/*
 * Checks a table view's layout, cell reuse, selection and touch handling against a data source
 * whose rows can be changed. Source plays both data source and delegate: it hands out cells,
 * counts the new ones and notes which rows were asked for and picked. A test sets up the source,
 * calls reloadData, then scrolls, selects or sends touches, and compares the table with the notes.
 * Unless a test changes it, the table is 400 points high with 50-point rows, so eight whole rows
 * fit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sys/Clock.h"
#include "sys/RunLoop.h"
#include "ui/Animation.h"
#include "ui/EventDispatcher.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {

using gfx::Point;
using gfx::Rect;
using ui::IndexPath;

// Keeps a history of selection changes and a count of reuses. Both overrides pass the call on to
// the base class, so the cell still behaves as an ordinary one.
class CountingCell : public ui::TableViewCell {
public:
    using TableViewCell::TableViewCell;
    std::vector<bool> selections;
    int reuses = 0;
    void setSelected(bool selected, bool animated) override {
        selections.push_back(selected);
        TableViewCell::setSelected(selected, animated);
    }
    void prepareForReuse() override {
        ++reuses;
        TableViewCell::prepareForReuse();
    }
};

// Rows are 50 points high except those listed in tall; section 1 (when there is one) has a header.
class Source : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // One entry per section, holding its number of rows. A test that changes it has to tell the
    // table, through reloadData or an insertion.
    std::vector<int> rows{100};
    std::map<IndexPath, double> tall;
    double headerHeight = 0;
    // Counts only the cells created because none could be reused, so a number that stays the same
    // while scrolling proves reuse.
    int made = 0;
    std::vector<IndexPath> picked;
    std::vector<IndexPath> asked;

    int numberOfSectionsInTableView(ui::TableView&) override { return int(rows.size()); }
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override { return rows[size_t(section)]; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table, const IndexPath& p) override {
        asked.push_back(p);
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = std::make_shared<CountingCell>(ui::TableViewCellStyle::Default, "row");
            ++made;
        }
        // A reused cell still shows the text of its former row, so the label is written each time,
        // for old and new cells alike.
        cell->textLabel().setText(std::to_string(p.section) + ":" + std::to_string(p.row));
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const IndexPath& p) override {
        auto it = tall.find(p);
        return it == tall.end() ? 50 : it->second;
    }
    double tableViewHeightForHeaderInSection(ui::TableView&, int section) override {
        return section == 1 ? headerHeight : 0;
    }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, int) override {
        return std::make_shared<ui::View>();
    }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const IndexPath& p) override { picked.push_back(p); }
};

std::string labelOf(const ui::TableViewCell& cell) {
    // The cast is there because textLabel is not available on a const cell; the label is only
    // read.
    return const_cast<ui::TableViewCell&>(cell).textLabel().text();
}

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys::RunLoop::main().setClock(clock);
        root->addSubview(table);
        // The rows are not loaded here. Each test first shapes the source and then calls
        // reloadData itself.
        table->setDataSource(source);
        table->setDelegate(source);
        dispatcher = std::make_unique<ui::EventDispatcher>(root);
    }
    void TearDown() override { sys::RunLoop::main().setClock(std::make_shared<sys::SteadyClock>()); }
    void tap(Point p) {
        double t = clock->now();
        dispatcher->touchDown(1, p, t);
        dispatcher->touchUp(1, p, t + 0.05);
        // A full second passes so that anything the tap started has finished before the checks.
        clock->advance(1);
    }
    void drag(Point from, Point to) {
        double t = clock->now();
        dispatcher->touchDown(1, from, t);
        for (int i = 1; i <= 10; ++i) {
            dispatcher->touchMoved(1, {from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10}, t += 0.01);
        }
        // The finger rests before lifting, so the list stops where the drag left it: 200 points of
        // finger travel give exactly 200 points of offset. The three seconds afterwards let the
        // rest finish.
        dispatcher->touchMoved(1, to, t += 0.2);
        dispatcher->touchUp(1, to, t + 0.01);
        for (int i = 0; i < 60; ++i) clock->advance(0.05);
    }
    std::shared_ptr<sys::ManualClock> clock = std::make_shared<sys::ManualClock>();
    std::shared_ptr<ui::View> root = std::make_shared<ui::View>(Rect{0, 0, 320, 480});
    std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>(Rect{0, 0, 320, 400});
    std::shared_ptr<Source> source = std::make_shared<Source>();
    std::unique_ptr<ui::EventDispatcher> dispatcher;
};

TEST_F(TableViewTest, OnlyVisibleRowsHaveCellsAndScrolledAwayCellsAreReused) {
    table->reloadData();
    EXPECT_EQ(table->contentSize().height, 5000);
    // A height of 400 holds eight rows of 50, so only 8 of the 100 rows have cells.
    EXPECT_EQ(table->visibleCells().size(), 8u);
    EXPECT_EQ(source->made, 8);

    // Row 2000 / 50 = 40 comes to the top. The old and new ranges do not overlap, so all eight
    // cells change rows.
    table->setContentOffset({0, 2000});
    auto visible = table->indexPathsForVisibleRows();
    ASSERT_EQ(visible.size(), 8u);
    EXPECT_EQ(visible.front(), (IndexPath{0, 40}));
    EXPECT_EQ(source->made, 8);   // every new row took a cell that had left the screen
    auto cell = std::static_pointer_cast<CountingCell>(table->cellForRowAtIndexPath({0, 41}));
    ASSERT_TRUE(cell);
    // Exactly one reuse shows that the cell went straight from its first row to this one.
    EXPECT_EQ(cell->reuses, 1);
    EXPECT_EQ(labelOf(*cell), "0:41");
    EXPECT_EQ(cell->frame(), (Rect{0, 2050, 320, 50}));
    EXPECT_EQ(cell->tableView(), table.get());
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);

    // A part-visible row at either edge has its cell.
    table->setContentOffset({0, 2025});
    // The visible range 2025 to 2425 cuts through row 40 at the top and row 48 at the bottom,
    // which makes nine rows.
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 9u);
}

TEST_F(TableViewTest, RowsThatComeIntoViewDuringAnAnimatedScrollAreDrawnInPlace) {
    table->reloadData();
    // Row 21 gets its cell inside the animation block. Its position must not be animated along
    // with the offset, or the cell would fly in from elsewhere.
    ui::animate(0.3, [&] { table->setContentOffset({0, 1000}); });
    auto cell = table->cellForRowAtIndexPath({0, 21});
    ASSERT_TRUE(cell);
    // A third of the way through, the row is already drawn at its own place while the table is
    // still moving.
    clock->advance(0.1);
    EXPECT_EQ(cell->presentation().center, cell->center());
    EXPECT_NE(table->presentation().bounds.y(), 1000);   // while the list itself moves there
}

TEST_F(TableViewTest, ReloadDataAsksAgainAndClearsTheSelection) {
    table->reloadData();
    table->selectRowAtIndexPath({0, 2}, false, ui::TableViewScrollPosition::None);
    ASSERT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());

    // The source changes first, and the earlier requests are cleared so that only those of the
    // second reload are compared.
    source->rows = {3};
    source->asked.clear();
    table->reloadData();
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_EQ(source->asked, (std::vector<IndexPath>{{0, 0}, {0, 1}, {0, 2}}));
    // The row may now be shown by a cell that was selected before, so the reload must clear the
    // state of the cells as well as the table's own record.
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    EXPECT_EQ(table->contentSize().height, 150);
    // The three rows are filled from the eight cells already made, so the reload creates none.
    EXPECT_EQ(source->made, 8);
    EXPECT_TRUE(source->picked.empty());   // selecting from code does not tell the delegate
}

TEST_F(TableViewTest, SelectionWithScrollPositionBottom) {
    table->reloadData();
    struct Case {
        IndexPath row;
        double offsetBefore, expected;
        bool scrollEnabled;
    };
    // Bottom lines the row's lower edge up with the view's: row 20 ends at 21 * 50 = 1050, less
    // 400 gives 650. For row 0 that would be -350, so the offset stops at 0.
    const Case cases[] = {
        {{0, 20}, 0, 21 * 50 - 400, true},
        {{0, 20}, 0, 21 * 50 - 400, false},   // also with scrolling off
        {{0, 0}, 3000, 0, true},              // the first row returns the list to its top
        {{0, 99}, 0, 5000 - 400, true},
    };
    for (const auto& c : cases) {
        table->setScrollEnabled(c.scrollEnabled);
        table->setContentOffset({0, c.offsetBefore});
        table->selectRowAtIndexPath(c.row, false, ui::TableViewScrollPosition::Bottom);
        EXPECT_EQ(table->contentOffset().y, c.expected) << c.row.row;
        auto cell = table->cellForRowAtIndexPath(c.row);
        ASSERT_TRUE(cell) << c.row.row;
        EXPECT_TRUE(cell->isSelected()) << c.row.row;
    }
    // Animated, the list passes through the rows in between and ends selected at the same place.
    table->setContentOffset({0, 0});
    table->selectRowAtIndexPath({0, 30}, true, ui::TableViewScrollPosition::Bottom);
    // The animated call leaves the offset where it was until the clock moves; a second later it is
    // 31 * 50 - 400 = 1150.
    EXPECT_EQ(table->contentOffset().y, 0);
    clock->advance(1);
    EXPECT_EQ(table->contentOffset().y, 31 * 50 - 400);
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 30})->isSelected());
}

TEST_F(TableViewTest, VariableHeightsSectionsAndAPinnedHeader) {
    source->rows = {3, 20};
    // Positions add up from the top: the table header takes 60, row 0 ends at 110, the tall row at
    // 230 and row 2 at 280. The section header then reaches 310, where section 1 begins.
    source->tall = {{{0, 1}, 120}};
    source->headerHeight = 30;
    auto header = std::make_shared<ui::View>(Rect{0, 0, 320, 60});
    table->setTableHeaderView(header);
    table->reloadData();

    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), (Rect{0, 110, 320, 120}));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), (Rect{0, 230, 320, 50}));
    EXPECT_EQ(table->rectForHeaderInSection(1), (Rect{0, 280, 320, 30}));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), (Rect{0, 310, 320, 50}));
    // The parts are the table header, the rows of section 0 (50 + 120 + 50), the section header,
    // and twenty rows of 50: 1310 in all.
    EXPECT_EQ(table->contentSize().height, 60 + 220 + 30 + 1000);
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 290}), std::nullopt);   // on the header
    // 229 is still inside the tall row, which runs from 110 up to 230.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 229}), (IndexPath{0, 1}));

    // Scrolled into section 1, its header stays at the top of the visible area.
    table->setContentOffset({0, 500});
    ui::View* pinned = nullptr;
    for (auto& v : table->subviews()) {
        // The section header is found by its height of 30, which none of the rows or the table
        // header has.
        if (v->frame().height() == 30) pinned = v.get();
    }
    ASSERT_TRUE(pinned);
    // Its natural place is 280, so 500 shows that it follows the offset. The table header stays at
    // 0 and scrolls away.
    EXPECT_EQ(pinned->frame().y(), 500);
    EXPECT_EQ(header->frame(), (Rect{0, 0, 320, 60}));
}

TEST_F(TableViewTest, InsertedRowsMoveTheSelectionAndTheRowsBelow) {
    source->rows = {5};
    table->reloadData();
    table->selectRowAtIndexPath({0, 2}, false, ui::TableViewScrollPosition::None);
    // The source has to report the new count before the insertion is announced: five rows and two
    // inserted ones make seven.
    source->rows = {7};
    table->insertRowsAtIndexPaths({{0, 0}, {0, 4}}, ui::TableViewRowAnimation::None);
    // The row inserted at 0 pushes the selection from 2 to 3; the one at 4 lies below it and
    // changes nothing.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));
    EXPECT_EQ(table->contentSize().height, 350);
    // This was row 4 before the insertion, so its label must have been written anew.
    EXPECT_EQ(labelOf(*table->cellForRowAtIndexPath({0, 6})), "0:6");
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->isSelected());
}

TEST_F(TableViewTest, TapSelectsTheRowAndADragDoesNot) {
    table->reloadData();
    // Height 125 falls in row 125 / 50 = 2, and 175 further down in row 3.
    tap({100, 125});
    EXPECT_EQ(source->picked, (std::vector<IndexPath>{{0, 2}}));
    auto cell = std::static_pointer_cast<CountingCell>(table->cellForRowAtIndexPath({0, 2}));
    EXPECT_EQ(cell->selections.back(), true);

    tap({100, 175});
    EXPECT_EQ(source->picked.back(), (IndexPath{0, 3}));
    EXPECT_EQ(cell->selections.back(), false);   // the previous row lets go of its selection

    drag({100, 300}, {100, 100});
    // The drag adds no third pick, although it began on a row.
    EXPECT_EQ(source->picked.size(), 2u);
    EXPECT_EQ(table->contentOffset().y, 200);
    // The finger came down at 300, on row 6, and that row must not stay highlighted after the
    // touch turned into a scroll.
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 6})->isHighlighted());
}

TEST_F(TableViewTest, SeparatorsAndTheBackgroundView) {
    auto background = std::make_shared<ui::View>();
    table->setBackgroundView(background);
    table->setSeparatorColor(gfx::Color::red());
    table->setSeparatorInset({0, 20, 0, 10});
    table->reloadData();
    auto cell = table->cellForRowAtIndexPath({0, 0});
    ui::View& line = cell->separatorView();
    EXPECT_FALSE(line.hidden());
    EXPECT_EQ(line.backgroundColor(), gfx::Color::red());
    EXPECT_EQ(line.frame().x(), 20);
    // The left inset of 20 and the right one of 10 leave 320 - 30 = 290.
    EXPECT_EQ(line.frame().width(), 290);
    EXPECT_EQ(line.frame().maxY(), 50);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The style reaches cells already on screen, without another reload.
    EXPECT_TRUE(line.hidden());

    // The background stays behind the rows and fills the visible area wherever the list is.
    table->setContentOffset({0, 700});
    EXPECT_EQ(table->subviews().front(), background);
    // The background lies in content coordinates, so to appear fixed its frame has to move with
    // the offset, here to 700.
    EXPECT_EQ(background->frame(), (Rect{0, 700, 320, 400}));
    // Height 710 in the content belongs to row 14, which begins at 700, so the row and not the
    // background receives the touch.
    EXPECT_EQ(table->hitTest({10, 710}), &table->cellForRowAtIndexPath({0, 14})->contentView());
}

TEST_F(TableViewTest, CellSelectionLooks) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "x");
    auto background = std::make_shared<ui::View>();
    auto selectedBackground = std::make_shared<ui::View>();
    cell->setBackgroundView(background);
    cell->setSelectedBackgroundView(selectedBackground);
    cell->setFrame({0, 0, 300, 60});
    EXPECT_EQ(cell->subviews().front(), background);
    EXPECT_EQ(background->frame(), (Rect{0, 0, 300, 60}));
    EXPECT_EQ(cell->contentView().frame(), (Rect{0, 0, 300, 60}));
    // The selected background joins the cell only while a selection is shown; until then it has no
    // superview.
    EXPECT_EQ(selectedBackground->superview(), nullptr);

    cell->setSelected(true, false);
    ASSERT_EQ(selectedBackground->superview(), cell.get());
    EXPECT_EQ(cell->subviews()[1], selectedBackground);   // between the background and the content
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    EXPECT_EQ(selectedBackground->superview(), nullptr);
    // The style governs only the look: the background is gone, but the cell still counts as
    // selected.
    EXPECT_TRUE(cell->isSelected());
}

TEST_F(TableViewTest, TurnedTableScrollsAlongItsOwnAxisAndHitTestsItsRows) {
    // Turned a quarter turn back, as the vote strip is: its rows run left to right on screen.
    table->setFrame({0, 0, 90, 320});
    // The centre is given because the turn keeps it fixed: the 90 by 320 table then covers the
    // full width of the root, from 195 to 285 in height.
    table->setCenter({160, 240});
    table->setTransform(gfx::AffineTransform::rotation(-M_PI / 2));
    source->rows = {20};
    table->reloadData();
    // The rotation is computed in floating point, so the sides are compared with a tolerance.
    EXPECT_NEAR(table->frame().width(), 320, 1e-6);
    EXPECT_NEAR(table->frame().height(), 90, 1e-6);

    // On screen, the table's first row is at its left edge.
    tap({25, 240});
    EXPECT_EQ(source->picked, (std::vector<IndexPath>{{0, 0}}));
    // Distance from the left edge on screen is distance down the table, so 130 falls in row 130 /
    // 50 = 2.
    tap({130, 240});
    EXPECT_EQ(source->picked.back(), (IndexPath{0, 2}));

    // A finger moving left on screen moves the table forward through its rows.
    drag({300, 240}, {100, 240});
    // The finger's 200 points to the left must all arrive as vertical offset in the table's own
    // coordinates, with nothing sideways.
    EXPECT_NEAR(table->contentOffset().y, 200, 1e-6);
    EXPECT_NEAR(table->contentOffset().x, 0, 1e-6);
    tap({25, 240});
    // With the offset at 200, the same spot is now 25 + 200 = 225 down the table, in row 4.
    EXPECT_EQ(source->picked.back(), (IndexPath{0, 4}));
}

}  // namespace
