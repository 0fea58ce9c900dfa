// Votes against the demo service over HTTP: the strip of channel 1 and channel 3, a vote through
// the pop-up counted once, and votes the service refuses.
#include <httplib.h>

#include "Service.h"
#include "app/live/CommentAreaGlue.h"
#include "app/live/UILayerTableView.h"
#include "app/live/UILayerTableViewCell.h"
#include "app/live/UIVoteItemVIew.h"
#include "app/live/UIVoteTableViewCell.h"
#include "app/service/VotedList.h"
#include "app/utility/ModelessAlert.h"
#include "app/utility/TivPrompt.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "sys/UserDefaults.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/EventDispatcher.h"
#include "ui/Label.h"
#include "unit/votes/VoteFixture.h"

namespace {

using orv::VoteEntity;

// The application's side is the strip and the pop-up glue inside `host`, touched through
// `dispatcher`. The `client` is a separate connection to the same service, so counts and logs are
// read without going through the code under test.
class VotesOverHttp : public ::testing::Test {
protected:
    void SetUp() override {
        auto error = service.start();
        ASSERT_FALSE(error) << *error;
        sys::Settings::shared().set("rest-host", service.restBase());
        ui::Application::shared().reset();
        // The window comes first because the dispatcher and the host are both built on it; the
        // client needs the port of the started service.
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        window->makeKeyAndVisible();
        dispatcher = std::make_unique<ui::EventDispatcher>(window);
        host = std::make_unique<votes::Host>(*window);
        client = std::make_unique<httplib::Client>("127.0.0.1", service.port());
    }
    // Releases the host while the window, the dispatcher and the service still exist. This also
    // runs after a failed SetUp, where the pointer is still null and the reset does nothing.
    void TearDown() override { host.reset(); }

    static bool runUntil(const std::function<bool()>& pred, double seconds = 10) {
        return sys::RunLoop::main().runUntil(pred, seconds);
    }
    // A blocking request made outside the application. A missing response and a body that does not
    // parse both come back as JSON null; the HTTP status is not looked at.
    sys::Json getJson(const std::string& path) {
        auto res = client->Get(path.c_str());
        if (!res) return nullptr;
        return sys::parseJson(res->body).value_or(nullptr);
    }
    // The service's count of one choice.
    int served(const std::string& choice) {
        // Fetches channel 1's list anew on every call, so the number is the service's current one.
        // Counts arrive as strings and are converted; -1 means that the choice is not in the list.
        auto answer = getJson("/rest/vote/voting/?cli=iphone&ver=1.0.2&jk=0&ch_id=1");
        for (auto& vote : answer["data"]["content"])
            for (auto& item : vote["voteitem"])
                if (item["id"] == choice) return std::stoi(item["num"].get<std::string>());
        return -1;
    }
    size_t loggedVotes() { return getJson("/demo/log?kind=vote")["data"].size(); }
    // Takes window coordinates. Going through the dispatcher lets it find the view under the
    // point, as it would for a finger.
    void tap(gfx::Point p) {
        dispatcher->touchDown(1, p);
        dispatcher->touchUp(1, p);
    }
    // Placeholders carry no content and are left out, so loaded(0) holds for a list made up of
    // placeholders as well as for an empty one.
    bool loaded(size_t votes) {
        auto& list = host->strip->DataSourceArray();
        size_t real = 0;
        for (auto& v : list) real += v->content() ? 1 : 0;
        return real == votes;
    }
    std::shared_ptr<VoteEntity> shown(const std::string& vid) {
        for (auto& v : host->strip->DataSourceArray())
            if (v->vid() == vid) return v;
        return nullptr;
    }
    // Searches the visible pages only, each with up to two tiles, either of which may be missing
    // or have no vote. Null therefore also means that the vote is not on screen at the moment.
    std::shared_ptr<orv::UIVoteItemVIew> tileOf(const std::string& vid) {
        for (auto& cell : host->strip->visibleCells()) {
            auto page = std::dynamic_pointer_cast<orv::UIVoteTableViewCell>(cell);
            for (auto& tile : {page->mUIVoteItemVIew(), page->mUIVoteItemVIew1()})
                if (tile && tile->mVoteEntity() && tile->mVoteEntity()->vid() == vid) return tile;
        }
        return nullptr;
    }
    // Opens vote 101 from its tile and taps its first choice.
    std::shared_ptr<orv::UILayerTableViewCell> voteForTheFirstChoice() {
        auto tile = tileOf("101");
        if (!tile) return nullptr;
        tap(tile->convertPoint({100, 33}, nullptr));
        auto popup = host->glue->mUILayerTableView();
        // A pop-up that already shows results is no longer open for voting, so this counts as a
        // failure to vote.
        if (!popup || popup->showResult()) return nullptr;
        auto cell = std::dynamic_pointer_cast<orv::UILayerTableViewCell>(popup->cellForRowAtIndexPath({0, 0}));
        if (cell) tap(cell->voteChoiceButton()->convertPoint({100, 20}, nullptr));
        return cell;
    }
    static std::string toast() {
        auto alert = orv::TivPrompt::sharedInstance()->modeAlert();
        // The prompt may keep its alert after taking it off the screen, so only one with a
        // superview counts as showing.
        return alert && alert->superview() ? alert->textView()->text() : "";
    }

    demo::Service service;
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<ui::EventDispatcher> dispatcher;
    std::unique_ptr<votes::Host> host;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(VotesOverHttp, AVoteThroughThePopUpIsCountedOnceAndTheTileReadsVoted) {
    votes::signInAsDemoUser();
    host->strip->loadDataAndChannel(2, std::string("1"));
    ASSERT_TRUE(runUntil([&] { return loaded(4); }));
    EXPECT_EQ(shown("103")->num(), "已结束");
    EXPECT_EQ(host->strip->numberOfRowsInSection(0), 2);   // four votes, two a page
    ASSERT_TRUE(tileOf("103"));
    EXPECT_EQ(tileOf("103")->LableVoteNum()->text(), "已结束");

    // The starting count is read from the service, so the test depends on the difference of one
    // and not on the demo data's numbers.
    int before = served("1011");
    auto cell = voteForTheFirstChoice();
    ASSERT_TRUE(cell);
    auto popup = host->glue->mUILayerTableView();
    ASSERT_TRUE(runUntil([&] { return popup->showResult(); }));
    EXPECT_EQ(served("1011"), before + 1);
    auto log = getJson("/demo/log?kind=vote")["data"];
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["query"]["voteitemid"], "1011");
    EXPECT_EQ(log[0]["query"]["uid"], "10001");
    // The application's own copy of the count must have moved too: if the service held 12 before,
    // the entity now reads "13".
    EXPECT_EQ(shown("101")->user_votes()[0]->num(), std::to_string(before + 1));
    EXPECT_EQ(orv::VotedList::votedIds(), std::vector<std::string>{"101"});
    EXPECT_EQ(tileOf("101")->LableVoteNum()->text(), "已投");
}

TEST_F(VotesOverHttp, VotesTheServiceRefusesShowTheToastAndCountNothing) {
    votes::signInAsDemoUser();
    host->strip->loadDataAndChannel(2, std::string("1"));
    ASSERT_TRUE(runUntil([&] { return loaded(4); }));
    // Refused by a broken answer, by an envelope that says no, and as a second vote of the same
    // user from a device that does not remember the first.
    const char* bodies[] = {"html-error", R"({"return":"False"})", nullptr};
    // Null stands for the second-vote round. It comes last because its direct vote stays with the
    // service, while the earlier rounds need a user who has not voted. An armed fault is spent on
    // one report, which is why that direct vote can be answered with "True".
    for (const char* body : bodies) {
        std::string name = body ? body : "second vote";
        if (body) {
            auto armed = getJson(std::string("/demo/fault?path=/rest/vote/report/&body=") + httplib::detail::encode_query_param(body));
            ASSERT_EQ(armed["return"], "True") << name;
        } else {
            // The user voted for 101 elsewhere; these defaults know nothing of it.
            ASSERT_EQ(getJson("/rest/vote/report/?cli=iphone&ver=1.0.2&jk=0&voteitemid=1012&uid=10001")["return"], "True");
        }
        // The baselines are taken after the round is prepared. The direct vote goes to 1012, so it
        // leaves the count of 1011 alone, but its log entry is already included in `logged`.
        int client1011 = std::stoi(*shown("101")->user_votes()[0]->num());
        int served1011 = served("1011");
        size_t logged = loggedVotes();
        auto cell = voteForTheFirstChoice();
        ASSERT_TRUE(cell) << name;
        ASSERT_TRUE(runUntil([&] { return toast() == "网络异常，提交失败"; })) << name;
        auto popup = host->glue->mUILayerTableView();
        EXPECT_FALSE(popup->showResult()) << name;
        EXPECT_EQ(std::stoi(*shown("101")->user_votes()[0]->num()), client1011) << name;
        EXPECT_EQ(served("1011"), served1011) << name;
        // A report answered by an armed fault is not logged, whereas the repeated vote is logged
        // and then refused: with one entry beforehand, the log now holds two.
        EXPECT_EQ(loggedVotes(), logged + (body ? 0 : 1)) << name;
        // A refused vote must not be remembered on the device; the next round votes for 101 again
        // and needs its choices still open.
        EXPECT_TRUE(orv::VotedList::votedIds().empty()) << name;
        host->glue->hidden();
        // Waits for the toast to leave, since the next round waits for the very same text and
        // would otherwise be satisfied by this one.
        runUntil([] { return toast().empty(); }, 5);
    }
}

TEST_F(VotesOverHttp, AChannelWithoutVotesShowsOnePlaceholderPage) {
    // Two votes are put in first so that loaded(0) is false at the start; only the answer for
    // channel 3 can then make it true.
    host->strip->updateDataAndUI(votes::makeVotes(2));
    host->strip->loadDataAndChannel(2, std::string("3"));
    ASSERT_TRUE(runUntil([&] { return loaded(0); }));
    EXPECT_EQ(host->strip->numberOfRowsInSection(0), 1);
    for (auto& v : host->strip->DataSourceArray()) EXPECT_FALSE(v->content());
}

}  // namespace
