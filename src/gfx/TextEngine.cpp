#include "gfx/TextEngine.h"

#include <cmath>

namespace gfx {

namespace {
// Every family the app names is drawn with the one CJK-capable sans on the machine, so Chinese
// titles and Latin text share metrics.
constexpr const char* kFamily = "WenQuanYi Micro Hei";
// A screen of long lists (a page of comments, a page of videos) measures each row's text
// again at every scroll, so the cache holds a few such pages whole.
constexpr size_t kCachedLayouts = 1024;

// Keys are raw bytes: formatting the numbers as text costs more than the lookup itself.
template <typename T>
void appendBytes(std::string& key, T value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string fontKey(const Font& font) {
    std::string key;
    appendBytes(key, font.size());
    key += font.isBold() ? 'b' : 'r';
    return key;
}
}  // namespace

TextEngine::Laid::~Laid() {
    if (layout) g_object_unref(layout);
}

TextEngine& TextEngine::current() {
    thread_local TextEngine engine;
    return engine;
}

TextEngine::TextEngine() {
    context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    // Unhinted, linear metrics: a text measures the same at every scale and transform, so the
    // layout done in points holds when drawn at 2x or rotated.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context_, 72);
}

TextEngine::~TextEngine() {
    // These iterators point into recent_, so they go first. Layouts still held by callers survive,
    // because the cache gives up only its own share.
    byKey_.clear();
    recent_.clear();
    for (auto& [key, desc] : descriptions_) pango_font_description_free(desc);
    if (context_) g_object_unref(context_);
}

// Built once per size and weight. The map keeps ownership, so callers must not free the result.
PangoFontDescription* TextEngine::description(const Font& font) {
    std::string key = fontKey(font);
    auto it = descriptions_.find(key);
    if (it != descriptions_.end()) return it->second;
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, kFamily);
    // An absolute size is in Pango units and does not depend on the context's resolution: 17
    // points become 17 x 1024 = 17408.
    pango_font_description_set_absolute_size(desc, font.size() * PANGO_SCALE);
    pango_font_description_set_weight(desc, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    descriptions_.emplace(key, desc);
    return desc;
}

// Combines both limits, with 0 meaning none. For a line height of 20, a box 50 high fits
// floor(2.5) = 2 lines, so numberOfLines 3 gives 2 and numberOfLines 1 gives 1. An infinite height
// leaves numberOfLines alone to decide, and a negative count acts as 0. The small addend keeps a
// height computed as n x lineHeight from losing a line to rounding.
int TextEngine::lineLimit(const Font& font, double height, int numberOfLines) {
    int limit = numberOfLines > 0 ? numberOfLines : 0;
    if (std::isfinite(height)) {
        int fit = std::max(1, static_cast<int>(std::floor(height / font.lineHeight() + 1e-6)));
        limit = limit > 0 ? std::min(limit, fit) : fit;
    }
    return limit;
}

std::shared_ptr<const TextEngine::Laid> TextEngine::layout(const std::string& text, const Font& font, double width,
                                                           LineBreakMode mode, int maxLines) {
    bool wraps = std::isfinite(width) && width > 0;
    std::string key = fontKey(font);
    key.reserve(key.size() + 2 * sizeof(double) + text.size());
    appendBytes(key, wraps ? width : -1.0);
    appendBytes(key, static_cast<int>(mode));
    appendBytes(key, maxLines);
    key += text;
    if (auto it = byKey_.find(key); it != byKey_.end()) {
        recent_.splice(recent_.begin(), recent_, it->second);
        return it->second->second;
    }

    auto laid = std::make_shared<Laid>();
    PangoLayout* layout = pango_layout_new(context_);
    laid->layout = layout;
    pango_layout_set_font_description(layout, description(font));
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));

    // A one-line clipped text is cut at the box edge, not at a word.
    bool clipOneLine = mode == LineBreakMode::Clip && maxLines == 1;
    if (wraps && !clipOneLine) {
        pango_layout_set_width(layout, static_cast<int>(std::floor(width * PANGO_SCALE)));
        pango_layout_set_wrap(layout, mode == LineBreakMode::CharacterWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
        PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
        if (mode == LineBreakMode::TailTruncation) ellipsize = PANGO_ELLIPSIZE_END;
        if (mode == LineBreakMode::HeadTruncation) ellipsize = PANGO_ELLIPSIZE_START;
        if (mode == LineBreakMode::MiddleTruncation) ellipsize = PANGO_ELLIPSIZE_MIDDLE;
        if (ellipsize != PANGO_ELLIPSIZE_NONE && maxLines > 0) {
            // pango ellipsizes the first line only when it may show one line; longer limits
            // wrap and shorten the last line.
            if (maxLines > 1 && ellipsize != PANGO_ELLIPSIZE_END) ellipsize = PANGO_ELLIPSIZE_END;
            pango_layout_set_ellipsize(layout, ellipsize);
            pango_layout_set_height(layout, -maxLines);
        }
    }

    double lineHeight = font.lineHeight();
    GSList* lines = pango_layout_get_lines_readonly(layout);
    for (GSList* l = lines; l; l = l->next) {
        if (maxLines > 0 && static_cast<int>(laid->lines.size()) >= maxLines) break;
        auto* line = static_cast<PangoLayoutLine*>(l->data);
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        double x = static_cast<double>(logical.x) / PANGO_SCALE;
        double w = static_cast<double>(logical.width) / PANGO_SCALE;
        double ascent = -static_cast<double>(logical.y) / PANGO_SCALE;
        double h = static_cast<double>(logical.height) / PANGO_SCALE;
        laid->lines.push_back({line, x, w, (lineHeight - h) / 2 + ascent});
        laid->width = std::max(laid->width, w);
    }

    recent_.emplace_front(key, laid);
    byKey_[key] = recent_.begin();
    if (recent_.size() > kCachedLayouts) {
        byKey_.erase(recent_.back().first);
        recent_.pop_back();
    }
    return laid;
}

}  // namespace gfx
