// The voted list in the user defaults.
#include <gtest/gtest.h>

#include "app/service/VotedList.h"
#include "support/TestEnvironment.h"
#include "sys/UserDefaults.h"

namespace {

using orv::VotedList;

TEST(VotedList, VotesAreAppendedInOrderAndWrittenAtOnce) {
    std::string path = test::freshFolder("voted") + "/defaults.json";
    {
        // The inner scope ends this object before the file is opened again below, so that check
        // sees only what reached the file.
        sys::UserDefaults defaults(path);
        EXPECT_TRUE(VotedList::votedIds(defaults).empty());
        VotedList::addVotedId("12", defaults);
        VotedList::addVotedId("7", defaults);
        VotedList::addVotedId("12", defaults);   // the same vote may be cast again
        // a second reader of the file sees the votes before this one is gone
        sys::UserDefaults reader(path);
        EXPECT_EQ(VotedList::votedIds(reader), (std::vector<std::string>{"12", "7", "12"}));
        EXPECT_TRUE(VotedList::hasVoted("7", reader));
        // "1" is the beginning of "12", which was voted. Ids must match as a whole.
        EXPECT_FALSE(VotedList::hasVoted("1", reader));
    }
    sys::UserDefaults reopened(path);
    // Reads the key directly and not through VotedList, which pins the name the list is stored
    // under.
    EXPECT_EQ(reopened.stringArray("votedids"), (std::vector<std::string>{"12", "7", "12"}));
}

TEST(VotedList, AValueThatIsNoListOfTextsCountsAsNoVotes) {
    std::string path = test::freshFolder("voted") + "/defaults.json";
    sys::UserDefaults defaults(path);
    // One number among the texts spoils the whole list: even "12", a proper text, no longer
    // counts.
    defaults.setObject("votedids", sys::Json::parse(R"(["12", 13])"));
    EXPECT_TRUE(VotedList::votedIds(defaults).empty());
    EXPECT_FALSE(VotedList::hasVoted("12", defaults));
    // Adding to such a value starts a new list, so "14" stands alone afterwards.
    VotedList::addVotedId("14", defaults);
    EXPECT_EQ(VotedList::votedIds(defaults), std::vector<std::string>{"14"});
}

TEST(VotedList, TheProgramsDefaultsHoldTheList) {
    // Without a second argument the vote goes to the standard defaults. The exact comparison below
    // needs them to hold no earlier votes.
    VotedList::addVotedId("21");
    EXPECT_TRUE(VotedList::hasVoted("21"));
    EXPECT_EQ(sys::UserDefaults::standardUserDefaults().stringArray("votedids"), std::vector<std::string>{"21"});
}

}  // namespace
