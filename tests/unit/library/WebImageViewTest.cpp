// Poster crops, the thumbnail files of the web image view (with a stand-in loader) and the
// shared loader's cancelling.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/library/Thumbnails.h"
#include "app/library/UICustomImageView.h"
#include "gfx/Canvas.h"
#include "gfx/ImageCodec.h"
#include "gfx/Surface.h"
#include "sys/Clock.h"
#include "sys/Files.h"
#include "sys/Paths.h"
#include "sys/RunLoop.h"
#include "ui/Image.h"
#include "ui/ImageLoader.h"
#include "ui/Screen.h"

namespace {

using namespace orv;

// The scale is 1, so width and height are the pixel size of the picture.
gfx::Image solid(int w, int h, gfx::Color color) {
    gfx::Surface surface(w, h, 1);
    surface.clear(color);
    return surface.image();
}

// The picture is scaled by the larger of the two ratios so that it covers the target, and the
// excess hangs over. For 600x400 into 138x78 the ratio is 0.23, giving 138x92 with 14 too many in
// height. Centred, half of that goes above (-7), otherwise a quarter (-3.5). Excess width is
// halved in both modes: (312 - 138) / 2 = 87.
TEST(ThumbnailsTest, PicturesCoverTheTargetAndAreCutAsTheRuleSays) {
    struct Case {
        gfx::Size picture, target;
        bool center;
        gfx::Rect drawn;
    };
    const Case cases[] = {
        {{600, 400}, {138, 78}, true, {0, -7, 138, 92}},
        {{600, 400}, {138, 78}, false, {0, -3.5, 138, 92}},
        {{400, 100}, {138, 78}, false, {-87, 0, 312, 78}},
        {{400, 100}, {138, 78}, true, {-87, 0, 312, 78}},
        {{138, 78}, {138, 78}, false, {0, 0, 138, 78}},
        {{600, 400}, {276, 156}, true, {0, -14, 276, 184}},
        {{200, 150}, {138, 78}, true, {0, -12.75, 138, 103.5}},
        {{200, 150}, {276, 156}, true, {0, -25.5, 276, 207}},
        {{276, 156}, {138, 78}, false, {0, 0, 138, 78}},   // same shape: no offset
    };
    for (const auto& c : cases) {
        auto r = Thumbnails::drawRect(c.picture, c.target, c.center);
        // The offsets come from scaled floating point values, so they are compared with a
        // tolerance.
        EXPECT_NEAR(r.origin.x, c.drawn.origin.x, 1e-9) << c.picture.width << "x" << c.picture.height;
        EXPECT_NEAR(r.origin.y, c.drawn.origin.y, 1e-9) << c.picture.width << "x" << c.picture.height;
        EXPECT_NEAR(r.size.width, c.drawn.size.width, 1e-9);
        EXPECT_NEAR(r.size.height, c.drawn.size.height, 1e-9);
    }
}

TEST(ThumbnailsTest, TheCropIsACanvasOfExactlyTheTargetSize) {
    // Top half red, bottom half blue: a top-biased cut keeps more red.
    gfx::Surface surface(600, 400, 1);
    {
        // The inner block ends the canvas before the surface is read.
        gfx::Canvas canvas(surface);
        canvas.fillRect({0, 0, 600, 200}, gfx::Color::rgb(255, 0, 0));
        canvas.fillRect({0, 200, 600, 200}, gfx::Color::rgb(0, 0, 255));
    }
    // Without the third argument the crop is the top-biased one.
    auto top = Thumbnails::imageByScalingAndCroppingForSize(surface.image(), {138, 78});
    auto centred = Thumbnails::imageByScalingAndCroppingForSize(surface.image(), {138, 78}, true);
    ASSERT_TRUE(top && centred);
    EXPECT_EQ(top.pixelWidth(), 138);
    EXPECT_EQ(top.pixelHeight(), 78);
    EXPECT_EQ(top.scale(), 1);
    // Red ends at 46 - 3.5 in the top-biased crop and at 46 - 7 in the centred one.
    EXPECT_GT(top.colorAt(69, 41).r, 0.9);
    // The red half is 200 * 0.23 = 46 high when scaled, so it ends at 42.5 in one crop and at 39
    // in the other. Row 41 lies between the two, which makes it red in the first and blue in the
    // second.
    EXPECT_GT(centred.colorAt(69, 41).b, 0.9);
}

// Hands fetches out only when the test finishes them.
class FakeLoader : public ui::ImageLoader {
public:
    // The receiver is kept as a bare address. It is compared to find a view's fetches and never
    // followed, so it may outlive the view.
    struct Pending {
        std::string url;
        const void* receiver;
        Completion completion;
    };
    void fetch(const std::string& url, std::weak_ptr<const void> receiver, Completion completion) override {
        asked.push_back(url);
        pending.push_back({url, receiver.lock().get(), std::move(completion)});
    }
    // Counts the call even when nothing is pending, so that tests can see how often a view
    // cancels.
    void cancelAll(const void* receiver) override {
        ++cancels;
        std::erase_if(pending, [receiver](const Pending& p) { return p.receiver == receiver; });
    }
    void finish(const std::string& url, const gfx::Image& picture) {
        // Works on a copy and removes the entries before calling anyone, because a completion may
        // fetch or cancel and so change pending during the loop.
        auto done = pending;
        std::erase_if(pending, [&](const Pending& p) { return p.url == url; });
        for (auto& p : done)
            if (p.url == url) p.completion(picture);
    }
    std::vector<std::string> asked;
    std::vector<Pending> pending;
    int cancels = 0;
};

class WebImageViewTest : public ::testing::Test {
protected:
    // Starts on a retina screen with no thumbnails on disk. A file left by another test would
    // answer the first showing, and the fetch being tested would not happen.
    void SetUp() override {
        useScreen(true);
        std::filesystem::remove_all(sys::Paths::shared().caches() + "/WebImageThumbnails");
    }
    void TearDown() override {
        // The screen is reset first, because the next line reads the scale from whatever
        // mainScreen() then returns.
        ui::Screen::setMainScreen(nullptr);
        ui::Image::setScreenScale(ui::Screen::mainScreen().scale());
    }
    // The scale is kept in two places, the screen and ui::Image, and they have to be set together.
    // The retina screen has 320x568 points on 640x1136 pixels.
    void useScreen(bool retina) {
        ui::Screen::setMainScreen(std::make_shared<ui::Screen>(gfx::Size{320, 568}, retina ? 2 : 1,
                                                               retina ? std::optional(gfx::Size{640, 1136}) : std::nullopt));
        ui::Image::setScreenScale(retina ? 2 : 1);
    }
    // The view gets its target size, alignment and loader before an address is set, since setting
    // the address already looks for a thumbnail and may fetch.
    std::shared_ptr<UICustomImageView> view(gfx::Size target = {138, 78}) {
        auto v = UICustomImageView::initWithFrame({0, 0, 138, 78});
        v->setThumbnailsTargetSize(target);
        v->setIsAlignmentCenter(true);
        v->setImageLoader(loader);
        return v;
    }
    std::shared_ptr<FakeLoader> loader = std::make_shared<FakeLoader>();
    // Shared by the views of a test so that the placeholder can be recognised by its pointer.
    std::shared_ptr<ui::Image> placeholder = std::make_shared<ui::Image>(solid(138, 78, gfx::Color::white()));
    const std::string poster = "http://127.0.0.1:9/poster/v01.jpg";
};

// On a miss the view shows the placeholder, fetches, crops and writes a thumbnail; a later view
// with the same address and target size finds that file and does not ask the loader.
TEST_F(WebImageViewTest, TheFirstShowingFetchesAndWritesTheSecondReadsTheFile) {
    auto first = view();
    first->setImageWithURL(poster, placeholder);
    EXPECT_EQ(first->image(), placeholder);
    EXPECT_FALSE(first->isCached());
    ASSERT_EQ(loader->asked, std::vector<std::string>{poster});
    loader->finish(poster, solid(200, 150, gfx::Color::rgb(200, 40, 40)));
    EXPECT_TRUE(first->isCached());
    ASSERT_TRUE(first->image());
    // The size in points stays 138x78 while the bitmap has 276x156 pixels. Were the file read back
    // without the screen scale, the second view would report twice the size.
    EXPECT_EQ(first->image()->size(), (gfx::Size{138, 78}));
    EXPECT_EQ(first->image()->bitmap().pixelWidth(), 276);   // twice the target on a retina screen
    auto file = UICustomImageView::thumbnailPath(poster, {138, 78});
    auto stored = gfx::ImageCodec::decodeFile(file);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->pixelWidth(), 276);
    EXPECT_EQ(stored->pixelHeight(), 156);

    auto second = view();
    second->setImageWithURL(poster, placeholder);
    EXPECT_EQ(loader->asked.size(), 1u) << "the thumbnail answered";
    EXPECT_TRUE(second->isCached());
    EXPECT_EQ(second->image()->size(), (gfx::Size{138, 78}));
    // The red of the source is 200 / 255, about 0.78, so 0.7 tells it from the white placeholder
    // together with isCached.
    EXPECT_GT(second->image()->bitmap().colorAt(138, 78).r, 0.7);

    // The target size is part of the file name. A thumbnail cut for 138x78 cannot serve a 100x50
    // view, so this one fetches again and writes its own file.
    auto small = view({100, 50});
    small->setImageWithURL(poster, placeholder);
    ASSERT_EQ(loader->asked.size(), 2u);
    loader->finish(poster, solid(200, 150, gfx::Color::rgb(200, 40, 40)));
    EXPECT_TRUE(sys::Files::exists(UICustomImageView::thumbnailPath(poster, {100, 50})));
    EXPECT_NE(UICustomImageView::thumbnailPath(poster, {100, 50}), file);
}

TEST_F(WebImageViewTest, ANarrowScreenKeepsThumbnailsAtTheTargetSize) {
    // Replaces the retina screen of SetUp before the view is made, so the scale of 1 is in force
    // when the thumbnail is cut.
    useScreen(false);
    auto v = view();
    v->setImageWithURL(poster, placeholder);
    loader->finish(poster, solid(600, 400, gfx::Color::rgb(10, 200, 10)));
    auto stored = gfx::ImageCodec::decodeFile(UICustomImageView::thumbnailPath(poster, {138, 78}));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->pixelWidth(), 138);
    EXPECT_EQ(stored->pixelHeight(), 78);
}

// Without the cancel, a slow answer for the old address could put the wrong poster into a row that
// has moved on to another video.
TEST_F(WebImageViewTest, AReusedViewCancelsItsOldFetch) {
    auto v = view();
    v->setImageWithURL(poster, placeholder);
    const std::string next = "http://127.0.0.1:9/poster/v02.jpg";
    v->setImageWithURL(next, placeholder);
    // Setting an address cancels first, whether or not anything is under way, so two addresses
    // make two cancels.
    EXPECT_EQ(loader->cancels, 2);
    ASSERT_EQ(loader->pending.size(), 1u);
    EXPECT_EQ(loader->pending[0].url, next);
    loader->finish(poster, solid(200, 150, gfx::Color::rgb(200, 40, 40)));   // nobody waits for it
    EXPECT_EQ(v->image(), placeholder);
    EXPECT_EQ(v->webImageURL(), next);
}

// The thumbnail's name must depend on the whole address. If it came from the last path part or
// ignored the query, the blue picture written second would replace the red one, and the first
// address would then show blue.
TEST_F(WebImageViewTest, AddressesThatShareAFileNameOrDifferInTheQueryKeepTheirOwnFiles) {
    const std::pair<std::string, std::string> pairs[] = {
        {"http://127.0.0.1:9/poster/spring/cover.jpg", "http://127.0.0.1:9/poster/autumn/cover.jpg"},
        {"http://127.0.0.1:9/poster/v01.jpg?size=1", "http://127.0.0.1:9/poster/v01.jpg?size=2"},
    };
    for (const auto& [a, b] : pairs) {
        EXPECT_NE(UICustomImageView::thumbnailPath(a, {138, 78}), UICustomImageView::thumbnailPath(b, {138, 78}));
        auto first = view(), second = view();
        first->setImageWithURL(a, placeholder);
        second->setImageWithURL(b, placeholder);
        loader->finish(a, solid(200, 150, gfx::Color::rgb(255, 0, 0)));
        loader->finish(b, solid(200, 150, gfx::Color::rgb(0, 0, 255)));
        auto again = view();
        again->setImageWithURL(a, placeholder);
        // Nothing was finished for this view, so being cached means that its picture came from the
        // file.
        ASSERT_TRUE(again->isCached()) << a;
        EXPECT_GT(again->image()->bitmap().colorAt(138, 78).r, 0.7) << a;
        again->setImageWithURL(b, placeholder);
        EXPECT_GT(again->image()->bitmap().colorAt(138, 78).b, 0.7) << b;
    }
}

// The file exists but cannot be decoded. Checking just for its existence would leave the row
// without a poster for good; here it counts as a miss, and the fetched picture then replaces it.
TEST_F(WebImageViewTest, ACorruptThumbnailIsFetchedAgain) {
    auto file = UICustomImageView::thumbnailPath(poster, {138, 78});
    ASSERT_TRUE(sys::Files::writeAtomically(file, "\xff\xd8\xff not a picture", sys::Files::Durability::Cache));
    auto v = view();
    v->setImageWithURL(poster, placeholder);
    EXPECT_EQ(v->image(), placeholder);
    ASSERT_EQ(loader->asked.size(), 1u);
    loader->finish(poster, solid(200, 150, gfx::Color::rgb(200, 40, 40)));
    EXPECT_TRUE(gfx::ImageCodec::decodeFile(file));
}

TEST_F(WebImageViewTest, NoAddressOrAFailedFetchLeavesThePlaceholder) {
    auto v = view();
    // A real picture is shown first, so that the return to the placeholder can be seen.
    v->setImageWithURL(poster, placeholder);
    loader->finish(poster, solid(200, 150, gfx::Color::rgb(200, 40, 40)));
    ASSERT_NE(v->image(), placeholder);
    // A missing address, an empty one and one with a file scheme are treated alike: no address is
    // stored and nothing is fetched, so the count stays at the one request made above.
    for (std::optional<std::string> none : {std::optional<std::string>(), std::optional<std::string>(""),
                                            std::optional<std::string>("file:///etc/passwd")}) {
        v->setImageWithURL(none, placeholder);
        EXPECT_EQ(v->image(), placeholder);
        EXPECT_FALSE(v->webImageURL());
    }
    EXPECT_EQ(loader->asked.size(), 1u);

    const std::string missing = "http://127.0.0.1:9/poster/missing.jpg";
    v->setImageWithURL(missing, placeholder);
    loader->cancelAll(v.get());   // the loader gave up: nothing is delivered
    EXPECT_EQ(v->image(), placeholder);
    // A fetch that delivers nothing must not leave a thumbnail, or later views would take it for
    // the poster.
    EXPECT_FALSE(sys::Files::exists(UICustomImageView::thumbnailPath(missing, {138, 78})));
}

// The picture is put into the loader's disk cache beforehand, so the first fetch is answered
// without a server. The fetches after it are answered from memory, where delivery waits in the
// main loop's queue; that gap between queueing and delivery is what is being tested.
TEST(ImageLoaderTest, ACancelledFetchDeliversNothingEvenWhenAlreadyQueued) {
    auto clock = std::make_shared<sys::ManualClock>();
    auto loader = std::make_shared<ui::ImageLoader>();
    const std::string url = "http://127.0.0.1:9/poster/queued.jpg";
    auto jpeg = gfx::ImageCodec::encodeJpeg(solid(20, 10, gfx::Color::rgb(0, 128, 0)), 90);
    sys::Files::makeDirectories(ui::ImageLoader::diskCachePath(url).substr(0, ui::ImageLoader::diskCachePath(url).rfind('/')));
    ASSERT_TRUE(sys::Files::writeAtomically(ui::ImageLoader::diskCachePath(url),
                                            std::string(jpeg.begin(), jpeg.end()), sys::Files::Durability::Cache));
    // The receiver is nothing more than an identity and a lifetime: its address names the fetches
    // to cancel, and the loader holds it weakly.
    auto receiver = std::make_shared<int>(0);
    int delivered = 0;
    loader->fetch(url, receiver, [&](const gfx::Image& image) {
        ++delivered;
        EXPECT_EQ(image.pixelWidth(), 20);
    });
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return delivered == 1; }, 10));   // from the disk cache

    loader->fetch(url, receiver, [&](const gfx::Image&) { ++delivered; });   // from memory: queued at once
    // The cancel comes after the delivery was queued and before the loop runs, so the loader has
    // to check again at the moment of delivery. Running the loop until idle gives a wrong delivery
    // the chance to show itself.
    loader->cancelAll(receiver.get());
    sys::RunLoop::main().runUntilIdle();
    EXPECT_EQ(delivered, 1);

    loader->fetch(url, receiver, [&](const gfx::Image&) { ++delivered; });
    receiver.reset();   // a receiver that went away hears nothing either
    sys::RunLoop::main().runUntilIdle();
    EXPECT_EQ(delivered, 1);
}

}  // namespace
