// The access record's JSON: seven members in order, idfa null when tracking is off.
#include "publisher/access/AccessData.h"

#include "publisher/access/Identifier.h"

#include <gtest/gtest.h>

namespace {

TEST(AccessDataTest, WritesTheSevenMembersInOrderWithANullIdfaWhenTrackingIsOff) {
  publisher::AccessData record{"US",         "unknown", "com.snatchstreet.game", std::string(32, 'a'), "dev",
                               std::nullopt, "install"};
  // Comparing the whole text fixes the order of the members as well as their values.
  EXPECT_EQ(record.ToJson(), R"({"cc":"US","platform":"unknown","packageName":"com.snatchstreet.game","cuid":")" +
                                 std::string(32, 'a') + R"(","idfv":"dev","idfa":null,"accessType":"install"})");
  // An empty string is still a value and is written as one; only a missing idfa becomes null.
  record.idfa = "";
  EXPECT_NE(record.ToJson().find(R"("idfa":"")"), std::string::npos);
}

TEST(AccessDataTest, HashMd5IsThirtyTwoLowercaseHexDigits) {
  EXPECT_EQ(publisher::Identifier::HashMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
  // Each of the 16 bytes gives two digits, so a small byte keeps its leading zero: the second one
  // here is 01.
  EXPECT_EQ(publisher::Identifier::HashMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
