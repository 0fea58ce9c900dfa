#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/Image.h"
#include "ui/ImageView.h"

namespace ui {
class ImageLoader;
}

namespace orv {

// A picture from a web address in a fixed frame. With a target size it keeps a small JPEG
// thumbnail per address and size in Caches/WebImageThumbnails, read before anything is fetched,
// so a long list reads one small file per row instead of decoding a whole poster.
class UICustomImageView : public ui::ImageView {
public:
    static std::shared_ptr<UICustomImageView> initWithFrame(gfx::Rect frame);
    explicit UICustomImageView(gfx::Rect frame);

    void setThumbnailsTargetSize(gfx::Size size);
    void setIsAlignmentCenter(bool center) { isAlignmentCenter_ = center; }
    // No address (none, empty, or not http/https) shows the placeholder and fetches nothing.
    void setImageWithURL(const std::optional<std::string>& url, std::shared_ptr<ui::Image> placeholder);
    // The loader's completion: the fetched picture, on the main thread.
    void fetched(const gfx::Image& picture);

    const std::optional<std::string>& webImageURL() const { return webImageURL_; }
    gfx::Size thumbnailsTargetSize() const { return thumbnailsTargetSize_; }
    bool isUsingThumbnails() const { return isUsingThumbnails_; }
    bool isAlignmentCenter() const { return isAlignmentCenter_; }
    bool isCached() const { return isCached_; }

    // The shared loader unless told otherwise.
    void setImageLoader(std::shared_ptr<ui::ImageLoader> loader) { imageLoader_ = std::move(loader); }
    const std::shared_ptr<ui::ImageLoader>& imageLoader() const { return imageLoader_; }

    // thumbnail_<w>_<h>_<SHA-256 of the whole address>.jpg; the folder is made when missing.
    static std::string thumbnailPath(const std::string& url, gfx::Size target);
    static constexpr int kJpegQuality = 100;

private:
    std::optional<std::string> webImageURL_;
    gfx::Size thumbnailsTargetSize_;
    bool isUsingThumbnails_ = false;
    bool isAlignmentCenter_ = false;
    bool isCached_ = false;
    std::shared_ptr<ui::ImageLoader> imageLoader_;
};

}  // namespace orv
