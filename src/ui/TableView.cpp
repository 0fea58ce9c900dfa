/*
 * Turns the data source's counts and the delegate's heights into a list of row positions, then
 * keeps cells only for the rows that cross the bounds. Changes of source, delegate or height mark
 * the measurements stale; measure() rebuilds sections_, and layoutRows() places cells, headers and
 * background from it, on layout and when the scroll offset changes. Cells move between visible_,
 * keyed by index path, and pool_, keyed by reuse identifier. selected_ and highlighted_ hold index
 * paths rather than cells, so they outlast a cell that scrolls away and are applied again when its
 * row gets a new one.
 */
#include "ui/TableView.h"

#include <algorithm>

#include "ui/Animation.h"
#include "ui/Screen.h"
#include "ui/TableViewCell.h"
#include "ui/Touch.h"

namespace ui {

TableView::TableView(gfx::Rect frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    setAlwaysBounceVertical(true);
    setBackgroundColor(gfx::Color::white());
}

TableView::~TableView() = default;

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    measured_ = false;
    setNeedsLayout();
}

// One object serves both roles: the base class gets its own pointer for the scrolling calls, this
// class keeps one for heights, headers and selection. An expired pointer leaves both empty.
void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    delegate_ = delegate;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    measured_ = false;
    setNeedsLayout();
}

// ---- geometry

void TableView::measure() {
    // Set first, so that a layoutRows() reached from the calls below does not start a second
    // measurement.
    measured_ = true;
    // sections_ holds the table's only record of these header views, so clearing it without this
    // step would leave the old ones in the view tree.
    for (auto& s : sections_) {
        if (s.header) s.header->removeFromSuperview();
    }
    sections_.clear();
    auto source = dataSource();
    auto d = delegate();
    double y = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
    int count = source ? std::max(0, source->numberOfSectionsInTableView(*this)) : 0;
    // y runs down the content. With a table header view 50 high, a section header of 20 and two
    // rows of 44, the section's top is 50, its rows start at 70 and 114, and its bottom, 158, is
    // the next section's top.
    for (int section = 0; section < count; ++section) {
        Section s;
        s.top = y;
        s.headerHeight = d ? d->tableViewHeightForHeaderInSection(*this, section) : sectionHeaderHeight_;
        // A header view comes only from the delegate. Without one, a positive sectionHeaderHeight_
        // still leaves that much empty space above the rows.
        if (d && s.headerHeight > 0) s.header = d->tableViewViewForHeaderInSection(*this, section);
        y += std::max(0.0, s.headerHeight);
        int rows = std::max(0, source->tableViewNumberOfRowsInSection(*this, section));
        for (int row = 0; row < rows; ++row) {
            double h = d ? d->tableViewHeightForRowAtIndexPath(*this, {section, row}) : rowHeight_;
            s.rowTops.push_back(y);
            // Negative heights count as zero, which keeps rowTops in ascending order for the
            // binary search in indexPathForRowAtPoint().
            s.rowHeights.push_back(std::max(0.0, h));
            y += std::max(0.0, h);
        }
        s.bottom = y;
        sections_.push_back(std::move(s));
    }
    setContentSize({bounds().width(), y});
}

int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return int(sections_[size_t(section)].rowTops.size());
}

gfx::Rect TableView::rectForRowAtIndexPath(const IndexPath& p) const {
    if (p.row < 0 || p.row >= numberOfRowsInSection(p.section)) return {};
    const auto& s = sections_[size_t(p.section)];
    return {0, s.rowTops[size_t(p.row)], bounds().width(), s.rowHeights[size_t(p.row)]};
}

gfx::Rect TableView::rectForHeaderInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const auto& s = sections_[size_t(section)];
    return {0, s.top, bounds().width(), s.headerHeight};
}

// Finds the section that spans the point, then the last row starting at or above it. With 44-point
// rows starting at 20, 64 and 108, y = 70 makes upper_bound stop at 108, index 2, so the row is 1.
// A point above the first section or below the last gives nullopt.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(gfx::Point point) const {
    for (int section = 0; section < numberOfSections(); ++section) {
        const auto& s = sections_[size_t(section)];
        if (point.y < s.top || point.y >= s.bottom) continue;
        auto it = std::upper_bound(s.rowTops.begin(), s.rowTops.end(), point.y);
        if (it == s.rowTops.begin()) return std::nullopt;   // on the header
        int row = int(it - s.rowTops.begin()) - 1;
        if (point.y < s.rowTops[size_t(row)] + s.rowHeights[size_t(row)]) return IndexPath{section, row};
    }
    return std::nullopt;
}

// ---- cells

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    // Null tells the data source to make a new cell. A cell found here leaves the pool, so it
    // cannot be handed out twice.
    auto it = pool_.find(identifier);
    if (it == pool_.end() || it->second.empty()) return nullptr;
    auto cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

// Empties visible_. Cells with an empty reuse identifier are not pooled; the table just lets go of
// them.
void TableView::recycleAll() {
    for (auto& [path, cell] : visible_) {
        cell->removeFromSuperview();
        if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
    }
    visible_.clear();
}

// The cells must go before the new layout: layoutRows() keeps a cell whose path is still on
// screen, so old content would stay and the data source would not be asked for it again.
void TableView::reloadData() {
    selected_.reset();
    highlighted_.reset();
    recycleAll();
    measure();
    layoutRows();
}

// The animation argument is not used; the rows appear in place at once.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation) {
    if (selected_) {
        // Count the inserted rows at or before the selected one, in its section, in order.
        std::vector<IndexPath> sorted = indexPaths;
        std::sort(sorted.begin(), sorted.end());
        IndexPath sel = *selected_;
        // Ascending order matters, as each step compares with the row already moved. With row 2
        // selected and inserts at 2 and 3, the first moves it to 3 and the second to 4; taken in
        // the other order, 3 would be passed over and the result would be 3.
        for (const auto& p : sorted) {
            if (p.section == sel.section && p.row <= sel.row) ++sel.row;
        }
        selected_ = sel;
    }
    highlighted_.reset();
    // measure() calls out to the data source and delegate; the selection worked out above is put
    // back whatever they do to it meanwhile.
    auto keep = selected_;
    recycleAll();
    measure();
    selected_ = keep;
    layoutRows();
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    auto it = visible_.find(indexPath);
    return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& [path, c] : visible_) {
        if (c.get() == &cell) return path;
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [path, c] : visible_) cells.push_back(c);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> paths;
    for (const auto& [path, c] : visible_) paths.push_back(path);
    return paths;
}

// The line is one pixel thick and lies inside the cell's bottom edge. At scale 2 in a 320 by 44
// cell with the default inset, it is 0.5 high at y = 43.5, starts at x = 15 and is 305 wide.
void TableView::styleSeparator(TableViewCell& cell) const {
    View& line = cell.separatorView();
    double thickness = 1.0 / std::max(1.0, Screen::mainScreen().scale());
    gfx::Rect b = cell.bounds();
    line.setHidden(separatorStyle_ == TableViewCellSeparatorStyle::None);
    line.setBackgroundColor(separatorColor_);
    line.setFrame({separatorInset_.left, b.height() - thickness, b.width() - separatorInset_.left - separatorInset_.right,
                   thickness});
}

void TableView::layoutRows() {
    // Setting the content size or asking for a cell can lead back here through
    // contentOffsetDidChange(). A nested pass would change visible_ under the loops below, so it
    // is dropped. The flag is cleared only at the end, so an early return added in between would
    // stop all later layout.
    if (layingOut_) return;
    layingOut_ = true;
    if (!measured_) measure();
    // The bounds are the visible area in content coordinates, so the background view, framed to
    // them, stays still while the rows scroll.
    gfx::Rect visibleRect = bounds();
    double top = visibleRect.y(), bottom = visibleRect.maxY();

    if (backgroundView_) {
        backgroundView_->setFrame(visibleRect);
        if (backgroundView_->superview() != this) insertSubview(backgroundView_, 0);
    }

    // Rows that left the visible area go back to the pool first, so new rows can reuse them.
    for (auto it = visible_.begin(); it != visible_.end();) {
        gfx::Rect r = rectForRowAtIndexPath(it->first);
        // The rect is also empty when a new measurement no longer has the row, which drops its
        // cell too.
        if (r.isEmpty() || r.maxY() <= top || r.y() >= bottom) {
            it->second->removeFromSuperview();
            if (!it->second->reuseIdentifier().empty()) pool_[it->second->reuseIdentifier()].push_back(it->second);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    auto source = dataSource();
    for (int section = 0; section < numberOfSections() && source; ++section) {
        auto& s = sections_[size_t(section)];
        if (s.bottom <= top || s.top >= bottom) continue;
        for (int row = 0; row < int(s.rowTops.size()); ++row) {
            double y = s.rowTops[size_t(row)], h = s.rowHeights[size_t(row)];
            // Rows that only touch an edge are off screen, as in the recycling test above. A row
            // of zero height gets no cell.
            if (h <= 0 || y + h <= top || y >= bottom) continue;
            IndexPath path{section, row};
            auto cell = cellForRowAtIndexPath(path);
            gfx::Rect frame{0, y, bounds().width(), h};
            if (!cell) {
                cell = source->tableViewCellForRowAtIndexPath(*this, path);
                if (!cell) continue;
                visible_[path] = cell;
                // The cell may have served another row before, so both states are set from the
                // table's own record.
                cell->setSelected(selected_ == path, false);
                cell->setHighlighted(highlighted_ == path, false);
                // A row that comes into view during an animated scroll is drawn in its place at
                // once, not flown in from wherever its cell was before.
                animate(0, [&] {
                    cell->setFrame(frame);
                    styleSeparator(*cell);
                });
            } else {
                cell->setFrame(frame);
                styleSeparator(*cell);
            }
            if (cell->superview() != this) {
                // Cells go in at the bottom, just over the background view, so they stay under the
                // headers and scroll indicators.
                size_t index = backgroundView_ ? 1 : 0;
                insertSubview(cell, index);
            }
        }
    }
    // Headers over the rows; each stays at the top of the visible area while its section passes.
    double pinned = top + contentInset().top;
    for (auto& s : sections_) {
        if (!s.header) continue;
        // For a section from 100 to 300 with a header of 20, the header sits at 100 while pinned
        // is 50, at 150 when it is 150, and at 280 when it is 290, pushed up by the section's end.
        // The inner max keeps the upper limit from falling below the lower, which std::clamp
        // requires.
        double y = std::clamp(pinned, s.top, std::max(s.top, s.bottom - s.headerHeight));
        s.header->setFrame({0, y, bounds().width(), s.headerHeight});
        if (s.header->superview() != this) addSubview(s.header);
        else bringSubviewToFront(s.header.get());
    }
    if (tableHeaderView_) {
        gfx::Rect f = tableHeaderView_->frame();
        tableHeaderView_->setFrame({0, 0, bounds().width(), f.height()});
        if (tableHeaderView_->superview() != this) addSubview(tableHeaderView_);
    }
    // Last, because the headers have just been brought to the front.
    if (verticalScrollIndicator()) bringSubviewToFront(verticalScrollIndicator());
    if (horizontalScrollIndicator()) bringSubviewToFront(horizontalScrollIndicator());
    layingOut_ = false;
}

void TableView::contentOffsetDidChange() { layoutRows(); }

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    layoutRows();
}

// ---- appearance

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    measured_ = false;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height) {
    sectionHeaderHeight_ = height;
    measured_ = false;
    setNeedsLayout();
}

// The view's height shifts every section, so the rows are measured and placed again at once. Its
// height is read while measuring; layoutRows() later changes only its position and width.
void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    measured_ = false;
    layoutRows();
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        insertSubview(backgroundView_, 0);
    }
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    for (auto& [p, c] : visible_) styleSeparator(*c);
}

void TableView::setSeparatorColor(gfx::Color color) {
    separatorColor_ = color;
    for (auto& [p, c] : visible_) styleSeparator(*c);
}

void TableView::setSeparatorInset(gfx::EdgeInsets inset) {
    separatorInset_ = inset;
    for (auto& [p, c] : visible_) styleSeparator(*c);
}

// ---- selection

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position) {
    if (!measured_) measure();
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section)) return;
    if (selected_ && *selected_ != indexPath) deselectRowAtIndexPath(*selected_, animated);
    // Recorded before scrolling, because a cell that layoutRows() makes on the way takes its
    // selected state from here.
    selected_ = indexPath;
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(true, animated);
    scrollToRowAtIndexPath(indexPath, position, animated);
    if (auto cell = cellForRowAtIndexPath(indexPath)) {
        if (!cell->isSelected()) cell->setSelected(true, animated);
    }
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    if (selected_ != indexPath) return;
    selected_.reset();
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, animated);
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated) {
    if (!measured_) measure();
    gfx::Rect r = rectForRowAtIndexPath(indexPath);
    if (r.isEmpty() && r.height() <= 0 && indexPath.row >= numberOfRowsInSection(indexPath.section)) return;
    gfx::EdgeInsets inset = contentInset();
    // The height left between the insets. With no insets, a height of 400 and a row from 440 to
    // 484, Top gives y = 440, Middle 262 and Bottom 84.
    double visibleHeight = bounds().height() - inset.top - inset.bottom;
    double y = contentOffset().y;
    switch (position) {
        case TableViewScrollPosition::Top: y = r.y() - inset.top; break;
        case TableViewScrollPosition::Middle: y = r.midY() - inset.top - visibleHeight / 2; break;
        case TableViewScrollPosition::Bottom: y = r.maxY() - inset.top - visibleHeight; break;
        case TableViewScrollPosition::None:
            // A row already in full view leaves y alone; otherwise the nearer edge is brought in.
            // From offset 0, the row above gives 84.
            if (r.y() < y + inset.top) y = r.y() - inset.top;
            else if (r.maxY() > y + inset.top + visibleHeight) y = r.maxY() - inset.top - visibleHeight;
            break;
    }
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

std::optional<IndexPath> TableView::rowAtTouch(const Touches& touches) const {
    if (touches.empty()) return std::nullopt;
    return indexPathForRowAtPoint(touches.front()->locationInView(this));
}

void TableView::highlight(const std::optional<IndexPath>& indexPath) {
    if (highlighted_ == indexPath) return;
    if (highlighted_) {
        if (auto cell = cellForRowAtIndexPath(*highlighted_)) cell->setHighlighted(false, false);
    }
    highlighted_ = indexPath;
    if (highlighted_) {
        if (auto cell = cellForRowAtIndexPath(*highlighted_)) cell->setHighlighted(true, false);
    }
}

// This only highlights; selection waits for touchesEnded(). A touch during deceleration highlights
// no row and so has none to select.
void TableView::touchesBegan(const Touches& touches, const Event&) {
    if (!allowsSelection_ || isDecelerating()) return;
    highlight(rowAtTouch(touches));
}

void TableView::touchesMoved(const Touches&, const Event&) {}

void TableView::touchesEnded(const Touches& touches, const Event&) {
    auto path = highlighted_;
    highlight(std::nullopt);
    // The finger must lift over the row it went down on. Taking path before the highlight is
    // cleared is what makes this comparison possible.
    if (!path || rowAtTouch(touches) != path) return;
    if (selected_ && *selected_ != *path) deselectRowAtIndexPath(*selected_, false);
    selected_ = path;
    if (auto cell = cellForRowAtIndexPath(*path)) cell->setSelected(true, false);
    // Told last, so the delegate sees the new selection and may deselect the row from inside the
    // call. Tapping a row that is already selected tells it again.
    if (auto d = delegate()) d->tableViewDidSelectRowAtIndexPath(*this, *path);
}

void TableView::touchesCancelled(const Touches&, const Event&) { highlight(std::nullopt); }

}  // namespace ui
