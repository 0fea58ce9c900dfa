// Draws every image resource of the application into a folder, at scale 1 and 2.
#include <cstdio>
#include <cstring>
#include <string>

#include "Artwork.h"
#include "ImageList.h"
#include "gfx/ImageCodec.h"
#include "sys/Files.h"

// Handles one entry and scale at a time, drawing, encoding and writing it before the next, so a
// failure returns 1 and leaves the earlier files in place.
int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        // A trailing --out with no value is ignored; if repeated, the last value wins.
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: imagegen --out FOLDER\n");
        return 2;
    }
    if (!sys::Files::makeDirectories(out)) {
        std::fprintf(stderr, "imagegen: cannot make %s\n", out.c_str());
        return 1;
    }
    int written = 0;
    for (const auto& entry : imagegen::imageList()) {
        for (int scale : {1, 2}) {
            auto png = gfx::ImageCodec::encodePng(imagegen::drawArtwork(entry, scale));
            std::string path = out + "/" + imagegen::fileName(entry, scale);
            // Testing for empty data first keeps a failed encoding from being written as an empty
            // file.
            if (png.empty() || !sys::Files::writeAtomically(path, std::string(png.begin(), png.end()),
                                                            sys::Files::Durability::Cache)) {
                std::fprintf(stderr, "imagegen: cannot write %s\n", path.c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("imagegen: %d images in %s\n", written, out.c_str());
    return 0;
}
