// Every request of the client's request road, as the road sends it, and the other REST answers.
#include <regex>
#include <set>

#include "DemoFixture.h"

namespace {

// The query fields shared by most requests here, without a leading "?" or a trailing "&"; callers
// add both.
const std::string base = "cli=iphone&ver=1.0.2&jk=0";

class RequestTypesTest : public DemoFixture {};

// Walks a table of requests, checks the common envelope (status 200, JSON content type, "return"
// of "True") and hands the "data" part to the entry's own check.
TEST_F(RequestTypesTest, EveryRequestTypeIsAnsweredInItsEnvelope) {
    struct Case {
        // Serves only to label failures; the request itself is made from the path.
        int type;
        std::string path;
        // Null for the two report requests, where the envelope is all that is checked.
        std::function<void(const sys::Json&)> check;
    };
    const std::vector<Case> cases = {
        {1, "/rest/comment/top100/?" + base + "&ch_id=1&pageNum=1", [](const sys::Json& data) {
             EXPECT_EQ(data["content"].size(), 10u);
             // Channel 1 starts with 27 comments, so ten a page makes three pages, the last with
             // 7.
             EXPECT_EQ(data["totalpage"], 3);
             EXPECT_TRUE(data["content"][0].contains("uname"));
         }},
        {2, "/rest/vote/voting/?" + base + "&ch_id=1", [](const sys::Json& data) {
             ASSERT_GE(data["content"].size(), 2u);
             // Votes that are over stay in the list with status "False"; at least one is needed to
             // show that they are not filtered out.
             bool ended = false;
             for (auto& v : data["content"]) {
                 EXPECT_FALSE(v["voteitem"].empty());
                 ended = ended || v["status"] == "False";
             }
             EXPECT_TRUE(ended);
         }},
        {3, "/rest/channel/all?" + base, [](const sys::Json& data) {
             std::multiset<std::string> types;
             // An entry without a type counts as television, which is how channel 3 gets into the
             // four.
             for (auto& c : data["content"]) types.insert(c.value("type", "tv"));
             EXPECT_EQ(types.count("tv"), 4u);   // 1 to 3 with streams (3 has no type), 5 failing
             EXPECT_EQ(types.count("radio"), 1u);
             EXPECT_EQ(types.count("video"), 1u);
             for (auto& c : data["content"]) {
                 if (c.contains("addr")) {
                     // The player appends "&cli=iphone" to the address, which gives a valid query
                     // only if the address already has a "?".
                     EXPECT_NE(c["addr"].get<std::string>().find('?'), std::string::npos);
                 }
             }
         }},
        {4, "/rest/program/playing?" + base + "&ch_id=1", [](const sys::Json& data) {
             ASSERT_EQ(data["content"].size(), 2u);   // on air, then next
             std::regex time(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
             for (auto& p : data["content"]) EXPECT_TRUE(std::regex_match(p["bTime"].get<std::string>(), time));
             // The format checked above has fixed width and runs from year to second, so comparing
             // the strings compares the times: "2024-01-02 09:00:00" sorts before "2024-01-02
             // 10:00:00".
             EXPECT_LT(data["content"][0]["bTime"], data["content"][1]["bTime"]);
         }},
        {6, "/rest/comment/report/?" + base + "&ch_id=2&content=hello&uid=10001", nullptr},
        {7, "/rest/vote/report/?" + base + "&voteitemid=1011&uid=10001", nullptr},
        {8, "/list/video/tags?" + base + "&videotype=orvaline", [](const sys::Json& data) {
             EXPECT_EQ(data["sort"][0], "order");
             auto& order = data["content"]["order"];
             EXPECT_EQ(order["default_key"], "pl");
             std::set<std::string> keys;
             for (auto& item : order["list"]) keys.insert(item["key"]);
             // The default key must be one of the keys offered, and "rt" is the other order these
             // tests ask for.
             EXPECT_TRUE(keys.count("pl") && keys.count("rt"));
             EXPECT_GE(data["sort"].size(), 3u);
         }},
        {9, "/list/video/?" + base + "&videotype=orvaline&order=pl&pagesize=20&page=1", [](const sys::Json& data) {
             // "num" counts the matches over all pages while "lists" holds one page, so 60 or more
             // goes with 20 entries.
             EXPECT_GE(data["num"], 60);
             EXPECT_EQ(data["lists"].size(), 20u);
             auto& first = data["lists"][0];
             for (const char* key : {"name", "pic", "mid", "timelength", "vinf", "mpurl", "mpurls", "playnum", "rtime"})
                 EXPECT_TRUE(first.contains(key)) << key;
             // Sorted by "pl", the play count falls from entry to entry; equal counts are allowed.
             EXPECT_GE(first["playnum"], data["lists"][1]["playnum"]);
         }},
    };
    for (auto& test : cases) {
        auto res = get(test.path);
        ASSERT_TRUE(res) << test.type;
        EXPECT_EQ(res->status, 200) << test.type;
        EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8") << test.type;
        auto json = sys::parseJson(res->body);
        ASSERT_TRUE(json) << test.type;
        EXPECT_EQ((*json)["return"], "True") << test.type << ": " << res->body;
        if (test.check) test.check((*json)["data"]);
    }

    // Type 5 takes the whole object: its fields stand beside "return".
    auto update = getJson("/rest/app/update/?jk=0&version=1.0.2&client=iphone");
    EXPECT_EQ(update["return"], "True");
    // The request reports 1.0.2, so another version in the answer is what tells the client of an
    // update.
    EXPECT_NE(update["version"], "1.0.2");
    EXPECT_NE(update["desc"].get<std::string>().find('\n'), std::string::npos);
    EXPECT_EQ(update["url"].get<std::string>().rfind(service.restBase(), 0), 0u);
}

TEST_F(RequestTypesTest, RadioPanelGetsThreeProgrammesAroundNow) {
    // Channel 4 gets three programmes in rising start time, where channel 1 gets two from the same
    // path.
    auto data = getJson("/rest/program/playing?" + base + "&ch_id=4")["data"]["content"];
    ASSERT_EQ(data.size(), 3u);
    EXPECT_LT(data[0]["bTime"], data[1]["bTime"]);
    EXPECT_LT(data[1]["bTime"], data[2]["bTime"]);
}

TEST_F(RequestTypesTest, TheFailingChannelHasNoScheduleAndNoStream) {
    auto list = getJson("/rest/channel/all?" + base)["data"]["content"];
    std::string address;
    for (auto& c : list)
        if (c["id"] == "5") address = c["addr"].get<std::string>();
    ASSERT_FALSE(address.empty()) << "it is listed with an address like any television channel";
    auto programmes = getJson("/rest/program/playing?" + base + "&ch_id=5");
    // A known channel without programmes is a success with an empty list, unlike the unknown
    // channel 77, which is refused.
    EXPECT_EQ(programmes["return"], "True");
    EXPECT_TRUE(programmes["data"]["content"].empty());
    // The listed address is absolute, while the client is already bound to the host, so the
    // service's base is cut off and the path and query remain.
    EXPECT_EQ(get(address.substr(service.restBase().size()) + "&cli=iphone")->status, 404);
    EXPECT_TRUE(getJson("/rest/comment/top100/?" + base + "&ch_id=5&pageNum=1")["data"]["content"].empty());
    EXPECT_TRUE(getJson("/rest/vote/voting/?" + base + "&ch_id=5")["data"]["content"].empty());
}

TEST_F(RequestTypesTest, RequestsMissingTheirKeyOrNamingNothingAreRefused) {
    // Covers a missing channel, an unknown one, a page that is no number, unknown list types, and
    // page 0, since pages count from 1. The refusal is read from the JSON: "return" is "False" and
    // "errinfo" says why.
    for (std::string path : {"/rest/program/playing?" + base, "/rest/program/playing?" + base + "&ch_id=77",
                             "/rest/comment/top100/?" + base + "&ch_id=77&pageNum=1",
                             "/rest/comment/top100/?" + base + "&ch_id=1&pageNum=zero", "/rest/vote/voting/?" + base,
                             "/list/video/tags?" + base + "&videotype=nothing", "/list/list/tags?" + base + "&type=news",
                             "/list/video/?" + base + "&videotype=orvaline&page=0"}) {
        auto json = getJson(path);
        EXPECT_EQ(json["return"], "False") << path;
        EXPECT_TRUE(json["errinfo"].is_string()) << path;
    }
}

TEST_F(RequestTypesTest, PostedCommentLeadsTheFirstPage) {
    auto before = getJson("/rest/comment/top100/?" + base + "&ch_id=3&pageNum=1")["data"];
    // The content decodes to "好球 & =". Its "&" and "=" are encoded, so they must come through as
    // text and not split the query.
    auto posted = getJson("/rest/comment/report/?" + base + "&ch_id=3&content=%E5%A5%BD%E7%90%83%20%26%20%3D&uid=10001");
    EXPECT_EQ(posted["return"], "True");
    auto after = getJson("/rest/comment/top100/?" + base + "&ch_id=3&pageNum=1")["data"];
    EXPECT_EQ(after["content"][0]["content"], "好球 & =");
    EXPECT_EQ(after["content"][0]["uid"], "10001");
    EXPECT_EQ(after["content"][0]["uname"], "演示观众");
    // The total is sent as a string, so both sides are converted before one is added.
    EXPECT_EQ(std::stoi(after["num"].get<std::string>()), std::stoi(before["num"].get<std::string>()) + 1);

    // Refused in turn for having no uid, for content that is nothing but spaces, and for an
    // unknown channel.
    for (std::string refused : {"&ch_id=3&content=x", "&ch_id=3&content=%20%20&uid=10001", "&ch_id=77&content=x&uid=10001"})
        EXPECT_EQ(getJson("/rest/comment/report/?" + base + refused)["return"], "False") << refused;
}

TEST_F(RequestTypesTest, VoteAddsToItsChoiceOnlyWhileOpen) {
    // Fetches the votes anew on each call, so it sees what a report has just changed; -1 stands
    // for a choice that is not listed.
    auto count = [&](const std::string& choice) {
        auto votes = getJson("/rest/vote/voting/?" + base + "&ch_id=1")["data"]["content"];
        for (auto& vote : votes)
            for (auto& item : vote["voteitem"])
                if (item["id"] == choice) return std::stoi(item["num"].get<std::string>());
        return -1;
    };
    int before = count("1012");
    EXPECT_EQ(getJson("/rest/vote/report/?" + base + "&voteitemid=1012&uid=10001")["return"], "True");
    EXPECT_EQ(count("1012"), before + 1);

    // Choice 1031 belongs to a vote that has ended: it is still listed with its count, but a
    // report for it is refused and the count stays.
    int ended = count("1031");
    auto refused = getJson("/rest/vote/report/?" + base + "&voteitemid=1031&uid=10001");
    EXPECT_EQ(refused["return"], "False");
    EXPECT_EQ(count("1031"), ended);
    EXPECT_EQ(getJson("/rest/vote/report/?" + base + "&voteitemid=9999&uid=10001")["return"], "False");
    // The choice is open, but the report names no uid.
    EXPECT_EQ(getJson("/rest/vote/report/?" + base + "&voteitemid=1012")["return"], "False");
}

TEST_F(RequestTypesTest, VideoListPagesThroughHttpFollowTheQuery) {
    auto page1 = getJson("/list/video/?" + base + "&videotype=orvaline&order=rt&pagesize=20&page=1&cate=football")["data"];
    auto page2 = getJson("/list/video/?" + base + "&videotype=orvaline&order=rt&pagesize=20&page=2&cate=football")["data"];
    int total = page1["num"];
    EXPECT_GT(total, 0);
    // The page count is the total divided by 20, rounded up: 20 matches give 39 / 20 = 1 page, 21
    // give 40 / 20 = 2.
    EXPECT_EQ(page1["pagenum"], (total + 19) / 20);
    std::vector<std::string> times;
    for (auto* page : {&page1, &page2})
        for (auto& v : (*page)["lists"]) times.push_back(v["rtime"]);
    // Two pages must hold all matches, so the test relies on the data having at most 40 football
    // videos.
    EXPECT_EQ(static_cast<int>(times.size()), total);
    // Read from the back the times must not fall, which means newest first from the front. Both
    // pages are in one list, so the step between them is checked too.
    EXPECT_TRUE(std::is_sorted(times.rbegin(), times.rend()));
}

TEST_F(RequestTypesTest, FeedbackIsAcceptedAndRecorded) {
    auto accepted = getJson("/rest/user/feedback/?contact=12345&problem=%E5%8D%A1%20a%26b%3Dc&contactType=qq&ver=1.0.2&cli=iphone");
    EXPECT_EQ(accepted["return"], "True");
    EXPECT_EQ(getJson("/rest/user/feedback/?contact=&problem=&contactType=&ver=1.0.2&cli=iphone")["return"], "False");
    auto log = service.log()["feedback"];
    // The refused feedback is recorded as well, so two calls leave two entries, the accepted one
    // first.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["query"]["problem"], "卡 a&b=c");
    EXPECT_EQ(log[0]["query"]["contactType"], "qq");
}

TEST_F(RequestTypesTest, StatisticsAndPushRegistrationsAreRecorded) {
    // The "(null)" and the empty imei are sent as they stand; the service takes the report with
    // them.
    auto boot = get("/stat/ecom_mobile/hbootstrap?dev=iPhone_7.0_x86.64&mac=(null)&ver=1.0.2&nt=1&btype=1&btime=250.000000&ok=1&imei=");
    ASSERT_TRUE(boot);
    EXPECT_EQ(boot->status, 200);
    for (const char* report : {"hbuffer", "hstuck", "hplaytm"})
        EXPECT_EQ(get(std::string("/stat/ecom_mobile/") + report + "?ih=1&ok=0")->status, 200);
    auto push = get("/api/regist.php?deviceid=AA:BB&devicetoken=%3Cab%20cd%3E&os_type=orvapp&sys_ver=7.0&hardware_info=x&cli_ver=1.0.2&dev=0");
    ASSERT_TRUE(push);
    EXPECT_NE(push->body.find("succ"), std::string::npos);
    // Without a device token the answer lacks "succ", yet the request is still logged, which makes
    // two push entries below.
    auto refused = get("/api/regist.php?deviceid=AA:BB&os_type=orvapp");
    EXPECT_EQ(refused->body.find("succ"), std::string::npos);

    auto log = getJson("/demo/log")["data"];
    // One bootstrap report and the three from the loop.
    ASSERT_EQ(log["stat"].size(), 4u);
    EXPECT_EQ(log["stat"][0]["path"], "/stat/ecom_mobile/hbootstrap");
    // Query values are kept as text, so the trailing zeros survive.
    EXPECT_EQ(log["stat"][0]["query"]["btime"], "250.000000");
    ASSERT_EQ(log["push"].size(), 2u);
    EXPECT_EQ(log["push"][0]["query"]["devicetoken"], "<ab cd>");
    // With a kind, "data" is that kind's array itself instead of an object holding all kinds.
    EXPECT_EQ(getJson("/demo/log?kind=push")["data"].size(), 2u);
}

TEST_F(RequestTypesTest, GzipWhenAskedAndTheSameTextInside) {
    std::string path = "/list/video/?" + base + "&videotype=orvaline&page=1";
    auto plain = get(path);
    auto packed = get(path, {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(plain && packed);
    EXPECT_FALSE(plain->has_header("Content-Encoding"));
    EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
    // The fixture's client leaves the body packed, so this compares compressed bytes with plain
    // ones.
    EXPECT_LT(packed->body.size(), plain->body.size());

    httplib::Client inflating("127.0.0.1", service.port());
    auto inflated = inflating.Get(path.c_str(), {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(inflated);
    // "now" is the only field that follows the clock; compare the rest.
    auto a = *sys::parseJson(plain->body), b = *sys::parseJson(inflated->body);
    // The loop goes over pointers so that the erasing changes a and b themselves and not copies.
    for (auto* page : {&a, &b})
        for (auto& v : (*page)["data"]["lists"]) v.erase("now");
    EXPECT_EQ(a, b);
}

TEST_F(RequestTypesTest, ServiceRestartsAndRefusesABusyPort) {
    demo::Service second;
    // start() returns an error text on failure and nothing on success, so a true value here means
    // the port was refused.
    auto busy = second.start(service.port());
    ASSERT_TRUE(busy);
    EXPECT_NE(busy->find(std::to_string(service.port())), std::string::npos);
    EXPECT_TRUE(service.start());   // already running

    // The port is noted before the stop, because the restart must use the same one: the fixture's
    // client is bound to it and is used again at the end.
    int port = service.port();
    service.stop();
    EXPECT_FALSE(service.isRunning());
    EXPECT_FALSE(service.start(port));
    EXPECT_EQ(service.port(), port);
    EXPECT_EQ(getJson("/rest/channel/all?" + base)["return"], "True");
}

TEST_F(RequestTypesTest, UnreadableDataIsAnErrorAtStart) {
    demo::Service broken({"/nonexistent/demo-data", ""});
    auto error = broken.start();
    ASSERT_TRUE(error);
    // The error names the file that could not be read, so a wrong data folder can be told from the
    // message.
    EXPECT_NE(error->find("channels.json"), std::string::npos);
    EXPECT_FALSE(broken.isRunning());
}

}  // namespace
