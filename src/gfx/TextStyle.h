#pragma once
#include <optional>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"

namespace gfx {

enum class TextAlignment { Left, Center, Right };

enum class LineBreakMode { WordWrap, CharacterWrap, Clip, HeadTruncation, TailTruncation, MiddleTruncation };

struct TextShadow {
    Color color = Color::black().withAlpha(0.5);
    Size offset{0, -1};
};

// How a text is set in a box.
struct TextStyle {
    Font font;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Left;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    int numberOfLines = 0;  // 0 = as many as fit
    std::optional<TextShadow> shadow;
};

}  // namespace gfx
