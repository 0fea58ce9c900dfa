#pragma once
#include <string>

namespace ui {

// A view that shows text other than through a Label (text views and fields): the tours and the
// hosts read what it shows from here.
class TextContent {
public:
    virtual ~TextContent() = default;
    virtual std::string visibleText() const = 0;
};

}  // namespace ui
