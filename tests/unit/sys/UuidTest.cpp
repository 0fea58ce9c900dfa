/*
 * Generates a thousand identifiers and checks the form of each and that none repeats.
 */
#include <gtest/gtest.h>

#include <set>

#include "sys/Uuid.h"

TEST(UuidTest, IsUpperCaseVersionFourAndDoesNotRepeat) {
    // 8-4-4-4-12 upper-case hexadecimal digits, version 4, RFC 4122 variant.
    auto wellFormed = [](const std::string& id) {
        // The length is tested first, which makes the fixed positions valid. The variant's two
        // leading bits are 10, so the digit at 19 can only be 8, 9, A or B.
        if (id.size() != 36 || id[14] != '4' || std::string("89AB").find(id[19]) == std::string::npos) return false;
        for (size_t i = 0; i < id.size(); ++i) {
            bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            char c = id[i];
            if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
        }
        return true;
    };
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        std::string id = sys::Uuid::generate();
        ASSERT_TRUE(wellFormed(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}
