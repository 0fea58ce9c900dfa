#pragma once
#include <string>

namespace sys {

// Random (version 4) identifiers, written upper-case as 8-4-4-4-12 hexadecimal digits: the form
// request identifiers and peers expect.
class Uuid {
public:
    static std::string generate();
};

}  // namespace sys
