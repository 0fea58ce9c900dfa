#pragma once
#include <memory>
#include <optional>

namespace ui {
class TableView;
}

namespace orv {

class QORRefreshTableHeaderView;

// The bookkeeping of one header or footer of a registered table.
struct BaseViewRefreshEntity {
    std::shared_ptr<QORRefreshTableHeaderView> refreshHeaderView;
    std::shared_ptr<ui::TableView> table;
    bool isloading = false;
    std::optional<double> lastDate;   // when loading last finished
};

}  // namespace orv
