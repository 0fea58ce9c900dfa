/*
 * Paints the application's images from code instead of loading them. drawArtwork makes a surface
 * of the entry's size at the given scale, has draw paint on it and returns the resulting image.
 * draw branches on the entry's art and combines shared shapes, such as the triangle, chevron and
 * clock, with paths of its own; the entry's look mostly picks colours, though it can add or turn a
 * shape. Art without a case there goes on to promptIcon, which sets a glyph on a disc. Coordinates
 * are in the entry's units with y growing downwards, and no state is kept between calls.
 */
#include "Artwork.h"

#include <cmath>
#include <numbers>

#include "gfx/Canvas.h"
#include "gfx/Surface.h"

namespace imagegen {

namespace {

using gfx::Canvas;
using gfx::Color;
using gfx::Path;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

// One flat palette for the whole application: charcoal surfaces, a warm red accent, light
// fields with a soft grey border, white glyphs.
const Color kNight = Color::rgb(28, 28, 30);
const Color kPanel = Color::rgb(41, 41, 44);
const Color kPanelLight = Color::rgb(58, 58, 62);
const Color kAccent = Color::rgb(214, 48, 39);
// Replaces kAccent on red buttons while they are pressed. White glyphs on the player controls go
// the other way and turn kAccent.
const Color kAccentDark = Color::rgb(168, 34, 27);
const Color kField = Color::rgb(250, 250, 250);
const Color kFieldPressed = Color::rgb(226, 226, 228);
const Color kBorder = Color::rgb(208, 208, 212);
const Color kGlyph = Color::white();
const Color kGlyphDim = Color::rgb(150, 150, 154);
const Color kMuted = Color::rgb(170, 170, 174);

constexpr double kPi = std::numbers::pi;

// Every look other than Pressed gets the normal colour, Active included, so art with an active
// variant has to test for it itself.
Color pressedOr(gfx::Color normal, gfx::Color pressed, Look look) { return look == Look::Pressed ? pressed : normal; }

// A glyph's square box centred in the image.
Rect centredSquare(Size s, double side) { return {(s.width - side) / 2, (s.height - side) / 2, side, side}; }

void playTriangle(Canvas& c, Rect box, Color color) {
    // Both axes are measured by the width, so the box has to be square. The tip at 0.82 leaves
    // less room on the right than the 0.3 on the left, which brings the centre of the area to 0.47
    // of the width, near the middle.
    double w = box.width();
    c.fillPath(Path().addPolygon({{box.x() + w * 0.3, box.y() + w * 0.2}, {box.x() + w * 0.3, box.y() + w * 0.8},
                                  {box.x() + w * 0.82, box.y() + w * 0.5}}),
               color);
}

void pauseBars(Canvas& c, Rect box, Color color) {
    // The bars cover 0.26 to 0.42 and 0.58 to 0.74 of the width, even about the middle. They span
    // the same 0.2 to 0.8 in height as playTriangle, so the two glyphs match when one replaces the
    // other in the same box.
    double w = box.width();
    c.fillRoundedRect(Rect(box.x() + w * 0.26, box.y() + w * 0.2, w * 0.16, w * 0.6), w * 0.04, color);
    c.fillRoundedRect(Rect(box.x() + w * 0.58, box.y() + w * 0.2, w * 0.16, w * 0.6), w * 0.04, color);
}

// Four corner brackets pointing out (expand) or in (contract).
void cornerArrows(Canvas& c, Rect box, bool outwards, Color color) {
    // The floor of 1.5 takes over for boxes narrower than about 16.7, where 0.09 of the width
    // would give a thinner line.
    double w = box.width(), arm = w * 0.28, lw = std::max(1.5, w * 0.09);
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks left or right and the high bit top or bottom: i = 2 gives sx =
        // -1, sy = 1, the bottom left.
        double sx = (i % 2) ? 1 : -1, sy = (i / 2) ? 1 : -1;
        Point corner{box.midX() + sx * w * 0.4, box.midY() + sy * w * 0.4};
        Point inner{box.midX() + sx * w * 0.12, box.midY() + sy * w * 0.12};
        Point tip = outwards ? corner : inner;
        // The arms run back from the tip, towards the centre when it points out and towards the
        // edge when it points in. In a box of 100 the top right corner is (90, 10) and the inner
        // point (62, 38). As arm = 0.4 - 0.12 of the width, the arms end at (62, 10) and (90, 38)
        // either way; only the bend moves.
        double dx = outwards ? -sx : sx, dy = outwards ? -sy : sy;
        c.strokePath(Path().moveTo({tip.x + dx * arm, tip.y}).lineTo(tip).lineTo({tip.x, tip.y + dy * arm}), color, lw,
                     gfx::LineCap::Round, gfx::LineJoin::Round);
        c.drawLine(corner, inner, color, lw, gfx::LineCap::Round);
    }
}

void chevron(Canvas& c, Rect box, double angle, Color color, double width) {
    // Points right at angle 0.
    c.save();
    // Moving the origin to the box's centre before rotating makes the chevron turn in place. save
    // and restore keep the transform from reaching whatever is drawn next.
    c.translate(box.midX(), box.midY());
    c.rotate(angle);
    // These are half extents, measured before the turn: at kPi / 2 the box's height sets how far
    // the arms spread sideways.
    double h = box.height() * 0.35, w = box.width() * 0.2;
    c.strokePath(Path().moveTo({-w, -h}).lineTo({w, 0}).lineTo({-w, h}), color, width, gfx::LineCap::Round,
                 gfx::LineJoin::Round);
    c.restore();
}

void checkMark(Canvas& c, Rect box, Color color, double width) {
    // Each axis uses its own extent, so the box need not be square; callers pass 13 by 14 and 36
    // by 32.
    c.strokePath(Path()
                     .moveTo({box.x() + box.width() * 0.12, box.y() + box.height() * 0.52})
                     .lineTo({box.x() + box.width() * 0.4, box.y() + box.height() * 0.85})
                     .lineTo({box.x() + box.width() * 0.9, box.y() + box.height() * 0.15}),
                 color, width, gfx::LineCap::Round, gfx::LineJoin::Round);
}

void clockFace(Canvas& c, Rect box, Color color, double width) {
    // A stroke lies half on each side of its path, so insetting by half the width puts the ring's
    // outer edge on the box.
    Rect r = box.insetBy(width / 2, width / 2);
    c.strokeEllipse(r, color, width);
    // One stroke draws both hands, with the centre as the joint: the long hand points up, the
    // short one right and slightly down.
    c.strokePath(Path().moveTo({r.midX(), r.y() + r.height() * 0.22}).lineTo(r.center()).lineTo(
                     {r.x() + r.width() * 0.74, r.midY() + r.height() * 0.12}),
                 color, width, gfx::LineCap::Round, gfx::LineJoin::Round);
}

// The application's mark: a rounded red tile with a white play triangle.
void markTile(Canvas& c, Rect box) {
    c.fillRoundedRect(box, box.width() * 0.22, kAccent);
    playTriangle(c, box.insetBy(box.width() * 0.12, box.width() * 0.12), kGlyph);
}

void wordmark(Canvas& c, Rect box, double size, Color color) {
    gfx::TextStyle style;
    style.font = gfx::Font::named("HelveticaNeue-Bold", size);
    style.color = color;
    style.numberOfLines = 1;
    style.lineBreakMode = gfx::LineBreakMode::Clip;
    // A rect exactly one line high, placed around the box's middle, centres the text vertically. A
    // box that is too narrow clips the word, as the style allows one line.
    double lh = style.font.lineHeight();
    c.drawText("Orvaline", Rect(box.x(), box.midY() - lh / 2, box.width(), lh), style);
}

void logo(Canvas& c, Size s, Color text) {
    // At a height of 50 the tile is 40 wide at (5, 5) and the word starts at x 50 in size 21. The
    // image has to be wider than it is high, or no width is left for the word.
    double tile = s.height * 0.8;
    markTile(c, Rect(s.height * 0.1, s.height * 0.1, tile, tile));
    wordmark(c, Rect(s.height, 0, s.width - s.height, s.height), s.height * 0.42, text);
}

// Empty-state icons share a soft disc behind a line glyph.
void promptDisc(Canvas& c, Size s) {
    // The diameter comes from the height alone, so the image must be at least 0.9 times as wide as
    // it is high to hold the disc.
    Rect disc = centredSquare(s, s.height * 0.9);
    c.fillEllipse(disc, Color::rgb(200, 200, 204));
}

void promptIcon(Canvas& c, Size s, Art art) {
    promptDisc(c, s);
    Rect g = centredSquare(s, s.height * 0.46);
    const double lw = s.height * 0.05;
    const Color ink = Color::white();
    switch (art) {
    case Art::PromptNoNetwork:
        for (int i = 0; i < 3; ++i) {
            // Three arcs with radii of 0.2, 0.45 and 0.7 of the glyph's width share one centre
            // just above the bottom of the box.
            double r = g.width() * (0.2 + 0.25 * i);
            Path arc;
            int steps = 16;
            for (int k = 0; k <= steps; ++k) {
                // With y pointing down, negative angles lie above the centre. The sweep from -135
                // to -45 degrees is a quarter circle opening upwards, made of 16 chords.
                double a = -kPi * 0.75 + kPi * 0.5 * k / steps;
                Point p{g.midX() + r * std::cos(a), g.maxY() - g.height() * 0.15 + r * std::sin(a)};
                if (k == 0) arc.moveTo(p); else arc.lineTo(p);
            }
            c.strokePath(arc, ink, lw, gfx::LineCap::Round);
        }
        // Drawn after the arcs so that the red stroke crosses over them.
        c.drawLine({g.minX(), g.minY()}, {g.maxX(), g.maxY()}, kAccent, lw, gfx::LineCap::Round);
        break;
    case Art::PromptTimeout: clockFace(c, g, ink, lw); break;
    case Art::PromptNoCache:
        c.strokeRoundedRect(g.insetBy(g.width() * 0.1, 0), lw, ink, lw);
        c.drawLine({g.minX() + g.width() * 0.3, g.midY()}, {g.maxX() - g.width() * 0.3, g.midY()}, ink, lw);
        break;
    case Art::PromptNoHistory:
        clockFace(c, g, ink, lw);
        c.drawLine({g.minX(), g.maxY()}, {g.maxX(), g.minY()}, kAccent, lw, gfx::LineCap::Round);
        break;
    case Art::PromptNoFilter:
        c.strokePath(Path().addPolygon({{g.minX(), g.minY()}, {g.maxX(), g.minY()}, {g.midX() + lw, g.midY()},
                                        {g.midX() + lw, g.maxY()}, {g.midX() - lw, g.maxY() - lw},
                                        {g.midX() - lw, g.midY()}}),
                     ink, lw, gfx::LineCap::Round, gfx::LineJoin::Round);
        break;
    case Art::PromptNoDownload:
        c.drawLine({g.midX(), g.minY()}, {g.midX(), g.maxY() - g.height() * 0.25}, ink, lw, gfx::LineCap::Round);
        // The turned chevron's centre is at 0.3 + 0.25 = 0.55 of the square box and its tip 0.2
        // further down, at 0.75, exactly where the shaft above ends.
        chevron(c, Rect(g.x(), g.y() + g.height() * 0.3, g.width(), g.height() * 0.5), kPi / 2, ink, lw);
        c.drawLine({g.minX(), g.maxY()}, {g.maxX(), g.maxY()}, ink, lw, gfx::LineCap::Round);
        break;
    case Art::PromptCommon:
        c.strokeRoundedRect(g.insetBy(0, g.height() * 0.12), lw, ink, lw);
        playTriangle(c, g.insetBy(g.width() * 0.22, g.width() * 0.22), ink);
        break;
    case Art::PromptNoAspect:
        c.strokeRoundedRect(g.insetBy(0, g.height() * 0.12), lw, ink, lw);
        c.fillPath(Path().addPolygon({{g.minX() + lw, g.maxY() - g.height() * 0.15},
                                      {g.minX() + g.width() * 0.4, g.midY()},
                                      {g.maxX() - lw, g.maxY() - g.height() * 0.15}}),
                   ink);
        break;
    // An art without a case in this switch keeps just the disc.
    default: break;
    }
}

void settingsRow(Canvas& c, Size s, Look look, bool roundTop, bool roundBottom) {
    Color fill = pressedOr(kField, kFieldPressed, look);
    const double r = 8;
    // The half-unit inset keeps the full 1-wide border inside the image at the sides and at a
    // rounded end. A square end runs along the image's edge, where the neighbouring row joins on.
    Rect box(0.5, roundTop ? 0.5 : 0, s.width - 1, s.height - (roundTop ? 0.5 : 0) - (roundBottom ? 0.5 : 0));
    Path p;
    // A radius of 0 makes the corner points coincide, so the same path serves square ends and the
    // curves are skipped.
    double x0 = box.minX(), x1 = box.maxX(), y0 = box.minY(), y1 = box.maxY(), rt = roundTop ? r : 0,
           rb = roundBottom ? r : 0;
    p.moveTo({x0 + rt, y0}).lineTo({x1 - rt, y0});
    // Both control points sit on the corner itself, which pulls the curve closer to it than a
    // circle would go: with r = 8 it passes 1 unit from the corner on each axis, against about 2.3
    // for an arc.
    if (rt > 0) p.curveTo({x1, y0}, {x1, y0}, {x1, y0 + rt});
    p.lineTo({x1, y1 - rb});
    if (rb > 0) p.curveTo({x1, y1}, {x1, y1}, {x1 - rb, y1});
    p.lineTo({x0 + rb, y1});
    if (rb > 0) p.curveTo({x0, y1}, {x0, y1}, {x0, y1 - rb});
    p.lineTo({x0, y0 + rt});
    if (rt > 0) p.curveTo({x0, y0}, {x0, y0}, {x0 + rt, y0});
    p.close();
    c.fillPath(p, fill);
    c.strokePath(p, kBorder, 1);
    // Rows stack without a gap; each but the last draws the separator under itself.
    if (!roundBottom) c.drawLine({10, s.height - 0.5}, {s.width - 10, s.height - 0.5}, kBorder, 1);
}

void draw(Canvas& c, const ImageEntry& entry) {
    const Size s = entry.size;
    const Rect all({0, 0}, s);
    const Look look = entry.look;
    switch (entry.art) {
    case Art::NavigationBar:
        c.fillRect(all, kNight);
        c.fillRect(Rect(0, s.height - 2, s.width, 2), kAccent);
        break;
    case Art::MenuButton: {
        Rect g = centredSquare(s, 20);
        // The bars start 3, 9 and 15 down the 20-unit box, leaving gaps of 3.6. A radius of 1.2 is
        // half their height and rounds the ends fully.
        for (int i = 0; i < 3; ++i) c.fillRoundedRect(Rect(g.x(), g.y() + 3 + i * 6, 20, 2.4), 1.2, kGlyph);
        break;
    }
    case Art::BackButton:
        chevron(c, Rect(8, 10, 16, 20), kPi, kGlyph, 2.6);
        break;
    case Art::BarItem:
        c.fillRoundedRect(all.insetBy(0.5, 0.5), 4, pressedOr(kAccent, kAccentDark, look));
        break;
    case Art::RetryGlyph: {
        Rect g = all.insetBy(8, 8);
        Path arc;
        for (int k = 0; k <= 24; ++k) {
            // Runs clockwise from the top through 288 degrees in 24 chords of 12 degrees. The open
            // 72 degrees lie at the upper left, behind the arrowhead added at the arc's start.
            double a = -kPi / 2 + 1.6 * kPi * k / 24;
            Point p{g.midX() + g.width() / 2 * std::cos(a), g.midY() + g.height() / 2 * std::sin(a)};
            if (k == 0) arc.moveTo(p); else arc.lineTo(p);
        }
        c.strokePath(arc, kMuted, 3, gfx::LineCap::Round);
        c.fillPath(Path().addPolygon({{g.midX() - 1, g.minY() - 6}, {g.midX() + 7, g.minY()}, {g.midX() - 1, g.minY() + 6}}),
                   kMuted);
        break;
    }
    case Art::MenuRow:
        c.fillRect(all, look == Look::Active ? kPanelLight : kPanel);
        if (look == Look::Active) c.fillRect(Rect(0, 0, 4, s.height), kAccent);
        // Painted last, so the dark separator also crosses the foot of the red bar on an active
        // row.
        c.fillRect(Rect(0, s.height - 1, s.width, 1), kNight);
        break;
    case Art::MenuHeader:
        c.fillRect(all, kNight);
        c.fillRect(Rect(0, s.height - 1, s.width, 1), Color::rgb(60, 60, 64));
        break;
    case Art::LoginRow:
        c.fillLinearGradient(all, Color::rgb(52, 52, 56), kPanel);
        c.fillRect(Rect(0, s.height - 1, s.width, 1), kNight);
        break;
    case Art::IconBackground:
        c.fillRect(all, Color::rgb(48, 48, 52));
        c.fillRect(Rect(0, 6, 1, s.height - 12), Color::rgb(70, 70, 74));
        break;
    case Art::Gear: {
        Point o = all.center();
        double outer = 10, inner = 7.5;
        Path teeth;
        for (int k = 0; k < 16; ++k) {
            // Sixteen slices of 22.5 degrees alternate between the two radii and give eight teeth.
            // Each slice adds its start and end at one radius, so the step to the next slice at
            // their shared angle forms a tooth's flank.
            double a0 = kPi * 2 * k / 16, a1 = kPi * 2 * (k + 1) / 16;
            double r = (k % 2) ? inner : outer;
            Point p0{o.x + r * std::cos(a0), o.y + r * std::sin(a0)}, p1{o.x + r * std::cos(a1), o.y + r * std::sin(a1)};
            if (k == 0) teeth.moveTo(p0); else teeth.lineTo(p0);
            teeth.lineTo(p1);
        }
        teeth.close();
        c.fillPath(teeth, kGlyphDim);
        // The hole is painted, not cut out, in the same grey as IconBackground. A change to one of
        // the two colours has to be made in the other as well.
        c.fillEllipse(Rect(o.x - 3.5, o.y - 3.5, 7, 7), Color::rgb(48, 48, 52));
        break;
    }
    case Art::Microblog: {
        Color fill = look == Look::Active ? kAccent : kGlyphDim;
        c.fillEllipse(Rect(3, 4, 25, 20), fill);
        c.fillPath(Path().addPolygon({{9, 20}, {7, 28}, {15, 22}}), fill);
        c.fillEllipse(Rect(10, 12, 3, 3), kPanel);
        c.fillEllipse(Rect(14.5, 12, 3, 3), kPanel);
        c.fillEllipse(Rect(19, 12, 3, 3), kPanel);
        break;
    }
    case Art::PullArrow:
        c.drawLine({s.width / 2, 2}, {s.width / 2, s.height - 4}, kGlyphDim, 2, gfx::LineCap::Round);
        c.strokePath(Path().moveTo({2, s.height - 10}).lineTo({s.width / 2, s.height - 3}).lineTo({s.width - 2, s.height - 10}),
                     kGlyphDim, 2, gfx::LineCap::Round, gfx::LineJoin::Round);
        break;
    case Art::SettingsRowTop: settingsRow(c, s, look, true, false); break;
    case Art::SettingsRowMiddle: settingsRow(c, s, look, false, false); break;
    case Art::SettingsRowBottom: settingsRow(c, s, look, false, true); break;
    case Art::Chevron: chevron(c, all, 0, kMuted, 2); break;
    case Art::PatternTile:
        c.fillRect(all, Color::rgb(238, 238, 240));
        // The two dots are 8 apart on both axes, so repeated tiles give an even diagonal pattern
        // when the tile is 16 by 16.
        c.fillRect(Rect(0, 0, 1, 1), Color::rgb(226, 226, 229));
        c.fillRect(Rect(8, 8, 1, 1), Color::rgb(226, 226, 229));
        break;
    case Art::Field:
        // Fields under 8 high get a smaller radius: a height of 6 gives 2, which still fits the 5
        // units left after the inset.
        c.fillRoundedRect(all.insetBy(0.5, 0.5), std::min(3.0, s.height / 2 - 1), kField);
        c.strokeRoundedRect(all.insetBy(0.5, 0.5), std::min(3.0, s.height / 2 - 1), kBorder, 1);
        break;
    case Art::FilledButton: c.fillRoundedRect(all, 3, kAccent); break;
    case Art::CardFrame:
        c.strokeRect(all.insetBy(0.5, 0.5), Color::rgb(52, 52, 56), 1);
        break;
    case Art::Badge: c.fillRect(all, Color::black().withAlpha(0.6)); break;
    case Art::PressOverlay: c.fillRect(all, Color::white().withAlpha(0.12)); break;
    case Art::Eye:
        c.strokePath(Path().moveTo({0.5, 4.5}).curveTo({3, 1}, {6, 1}, {8.5, 4.5}).curveTo({6, 8}, {3, 8}, {0.5, 4.5}),
                     kMuted, 1);
        c.fillEllipse(Rect(3, 3, 3, 3), kMuted);
        break;
    case Art::BottomBar:
        c.fillRect(all, kPanel);
        c.fillRect(Rect(0, 0, s.width, 1), Color::rgb(64, 64, 68));
        break;
    case Art::InputField:
        // Dark, for the light text (221) the comment input types in.
        c.fillRoundedRect(all.insetBy(0.5, 0.5), 5, Color::rgb(22, 22, 24));
        c.strokeRoundedRect(all.insetBy(0.5, 0.5), 5, Color::rgb(70, 70, 74), 1);
        break;
    case Art::SendButton: {
        Rect r = all.insetBy(4, 4);
        c.fillRoundedRect(r, 5, pressedOr(kAccent, kAccentDark, look));
        Rect g = centredSquare(s, 16);
        c.fillPath(Path().addPolygon({{g.minX(), g.minY() + 2}, {g.maxX(), g.midY()}, {g.minX(), g.maxY() - 2},
                                      {g.minX() + 3, g.midY()}}),
                   kGlyph);
        break;
    }
    case Art::Bubble: {
        // The comment row lays the bubble over its text: see-through, so the text shows in it.
        Color fill = (look == Look::Active ? kAccent : Color::rgb(120, 120, 130)).withAlpha(0.3);
        c.fillRoundedRect(Rect(5, 0, s.width - 5, s.height), 3, fill);
        c.fillPath(Path().addPolygon({{0, 10}, {5.5, 6}, {5.5, 14}}), fill);
        break;
    }
    case Art::LineTrack: c.fillRect(Rect(5, 0, 2, s.height), Color::rgb(64, 64, 68)); break;
    case Art::LineNode:
        // The line has the same x and width as in LineTrack, so stacked track and node images read
        // as one line. The dot is centred on it at x 6.
        c.fillRect(Rect(5, 0, 2, s.height), Color::rgb(64, 64, 68));
        c.fillEllipse(Rect(2, 6, 8, 8), kAccent);
        break;
    case Art::DragHandle: c.fillRoundedRect(Rect(4, 7, s.width - 8, 5), 2.5, kMuted); break;
    case Art::DragBand:
        c.fillRect(all, kPanel);
        c.fillRect(Rect(0, 0, s.width, 1), Color::rgb(64, 64, 68));
        break;
    case Art::PlayerCover: {
        c.fillLinearGradient(all, Color::rgb(46, 46, 50), Color::rgb(18, 18, 20));
        // Each stripe leans right by the full height, so starting at -height lets the stripes
        // cover the left side too: the first one ends at the top left corner.
        for (double x = -s.height; x < s.width; x += 24)
            c.drawLine({x, s.height}, {x + s.height, 0}, Color::white().withAlpha(0.03), 8);
        break;
    }
    case Art::PlayBig:
        c.fillEllipse(all.insetBy(2, 2), pressedOr(Color::black().withAlpha(0.45), Color::black().withAlpha(0.7), look));
        c.strokeEllipse(all.insetBy(2, 2), Color::white().withAlpha(0.9), 2.5);
        playTriangle(c, all.insetBy(14, 14), pressedOr(kGlyph, kAccent, look));
        break;
    case Art::TitleBack: c.fillLinearGradient(all, Color::black().withAlpha(0), Color::black().withAlpha(0.65)); break;
    case Art::ControlBar:
        c.fillRect(all, Color::black().withAlpha(0.7));
        c.fillRect(Rect(0, 0, s.width, 1), Color::white().withAlpha(0.15));
        break;
    case Art::Play: playTriangle(c, all.insetBy(7, 7), pressedOr(kGlyph, kAccent, look)); break;
    case Art::Pause: pauseBars(c, all.insetBy(7, 7), pressedOr(kGlyph, kAccent, look)); break;
    case Art::Zoom: cornerArrows(c, all.insetBy(9, 9), true, pressedOr(kGlyph, kAccent, look)); break;
    case Art::Lessen: cornerArrows(c, all.insetBy(9, 9), false, pressedOr(kGlyph, kAccent, look)); break;
    case Art::RadioLogo: {
        gfx::TextStyle style;
        style.font = gfx::Font::named("HelveticaNeue-Bold", 26);
        style.color = kGlyph;
        style.alignment = gfx::TextAlignment::Center;
        style.numberOfLines = 1;
        c.fillRoundedRect(all.insetBy(1, 1), 8, kAccent);
        c.drawText("FM", Rect(0, (s.height - style.font.lineHeight()) / 2, s.width, style.font.lineHeight()), style);
        break;
    }
    case Art::RadioPicture: {
        // A microphone between sound waves.
        Point o{s.width / 2, s.height / 2 - 6};
        // The centre o is 6 above the image's middle because the drawing reaches 30 up but 42
        // down; both ends then lie 36 from the middle.
        c.fillRoundedRect(Rect(o.x - 11, o.y - 30, 22, 44), 11, kGlyph);
        c.strokePath(Path().moveTo({o.x - 20, o.y}).curveTo({o.x - 20, o.y + 28}, {o.x + 20, o.y + 28}, {o.x + 20, o.y}),
                     kGlyph, 3, gfx::LineCap::Round);
        // A curve with both control points 28 down sinks to three quarters of that, 21, which is
        // where the stem begins.
        c.drawLine({o.x, o.y + 21}, {o.x, o.y + 40}, kGlyph, 3, gfx::LineCap::Round);
        c.drawLine({o.x - 14, o.y + 42}, {o.x + 14, o.y + 42}, kGlyph, 3, gfx::LineCap::Round);
        for (int side : {-1, 1})
            for (int i = 0; i < 3; ++i) {
                // On each side the bars stand 40, 62 and 84 from the centre, shrink from 26 to 20
                // to 14 and fade from full to 0.75 to 0.5. The outermost reach 86 out, so the
                // image must be at least 172 wide.
                double dx = side * (40 + i * 22), h = 26 - i * 6;
                c.fillRoundedRect(Rect(o.x + dx - 2, o.y - h / 2, 4, h), 2, kAccent.withAlpha(1.0 - i * 0.25));
            }
        break;
    }
    // The panel lays the strips over its first and last programme lines: light enough to read through.
    // The strips shade the previous and the next programme, so the current one between them stands out.
    case Art::RadioTopStrip:
        c.fillLinearGradient(all, Color::black().withAlpha(0.6), Color::black().withAlpha(0.2));
        break;
    case Art::RadioBottomStrip:
        c.fillLinearGradient(all, Color::black().withAlpha(0.2), Color::black().withAlpha(0.6));
        break;
    case Art::VoteFace: {
        Color fill = look == Look::Pressed ? kPanelLight : look == Look::Active ? kPanel : Color::rgb(36, 36, 40);
        c.fillRoundedRect(all.insetBy(0.5, 0.5), 6, fill);
        // Pressed and Active share the red border and differ in their fill alone.
        c.strokeRoundedRect(all.insetBy(0.5, 0.5), 6, look == Look::Normal ? Color::rgb(54, 54, 58) : kAccent, 1);
        break;
    }
    case Art::VoteDivider: c.fillRect(Rect(0.5, 0, 1, s.height), Color::rgb(80, 80, 84)); break;
    case Art::VoteAvatar:
        c.fillEllipse(Rect(4, 1, 6, 6), kMuted);
        // The shoulders' curve peaks at y 9.5, which leaves a gap of 2.5 under the head ending at
        // 7.
        c.fillPath(Path().moveTo({1, 14}).curveTo({1, 8}, {13, 8}, {13, 14}).close(), kMuted);
        break;
    case Art::PopupBackground:
        c.fillRoundedRect(all, 6, Color::rgb(34, 34, 38).withAlpha(0.96));
        // The red edge starts and ends 6 in, the corner radius, so it does not stick out past the
        // rounded corners.
        c.fillRect(Rect(6, 0, s.width - 12, 2), kAccent);
        break;
    case Art::CloseButton: {
        Rect g = centredSquare(s, 24);
        c.fillEllipse(g, pressedOr(Color::white().withAlpha(0.15), kAccent, look));
        Rect x = g.insetBy(7.5, 7.5);
        c.drawLine(x.origin, {x.maxX(), x.maxY()}, kGlyph, 2, gfx::LineCap::Round);
        c.drawLine({x.maxX(), x.minY()}, {x.minX(), x.maxY()}, kGlyph, 2, gfx::LineCap::Round);
        break;
    }
    case Art::ChoiceButton:
        c.fillRoundedRect(all.insetBy(0.5, 0.5), 6, pressedOr(Color::rgb(236, 236, 238), kAccent, look));
        break;
    case Art::ResultTrack: c.fillRoundedRect(all, 2, Color::rgb(52, 52, 56)); break;
    case Art::Clock: clockFace(c, all, Color::gray().withAlpha(1), 1.3); break;
    case Art::DropChevron:
        // A positive quarter turn points down, as y grows downwards; the active look turns the
        // chevron up.
        chevron(c, all.insetBy(2, 2), look == Look::Active ? -kPi / 2 : kPi / 2,
                look == Look::Active ? kAccent : Color::gray(), 1.6);
        break;
    case Art::HairLine: c.fillRect(all, Color::rgb(52, 52, 56)); break;
    case Art::TopShadow: c.fillLinearGradient(all, Color::black().withAlpha(0.45), Color::black().withAlpha(0)); break;
    case Art::Tick: checkMark(c, all, kAccent, 1.6); break;
    case Art::CheckMark: checkMark(c, Rect(4, 0, 13, 14), kGlyph, 2.2); break;
    case Art::AboutLogo: logo(c, s, Color::rgb(51, 51, 51)); break;
    case Art::FeedbackDone: {
        // The disc is centred across the image but starts at a fixed 90 from the top, so it needs
        // a height of at least 170.
        Rect disc(s.width / 2 - 40, 90, 80, 80);
        c.fillEllipse(disc, kAccent);
        checkMark(c, disc.insetBy(22, 24), kGlyph, 6);
        break;
    }
    case Art::Logo: logo(c, s, Color::rgb(160, 160, 164)); break;
    // New art that gets no case above is not reported here: it comes out as a prompt disc, with no
    // glyph unless promptIcon knows it.
    default: promptIcon(c, s, entry.art); break;
    }
}

}  // namespace

gfx::Image drawArtwork(const ImageEntry& entry, double scale) {
    gfx::Surface surface(entry.size, scale);
    {
        // The inner block ends the canvas's life before the surface is asked for its image, so the
        // image is taken once drawing is over.
        Canvas canvas(surface);
        draw(canvas, entry);
    }
    return surface.image();
}

}  // namespace imagegen
