/*
 * Shows an image followed by a title, with looks that depend on the control's state. The setters
 * store values per state, and stateChanged() resolves the current state through lookup() and
 * pushes the result into the label and image view. layoutSubviews() then positions both from what
 * those views hold. The background image takes another path: draw() looks it up each time and
 * paints it itself.
 */
#include "ui/Button.h"

#include <algorithm>

#include "gfx/Canvas.h"

namespace ui {

Button::Button() : Button(gfx::Rect{}) {}

Button::Button(gfx::Rect frame) : Control(frame) {
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(gfx::Font::system(15));
    titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel_->setLineBreakMode(gfx::LineBreakMode::MiddleTruncation);
    // A title's shadow sits right under it until a screen offsets it.
    titleLabel_->setShadowOffset({0, 0});
    // Both child views stay hidden until stateChanged() finds something to show in them.
    titleLabel_->setHidden(true);
    imageView_ = std::make_shared<ImageView>();
    imageView_->setHidden(true);
    addSubview(imageView_);
    addSubview(titleLabel_);
}

// Types other than RoundedRect keep the constructor's look, including the white title that
// titleColorForState() falls back to.
std::shared_ptr<Button> Button::withType(Type type) {
    auto button = std::make_shared<Button>();
    button->type_ = type;
    if (type == Type::RoundedRect) {
        button->setBackgroundColor(gfx::Color::white());
        button->setCornerRadius(6);
        button->setTitleColor(gfx::Color::rgb(0, 122, 255), StateNormal);
        button->setTitleColor(gfx::Color::rgb(0, 122, 255, 0.3), StateHighlighted);
    }
    return button;
}

// The exact state first, then highlighted or selected or disabled alone, then normal.
template <class Get>
auto Button::lookup(unsigned state, Get get) const -> decltype(get(StateValues{})) {
    // For highlighted plus selected, the order is the combined entry, highlighted, selected, then
    // normal. A flag missing from the state masks to zero, and normal is skipped in the loop so
    // that it cannot win before a more specific entry.
    unsigned order[] = {state, state & StateHighlighted, state & StateSelected, state & StateDisabled};
    for (unsigned s : order) {
        if (s == StateNormal) continue;
        auto it = values_.find(s);
        if (it == values_.end()) continue;
        // An entry may exist with just some fields set, so an empty field moves on to the next
        // candidate. A highlighted colour can thus go with the normal title.
        if (auto v = get(it->second)) return v;
    }
    if (auto it = values_.find(StateNormal); it != values_.end()) return get(it->second);
    return {};
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    // An empty optional clears the title for this state and lets lookup() fall back. An empty
    // string counts as a value: it stops the fallback and hides the label.
    values_[state].title = std::move(title);
    stateChanged();
}

void Button::setTitleColor(std::optional<gfx::Color> color, unsigned state) {
    values_[state].titleColor = color;
    stateChanged();
}

void Button::setTitleShadowColor(std::optional<gfx::Color> color, unsigned state) {
    values_[state].shadowColor = color;
    stateChanged();
}

void Button::setImage(std::shared_ptr<Image> image, unsigned state) {
    values_[state].image = std::move(image);
    stateChanged();
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned state) {
    values_[state].background = std::move(image);
    stateChanged();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
    return lookup(state, [](const StateValues& v) { return v.title; });
}

gfx::Color Button::titleColorForState(unsigned state) const {
    return lookup(state, [](const StateValues& v) { return v.titleColor; }).value_or(gfx::Color::white());
}

std::optional<gfx::Color> Button::titleShadowColorForState(unsigned state) const {
    return lookup(state, [](const StateValues& v) { return v.shadowColor; });
}

std::shared_ptr<Image> Button::imageForState(unsigned state) const {
    return lookup(state, [](const StateValues& v) { return v.image; });
}

std::shared_ptr<Image> Button::backgroundImageForState(unsigned state) const {
    return lookup(state, [](const StateValues& v) { return v.background; });
}

void Button::setContentEdgeInsets(gfx::EdgeInsets insets) {
    contentInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(gfx::EdgeInsets insets) {
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(gfx::EdgeInsets insets) {
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::setShowsTouchWhenHighlighted(bool shows) {
    showsTouch_ = shows;
    setNeedsDisplay();
}

void Button::setEnabled(bool enabled) {
    // The base class goes first because stateChanged() reads state(); in the other order the views
    // would show the previous state. The same holds for selected and highlighted.
    Control::setEnabled(enabled);
    stateChanged();
}

void Button::setSelected(bool selected) {
    Control::setSelected(selected);
    stateChanged();
}

void Button::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    stateChanged();
}

// Must run after a change to the values or the state, or the child views go stale. Layout is
// requested because the image and title sizes may differ, and display because draw() picks the
// background by state.
void Button::stateChanged() {
    unsigned s = state();
    auto title = titleForState(s);
    titleLabel_->setText(title.value_or(""));
    titleLabel_->setHidden(!title || title->empty());
    titleLabel_->setTextColor(titleColorForState(s));
    titleLabel_->setShadowColor(titleShadowColorForState(s));
    auto image = imageForState(s);
    imageView_->setImage(image);
    imageView_->setHidden(!image);
    setNeedsLayout();
    setNeedsDisplay();
}

void Button::layoutSubviews() {
    gfx::Rect content = bounds().inset(contentInsets_);
    auto image = imageView_->image();
    gfx::Size imageSize = image ? image->size() : gfx::Size{};
    gfx::Size titleSize = titleLabel_->hidden() ? gfx::Size{} : titleLabel_->sizeThatFits({0, 0});
    // Gives a visible title at least one line of height; a hidden one goes back to zero so that it
    // takes no room.
    titleSize.height = std::max(titleSize.height, titleLabel_->font().lineHeight());
    if (titleLabel_->hidden()) titleSize = {};

    // Places one part of the image and title group: total is the group's width and offset is where
    // the part starts inside it. With 100 points available, an image 20 wide and a title 40 wide,
    // total is 60. Centred, the image lands at 20 and the title at 40; aligned right, they land at
    // 40 and 60. The insets are applied per part, so they can shift one without moving the other.
    auto place = [&](gfx::EdgeInsets insets, gfx::Size size, double offset, double total) {
        gfx::Rect avail = content.inset(insets);
        double x = 0, y = 0, w = size.width, h = size.height;
        switch (contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::Left: x = avail.x() + offset; break;
        case ContentHorizontalAlignment::Right: x = avail.maxX() - total + offset; break;
        case ContentHorizontalAlignment::Center: x = avail.x() + (avail.width() - total) / 2 + offset; break;
        case ContentHorizontalAlignment::Fill:
            x = avail.x() + offset;
            // The title takes what the image leaves: with 100 available and a 20 wide image it
            // starts at 20 and is 80 wide.
            w = std::max(0.0, avail.width() - (total - size.width));
            break;
        }
        switch (contentVerticalAlignment()) {
        case ContentVerticalAlignment::Top: y = avail.y(); break;
        case ContentVerticalAlignment::Bottom: y = avail.maxY() - h; break;
        case ContentVerticalAlignment::Center: y = avail.y() + (avail.height() - h) / 2; break;
        case ContentVerticalAlignment::Fill:
            y = avail.y();
            h = avail.height();
            break;
        }
        return gfx::Rect{x, y, w, h};
    };

    // The title never runs past its room; it truncates instead.
    double room = std::max(0.0, content.inset(titleInsets_).width() - imageSize.width);
    // Cut before total is summed, or an overlong title would push the group off its alignment.
    // With 100 points, a 20 wide image and a 120 wide title, the title becomes 80 and total 100.
    titleSize.width = std::min(titleSize.width, room);
    double total = imageSize.width + titleSize.width;
    if (image) imageView_->setFrame(place(imageInsets_, imageSize, 0, total));
    if (!titleLabel_->hidden()) titleLabel_->setFrame(place(titleInsets_, titleSize, imageSize.width, total));
}

// Ignores the proposed size and leaves out the title and image insets; only the content insets add
// to the result. An image of 20 by 20 beside a title of 40 by 18 needs 60 by 20.
gfx::Size Button::sizeThatFits(gfx::Size) const {
    auto image = currentImage();
    gfx::Size s = image ? image->size() : gfx::Size{};
    if (!titleLabel_->hidden()) {
        gfx::Size t = titleLabel_->sizeThatFits({0, 0});
        s.width += t.width;
        s.height = std::max(s.height, t.height);
    }
    if (auto bg = currentBackgroundImage()) {
        // The background lies behind the content, so it sets a minimum size instead of adding to
        // the sum.
        s.width = std::max(s.width, bg->size().width);
        s.height = std::max(s.height, bg->size().height);
    }
    return {s.width + contentInsets_.left + contentInsets_.right, s.height + contentInsets_.top + contentInsets_.bottom};
}

void Button::draw(gfx::Canvas& canvas) const {
    // Fills the whole bounds; the content insets do not shrink it.
    if (auto bg = currentBackgroundImage()) bg->drawInRect(canvas, bounds());
    if (showsTouch_ && highlighted()) {
        gfx::Point c = bounds().center();
        // The glow has a fixed 40 point diameter whatever the button's size, so half of it is
        // subtracted to centre it.
        canvas.fillEllipse({c.x - 20, c.y - 20, 40, 40}, gfx::Color::white(1, 0.5));
    }
}

}  // namespace ui
