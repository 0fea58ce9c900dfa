/*
 * Renders small view trees and checks the resulting pixels. The first tests go through a PNG
 * written to disk and read back, sampling colours at points worked out from the views' frames. The
 * last two compare surfaces directly: a row that may keep its drawing must look the same as one
 * drawn anew, and a draw counter tells which of the two happened. Tests with animations put a
 * manual clock into the shared main run loop and must set a running clock again before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <numbers>
#include <utility>

#include "support/TestEnvironment.h"
#include "gfx/Canvas.h"
#include "gfx/Image.h"
#include "gfx/Surface.h"
#include "sys/Clock.h"
#include "sys/RunLoop.h"
#include "ui/Animation.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/View.h"

namespace {

using gfx::Color;
using gfx::Rect;

// The tolerance applies to each channel separately, alpha included. The default 0.02 is about 5
// steps of 255, enough for rounding in blending and in the PNG.
bool near(const Color& a, const Color& b, double tolerance = 0.02) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// The opaque white background gives pixels that nothing else paints a known colour.
std::shared_ptr<ui::View> whiteRoot(double w, double h) {
    auto root = std::make_shared<ui::View>(Rect{0, 0, w, h});
    root->setBackgroundColor(Color::white());
    return root;
}

std::shared_ptr<ui::View> box(Rect frame, Color color) {
    auto v = std::make_shared<ui::View>(frame);
    v->setBackgroundColor(color);
    return v;
}

// Reads back the written PNG, so what a screenshot holds is what is checked.
gfx::Image renderedPng(ui::View& root, double scale, const std::string& name) {
    auto surface = ui::Renderer::renderToSurface(root, scale);
    std::string path = test::freshFolder("render") + "/" + name + ".png";
    // EXPECT is used because ASSERT cannot return from a function with a result. When writing or
    // loading fails, the test is marked failed and gets an empty image.
    EXPECT_TRUE(surface.writePng(path));
    auto image = ui::Image::withContentsOfFile(path);
    EXPECT_TRUE(image);
    return image ? image->bitmap() : gfx::Image{};
}

TEST(Render, LabelTextIsDrawnInItsColourInsideItsFrame) {
    auto root = whiteRoot(160, 80);
    auto label = std::make_shared<ui::Label>(Rect{20, 20, 120, 30});
    label->setText("直播 Live 频道");
    label->setFont(gfx::Font::system(18));
    label->setTextColor(Color::rgb(200, 0, 0));
    root->addSubview(label);
    auto png = renderedPng(*root, 2, "label");
    ASSERT_EQ(png.pixelWidth(), 320);
    int inside = 0, outside = 0;
    for (int y = 0; y < png.pixelHeight(); ++y) {
        for (int x = 0; x < png.pixelWidth(); ++x) {
            Color c = png.colorAt(x, y);
            // The label's red is 200 / 255, about 0.78. The looser bounds also accept edge pixels
            // that are partly blended with white.
            bool reddish = c.r > 0.5 && c.g < 0.35 && c.b < 0.35;
            if (!reddish) continue;
            // The label's frame {20, 20, 120, 30} at scale 2 covers pixels 40 to 280 across and 40
            // to 100 down.
            bool inFrame = x >= 40 && x < 280 && y >= 40 && y < 100;
            (inFrame ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

TEST(Render, TurnedViewLandsWhereItsFrameSays) {
    auto root = whiteRoot(120, 120);
    auto bar = box({0, 0, 100, 20}, Color{0, 0, 1, 1});
    root->addSubview(bar);
    bar->setCenter({60, 60});
    bar->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
    // Turning the 100 x 20 bar a quarter around its centre at (60, 60) gives a frame from 50 to 70
    // across and 10 to 110 down. The comparison needs a small tolerance because the cosine of pi /
    // 2 is not exactly zero in floating point.
    Rect f = bar->frame();
    ASSERT_NEAR(f.x(), 50, 1e-9);
    ASSERT_NEAR(f.y(), 10, 1e-9);
    auto png = renderedPng(*root, 1, "turned");
    EXPECT_TRUE(near(png.colorAt(60, 12), Color{0, 0, 1, 1}));    // top of the frame
    EXPECT_TRUE(near(png.colorAt(60, 107), Color{0, 0, 1, 1}));   // bottom of the frame
    // Unturned, the bar would cover 10 to 110 across at this height, so both this point and the
    // next would be blue.
    EXPECT_TRUE(near(png.colorAt(15, 60), Color::white()));        // where the unturned bar would be
    EXPECT_TRUE(near(png.colorAt(45, 60), Color::white()));
}

TEST(Render, HiddenAndTransparentTreesDrawNothing) {
    auto root = whiteRoot(60, 60);
    // Each of the two trees covers the whole root and has a red child, so a child drawn in spite
    // of its parent's state would show up too.
    auto hidden = box({0, 0, 60, 60}, Color::black());
    hidden->addSubview(box({10, 10, 20, 20}, Color::red()));
    hidden->setHidden(true);
    auto clear = box({0, 0, 60, 60}, Color::black());
    clear->addSubview(box({10, 10, 20, 20}, Color::red()));
    clear->setAlpha(0);
    root->addSubview(hidden);
    root->addSubview(clear);
    auto png = renderedPng(*root, 1, "hidden");
    // Every third pixel in both directions is enough to hit the 20 x 20 children many times.
    for (int y = 0; y < 60; y += 3)
        for (int x = 0; x < 60; x += 3) ASSERT_TRUE(near(png.colorAt(x, y), Color::white())) << x << "," << y;
}

TEST(Render, AlphaBlendsATreeAsOneAndClippingCutsSubviews) {
    auto root = whiteRoot(100, 50);
    auto faded = box({0, 0, 40, 40}, Color::black());
    faded->addSubview(box({0, 0, 40, 40}, Color::black()));   // overlap must not darken
    faded->setAlpha(0.5);
    auto clipper = box({50, 0, 40, 40}, Color{0, 1, 0, 1});
    clipper->setClipsToBounds(true);
    clipper->setCornerRadius(10);
    clipper->addSubview(box({20, 20, 60, 60}, Color{0, 0, 1, 1}));
    root->addSubview(faded);
    root->addSubview(clipper);
    auto png = renderedPng(*root, 1, "alpha");
    // Black at half alpha over white gives 0.5. If parent and child were faded one by one, the
    // overlap would come out at 0.25.
    EXPECT_TRUE(near(png.colorAt(20, 20), Color::white(0.5), 0.03));
    // The child starts at (20, 20) inside the clipper, so in the root it begins at (70, 20) and
    // would run on to 130 if it were not cut at 90.
    EXPECT_TRUE(near(png.colorAt(80, 30), Color{0, 0, 1, 1}));   // inside the clip
    EXPECT_TRUE(near(png.colorAt(95, 30), Color::white()));       // cut off
    // The corner's circle has its centre at (60, 10) and radius 10. This pixel is about 12 away
    // from it, so the white root shows through.
    EXPECT_TRUE(near(png.colorAt(51, 1), Color::white()));        // rounded corner
    EXPECT_TRUE(near(png.colorAt(60, 5), Color{0, 1, 0, 1}));
}

TEST(Render, StretchableImageKeepsItsCapsAndStretchesTheMiddle) {
    // 10 x 10 pixels: red where x < 4 or y < 4, then a blue middle pixel at (4, 4), green beyond.
    std::vector<uint32_t> px(100);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            px[size_t(y * 10 + x)] = (x < 4 || y < 4) ? 0xffff0000u : (x == 4 && y == 4) ? 0xff0000ffu : 0xff00ff00u;
    auto image = std::make_shared<ui::Image>(gfx::Image::fromPixels(10, 10, px.data()));
    auto root = whiteRoot(100, 40);
    auto view = std::make_shared<ui::ImageView>(Rect{0, 0, 100, 40});
    // With caps of 4 and a single stretching pixel, 10 - 4 - 1 = 5 pixels are left for the right
    // and bottom caps. In the 100 x 40 view the middle therefore covers 4 to 95 across and 4 to 35
    // down.
    view->setImage(image->stretchableImageWithLeftCapWidth(4, 4));
    root->addSubview(view);
    auto png = renderedPng(*root, 1, "stretch");
    EXPECT_TRUE(near(png.colorAt(2, 2), Color::red()));
    EXPECT_TRUE(near(png.colorAt(3, 30), Color::red()));          // left cap keeps its 4 points
    EXPECT_TRUE(near(png.colorAt(50, 20), Color{0, 0, 1, 1}));    // the middle pixel fills the middle
    EXPECT_TRUE(near(png.colorAt(97, 37), Color{0, 1, 0, 1}));    // right-bottom cap of 5 points
    EXPECT_TRUE(near(png.colorAt(96, 20), Color{0, 1, 0, 1}));
    EXPECT_TRUE(near(png.colorAt(93, 20), Color{0, 0, 1, 1}));    // the middle reaches the right cap
    EXPECT_TRUE(near(png.colorAt(50, 2), Color::red()));          // top edge stretched along
}

TEST(Render, AnimationIsDrawnAtItsPresentationValues) {
    auto clock = std::make_shared<sys::ManualClock>();
    // The manual clock has to be in place before the animation begins, so that its start is
    // measured on the clock the test advances.
    sys::RunLoop::main().setClock(clock);
    auto root = whiteRoot(100, 20);
    auto mover = box({0, 0, 20, 20}, Color::black());
    root->addSubview(mover);
    ui::animate(1.0, ui::AnimationCurve::Linear, [&] { mover->setFrame({80, 0, 20, 20}); });
    clock->advance(0.5);
    auto png = renderedPng(*root, 1, "moving");
    // Halfway from 0 to 80 the box covers 40 to 60. The spot at 90 stays white although the view's
    // frame was already set to its final value.
    EXPECT_TRUE(near(png.colorAt(50, 10), Color::black()));
    EXPECT_TRUE(near(png.colorAt(90, 10), Color::white()));
    // Runs out the rest of the animation's second before the shared run loop gets its usual clock
    // back.
    clock->advance(0.5);
    sys::RunLoop::main().setClock(std::make_shared<sys::SteadyClock>());
}

// Counts its draws, so a test can tell a kept picture from drawing anew.
class CountingView : public ui::View {
public:
    using ui::View::View;
    void draw(gfx::Canvas& canvas) const override {
        ++draws;
        canvas.fillRect({2, 2, 6, 6}, Color::rgb(0, 120, 0));
    }
    // Mutable because draw is const but still has to count.
    mutable int draws = 0;
};

// A row as tables show them: an opaque view that keeps its drawing, with a label and a counter.
struct KeptRow {
    std::shared_ptr<ui::View> root = whiteRoot(120, 80);
    std::shared_ptr<ui::View> row = box({0, 10, 100, 40}, Color::rgb(36, 36, 36));
    // The members are initialised in the order they are declared, and the constructor body then
    // joins them into a tree. The counter sits near the row's right edge, clear of the label.
    std::shared_ptr<ui::Label> label = std::make_shared<ui::Label>(Rect{12, 4, 80, 20});
    std::shared_ptr<CountingView> counter = std::make_shared<CountingView>(Rect{90, 28, 10, 10});
    KeptRow() {
        row->setShouldRasterize(true);
        label->setText("第1场 Final");
        label->setTextColor(Color::white());
        row->addSubview(label);
        row->addSubview(counter);
        root->addSubview(row);
    }
    // The tree's pixels now, and the same tree drawn with nothing kept.
    std::pair<gfx::Surface, gfx::Surface> renderBoth() {
        // The order matters: the kept version is rendered before rasterizing is switched off for
        // the fresh one. The fresh rendering draws the counter once in any case, which the
        // expected counts include.
        auto kept = ui::Renderer::renderToSurface(*root, 2);
        row->setShouldRasterize(false);
        auto fresh = ui::Renderer::renderToSurface(*root, 2);
        row->setShouldRasterize(true);
        return {std::move(kept), std::move(fresh)};
    }
};

// Pixels of a and b with a channel more than tolerance apart.
int differingPixels(const gfx::Surface& a, const gfx::Surface& b, int tolerance = 0) {
    // Walks over a's size, so both surfaces must have the same dimensions.
    int differing = 0;
    for (int y = 0; y < a.pixelHeight(); ++y) {
        for (int x = 0; x < a.pixelWidth(); ++x) {
            uint32_t p = a.image().pixelAt(x, y), q = b.image().pixelAt(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                // The channels are made signed before subtracting, since an unsigned difference
                // would wrap around when q is the larger. The break counts a pixel once however
                // many of its channels differ.
                if (std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)) > tolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing;
}

TEST(Render, AKeptPictureIsCopiedUntilSomethingInItChanges) {
    struct Change {
        const char* name;
        std::function<void(KeptRow&)> apply;
        bool drawsAgain;
        int tolerance = 0;   // a translucent picture blends with its own rounding
    };
    // Moving the row does not touch its picture, and the new centre {60, 44} keeps its origin on
    // whole points at (10, 24), so the picture can be reused. The other changes alter what the
    // picture shows or how large it is.
    const Change changes[] = {
        {"nothing", [](KeptRow&) {}, false},
        {"the row moves", [](KeptRow& t) { t.row->setCenter({60, 44}); }, false},
        {"the label's text", [](KeptRow& t) { t.label->setText("第2场"); }, true},
        {"a subview hidden", [](KeptRow& t) { t.label->setHidden(true); }, true},
        {"a subview moved", [](KeptRow& t) { t.counter->setCenter({20, 30}); }, true},
        {"a subview's colour", [](KeptRow& t) { t.label->setBackgroundColor(Color::rgb(200, 0, 0)); }, true},
        {"a subview added", [](KeptRow& t) { t.row->addSubview(box({40, 30, 8, 8}, Color::rgb(0, 0, 200))); }, true},
        {"a subview taken out", [](KeptRow& t) { t.label->removeFromSuperview(); }, true},
        {"a view asking to be drawn", [](KeptRow& t) { t.counter->setNeedsDisplay(); }, true},
        {"the row's own colour", [](KeptRow& t) { t.row->setBackgroundColor(Color::rgb(60, 60, 90)); }, true},
        {"the row resized", [](KeptRow& t) { t.row->setBounds({0, 0, 100, 50}); }, true},
        {"a subview reaching out of the row", [](KeptRow& t) { t.counter->setFrame({95, 34, 10, 10}); }, true},
        {"the row made translucent", [](KeptRow& t) { t.row->setBackgroundColor(Color::rgb(36, 36, 36, 0.5)); }, true, 2},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        KeptRow t;
        // Makes the kept picture, which costs the one draw checked next. A new KeptRow for each
        // change means no picture carries over from the row before.
        ui::Renderer::renderToSurface(*t.root, 2);
        ASSERT_EQ(t.counter->draws, 1);
        c.apply(t);
        auto [kept, fresh] = t.renderBoth();
        // A reused picture gives 1 + 0 + 1 = 2 draws, a renewed one 1 + 1 + 1 = 3.
        EXPECT_EQ(t.counter->draws, c.drawsAgain ? 3 : 2);   // the fresh drawing draws once more
        EXPECT_EQ(differingPixels(kept, fresh, c.tolerance), 0);
    }
}

TEST(Render, NothingIsKeptWhereAPictureWouldNotPaintTheSame) {
    struct Case {
        const char* name;
        std::function<void(KeptRow&)> apply;
    };
    auto clock = std::make_shared<sys::ManualClock>();
    sys::RunLoop::main().setClock(clock);
    // The third row's centre puts its left edge at 0.25 points, which is half a pixel at scale 2,
    // so copied pixels would not line up with drawn ones.
    const Case cases[] = {
        {"a row under a turned subview", [](KeptRow& t) { t.label->setTransform(gfx::AffineTransform::rotation(0.3)); }},
        {"a row drawn at part of its alpha", [](KeptRow& t) { t.row->setAlpha(0.5); }},
        {"a row off whole pixels", [](KeptRow& t) { t.row->setCenter({50.25, 30}); }},
        {"an animation inside",
         [](KeptRow& t) { ui::animate(1.0, ui::AnimationCurve::Linear, [&] { t.label->setAlpha(0.2); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptRow t;
        c.apply(t);
        // Brings the animated case to a quarter of its run, where the label's alpha is 0.8. The
        // clock then stands still, so the renderings below show the same moment.
        clock->advance(0.25);
        ui::Renderer::renderToSurface(*t.root, 2);
        auto [again, fresh] = t.renderBoth();
        // Three renderings and three draws: the second one found no picture to copy.
        EXPECT_EQ(t.counter->draws, 3);
        EXPECT_EQ(differingPixels(again, fresh), 0);
        // Together with the 0.25 before, this passes the animation's full second, so it is over
        // before the test goes on.
        clock->advance(1);
    }
    sys::RunLoop::main().setClock(std::make_shared<sys::SteadyClock>());
}

}  // namespace
