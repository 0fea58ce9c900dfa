#pragma once
#include <memory>
#include <string>

#include "ui/ActivityIndicator.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace ui {

// A spinner in a dark rounded panel over a whole view. While shown it takes every touch on that
// view, so nothing under it can be tapped.
class ProgressHUD : public View {
public:
    // Covers view's bounds and follows its size; not yet added to it.
    explicit ProgressHUD(View& view);

    // Adds a new indicator to view and shows it.
    static std::shared_ptr<ProgressHUD> showHUDAddedTo(View& view, bool animated);
    // Hides (and removes) the frontmost indicator over view; false when there is none.
    static bool hideHUDForView(View& view, bool animated);
    static ProgressHUD* HUDForView(const View& view);

    void show(bool animated);
    void hide(bool animated);
    bool isShown() const { return shown_; }
    // Removed from its superview once hidden (set for the ones showHUDAddedTo makes).
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }
    const std::string& labelText() const { return label_->text(); }
    void setLabelText(std::string text);

    void layoutSubviews() override;
    void draw(gfx::Canvas& canvas) const override;
    // Touches stop here.
    void touchesBegan(const Touches&, const Event&) override {}
    void touchesMoved(const Touches&, const Event&) override {}
    void touchesEnded(const Touches&, const Event&) override {}
    void touchesCancelled(const Touches&, const Event&) override {}

    static constexpr double kFadeSeconds = 0.3;

private:
    gfx::Rect panelRect() const;
    std::shared_ptr<ActivityIndicator> spinner_;
    std::shared_ptr<Label> label_;
    bool shown_ = false;
    bool removeOnHide_ = false;
    int generation_ = 0;   // a show after an animated hide outlives that hide's completion
};

}  // namespace ui
