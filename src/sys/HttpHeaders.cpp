/*
 * Splits, compares and combines HTTP header text without any network or shared state. The parsers
 * work on views into the caller's text and copy just what they return. Names are compared by
 * equalNames throughout, so lookup, the charset search and merging agree on what counts as the
 * same header.
 */
#include "sys/HttpHeaders.h"

#include <cctype>

namespace sys {

namespace {
// The result points into s, so it is valid for as long as the text behind s.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}
}  // namespace

bool HttpHeaders::equalNames(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// With repeated names the first one wins. An absent header and one with an empty value look the
// same to the caller.
std::string HttpHeaders::find(const HttpHeaderList& headers, std::string_view name) {
    for (const auto& [key, value] : headers)
        if (equalNames(key, name)) return value;
    return {};
}

std::optional<long> HttpHeaders::parseStatusLine(std::string_view line) {
    line = trim(line);
    if (line.substr(0, 5) != "HTTP/") return std::nullopt;
    size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    std::string_view rest = line.substr(space + 1);
    // Exactly three digits must follow the first space, then a space or the end: "HTTP/2 204"
    // gives 204, while "HTTP/1.1 2000" gives none.
    if (rest.size() < 3) return std::nullopt;
    long status = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return std::nullopt;
        status = status * 10 + (rest[i] - '0');
    }
    if (rest.size() > 3 && rest[3] != ' ') return std::nullopt;
    return status;
}

std::optional<std::pair<std::string, std::string>> HttpHeaders::parseLine(std::string_view line) {
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view name = trim(line.substr(0, colon));
    if (name.empty()) return std::nullopt;
    return std::make_pair(std::string(name), std::string(trim(line.substr(colon + 1))));
}

std::string HttpHeaders::charsetOf(std::string_view contentType) {
    size_t pos = 0;
    while ((pos = contentType.find(';', pos)) != std::string_view::npos) {
        // Stepping past the semicolon starts this parameter and also lets the next search find the
        // following one. In "text/html; charset=utf-8" the semicolon is at 9, so the parameter is
        // read from 10.
        ++pos;
        size_t end = contentType.find(';', pos);
        std::string_view param = trim(contentType.substr(pos, end == std::string_view::npos ? end : end - pos));
        size_t eq = param.find('=');
        if (eq == std::string_view::npos || !equalNames(trim(param.substr(0, eq)), "charset")) continue;
        std::string_view value = trim(param.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return std::string(trim(value));
    }
    return {};
}

HttpHeaderList HttpHeaders::merge(const HttpHeaderList& defaults, const HttpHeaderList& own) {
    HttpHeaderList merged;
    for (const auto& header : defaults) {
        bool replaced = false;
        // A default is dropped when own has its name; repeated names within own are all kept, in
        // their order, after the remaining defaults.
        for (const auto& mine : own) replaced = replaced || equalNames(mine.first, header.first);
        if (!replaced) merged.push_back(header);
    }
    merged.insert(merged.end(), own.begin(), own.end());
    return merged;
}

}  // namespace sys
