/*
 * Shows a web picture, taking it from a thumbnail file when one can be decoded and from the image
 * loader otherwise. setImageWithURL tries the file first and starts a fetch only on a miss; the
 * loader then hands the picture to fetched. With a target size set, fetched shrinks the picture
 * and writes the file that the next call for the same address and size finds.
 */
#include "app/library/UICustomImageView.h"

#include <span>

#include "app/library/Thumbnails.h"
#include "app/utility/FilePath.h"
#include "app/utility/ViewBuilder.h"
#include "gfx/ImageCodec.h"
#include "sys/Files.h"
#include "sys/Paths.h"
#include "sys/Sha256.h"
#include "ui/ImageLoader.h"

namespace orv {

namespace {
bool isWebAddress(const std::optional<std::string>& url) {
    return url && (url->starts_with("http://") || url->starts_with("https://"));
}
}  // namespace

std::shared_ptr<UICustomImageView> UICustomImageView::initWithFrame(gfx::Rect frame) {
    return std::make_shared<UICustomImageView>(frame);
}

UICustomImageView::UICustomImageView(gfx::Rect frame) : ui::ImageView(frame), imageLoader_(ui::ImageLoader::shared()) {
    setContentMode(ui::ContentMode::ScaleToFill);
    setUserInteractionEnabled(true);
}

// Needed before setImageWithURL, because the size is part of the file name looked up there and
// also decides how fetched treats the picture.
void UICustomImageView::setThumbnailsTargetSize(gfx::Size size) {
    thumbnailsTargetSize_ = size;
    isUsingThumbnails_ = true;
}

// The sizes are cut to whole numbers, so 80.5 and 80 share a name. Hashing the address gives a
// fixed-length name without slashes or other characters a path could not hold.
std::string UICustomImageView::thumbnailPath(const std::string& url, gfx::Size target) {
    std::string folder = sys::Paths::shared().caches() + "/WebImageThumbnails";
    FilePath::defaultPath().createDirForNoExist(folder);
    return folder + "/thumbnail_" + std::to_string(int(target.width)) + "_" + std::to_string(int(target.height)) + "_" +
           sys::sha256Hex(url) + ".jpg";
}

void UICustomImageView::setImageWithURL(const std::optional<std::string>& url, std::shared_ptr<ui::Image> placeholder) {
    // Comes before every early return, so that a fetch for the previous address is dropped even
    // when the new one needs no loading.
    imageLoader_->cancelAll(this);
    if (!isWebAddress(url)) {
        // A reused row must not keep the previous video's address, or its poster would stay.
        webImageURL_.reset();
        if (placeholder) setImage(std::move(placeholder));
        return;
    }
    webImageURL_ = url;
    double scale = ViewBuilder::isRetina() ? 2 : 1;
    // Read here, on the main thread, so a row that has its thumbnail shows it at once.
    if (auto thumbnail = gfx::ImageCodec::decodeFile(thumbnailPath(*webImageURL_, thumbnailsTargetSize_), scale)) {
        isCached_ = true;
        setImage(std::make_shared<ui::Image>(*thumbnail));
        return;
    }
    if (placeholder) setImage(std::move(placeholder));
    // The callback holds the view weakly, so a pending fetch does not keep a discarded view alive.
    std::weak_ptr<UICustomImageView> weak = std::static_pointer_cast<UICustomImageView>(sharedView());
    imageLoader_->fetch(*webImageURL_, weak, [weak](const gfx::Image& picture) {
        if (auto self = weak.lock()) self->fetched(picture);
    });
}

void UICustomImageView::fetched(const gfx::Image& picture) {
    if (!picture) return;
    if (!isUsingThumbnails_) {
        setImage(std::make_shared<ui::Image>(picture));
        isCached_ = true;
        return;
    }
    bool retina = ViewBuilder::isRetina();
    gfx::Size target = thumbnailsTargetSize_;
    gfx::Image thumbnail = retina
        ? Thumbnails::imageByScalingAndCroppingForSize(picture, {target.width * 2, target.height * 2}, isAlignmentCenter_)
        : Thumbnails::imageByScalingAndCroppingForSize(picture, target);
    if (!thumbnail) return;
    // On retina a 100x60 target is drawn as 200x120 pixels; marking it with scale 2 brings it back
    // to 100x60 points.
    thumbnail = thumbnail.withScale(retina ? 2 : 1);
    setImage(std::make_shared<ui::Image>(thumbnail));
    isCached_ = true;
    if (webImageURL_) {
        auto jpeg = gfx::ImageCodec::encodeJpeg(thumbnail, kJpegQuality);
        if (!jpeg.empty())   // a failed write is ignored: the next showing fetches again
            sys::Files::writeAtomically(thumbnailPath(*webImageURL_, target),
                                        std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()),
                                        sys::Files::Durability::Cache);
    }
}

}  // namespace orv
