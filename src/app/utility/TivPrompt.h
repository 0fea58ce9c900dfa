#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/utility/ModelessAlertDelegate.h"
#include "app/utility/PromptEntity.h"

namespace orv {

class ModelessAlert;

// The toast service: one toast at a time, shown for 2 seconds. A toast asked for while one of its
// type is showing is dropped, not queued. Main thread only.
class TivPrompt : public ModelessAlertDelegate, public std::enable_shared_from_this<TivPrompt> {
public:
    static std::shared_ptr<TivPrompt> sharedInstance();

    // Over view when given; otherwise over every screen of the key window, modal ones included.
    void showPromptWithType(int type, const std::string& subInfo, std::shared_ptr<ui::View> superView = nullptr);
    void showPromptWithTypeForTime(int type, double forTime, const std::string& subInfo,
                                   std::shared_ptr<ui::View> superView);
    // Centred on the screen like a toast without a view, then raisedBy points higher: clear of an
    // input that the keyboard pushed into the middle of the screen.
    void showPromptWithTypeRaised(int type, const std::string& subInfo, double raisedBy);

    void removeObjectFromList() override;

    const std::vector<PromptEntity>& promptWaitingList() const { return promptWaitingList_; }
    const std::shared_ptr<ModelessAlert>& modeAlert() const { return modeAlert_; }

    static constexpr double kShowSeconds = 2.0;
    // Only the common toast draws anything.
    static constexpr int kPromptTypeCommon = 0;

private:
    bool isPromptInfoInWaittingList(int type) const;
    void showFirstWaitingPrompt();
    void accept(PromptEntity entry);
    void prepareMaskViewAndHudWithType(int type, const std::string& subInfo, const std::shared_ptr<ui::View>& superView,
                                       double raisedBy);
    void showPrompt_ToastForCommon(int type, const std::string& subInfo, const std::shared_ptr<ui::View>& superView,
                                   double raisedBy);

    std::vector<PromptEntity> promptWaitingList_;
    std::shared_ptr<ModelessAlert> modeAlert_;
};

}  // namespace orv
