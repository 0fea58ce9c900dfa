/*
 * Feeds a radio panel with ready-made answers and checks its three text lines, its caption and its
 * refresh timer. The set-up gives the panel a recording request owner before it loads a channel,
 * so that first request is already in owner->asked when a test body begins. The tests then call
 * RequestFinish directly, with no network, and move the clock with advance() to let the refresh
 * fall due. Later requests land in the same owner, so the counts in the tests include the one from
 * the set-up.
 */
#include "LiveFixture.h"
#include "app/live/RadioView.h"
#include "sys/Timer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

using namespace orv;

namespace {

class RadioViewTest : public live::LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        // The frame given here differs on purpose from the one the first test expects, which shows
        // that the panel ignores it.
        panel = RadioView::initWithFrame({10, 50, 100, 100});
        panel->setDataDistribute(owner);
        panel->loadData(0, channel("4", "晨风体育广播"));
    }
    std::vector<std::string> lines() const {
        return {panel->lable1()->text(), panel->lable2()->text(), panel->lable3()->text()};
    }
    std::shared_ptr<live::RecordingDistribute> owner = std::make_shared<live::RecordingDistribute>();
    std::shared_ptr<RadioView> panel;
};

TEST_F(RadioViewTest, TheFrameIsForcedAndThePiecesLieInTheirOrder) {
    EXPECT_EQ(panel->frame(), (gfx::Rect{0, 0, 320, 284}));
    const auto& pieces = panel->subviews();
    ASSERT_EQ(pieces.size(), 8u);
    // The cast is to a reference, so a piece that is not an image view throws and fails the test.
    auto imageOf = [&](size_t i) { return dynamic_cast<ui::ImageView&>(*pieces[i]).image(); };
    EXPECT_EQ(imageOf(0), ui::Image::named("FM"));
    EXPECT_EQ(pieces[0]->frame().origin, (gfx::Point{121, 46}));
    EXPECT_EQ(imageOf(1), ui::Image::named("diantai"));
    EXPECT_EQ(pieces[2], panel->lable1());
    EXPECT_EQ(imageOf(3), ui::Image::named("fmtop"));
    EXPECT_EQ(pieces[3]->frame(), (gfx::Rect{0, 201, 320, ui::Image::named("fmtop")->size().height}));
    EXPECT_EQ(pieces[4], panel->labletitle());
    EXPECT_EQ(pieces[5], panel->lable2());
    EXPECT_EQ(pieces[6], panel->lable3());
    EXPECT_EQ(imageOf(7), ui::Image::named("fmbottom"));
    EXPECT_EQ(panel->lable2()->frame(), (gfx::Rect{107, 219, 193, 13}));
    EXPECT_EQ(panel->labletitle()->text(), "直  播");
    EXPECT_TRUE(panel->labletitle()->hidden());
    ASSERT_EQ(owner->asked.size(), 1u);
    EXPECT_EQ((*owner->asked[0]->requestParams())["ch_id"], "4");
}

TEST_F(RadioViewTest, ThreeProgrammesGiveTheirTimesAndTitles) {
    panel->RequestFinish(success({{"体育晚间", "2026-12-30 19:00:00"},
                                  {"青岚杯足球联赛：赤鹰队对云雀队", "2026-12-30 20:00:00"},
                                  {"赛后聊天室", "2026-12-30 21:30:00"}}));
    EXPECT_EQ(lines(), (std::vector<std::string>{"19:00    体育晚间", "20:00    青岚杯足球联赛：赤鹰队对云雀队",
                                                 "21:30    赛后聊天室"}));
    EXPECT_FALSE(panel->labletitle()->hidden());
    ASSERT_TRUE(panel->timer() && panel->timer()->isValid());
    // 5400 seconds are the 90 minutes between the second start, 20:00, and the third, 21:30.
    EXPECT_DOUBLE_EQ(dueIn(*panel->timer()), 5400);

    // A time that cannot be parsed still takes the width of "19:00", so the title stays in its
    // column.
    panel->RequestFinish(success({{"体育晚间", "soon"}, {"青岚杯", "2026-12-30 20:00:00"}, {"赛后", "2026-12-30 21:30:00"}}));
    EXPECT_EQ(panel->lable1()->text(), "         体育晚间") << "five blanks for the time, then four";
    EXPECT_EQ(RadioView::parserdate(std::nullopt), "     ");
}

TEST_F(RadioViewTest, AnyOtherCountShowsTheChannelNameInTheMiddle) {
    // Three programmes come first to fill the outer lines and start the timer; the answer with two
    // must then empty those lines.
    panel->RequestFinish(success({{"体育晚间", "2026-12-30 19:00:00"},
                                  {"青岚杯", "2026-12-30 20:00:00"},
                                  {"赛后聊天室", "2026-12-30 21:30:00"}}));
    panel->RequestFinish(success({{"青岚杯", "2026-12-30 20:00:00"}, {"赛后聊天室", "2026-12-30 21:30:00"}}));
    EXPECT_EQ(lines(), (std::vector<std::string>{"", "晨风体育广播", ""}));
    EXPECT_TRUE(panel->timer()->isValid()) << "the earlier refresh is left as it was";
}

TEST_F(RadioViewTest, FailuresChangeNothingAndAnyAnswerShowsTheCaption) {
    panel->RequestFinish(answer(1, 2, nullptr));
    panel->RequestFinish(answer(2, 2, nullptr));
    EXPECT_TRUE(panel->labletitle()->hidden());
    EXPECT_EQ(lines(), (std::vector<std::string>{"", "", ""}));
    EXPECT_FALSE(panel->timer());

    // Unlike the two answers above, this one reveals the caption, but with no record there is
    // nothing to fill the lines or time a refresh.
    panel->RequestFinish(answer(0, 0, nullptr));
    EXPECT_FALSE(panel->labletitle()->hidden()) << "a success without a record shows the caption";
    EXPECT_EQ(lines(), (std::vector<std::string>{"", "", ""}));
}

TEST_F(RadioViewTest, TheRefreshAsksTheNetworkOnceAndNotAfterDestroyTimer) {
    const std::vector<live::Programme> three = {
        {"a", "2026-12-30 19:00:00"}, {"b", "2026-12-30 20:00:00"}, {"c", "2026-12-30 21:30:00"}};
    panel->RequestFinish(success(three));
    advance(5400);
    ASSERT_EQ(owner->asked.size(), 2u);
    EXPECT_EQ(owner->asked[1]->requestSourceType(), 2);
    EXPECT_EQ((*owner->asked[1]->requestParams())["ch_id"], "4");

    panel->RequestFinish(success(three));
    panel->destroyTimer();
    // A success normally sets the refresh, as the first one did. After destroyTimer it must not,
    // so the count stays at two even when more than 5400 seconds pass.
    panel->RequestFinish(success(three));
    advance(6000);
    EXPECT_EQ(owner->asked.size(), 2u);
}

}  // namespace
