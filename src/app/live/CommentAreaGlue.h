#pragma once
#include <memory>

#include "app/live/VoteViewDelegate.h"
#include "gfx/Geometry.h"

namespace ui {
class Button;
class GestureRecognizer;
class PanGestureRecognizer;
class TableView;
class View;
}  // namespace ui

namespace orv {

class UILayerTableView;
class UIVoteTableView;

// The live screen's comment area and votes working together: an upward drag on the comment list
// enlarges it over the vote strip and brings up the input bar, a downward drag on the handle
// shrinks it again; sideways swipes page the strip one tile row at a time; a tile tap opens the
// vote pop-up over the whole window. The screen builds the views and forwards these operations.
class CommentAreaGlue : public VoteViewDelegate, public std::enable_shared_from_this<CommentAreaGlue> {
public:
    static constexpr int kHandleTag = 111;
    static constexpr int kListTag = 112;
    static constexpr double kAnimationSeconds = 0.3;
    static constexpr double kHandleHeight = 23;
    static constexpr double kStatusBarHeight = 20;
    static constexpr double kBarHeight = 45;
    static constexpr double kShortStripHeight = 90;

    struct Parts {
        std::shared_ptr<ui::View> view;                   // the screen's view
        std::shared_ptr<ui::View> dragview;               // tag 111
        std::shared_ptr<ui::TableView> mUICommentTableView;  // tag 112
        std::shared_ptr<ui::View> toolBar;                // the input bar's visible bar
        std::shared_ptr<UIVoteTableView> mUIVoteTableView;
        bool television = true;
        double coverHeight = 180;
    };

    // Puts the pans on the handle, the list (panGes) and the strip.
    static std::shared_ptr<CommentAreaGlue> create(Parts parts);
    ~CommentAreaGlue() override;

    void panGestureRecognizer(ui::GestureRecognizer& recognizer);
    // YES: back to normal (bar hidden, strip shown); NO: expanded.
    void hiddenBottom(bool flag);
    void votepanGestureRecognizer(ui::GestureRecognizer& recognizer);
    void voteButtonClick(std::shared_ptr<VoteEntity> vote) override;
    void addmUILayerTableView();
    void hidden();
    void RelodVote();

    gfx::Point startLocation() const { return startLocation_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& panGes() const { return panGes_; }
    const std::shared_ptr<UILayerTableView>& mUILayerTableView() const { return mUILayerTableView_; }
    const std::shared_ptr<ui::Button>& mVoteChoiceUIView() const { return mVoteChoiceUIView_; }

private:
    explicit CommentAreaGlue(Parts parts) : parts_(std::move(parts)) {}
    std::shared_ptr<ui::PanGestureRecognizer> pan(void (CommentAreaGlue::*handler)(ui::GestureRecognizer&));

    Parts parts_;
    gfx::Point startLocation_;
    std::shared_ptr<ui::PanGestureRecognizer> panGes_;
    std::shared_ptr<ui::PanGestureRecognizer> handlePan_;
    std::shared_ptr<ui::PanGestureRecognizer> votePan_;
    std::shared_ptr<UILayerTableView> mUILayerTableView_;
    std::shared_ptr<ui::Button> mVoteChoiceUIView_;
};

}  // namespace orv
