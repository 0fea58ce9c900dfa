/*
 * Shows one navigation item at a time as a title, left and right items and a back button. showItem
 * stores the item and listens for its changes; it and those changes both run rebuild, which
 * discards the old subviews and fills left_ and right_ anew. layoutSubviews later walks these
 * lists to place the views and fits the title between them, so rebuild must request a layout
 * whenever it changes them. Painting the background is separate and depends on the system version,
 * the image and a drawing function common to all bars.
 */
#include "ui/NavigationBar.h"

#include <algorithm>

#include "gfx/Canvas.h"
#include "sys/Settings.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TapGestureRecognizer.h"

namespace ui {

namespace {
// A single function for all bars, created on first use. An empty one means the standard drawing.
NavigationBar::Drawing& customDrawing() {
    static NavigationBar::Drawing drawing;
    return drawing;
}

constexpr double kItemGap = 8;

// Compares as a number because text would order "10.2" before "7.0". atof stops at a second dot,
// so "6.1.3" is read as 6.1.
bool modernSystem() { return std::atof(sys::Settings::shared().systemVersion().c_str()) >= 7.0; }

std::shared_ptr<Label> tappableLabel(const std::string& text, gfx::Font font, gfx::Color color,
                                     std::function<void()> onTap) {
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(gfx::Color::clear());
    label->sizeToFit();
    auto frame = label->frame();
    // Widens the fitted text by 12 points to at least 44, so short titles stay easy to hit: 20
    // becomes 44, 50 becomes 62. layoutSubviews keeps this size and changes only the position.
    label->setFrame({frame.x(), frame.y(), std::max(frame.width() + 12, 44.0), 30});
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([onTap](GestureRecognizer& g) {
        if (g.state() == GestureRecognizer::Recognized && onTap) onTap();
    }));
    return label;
}
}  // namespace

void NavigationBar::setCustomDrawing(Drawing drawing) { customDrawing() = std::move(drawing); }

NavigationBar::NavigationBar() {
    setBackgroundColor(gfx::Color::clear());
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setBackgroundColor(gfx::Color::clear());
    titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel_->setFont(gfx::Font::boldSystem(17));
    addSubview(titleLabel_);
}

void NavigationBar::setBackgroundImage(std::shared_ptr<Image> image) {
    background_ = std::move(image);
    setNeedsDisplay();
}

void NavigationBar::setTintColor(gfx::Color color) {
    tint_ = color;
    setNeedsDisplay();
}

void NavigationBar::setTitleTextAttributes(TitleTextAttributes attributes) {
    titleAttributes_ = std::move(attributes);
    // Attributes left out return to their defaults instead of keeping the previous value. The font
    // alters the fitted title size, hence the layout request at the end.
    titleLabel_->setFont(titleAttributes_.font.value_or(gfx::Font::boldSystem(17)));
    titleLabel_->setTextColor(titleAttributes_.textColor.value_or(gfx::Color::black()));
    titleLabel_->setShadowColor(titleAttributes_.textShadowColor);
    titleLabel_->setShadowOffset(titleAttributes_.textShadowOffset.value_or(gfx::Size{0, -1}));
    setNeedsLayout();
}

void NavigationBar::showItem(NavigationItem* item, std::optional<std::string> backTitle, std::function<void()> back) {
    // The previous item must still be alive here, since its handler is cleared so that its later
    // changes no longer rebuild this bar. Passing null detaches the bar from its item and empties
    // it.
    if (item_ && item_ != item) item_->setChangeHandler({});
    item_ = item;
    backTitle_ = std::move(backTitle);
    back_ = std::move(back);
    if (item_) {
        // The item may outlive the bar, so its handler holds the bar weakly and then does nothing.
        item_->setChangeHandler([weak = weakSelf<NavigationBar>()] {
            if (auto self = weak.lock()) self->rebuild();
        });
    }
    rebuild();
}

void NavigationBar::rebuild() {
    for (auto* list : {&left_, &right_}) {
        for (auto& placed : *list) {
            // A custom view may have been added to another parent since the last rebuild; removing
            // it without this check would take it away from there.
            if (placed.view && placed.view->superview() == this) placed.view->removeFromSuperview();
        }
        list->clear();
    }
    if (backButton_) backButton_->removeFromSuperview();
    backButton_.reset();
    if (shownTitleView_ && shownTitleView_->superview() == this) shownTitleView_->removeFromSuperview();
    shownTitleView_.reset();
    if (!item_) {
        titleLabel_->setText("");
        setNeedsLayout();
        return;
    }
    auto place = [this](const NavigationItem::Items& items, std::vector<Placed>& out) {
        for (auto& item : items) {
            if (!item) continue;
            // An entry that ends up without a view stays in the list as a spacer, and
            // layoutSubviews uses the width of its item.
            Placed placed{item, nullptr};
            if (item->kind() == BarButtonItem::Kind::CustomView) {
                placed.view = item->customView();
            } else if (item->kind() == BarButtonItem::Kind::Title) {
                // Held weakly so that the label does not keep its item alive.
                std::weak_ptr<BarButtonItem> weakItem = item;
                placed.view = tappableLabel(item->title(), gfx::Font::system(16), tint_, [weakItem] {
                    if (auto i = weakItem.lock()) i->trigger();
                });
            }
            if (placed.view) addSubview(placed.view);
            out.push_back(std::move(placed));
        }
    };
    place(item_->leftBarButtonItems(), left_);
    place(item_->rightBarButtonItems(), right_);
    // Any left item, even a lone spacer, replaces the back button. A missing backTitle_ means no
    // button, while an empty one means a button with the default text.
    if (left_.empty() && backTitle_ && !item_->hidesBackButton()) {
        std::string text = "‹ " + (backTitle_->empty() ? std::string("返回") : *backTitle_);
        auto back = back_;
        backButton_ = tappableLabel(text, gfx::Font::system(16), titleLabel_->textColor(), [back] {
            if (back) back();
        });
        addSubview(backButton_);
    }
    // A title view takes the place of the text, so the label is emptied rather than removed.
    titleLabel_->setText(item_->titleView() ? "" : item_->title());
    if (auto tv = item_->titleView()) {
        shownTitleView_ = tv;
        addSubview(tv);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

double NavigationBar::edgeMargin() const { return modernSystem() ? 16 : 5; }

void NavigationBar::layoutSubviews() {
    gfx::Rect b = bounds();
    // leftEnd marks where the last view ends and limits the title; x is where the next view goes.
    // With a margin of 16 and a view 44 wide, leftEnd becomes 60 and x 68. Spacers move x alone,
    // so a trailing one does not push the title.
    double leftEnd = edgeMargin();
    double x = leftEnd;
    for (auto& placed : left_) {
        if (!placed.view) {
            x += placed.item->width();
            continue;
        }
        gfx::Rect f = placed.view->frame();
        placed.view->setFrame({x, (b.height() - f.height()) / 2, f.width(), f.height()});
        x += f.width();
        leftEnd = x;
        x += kItemGap;
    }
    if (backButton_) {
        gfx::Rect f = backButton_->frame();
        backButton_->setFrame({x, (b.height() - f.height()) / 2, f.width(), f.height()});
        leftEnd = x + f.width();
    }
    // Mirrors the left side from the right edge inwards, so the first right item is the outermost.
    double rightStart = b.width() - edgeMargin();
    x = rightStart;
    for (auto& placed : right_) {
        if (!placed.view) {
            x -= placed.item->width();
            continue;
        }
        gfx::Rect f = placed.view->frame();
        placed.view->setFrame({x - f.width(), (b.height() - f.height()) / 2, f.width(), f.height()});
        x -= f.width();
        rightStart = x;
        x -= kItemGap;
    }
    // The title is centred on the bar, and pushed aside only as far as the items need.
    auto centre = [&](View& view, double width, double height) {
        // Starts from the centred position, then moves right to clear the left items. On a
        // 320-point bar with leftEnd 60, a title 200 wide would start at 60 and is moved to 68.
        double left = std::max(leftEnd + kItemGap, (b.width() - width) / 2);
        double right = std::min(rightStart - kItemGap, left + width);
        // A title cut off at the right slides left as far as there is room. With leftEnd 16,
        // rightStart 200 and width 150 it moves from 85 to 42 and keeps its width; when both sides
        // are tight it is narrowed instead, down to 0.
        left = std::max(leftEnd + kItemGap, std::min(left, right - width));
        view.setFrame({left, (b.height() - height) / 2, std::max(0.0, right - left), height});
    };
    if (item_ && item_->titleView()) {
        gfx::Rect f = item_->titleView()->frame();
        centre(*item_->titleView(), f.width(), f.height());
    }
    gfx::Size fit = titleLabel_->sizeThatFits({b.width(), b.height()});
    centre(*titleLabel_, fit.width, titleLabel_->font().lineHeight());
}

void NavigationBar::draw(gfx::Canvas& canvas) const {
    gfx::Rect b = bounds();
    // Custom drawing replaces the plain fill only; a background image is still painted over it.
    if (customDrawing()) {
        customDrawing()(*this, canvas);
    } else if (!background_) {
        // From 7.0 the bar's own colour runs up under the status bar.
        double above = modernSystem() ? 20 : 0;
        canvas.fillRect({0, -above, b.width(), b.height() + above}, tint_);
        canvas.fillRect({0, b.height() - 0.5, b.width(), 0.5}, gfx::Color::white(0.7));
    }
    if (background_) {
        // On a 44-point bar a 64-point image starts at y -20. An image no taller than the bar is
        // drawn into the full bounds.
        double h = background_->size().height;
        // Aligned to the bar's bottom edge: a 64-point image covers the status bar as well.
        gfx::Rect target = h > b.height() ? gfx::Rect{0, b.height() - h, b.width(), h} : b;
        background_->drawInRect(canvas, target);
    }
}

}  // namespace ui
