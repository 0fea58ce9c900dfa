#pragma once
#include "ImageList.h"
#include "gfx/Image.h"

namespace imagegen {

// Draws one resource at a scale; the image is spec.size points, spec.size x scale pixels.
gfx::Image drawArtwork(const ImageSpec& spec, double scale);

}  // namespace imagegen
