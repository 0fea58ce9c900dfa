#pragma once
#include <string>
#include <vector>

#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "ui/WebViewDocument.h"

namespace ui {

// Places a document's text and fields in lines of a page width, in page points.
struct WebViewLayout {
    static constexpr double kMinimumPageWidth = 320;   // narrower views shrink the page to fit
    static constexpr double kMargin = 8;
    static constexpr double kFieldWidth = 180;

    struct Box {
        gfx::Rect rect;
        std::string text;    // for text boxes
        gfx::Font font;
        int link = -1;
        int input = -1;      // a field box when >= 0
    };

    double width = 0;        // the page width laid out
    double height = 0;       // down to the last line and the bottom margin
    std::vector<Box> boxes;

    static WebViewLayout lay(const WebViewDocument& document, double pageWidth);
    // The box under a point of the page, or null.
    const Box* boxAt(gfx::Point point) const;
    static gfx::Font fontFor(const WebViewDocument::Block& block, bool bold);
};

}  // namespace ui
