#pragma once
#include <string_view>

namespace sys {

// The shape check that runs before an archive's bytes reach the CBOR library. The library's
// reader recurses on some items (indefinite-length strings nest without bound) before any of our
// callbacks can stop it, so a crafted cache file of a few kilobytes would overflow the stack at
// every start. This walk is iterative and accepts exactly what Archive::Writer and Archive::write
// produce: maps of known or unknown length with text keys, lists of known length, texts of known
// length, integers, false, true, null and floats, at most maxDepth lists and maps deep, every
// length within the bytes present and nothing after the root. Anything else is refused.
bool isArchiveShaped(std::string_view bytes, int maxDepth);

}  // namespace sys
