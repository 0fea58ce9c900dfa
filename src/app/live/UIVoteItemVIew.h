#pragma once
#include <memory>

#include "ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace orv {

class VoteEntity;
class VoteViewDelegate;

// One vote tile: the question, the count (or its mark) and a small picture on the tile's face,
// which is also the tap target. A placeholder (a vote without a question) shows the bare face and
// takes no taps.
class UIVoteItemVIew : public ui::View {
public:
    static std::shared_ptr<UIVoteItemVIew> initWithFrame(gfx::Rect frame);

    // Follows only the vote given, also when the tile is reused for another.
    void loadView(std::shared_ptr<VoteEntity> vote);
    void VoteClick();

    void addLabelName();
    void addLableVoteNum();
    void addDividerImage();
    void addAvatarImage();

    const std::shared_ptr<ui::Button>& backGroundView() const { return backGroundView_; }
    const std::shared_ptr<ui::Label>& LabelName() const { return LabelName_; }
    const std::shared_ptr<ui::Label>& LableVoteNum() const { return LableVoteNum_; }
    const std::shared_ptr<ui::ImageView>& UIImageViewLine() const { return UIImageViewLine_; }
    const std::shared_ptr<ui::ImageView>& UIImageViewAvatar() const { return UIImageViewAvatar_; }
    const std::shared_ptr<VoteEntity>& mVoteEntity() const { return mVoteEntity_; }
    void setMVoteEntity(std::shared_ptr<VoteEntity> vote) { mVoteEntity_ = std::move(vote); }
    std::shared_ptr<VoteViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VoteViewDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    std::shared_ptr<ui::Button> backGroundView_;
    std::shared_ptr<ui::Label> LabelName_;
    std::shared_ptr<ui::Label> LableVoteNum_;
    std::shared_ptr<ui::ImageView> UIImageViewLine_;
    std::shared_ptr<ui::ImageView> UIImageViewAvatar_;
    std::shared_ptr<VoteEntity> mVoteEntity_;
    std::weak_ptr<VoteViewDelegate> delegate_;
};

}  // namespace orv
