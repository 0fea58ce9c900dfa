#pragma once
// Private to src/gfx: pango layouts for our text rules, cached per thread.
#include <pango/pangocairo.h>

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gfx/Font.h"
#include "gfx/TextStyle.h"

namespace gfx {

class TextEngine {
public:
    struct Line {
        PangoLayoutLine* line;  // owned by the layout
        double x;               // logical left edge, points
        double width;           // logical width, points
        double baselineOffset;  // from the top of the line box to the baseline
    };
    struct Laid {
        ~Laid();
        PangoLayout* layout = nullptr;
        std::vector<Line> lines;  // only the lines that are shown
        double width = 0;         // widest shown line, not rounded
    };

    static TextEngine& current();  // one per thread: pango's font maps are per thread

    // width <= 0 or infinite: no wrapping; maxLines 0 = no limit.
    std::shared_ptr<const Laid> layout(const std::string& text, const Font& font, double width, LineBreakMode mode,
                                       int maxLines);

    // The line limit for a box: numberOfLines and the lines that fit in height, never below one.
    static int lineLimit(const Font& font, double height, int numberOfLines);

    ~TextEngine();

private:
    TextEngine();
    PangoFontDescription* description(const Font& font);

    PangoContext* context_ = nullptr;
    std::unordered_map<std::string, PangoFontDescription*> descriptions_;
    using Entry = std::pair<std::string, std::shared_ptr<const Laid>>;
    std::list<Entry> recent_;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey_;
};

}  // namespace gfx
