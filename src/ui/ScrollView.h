#pragma once
#include <memory>

#include "ui/ScrollViewDelegate.h"
#include "ui/View.h"

namespace sys {
class Timer;
}

namespace ui {

class PanGestureRecognizer;

// A view whose bounds origin is the content offset: subviews sit in content coordinates (negative
// ones included) and a pan moves the offset. Past either end the content follows the finger at half
// speed while dragging; on release it decelerates and springs back to the rest range, which the
// content insets widen. Motion runs on the main loop's timers, so a manual clock drives it.
class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(gfx::Rect frame);
    ~ScrollView() override;

    gfx::Point contentOffset() const { return bounds().origin; }
    // Every change of the offset comes through here, the scroll view's own motion included, so a
    // subclass can adjust each one. Called from outside, it stops an animated offset change.
    virtual void setContentOffset(gfx::Point offset);
    // Animated: the offset passes through intermediate values (each one reported as a scroll) over
    // kScrollAnimationDuration, then scrollViewDidEndScrollingAnimation.
    void setContentOffset(gfx::Point offset, bool animated);
    gfx::Size contentSize() const { return contentSize_; }
    void setContentSize(gfx::Size size);
    // Widens the rest range. Changed inside ui::animate() while at rest outside the new range, the
    // offset moves into it over the animation.
    gfx::EdgeInsets contentInset() const { return contentInset_; }
    virtual void setContentInset(gfx::EdgeInsets inset);
    gfx::EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(gfx::EdgeInsets insets) { indicatorInsets_ = insets; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isDragging() const { return dragging_; }
    bool isTracking() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    bool scrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    // Kept for screens that set it; pages are not snapped to.
    bool pagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool on) { pagingEnabled_ = on; }
    // A tap on the status bar scrolls the front-most such view of the key window to its top.
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }
    void scrollToTop();

    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool on);
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool on);
    // Shows the indicators for a moment even though nothing moves.
    void flashScrollIndicators();
    bool indicatorsVisible() const { return indicatorsShown_; }
    // The indicator views, kept in front of the content; null while not shown by the settings.
    View* verticalScrollIndicator() const { return vertical_.get(); }
    View* horizontalScrollIndicator() const { return horizontal_.get(); }

    // Rest range of the offset: the content with its insets, never less than one screenful.
    gfx::Point minimumContentOffset() const;
    gfx::Point maximumContentOffset() const;

    PanGestureRecognizer& panGestureRecognizer() const { return *pan_; }

    static constexpr double kScrollAnimationDuration = 0.3;
    static constexpr double kIndicatorFadeDelay = 0.5;
    static constexpr double kFrameInterval = 1.0 / 60;

protected:
    // Runs after every change of the offset, before the delegate hears it: subclasses place rows.
    virtual void contentOffsetDidChange() {}
    void didAddSubview(View* subview) override;
    void layoutSubviews() override;

private:
    void setup();
    void handlePan();
    void beginDragging();
    void endDragging();
    void startMotion();
    void step();
    void stopMotion(bool finished);
    void stopScrollAnimation();
    bool canScrollVertically() const;
    bool canScrollHorizontally() const;
    double rubberBand(double raw, double lo, double hi) const;
    void applyOffset(gfx::Point offset);
    void moveOffset(gfx::Point offset);   // the view's own motion
    void showIndicators();
    void hideIndicatorsLater();
    void placeIndicators();
    void keepIndicatorsInFront();

    gfx::Size contentSize_;
    gfx::EdgeInsets contentInset_;
    gfx::EdgeInsets indicatorInsets_;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    bool dragging_ = false, decelerating_ = false, releasing_ = false;
    bool scrollEnabled_ = true, bounces_ = true, alwaysBounceVertical_ = false, alwaysBounceHorizontal_ = false;
    bool pagingEnabled_ = false, scrollsToTop_ = true;
    bool showsVertical_ = true, showsHorizontal_ = true, indicatorsShown_ = false;
    gfx::Point dragStartOffset_;
    gfx::Point velocity_;   // content points per second
    double lastStep_ = 0;
    std::shared_ptr<sys::Timer> motion_;
    // Animated setContentOffset.
    std::shared_ptr<sys::Timer> scrollAnimation_;
    gfx::Point animationFrom_, animationTo_;
    double animationStart_ = 0;
    std::shared_ptr<sys::Timer> indicatorHide_;
    std::shared_ptr<View> vertical_, horizontal_;
    bool arranging_ = false;
    bool moving_ = false;
};

}  // namespace ui
