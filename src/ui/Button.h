/*
 * Declares a button that keeps one set of optional values per control state mask and shows them
 * through a label and an image view it owns. The setters file a value under a state; the ForState
 * getters resolve it, and the current getters do the same with the mask that Control::state()
 * builds from the live flags. The enabled, selected and highlighted setters are overridden, so the
 * button takes part in each of those changes as well as Control.
 */
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace ui {

// A push button with values per control state: title, title colour, title shadow colour, image
// (beside the title) and background image (stretched over the bounds). A state without its own
// value shows the normal state's.
class Button : public Control {
public:
    enum class Type { Custom, RoundedRect };

    Button();
    explicit Button(gfx::Rect frame);
    static std::shared_ptr<Button> withType(Type type);
    Type buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, unsigned state);
    void setTitleColor(std::optional<gfx::Color> color, unsigned state);
    void setTitleShadowColor(std::optional<gfx::Color> color, unsigned state);
    void setImage(std::shared_ptr<Image> image, unsigned state);
    void setBackgroundImage(std::shared_ptr<Image> image, unsigned state);
    std::optional<std::string> titleForState(unsigned state) const;
    // A title colour comes back as a plain value, while a shadow colour may be absent.
    gfx::Color titleColorForState(unsigned state) const;
    std::optional<gfx::Color> titleShadowColorForState(unsigned state) const;
    std::shared_ptr<Image> imageForState(unsigned state) const;
    std::shared_ptr<Image> backgroundImageForState(unsigned state) const;
    // No title and an empty title both read as "" here; titleForState keeps them apart.
    std::string currentTitle() const { return titleForState(state()).value_or(""); }
    std::shared_ptr<Image> currentImage() const { return imageForState(state()); }
    std::shared_ptr<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

    // Borrowed pointer: the button keeps ownership.
    Label* titleLabel() const { return titleLabel_.get(); }
    ImageView* imageView() const { return imageView_.get(); }

    gfx::EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(gfx::EdgeInsets insets);
    gfx::EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(gfx::EdgeInsets insets);
    gfx::EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(gfx::EdgeInsets insets);
    bool showsTouchWhenHighlighted() const { return showsTouch_; }
    void setShowsTouchWhenHighlighted(bool shows);

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    void layoutSubviews() override;
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Canvas& canvas) const override;

private:
    // An empty optional or a null image marks a value that was not set for the state.
    struct StateValues {
        std::optional<std::string> title;
        std::optional<gfx::Color> titleColor;
        std::optional<gfx::Color> shadowColor;
        std::shared_ptr<Image> image;
        std::shared_ptr<Image> background;
    };
    // The return type is whatever get yields for a StateValues, so one template serves both the
    // optional and the shared_ptr fields.
    template <class Get>
    auto lookup(unsigned state, Get get) const -> decltype(get(StateValues{}));
    void stateChanged();

    Type type_ = Type::Custom;
    // Keyed by the state mask. Flags can combine: highlighted and selected gives 1 | 4 = 5, a
    // different key from 1 or 4.
    std::map<unsigned, StateValues> values_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    gfx::EdgeInsets contentInsets_, titleInsets_, imageInsets_;
    bool showsTouch_ = false;
};

}  // namespace ui
