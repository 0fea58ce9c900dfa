#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/network/RequestDelegate.h"
#include "ui/AlertView.h"
#include "ui/TextViewDelegate.h"

namespace ui {
class View;
}

namespace orv {

class DistributeBase;

// The settings screen's update check: asks the REST host for the newest version (request type 5)
// and offers it in an alert whose "立即更新" opens the download address. One update alert at a
// time; toasts go over promptView. Main thread only; made with std::make_shared.
class UpdateReminder : public RequestDelegate,
                       public ui::AlertViewDelegate,
                       public ui::TextViewDelegate,
                       public std::enable_shared_from_this<UpdateReminder> {
public:
    // A newer check cancels the one in flight, whose result then shows nothing.
    void checkUpdate();
    void RequestFinish(std::shared_ptr<RequestEntity> result) override;

    void willPresentAlertView(ui::AlertView& alertView) override;
    void didPresentAlertView(ui::AlertView& alertView) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    bool textViewShouldBeginEditing(ui::TextView& textView) override;

    const std::shared_ptr<DistributeBase>& dataDistribute() const { return dataDistribute_; }
    const std::optional<std::string>& updateUrl() const { return updateUrl_; }
    double realTextViewHeight() const { return realTextViewHeight_; }
    const std::shared_ptr<ui::View>& promptView() const { return promptView_; }
    void setPromptView(std::shared_ptr<ui::View> view) { promptView_ = std::move(view); }
    bool isBackground() const { return isBackground_; }

    static constexpr double kMaxTextHeight = 177.0;
    static constexpr int kMaxMessageBreaks = 7;
    static constexpr const char* kLaterTitle = "以后再说";
    static constexpr const char* kUpdateTitle = "立即更新";
    static constexpr const char* kNewestText = "已经是最新版本";
    static constexpr const char* kFailedText = "数据加载失败，请稍候重试";

private:
    void showAlertFor(const std::string& version, const std::string& desc);

    std::shared_ptr<DistributeBase> dataDistribute_;
    std::optional<std::string> updateUrl_;
    double realTextViewHeight_ = 0;
    std::shared_ptr<ui::View> promptView_;
    bool isBackground_ = false;
};

}  // namespace orv
