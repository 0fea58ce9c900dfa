/*
 * Draws a wheel of spokes whose brightest spoke is worked out from the main loop's clock at the
 * moment of drawing. startAnimating records the start time and runs a repeating timer that asks
 * for redraws, so a late or missed tick skips steps but does not slow the wheel. stopAnimating and
 * the destructor both invalidate that timer.
 */
#include "ui/ActivityIndicator.h"

#include <cmath>
#include <numbers>

#include "gfx/Canvas.h"
#include "sys/RunLoop.h"

namespace ui {

namespace {
double sideFor(ActivityIndicator::Style style) { return style == ActivityIndicator::Style::WhiteLarge ? 37 : 20; }
gfx::Color colorFor(ActivityIndicator::Style style) {
    return style == ActivityIndicator::Style::Gray ? gfx::Color::gray() : gfx::Color::white();
}
}  // namespace

ActivityIndicator::ActivityIndicator(Style style)
    : View(gfx::Rect{0, 0, sideFor(style), sideFor(style)}), style_(style), color_(colorFor(style)) {
    setUserInteractionEnabled(false);
    setHidden(true);
}

ActivityIndicator::~ActivityIndicator() {
    if (timer_) timer_->invalidate();
}

// Replaces any colour given to setColor, so a custom colour has to be set after the style.
void ActivityIndicator::setStyle(Style style) {
    style_ = style;
    color_ = colorFor(style);
    setNeedsDisplay();
}

void ActivityIndicator::setColor(gfx::Color color) {
    color_ = color;
    setNeedsDisplay();
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While spinning, the new setting waits for stopAnimating.
    if (!animating_) setHidden(hides);
}

void ActivityIndicator::startAnimating() {
    // A second start is ignored, which keeps the wheel from jumping back to its first spoke.
    if (animating_) return;
    animating_ = true;
    startedAt_ = sys::RunLoop::main().now();
    setHidden(false);
    // The timer only asks for frames; the step itself is read from the clock when drawn.
    auto weak = weak_from_this();
    // The indicator must already be owned by a shared_ptr, or the weak pointer is empty and no
    // frames are requested.
    timer_ = sys::Timer::scheduled(kTurnSeconds / kSpokes, true, [weak] {
        if (auto self = weak.lock()) std::static_pointer_cast<View>(self)->setNeedsDisplay();
    });
}

void ActivityIndicator::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (hidesWhenStopped_) setHidden(true);
    setNeedsDisplay();
}

int ActivityIndicator::currentStep() const {
    if (!animating_) return 0;
    double turns = (sys::RunLoop::main().now() - startedAt_) / kTurnSeconds;
    // Takes the fraction of the current turn: 2.3 turns leave 0.3, times 12 is 3.6, so step 3. The
    // remainder keeps the result below 12 should the fraction round up to 1.
    return int(std::floor((turns - std::floor(turns)) * kSpokes)) % kSpokes;
}

gfx::Size ActivityIndicator::sizeThatFits(gfx::Size) const { return {sideFor(style_), sideFor(style_)}; }

void ActivityIndicator::draw(gfx::Canvas& canvas) const {
    gfx::Rect b = bounds();
    double radius = std::min(b.width(), b.height()) / 2;
    gfx::Point c = b.center();
    double width = radius * 0.22;
    int step = currentStep();
    for (int i = 0; i < kSpokes; ++i) {
        double angle = 2 * std::numbers::pi * i / kSpokes - std::numbers::pi / 2;
        // The leading spoke is solid; the ones behind it fade out.
        int behind = (step - i + kSpokes) % kSpokes;
        // With step 2, spoke 11 is 3 behind and gets about 0.80; the furthest, 11 behind, keeps
        // 0.25.
        double alpha = 1.0 - 0.75 * behind / (kSpokes - 1);
        gfx::Point from{c.x + std::cos(angle) * radius * 0.45, c.y + std::sin(angle) * radius * 0.45};
        // Stops half a line width short, so the round cap ends exactly at the radius.
        gfx::Point to{c.x + std::cos(angle) * (radius - width / 2), c.y + std::sin(angle) * (radius - width / 2)};
        canvas.drawLine(from, to, color_.withAlpha(color_.a * alpha), width, gfx::LineCap::Round);
    }
}

}  // namespace ui
