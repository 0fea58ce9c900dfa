#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "gfx/Image.h"
#include "ui/Responder.h"

namespace gfx {
class Canvas;
}

namespace ui {

class Window;
class Image;
class GestureRecognizer;
class Animation;

enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    FlexibleLeftMargin = 1 << 0,
    FlexibleWidth = 1 << 1,
    FlexibleRightMargin = 1 << 2,
    FlexibleTopMargin = 1 << 3,
    FlexibleHeight = 1 << 4,
    FlexibleBottomMargin = 1 << 5,
};

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center, Top, Bottom, Left, Right };

// The values of a view that are drawn and that animations interpolate.
struct ViewLayer {
    gfx::Point center;
    gfx::Rect bounds;
    gfx::AffineTransform transform;
    double alpha = 1;
    gfx::Color backgroundColor = gfx::Color::clear();
};

// A rectangle in the tree of views. Setters change the model at once; inside ui::animate() the
// drawn (presentation) values move there over time instead. A view owns its subviews.
class View : public Responder {
public:
    View();
    explicit View(gfx::Rect frame);
    ~View() override;

    // Geometry. frame is derived from center, bounds and transform, in the superview's space.
    gfx::Rect frame() const;
    void setFrame(gfx::Rect frame);
    gfx::Rect bounds() const { return model_.bounds; }
    void setBounds(gfx::Rect bounds);
    gfx::Point center() const { return model_.center; }
    void setCenter(gfx::Point center);
    gfx::AffineTransform transform() const { return model_.transform; }
    void setTransform(gfx::AffineTransform transform);

    // Appearance.
    bool hidden() const { return hidden_; }
    void setHidden(bool hidden);
    double alpha() const { return model_.alpha; }
    void setAlpha(double alpha);
    gfx::Color backgroundColor() const { return model_.backgroundColor; }
    void setBackgroundColor(gfx::Color color);
    // Tiled behind the content, over the background colour.
    const std::shared_ptr<Image>& backgroundPattern() const { return pattern_; }
    void setBackgroundPattern(std::shared_ptr<Image> image);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    bool opaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // This view or the first descendant (depth first) with the tag.
    View* viewWithTag(int tag) const;

    // The tree. Adding a view that has a superview moves it.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, size_t index);
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviewAtIndex(size_t first, size_t second);
    bool isDescendantOfView(const View* view) const;
    std::shared_ptr<View> sharedView() { return std::static_pointer_cast<View>(shared_from_this()); }

    // The window at the root of this view's tree, or null when the tree is not in a window.
    Window* window() const;
    virtual Window* asWindow() { return nullptr; }

    // The screen (or other responder) that owns this view comes next in the responder chain and is
    // told when the view enters or leaves a window.
    void setOwner(std::weak_ptr<Responder> owner) { owner_ = std::move(owner); }
    std::shared_ptr<Responder> owner() const { return owner_.lock(); }
    Responder* nextResponder() const override;

    // Events.
    bool userInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool exclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }
    // point is in this view's bounds. Skips hidden, nearly transparent and non-interactive views.
    virtual View* hitTest(gfx::Point point);
    virtual bool pointInside(gfx::Point point) const;
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    // Whether a recogniser on an ancestor may take touches that land on this view (a control
    // keeps its taps).
    virtual bool allowsAncestorGesture(const GestureRecognizer& recognizer) const { (void)recognizer; return true; }

    // Coordinates between views of one tree; a null view means the root (the window).
    gfx::Point convertPoint(gfx::Point point, const View* to) const;
    gfx::Point convertPointFrom(gfx::Point point, const View* from) const;
    gfx::Rect convertRect(gfx::Rect rect, const View* to) const;
    gfx::Rect convertRectFrom(gfx::Rect rect, const View* from) const;
    // Maps this view's bounds space into its superview's (model values unless presentation).
    gfx::AffineTransform transformToSuperview(bool presentation = false) const;

    // Layout.
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    void setNeedsLayout();
    void layoutIfNeeded();   // this view and its descendants
    virtual void layoutSubviews() {}
    virtual gfx::Size sizeThatFits(gfx::Size size) const;
    void sizeToFit();

    // Drawing. draw() paints the content in bounds space, after the background and before the
    // subviews; the renderer calls it, never a setter.
    virtual void draw(gfx::Canvas& canvas) const { (void)canvas; }
    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_; }
    void clearNeedsDisplay() { needsDisplay_ = false; }
    // Called whenever any view asks to be redrawn (the host schedules a frame).
    static void setDisplayRequestHandler(std::function<void()> handler);
    static void requestDisplay();

    // A hint to the renderer: it may keep this view's drawing (background, content and
    // subviews) as a picture and copy that while nothing in the subtree changes. Every setter
    // and setNeedsDisplay() below the view drops the picture; moving the view itself keeps it.
    void setShouldRasterize(bool rasterize);
    bool shouldRasterize() const { return shouldRasterize_; }

    // What is drawn now: the model with running animations applied at the main loop's time.
    ViewLayer presentation() const;
    const ViewLayer& model() const { return model_; }

protected:
    // Tree and window hooks, called on every view of a moving subtree, parents first.
    virtual void willMoveToSuperview(View* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* newWindow) { (void)newWindow; }
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* subview) { (void)subview; }
    virtual void willRemoveSubview(View* subview) { (void)subview; }

private:
    friend class Animation;
    friend class Renderer;
    // Asks for a frame and drops the pictures kept of this view (unless it only moved) and of
    // every view above it.
    void changed(bool moved = false);
    enum class Property { Center, Bounds, Transform, Alpha, BackgroundColor };
    void propertyChanging(Property property);
    void resizeSubviews(gfx::Size oldSize);
    void attach(std::shared_ptr<View> view, size_t index);
    size_t indexNextTo(const std::shared_ptr<View>& view, const View* sibling, bool above) const;
    void notifyWindowChange(Window* from, Window* to, bool did);

    ViewLayer model_;
    bool hidden_ = false;
    std::shared_ptr<Image> pattern_;
    double cornerRadius_ = 0;
    bool clipsToBounds_ = false;
    bool opaque_ = true;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    int tag_ = 0;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::weak_ptr<Responder> owner_;
    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    unsigned autoresizingMask_ = AutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;
    bool shouldRasterize_ = false;
    mutable gfx::Image raster_;        // the kept picture, at the scale it was drawn at
    mutable gfx::Point rasterOrigin_;  // where it lies in bounds space
    std::vector<std::shared_ptr<Animation>> animations_;
};

}  // namespace ui
