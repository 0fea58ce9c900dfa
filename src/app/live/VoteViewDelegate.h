#pragma once
#include <memory>

namespace orv {

class VoteEntity;

// Hears taps on vote tiles (the live screen, which opens the vote pop-up).
class VoteViewDelegate {
public:
    virtual ~VoteViewDelegate() = default;
    virtual void voteButtonClick(std::shared_ptr<VoteEntity> vote) { (void)vote; }
};

}  // namespace orv
