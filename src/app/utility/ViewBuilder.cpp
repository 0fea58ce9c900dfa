/*
 * Paints placeholder pictures into off-screen surfaces, choosing the route by type. Captioned
 * types get their positions from captionedLayout and are then painted by imageWithTypeAndSize;
 * other types get a full-screen picture with a centred icon and no text. Public sizes are in
 * points and are doubled on a retina screen before a surface is made, because the surfaces
 * themselves have scale 1. Layout constants are doubled the same way, so a value must be converted
 * exactly once on its way to the canvas.
 */
#include "app/utility/ViewBuilder.h"

#include <algorithm>
#include <cmath>

#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "gfx/TextStyle.h"
#include "ui/Image.h"
#include "ui/Screen.h"

namespace orv {

namespace {

// Bitmaps past this many units a side are refused rather than allocated.
constexpr double kMaxSide = 8192;

const gfx::Color kDarkBackground = gfx::Color::rgb(24, 24, 24);
const gfx::Color kLightBackground = gfx::Color::rgb(239, 239, 239);
const gfx::Color kCaptionColor = gfx::Color::rgb(198, 198, 198);
const gfx::Color kLogoBackground = gfx::Color::rgb(229, 229, 229);

// Every size must pass here, already in bitmap units, before a surface is made. NaN and infinite
// sides fail, and so does a side below 1.
bool drawable(gfx::Size size) {
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width >= 1 && size.height >= 1 &&
           size.width <= kMaxSide && size.height <= kMaxSide;
}

std::string retinaName(const std::string& name) { return name + "@2x.png"; }

// The translations of the caption keys; a key without one is shown as it stands.
std::string localized(const std::string& key) { return key; }

std::shared_ptr<ui::Image> finish(gfx::Surface& surface) { return std::make_shared<ui::Image>(surface.image()); }

}  // namespace

// Without a current mode the screen counts as neither retina nor tall, so the smaller numbers and
// the plain file names apply.
bool ViewBuilder::isRetina() {
    const auto& mode = ui::Screen::mainScreen().currentMode();
    return mode && mode->width >= 640;
}

bool ViewBuilder::isTall() {
    const auto& mode = ui::Screen::mainScreen().currentMode();
    return mode && mode->height > 960;
}

bool ViewBuilder::isCaptioned(int type) { return type == 0 || type == 1 || type == 6 || type == 7 || type == 8; }

// The icon's top in bitmap units, before the caller's own offset: type 0 on a tall retina screen
// gives 127 * 2 = 254.
double ViewBuilder::originYToImageType(int type) {
    bool tall = isTall(), retina = isRetina();
    double y = tall ? (type == 0 ? 127 : 135) : (type == 0 ? 73 : 95);
    return retina ? y * 2 : y;
}

std::string ViewBuilder::promptIconName(int type) {
    static const char* names[] = {
        "tivora_prompt_image_no_network", "tivora_prompt_image_request_timeout", "tivora_prompt_image_no_cache",
        "tivora_prompt_image_no_history", "tivora_prompt_image_no_filter",      "tivora_prompt_image_no_download",
        "tivora_prompt_image_common",     "tivora_prompt_image_common",         "tivora_prompt_image_common",
        "tivora_prompt_image_no_aspect",
    };
    // Keeps the index inside the ten names. The empty result becomes a null image in
    // getPromptImageByType.
    if (type < 0 || type > 9) return {};
    std::string name = names[type];
    // The two captioned failure icons let the loader pick the variant; the others name it.
    if (type >= 2 && isRetina()) return retinaName(name);
    return name + ".png";
}

std::shared_ptr<ui::Image> ViewBuilder::getPromptImageByType(int type) {
    std::string name = promptIconName(type);
    return name.empty() ? nullptr : ui::Image::named(name);
}

ViewBuilder::Layout ViewBuilder::captionedLayout(int type, gfx::Size bitmap, double o) {
    // Computes positions without painting. The bitmap size and o arrive in bitmap units, so only
    // the constants here are multiplied by k.
    bool retina = isRetina(), tall = isTall();
    double k = retina ? 2 : 1;
    Layout layout;
    layout.bitmap = bitmap;
    layout.background = type == 1 ? kDarkBackground : kLightBackground;
    layout.iconName = promptIconName(type);
    gfx::Size icon{0, 0};
    // A missing icon leaves a size of 0 by 0; the captions are still placed, measured from where
    // the icon's top would be.
    if (auto image = getPromptImageByType(type)) icon = image->size();
    double w = bitmap.width;
    layout.iconRect = {(w - icon.width) / 2, o + originYToImageType(type), icon.width, icon.height};
    // Type 0 sits 10 points right of centre; its captions span the full width and stay centred.
    if (type == 0) layout.iconRect.origin.x += 10 * k;
    double bottom = layout.iconRect.y() + layout.iconRect.height();
    if (type == 1) {
        double gap = (tall ? 12 : 2) * k;
        layout.captions.push_back({"网络不可用请点击屏幕重试", {0, bottom + gap, w, 14 * k}, 14 * k});
    } else if (type == 0) {
        // Each caption starts from the end of what is above it. With k = 2 on a tall screen and
        // the icon ending at 454, the first line starts at 454 + 28 = 482 and the second at 482 +
        // 34 + 14 = 530.
        double top = bottom + 14 * k;
        layout.captions.push_back({localized("Network is unavailable"), {0, top, w, 17 * k}, 17 * k});
        double second = top + 17 * k + (tall ? 7 : 9) * k;
        layout.captions.push_back(
            {localized("Please check your network connection and click Retry"), {0, second, w, 14 * k}, 14 * k});
    } else {
        // The index is type - 6, so this branch needs a type from 6 to 8.
        // promptImageWithTypeAndSize checks isCaptioned before it leads here; a direct caller of
        // captionedLayout must do so too.
        static const char* keys[] = {"暂无相关影视", "暂无预告花絮", "暂无剧照"};
        layout.captions.push_back({localized(keys[type - 6]), {0, bottom + 14 * k, w, 17 * k}, 17 * k});
    }
    return layout;
}

std::shared_ptr<ui::Image> ViewBuilder::imageWithTypeAndSize(int type, gfx::Size bitmap, double innerYOffset) {
    if (!drawable(bitmap)) return nullptr;
    Layout layout = captionedLayout(type, bitmap, innerYOffset);
    gfx::Surface surface(bitmap, 1);
    if (!surface.isValid()) return nullptr;
    {
        // The canvas must end before finish takes the picture, because its destructor flushes the
        // drawing.
        gfx::Canvas canvas(surface);
        canvas.fillRect({0, 0, bitmap.width, bitmap.height}, layout.background);
        if (auto icon = getPromptImageByType(type)) canvas.drawImage(icon->bitmap(), layout.iconRect);
        for (const auto& caption : layout.captions) {
            gfx::TextStyle style;
            style.font = gfx::Font::system(caption.fontSize);
            style.color = kCaptionColor;
            style.alignment = gfx::TextAlignment::Center;
            style.lineBreakMode = gfx::LineBreakMode::WordWrap;
            canvas.drawText(caption.text, caption.rect, style);
        }
    }
    return finish(surface);
}

// Takes the same 64 points off the height as promptImageWithType: 320 by 568 points on a retina
// screen gives 640 by (568 - 64) * 2 = 1008.
gfx::Size ViewBuilder::fullScreenBitmapSize() {
    gfx::Rect screen = ui::Screen::mainScreen().bounds();
    double k = isRetina() ? 2 : 1;
    return {screen.width() * k, (screen.height() - 20 - 44) * k};
}

std::shared_ptr<ui::Image> ViewBuilder::getHavingTextImageWithType(int type) {
    gfx::Size size = fullScreenBitmapSize();
    if (!drawable(size)) return nullptr;
    gfx::Surface surface(size, 1);
    if (!surface.isValid()) return nullptr;
    {
        gfx::Canvas canvas(surface);
        canvas.fillRect({0, 0, size.width, size.height}, kLightBackground);
        // The icon is optional: without it the plain background is still returned. Its size is
        // used as it is, with no factor for retina.
        if (auto icon = getPromptImageByType(type)) {
            gfx::Size s = icon->size();
            canvas.drawImage(icon->bitmap(), {(size.width - s.width) / 2, (size.height - s.height) / 2, s.width, s.height});
        }
    }
    return finish(surface);
}

std::shared_ptr<ui::Image> ViewBuilder::promptImageWithType(int type) {
    gfx::Rect screen = ui::Screen::mainScreen().bounds();
    return promptImageWithTypeAndSize(type, {screen.width(), screen.height() - 64}, 0);
}

std::shared_ptr<ui::Image> ViewBuilder::promptImageWithTypeAndSize(int type, gfx::Size size, double innerYOffset) {
    // For these types both size and innerYOffset are ignored, and the picture is always the
    // full-screen one.
    if (!isCaptioned(type)) return getHavingTextImageWithType(type);
    double k = isRetina() ? 2 : 1;
    return imageWithTypeAndSize(type, {size.width * k, size.height * k}, innerYOffset * k);
}

std::string ViewBuilder::tivoraLogoResourceWith(gfx::Size size) {
    // Compares the width in points, before any doubling: 180 takes the small logo and 181 the big
    // one.
    std::string name = size.width > 180 ? "tivora_default_image_big" : "tivora_default_image_small";
    return isRetina() ? retinaName(name) : name + ".png";
}

std::shared_ptr<ui::Image> ViewBuilder::tivoraLogoWithSize(gfx::Size size) {
    double k = isRetina() ? 2 : 1;
    gfx::Size b{size.width * k, size.height * k};
    if (!drawable(b)) return nullptr;
    gfx::Surface surface(b, 1);
    if (!surface.isValid()) return nullptr;
    {
        gfx::Canvas canvas(surface);
        canvas.fillRect({0, 0, b.width, b.height}, kLogoBackground);
        auto logo = ui::Image::named(tivoraLogoResourceWith(size));
        // Both sides must be above zero because the fit below divides by them. Without a usable
        // logo only the background remains.
        if (logo && logo->size().width > 0 && logo->size().height > 0) {
            double lw = logo->size().width, lh = logo->size().height;
            // Wider than 90 points, the logo keeps its own size, and whatever passes the surface's
            // edge is cut off.
            if (size.width > 90) {
                canvas.drawImage(logo->bitmap(), {(b.width - lw) / 2, (b.height - lh) / 2, lw, lh});
            } else {
                // Small views: fit the logo with at least 10 free on the left and the right.
                double s = std::max(0.0, std::min((b.width - 20) / lw, b.height / lh));
                // A 120 by 80 bitmap and a 200 by 100 logo give s = min(100 / 200, 80 / 100) =
                // 0.5, so the logo is drawn 100 by 50 at (10, 15). A bitmap narrower than 20 would
                // make s negative; it is held at 0.
                canvas.drawImage(logo->bitmap(),
                                 {((b.width - 20) - lw * s) / 2 + 10, (b.height - lh * s) / 2, lw * s, lh * s});
            }
        }
    }
    return finish(surface);
}

}  // namespace orv
