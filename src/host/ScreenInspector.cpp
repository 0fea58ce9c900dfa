#include "host/ScreenInspector.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextContent.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace host {

namespace {
// clip: the part of the window this view's superviews leave visible, in window space.
void collect(const ui::View& view, gfx::Rect clip, std::vector<std::string>& out) {
    if (view.hidden() || view.alpha() < 0.01) return;
    gfx::Rect onScreen = view.convertRect(view.bounds(), nullptr);
    gfx::Rect shown = onScreen.intersection(clip);
    if (!shown.isEmpty()) {
        if (auto* label = dynamic_cast<const ui::Label*>(&view); label && !label->text().empty()) {
            out.push_back(label->text());
        } else if (auto* button = dynamic_cast<const ui::Button*>(&view)) {
            // The title label is a subview and is found on its own; this covers a title set without one.
            if (!button->titleLabel() && !button->currentTitle().empty()) out.push_back(button->currentTitle());
        }
        if (auto* text = dynamic_cast<const ui::TextContent*>(&view)) {
            std::string t = text->visibleText();
            if (!t.empty()) out.push_back(std::move(t));
        }
    }
    if (view.clipsToBounds()) clip = shown;
    for (auto& sub : view.subviews()) collect(*sub, clip, out);
}
}  // namespace

std::vector<std::string> ScreenInspector::visibleTexts(ui::Window& window) {
    std::vector<std::string> out;
    window.layoutIfNeeded();
    collect(window, window.bounds(), out);
    return out;
}

bool ScreenInspector::showsText(ui::Window& window, const std::string& text) {
    for (auto& t : visibleTexts(window)) {
        if (t.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string ScreenInspector::frontScreenClass(ui::Window& window) {
    auto* front = window.frontViewController();
    return front ? front->className() : std::string();
}

}  // namespace host
