/*
 * Keeps a tree of rectangles: geometry, look, parent and child links, hit testing, layout and
 * redraw requests. Animatable setters skip equal values, report the coming change to Animation,
 * write the model, then drop cached pictures up the ancestor chain and ask the host for a frame.
 * Size changes also resize flexible subviews and mark layout, which runs later in
 * layoutIfNeeded(). Tree changes funnel through attach() and removeFromSuperview(), which run
 * hooks before and after relinking. Subviews are held by shared pointers, while the link to the
 * superview is a raw pointer that must be cleared when the parent goes.
 */
#include "ui/View.h"

#include <algorithm>
#include <cmath>

#include "ui/Animation.h"
#include "ui/GestureRecognizer.h"
#include "sys/RunLoop.h"

namespace ui {

namespace {
// A function-local static is built on first use, so a view created during static initialisation
// can already ask for a display.
std::function<void()>& displayHandler() {
    static std::function<void()> handler;
    return handler;
}

// Splits a change in the superview's size among the flexible parts of one axis, in proportion to
// their current lengths (evenly when those are all zero).
void distribute(double delta, bool flexLead, bool flexSize, bool flexTrail, double& lead, double& size,
                double trail) {
    // Only lead and size are written back; the trailing margin is whatever remains. With lead 10,
    // size 80, trail 10, all flexible, and delta 50, the sum is 100, so lead becomes 15 and size
    // 120, which leaves 15 behind.
    if (delta == 0 || !(flexLead || flexSize || flexTrail)) return;
    double sum = (flexLead ? lead : 0) + (flexSize ? size : 0) + (flexTrail ? trail : 0);
    int parts = int(flexLead) + int(flexSize) + int(flexTrail);
    auto share = [&](bool flex, double len) {
        if (!flex) return 0.0;
        return sum > 0 ? delta * len / sum : delta / parts;
    };
    double dLead = share(flexLead, lead), dSize = share(flexSize, size);
    lead += dLead;
    // A large shrink can ask for more than the length there is, so the size stops at zero.
    size = std::max(0.0, size + dSize);
}
}  // namespace

View::View() = default;

View::View(gfx::Rect frame) { setFrame(frame); }

View::~View() {
    // A subview may outlive its parent when someone else holds it; without this its raw superview
    // pointer would dangle. No hooks run here.
    for (auto& sub : subviews_) sub->superview_ = nullptr;
}

// ---- geometry

gfx::AffineTransform View::transformToSuperview(bool presentation) const {
    // The transform turns and scales about the middle of the bounds: that middle is moved to the
    // origin, transformed, then placed at center. With bounds 100 by 50 at the origin, center (60,
    // 45) and no transform, point (0, 0) goes to (-50, -25) and lands on (10, 20).
    ViewLayer layer = presentation ? this->presentation() : model_;
    gfx::Point bc = layer.bounds.center();
    return gfx::AffineTransform::translation(-bc.x, -bc.y)
        .concat(layer.transform)
        .concat(gfx::AffineTransform::translation(layer.center.x, layer.center.y));
}

gfx::Rect View::frame() const {
    // The bounds origin plays no part in the frame, so shifting it moves the content and leaves
    // the view in place.
    if (model_.transform.isIdentity()) {
        const auto& b = model_.bounds;
        return {model_.center.x - b.width() / 2, model_.center.y - b.height() / 2, b.width(), b.height()};
    }
    return transformToSuperview().apply(model_.bounds);
}

void View::setFrame(gfx::Rect frame) {
    gfx::Size size = frame.size;
    const auto& t = model_.transform;
    if (!t.isIdentity()) {
        // Choose the bounds size whose transformed bounding box has the frame's size; under a
        // quarter turn that swaps width and height.
        double a = std::fabs(t.a), c = std::fabs(t.c), b = std::fabs(t.b), d = std::fabs(t.d);
        // The box is a*w + c*h wide and b*w + d*h high; this solves the pair for w and h. At a
        // quarter turn a and d are 0, b and c are 1, det is -1, and a 30 by 50 frame gives bounds
        // of 50 by 30.
        double det = a * d - b * c;
        if (std::fabs(det) > 1e-9) {
            size = {(d * frame.width() - c * frame.height()) / det, (a * frame.height() - b * frame.width()) / det};
            // Some boxes fit no rectangle at the given angle: at 30 degrees a 100 by 10 frame
            // solves to a height of about -83. The old size is kept then, as it is at 45 degrees,
            // where det is 0.
            if (size.width < 0 || size.height < 0) size = model_.bounds.size;
        } else {
            size = model_.bounds.size;
        }
    }
    setCenter(frame.center());
    setBounds({model_.bounds.origin, size});
}

void View::setBounds(gfx::Rect bounds) {
    if (bounds == model_.bounds) return;
    // Must come before the model is written, while the old value can still be read from it.
    propertyChanging(Property::Bounds);
    gfx::Size old = model_.bounds.size;
    model_.bounds = bounds;
    if (old != bounds.size) {
        // Reads the new size from the model, so the assignment has to come first. Changing only
        // the origin skips both resizing and layout.
        resizeSubviews(old);
        setNeedsLayout();
        if (contentMode_ == ContentMode::Redraw) setNeedsDisplay();
    }
    changed();
}

void View::setCenter(gfx::Point center) {
    if (center == model_.center) return;
    propertyChanging(Property::Center);
    model_.center = center;
    changed(true);
}

void View::setTransform(gfx::AffineTransform transform) {
    if (transform == model_.transform) return;
    propertyChanging(Property::Transform);
    model_.transform = transform;
    changed();
}

void View::resizeSubviews(gfx::Size old) {
    if (!autoresizesSubviews_) return;
    gfx::Size now = model_.bounds.size;
    for (auto& sub : subviews_) {
        unsigned m = sub->autoresizingMask_;
        if (m == AutoresizingNone) continue;
        // Works on the frame, so each resize starts from the subview's current place, not from one
        // remembered at the start. setFrame() then carries the change down to that subview's own
        // children.
        gfx::Rect f = sub->frame();
        double x = f.x(), w = f.width(), y = f.y(), h = f.height();
        distribute(now.width - old.width, m & FlexibleLeftMargin, m & FlexibleWidth, m & FlexibleRightMargin, x, w,
                   old.width - f.maxX());
        distribute(now.height - old.height, m & FlexibleTopMargin, m & FlexibleHeight, m & FlexibleBottomMargin, y, h,
                   old.height - f.maxY());
        sub->setFrame({x, y, w, h});
    }
}

// ---- appearance

void View::setHidden(bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    changed();
}

void View::setAlpha(double alpha) {
    // Clamped before the comparison, so setting 1.5 on a fully opaque view counts as no change.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == model_.alpha) return;
    propertyChanging(Property::Alpha);
    model_.alpha = alpha;
    changed();
}

void View::setBackgroundColor(gfx::Color color) {
    if (color == model_.backgroundColor) return;
    propertyChanging(Property::BackgroundColor);
    model_.backgroundColor = color;
    changed();
}

void View::setBackgroundPattern(std::shared_ptr<Image> image) {
    pattern_ = std::move(image);
    setNeedsDisplay();
}

void View::setCornerRadius(double radius) {
    cornerRadius_ = std::max(0.0, radius);
    changed();
}

void View::setClipsToBounds(bool clips) {
    clipsToBounds_ = clips;
    changed();
}

void View::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    setNeedsDisplay();
}

View* View::viewWithTag(int tag) const {
    // Tags start at 0, so a search for 0 returns this view itself unless it was given another tag.
    if (tag_ == tag) return const_cast<View*>(this);
    for (auto& sub : subviews_)
        if (auto* found = sub->viewWithTag(tag)) return found;
    return nullptr;
}

// ---- tree

Window* View::window() const {
    const View* root = this;
    while (root->superview_) root = root->superview_;
    return const_cast<View*>(root)->asWindow();
}

Responder* View::nextResponder() const {
    // An owner that has been destroyed no longer locks, and the chain goes on to the superview.
    if (auto owner = owner_.lock()) return owner.get();
    return superview_;
}

// Runs twice per move, with did false before the relinking and true after it. Each view's own hook
// comes first, then its owner's, then its subviews'.
void View::notifyWindowChange(Window* from, Window* to, bool did) {
    (void)from;
    if (did) {
        didMoveToWindow();
        if (auto owner = owner_.lock()) owner->ownedViewDidMoveToWindow(*this, to);
    } else {
        willMoveToWindow(to);
        if (auto owner = owner_.lock()) owner->ownedViewWillMoveToWindow(*this, to);
    }
    // Copy: a hook may change the tree below.
    auto subs = subviews_;
    for (auto& sub : subs) sub->notifyWindowChange(from, to, did);
}

void View::attach(std::shared_ptr<View> view, size_t index) {
    // A view cannot hold one of its own ancestors.
    if (!view || isDescendantOfView(view.get())) return;
    if (view->superview_ == this) {
        // Reordering within the same superview: the index counts without the view itself.
        subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
        subviews_.insert(subviews_.begin() + long(std::min(index, subviews_.size())), view);
        changed();
        return;
    }
    // Both windows are read before any link changes, since they are found by walking up the
    // superviews. A move within one window, or between trees outside any window, sends no window
    // hooks.
    Window* from = view->window();
    Window* to = window();
    view->willMoveToSuperview(this);
    if (from != to) view->notifyWindowChange(from, to, false);
    if (auto* old = view->superview_) {
        old->willRemoveSubview(view.get());
        // The view parameter holds a reference of its own, so dropping the old parent's one cannot
        // destroy the view halfway.
        old->subviews_.erase(std::find(old->subviews_.begin(), old->subviews_.end(), view));
        old->changed();
    }
    view->superview_ = this;
    subviews_.insert(subviews_.begin() + long(std::min(index, subviews_.size())), view);
    view->didMoveToSuperview();
    if (from != to) view->notifyWindowChange(from, to, true);
    didAddSubview(view.get());
    changed();
}

// For a view already here the count is one too large once it has been taken out; attach() clamps
// it, and the view ends up last, in front.
void View::addSubview(std::shared_ptr<View> view) { attach(std::move(view), subviews_.size()); }

void View::insertSubview(std::shared_ptr<View> view, size_t index) { attach(std::move(view), index); }

// Counts positions as attach() sees them after taking the view out. In [A, B, C], putting A above
// B looks at [B, C], gives 1 and yields [B, A, C]. An unknown sibling means the very front or the
// very back.
size_t View::indexNextTo(const std::shared_ptr<View>& view, const View* sibling, bool above) const {
    std::vector<View*> others;
    for (auto& s : subviews_)
        if (s != view) others.push_back(s.get());
    auto it = std::find(others.begin(), others.end(), sibling);
    if (it == others.end()) return above ? others.size() : 0;
    return size_t(it - others.begin()) + (above ? 1 : 0);
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
    // Computed in its own statement: as an argument beside std::move(view) it could be evaluated
    // after the pointer had been emptied.
    size_t index = indexNextTo(view, sibling, true);
    attach(std::move(view), index);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
    size_t index = indexNextTo(view, sibling, false);
    attach(std::move(view), index);
}

void View::removeFromSuperview() {
    View* parent = superview_;
    if (!parent) return;
    auto self = sharedView();   // keeps this view alive through the hooks
    // Has to be read while the superview link is still there; the second round of hooks needs it
    // after the link is gone.
    Window* from = window();
    willMoveToSuperview(nullptr);
    if (from) notifyWindowChange(from, nullptr, false);
    parent->willRemoveSubview(this);
    auto& siblings = parent->subviews_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), self));
    superview_ = nullptr;
    raster_ = {};   // a view taken out may stay out long (a row waiting for reuse): keep no picture
    didMoveToSuperview();
    if (from) notifyWindowChange(from, nullptr, true);
    parent->changed();
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == view; });
    if (it == subviews_.end()) return;
    // Rotating keeps the others in order: bringing B forward in [A, B, C, D] gives [A, C, D, B].
    // The superview stays the same, so no hooks run.
    std::rotate(it, it + 1, subviews_.end());
    changed();
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == view; });
    if (it == subviews_.end()) return;
    std::rotate(subviews_.begin(), it, it + 1);
    changed();
}

void View::exchangeSubviewAtIndex(size_t first, size_t second) {
    if (first >= subviews_.size() || second >= subviews_.size()) return;
    std::swap(subviews_[first], subviews_[second]);
    changed();
}

// A view counts as its own descendant, which is how attach() also refuses to add a view to itself.
bool View::isDescendantOfView(const View* view) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

// ---- events

bool View::pointInside(gfx::Point point) const { return model_.bounds.contains(point); }

View* View::hitTest(gfx::Point point) {
    if (hidden_ || !userInteractionEnabled_ || model_.alpha < 0.01) return nullptr;
    // Checked before the subviews, so a part of a subview that sticks out of this view gets no
    // touches, clipped or not.
    if (!pointInside(point)) return nullptr;
    // Backwards, because the last subview is the front one. Positions come from the model, so
    // during an animation touches land where the view is going, not where it is drawn.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        gfx::Point local = (*it)->transformToSuperview().inverted().apply(point);
        if (auto* hit = (*it)->hitTest(local)) return hit;
    }
    return this;
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) return;
    // Adding a recogniser again to the same view removes it first, so it appears once and moves to
    // the end.
    if (auto* old = recognizer->view()) old->removeGestureRecognizer(recognizer.get());
    recognizer->setView(this);
    recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(), [&](auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    // The list may hold the last reference; this copy keeps the recogniser alive until its view is
    // cleared.
    auto keep = *it;
    recognizers_.erase(it);
    keep->setView(nullptr);
}

// ---- coordinates

namespace {
gfx::AffineTransform toRoot(const View* v) {
    gfx::AffineTransform t;
    // The root adds nothing, so results are in the root's own bounds space.
    for (; v; v = v->superview()) t = t.concat(v->superview() ? v->transformToSuperview() : gfx::AffineTransform{});
    return t;
}
}  // namespace

gfx::Point View::convertPoint(gfx::Point point, const View* to) const {
    gfx::Point inRoot = toRoot(this).apply(point);
    return to ? toRoot(to).inverted().apply(inRoot) : inRoot;
}

gfx::Point View::convertPointFrom(gfx::Point point, const View* from) const {
    gfx::Point inRoot = from ? toRoot(from).apply(point) : point;
    return toRoot(this).inverted().apply(inRoot);
}

gfx::Rect View::convertRect(gfx::Rect rect, const View* to) const {
    auto t = toRoot(this);
    // The transforms are joined before mapping, so the rect is boxed once. Going through the root
    // in two steps could enlarge it where two rotations cancel out.
    if (to) t = t.concat(toRoot(to).inverted());
    return t.apply(rect);
}

gfx::Rect View::convertRectFrom(gfx::Rect rect, const View* from) const {
    auto t = from ? toRoot(from) : gfx::AffineTransform{};
    return t.concat(toRoot(this).inverted()).apply(rect);
}

// ---- layout and drawing

void View::setNeedsLayout() {
    needsLayout_ = true;
    requestDisplay();
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared first, so a setNeedsLayout() made during layoutSubviews() stays set for the next
        // pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    // Taken after this view's layout, so subviews it has just added or resized are laid out in the
    // same pass.
    auto subs = subviews_;
    for (auto& sub : subs) sub->layoutIfNeeded();
}

// By default the current size fits, whatever size is proposed; views with content override this.
gfx::Size View::sizeThatFits(gfx::Size) const { return model_.bounds.size; }

void View::sizeToFit() {
    gfx::Size s = sizeThatFits(model_.bounds.size);
    gfx::Rect f = frame();
    setFrame({f.origin, s});
}

void View::setNeedsDisplay() {
    needsDisplay_ = true;
    changed();
}

void View::setShouldRasterize(bool rasterize) {
    shouldRasterize_ = rasterize;
    raster_ = {};
}

void View::changed(bool moved) {
    // A view that only moved draws the same: its own picture stays, its ancestors' go.
    for (View* v = moved ? superview_ : this; v; v = v->superview_)
        if (v->raster_) v->raster_ = {};
    requestDisplay();
}

void View::setDisplayRequestHandler(std::function<void()> handler) { displayHandler() = std::move(handler); }

void View::requestDisplay() {
    if (auto& h = displayHandler()) h();
}

ViewLayer View::presentation() const {
    ViewLayer layer = model_;
    if (animations_.empty()) return layer;
    // Read once, so the animations are all applied for the same instant. They work in list order
    // on one copy, and the model stays untouched.
    double now = sys::RunLoop::main().now();
    for (auto& a : animations_) a->apply(layer, now);
    return layer;
}

void View::propertyChanging(Property property) { Animation::willChange(*this, property); }

}  // namespace ui
