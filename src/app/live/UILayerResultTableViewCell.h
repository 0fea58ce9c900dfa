#pragma once
#include <memory>
#include <vector>

#include "app/live/VoteViewDelegate.h"
#include "gfx/Color.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
}

namespace orv {

class UserVoteEntity;
class VoteEntity;

// A choice of the vote pop-up in result mode: a coloured bar as long as the choice's share of the
// leading choice's votes, with the choice's text and "%@票".
class UILayerResultTableViewCell : public ui::TableViewCell, public VoteViewDelegate {
public:
    static constexpr const char* kIdentifier = "UILayerResultTableViewCellIdentifier";

    static std::shared_ptr<UILayerResultTableViewCell> initWithStyle(ui::TableViewCellStyle style,
                                                                      const std::string& reuseIdentifier);
    UILayerResultTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}

    void loadView(std::shared_ptr<VoteEntity> vote, int index);
    void setSelected(bool selected, bool animated) override { TableViewCell::setSelected(selected, animated); }

    // Row 0 and the last row take the first and the last colour; the rows between spread over
    // the six (rows before the first full step keep the first).
    static int colorIndex(int row, int count);
    // The bar's width in a track: by the share of the largest count; never thinner than 2.
    static double barWidth(double trackWidth, long long count, long long largest);

    const std::shared_ptr<ui::Button>& voteChoiceButton() const { return voteChoiceButton_; }
    const std::shared_ptr<ui::View>& ViewBG() const { return ViewBG_; }
    const std::shared_ptr<ui::Button>& LabelName() const { return LabelName_; }
    const std::shared_ptr<ui::Button>& LabelNum() const { return LabelNum_; }
    const std::vector<gfx::Color>& arrayColor() const { return arrayColor_; }
    const std::shared_ptr<UserVoteEntity>& mUserVoteEntity() const { return mUserVoteEntity_; }

private:
    std::shared_ptr<ui::Button> voteChoiceButton_;
    std::shared_ptr<ui::View> ViewBG_;
    std::shared_ptr<ui::Button> LabelName_;
    std::shared_ptr<ui::Button> LabelNum_;
    std::vector<gfx::Color> arrayColor_;
    std::shared_ptr<UserVoteEntity> mUserVoteEntity_;
};

}  // namespace orv
