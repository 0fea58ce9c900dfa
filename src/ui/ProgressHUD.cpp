/*
 * Covers a view with a spinner, an optional text and a dark panel, fading in and out. Each show or
 * hide takes a new generation number, and a hide's completion acts only if its number is still
 * current.
 */
#include "ui/ProgressHUD.h"

#include <algorithm>

#include "gfx/Canvas.h"
#include "ui/Animation.h"

namespace ui {

ProgressHUD::ProgressHUD(View& view) : View(view.bounds()) {
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    setOpaque(false);
    setHidden(true);
    setAlpha(0);
    spinner_ = std::make_shared<ActivityIndicator>(ActivityIndicator::Style::WhiteLarge);
    label_ = std::make_shared<Label>();
    label_->setFont(gfx::Font::boldSystem(16));
    label_->setTextColor(gfx::Color::white());
    label_->setTextAlignment(gfx::TextAlignment::Center);
    label_->setHidden(true);
    addSubview(spinner_);
    addSubview(label_);
}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(View& view, bool animated) {
    auto hud = std::make_shared<ProgressHUD>(view);
    hud->setRemoveFromSuperViewOnHide(true);
    // Must be added before show, which brings the indicator to the front of its superview.
    view.addSubview(hud);
    hud->show(animated);
    return hud;
}

ProgressHUD* ProgressHUD::HUDForView(const View& view) {
    const auto& subs = view.subviews();
    // Later subviews lie in front, so the search runs backwards.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto* hud = dynamic_cast<ProgressHUD*>(it->get())) return hud;
    return nullptr;
}

bool ProgressHUD::hideHUDForView(View& view, bool animated) {
    auto* hud = HUDForView(view);
    if (!hud) return false;
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

void ProgressHUD::setLabelText(std::string text) {
    label_->setText(std::move(text));
    label_->setHidden(label_->text().empty());
    setNeedsLayout();
}

void ProgressHUD::show(bool animated) {
    ++generation_;
    shown_ = true;
    setHidden(false);
    spinner_->startAnimating();
    if (animated) animate(kFadeSeconds, [this] { setAlpha(1); });
    else setAlpha(1);
    // Shown over whatever else its superview holds.
    if (auto* parent = superview()) parent->bringSubviewToFront(this);
}

void ProgressHUD::hide(bool animated) {
    // Show, hide, show gives 1, 2, 3: when the fade of hide 2 ends it finds 3 and leaves the
    // indicator visible.
    int generation = ++generation_;
    shown_ = false;
    auto weak = weakSelf<ProgressHUD>();
    auto finish = [weak, generation] {
        auto self = weak.lock();
        if (!self || self->generation_ != generation) return;
        self->setHidden(true);
        self->spinner_->stopAnimating();
        if (self->removeOnHide_) self->removeFromSuperview();
    };
    // Finishing needs a shared owner to refer to weakly; without one the view is just hidden at
    // once, with no fade or removal.
    if (animated && weak_from_this().lock()) {
        animate(kFadeSeconds, [this] { setAlpha(0); }, [finish](bool) { finish(); });
    } else {
        setAlpha(0);
        if (weak_from_this().lock()) finish();
        else setHidden(true);
    }
}

gfx::Rect ProgressHUD::panelRect() const {
    gfx::Rect b = bounds();
    double w = 100, h = 100;
    // A text 100 wide gives a panel of 140; in a 320-point view the limit is 280. The inner max
    // keeps the upper bound from falling below 100, which clamp requires.
    if (!label_->hidden()) w = std::clamp(label_->sizeThatFits({0, 0}).width + 40, 100.0, std::max(100.0, b.width() - 40));
    return {b.midX() - w / 2, b.midY() - h / 2, w, h};
}

void ProgressHUD::layoutSubviews() {
    gfx::Rect panel = panelRect();
    // With text, the spinner's centre is 32 below the panel's top and the label takes 68 to 88 of
    // its 100 points.
    double spinnerY = label_->hidden() ? panel.midY() : panel.y() + 32;
    spinner_->setCenter({panel.midX(), spinnerY});
    label_->setFrame({panel.x() + 10, panel.maxY() - 32, panel.width() - 20, 20});
}

void ProgressHUD::draw(gfx::Canvas& canvas) const { canvas.fillRoundedRect(panelRect(), 10, gfx::Color::black().withAlpha(0.8)); }

}  // namespace ui
