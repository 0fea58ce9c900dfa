#pragma once
#include "ImageList.h"
#include "gfx/Image.h"

namespace imagegen {

// Draws one resource at a scale; the image is entry.size points, entry.size x scale pixels.
gfx::Image drawArtwork(const ImageEntry& entry, double scale);

}  // namespace imagegen
