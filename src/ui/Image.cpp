/*
 * Finds, decodes and draws images. A lookup by name turns the name into candidate files, takes the
 * first that decodes and keeps it in a cache shared by the whole program; loading from a path or
 * from bytes bypasses that cache. The folder, the screen scale and the cache sit behind one mutex,
 * and changing either setting empties the cache. The stretch variants are copies with caps set,
 * and the presence of caps decides between stretching and plain scaling when drawing.
 */
#include "ui/Image.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <span>

#include "gfx/Canvas.h"
#include "gfx/ImageCodec.h"
#include "sys/Resources.h"

namespace ui {

namespace {

// Loader threads may ask for named images too.
struct Config {
    // Guards the fields below. It is not recursive, so named() must not hold it while calling
    // resourceFolder() or screenScale(), which lock it themselves.
    std::mutex mutex;
    std::string folder;
    double scale = 2;
    std::map<std::string, std::shared_ptr<Image>> cache;   // key: scale, then name
};

Config& config() {
    static Config c;
    return c;
}

bool hasSuffix(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// An empty folder means the program's resource folder.
void Image::setResourceFolder(std::string folder) {
    std::lock_guard lock(config().mutex);
    config().folder = std::move(folder);
    // Keys hold only scale and name, so images from the old folder would otherwise still be found
    // after the change.
    config().cache.clear();
}

std::string Image::resourceFolder() {
    auto& c = config();
    std::lock_guard lock(c.mutex);
    return c.folder.empty() ? sys::Resources::folder() : c.folder;
}

void Image::setScreenScale(double scale) {
    std::lock_guard lock(config().mutex);
    // Only 1 and 2 are stored: 1.5 becomes 1 and 3 becomes 2.
    config().scale = scale >= 2 ? 2 : 1;
    config().cache.clear();
}

double Image::screenScale() {
    std::lock_guard lock(config().mutex);
    return config().scale;
}

void Image::clearCache() {
    std::lock_guard lock(config().mutex);
    config().cache.clear();
}

std::shared_ptr<Image> Image::named(const std::string& name) {
    // Names come from our own code, but a stray separator must not reach outside the folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return nullptr;
    auto& c = config();
    std::string folder = resourceFolder() + "/";
    double screenScale = Image::screenScale();
    std::string key = std::to_string(int(screenScale)) + ":" + name;
    {
        // Held for the lookup but not for decoding, so a slow file does not block other threads.
        // Two threads may then decode the same name; the later one replaces the cache entry and
        // both keep a valid image.
        std::lock_guard lock(c.mutex);
        if (auto it = c.cache.find(key); it != c.cache.end()) return it->second;
    }

    std::string base = name, ext = ".png";
    for (const char* e : {".png", ".jpg", ".jpeg"}) {
        if (hasSuffix(name, e)) {
            base = name.substr(0, name.size() - std::string(e).size());
            ext = e;
        }
    }
    if (hasSuffix(base, "@2x")) base.resize(base.size() - 3);
    struct Candidate {
        std::string file;
        double scale;
    };
    Candidate twice{folder + base + "@2x" + ext, 2}, once{folder + base + ext, 1};
    Candidate order[2] = {twice, once};
    if (screenScale < 2) std::swap(order[0], order[1]);
    std::shared_ptr<Image> found;
    for (auto& cand : order) {
        if (auto bitmap = gfx::ImageCodec::decodeFile(cand.file, cand.scale)) {
            found = std::make_shared<Image>(std::move(*bitmap));
            break;
        }
    }
    // Failures are not cached: a name that did not decode is looked for on disk again at the next
    // call.
    if (found) {
        std::lock_guard lock(c.mutex);
        c.cache[key] = found;
    }
    return found;
}

std::shared_ptr<Image> Image::withContentsOfFile(const std::string& path) {
    std::string stem = std::filesystem::path(path).stem().string();
    double scale = hasSuffix(stem, "@2x") ? 2 : 1;
    auto bitmap = gfx::ImageCodec::decodeFile(path, scale);
    return bitmap ? std::make_shared<Image>(std::move(*bitmap)) : nullptr;
}

std::shared_ptr<Image> Image::withData(const std::string& bytes, double scale) {
    auto bitmap = gfx::ImageCodec::decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), scale);
    return bitmap ? std::make_shared<Image>(std::move(*bitmap)) : nullptr;
}

std::shared_ptr<Image> Image::stretchableImageWithLeftCapWidth(double leftCapWidth, double topCapHeight) const {
    auto copy = std::make_shared<Image>(*this);
    copy->leftCap_ = leftCapWidth;
    copy->topCap_ = topCapHeight;
    copy->caps_ = bitmap_.insetsForCaps(leftCapWidth, topCapHeight);
    return copy;
}

std::shared_ptr<Image> Image::resizableImageWithCapInsets(gfx::EdgeInsets insets) const {
    auto copy = std::make_shared<Image>(*this);
    // Drawing reads only caps_; the left and top caps are kept for their getters.
    copy->caps_ = insets;
    copy->leftCap_ = insets.left;
    copy->topCap_ = insets.top;
    return copy;
}

void Image::drawInRect(gfx::Canvas& canvas, const gfx::Rect& rect) const {
    if (bitmap_.isNull() || rect.isEmpty()) return;
    if (caps_) canvas.drawImageStretched(bitmap_, rect, *caps_);
    else canvas.drawImage(bitmap_, rect);
}

}  // namespace ui
