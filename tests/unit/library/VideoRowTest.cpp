// A video row: the duration badge, the play count, the title's one- and two-line layouts, taps.
#include <gtest/gtest.h>

#include "app/library/UICustomImageView.h"
#include "app/library/UIVideoSearchResultContentView.h"
#include "app/library/VideoSearchResultCell.h"
#include "app/library/VideoSearchResultCellDelegate.h"
#include "app/library/VideoSearchResultItemEntity.h"
#include "sys/Json.h"
#include "ui/Button.h"
#include "ui/ImageLoader.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

using namespace orv;

// Takes every fetch and answers none, so rows never touch the network here.
class SilentLoader : public ui::ImageLoader {
public:
    // The completion is dropped, so the row keeps its placeholder; the address is noted so that
    // fetches can be counted.
    void fetch(const std::string& url, std::weak_ptr<const void>, Completion) override { asked.push_back(url); }
    void cancelAll(const void*) override {}
    std::vector<std::string> asked;
};

class Tapped : public VideoSearchResultCellDelegate {
public:
    void onClickCell(const std::shared_ptr<VideoSearchResultItemEntity>& item) override { items.push_back(item); }
    std::vector<std::shared_ptr<VideoSearchResultItemEntity>> items;
};

class VideoRowTest : public ::testing::Test {
protected:
    // The loader has to be in place before a row is filled, since filling it starts the poster
    // fetch.
    void SetUp() override { cell->postImgView().setImageLoader(loader); }
    std::shared_ptr<VideoSearchResultItemEntity> item(std::optional<std::string> timelength,
                                                      std::optional<std::string> playnum, std::string name = "短标题") {
        auto r = std::make_shared<VideoSearchResultItemEntity>();
        r->setPic(std::string("http://127.0.0.1:9/poster/v01.jpg"));
        r->setName(name);
        r->setTimelength(timelength);
        r->setPlaynum(playnum);
        return r;
    }
    // One cell serves all cases of a test, as a reused table row would. Whatever one record hides,
    // the next must be able to show again.
    std::shared_ptr<VideoSearchResultCell> cell =
        VideoSearchResultCell::initWithStyle(ui::TableViewCellStyle::Default, VideoSearchResultCell::kReuseIdentifier);
    std::shared_ptr<SilentLoader> loader = std::make_shared<SilentLoader>();
};

// The badge is shown for 1 to 3599 seconds. The seconds have two digits, so 65 gives 1:05. Up to
// 600 seconds it is 35 wide, from 601 on 40; the right edge stays at 134 (99 + 35 and 94 + 40).
// The label's centre lies 2 to the right of the badge's middle: 17.5 + 2 and 20 + 2.
TEST_F(VideoRowTest, TheBadgeShowsDurationsUnderAnHour) {
    struct Case {
        std::optional<std::string> timelength;
        const char* text;   // null: hidden
        gfx::Rect badge;
        gfx::Point centre;
    };
    const gfx::Rect narrow{99, 54, 35, 20}, wide{94, 54, 40, 20};
    const Case cases[] = {
        {"65", "1:05", narrow, {19.5, 10}}, {"600", "10:00", narrow, {19.5, 10}}, {"601", "10:01", wide, {22, 10}},
        {"3599", "59:59", wide, {22, 10}},  {"3600", nullptr, {}, {}},           {"0", nullptr, {}, {}},
        {"-5", nullptr, {}, {}},            {std::nullopt, nullptr, {}, {}},
    };
    for (const auto& c : cases) {
        cell->setCellBySearchResultItem(item(c.timelength, "1"), "", 0);
        std::string name = c.timelength.value_or("missing");
        EXPECT_EQ(cell->timeBackgroundView().hidden(), !c.text) << name;
        EXPECT_EQ(cell->timeLabel().hidden(), !c.text) << name;
        // A hidden badge has no text or frame worth checking, since a reused cell may keep those
        // of an earlier row.
        if (!c.text) continue;
        EXPECT_EQ(cell->timeLabel().text(), c.text) << name;
        EXPECT_EQ(cell->timeBackgroundView().frame(), c.badge) << name;
        EXPECT_EQ(cell->timeLabel().center(), c.centre) << name;
        // The poster is 138 wide, and the badge must not stick out of it.
        EXPECT_LE(cell->timeBackgroundView().frame().origin.x + cell->timeBackgroundView().frame().size.width, 138) << name;
    }
    // The helper itself also handles hours, without padding: 3725 is 1 hour, 2 minutes and 5
    // seconds. Rows do not show this form, because the badge is hidden from 3600 on.
    EXPECT_EQ(VideoSearchResultCell::timeStringFromIntValue(3725), "1:2:5");
}

// A count of "0" is treated like a missing one. Label and icon must agree, or an icon would stand
// there without a number.
TEST_F(VideoRowTest, ThePlayCountShowsOnlyWhenThereIsOne) {
    struct Case {
        std::optional<std::string> playnum;
        bool shown;
    };
    for (const auto& c : {Case{"0", false}, Case{std::nullopt, false}, Case{"1523", true}}) {
        cell->setCellBySearchResultItem(item("65", c.playnum), "", 0);
        EXPECT_EQ(cell->playCountLabel().hidden(), !c.shown) << c.playnum.value_or("missing");
        EXPECT_EQ(cell->playCountImgView().hidden(), !c.shown) << c.playnum.value_or("missing");
        if (c.shown) {
            EXPECT_EQ(cell->playCountLabel().text(), "1523");
        }
    }
}

// A title on one line starts at y 23 with the count at 43; on two lines the title moves up to 14
// and the count down to 51. The icon sits 3 below the top of the count label in both cases, and
// the label starts at 163, which is 149 plus the icon's 9 and a gap of 5.
TEST_F(VideoRowTest, OneAndTwoLineTitlesPlaceTheCountRow) {
    cell->setCellBySearchResultItem(item("65", "1523"), "", 0);
    EXPECT_EQ(cell->descLabel().frame().origin, (gfx::Point{149, 23}));
    EXPECT_EQ(cell->playCountLabel().frame().origin, (gfx::Point{163, 43}));
    EXPECT_EQ(cell->playCountImgView().frame(), (gfx::Rect{149, 46, 9, 9}));

    cell->setCellBySearchResultItem(item("65", "1523", "季后赛：白桦队对赤鹰队第七场全场回放与赛后精彩集锦"), "", 0);
    EXPECT_EQ(cell->descLabel().frame().origin, (gfx::Point{149, 14}));
    // The exact height depends on the font, so the test asks just for more than one line and a
    // width within 140.
    EXPECT_GT(cell->descLabel().frame().size.height, 15);
    EXPECT_LE(cell->descLabel().frame().size.width, 140);
    EXPECT_EQ(cell->playCountLabel().frame().origin, (gfx::Point{163, 51}));
    EXPECT_EQ(cell->playCountImgView().frame(), (gfx::Rect{149, 54, 9, 9}));

    // Without a count the icon is hidden and the label takes over its x of 149, while y still
    // follows the two-line title.
    cell->setCellBySearchResultItem(item("65", "0", "季后赛：白桦队对赤鹰队第七场全场回放与赛后精彩集锦"), "", 0);
    EXPECT_EQ(cell->playCountLabel().frame().origin, (gfx::Point{149, 51}));
    // Each fill asks the loader again, even for the same address, because no picture ever arrived
    // to be kept.
    EXPECT_EQ(loader->asked.size(), 3u);
}

// Both the content view and the gray button report a tap, and they pass on the very record the row
// was filled with, not a copy.
TEST_F(VideoRowTest, ATapTellsTheDelegateWhileItExists) {
    auto record = item("65", "1");
    cell->setCellBySearchResultItem(record, "", 0);
    auto delegate = std::make_shared<Tapped>();
    cell->setClickDelegate(delegate);
    cell->resultContentView().sendActionsForControlEvents(ui::TouchUpInside);
    cell->grayButton().sendActionsForControlEvents(ui::TouchUpInside);
    ASSERT_EQ(delegate->items.size(), 2u);
    EXPECT_EQ(delegate->items[0], record);
    // This was the last reference held by the test. The next tap must get by without a delegate
    // and leave the row's record alone.
    delegate.reset();
    cell->resultContentView().sendActionsForControlEvents(ui::TouchUpInside);   // nobody to tell
    EXPECT_EQ(cell->resultEntity(), record);
}

// The fields are text, so JSON numbers are converted: 157 becomes "157". The nested "mpurls"
// object becomes a record of its own, and the unknown key "other" is passed over without harm.
TEST(VideoRowRecordTest, TheKeyMapFillsEveryFieldAndMpurlsBecomesARecord) {
    VideoSearchResultItemEntity r;
    r.loadFromDic(sys::Json::parse(R"({"mid": "5001", "pic": "p", "name": "n", "rdate": 1700000000, "timelength": 157,
        "playnum": "7956", "purl": "u", "mpurl": "m", "mpurls": {"tv": {"url": "t"}}, "other": 1})"));
    EXPECT_EQ(r.mid(), "5001");
    EXPECT_EQ(r.pic(), "p");
    EXPECT_EQ(r.name(), "n");
    EXPECT_EQ(r.rdate(), "1700000000");
    EXPECT_EQ(r.timelength(), "157");
    EXPECT_EQ(r.playnum(), "7956");
    EXPECT_EQ(r.purl(), "u");
    EXPECT_EQ(r.mpurl(), "m");
    ASSERT_TRUE(r.mpurls());
    EXPECT_EQ(r.className(), "VideoSearchResultItemEntity");
}

}  // namespace
