// The comment area over the vote strip on a stand-in live screen: expanding and shrinking by
// drags, paging the strip by swipes, and the vote pop-up's mask.
#include "VoteFixture.h"

#include "app/live/UILayerTableView.h"
#include "app/live/UILayerTableViewCell.h"
#include "app/live/UILayerView.h"
#include "app/live/UIVoteItemVIew.h"
#include "app/live/UIVoteTableViewCell.h"
#include "app/network/DistributeBase.h"
#include "app/service/TivoraDataCenter.h"
#include "sys/Settings.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/PanGestureRecognizer.h"

namespace {

using gfx::Rect;
using orv::UIVoteTableView;

// Drives the glue between comment list, drag handle, input bar and vote strip, and checks the
// frames, hidden flags and scroll offsets that result. The tests share the host member: build()
// lays a new screen out on a window of the wanted size, and the views are then reached through it.
// Some tests call hiddenBottom directly, others go through drag() or tap(), which also let the
// clock run on so that movements are over before the checks. The last two open the pop-up, close
// it or vote in it, and look at what the strip's tile shows afterwards.
class CommentAreaGlueTest : public votes::VoteTest {
protected:
    // The order matters: the old host goes first, stopping its strip's timer in its destructor,
    // then use() swaps the window, and only then is the new host laid out, because it takes its
    // sizes from the screen current at that moment.
    void build(const shell::ScreenKind& kind) {
        host.reset();
        use(kind);
        host = std::make_unique<votes::Host>(*window);
    }
    // Window points of a point in the screen's view.
    static gfx::Point inWindow(double x, double y) { return {x, 64 + y}; }
    std::unique_ptr<votes::Host> host;
};

// In the normal state the list starts at 180 + band + 23, so at 293 with a band of 90 and at 345
// with one of 142. Expanded, it starts at 180 + 23 = 203, as if the band had no height. The handle
// sits 23 points above the list in both states.
TEST_F(CommentAreaGlueTest, ExpandingAndShrinkingMoveTheListAndTheHandleByTheStrip) {
    struct Case {
        const shell::ScreenKind* screen;
        Rect normal, expanded, back;
        double handle, handleUp;
    };
    // The shrunk list does not get its first height back: it is 45 points, the input bar's height,
    // shorter than the expanded one (167 - 45 = 122, 255 - 45 = 210).
    const Case cases[] = {
        {&shell::kShortRetina, {0, 293, 320, 167}, {0, 203, 320, 167}, {0, 293, 320, 122}, 270, 180},
        {&shell::kTallRetina, {0, 345, 320, 203}, {0, 203, 320, 255}, {0, 345, 320, 210}, 322, 180},
    };
    for (const auto& c : cases) {
        build(*c.screen);
        auto& h = *host;
        EXPECT_EQ(h.list->frame(), c.normal) << c.screen->name;
        h.glue->hiddenBottom(false);
        EXPECT_EQ(h.list->frame(), c.expanded) << c.screen->name;
        EXPECT_EQ(h.dragview->frame().y(), c.handleUp);
        EXPECT_FALSE(h.toolBar->hidden());
        EXPECT_TRUE(h.strip->hidden());
        advance(1);   // past the 0.3-second animation
        h.glue->hiddenBottom(true);
        EXPECT_EQ(h.list->frame(), c.back) << c.screen->name;
        EXPECT_EQ(h.dragview->frame().y(), c.handle);
        EXPECT_TRUE(h.toolBar->hidden());
        EXPECT_FALSE(h.strip->hidden());
        // This expansion starts from a height of 122 or 210 instead of 167 or 203 and has to end
        // in the same frame, so changes of size must not add up from round to round.
        h.glue->hiddenBottom(false);
        EXPECT_EQ(h.list->frame(), c.expanded) << "second expansion on " << c.screen->name;
    }
    // A radio channel's screen keeps its (removed) strip as it is.
    auto& h = *host;
    // The sixth value is false here and true in the host's own glue. With it false,
    // hiddenBottom(true) leaves the strip hidden, where the same call in the loop above showed it.
    auto radio = orv::CommentAreaGlue::create({h.view, h.dragview, h.list, h.toolBar, h.strip, false, 180});
    h.strip->setHidden(true);
    radio->hiddenBottom(true);
    EXPECT_TRUE(h.strip->hidden());
}

// Two of the twelve combinations move anything: up on the list while the bar is hidden, and down
// on the handle while it is shown. The same drags in the opposite state do nothing.
TEST_F(CommentAreaGlueTest, OnlyAnUpwardDragOnTheListOrADownwardOneOnTheHandleMovesTheArea) {
    enum Outcome { Nothing, Expand, Shrink };
    struct Case {
        const char* where;   // "list", "handle" or "other"
        double dy;           // 0: sideways
        bool barShown;
        Outcome outcome;
    };
    const Case cases[] = {
        {"list", -60, false, Expand}, {"list", 60, false, Nothing},   {"list", 0, false, Nothing},
        {"list", -60, true, Nothing}, {"list", 60, true, Nothing},    {"handle", 60, true, Shrink},
        {"handle", -60, true, Nothing}, {"handle", 0, true, Nothing}, {"handle", 60, false, Nothing},
        {"handle", -60, false, Nothing}, {"other", -60, false, Nothing}, {"other", 60, true, Nothing},
    };
    for (const auto& c : cases) {
        build(shell::kShortRetina);
        auto& h = *host;
        auto other = std::make_shared<ui::View>(Rect{0, 0, 320, 150});
        // Covers y 0 to 150, above the strip at 180, and sends its pans to the same handler, which
        // therefore has to tell where a pan comes from. The glue is captured weakly, so the
        // recognizer does not keep it alive.
        other->addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>(
            [g = std::weak_ptr(h.glue)](ui::GestureRecognizer& r) { g.lock()->panGestureRecognizer(r); }));
        h.view->addSubview(other);
        if (c.barShown) {
            h.glue->hiddenBottom(false);
            // A drag that expands the list also detaches panGes, as the Expand case checks.
            // hiddenBottom was called directly here, so the test detaches it by hand to start from
            // the same state.
            h.list->removeGestureRecognizer(h.glue->panGes().get());
            advance(1);
        }
        // Read after the set-up, so the starting point follows the list: 80 points into it is y
        // 373 when normal and 283 when expanded. The handle is touched 11 points down, about the
        // middle of the 23 between its top and the list's.
        Rect before = h.list->frame();
        bool attached = h.panGesAttached();
        gfx::Point from = std::string(c.where) == "list" ? inWindow(160, before.y() + 80)
                          : std::string(c.where) == "handle" ? inWindow(160, h.dragview->frame().y() + 11)
                                                             : inWindow(160, 100);
        if (c.dy == 0) drag(from, {from.x + 100, from.y});
        else drag(from, {from.x, from.y + c.dy});
        std::string name = std::string(c.where) + " " + std::to_string(int(c.dy)) + (c.barShown ? " shown" : " hidden");
        switch (c.outcome) {
        case Expand:
            EXPECT_EQ(h.list->frame(), (Rect{0, 203, 320, 167})) << name;
            EXPECT_FALSE(h.toolBar->hidden()) << name;
            EXPECT_FALSE(h.panGesAttached()) << name;
            break;
        case Shrink:
            EXPECT_EQ(h.list->frame(), (Rect{0, 293, 320, 122})) << name;
            EXPECT_TRUE(h.toolBar->hidden()) << name;
            EXPECT_TRUE(h.panGesAttached()) << name;
            break;
        case Nothing:
            EXPECT_EQ(h.list->frame(), before) << name;
            EXPECT_EQ(h.toolBar->hidden(), !c.barShown) << name;
            EXPECT_EQ(h.panGesAttached(), attached) << name;
            break;
        }
    }
}

TEST_F(CommentAreaGlueTest, TheListMovesAsAWholeWhileNormalAndScrollsOnceExpanded) {
    build(shell::kShortRetina);
    auto& h = *host;
    drag(inWindow(160, 400), inWindow(160, 330));
    EXPECT_EQ(h.list->contentOffset().y, 0);
    EXPECT_FALSE(h.toolBar->hidden());
    // Expanded: the same drag scrolls the comments.
    drag(inWindow(160, 340), inWindow(160, 250));
    // The drag covers 90 points; the check asks for more than 50 and not for an exact offset.
    EXPECT_GT(h.list->contentOffset().y, 50);
    EXPECT_EQ(h.list->frame(), (Rect{0, 203, 320, 167}));
}

// A page is 274 points. The strip is a turned table, so a sideways swipe changes its vertical
// offset: to the left adds a page, to the right takes one off.
TEST_F(CommentAreaGlueTest, SwipesPageTheStripOneRowAtATime) {
    struct Case {
        const shell::ScreenKind* screen;
        int votes;      // -1: the strip never got a list
        double start;   // content offset before the swipe
        double dx;      // 0: a swipe straight down
        double target;  // -1: the strip stays
    };
    // Three votes allow the offsets 0, 274 and 548 on the short screen but end at 274 on the tall
    // one. From 100, which is no multiple of 274, a swipe changes nothing.
    const Case cases[] = {
        {&shell::kShortRetina, 3, 0, 0, -1},     {&shell::kShortRetina, 3, 0, -150, 274},
        {&shell::kShortRetina, 3, 274, 150, 0},  {&shell::kShortRetina, 3, 548, -150, -1},
        {&shell::kShortRetina, 3, 274, -150, 548}, {&shell::kTallRetina, 3, 0, -150, 274},
        {&shell::kTallRetina, 3, 274, -150, -1}, {&shell::kTallRetina, 4, 0, 150, -1},
        {&shell::kShortRetina, 0, 0, -150, -1},  {&shell::kShortRetina, -1, 0, -150, -1},
        {&shell::kShortRetina, 3, 100, -150, -1},
    };
    for (const auto& c : cases) {
        build(*c.screen);
        auto& h = *host;
        if (c.votes >= 0) h.strip->updateDataAndUI(votes::makeVotes(c.votes));
        h.strip->setContentOffset({0, c.start});
        // The middle of the band. On the short screen that is 180 + 45 = 225, so the downward
        // swipe from 185 to 265 stays inside the band's 180 to 270.
        double y = 180 + h.strip->frame().height() / 2;
        gfx::Point from = inWindow(250, y);
        if (c.dx == 0) drag(inWindow(200, y - 40), inWindow(200, y + 40));
        else drag(c.dx < 0 ? from : inWindow(70, y), c.dx < 0 ? inWindow(250 + c.dx, y) : inWindow(70 + c.dx, y));
        std::string name = std::string(c.screen->name) + " votes " + std::to_string(c.votes) + " from " +
                           std::to_string(int(c.start)) + " dx " + std::to_string(int(c.dx));
        EXPECT_EQ(h.strip->contentOffset().y, c.target < 0 ? c.start : c.target) << name;
    }
}

// The touches go straight to the dispatcher with time stamps spanning 0.02 seconds, where drag()
// would span 0.31. Ending at 274 means that the first movement reached its goal and the swipe
// added no page.
TEST_F(CommentAreaGlueTest, ASwipeWhileTheStripIsOnItsWayIsIgnored) {
    build(shell::kShortRetina);
    auto& h = *host;
    h.strip->updateDataAndUI(votes::makeVotes(4));
    h.strip->setContentOffset({0, 274}, true);
    advance(0.1);
    double y = 64 + 180 + 45;
    // The pan's own steps take about as long again; the offset is still between pages at its end.
    double t = clock->now();
    dispatcher->touchDown(1, {250, y}, t);
    dispatcher->touchMoved(1, {150, y}, t + 0.01);
    dispatcher->touchUp(1, {100, y}, t + 0.02);
    advance(1);
    EXPECT_EQ(h.strip->contentOffset().y, 274);
}

TEST_F(CommentAreaGlueTest, TheMaskCoversTheWindowAndClosingLeavesTheStripAsItWas) {
    build(shell::kTallRetina);
    auto& h = *host;
    auto list = votes::makeVotes(2);
    h.strip->updateDataAndUI(list);
    // Looks the cell up anew at each call, so the text read belongs to the cell the strip holds at
    // that time.
    auto tile = [&] {
        auto cell = std::dynamic_pointer_cast<orv::UIVoteTableViewCell>(h.strip->cellForRowAtIndexPath({0, 0}));
        return cell->mUIVoteItemVIew();
    };
    for (bool byMask : {true, false}) {
        tap(tile()->convertPoint({100, 33}, nullptr));
        auto mask = h.glue->mVoteChoiceUIView();
        ASSERT_TRUE(mask);
        EXPECT_EQ(mask->superview(), window.get());
        EXPECT_EQ(mask->frame(), (Rect{0, 0, 320, 568}));
        EXPECT_EQ(mask->backgroundColor(), gfx::Color::black());
        EXPECT_EQ(mask->alpha(), 0.7);
        EXPECT_EQ(mask->tag(), 10000);
        auto popup = h.glue->mUILayerTableView();
        EXPECT_EQ(popup->superview(), window.get());
        EXPECT_EQ(popup->center(), (gfx::Point{160, 284}));
        // Compares pointers: the pop-up works on the strip's own record, not on a copy.
        EXPECT_EQ(popup->mVoteEntity(), list->voteList()[0]);

        // The shared record changes while the pop-up is open. A reload on closing would bring the
        // new text to the tile; the old "5", the sum of the counts 3 and 2, shows that there was
        // none. The text is put back for the second round.
        list->voteList()[0]->setNum(std::string("changed"));
        if (byMask) tap({160, 20});
        else popup->sectionView()->closeButton()->sendActionsForControlEvents(ui::TouchUpInside);
        EXPECT_FALSE(mask->superview());
        EXPECT_FALSE(popup->superview());
        EXPECT_EQ(tile()->LableVoteNum()->text(), "5") << "closing reloads nothing";
        list->voteList()[0]->setNum(std::string("5"));
    }
}

// A successful answer leads to the "KReloadVote" post, which the host observes and passes to the
// glue's RelodVote. Sign-in has to come before the tap, since a signed-out tap starts no request
// and leaves dataDistribute() null.
TEST_F(CommentAreaGlueTest, AVoteReloadsTheStripAndTheTileReadsVoted) {
    testsupport::SilentServer server;
    sys::Settings::shared().set("rest-host", server.base());
    votes::signInAsDemoUser();
    build(shell::kShortRetina);
    auto& h = *host;
    h.strip->updateDataAndUI(votes::makeVotes(1));
    h.glue->voteButtonClick(h.strip->DataSourceArray()[0]);
    auto cell = std::dynamic_pointer_cast<orv::UILayerTableViewCell>(h.glue->mUILayerTableView()->cellForRowAtIndexPath({0, 0}));
    cell->voteChoiceButton()->sendActionsForControlEvents(ui::TouchUpInside);
    cell->dataDistribute()->RequestFinish(votes::answer(orv::TivoraDataCenter::kVoteSubmit, orv::RequestEntity::kStateSuccess));
    // Fetched only after the answer, so that it is the reloaded cell that is read.
    auto page = std::dynamic_pointer_cast<orv::UIVoteTableViewCell>(h.strip->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(page->mUIVoteItemVIew()->LableVoteNum()->text(), "已投");
}

}  // namespace
