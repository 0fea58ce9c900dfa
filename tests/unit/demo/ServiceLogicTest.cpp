// The small pieces behind the service's answers: the fault switch, gzip negotiation, sign-in
// codes, comment pages and votes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Accounts.h"
#include "CommentBoard.h"
#include "FaultSwitch.h"
#include "Gzip.h"
#include "VoteBoard.h"

namespace {

TEST(FaultSwitchTest, BadSwitchQueriesAreRefused) {
    // Each query is refused for its own reason: no path at all, a path without its leading slash,
    // a path under /demo, a path that asks for no fault, a status too low or not whole, a delay
    // that is negative or not a number, and a count of zero. The /demo/log entry carries a
    // well-formed status, so it is the path itself that gets it refused.
    const std::vector<std::map<std::string, std::string>> cases = {
        {},
        {{"path", "rest/channel/all"}, {"status", "500"}},
        {{"path", "/demo/log"}, {"status", "500"}},
        {{"path", "/a"}},
        {{"path", "/a"}, {"status", "99"}},
        {{"path", "/a"}, {"status", "500.5"}},
        {{"path", "/a"}, {"delay", "-1"}},
        {{"path", "/a"}, {"delay", "soon"}},
        {{"path", "/a"}, {"status", "500"}, {"times", "0"}},
    };
    for (auto& query : cases) {
        // A fresh string for each query, so a message left by an earlier case cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(demo::FaultSwitch::parse(query, error)) << (query.count("path") ? query.at("path") : "no path");
        EXPECT_NE(error, "");
    }
}

TEST(FaultSwitchTest, FaultIsUsedUpAfterItsTimes) {
    demo::FaultSwitch faults;
    std::string error;
    // Two takes of "/a" use this fault up and the third finds nothing. The take of "/b" comes
    // first and must leave the count alone, or the second "/a" would already come back empty.
    faults.arm(*demo::FaultSwitch::parse({{"path", "/a"}, {"status", "503"}, {"times", "2"}}, error));
    EXPECT_FALSE(faults.take("/b"));
    EXPECT_EQ(faults.take("/a")->status, 503);
    EXPECT_EQ(faults.take("/a")->status, 503);
    EXPECT_FALSE(faults.take("/a"));

    // A delay alone is enough for a valid fault, with no status. Nothing takes it before clear(),
    // so the empty result below is down to clear() and not to a count running out.
    faults.arm(*demo::FaultSwitch::parse({{"path", "/a"}, {"delay", "1"}}, error));
    faults.clear();
    EXPECT_FALSE(faults.take("/a"));
}

TEST(FaultSwitchTest, ShapesTheReplyAsAsked) {
    // The query comes in by value so that the path parse() insists on can be added. The parse
    // result is dereferenced unchecked, so pass only settings that parse() accepts.
    auto shaped = [](std::map<std::string, std::string> query) {
        std::string error;
        query["path"] = "/a";
        demo::Reply reply;
        reply.body = R"({"return":"True","data":{"name":"频道"}})";
        demo::FaultSwitch::shape(*demo::FaultSwitch::parse(query, error), reply);
        return reply;
    };
    auto truncated = shaped({{"body", "truncated-json"}});
    EXPECT_FALSE(sys::parseJson(truncated.body));
    // Cutting the body short leaves the status alone, while html-error below brings its own 500
    // without being given one.
    EXPECT_EQ(truncated.status, 200);

    auto charset = shaped({{"body", "wrong-charset"}});
    EXPECT_EQ(charset.contentType, "application/json; charset=iso-8859-1");
    // Only the declared charset is wrong; the body must still parse as JSON.
    EXPECT_TRUE(sys::parseJson(charset.body));

    auto page = shaped({{"body", "html-error"}});
    EXPECT_EQ(page.status, 500);
    EXPECT_EQ(page.contentType, "text/html; charset=utf-8");

    auto gzip = shaped({{"body", "truncated-gzip"}, {"status", "200"}});
    EXPECT_TRUE(gzip.forceGzip);

    // A body value that names none of the modes above is itself the reply, character for
    // character.
    auto literal = shaped({{"body", R"({"return":"False"})"}, {"status", "404"}});
    EXPECT_EQ(literal.body, R"({"return":"False"})");
    EXPECT_EQ(literal.status, 404);
}

TEST(GzipTest, AcceptEncodingHeaders) {
    // A weight of q=0 means refused, spaces around the semicolon are allowed, and "*" covers gzip
    // as well. "xgzip" is there because a plain substring search would accept it.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"gzip", true}, {"deflate, gzip", true}, {"gzip;q=0.5", true}, {"br, gzip ; q=1", true}, {"*", true},
        {"", false}, {"deflate", false}, {"gzip;q=0", false}, {"identity", false}, {"xgzip", false},
    };
    for (auto [header, accepted] : cases) EXPECT_EQ(demo::Gzip::accepted(header), accepted) << header;
    std::string packed = demo::Gzip::compress("频道频道频道频道");
    // Stop here if the output is too short, since the next lines index its first two bytes, the
    // gzip magic number.
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8b);
}

TEST(AccountsTest, SignInCodeRoundTripsAndBadCodesAreRefused) {
    // usernameOf() gives an optional, and comparing it directly makes a refused code fail the
    // check instead of dereferencing nothing. The names take in non-ASCII text and characters that
    // have a meaning in query strings.
    for (std::string name : {"demo", "小明", "a b&c=d"}) EXPECT_EQ(demo::Accounts::usernameOf(demo::Accounts::codeFor(name)), name);
    for (const char* code : {"", "6", "zz", "64656D6F"}) EXPECT_FALSE(demo::Accounts::usernameOf(code)) << code;

    demo::Accounts accounts;
    // load() fills its last argument and returns something that is true on failure, hence
    // ASSERT_FALSE for success here and in the tests below.
    ASSERT_FALSE(demo::Accounts::load(*sys::parseJson(R"({"users": [{"username": "demo", "uid": "10001", "name": "演示观众"}]})"), accounts));
    EXPECT_EQ(accounts.accountOf("demo").uid, "10001");
    // A name missing from the loaded users still gets an account, shown under that name. Its uid
    // must be the same on each call and differ between names.
    EXPECT_EQ(accounts.accountOf("路人").name, "路人");
    EXPECT_EQ(accounts.accountOf("路人").uid, accounts.accountOf("路人").uid);
    EXPECT_NE(accounts.accountOf("路人").uid, accounts.accountOf("路人乙").uid);
}

TEST(CommentBoardTest, PostsGoOnTopOfTheFirstPage) {
    demo::CommentBoard board;
    ASSERT_FALSE(demo::CommentBoard::load(*sys::parseJson(R"({"pageSize": 2, "channels": {"1": [
        {"content": "a", "uid": "1", "uname": "x"}, {"content": "b", "uid": "2", "uname": "y"}, {"content": "c", "uid": "3", "uname": "z"}]}})"), board));
    // Three comments at two a page make pages {a, b} and {c}. Pages count from 1, and one past the
    // end is empty rather than an error.
    EXPECT_EQ(board.page("1", 2).comments.size(), 1u);
    EXPECT_EQ(board.page("1", 2).pageCount, 2);
    EXPECT_TRUE(board.page("1", 3).comments.empty());

    EXPECT_TRUE(board.post("1", {"new", "10001", "演示观众"}));
    auto first = board.page("1", 1);
    ASSERT_EQ(first.comments.size(), 2u);
    EXPECT_EQ(first.comments[0].content, "new");
    EXPECT_EQ(first.comments[1].content, "a");
    EXPECT_EQ(first.total, 4);
    // The post pushes everything down by one: new, a on the first page and b, c on the second.
    EXPECT_EQ(board.page("1", 2).comments[1].content, "c");
    // Channel 7 was not in the loaded data, and posting does not create it.
    EXPECT_FALSE(board.post("7", {"lost", "1", "x"}));
}

TEST(CommentBoardTest, ChatterComesOnTopOfItsChannelAtItsPace) {
    // The board reads this variable through the lambda passed to load(), so adding to it moves the
    // board's time without waiting.
    double now = 100;
    demo::CommentBoard board;
    ASSERT_FALSE(demo::CommentBoard::load(*sys::parseJson(R"({"pageSize": 10, "channels": {
        "1": [{"content": "quiet"}], "2": [{"content": "old"}]},
        "chatter": {"channel": "2", "everySeconds": 8, "comments": [{"content": "c0"}, {"content": "c1"}, {"content": "c2"}]}})"),
        board, [&] { return now; }));
    auto texts = [&](const std::string& channel) {
        std::vector<std::string> out;
        for (auto& c : board.page(channel, 1).comments) out.push_back(c.content);
        return out;
    };
    // Entry 0 is due at the start itself, not 8 s later.
    EXPECT_EQ(texts("2"), (std::vector<std::string>{"c0", "old"}));
    now += 7.9;
    EXPECT_EQ(texts("2").size(), 2u);
    now += 0.1;   // 8 s after the start: entry 1
    EXPECT_EQ(texts("2"), (std::vector<std::string>{"c1", "c0", "old"}));
    EXPECT_TRUE(board.post("2", {"posted", "10001", "演示观众"}));
    now += 16;    // entries 2 and 3, the list cycling
    // At 24 s, entries 2 (due at 16 s) and 3 (due at 24 s) have been added, and 3 mod 3 picks c0
    // again. The post was made at 8 s, so it stays above c1 and below both.
    EXPECT_EQ(texts("2"), (std::vector<std::string>{"c0", "c2", "posted", "c1", "c0", "old"}));
    EXPECT_EQ(texts("1"), (std::vector<std::string>{"quiet"}));

    struct Bad { const char* json; };
    for (const Bad b : {Bad{R"({"channels": {}, "chatter": {"everySeconds": 8, "comments": []}})"},
                        Bad{R"({"channels": {}, "chatter": {"channel": "2", "everySeconds": 0, "comments": []}})"},
                        Bad{R"({"channels": {}, "chatter": {"channel": "2", "everySeconds": 8, "comments": {}}})"}}) {
        demo::CommentBoard bad;
        EXPECT_TRUE(demo::CommentBoard::load(*sys::parseJson(b.json), bad)) << b.json;
    }
}

TEST(VoteBoardTest, CastsCountOnOpenVotesOnly) {
    demo::VoteBoard board;
    ASSERT_FALSE(demo::VoteBoard::load(*sys::parseJson(R"({"channels": {"1": [
        {"voteid": "1", "name": "q", "status": "True", "voteitem": [{"id": "11", "name": "a", "num": 3}, {"id": "12", "name": "b", "num": 4}]},
        {"voteid": "2", "name": "old", "status": "False", "voteitem": [{"id": "21", "name": "a", "num": 9}]}]}})"), board));
    // The order of these casts matters: u1 must have a counted vote before the AlreadyVoted checks
    // mean anything.
    EXPECT_EQ(board.cast("12", "u1"), demo::VoteBoard::Cast::Counted);
    EXPECT_EQ(board.cast("21", "u1"), demo::VoteBoard::Cast::Ended);
    EXPECT_EQ(board.cast("99", "u1"), demo::VoteBoard::Cast::UnknownChoice);
    // Once per user and vote, whichever choice the second try names; other users still count.
    EXPECT_EQ(board.cast("12", "u1"), demo::VoteBoard::Cast::AlreadyVoted);
    EXPECT_EQ(board.cast("11", "u1"), demo::VoteBoard::Cast::AlreadyVoted);
    EXPECT_EQ(board.cast("11", "u2"), demo::VoteBoard::Cast::Counted);
    auto votes = board.votesOf("1");
    // Choice 12 went from 4 to 5 with u1 and choice 11 from 3 to 4 with u2, so the sum is 9.
    // Numbers are loaded as JSON numbers but given out as strings.
    EXPECT_EQ(votes[0]["sumnum"], "9");
    EXPECT_EQ(votes[0]["voteitem"][0]["num"], "4");
    EXPECT_EQ(votes[0]["voteitem"][1]["num"], "5");
    EXPECT_EQ(votes[1]["status"], "False");
    // Still the loaded 9: the cast refused as Ended added nothing.
    EXPECT_EQ(votes[1]["sumnum"], "9");
    EXPECT_TRUE(board.votesOf("3").empty());

    demo::VoteBoard clash;
    // cast() is given a choice id without its vote or channel, so one id in two votes would be
    // ambiguous, even across channels. Loading such data fails.
    EXPECT_TRUE(demo::VoteBoard::load(*sys::parseJson(R"({"channels": {"1": [{"voteid": "1", "name": "q", "voteitem": [{"id": "11", "name": "a"}]}],
        "2": [{"voteid": "2", "name": "q", "voteitem": [{"id": "11", "name": "b"}]}]}})"), clash));
}

}  // namespace
