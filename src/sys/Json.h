#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace sys {

using Json = nlohmann::json;

// Parses without throwing: malformed text gives none.
inline std::optional<Json> parseJson(std::string_view text) {
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

}  // namespace sys
