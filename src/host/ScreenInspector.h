#pragma once
#include <string>
#include <vector>

namespace ui {
class View;
class Window;
}  // namespace ui

namespace host {

// What a user could read on screen now, for the tours' expectations.
class ScreenInspector {
public:
    // Texts of labels, buttons and text views that are drawn and lie at least partly on screen.
    static std::vector<std::string> visibleTexts(ui::Window& window);
    static bool showsText(ui::Window& window, const std::string& text);
    // The class name of the front screen, or empty when the window has none.
    static std::string frontScreenClass(ui::Window& window);
};

}  // namespace host
