#pragma once
#include <string>

namespace orv {

// The owner of the comment input bar: it posts what the user sends.
class FaceToolBarDelegate {
public:
    virtual ~FaceToolBarDelegate() = default;
    // The text the user sent. Answers whether it was taken: the bar clears its input only then,
    // so a comment that could not go out (offline, for one) is not lost.
    virtual bool sendTextAction(const std::string& text) = 0;
};

}  // namespace orv
