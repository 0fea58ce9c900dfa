/*
 * Turns toast requests into bubbles on screen, one at a time. Each public show call builds an
 * entry for accept, which drops it or stores it and at once shows the front of the list. The
 * stored entry doubles as the busy flag: it stays until the bubble reports back through
 * removeObjectFromList, and until then further requests are refused.
 */
#include "app/utility/TivPrompt.h"

#include <mutex>

#include "app/utility/ModelessAlert.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace orv {

std::shared_ptr<TivPrompt> TivPrompt::sharedInstance() {
    static std::once_flag once;
    static std::shared_ptr<TivPrompt> instance;
    std::call_once(once, [] {
        instance = std::make_shared<TivPrompt>();
        instance->promptWaitingList_.reserve(2);
    });
    return instance;
}

void TivPrompt::showPromptWithType(int type, const std::string& subInfo, std::shared_ptr<ui::View> superView) {
    showPromptWithTypeForTime(type, kShowSeconds, subInfo, std::move(superView));
}

void TivPrompt::showPromptWithTypeForTime(int type, double forTime, const std::string& subInfo,
                                          std::shared_ptr<ui::View> superView) {
    accept(PromptEntity{type, forTime, subInfo, std::move(superView)});
}

void TivPrompt::showPromptWithTypeRaised(int type, const std::string& subInfo, double raisedBy) {
    accept(PromptEntity{type, kShowSeconds, subInfo, nullptr, raisedBy});
}

void TivPrompt::accept(PromptEntity entry) {
    // With the type check below, this keeps the list at one entry at most, so the front is the one
    // just added.
    if (isPromptInfoInWaittingList(entry.type)) return;
    // Only the common toast ever leaves the list again (when its bubble goes); an entry of a type
    // that shows nothing would stand first for good and keep every later toast off the screen.
    if (entry.type != kPromptTypeCommon) return;
    // Stored before showing, because showFirstWaitingPrompt reads its arguments from the list.
    promptWaitingList_.push_back(std::move(entry));
    showFirstWaitingPrompt();
}

bool TivPrompt::isPromptInfoInWaittingList(int type) const {
    for (const auto& entry : promptWaitingList_)
        if (entry.type == type) return true;
    return false;
}

void TivPrompt::showFirstWaitingPrompt() {
    if (promptWaitingList_.empty()) return;
    // Refers into the list, so the entry must stay there until the call below returns.
    const PromptEntity& first = promptWaitingList_.front();
    prepareMaskViewAndHudWithType(first.type, first.subInfo, first.superView, first.raisedBy);
}

void TivPrompt::prepareMaskViewAndHudWithType(int type, const std::string& subInfo,
                                              const std::shared_ptr<ui::View>& superView, double raisedBy) {
    if (type == kPromptTypeCommon) showPrompt_ToastForCommon(type, subInfo, superView, raisedBy);
}

void TivPrompt::showPrompt_ToastForCommon(int type, const std::string& subInfo,
                                          const std::shared_ptr<ui::View>& superView, double raisedBy) {
    (void)type;
    auto alert = ModelessAlert::initWithMsg(subInfo);
    // A smaller y is higher: a frame at y 0 raised by 100 starts at -100.
    if (raisedBy != 0) {
        gfx::Rect frame = alert->frame();
        alert->setFrame({frame.x(), frame.y() - raisedBy, frame.width(), frame.height()});
    }
    modeAlert_ = alert;
    // Needs a shared_ptr owner, which sharedInstance provides; otherwise the weak pointer is empty
    // and the entry is never removed.
    alert->setDelegate(weak_from_this());
    bool landscape = ui::isLandscape(ui::Application::shared().statusBarOrientation());
    if (superView) {
        if (!landscape) {
            double h = ui::Screen::mainScreen().bounds().height();
            gfx::Rect frame = alert->frame();
            // Replaces y outright: a screen 568 points high gives 284 - 300 = -16. In landscape
            // the frame keeps its y.
            alert->setFrame({frame.x(), h * 0.5 - 300, frame.width(), frame.height()});
        }
        alert->setSuperView(superView, kShowSeconds);
        return;
    }
    // Straight on the window, in front of every screen: a toast over the root screen's view would
    // lie under a modal screen (the sign-in screen's own success toast, for one).
    std::shared_ptr<ui::View> host;
    if (auto* key = ui::Application::shared().keyWindow()) host = key->sharedView();
    else if (!ui::Application::shared().windows().empty()) host = ui::Application::shared().windows().front();
    alert->setSuperView(host, kShowSeconds);
    // Follows setSuperView, since the bubble must already be a subview to be reordered.
    if (host) host->bringSubviewToFront(alert.get());
}

void TivPrompt::removeObjectFromList() {
    // The check matters because erasing begin() of an empty vector is undefined. modeAlert_ keeps
    // the last bubble until another replaces it.
    if (!promptWaitingList_.empty()) promptWaitingList_.erase(promptWaitingList_.begin());
}

}  // namespace orv
