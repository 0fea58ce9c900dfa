/*
 * Gives navigation bars a common look through two process-wide hooks, one placing single bar items
 * and one painting the bar background. Each constructor calls installBarAdditions, which registers
 * both hooks the first time only. The background passes from setSharedBarColor to drawBar through
 * a colour and a cached image that share one mutex.
 */
#include "app/shell/TivoraNavgationController.h"

#include <mutex>

#include "app/utility/Utility_Graphic.h"
#include "app/utility/Utility_SystemInfo.h"
#include "gfx/Canvas.h"
#include "sys/Device.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"

namespace orv {

namespace {

// Guards the two variables below; the image is a cache made from the colour and must be dropped
// whenever the colour changes.
std::mutex barMutex;
std::optional<gfx::Color> sharedBarColor;
std::shared_ptr<ui::Image> sharedBarImage;

void installSingleItem(ui::NavigationItem& item, ui::NavigationItem::Side side, std::shared_ptr<ui::BarButtonItem> button) {
    if (Utility_SystemInfo::leadingVersionNumber(sys::Device::systemVersion()) >= 7) {
        // The spacer must come first to shift the button. With a null button the spacer still goes
        // in alone, while the branch for older systems sets an empty list.
        ui::NavigationItem::Items items{ui::BarButtonItem::fixedSpace(TivoraNavgationController::kEdgeSpacerWidth)};
        if (button) items.push_back(std::move(button));
        item.setItems(side, std::move(items));
    } else {
        ui::NavigationItem::Items items;
        if (button) items.push_back(std::move(button));
        item.setItems(side, std::move(items), false);
    }
}

void drawBar(const ui::NavigationBar& bar, gfx::Canvas& canvas) {
    std::shared_ptr<ui::Image> image;
    {
        std::lock_guard lock(barMutex);
        // The first bar drawn fixes the image size. If that bar is 320 by 44, a later one of 480
        // by 32 draws the same image into its own 480 by 32 rectangle.
        if (!sharedBarImage && sharedBarColor) {
            gfx::Rect b = bar.bounds();
            sharedBarImage = Utility_Graphic::createImageWithColor(*sharedBarColor, {0, 0, b.width(), b.height()});
        }
        // The copied pointer keeps the image alive after the lock is released, even if
        // setSharedBarColor drops the cache during drawing.
        image = sharedBarImage;
    }
    if (image) canvas.drawImage(image->bitmap(), {0, 0, bar.frame().width(), bar.frame().height()});
}

}  // namespace

TivoraNavgationController::TivoraNavgationController() { installBarAdditions(); }

// The base is initialised before the member, so it gets a copy and only the member may move root.
TivoraNavgationController::TivoraNavgationController(std::shared_ptr<ui::ViewController> root)
    : ui::NavigationController(root), wrappedController_(std::move(root)) {
    installBarAdditions();
}

std::shared_ptr<TivoraNavgationController> TivoraNavgationController::initWithRootViewController(
    std::shared_ptr<ui::ViewController> root) {
    return std::shared_ptr<TivoraNavgationController>(new TivoraNavgationController(std::move(root)));
}

std::shared_ptr<TivoraNavgationController> TivoraNavgationController::initWithNibName() {
    return std::make_shared<TivoraNavgationController>();
}

void TivoraNavgationController::installBarAdditions() {
    static std::once_flag once;
    std::call_once(once, [] {
        ui::NavigationItem::setSingleItemInstaller(installSingleItem);
        ui::NavigationBar::setCustomDrawing(drawBar);
    });
}

void TivoraNavgationController::setNavigationBarLineImage(ui::NavigationBar& bar, const std::string& imageName) {
    for (const auto& sub : bar.subviews()) {
        // The search ends at the first subview with the tag, even if that one is not an image view
        // and nothing changes.
        if (sub->tag() != kBarLineTag) continue;
        if (auto* line = dynamic_cast<ui::ImageView*>(sub.get())) line->setImage(ui::Image::named(imageName));
        return;
    }
}

void TivoraNavgationController::setSharedBarColor(std::optional<gfx::Color> color) {
    std::lock_guard lock(barMutex);
    sharedBarColor = color;
    // Without this reset drawBar would go on using the image in the old colour.
    sharedBarImage.reset();
}

}  // namespace orv
