#pragma once
#include <memory>

#include "ui/IndexPath.h"
#include "ui/ScrollViewDelegate.h"

namespace ui {

class TableView;
class View;

// Heights, section headers and selection; a table's delegate also hears its scrolling. Every call
// is optional; heights default to the table's rowHeight and sectionHeaderHeight.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual double tableViewHeightForHeaderInSection(TableView& tableView, int section);
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView& tableView, int section) {
        (void)tableView, (void)section;
        return nullptr;
    }
    virtual void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
        (void)tableView, (void)indexPath;
    }
};

}  // namespace ui
