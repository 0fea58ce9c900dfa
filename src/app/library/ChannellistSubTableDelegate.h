#pragma once

namespace orv {

class UISubTableViewOfChannelList;

// What a drop-down panel tells its owner. Only the pick is required.
class ChannellistSubTableDelegate {
public:
    virtual ~ChannellistSubTableDelegate() = default;
    // A row was picked (from 0), or the dim background was tapped (-1).
    virtual void tableViewDidSelect(int row, UISubTableViewOfChannelList& panel) = 0;
    // An opening or closing animation has ended, finished or superseded.
    virtual void tableViewDidOperateSubTableView(int tableType) { (void)tableType; }
    virtual void subTableViewCloseAnimationStart() {}
};

}  // namespace orv
