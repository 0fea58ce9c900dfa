/*
 * Checks the image files on disk against the image list: each entry is decoded at scales 1 and 2
 * and measured. Blankness is tested on freshly drawn artwork instead, and the last test decodes a
 * fixed set of file names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Artwork.h"
#include "ImageList.h"
#include "gfx/ImageCodec.h"

namespace {

const std::string kResources = std::string(ORV_BINARY_DIR) + "/resources/";

TEST(ImageResources, EveryListedImageIsDrawnAtBothScalesInItsPixelSize) {
    std::set<std::string> names;
    for (const auto& entry : imagegen::imageList()) {
        // insert().second is false for a name seen before; two entries with one name would share a
        // file.
        EXPECT_TRUE(names.insert(entry.name).second) << "listed twice: " << entry.name;
        for (int scale : {1, 2}) {
            std::string file = imagegen::fileName(entry, scale);
            auto image = gfx::ImageCodec::decodeFile(kResources + file, scale);
            ASSERT_TRUE(image) << "missing or unreadable: " << file;
            // Pixel sizes round up, so a width of 10.5 points must give 11 pixels at scale 1 and
            // 21 at scale 2, while size() still reports 10.5.
            EXPECT_EQ(image->pixelWidth(), static_cast<int>(std::ceil(entry.size.width * scale))) << file;
            EXPECT_EQ(image->pixelHeight(), static_cast<int>(std::ceil(entry.size.height * scale))) << file;
            EXPECT_EQ(image->size(), entry.size) << file;
        }
    }
}

TEST(ImageResources, NoImageIsBlank) {
    for (const auto& entry : imagegen::imageList()) {
        gfx::Image image = imagegen::drawArtwork(entry, 2);
        int inked = 0;
        // The comparison adds 1 for each pixel with alpha above 0.05, so fainter traces do not
        // count as drawing.
        for (int y = 0; y < image.pixelHeight(); ++y)
            for (int x = 0; x < image.pixelWidth(); ++x) inked += image.colorAt(x, y).a > 0.05;
        EXPECT_GT(inked, 0) << entry.name;
    }
}

// The file names the screens ask for, including the tall screen's "5" forms and the names that
// carry ".png" in the layout code.
TEST(ImageResources, NamesTheScreensLoadAreThere) {
    const char* files[] = {"vote_item5@2x.png", "vote_item_default5.png", "vote_item_select5@2x.png",
                           "vote_divider5@2x.png", "Setting_back@2x.png", "tivora_prompt_image_no_history@2x.png",
                           "tivora_default_image_small@2x.png", "navbarbg66@2x.png", "filterSelected.png"};
    for (const char* f : files) EXPECT_TRUE(gfx::ImageCodec::decodeFile(kResources + f)) << f;
}

}  // namespace
