/*
 * Turns a document's blocks into positioned boxes and finds the box under a point. lay() goes down
 * the blocks and gives each a Liner, which puts boxes from left to right and starts a new line
 * when the next one would pass the right margin. Text is first cut into pieces that a line may end
 * after, and each piece becomes a box of its own. A box from the Liner has its final height on the
 * page only once newLine() has closed its line.
 */
#include "ui/WebViewLayout.h"

#include <algorithm>

#include "gfx/TextLayout.h"

namespace ui {

namespace {

constexpr double kBodySize = 16;
constexpr double kBlockGap = 8;
constexpr double kFieldPadding = 4;

// A byte that cannot start a character, such as a stray 0x80, counts as 1, so the loop in pieces()
// still moves forward.
size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xe) return 3;
    if ((lead >> 3) == 0x1e) return 4;
    return 1;
}

// Wide (CJK) characters may break anywhere; other text breaks at spaces.
bool breaksAnywhere(const std::string& piece) {
    // Lead bytes from 0xe0 up start characters of three or four bytes; an accented Latin letter
    // (lead 0xc3) stays in its word.
    return !piece.empty() && static_cast<unsigned char>(piece[0]) >= 0xe0;
}

// Splits text into pieces a line may end after: words with their trailing space, and single wide
// characters.
std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (size_t i = 0; i < text.size();) {
        size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        std::string ch = text.substr(i, n);
        i += n;
        if (breaksAnywhere(ch)) {
            // A moved-from string has no promised content, so clear() makes the word empty again.
            // "ab中c d" gives "ab", "中", "c " and "d".
            if (!word.empty()) out.push_back(std::move(word)), word.clear();
            out.push_back(ch);
        } else {
            word += ch;
            if (ch == " ") out.push_back(std::move(word)), word.clear();
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

class Liner {
public:
    Liner(WebViewLayout& layout, double y) : layout_(layout), y_(y) {}

    void place(gfx::Size size, WebViewLayout::Box box, bool isSpace) {
        double right = layout_.width - WebViewLayout::kMargin;
        // On a 320-point page the right edge is 312, so a box 30 wide at x 290 wraps. A box wider
        // than the line is still placed at the left edge, and a lone space that would open a new
        // line is dropped.
        if (x_ + size.width > right && x_ > left_) {
            newLine();
            if (isSpace) return;
        }
        box.rect = {x_, y_, size.width, size.height};
        lineHeight_ = std::max(lineHeight_, size.height);
        // Indices rather than pointers, because boxes may move in memory as the vector grows.
        line_.push_back(layout_.boxes.size());
        layout_.boxes.push_back(std::move(box));
        x_ += size.width;
    }

    void newLine() {
        // Boxes of one line share their bottom, so a field and the text beside it line up.
        for (size_t i : line_) {
            auto& r = layout_.boxes[i].rect;
            // Centres the box in its line: one 20 high in a line of 28 moves down by 4.
            r.origin.y = y_ + (lineHeight_ - r.size.height) / 2;
        }
        line_.clear();
        y_ += lineHeight_;
        lineHeight_ = 0;
        x_ = left_;
    }

    void setLeft(double left) { left_ = x_ = left; }
    double y() const { return y_; }
    void setLineHeight(double h) { lineHeight_ = std::max(lineHeight_, h); }

private:
    WebViewLayout& layout_;
    std::vector<size_t> line_;
    double left_ = WebViewLayout::kMargin;
    double x_ = WebViewLayout::kMargin;
    double y_;
    double lineHeight_ = 0;
};

}  // namespace

gfx::Font WebViewLayout::fontFor(const WebViewDocument::Block& block, bool bold) {
    using Kind = WebViewDocument::Block::Kind;
    if (block.kind == Kind::Heading) {
        static const double sizes[] = {26, 22, 19, 17, 15, 13};
        // A level outside 1 to 6 is clamped, so level 0 gets 26 points just as level 1 does.
        return gfx::Font::boldSystem(sizes[std::clamp(block.level, 1, 6) - 1]);
    }
    if (block.kind == Kind::Preformatted) return gfx::Font("monospace", 13);
    return bold ? gfx::Font::boldSystem(kBodySize) : gfx::Font::system(kBodySize);
}

WebViewLayout WebViewLayout::lay(const WebViewDocument& document, double pageWidth) {
    WebViewLayout layout;
    layout.width = std::max(pageWidth, kMinimumPageWidth);
    double y = kMargin;
    for (const auto& block : document.blocks) {
        Liner liner(layout, y);
        double indent = block.kind == WebViewDocument::Block::Kind::ListItem ? 20 : kMargin;
        if (block.kind == WebViewDocument::Block::Kind::ListItem) {
            gfx::Font font = fontFor(block, false);
            Box bullet{{}, "•", font};
            // The bullet bypasses the Liner, so it takes no room in the line and newLine() does
            // not move it.
            bullet.rect = {kMargin + 4, y, 10, font.lineHeight()};
            layout.boxes.push_back(bullet);
        }
        liner.setLeft(indent);
        for (const auto& run : block.runs) {
            if (run.input >= 0) {
                const auto& input = document.inputs[static_cast<size_t>(run.input)];
                gfx::Font font = gfx::Font::system(kBodySize - 2);
                double h = font.lineHeight() + 2 * kFieldPadding;
                // A submit button fits its label plus 24 points, and other fields have a fixed
                // width. The cap below is 304 on a 320-point page.
                double w = input.type == "submit" ? gfx::TextLayout::measureLine(input.value, font).width + 24
                                                  : kFieldWidth;
                w = std::min(w, layout.width - 2 * kMargin);
                Box box{{}, "", font};
                box.input = run.input;
                liner.place({w, h}, box, false);
                continue;
            }
            gfx::Font font = fontFor(block, run.bold);
            if (block.kind == WebViewDocument::Block::Kind::Preformatted) {
                // Kept line by line; long lines still wrap so nothing runs off the page.
                size_t start = 0;
                // With <= instead of <, empty text still gives one blank line, and "a\n" gives "a"
                // and then a blank line.
                while (start <= run.text.size()) {
                    size_t end = run.text.find('\n', start);
                    std::string line = run.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
                    for (auto& piece : pieces(line)) {
                        Box box{{}, piece, font};
                        liner.place(gfx::TextLayout::measureLine(piece, font), box, piece == " ");
                    }
                    // An empty line has no box to give it height, so the font does.
                    liner.setLineHeight(font.lineHeight());
                    liner.newLine();
                    if (end == std::string::npos) break;
                    start = end + 1;
                }
                continue;
            }
            for (auto& piece : pieces(run.text)) {
                Box box{{}, piece, font};
                box.link = run.link;
                liner.place(gfx::TextLayout::measureLine(piece, font), box, piece == " ");
            }
        }
        // Closes the last open line, which settles its boxes and moves y below it. A block without
        // runs adds just the gap.
        liner.newLine();
        y = liner.y() + kBlockGap;
    }
    layout.height = y + kMargin;
    return layout;
}

const WebViewLayout::Box* WebViewLayout::boxAt(gfx::Point point) const {
    for (const auto& box : boxes) {
        if (box.rect.contains(point)) return &box;
    }
    return nullptr;
}

}  // namespace ui
