// The library's media-type table.
#include <gtest/gtest.h>

#include "app/utility/Utility.h"

namespace {

using orv::Utility;

TEST(MediaTypeTable, OneMediaTypeAtIndexZero) {
    const auto& table = Utility::getMediaInfoArray();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(&table, &Utility::getMediaInfoArray());   // built once, the same list every time
    auto entry = Utility::getMediaShowEntityByIndex(0);
    ASSERT_TRUE(entry);
    // The lookup hands out the table's own entry.
    EXPECT_EQ(entry, table[0]);
    EXPECT_EQ(entry->mediaType(), "orvaline");
    EXPECT_EQ(entry->mediaTitle(), "Orvaline");
    EXPECT_EQ(entry->mediaIcon(), "");
    EXPECT_EQ(entry->typeID(), 0);
    // With one entry, 1 is the first index past the end and -1 lies below the start. Both give
    // none, as does 100, so callers must test the result before using it.
    for (int index : {1, -1, 100}) EXPECT_FALSE(Utility::getMediaShowEntityByIndex(index)) << index;
}

}  // namespace
