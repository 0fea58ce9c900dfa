#pragma once
#include <memory>

#include "ui/IndexPath.h"

namespace ui {

class TableView;
class TableViewCell;

// Where a table's rows come from. Cells are asked for only while their rows are on screen.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView& tableView) { (void)tableView; return 1; }
    virtual int tableViewNumberOfRowsInSection(TableView& tableView, int section) = 0;
    virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
};

}  // namespace ui
