#include "sys/ArchiveShape.h"

#include <cstdint>
#include <vector>

namespace sys {

namespace {

constexpr unsigned kUnsigned = 0, kNegative = 1, kText = 3, kArray = 4, kMap = 5, kSimple = 7;
constexpr unsigned kIndefinite = 31;
constexpr std::uint8_t kBreak = 0xff;

// One open list or map: how many items it still expects, or an open-ended map that a break
// closes. A map counts its keys and values alike, so a key is due after an even count.
struct Frame {
    std::uint64_t left = 0;
    std::uint64_t seen = 0;
    bool openEnded = false;
    bool isMap = false;
    bool keyNext() const { return isMap && seen % 2 == 0; }
};

class Walk {
public:
    Walk(std::string_view bytes, int maxDepth) : bytes_(bytes), maxDepth_(maxDepth) {}

    bool run() {
        do {
            if (!frames_.empty() && closes()) continue;
            if (!item()) return false;
        } while (!frames_.empty());
        return at_ == bytes_.size();
    }

private:
    std::size_t left() const { return bytes_.size() - at_; }

    // Pops the innermost container when it is complete (or its break comes), and counts it as
    // one item of its parent.
    bool closes() {
        Frame& top = frames_.back();
        if (top.openEnded) {
            // A break after a key would leave that key without a value.
            if (!top.keyNext() || at_ >= bytes_.size() || static_cast<std::uint8_t>(bytes_[at_]) != kBreak)
                return false;
            ++at_;
        } else if (top.left != 0) {
            return false;
        }
        frames_.pop_back();
        counted();
        return true;
    }

    void counted() {
        if (frames_.empty()) return;
        Frame& top = frames_.back();
        ++top.seen;
        if (!top.openEnded) --top.left;
    }

    // The argument of an item head: the small value itself, or 1, 2, 4 or 8 bytes after it.
    bool argument(unsigned info, std::uint64_t& value) {
        if (info < 24) {
            value = info;
            return true;
        }
        if (info > 27) return false;
        std::size_t size = std::size_t{1} << (info - 24);
        if (left() < size) return false;
        value = 0;
        for (std::size_t i = 0; i < size; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }

    bool open(std::uint64_t items, bool openEnded, bool isMap) {
        if (static_cast<int>(frames_.size()) >= maxDepth_) return false;
        // Every item takes at least one byte.
        if (!openEnded && items > left()) return false;
        frames_.push_back({items, 0, openEnded, isMap});
        return true;
    }

    bool item() {
        if (at_ >= bytes_.size()) return false;
        bool wantKey = !frames_.empty() && frames_.back().keyNext();
        auto head = static_cast<std::uint8_t>(bytes_[at_++]);
        unsigned major = head >> 5, info = head & 0x1f;
        if (wantKey && major != kText) return false;
        std::uint64_t value = 0;
        switch (major) {
        case kUnsigned:
        case kNegative:
            if (!argument(info, value)) return false;
            break;
        case kText:
            if (!argument(info, value) || value > left()) return false;
            at_ += static_cast<std::size_t>(value);
            break;
        case kArray:
            if (!argument(info, value) || value > UINT64_MAX / 2) return false;
            return open(value, false, false);
        case kMap:
            if (info == kIndefinite) return open(0, true, true);
            if (!argument(info, value) || value > UINT64_MAX / 2) return false;
            return open(value * 2, false, true);
        case kSimple: {
            // false, true, null; half, single and double floats.
            static constexpr std::size_t kFloatBytes[] = {2, 4, 8};
            if (info >= 20 && info <= 22) break;
            if (info < 25 || info > 27 || left() < kFloatBytes[info - 25]) return false;
            at_ += kFloatBytes[info - 25];
            break;
        }
        default:   // byte strings and tags: never written
            return false;
        }
        counted();
        return true;
    }

    std::string_view bytes_;
    int maxDepth_;
    std::size_t at_ = 0;
    std::vector<Frame> frames_;
};

}  // namespace

bool isArchiveShaped(std::string_view bytes, int maxDepth) { return Walk(bytes, maxDepth).run(); }

}  // namespace sys
