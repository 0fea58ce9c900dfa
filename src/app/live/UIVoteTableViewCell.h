#pragma once
#include <memory>
#include <vector>

#include "ui/TableViewCell.h"

namespace orv {

class UIVoteItemVIew;
class VoteEntity;
class VoteViewDelegate;

// One page of the vote strip: one tile, or two stacked on the tall screen. The strip turns the
// cell back by +90 degrees so the tiles stand upright.
class UIVoteTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "UIVoteTableViewCellIdentifier";

    static std::shared_ptr<UIVoteTableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    UIVoteTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}

    // Shows the page's votes and hands the tiles the delegate; nothing without a data source.
    void loadView();
    void setSelected(bool selected, bool animated) override { TableViewCell::setSelected(selected, animated); }

    const std::shared_ptr<UIVoteItemVIew>& mUIVoteItemVIew() const { return mUIVoteItemVIew_; }
    const std::shared_ptr<UIVoteItemVIew>& mUIVoteItemVIew1() const { return mUIVoteItemVIew1_; }
    const std::vector<std::shared_ptr<VoteEntity>>& DataSource() const { return DataSource_; }
    void setDataSource(std::vector<std::shared_ptr<VoteEntity>> votes) { DataSource_ = std::move(votes); }
    std::shared_ptr<VoteViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VoteViewDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    std::shared_ptr<UIVoteItemVIew> mUIVoteItemVIew_;
    std::shared_ptr<UIVoteItemVIew> mUIVoteItemVIew1_;
    std::vector<std::shared_ptr<VoteEntity>> DataSource_;
    std::weak_ptr<VoteViewDelegate> delegate_;
};

}  // namespace orv
