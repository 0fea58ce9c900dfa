// Channel, programme, comment and vote answers: decoding and the cache archive.
#include <gtest/gtest.h>

#include <functional>

#include "AnswerSupport.h"
#include "app/service/ChannelEntity.h"
#include "app/service/ChannelItemEntity.h"
#include "app/service/MediaComments.h"
#include "app/service/VotesEntity.h"

namespace {

using namespace orv;
using answers::decoded;
using answers::json;
using answers::roundTrip;

// Each check runs on the decoded record and again on the one read back from its archive.
template <class R>
void checkDecodedAndRestored(const char* payload, const std::function<void(const R&)>& check) {
    // The payload is decoded once, and both passes of the check look at this one answer, first
    // directly and then after its archive.
    auto record = decoded<R>(payload);
    {
        // The inner braces end this trace before the archive step. Without them a failure on the
        // restored record would carry both labels, and the log would not tell decoding from
        // archiving.
        SCOPED_TRACE("decoded");
        check(*record);
    }
    auto back = roundTrip(record);
    // The restored record is dereferenced below, so a null one has to stop here. The assertion
    // leaves only this helper; the calling test goes on after it.
    ASSERT_TRUE(back);
    SCOPED_TRACE("restored");
    // An ASSERT that fails inside the check returns from the check alone, so this second pass
    // still runs when the first one stopped early.
    check(*back);
}

// The payload mixes the forms a server may send: ids as text and as a number, a name with blanks
// around it, a key the record does not know, and entries that lack "type" or "addr".
TEST(LiveRecords, AChannelListAnswerGivesItsChannels) {
    checkDecodedAndRestored<ChannelEntity>(R"({"content": [
            {"id": "1", "name": " 体育频道\t", "addr": "http://h/live/1/index.m3u8?rate=300"},
            {"id": 2, "name": "体育广播", "type": "radio", "addr": "http://h/live/2/index.m3u8"},
            {"id": "9", "name": "点播", "type": "video", "unknown": "x"}]})",
        [](const ChannelEntity& answer) {
            ASSERT_EQ(answer.channelList().size(), 3u);
            auto& tv = *answer.channelList()[0];
            EXPECT_EQ(tv.cid(), "1");
            // The leading space and the trailing tab of the payload's name are gone after
            // decoding.
            EXPECT_EQ(tv.name(), "体育频道");
            EXPECT_EQ(tv.urladdr(), "http://h/live/1/index.m3u8?rate=300");
            EXPECT_FALSE(tv.channelType());   // a television channel
            // The id came as the number 2 and reads as the text "2", so callers compare ids as
            // text whichever form was sent.
            EXPECT_EQ(answer.channelList()[1]->cid(), "2");
            EXPECT_EQ(answer.channelList()[1]->channelType(), "radio");
            EXPECT_EQ(answer.channelList()[2]->channelType(), "video");
            // A key missing from the payload reads as none, which is not the same as an empty
            // text.
            EXPECT_FALSE(answer.channelList()[2]->urladdr());
            // The answer and its channels share one class. Its own cid stays none because the ids
            // in the payload belong to the list entries, not to the top level.
            EXPECT_FALSE(answer.cid());
        });
}

// The ids "p2" and 31 would change places if sorted as text, so a sort by id anywhere between
// decoding and restoring would show here.
TEST(LiveRecords, AProgrammeAnswerKeepsTheServersOrder) {
    checkDecodedAndRestored<ChannelItemEntity>(R"({"content": [
            {"id": "p2", "name": "午间体育", "bTime": "2026-12-19 12:00:00"},
            {"id": 31, "name": "晚间赛事", "bTime": "2026-12-19 19:30:00"}]})",
        [](const ChannelItemEntity& answer) {
            ASSERT_EQ(answer.channelList().size(), 2u);
            EXPECT_EQ(answer.channelList()[0]->citemid(), "p2");
            EXPECT_EQ(answer.channelList()[0]->name(), "午间体育");
            EXPECT_EQ(answer.channelList()[0]->bTime(), "2026-12-19 12:00:00");
            EXPECT_EQ(answer.channelList()[1]->citemid(), "31");
            EXPECT_EQ(answer.channelList()[1]->bTime(), "2026-12-19 19:30:00");
        });
}

TEST(LiveRecords, ACommentPageGivesItsCommentsAndCounts) {
    checkDecodedAndRestored<MediaComments>(R"({"num": "25", "totalpage": 3, "content": [
            {"content": "好球！", "uid": 1024, "uname": "球迷甲"},
            {"content": "第一行\n第二行 ", "uid": "7", "uname": ""}]})",
        [](const MediaComments& page) {
            // The total came as text and the page count as a number; both read as text.
            EXPECT_EQ(page.commentNum(), "25");
            EXPECT_EQ(page.commentPageNum(), "3");
            EXPECT_FALSE(page.page());
            ASSERT_EQ(page.commentList().size(), 2u);
            EXPECT_EQ(page.commentList()[0]->content(), "好球！");
            EXPECT_EQ(page.commentList()[0]->uid(), "1024");   // compares with the signed-in user's id
            EXPECT_EQ(page.commentList()[0]->uname(), "球迷甲");
            // Trimming takes the blank at the end but leaves the line break inside the comment.
            EXPECT_EQ(page.commentList()[1]->content(), "第一行\n第二行");
            // An empty name in the payload stays an empty text. Comparing with "" would fail if it
            // had turned into none.
            EXPECT_EQ(page.commentList()[1]->uname(), "");
        });
}

TEST(LiveRecords, ACommentPageWithoutPageCountLeavesItNone) {
    auto page = decoded<MediaComments>(R"({"content": [], "num": 0})");
    EXPECT_FALSE(page->commentPageNum());
    // A zero is a real count: the number 0 becomes the text "0", while the missing page count
    // above is none.
    EXPECT_EQ(page->commentNum(), "0");
    EXPECT_TRUE(page->commentList().empty());
}

// Votes nest one list in another, so this covers the inner choices going through decoding and
// archive together with their vote. The three votes have a filled, an empty and a missing
// "voteitem".
TEST(LiveRecords, AVoteListGivesVotesWithTheirChoices) {
    checkDecodedAndRestored<VotesEntity>(R"({"content": [
            {"voteid": 12, "sumnum": 30, "name": "谁会赢？", "status": "True",
             "voteitem": [{"id": 1, "num": "20", "name": "主队"}, {"id": "2", "num": 10, "name": "客队"}]},
            {"voteid": "13", "sumnum": "0", "name": "已结束的投票", "status": "False", "voteitem": []},
            {"voteid": "14", "name": "没有选项"}]})",
        [](const VotesEntity& votes) {
            // The payload has nothing but "content" at its top level, so both counts are none even
            // though the list has three votes.
            EXPECT_FALSE(votes.voteNum());
            EXPECT_FALSE(votes.votePageNum());
            ASSERT_EQ(votes.voteList().size(), 3u);
            auto& open = *votes.voteList()[0];
            EXPECT_EQ(open.vid(), "12");   // equals an entry "12" of the voted list
            EXPECT_EQ(open.num(), "30");
            EXPECT_EQ(open.content(), "谁会赢？");
            EXPECT_EQ(open.status(), "True");
            // The size is asserted before the choices are indexed; a shorter list would otherwise
            // be read past its end.
            ASSERT_EQ(open.user_votes().size(), 2u);
            EXPECT_EQ(open.user_votes()[0]->subvid(), "1");
            EXPECT_EQ(open.user_votes()[0]->num(), "20");
            EXPECT_EQ(open.user_votes()[0]->content(), "主队");
            EXPECT_EQ(open.user_votes()[1]->subvid(), "2");
            EXPECT_EQ(open.user_votes()[1]->num(), "10");
            EXPECT_EQ(votes.voteList()[1]->status(), "False");
            // An empty "voteitem" and a missing one look the same to a caller: both give an empty
            // list.
            EXPECT_TRUE(votes.voteList()[1]->user_votes().empty());
            EXPECT_TRUE(votes.voteList()[2]->user_votes().empty());
            // Vote 14 sends no "sumnum", so its count is none. A sent zero, as vote 13 has, is a
            // different case.
            EXPECT_FALSE(votes.voteList()[2]->num());
        });
}

TEST(LiveRecords, AnEmptyAnswerListIsNone) {
    EXPECT_TRUE(decoded<ChannelEntity>(R"({"content": []})")->channelList().empty());
    EXPECT_TRUE(decoded<ChannelItemEntity>(R"({"content": []})")->channelList().empty());
    EXPECT_TRUE(decoded<MediaComments>(R"({"content": []})")->commentList().empty());
    EXPECT_TRUE(decoded<VotesEntity>(R"({"content": []})")->voteList().empty());
    // and an empty list survives the archive as none
    auto back = roundTrip(decoded<VotesEntity>(R"({"content": []})"));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->voteList().empty());
}

// One list setter of the live records, driven from JSON and from records.
struct ListSetter {
    // Shown in failure messages, and also compared with "programmes" to pick a record of a foreign
    // class, so renaming that entry changes what the second test does.
    const char* name;
    // The key of the payload under which loadFromDic() looks for the list.
    const char* jsonKey;
    // Makes an empty record that owns the list. A new one per case keeps an earlier list from
    // showing through.
    std::function<RecordPtr()> make;
    std::function<RecordPtr()> makeItem;
    // Calls the setter directly, without JSON. The record passed in must come from make() of the
    // same entry, because the cast inside is unchecked.
    std::function<void(EntityBase&, PropertyValue)> set;
    // Copies the list out as base pointers, so lists of different item classes can be counted and
    // compared by the same code.
    std::function<std::vector<RecordPtr>(const EntityBase&)> items;
};

// Builds one table entry. R and Item are named by the caller, while Get and Set are deduced from
// the member pointers. The lambdas hide the concrete classes behind EntityBase, which lets one
// loop drive all entries.
template <class R, class Item, class Get, class Set>
ListSetter setter(const char* name, const char* jsonKey, Get get, Set set) {
    return {name,
            jsonKey,
            [] { return std::make_shared<R>(); },
            [] { return std::make_shared<Item>(); },
            [set](EntityBase& r, PropertyValue v) { (static_cast<R&>(r).*set)(std::move(v)); },
            [get](const EntityBase& r) {
                // The getter is called once and its result held, so that begin and end belong to
                // the same list.
                auto& list = (static_cast<const R&>(r).*get)();
                return std::vector<RecordPtr>(list.begin(), list.end());
            }};
}

// Channels and programmes hold records of their own class, so owner and item are equal there. The
// choices have their own entry because their list belongs to a single vote, under "voteitem"
// instead of "content".
std::vector<ListSetter> liveListSetters() {
    return {
        setter<ChannelEntity, ChannelEntity>("channels", "content", &ChannelEntity::channelList,
                                             &ChannelEntity::setChannelList),
        setter<ChannelItemEntity, ChannelItemEntity>("programmes", "content", &ChannelItemEntity::channelList,
                                                     &ChannelItemEntity::setChannelList),
        setter<MediaComments, TivoraComment>("comments", "content", &MediaComments::commentList,
                                             &MediaComments::setCommentList),
        setter<VotesEntity, VoteEntity>("votes", "content", &VotesEntity::voteList, &VotesEntity::setVoteList),
        setter<VoteEntity, UserVoteEntity>("choices", "voteitem", &VoteEntity::user_votes, &VoteEntity::setUser_votes),
    };
}

// Only the first element decides whether a value counts as a list of records. An object in front
// gives three records for three elements, even with a text and a number behind it; a text in front
// gives none, even with an object behind it.
TEST(LiveRecords, ListSettersFollowTheFirstElement) {
    struct Case {
        const char* value;
        size_t items;
    };
    const Case cases[] = {
        {"[]", 0},
        {R"([{}, {}, {}])", 3},
        {R"([{}, "not an object", 5])", 3},   // once the first is an object, each element has its place
        {R"(["text", {}])", 0},
        {R"([[{}]])", 0},
        {R"({"id": "1"})", 0},
        {R"("text")", 0},
        {"12", 0},
    };
    for (const auto& s : liveListSetters()) {
        for (const auto& c : cases) {
            auto record = s.make();
            sys::Json payload = sys::Json::object();
            // The value is placed under the entry's own key and goes through loadFromDic(), the
            // same way in as a whole answer.
            payload[s.jsonKey] = json(c.value);
            record->loadFromDic(payload);
            EXPECT_EQ(s.items(*record).size(), c.items) << s.name << " " << c.value;
        }
    }
}

TEST(LiveRecords, ListSettersKeepRecordsOfTheirItemClass) {
    for (const auto& s : liveListSetters()) {
        auto record = s.make();
        auto first = s.makeItem(), second = s.makeItem();
        s.set(*record, RecordList{first, second});
        auto kept = s.items(*record);
        ASSERT_EQ(kept.size(), 2u) << s.name;
        // Pointers are compared, so the list must hold the very records it was given, in their
        // order, and not copies.
        EXPECT_EQ(kept[0], first) << s.name;
        EXPECT_EQ(kept[1], second) << s.name;

        // a list of records of another class is none
        RecordPtr foreign = std::string(s.name) == "programmes" ? RecordPtr(std::make_shared<ChannelEntity>())
                                                                : RecordPtr(std::make_shared<ChannelItemEntity>());
        // Programmes are the one list whose items are ChannelItemEntity, so they get a
        // ChannelEntity and the others get a ChannelItemEntity. The two records kept before must
        // go as well, not just the foreign one be refused.
        s.set(*record, RecordList{foreign});
        EXPECT_TRUE(s.items(*record).empty()) << s.name;
        // A good record is put back first. Without it the list would already be empty and the next
        // check could not show that an empty list clears it.
        s.set(*record, RecordList{first});
        s.set(*record, RecordList{});
        EXPECT_TRUE(s.items(*record).empty()) << s.name;
        s.set(*record, std::monostate{});
        EXPECT_TRUE(s.items(*record).empty()) << s.name;
    }
}

}  // namespace
