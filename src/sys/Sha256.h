#pragma once
#include <string>
#include <string_view>

namespace sys {

// The SHA-256 digest of the bytes as 64 lower-case hexadecimal digits. Cache files are named by
// it so that two addresses never share a file, whatever characters they hold.
std::string sha256Hex(std::string_view bytes);

}  // namespace sys
