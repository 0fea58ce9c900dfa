/*
 * Turns drags and taps in the comment area into layout changes, strip paging and the vote pop-up.
 * create() attaches three pan recognizers whose handlers note the start point when a drag begins
 * and act only when it ends. Whether the list is expanded is not stored separately: the input
 * bar's hidden flag is that state, and hiddenBottom() switches it together with the frames. Votes
 * take another path, from voteButtonClick() through addmUILayerTableView() to hidden().
 */
#include "app/live/CommentAreaGlue.h"

#include <cmath>

#include "app/live/UILayerTableView.h"
#include "app/live/UILayerView.h"
#include "app/live/UIVoteTableView.h"
#include "app/service/VoteEntity.h"
#include "app/service/VotedList.h"
#include "app/utility/ScreenMode.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace orv {

std::shared_ptr<CommentAreaGlue> CommentAreaGlue::create(Parts parts) {
    // The recognizers are made after the shared_ptr exists, because pan() calls weak_from_this(),
    // which would yield an empty pointer inside the constructor.
    std::shared_ptr<CommentAreaGlue> glue(new CommentAreaGlue(std::move(parts)));
    glue->handlePan_ = glue->pan(&CommentAreaGlue::panGestureRecognizer);
    glue->panGes_ = glue->pan(&CommentAreaGlue::panGestureRecognizer);
    glue->votePan_ = glue->pan(&CommentAreaGlue::votepanGestureRecognizer);
    const Parts& p = glue->parts_;
    if (p.dragview) p.dragview->addGestureRecognizer(glue->handlePan_);
    if (p.mUICommentTableView) p.mUICommentTableView->addGestureRecognizer(glue->panGes_);
    if (p.mUIVoteTableView) p.mUIVoteTableView->addGestureRecognizer(glue->votePan_);
    return glue;
}

// The views are shared and can outlive this object, so its recognizers are taken off them. panGes_
// has no view while the list is expanded, hence the check.
CommentAreaGlue::~CommentAreaGlue() {
    for (auto* r : {handlePan_.get(), panGes_.get(), votePan_.get()})
        if (r && r->view()) r->view()->removeGestureRecognizer(r);
}

// The handler is bound weakly: a recognizer that is still alive after this object simply does
// nothing.
std::shared_ptr<ui::PanGestureRecognizer> CommentAreaGlue::pan(void (CommentAreaGlue::*handler)(ui::GestureRecognizer&)) {
    return std::make_shared<ui::PanGestureRecognizer>([weak = weak_from_this(), handler](ui::GestureRecognizer& g) {
        if (auto self = weak.lock()) ((*self).*handler)(g);
    });
}

void CommentAreaGlue::panGestureRecognizer(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() == ui::GestureRecognizer::State::Began) {
        startLocation_ = recognizer.locationInView(parts_.view.get());
        return;
    }
    if (recognizer.state() != ui::GestureRecognizer::State::Ended || !recognizer.view() || !parts_.toolBar) return;
    double dy = recognizer.locationInView(parts_.view.get()).y - startLocation_.y;
    int tag = recognizer.view()->tag();
    // The tag tells which view was dragged, since the handle and the list share this handler.
    // Checking the bar's state as well keeps a second drag in the same direction from shifting the
    // frames twice.
    if (dy > 0 && tag == kHandleTag && !parts_.toolBar->hidden()) {
        hiddenBottom(true);
        // Puts back the pan that expanding took off, so the next upward drag on the list is heard
        // again.
        if (parts_.mUICommentTableView) parts_.mUICommentTableView->addGestureRecognizer(panGes_);
    } else if (dy < 0 && tag == kListTag && parts_.toolBar->hidden()) {
        hiddenBottom(false);
        // The expanded list scrolls by itself.
        if (parts_.mUICommentTableView) parts_.mUICommentTableView->removeGestureRecognizer(panGes_.get());
    }
}

// Moves the handle and list by the strip's height from wherever they are now, so calls must
// alternate between true and false; repeating one would shift them again. On a 568-point screen
// with a 180-point cover the expanded list is 568 - 20 - 180 - 23 - 90 = 255 high, and going back
// to normal takes 45 off, leaving 210.
void CommentAreaGlue::hiddenBottom(bool flag) {
    if (parts_.toolBar) parts_.toolBar->setHidden(flag);
    double stripHeight = parts_.mUIVoteTableView ? parts_.mUIVoteTableView->frame().height() : kShortStripHeight;
    double shift = flag ? stripHeight : -stripHeight;
    double screenHeight = ui::Screen::mainScreen().bounds().height();
    ui::animate(kAnimationSeconds, ui::AnimationCurve::EaseIn, [&] {
        if (auto& handle = parts_.dragview) {
            gfx::Rect f = handle->frame();
            handle->setFrame({0, f.y() + shift, f.width(), f.height()});
        }
        if (auto& list = parts_.mUICommentTableView) {
            gfx::Rect f = list->frame();
            // Expanded, the list ends just above the input bar.
            double height = flag ? f.height() - kBarHeight
                                 : screenHeight - kStatusBarHeight - parts_.coverHeight - kHandleHeight - kShortStripHeight;
            list->setFrame({0, f.y() + shift, f.width(), height});
        }
        // Outside television mode the strip's visibility is left alone.
        if (parts_.television && parts_.mUIVoteTableView) parts_.mUIVoteTableView->setHidden(!flag);
    });
}

void CommentAreaGlue::votepanGestureRecognizer(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() == ui::GestureRecognizer::State::Began) {
        startLocation_ = recognizer.locationInView(parts_.view.get());
        return;
    }
    auto& strip = parts_.mUIVoteTableView;
    if (recognizer.state() != ui::GestureRecognizer::State::Ended || !strip) return;
    double dx = recognizer.locationInView(parts_.view.get()).x - startLocation_.x;
    gfx::Point offset = strip->contentOffset();
    const double page = UIVoteTableView::kPageLength;
    // Between pages the strip is still on its way: no new page until it arrives.
    if (std::fmod(offset.y, page) != 0) return;
    // The swipe is horizontal but the pages lie along the content's y axis: a swipe to the left
    // goes one page forward.
    double step = dx < 0 ? page : -page;
    long rows = long(strip->DataSourceArray().size());
    // A tall screen fits two tiles to a page, rounded up: 5 votes make 5 / 2 + 5 % 2 = 3 pages, so
    // the last valid target is two page lengths and a further swipe forward is ignored.
    if (ScreenMode::isTallScreen()) rows = rows / 2 + rows % 2;
    double target = std::trunc(offset.y / page) * page + step;
    if (target >= 0 && target < double(rows) * page) strip->setContentOffset({offset.x, target}, true);
}

void CommentAreaGlue::voteButtonClick(std::shared_ptr<VoteEntity> vote) {
    addmUILayerTableView();
    // Results are shown instead of choices when the vote's status is "False" or its id is already
    // in VotedList. A null vote opens the pop-up with no results.
    bool result = vote && vote->status() == "False";
    if (vote && vote->vid() && VotedList::hasVoted(*vote->vid())) result = true;
    mUILayerTableView_->setShowResult(result);
    mUILayerTableView_->setMVoteEntity(vote);
    // The mode and the vote are set before the reload, so the table is rebuilt with both in place.
    mUILayerTableView_->reloadData();
    mUILayerTableView_->placeOnScreen();
}

// Makes a fresh overlay and pop-up on every call. The dimming button goes into the window first so
// that the pop-up lies above it; a tap on it closes both. With no window the views are still
// created, so voteButtonClick() can use them, but they are not shown.
void CommentAreaGlue::addmUILayerTableView() {
    gfx::Rect screen = ui::Screen::mainScreen().bounds();
    const auto& windows = ui::Application::shared().windows();
    auto window = windows.empty() ? nullptr : windows.front();

    mVoteChoiceUIView_ = std::make_shared<ui::Button>(screen);
    mVoteChoiceUIView_->setBackgroundColor(gfx::Color::black());
    mVoteChoiceUIView_->setAlpha(0.7);
    mVoteChoiceUIView_->setTag(UILayerTableView::kOverlayTag);
    mVoteChoiceUIView_->addTarget(
        [weak = weak_from_this()](ui::Control&) {
            if (auto self = weak.lock()) self->hidden();
        },
        ui::TouchUpInside);
    if (window) window->addSubview(mVoteChoiceUIView_);

    mUILayerTableView_ = UILayerTableView::initWithFrame({13, 0, screen.width() - 26, 200});
    mUILayerTableView_->setScrollEnabled(false);
    mUILayerTableView_->setCenter({screen.width() / 2, screen.height() / 2});
    mUILayerTableView_->BGUIImageView()->setFrame(mUILayerTableView_->frame());
    if (window) window->addSubview(mUILayerTableView_);
}

// Only takes the views off the screen; the pointers stay set until the next pop-up replaces them.
void CommentAreaGlue::hidden() {
    UILayerTableView::removeOverlays();
    if (mUILayerTableView_) mUILayerTableView_->removeFromSuperview();
}

void CommentAreaGlue::RelodVote() {
    if (parts_.mUIVoteTableView) parts_.mUIVoteTableView->reloadData();
}

}  // namespace orv
