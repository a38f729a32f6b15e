// MD5 digests against the published test vectors, written the way the custom user id needs.
#include "platform/services/Md5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Vector {
  std::string text;
  const char* digest;
};

TEST(Md5Test, MatchesTheKnownVectors) {
  const Vector vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // A digest whose first byte is below 0x10 keeps its leading zero.
      {"jk8ssl", "0000000018e6137ac2caab16074784a6"},
      // Bytes, not characters: UTF-8 text and an embedded zero byte are hashed as they are.
      {"\xc3\xa9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
      {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
  };
  for (const Vector& v : vectors) EXPECT_EQ(engine::Md5Hex(v.text), v.digest) << "text: " << v.text;
}

}  // namespace
