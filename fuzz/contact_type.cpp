// Arbitrary text as the feedback form's contact: one of the four answers, and the e-mail and
// number answers only for texts made of the characters those patterns allow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/shell/NewFeedbackViewController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string type = orv::NewFeedbackViewController::getContactType(text);
    if (type.empty()) return 0;
    bool digits = text.find_first_not_of("0123456789") == std::string::npos;
    if ((type == "mobile" || type == "qq") && !digits) std::abort();
    if (type == "mobile" && text.size() != 11) std::abort();
    if (type == "email" && text.find('@') == std::string::npos) std::abort();
    if (type != "email" && type != "mobile" && type != "qq") std::abort();
    return 0;
}
