/*
 * Shows one choice of a vote as a button and carries the tap through to the recorded vote.
 * loadView binds the cell to a vote and one of its choices; layerChoiceClick then either raises
 * the sign-in alert or sends the vote request with this cell as delegate. RequestFinish takes the
 * answer, updates the shared vote entities and reloads the table the cell sits in. Between sending
 * and answer the cell is kept in the file-wide set returned by voting(), so it must be inserted
 * before the request goes out and erased when the answer arrives.
 */
#include "app/live/UILayerTableViewCell.h"

#include <set>

#include "app/live/UILayerTableView.h"
#include "app/live/VoteCount.h"
#include "app/network/BaseRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/network/RequestEntity.h"
#include "app/service/TivoraDataCenter.h"
#include "app/service/UserVoteEntity.h"
#include "app/service/VoteEntity.h"
#include "app/service/VotedList.h"
#include "app/shell/LoginEntity.h"
#include "app/shell/LoginViewController.h"
#include "app/utility/TivPrompt.h"
#include "sys/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/ProgressHUD.h"

namespace orv {

namespace {

// Cells with a vote in flight. The screen drops a pop-up when the next tile is tapped; its cell
// stays here until the answer, so a vote the service counted is still written to the voted list.
std::set<std::shared_ptr<UILayerTableViewCell>>& voting() {
    static std::set<std::shared_ptr<UILayerTableViewCell>> cells;
    return cells;
}

}  // namespace

std::shared_ptr<UILayerTableViewCell> UILayerTableViewCell::initWithStyle(ui::TableViewCellStyle style,
                                                                           const std::string& reuseIdentifier) {
    auto cell = std::make_shared<UILayerTableViewCell>(style, reuseIdentifier);
    cell->setBackgroundColor(gfx::Color::clear());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto face = ui::Image::named("layer_choice");
    // The button takes its size from the picture, so a missing "layer_choice" leaves it with an
    // empty size instead of dereferencing null.
    auto button = std::make_shared<ui::Button>(gfx::Rect{{19, 0}, face ? face->size() : gfx::Size{}});
    button->setBackgroundImage(face, ui::StateNormal);
    button->setBackgroundImage(ui::Image::named("layer_choice_select"), ui::StateHighlighted);
    button->setExclusiveTouch(true);
    button->setTitleColor(gfx::Color::rgb(31, 31, 31), ui::StateNormal);
    button->setTitleShadowColor(gfx::Color::white(1, 0.4), ui::StateNormal);
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Center);
    button->titleLabel()->setFont(gfx::Font::system(13));
    // The cell owns the button and the button owns this handler; a strong capture would form a
    // cycle and the cell would never be freed.
    button->addTarget(
        [weak = cell->weakSelf<UILayerTableViewCell>()](ui::Control&) {
            if (auto self = weak.lock()) self->layerChoiceClick();
        },
        ui::TouchUpInside);
    cell->voteChoiceButton_ = button;
    cell->addSubview(button);
    return cell;
}

// An index outside the vote's choices, or a null vote, leaves no choice bound. The title is then
// cleared, so a reused cell doesn't show its former text, and a signed-in tap sends nothing.
void UILayerTableViewCell::loadView(std::shared_ptr<VoteEntity> vote, int index) {
    mVoteEntity_ = std::move(vote);
    mUserVoteEntity_.reset();
    if (mVoteEntity_ && index >= 0 && size_t(index) < mVoteEntity_->user_votes().size())
        mUserVoteEntity_ = mVoteEntity_->user_votes()[size_t(index)];
    voteChoiceButton_->setTitle(mUserVoteEntity_ ? mUserVoteEntity_->content() : std::nullopt, ui::StateNormal);
}

void UILayerTableViewCell::layerChoiceClick() {
    // Sign-in is checked before the choice, so a signed-out user gets the alert even on a cell
    // with no choice bound.
    auto user = LoginViewController::sharedInstance()->getLoginInfo();
    if (!user) {
        showErrorAlert();
        return;
    }
    if (!mUserVoteEntity_) return;
    dataDistribute_ = std::make_shared<DistributeBase>();
    std::weak_ptr<RequestDelegate> self = weakSelf<UILayerTableViewCell>();
    auto request = DistributeBase::createBaseRequestWithRequestType(TivoraDataCenter::kVoteSubmit, 2, self);
    if (auto* table = tableView()) ui::ProgressHUD::showHUDAddedTo(*table, true);
    auto& params = *request->requestParams();
    params["voteitemid"] = mUserVoteEntity_->subvid().value_or("");
    params["uid"] = user->uid().value_or("");
    // Inserted before the request is sent, so that even an answer arriving during the call finds
    // the entry to erase.
    voting().insert(std::static_pointer_cast<UILayerTableViewCell>(sharedView()));
    dataDistribute_->askInfoWithRequestEntity(request);
}

void UILayerTableViewCell::showErrorAlert() {
    auto alert = std::make_shared<ui::AlertView>(kSignInTitle, "", weakSelf<UILayerTableViewCell>(), kSignInButton,
                                                 std::vector<std::string>{kRefuseButton});
    alert->show();
}

void UILayerTableViewCell::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    // Sign-in takes the alert's cancel slot, so the cancel index is the one that goes on to log
    // in; the refuse button just returns.
    if (buttonIndex != alertView.cancelButtonIndex()) return;
    UILayerTableView::removeOverlays();
    if (auto* popup = tableView()) {
        // Keeps the pop-up alive until this block ends, since taking it off its superview may drop
        // the last reference to it.
        auto keep = popup->sharedView();
        popup->removeFromSuperview();
    }
    sys::NotificationCenter::defaultCenter().post("KLogin");
}

void UILayerTableViewCell::RequestFinish(std::shared_ptr<RequestEntity> result) {
    // The set may hold the last reference to this cell; the local one keeps the members below
    // valid after the erase.
    auto keep = std::static_pointer_cast<UILayerTableViewCell>(sharedView());
    voting().erase(keep);
    if (!result) return;
    // Null when the cell is no longer in such a table. The vote is still recorded and announced
    // below; just the spinner and the reload are skipped.
    auto* popup = dynamic_cast<UILayerTableView*>(tableView());
    if (popup) ui::ProgressHUD::hideHUDForView(*popup, true);
    if (result->RRequestState() == RequestEntity::kStateFailure) {
        TivPrompt::sharedInstance()->showPromptWithType(TivPrompt::kPromptTypeCommon, kFailureText);
        return;
    }
    if (result->RRequestState() != RequestEntity::kStateSuccess) return;
    if (result->RRequestType() != int(TivoraDataCenter::kVoteSubmit)) return;
    // Counted only once the service took the vote: a refused one leaves the count as received.
    if (mUserVoteEntity_) mUserVoteEntity_->setNum(std::to_string(voteCount(mUserVoteEntity_->num()) + 1));
    // The voted list keeps the mark across later loads, while setNum changes the entity already in
    // memory, so whoever shares it sees the mark at once.
    if (mVoteEntity_) {
        VotedList::addVotedId(mVoteEntity_->vid().value_or(""));
        mVoteEntity_->setNum(std::string("已投"));
    }
    if (popup) {
        // Set before the reload, so the rows are rebuilt with the result setting already on.
        popup->setShowResult(true);
        popup->reloadData();
    }
    sys::NotificationCenter::defaultCenter().post("KReloadVote");
}

}  // namespace orv
