/*
 * Asks the server for a newer version and shows the outcome as a toast or an alert. The answer
 * comes back through RequestFinish, which stores the download address before it shows the alert.
 * Alerts with release notes are laid out just before they appear, in an order that matters: text
 * first, then its measured height, then the frames that depend on it. One flag, set when an alert
 * has appeared and cleared by an answer, keeps a second alert from staying on top of the first.
 */
#include "app/shell/UpdateReminder.h"

#include <algorithm>

#include "app/network/BaseRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/network/RequestEntity.h"
#include "app/service/TivoraDataCenter.h"
#include "app/service/UpdateRequestEntity.h"
#include "app/shell/UIUpdateAlertView.h"
#include "app/utility/TivPrompt.h"
#include "app/utility/Utility_SystemInfo.h"
#include "sys/PercentEscape.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/TextView.h"

namespace orv {

void UpdateReminder::checkUpdate() {
    if (!dataDistribute_) dataDistribute_ = std::make_shared<DistributeBase>();
    // The request refers to this object weakly, so a reminder destroyed in the meantime gets no
    // answer. This relies on shared ownership: without it weak_from_this would be empty.
    auto request = DistributeBase::createBaseRequestWithRequestType(TivoraDataCenter::kUpdateCheck, 2, weak_from_this());
    (*request->requestParams())["version"] = BaseRequestEntity::kClientVersion;
    (*request->requestParams())["client"] = BaseRequestEntity::kClientKind;
    dataDistribute_->askInfoWithRequestEntity(request);
}

// No versions are compared here: a successful answer with a readable record is itself the offer of
// an update. A success whose object has another type leaves the record null and takes the same
// path as a failure.
void UpdateReminder::RequestFinish(std::shared_ptr<RequestEntity> result) {
    if (!result) return;
    // A cancelled check was replaced by a newer one, whose answer follows.
    if (result->RRequestState() == RequestEntity::kStateCancelled) return;
    auto record = std::dynamic_pointer_cast<UpdateRequestEntity>(result->RReturnObj());
    if (result->RRequestState() != RequestEntity::kStateSuccess || !record) {
        // Only a server that answered and said no means there is nothing newer; an answer that
        // never came or could not be read says nothing about versions.
        bool refused = result->RError() && result->RError()->kind == RequestError::Kind::Refused;
        TivPrompt::sharedInstance()->showPromptWithType(TivPrompt::kPromptTypeCommon, refused ? kNewestText : kFailedText,
                                                        promptView_);
        return;
    }
    // Cleared first, so that an answer without an address cannot leave the previous one to be
    // opened.
    updateUrl_.reset();
    if (record->url()) updateUrl_ = sys::percentDecode(*record->url());
    // Missing fields become empty strings; an empty description selects the plain alert without a
    // text area.
    showAlertFor(record->version().value_or(""), record->desc().value_or(""));
}

void UpdateReminder::showAlertFor(const std::string& version, const std::string& desc) {
    std::shared_ptr<ui::AlertView> alert;
    if (!desc.empty()) {
        // The message only makes the alert tall enough; the notes stand in the text area.
        auto breaks = static_cast<int>(std::count(desc.begin(), desc.end(), '\n'));
        // Three line breaks at least, plus one for each break in the notes, up to seven more:
        // notes with 2 breaks give 5, notes with 12 give 10.
        std::string message = "\n\n\n" + std::string(static_cast<size_t>(std::min(breaks, kMaxMessageBreaks)), '\n');
        auto update = UIUpdateAlertView::create("新版本" + version, message, weak_from_this(), kLaterTitle, kUpdateTitle);
        update->setTextViewText(desc);
        alert = update;
    } else {
        alert = std::make_shared<ui::AlertView>("检查更新", "检查到新版本" + version + "，建议立即更新", weak_from_this(),
                                                kLaterTitle, std::vector<std::string>{kUpdateTitle});
    }
    alert->setCancelButtonIndex(1);
    alert->show();
}

bool UpdateReminder::textViewShouldBeginEditing(ui::TextView&) { return false; }

// Plain alerts fail the cast and keep their own layout. For the others the height is taken after
// the text is set, since the content size depends on it.
void UpdateReminder::willPresentAlertView(ui::AlertView& alertView) {
    auto* alert = dynamic_cast<UIUpdateAlertView*>(&alertView);
    if (!alert) return;
    auto& textView = *alert->textView();
    if (alert->textViewText()) {
        textView.setText(*alert->textViewText());
        // Takes over from the alert as the text view's delegate; this object refuses editing too,
        // so the notes stay read-only.
        textView.setDelegate(weak_from_this());
    }
    // Short notes get just the height they need; longer ones stop at 177 points and scroll. A
    // content height of 100 stays 100, while 240 becomes 177.
    realTextViewHeight_ = std::min(textView.contentSize().height, kMaxTextHeight);

    gfx::Rect screen = ui::Screen::mainScreen().bounds();
    alert->setCenter({screen.midX(), screen.midY()});
    gfx::Rect frame = alert->frame();
    // The 112 points cover everything but the text: 49 above it, a 5-point gap and 58 from the top
    // of the buttons down. With a text height of 100 the alert is 212 high, the text ends at 149
    // and the buttons start at 154.
    alert->setFrame({frame.x(), frame.y(), frame.width(), realTextViewHeight_ + 112});

    if (alert->textViewText()) {
        gfx::Rect f = textView.frame();
        textView.setFrame({f.x(), f.y(), f.width(), realTextViewHeight_});
    }
    // Only the first text view and the first image view stay visible; later ones of either kind
    // are hidden. Buttons keep their x and size and move down below the text.
    bool seenText = false, seenImage = false;
    for (const auto& subview : alert->subviews()) {
        if (dynamic_cast<ui::TextView*>(subview.get())) {
            if (seenText) subview->setHidden(true);
            seenText = true;
        } else if (dynamic_cast<ui::ImageView*>(subview.get())) {
            if (seenImage) subview->setHidden(true);
            seenImage = true;
        } else if (dynamic_cast<ui::Button*>(subview.get())) {
            gfx::Rect f = subview->frame();
            subview->setFrame({f.x(), realTextViewHeight_ + 54, f.width(), f.height()});
        }
    }
    // The loop may have hidden the notes' background if another image view came before it, so it
    // is shown again here and given the text view's new frame.
    if (alert->textViewText()) {
        alert->textBackgroundImageView()->setHidden(false);
        alert->textBackgroundImageView()->setFrame(textView.frame());
    }
    if (Utility_SystemInfo::systemVersionBelow("5.0")) {
        gfx::Size content = textView.contentSize();
        textView.setContentSize({content.width, content.height - 40});
    }
}

void UpdateReminder::didPresentAlertView(ui::AlertView& alertView) {
    // The first alert to appear only sets the flag and stays; the flag then stands for an alert
    // awaiting its answer.
    if (!isBackground_) {
        isBackground_ = true;
        return;
    }
    // An earlier update alert is still waiting for an answer: this one goes at once.
    alertView.dismissWithClickedButtonIndex(0, false);
    isBackground_ = false;
}

void UpdateReminder::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    // Every answer ends the alert, with or without an address to open.
    isBackground_ = false;
    // Without an address there is nothing to open, so even the update button only ends the alert.
    if (!updateUrl_) return;
    // The button is recognised by its title, so the choice does not depend on button order or on
    // the cancel index set earlier.
    if (alertView.buttonTitleAtIndex(buttonIndex) == kUpdateTitle) {
        ui::Application::shared().openURL(*updateUrl_);   // a failure to open shows nothing
        alertView.dismissWithClickedButtonIndex(buttonIndex, false);
    }
}

}  // namespace orv
