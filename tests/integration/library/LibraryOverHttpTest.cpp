// The library's list owner, history and poster rows against the demo service over real HTTP.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "Service.h"
#include "app/library/ChannelListDistribute.h"
#include "app/library/FilterHistoryManager.h"
#include "app/library/UICustomImageView.h"
#include "app/library/VideoSearchResultCell.h"
#include "app/library/VideoSearchResultItemEntity.h"
#include "app/network/DisToUIDelegateEntity.h"
#include "app/network/UIReloadDataDelegate.h"
#include "app/service/ListPageSportTypeMediaEntity.h"
#include "app/service/ListPageTVTypeEntity.h"
#include "gfx/ImageCodec.h"
#include "gfx/Surface.h"
#include "support/TestEnvironment.h"
#include "sys/Files.h"
#include "sys/Http.h"
#include "sys/Paths.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/ImageLoader.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"

// POSIX leaves this list for the program to declare itself; runChild copies it for the child.
extern char** environ;

namespace {

using namespace orv;
// Set only for children: its presence marks a process as one, and its value is the data folder to
// use.
const char* kSharedDir = "ORV_LIBRARY_SHARED_DIR";
const char* kServiceBase = "ORV_LIBRARY_SERVICE";   // a child uses its parent's service

// Keeps every report the owner makes, in order, so a test can tell by the count whether one
// arrived inside a call.
class Screen : public UIReloadDataDelegate {
public:
    void ReloadDataWithType(std::shared_ptr<DisToUIDelegateEntity> reload) override { reloads.push_back(reload); }
    std::vector<std::shared_ptr<DisToUIDelegateEntity>> reloads;
};

// Counts what rows ask of the shared loader.
class CountingLoader : public ui::ImageLoader {
public:
    // The address is noted before the real loader runs, so an empty list means that no row asked
    // at all, not that a fetch failed.
    void fetch(const std::string& url, std::weak_ptr<const void> receiver, Completion completion) override {
        asked.push_back(url);
        ui::ImageLoader::shared()->fetch(url, std::move(receiver), std::move(completion));
    }
    // The fetches were passed to the shared loader under the same receiver, so a cancel has to go
    // there too.
    void cancelAll(const void* receiver) override { ui::ImageLoader::shared()->cancelAll(receiver); }
    std::vector<std::string> asked;
};

// The owner's videos as rows of a table, the way the library screen shows them.
class Rows : public ui::TableViewDataSource {
public:
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return int(videos.size()); }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        auto cell = std::dynamic_pointer_cast<VideoSearchResultCell>(
            table.dequeueReusableCellWithIdentifier(VideoSearchResultCell::kReuseIdentifier));
        // Nothing to reuse, or a cell of another class, leaves the pointer null and a new cell is
        // made.
        if (!cell) cell = VideoSearchResultCell::initWithStyle(ui::TableViewCellStyle::Default, VideoSearchResultCell::kReuseIdentifier);
        // Set before the cell is filled, and on reused cells too, so that a poster asked for
        // during filling is counted by this table's loader.
        cell->postImgView().setImageLoader(loader);
        const auto& v = videos[size_t(path.row)];
        auto item = std::make_shared<VideoSearchResultItemEntity>();
        item->setMid(v->mid());
        item->setPic(v->pic());
        item->setName(v->name());
        item->setTimelength(v->timelength());
        item->setPlaynum(v->playnum());
        cell->setCellBySearchResultItem(item, "", 0);
        return cell;
    }
    ChannelListDistribute::Videos videos;
    std::shared_ptr<CountingLoader> loader = std::make_shared<CountingLoader>();
};

// One fixture serves both parent and child processes; the two environment variables decide which
// data folder and which service it uses. gtest builds a new one for each test, so the owner and
// the service start afresh each time.
class LibraryOverHttp : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is set first and the paths reloaded after it, before the test body touches
        // any file.
        if (const char* shared = std::getenv(kSharedDir)) {
            sys::Settings::shared().set("data-dir", shared);
            sys::Paths::reload();
        }
        std::string base;
        if (const char* parents = std::getenv(kServiceBase)) {
            base = parents;
        } else {
            // start() returns something that tests true on failure. The address is read only after
            // it has succeeded, and a failed ASSERT here keeps gtest from running the test body.
            ASSERT_FALSE(service.start(0));
            base = service.restBase();
        }
        // These settings are shared by the whole process, so each test overwrites the address the
        // test before it left.
        sys::Settings::shared().set("rest-host", base);
        sys::Settings::shared().set("list-host", base + "/list");
        owner->setReloadDelegate(screen);
    }
    // The condition is never true, so the main loop runs for the full 0.05 s. Callbacks still
    // queued get their turn while the owner, the screen and the service exist.
    void TearDown() override { sys::RunLoop::main().runUntil([] { return false; }, 0.05); }

    // The request is synchronous, so the fault is in place when this returns. The address comes
    // from this process's own service, so a child that was given its parent's cannot use it.
    void arm(const std::string& query) {
        sys::HttpRequest request;
        request.url = service.restBase() + "/demo/fault?" + query;
        ASSERT_EQ(sys::Http::shared().perform(request).status, 200);
    }
    // Waits by running the main loop until the owner is not loading and has no request id
    // outstanding. False means that 10 seconds passed first.
    bool settle() {
        return sys::RunLoop::main().runUntil([&] { return !owner->isLoadingState() && owner->requestIDDir().empty(); }, 10);
    }
    // The definitions, then the first page, as the library asks on showing.
    void open() {
        owner->LoadHistoryFilterList(ChannelListDistribute::mediaKey());
        owner->changeConditonWithMediaType(0);
        ASSERT_TRUE(settle());
        ASSERT_TRUE(owner->filterDataEntity());
        // Asked only once the definitions are in and checked, so the page never races them.
        owner->getFirstPageData();
        ASSERT_TRUE(settle());
    }
    // Loads all the remaining pages. The first number is what the list already held, each later
    // one is how much it grew: 64 videos give 20, 20, 20, 4. Some tests call it only to have the
    // whole list loaded.
    std::vector<int> pageSizes() {
        std::vector<int> sizes{int(owner->mediaListArray().size())};
        while (owner->isMoreData()) {
            size_t before = owner->mediaListArray().size();
            owner->getNextPageData();
            EXPECT_TRUE(settle());
            sizes.push_back(int(owner->mediaListArray().size() - before));
        }
        return sizes;
    }
    // Runs one test of this same binary in a new process and waits for it. Returns the exit code,
    // 128 plus the signal number if a signal ended it (139 for signal 11), or -1 if it could not
    // be started or waited for. gtest also exits with 0 for a skipped test, so the child must
    // really see kSharedDir.
    static int runChild(const std::string& test, const std::string& sharedDir, const std::string& serviceBase = "") {
        std::string filter = "--gtest_filter=LibraryOverHttp." + test;
        char self[] = "/proc/self/exe";
        char* argv[] = {self, filter.data(), nullptr};
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back(std::string(kSharedDir) + "=" + sharedDir);
        if (!serviceBase.empty()) env.push_back(std::string(kServiceBase) + "=" + serviceBase);
        // The pointers are taken only when env is complete: another push_back could move the
        // strings and leave earlier pointers dangling. env must also outlive the spawn call.
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        // A spawned process loads the program anew, so no singleton or cache in memory carries
        // over; only the folder and the variables do. The call returns an error number, with 0 for
        // success.
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    static bool isChild() { return std::getenv(kSharedDir) != nullptr; }

    // Declared first and so destroyed last: the fixture lets go of the owner and the screen before
    // the service goes.
    demo::Service service;
    std::shared_ptr<ChannelListDistribute> owner = std::make_shared<ChannelListDistribute>();
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
};

TEST_F(LibraryOverHttp, TheOwnerPagesThroughTheListThenAsksNoMore) {
    open();
    EXPECT_EQ(*owner->orderStrArray(), (std::vector<std::string>{"最多播放", "最新发布", "时长"}));
    EXPECT_EQ(pageSizes(), (std::vector<int>{20, 20, 20, 4}));
    EXPECT_EQ(owner->currentPage(), 4);
    EXPECT_EQ(owner->listPageEntity()->num(), "64");
    // The main loop is not run after this call, so empty ids show that no request was started, not
    // that one has already finished.
    owner->getNextPageData();
    EXPECT_TRUE(owner->requestIDDir().empty());
    EXPECT_FALSE(owner->isLoadingState());
    // A set drops repeats, so 64 entries prove that no page brought a video a second time.
    std::set<std::string> mids;
    for (const auto& v : owner->mediaListArray()) mids.insert(v->mid().value_or(""));
    EXPECT_EQ(mids.size(), 64u);
}

TEST_F(LibraryOverHttp, EveryOrderSortsAndACategoryNarrows) {
    open();
    struct Case {
        int index;
        const char* key;
        std::function<bool(const ListPageSportTypeMediaEntity&, const ListPageSportTypeMediaEntity&)> inOrder;
    };
    // Counts and lengths arrive as text, and as text "9" would sort above "10". A missing one
    // counts as 0.
    auto number = [](const std::optional<std::string>& t) { return std::stoll(t.value_or("0")); };
    const Case cases[] = {
        {0, "pl", [&](auto& a, auto& b) { return number(a.playnum()) >= number(b.playnum()); }},
        {1, "rt", [&](auto& a, auto& b) { return a.rtime().value_or("") >= b.rtime().value_or(""); }},
        {2, "tl", [&](auto& a, auto& b) { return number(a.timelength()) >= number(b.timelength()); }},
    };
    for (const auto& c : cases) {
        owner->changeConditonWithOrder(c.index, true);
        ASSERT_TRUE(settle()) << c.key;
        EXPECT_EQ(owner->dicFilerCondition()->at("order"), c.key);
        // Called for its effect: the order has to hold across page borders too, so all 64 videos
        // are needed.
        pageSizes();
        const auto& videos = owner->mediaListArray();
        ASSERT_EQ(videos.size(), 64u) << c.key;
        for (size_t i = 1; i < videos.size(); ++i) EXPECT_TRUE(c.inOrder(*videos[i - 1], *videos[i])) << c.key << " at " << i;
    }
    // The ten matches fit in one page of 20, so there must be no more to ask for.
    owner->getChannelListWithFilterDict({{"cate", "football"}}, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(owner->listPageEntity()->num(), "10");
    EXPECT_EQ(owner->mediaListArray().size(), 10u);
    EXPECT_FALSE(owner->isMoreData());
}

TEST_F(LibraryOverHttp, AFilterPickWhileAPageIsSlowCancelsItWithinTheCall) {
    open();
    // Page 2 is finished before the delay is armed, so the delay falls on page 3.
    owner->getNextPageData();
    ASSERT_TRUE(settle());
    arm("path=/list/video/&delay=1.5");
    owner->getNextPageData();   // page 3, held back by the service
    // The page number moves up when a page is asked for, not when it arrives.
    ASSERT_EQ(owner->currentPage(), 3);
    size_t before = screen->reloads.size();
    owner->getChannelListWithFilterDict({{"region", "overseas"}}, 0);
    // The loop has not run since the pick, so this report can only have come from within the call
    // itself.
    ASSERT_EQ(screen->reloads.size(), before + 1) << "the cancellation arrives inside the pick";
    EXPECT_EQ(screen->reloads.back()->returnType(), 2);
    EXPECT_EQ(owner->currentPage(), 1);
    EXPECT_TRUE(owner->isLoadingState());
    ASSERT_TRUE(settle());
    EXPECT_EQ(owner->listPageEntity()->num(), "34");
    EXPECT_EQ(owner->mediaListArray().size(), 20u);
    owner->getNextPageData();
    // Read before settling: the condition already names the page being asked for, and the 14
    // videos left of 34 come with it.
    EXPECT_EQ(owner->dicFilerCondition()->at("page"), "2");
    ASSERT_TRUE(settle());
    EXPECT_EQ(owner->mediaListArray().size(), 34u);
}

// Run by the test below in processes of their own that share one data folder.
TEST_F(LibraryOverHttp, ChildRecordsAnEntry) {
    // A plain run of all the tests comes here without the variable and skips; only runChild sets
    // it.
    if (!isChild()) GTEST_SKIP() << "run by HistorySurvivesIntoTheNextProcess";
    open();
    auto& history = *FilterHistoryManager::sharedInstance();
    auto item = std::make_shared<FilterHistoryItem>();
    item->setStrTitle(std::string("网球/海外"));
    *item->GetFilterDict() = {{"cate", "tennis"}, {"region", "overseas"}, {"order", "rt"}};
    history.UpdateFilterHistoryByItem(item);
    // The next process has only the shared folder to go by, so the entry must be saved before this
    // one ends.
    history.SaveFilterHistory();
}

TEST_F(LibraryOverHttp, ChildFindsTheEntryFirst) {
    if (!isChild()) GTEST_SKIP() << "run by HistorySurvivesIntoTheNextProcess";
    open();
    ASSERT_GE(owner->historyStrArray().size(), 2u);
    EXPECT_EQ(owner->historyStrArray()[0], "网球/海外");
    auto& history = *FilterHistoryManager::sharedInstance();
    EXPECT_EQ(*history.filterHistoryArray()[0]->GetFilterDict(),
              (FilterDict{{"cate", "tennis"}, {"order", "rt"}, {"region", "overseas"}}));
    auto picked = history.GetFilterDictByIndex(0);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->at("cate"), "tennis");
    EXPECT_EQ(picked->at("region"), "overseas");
    EXPECT_EQ(picked->at("order"), "rt");
}

TEST_F(LibraryOverHttp, HistorySurvivesIntoTheNextProcess) {
    if (isChild()) GTEST_SKIP();
    std::string shared = test::freshFolder("shared");
    // runChild waits, so the writer has ended before the reader starts. No service address is
    // passed: each child starts a service of its own, and the folder is all they share.
    ASSERT_EQ(runChild("ChildRecordsAnEntry", shared), 0);
    ASSERT_EQ(runChild("ChildFindsTheEntryFirst", shared), 0);
}

// Shows every row of the list once; true when each row's poster has arrived.
bool showAll(const std::shared_ptr<Rows>& rows, const std::string& shotPath = "") {
    // 320 by 568 points at scale 2 make the 640 by 1136 pixels. The main screen is shared by the
    // process, so it is taken away again at the end.
    ui::Screen::setMainScreen(std::make_shared<ui::Screen>(gfx::Size{320, 568}, 2, gfx::Size{640, 1136}));
    ui::Image::setScreenScale(2);
    auto table = std::make_shared<ui::TableView>(gfx::Rect{0, 0, 320, 568});
    table->setRowHeight(VideoSearchResultCell::kRowHeight);
    table->setDataSource(rows);
    table->reloadData();
    table->layoutIfNeeded();
    // A screenful at a time, each waited for: a row reused before its poster came cancels it.
    double end = table->contentSize().height - 568;
    // With no visible cell the loop below would find nothing missing and pass, so an empty table
    // counts as a failure from the start.
    bool arrived = !table->visibleCells().empty();
    // Moves five rows at a time, with the last step clamped to the bottom. Were the rows 100 high,
    // 64 of them would give an end of 5832 and offsets of 0, 500, up to 5500, then 5832.
    for (double y = 0;; y += 5 * VideoSearchResultCell::kRowHeight) {
        table->setContentOffset({0, std::min(y, end)});
        table->layoutIfNeeded();
        // Once one screenful has timed out, the && skips the later waits, so a failure costs 10
        // seconds and not 10 for each step.
        arrived = arrived && sys::RunLoop::main().runUntil([&] {
            for (const auto& cell : table->visibleCells()) {
                const auto& url = std::static_pointer_cast<VideoSearchResultCell>(cell)->postImgView().webImageURL();
                // A poster counts as arrived when its thumbnail file exists; a row without an
                // address never does.
                if (!url || !sys::Files::exists(UICustomImageView::thumbnailPath(*url, {138, 78}))) return false;
            }
            return true;
        }, 10);
        if (y >= end) break;
    }
    if (!shotPath.empty()) {
        table->setContentOffset({0, 0});
        auto surface = ui::Renderer::renderToSurface(*table, 2);
        surface.writePng(shotPath);
    }
    ui::Screen::setMainScreen(nullptr);
    return arrived;
}

TEST_F(LibraryOverHttp, ChildShowsTheRowsFromThumbnailsAlone) {
    if (!isChild()) GTEST_SKIP() << "run by PostersAreFetchedOnceAndKeepTheirOwnPictures";
    open();
    pageSizes();
    auto rows = std::make_shared<Rows>();
    rows->videos = owner->mediaListArray();
    EXPECT_TRUE(showAll(rows));
    // showAll would also succeed with fetched posters; only together with this does it show that
    // the files on disk were enough.
    EXPECT_TRUE(rows->loader->asked.empty()) << rows->loader->asked.size();
}

TEST_F(LibraryOverHttp, PostersAreFetchedOnceAndKeepTheirOwnPictures) {
    if (isChild()) GTEST_SKIP();
    std::string shared = test::freshFolder("posters");
    // This process fills the folder that the child is given later, so it must be in use before the
    // first poster is fetched.
    sys::Settings::shared().set("data-dir", shared);
    sys::Paths::reload();
    open();
    pageSizes();
    auto rows = std::make_shared<Rows>();
    rows->videos = owner->mediaListArray();
    ASSERT_EQ(rows->videos.size(), 64u);
    sys::Files::makeDirectories(ORV_BINARY_DIR "/test-shots");
    ASSERT_TRUE(showAll(rows, ORV_BINARY_DIR "/test-shots/library-rows.png"));
    auto posters = service.log()["poster"];
    // The multiset keeps repeats and counts requests, while the set counts addresses. One poster
    // fetched twice would make them 65 and 64.
    std::multiset<std::string> paths;
    for (const auto& entry : posters) paths.insert(entry["path"].get<std::string>());
    EXPECT_EQ(paths.size(), 64u);
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), 64u) << "each address once";

    auto again = std::make_shared<Rows>();
    again->videos = rows->videos;
    EXPECT_TRUE(showAll(again));
    EXPECT_TRUE(again->loader->asked.empty()) << "a second table reads the thumbnails";

    // The two cover.jpg posters: their recipe colours are 0xcc3399 and 0x556677.
    std::string spring, autumn;
    // Both posters have the same file name in different folders, so thumbnails keyed by the name
    // alone would show one picture for both.
    for (const auto& v : rows->videos) {
        if (v->pic()->ends_with("spring/cover.jpg")) spring = *v->pic();
        if (v->pic()->ends_with("autumn/cover.jpg")) autumn = *v->pic();
    }
    ASSERT_FALSE(spring.empty() || autumn.empty());
    auto colourOf = [](const std::string& url) {
        auto image = gfx::ImageCodec::decodeFile(UICustomImageView::thumbnailPath(url, {138, 78}));
        return image ? image->colorAt(10, 10) : gfx::Color{};
    };
    auto s = colourOf(spring), a = colourOf(autumn);
    // The tolerance leaves room for JPEG loss and scaling but still tells the two apart: red is
    // 0.8 in spring and about 0.33 in autumn, so swapped pictures fail.
    EXPECT_NEAR(s.r, 0xcc / 255.0, 0.12);
    EXPECT_NEAR(s.b, 0x99 / 255.0, 0.12);
    EXPECT_NEAR(a.r, 0x55 / 255.0, 0.12);
    EXPECT_NEAR(a.g, 0x66 / 255.0, 0.12);

    // Thumbnails are keyed by the whole address, port included: the next process uses this service.
    ASSERT_EQ(runChild("ChildShowsTheRowsFromThumbnailsAlone", shared, service.restBase()), 0);
    // The child used this service, so a fetch of its own would have shown up in this log.
    EXPECT_EQ(service.log()["poster"].size(), 64u) << "nothing fetched again";
}

}  // namespace
