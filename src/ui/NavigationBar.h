#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gfx/Font.h"
#include "ui/View.h"

namespace ui {

class Image;
class Label;
class NavigationItem;
class BarButtonItem;

struct TitleTextAttributes {
    std::optional<gfx::Font> font;
    std::optional<gfx::Color> textColor;
    std::optional<gfx::Color> textShadowColor;
    std::optional<gfx::Size> textShadowOffset;
};

// The 44-point bar of a navigation stack: background, the top screen's title and bar items, and
// a back item when the stack is deeper than its root.
class NavigationBar : public View {
public:
    static constexpr double height = 44;
    NavigationBar();

    const std::shared_ptr<Image>& backgroundImage() const { return background_; }
    // A background taller than the bar (64 points) reaches up under the status bar.
    void setBackgroundImage(std::shared_ptr<Image> image);
    const TitleTextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(TitleTextAttributes attributes);
    bool translucent() const { return translucent_ && !background_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }
    gfx::Color tintColor() const { return tint_; }
    void setTintColor(gfx::Color color);

    // Shown by the stack: the item of its top screen, and the title of the one under it (none at
    // the root). back runs when the back item is tapped.
    void showItem(NavigationItem* item, std::optional<std::string> backTitle, std::function<void()> back);
    NavigationItem* topItem() const { return item_; }
    // The views now laid out in the bar, for callers that look at them (and tests).
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<View>& backButton() const { return backButton_; }

    // The program may replace how every bar draws itself under its background image.
    using Drawing = std::function<void(const NavigationBar&, gfx::Canvas&)>;
    static void setCustomDrawing(Drawing drawing);

    void layoutSubviews() override;
    void draw(gfx::Canvas& canvas) const override;

private:
    void rebuild();
    double edgeMargin() const;

    std::shared_ptr<Image> background_;
    TitleTextAttributes titleAttributes_;
    bool translucent_ = true;
    gfx::Color tint_ = gfx::Color::rgb(247, 247, 247);
    NavigationItem* item_ = nullptr;
    std::optional<std::string> backTitle_;
    std::function<void()> back_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<View> backButton_;
    std::shared_ptr<View> shownTitleView_;
    struct Placed {
        std::shared_ptr<BarButtonItem> item;
        std::shared_ptr<View> view;   // null for a fixed space
    };
    std::vector<Placed> left_, right_;
};

}  // namespace ui
