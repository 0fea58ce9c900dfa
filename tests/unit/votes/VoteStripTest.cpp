// The vote strip: marks, pages and placeholders, the turned tiles on screen, the refresh timer and
// failed answers.
#include "VoteFixture.h"

#include "app/live/UIVoteItemVIew.h"
#include "app/live/UIVoteTableViewCell.h"
#include "app/network/DistributeBase.h"
#include "app/service/TivoraDataCenter.h"
#include "app/service/VotedList.h"
#include "app/utility/TivPrompt.h"
#include "sys/Settings.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

using orv::UIVoteTableView;
using orv::VoteEntity;
using votes::makeVote;
using votes::makeVotes;

// Records each vote reported through the delegate, in the order the taps arrive. A test clears the
// list before a tap, so its size afterwards tells whether that tap reached a vote.
class Taps : public orv::VoteViewDelegate {
public:
    std::vector<std::shared_ptr<VoteEntity>> votes;
    void voteButtonClick(std::shared_ptr<VoteEntity> vote) override { votes.push_back(vote); }
};

class VoteStripTest : public votes::VoteTest {
protected:
    // The fixture holds its own reference, so the recorder lives through the whole test however
    // the strip or tile keeps the delegate.
    std::shared_ptr<Taps> taps = std::make_shared<Taps>();
};

TEST_F(VoteStripTest, EndedAndCastVotesShowTheirMarks) {
    // Vote 2 is running and vote 4 has ended. Marking both as cast covers the two ways the mark
    // can replace what the tile would otherwise show.
    orv::VotedList::addVotedId("2");
    orv::VotedList::addVotedId("4");
    auto list = std::make_shared<orv::VotesEntity>();
    std::vector<std::shared_ptr<VoteEntity>> given = {
        makeVote("1", "a", "True", {40, 17}), makeVote("2", "b", "True", {1}),
        makeVote("3", "c", "False", {9}), makeVote("4", "d", "False", {9})};
    list->setVoteList(orv::recordListValue(given));
    auto strip = makeStrip(90);
    strip->updateDataAndUI(list);
    // Vote 1 shows the sum of its choices, 40 + 17 = 57. Vote 4 is both ended and cast, and the
    // cast mark wins.
    const char* expected[] = {"57", "已投", "已结束", "已投"};
    // Four votes fill whole pages whether a page holds one tile or two, so no placeholder joins
    // the list. ASSERT stops the test before the loop would index a shorter one.
    ASSERT_EQ(strip->DataSourceArray().size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(strip->DataSourceArray()[i]->num(), expected[i]) << i;
    strip->destroyTimer();
}

TEST_F(VoteStripTest, PagesHoldOneTileOrTwoAndPlaceholdersFillTheRest) {
    struct Case {
        const shell::ScreenKind* screen;
        int votes, rows, entries, placeholders;
    };
    // On the tall screen the rows are the votes halved and rounded up, with at least one row.
    // Three votes give 2 rows, 4 entries and 4 - 3 = 1 placeholder. The short screen needs a
    // placeholder just for an empty list.
    const Case cases[] = {
        {&shell::kShortRetina, 0, 1, 1, 1}, {&shell::kShortRetina, 1, 1, 1, 0}, {&shell::kShortRetina, 3, 3, 3, 0},
        {&shell::kShortRetina, 4, 4, 4, 0}, {&shell::kTallRetina, 0, 1, 2, 2},  {&shell::kTallRetina, 1, 1, 2, 1},
        {&shell::kTallRetina, 3, 2, 4, 1},  {&shell::kTallRetina, 4, 2, 4, 0},
    };
    for (const auto& c : cases) {
        use(*c.screen);
        auto strip = makeStrip(c.screen == &shell::kTallRetina ? 142 : 90);
        window->addSubview(strip);
        strip->updateDataAndUI(makeVotes(c.votes));
        std::string name = std::string(c.screen->name) + " with " + std::to_string(c.votes);
        EXPECT_EQ(strip->numberOfRowsInSection(0), c.rows) << name;
        ASSERT_EQ(int(strip->DataSourceArray().size()), c.entries) << name;
        int placeholders = 0;
        // An entry without content counts as a placeholder.
        for (const auto& v : strip->DataSourceArray()) placeholders += v->content() ? 0 : 1;
        EXPECT_EQ(placeholders, c.placeholders) << name;
        // The content is one page length per row, so an empty list still has the height of one
        // page.
        EXPECT_EQ(strip->contentSize().height, c.rows * UIVoteTableView::kPageLength) << name;
        strip->destroyTimer();
    }
}

// Window points of a tile's centre: the screen's view starts under the bar, at y 64.
gfx::Point centreOnScreen(const orv::UIVoteItemVIew& tile) {
    // The point starts in the tile's own bounds and is converted through every view above it, so
    // the turn of the strip and its cells is accounted for. The nullptr target stands for the
    // window.
    gfx::Rect b = tile.bounds();
    return tile.convertPoint({b.width() / 2, b.height() / 2}, nullptr);
}

TEST_F(VoteStripTest, TilesStandUprightOnTheBandAndTapsReachTheirVotes) {
    for (const auto* screen : {&shell::kShortRetina, &shell::kTallRetina}) {
        use(*screen);
        bool tall = screen == &shell::kTallRetina;
        double h = tall ? 142 : 90;
        auto view = std::make_shared<ui::View>(gfx::Rect{0, 64, 320, tall ? 504.0 : 416.0});
        window->addSubview(view);
        auto strip = makeStrip(h);
        strip->setMVoteViewDelegate(taps);
        view->addSubview(strip);
        EXPECT_EQ(strip->frame(), (gfx::Rect{14, 180, 320, h})) << screen->name;

        // One vote: the first page shows it (and on the tall screen a placeholder under it).
        strip->updateDataAndUI(makeVotes(1));
        auto cell = std::dynamic_pointer_cast<orv::UIVoteTableViewCell>(strip->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(cell) << screen->name;
        EXPECT_NEAR(cell->bounds().width(), 274, 1e-9);
        EXPECT_NEAR(cell->bounds().height(), h, 1e-9);
        gfx::Point first = centreOnScreen(*cell->mUIVoteItemVIew());
        // The tile is 257 wide and starts at the strip's left edge, 14, so its centre lies at
        // 142.5.
        EXPECT_NEAR(first.x, 14 + 257 / 2.0, 0.01) << screen->name;
        // Bar 64, strip 180, tile top 15 and half the tile's height of 66 add up to 292.
        EXPECT_NEAR(first.y, 64 + 180 + 15 + 33, 0.01) << screen->name;
        taps->votes.clear();
        tap(first);
        ASSERT_EQ(taps->votes.size(), 1u) << screen->name;
        EXPECT_EQ(taps->votes[0]->vid(), "101");
        if (tall) {
            ASSERT_TRUE(cell->mUIVoteItemVIew1());
            gfx::Point second = centreOnScreen(*cell->mUIVoteItemVIew1());
            // The second tile starts at 81 = 15 + 66, directly under the first, which puts its
            // centre at 358.
            EXPECT_NEAR(second.y, 64 + 180 + 81 + 33, 0.01);
            tap(second);   // the placeholder
            // The count stays at the one tap from the first tile: a placeholder reports nothing.
            EXPECT_EQ(taps->votes.size(), 1u);
        }

        // Four votes: the tile of each page, once the strip moved that page under the finger.
        strip->updateDataAndUI(makeVotes(4));
        int pages = tall ? 2 : 4;
        taps->votes.clear();
        for (int page = 0; page < pages; ++page) {
            // The cell is fetched after the move, so the converted point belongs to the page now
            // lying in the band.
            strip->setContentOffset({0, page * UIVoteTableView::kPageLength});
            auto shown = std::dynamic_pointer_cast<orv::UIVoteTableViewCell>(strip->cellForRowAtIndexPath({0, page}));
            ASSERT_TRUE(shown);
            tap(centreOnScreen(*shown->mUIVoteItemVIew()));
            // Upper tile before lower tile keeps the taps in list order, which the check for ids
            // 101 to 104 depends on.
            if (tall) tap(centreOnScreen(*shown->mUIVoteItemVIew1()));
        }
        ASSERT_EQ(taps->votes.size(), 4u) << screen->name;
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(taps->votes[i]->vid(), std::to_string(101 + i)) << screen->name;
        strip->destroyTimer();
    }
}

TEST_F(VoteStripTest, ATileFollowsTheVoteItShowsWhenReused) {
    auto tile = orv::UIVoteItemVIew::initWithFrame({0, 15, 257, 66});
    tile->setDelegate(taps);
    window->addSubview(tile);
    auto vote = makeVote("7", "谁会赢？", "True", {5});
    auto placeholder = std::make_shared<VoteEntity>();
    // Checks every part that differs between a vote and a placeholder, then taps at y 48, the
    // middle of a tile spanning 15 to 81.
    auto looksLike = [&](bool real, const char* when) {
        EXPECT_EQ(tile->UIImageViewLine()->hidden(), !real) << when;
        EXPECT_EQ(tile->UIImageViewAvatar()->hidden(), !real) << when;
        EXPECT_EQ(tile->backGroundView()->backgroundImageForState(ui::StateNormal),
                  ui::Image::named(real ? "vote_item5" : "vote_item_default5"))
            << when;
        EXPECT_EQ(tile->LabelName()->text(), real ? "谁会赢？" : "") << when;
        EXPECT_EQ(tile->LableVoteNum()->text(), real ? "5" : "") << when;
        taps->votes.clear();
        tap({100, 48});
        EXPECT_EQ(taps->votes.size(), real ? 1u : 0u) << when;
    };
    // The sequence goes through both changes, so anything left over from the previous entry shows
    // up in one of the later checks.
    tile->loadView(placeholder);
    looksLike(false, "placeholder");
    tile->loadView(vote);
    looksLike(true, "vote after the placeholder");
    tile->loadView(placeholder);
    looksLike(false, "placeholder again");
}

TEST_F(VoteStripTest, TheRefreshTickAsksOnlyOnceAChannelIsKnown) {
    testsupport::SilentServer server;
    sys::Settings::shared().set("rest-host", server.base());
    auto strip = makeStrip(90);
    // A full period passes with no channel set, and the tick must not even create the distributor.
    advance(UIVoteTableView::kRefreshSeconds);
    EXPECT_FALSE(strip->dataDistribute());

    strip->loadDataAndChannel(0, std::string("1"));   // the cache only: no file, a failure at once
    ASSERT_TRUE(strip->dataDistribute());
    // Nothing is pending after the cache load, so the request counted below can come from the tick
    // alone.
    EXPECT_TRUE(strip->dataDistribute()->requestIDDir().empty());
    EXPECT_EQ(strip->mchid(), "1");
    advance(UIVoteTableView::kRefreshSeconds);
    EXPECT_EQ(strip->dataDistribute()->requestIDDir().count(orv::TivoraDataCenter::kVotes), 1u);

    strip->destroyTimer();
    EXPECT_FALSE(strip->voteTimer());
}

TEST_F(VoteStripTest, FailedAndCancelledAnswersLeaveTheTilesAndShowNothing) {
    auto strip = makeStrip(90);
    window->addSubview(strip);
    strip->updateDataAndUI(makeVotes(3));
    // A copy of the list of pointers: the comparison below demands the same vote objects, not just
    // equal ones.
    auto before = strip->DataSourceArray();
    for (int state : {orv::RequestEntity::kStateFailure, orv::RequestEntity::kStateCancelled}) {
        strip->RequestFinish(votes::answer(orv::TivoraDataCenter::kVotes, state));
        EXPECT_EQ(strip->DataSourceArray(), before) << state;
        EXPECT_FALSE(orv::TivPrompt::sharedInstance()->modeAlert()) << state;
    }
    // A success replaces them.
    strip->RequestFinish(votes::answer(orv::TivoraDataCenter::kVotes, orv::RequestEntity::kStateSuccess, makeVotes(1)));
    // The three votes before had filled four entries, so the drop to two proves that the answer
    // was taken in.
    EXPECT_EQ(strip->DataSourceArray().size(), 2u);   // tall: the vote and a placeholder
    strip->destroyTimer();
}

}  // namespace
