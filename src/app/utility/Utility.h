#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/utility/MediaTypeShowEntity.h"
#include "sys/Json.h"

namespace orv {

// Small helpers the screens share. Main thread only.
class Utility {
public:
    // The library's media types in index order; the same list for the whole process.
    static const std::vector<std::shared_ptr<MediaTypeShowEntity>>& getMediaInfoArray();
    // The first media type with that index, or none.
    static std::shared_ptr<MediaTypeShowEntity> getMediaShowEntityByIndex(int index);

    // 0 not reachable, 1 cellular only, 2 otherwise: the internet monitor's status as it is now.
    static unsigned getNetWorkStatus();
    // 1 is "no network"; every other code is a loading failure.
    static std::string getNetWorkRequestErrorMessageWithCode(int code);
    // The "data" of a play-URL answer whose "return" is "succ"; none for anything else
    // (including the request road's "True", which play-URL answers never use).
    static std::optional<sys::Json> verifyResponseString(const std::optional<std::string>& text);
    // The start-up report's "broken" field. The two paths are checked under root, which is ""
    // everywhere but in tests.
    static bool isJailbroken(const std::string& root = "");
};

}  // namespace orv
