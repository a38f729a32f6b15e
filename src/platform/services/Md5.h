// MD5 digests written as 32 lowercase hexadecimal digits (the custom user id is one).
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The MD5 of the bytes of `text`, each byte as two lowercase hexadecimal digits.
std::string Md5Hex(std::string_view text);

}  // namespace engine
