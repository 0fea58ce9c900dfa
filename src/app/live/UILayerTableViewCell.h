#pragma once
#include <memory>

#include "app/live/VoteViewDelegate.h"
#include "app/network/RequestDelegate.h"
#include "ui/AlertView.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
}

namespace orv {

class DistributeBase;
class UserVoteEntity;
class VoteEntity;

// A choice of the vote pop-up in choice mode: a tap casts the signed-in user's vote for it, or
// offers sign-in. The cell outlives its pop-up until the vote's answer is in, so a vote the
// service counted is always remembered on the device.
class UILayerTableViewCell : public ui::TableViewCell,
                             public VoteViewDelegate,
                             public RequestDelegate,
                             public ui::AlertViewDelegate {
public:
    static constexpr const char* kIdentifier = "UILayerTableViewCellIdentifier";
    static constexpr const char* kFailureText = "网络异常，提交失败";
    static constexpr const char* kSignInTitle = "微博登录后可参与投票。";
    static constexpr const char* kSignInButton = "立即登录";
    static constexpr const char* kRefuseButton = "残忍拒绝";

    static std::shared_ptr<UILayerTableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    UILayerTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}

    void loadView(std::shared_ptr<VoteEntity> vote, int index);
    void layerChoiceClick();
    void showErrorAlert();
    void RequestFinish(std::shared_ptr<RequestEntity> result) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

    const std::shared_ptr<ui::Button>& voteChoiceButton() const { return voteChoiceButton_; }
    const std::shared_ptr<VoteEntity>& mVoteEntity() const { return mVoteEntity_; }
    const std::shared_ptr<UserVoteEntity>& mUserVoteEntity() const { return mUserVoteEntity_; }
    const std::shared_ptr<DistributeBase>& dataDistribute() const { return dataDistribute_; }

private:
    std::shared_ptr<ui::Button> voteChoiceButton_;
    std::shared_ptr<VoteEntity> mVoteEntity_;
    std::shared_ptr<UserVoteEntity> mUserVoteEntity_;
    std::shared_ptr<DistributeBase> dataDistribute_;
};

}  // namespace orv
