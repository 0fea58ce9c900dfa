#include "LiveFixture.h"
#include "app/live/CoverView.h"
#include "app/live/CoverViewDelegate.h"
#include "sys/Timer.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

using namespace orv;

namespace {

class Screen : public CoverViewDelegate {
public:
    void coverPlayButtonClick(std::shared_ptr<ChannelItemEntity> item) override { taps.push_back(item); }
    void requestFailed() override { ++failed; }
    void requestFinish(std::shared_ptr<ChannelItemEntity> item) override { finished.push_back(item); }
    std::vector<std::shared_ptr<ChannelItemEntity>> taps, finished;
    int failed = 0;
};

class CoverViewTest : public live::LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        fresh();
    }
    // A new cover, screen and owner, with the cover's first load asked.
    void fresh() {
        owner = std::make_shared<live::RecordingDistribute>();
        screen = std::make_shared<Screen>();
        cover = CoverView::init();
        cover->setDataDistribute(owner);
        cover->setMCoverViewDelegate(screen);
        cover->loadData(0, channel("1", "青岚体育一台"));
    }
    bool pending() const { return cover->timer() && cover->timer()->isValid(); }

    std::shared_ptr<live::RecordingDistribute> owner = std::make_shared<live::RecordingDistribute>();
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
    std::shared_ptr<CoverView> cover;
};

TEST_F(CoverViewTest, LaysOutTheBackdropThePlayButtonAndTheTitleBar) {
    EXPECT_EQ(cover->frame(), (gfx::Rect{0, 0, 320, 180}));
    auto button = cover->playButton();
    EXPECT_EQ(button->center(), (gfx::Point{160, 70}));
    EXPECT_EQ(button->frame().size, ui::Image::named("play_default")->size());
    EXPECT_TRUE(button->exclusiveTouch());
    EXPECT_TRUE(button->showsTouchWhenHighlighted());
    EXPECT_EQ(button->imageForState(ui::StateHighlighted), ui::Image::named("play_select"));
    EXPECT_EQ(cover->backGroundView()->frame(), (gfx::Rect{0, 125, 320, 55}));
    auto title = cover->titleLable();
    EXPECT_EQ(title->frame(), (gfx::Rect{11, 0, 309, 55}));
    EXPECT_DOUBLE_EQ(title->alpha(), 0.9);
    EXPECT_EQ(title->superview(), cover->backGroundView().get());

    // Made only once: a second pass leaves the same pieces.
    auto before = cover->playButton();
    cover->createControlButtons();
    EXPECT_EQ(cover->playButton(), before);
    EXPECT_EQ(cover->subviews().size(), 1u);
}

TEST_F(CoverViewTest, AskForTheChannelsProgrammesWithItsId) {
    ASSERT_EQ(owner->asked.size(), 1u);
    auto& request = *owner->asked[0];
    EXPECT_EQ(request.requestType(), 4u);
    EXPECT_EQ(request.requestSourceType(), 0);
    EXPECT_EQ((*request.requestParams())["ch_id"], "1");
    EXPECT_EQ(request.requestDelegate().lock().get(), static_cast<RequestDelegate*>(cover.get()));

    cover->loadData(2, nullptr);
    EXPECT_FALSE(owner->asked[1]->requestParams()->count("ch_id")) << "without a channel, no ch_id";
}

TEST_F(CoverViewTest, TheAnswersProgrammeCountSetsTitleRefreshAndTellsTheScreen) {
    struct Case {
        const char* name;
        std::vector<live::Programme> programmes;
        bool record;
        const char* title;
        double refresh;   // 0: none pending
    };
    const Case cases[] = {
        {"no record", {}, false, "", 0},
        {"one", {{"晨练时光", "2026-12-30 06:00:00"}}, true, "青岚体育一台--正在直播", 0},
        {"two", {{"赤鹰队对云雀队", "2026-12-30 20:00:00"}, {"赛后聊天室", "2026-12-30 21:30:00"}}, true, "赤鹰队对云雀队", 5400},
        {"three",
         {{"a", "2026-12-30 19:00:00"}, {"b", "2026-12-30 20:00:00"}, {"c", "2026-12-30 21:30:00"}},
         true,
         "青岚体育一台--正在直播",
         0},
    };
    for (const auto& c : cases) {
        fresh();
        cover->RequestFinish(c.record ? success(c.programmes) : answer(0, 2, nullptr));
        EXPECT_EQ(cover->titleLable()->text(), c.title) << c.name;
        EXPECT_EQ(pending(), c.refresh > 0) << c.name;
        if (c.refresh > 0) {
            EXPECT_DOUBLE_EQ(dueIn(*cover->timer()), c.refresh) << c.name;
        }
        EXPECT_EQ(screen->finished.size(), c.record ? 1u : 0u) << c.name;
        if (c.record) {
            EXPECT_EQ(screen->finished[0], cover->mChannelItemEntity()) << c.name;
        }
        EXPECT_EQ(screen->failed, 0) << c.name;
    }
}

TEST_F(CoverViewTest, OnlyAFailureThatCouldUseTheNetworkReachesTheScreen) {
    struct Case {
        int state, source, failed;
    };
    const Case cases[] = {{1, 0, 0}, {1, 1, 1}, {1, 2, 1}, {2, 2, 0}, {2, 0, 0}};
    for (const auto& c : cases) {
        fresh();
        cover->titleLable()->setText("前一个标题");
        cover->RequestFinish(answer(c.state, c.source, nullptr));
        EXPECT_EQ(screen->failed, c.failed) << c.state << "/" << c.source;
        EXPECT_TRUE(screen->finished.empty());
        EXPECT_EQ(cover->titleLable()->text(), "前一个标题") << "a failure changes nothing on the cover";
        EXPECT_FALSE(pending());
    }
}

TEST_F(CoverViewTest, CacheThenNetworkAnswerLeaveOneRefreshThatAsksTheNetworkOnce) {
    const std::vector<live::Programme> two = {{"赤鹰队对云雀队", "2026-12-30 20:00:00"}, {"赛后聊天室", "2026-12-30 21:30:00"}};
    cover->RequestFinish(success(two, 0));
    auto first = cover->timer();
    advance(1000);
    cover->RequestFinish(success(two, 2));
    EXPECT_FALSE(first->isValid()) << "the new answer stopped the earlier refresh";
    ASSERT_TRUE(pending());
    owner->asked.clear();
    advance(5399);
    EXPECT_TRUE(owner->asked.empty()) << "counted from the later answer, with the wall clock fixed";
    advance(1);
    ASSERT_EQ(owner->asked.size(), 1u);
    EXPECT_EQ(owner->asked[0]->requestType(), 4u);
    EXPECT_EQ(owner->asked[0]->requestSourceType(), 2);
    EXPECT_EQ((*owner->asked[0]->requestParams())["ch_id"], "1");
    EXPECT_FALSE(pending());
    advance(20000);
    EXPECT_EQ(owner->asked.size(), 1u) << "one refresh, until the next answer arms another";
}

TEST_F(CoverViewTest, AfterDestroyTimerNothingReachesTheScreenAndNothingRefreshes) {
    const std::vector<live::Programme> two = {{"赤鹰队对云雀队", "2026-12-30 20:00:00"}, {"赛后聊天室", "2026-12-30 21:30:00"}};
    cover->RequestFinish(success(two));
    screen->finished.clear();
    owner->asked.clear();
    cover->destroyTimer();
    EXPECT_FALSE(pending());
    cover->RequestFinish(success(two));   // an answer that was still on its way
    cover->RequestFinish(answer(1, 2, nullptr));
    cover->playButton()->sendActionsForControlEvents(ui::TouchUpInside);
    advance(6000);
    EXPECT_TRUE(screen->finished.empty());
    EXPECT_EQ(screen->failed, 0);
    EXPECT_TRUE(screen->taps.empty());
    EXPECT_TRUE(owner->asked.empty());
}

TEST_F(CoverViewTest, APlayTapSendsTheLastAnswerOrNoneBeforeAny) {
    cover->playButton()->sendActionsForControlEvents(ui::TouchUpInside);
    ASSERT_EQ(screen->taps.size(), 1u);
    EXPECT_EQ(screen->taps[0], nullptr);
    EXPECT_EQ(owner->asked.size(), 1u) << "a tap asks for nothing";
    cover->RequestFinish(success({{"体育晚间", "2026-12-30 18:00:00"}, {"青岚杯", "2026-12-30 19:30:00"}}));
    cover->playButton()->sendActionsForControlEvents(ui::TouchUpInside);
    ASSERT_EQ(screen->taps.size(), 2u);
    EXPECT_EQ(screen->taps[1], cover->mChannelItemEntity());
    EXPECT_NE(screen->taps[1], nullptr);
}

}  // namespace
