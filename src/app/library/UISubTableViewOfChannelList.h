#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/TableView.h"
#include "ui/View.h"

namespace ui {
class Button;
}

namespace orv {

class ChannellistSubTableDelegate;

// A drop-down under the library's top bar: a dim layer over the whole area and a one-column list
// that slides down from the area's top edge. Closed, the list waits just above that edge, where
// the top bar (drawn above the panel) covers it: the panel does not clip. Main thread only; made
// with initWithFrame.
class UISubTableViewOfChannelList : public ui::View,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr int kTypeOrder = 1;
    static constexpr int kTypeHistory = 2;
    static constexpr double kCellHeight = 41.0;
    static constexpr double kAnimationSeconds = 0.5;
    static constexpr int kLabelTag = 11051;
    static constexpr int kCheckTag = 11052;

    static std::shared_ptr<UISubTableViewOfChannelList> initWithFrame(gfx::Rect frame, int tableType);
    explicit UISubTableViewOfChannelList(gfx::Rect frame);

    int currentTableType() const { return currentTableType_; }
    // The row texts, refilled in place by the owner before setTableFrame or opening.
    std::vector<std::string>& showListArray() { return showListArray_; }
    int orderTypeIndex() const { return orderTypeIndex_; }
    void setOrderTypeIndex(int index) { orderTypeIndex_ = index; }
    void setDelegate(std::weak_ptr<ChannellistSubTableDelegate> delegate) { delegate_ = std::move(delegate); }

    void setTableFrame();
    void loadSubTableView();
    void closeSubTable();
    void bgButtonDown();

    ui::TableView& subTableView() const { return *subTableView_; }
    ui::Button& bgButton() const { return *bgButton_; }

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // Whether a text counts exactly four characters (code points, not bytes).
    static bool hasFourCharacters(const std::string& text);

private:
    std::shared_ptr<ui::TableViewCell> newCell() const;
    std::weak_ptr<UISubTableViewOfChannelList> weakPanel();

    int currentTableType_ = 0;
    std::vector<std::string> showListArray_;
    int orderTypeIndex_ = 0;
    std::shared_ptr<ui::TableView> subTableView_;
    std::weak_ptr<ChannellistSubTableDelegate> delegate_;
    std::shared_ptr<ui::Button> bgButton_;
};

}  // namespace orv
