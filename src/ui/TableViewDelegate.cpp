/*
 * Reads the heights from the asking table, so a delegate without overrides measures like a table
 * with no delegate.
 */
#include "ui/TableViewDelegate.h"

#include "ui/TableView.h"

namespace ui {

double TableViewDelegate::tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath&) {
    return tableView.rowHeight();
}

double TableViewDelegate::tableViewHeightForHeaderInSection(TableView& tableView, int) {
    return tableView.sectionHeaderHeight();
}

}  // namespace ui
