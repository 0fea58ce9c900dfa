#pragma once
#include <memory>

#include "sys/Timer.h"
#include "ui/View.h"

namespace ui {

// The spinning wheel of spokes. Spins on the main loop's clock while animating; hidden while
// stopped unless told otherwise.
class ActivityIndicator : public View {
public:
    enum class Style { WhiteLarge, White, Gray };

    explicit ActivityIndicator(Style style = Style::White);
    ~ActivityIndicator() override;

    Style style() const { return style_; }
    void setStyle(Style style);
    gfx::Color color() const { return color_; }
    void setColor(gfx::Color color);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    // The spoke drawn brightest now, 0..11.
    int currentStep() const;
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Canvas& canvas) const override;

    static constexpr int kSpokes = 12;
    static constexpr double kTurnSeconds = 1.0;

private:
    Style style_;
    gfx::Color color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
    double startedAt_ = 0;
    std::shared_ptr<sys::Timer> timer_;
};

}  // namespace ui
