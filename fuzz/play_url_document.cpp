// A play-URL document as the video's address serves it: the list form, the playlist form or
// anything else, read into the stream addresses the library would play.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/library/ChannelListViewController.h"
#include "app/library/TivoraMediaUrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto urls = orv::ChannelListViewController::parsePlayOrDownloadUrls(text);
    if (urls) {
        for (const auto& url : *urls) (void)url.description();
    }
    return 0;
}
