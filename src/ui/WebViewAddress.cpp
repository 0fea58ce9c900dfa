/*
 * Splits addresses into scheme, authority, path and query, puts them back together, and builds on
 * that to resolve references, recognise web addresses and encode form fields. Resolving parses
 * both the reference and its base, fills a third address from the two and writes it out as text.
 * Fragments are cut off on the way in, so no result carries one.
 */
#include "ui/WebViewAddress.h"

#include <cctype>

#include "sys/PercentEscape.h"

namespace ui {

namespace {

std::string lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Removes "." and ".." segments; the result starts with "/".
std::string normalisedPath(const std::string& path) {
    // Splits at the slashes and rebuilds from a stack: "/a/b/../c" pushes a and b, drops b at
    // "..", then pushes c, giving "/a/c". A ".." with nothing left to drop is ignored, so the path
    // cannot climb above the root.
    std::vector<std::string> parts;
    size_t i = !path.empty() && path[0] == '/' ? 1 : 0;
    while (true) {
        size_t j = path.find('/', i);
        parts.push_back(path.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    std::vector<std::string> out;
    for (size_t k = 0; k < parts.size(); ++k) {
        bool last = k + 1 == parts.size();
        if (parts[k] == "." || parts[k] == "..") {
            if (parts[k] == ".." && !out.empty()) out.pop_back();
            // A final "." or ".." names a directory, so an empty segment keeps the closing slash:
            // "/a/b/.." becomes "/a/".
            if (last) out.push_back("");
            continue;
        }
        out.push_back(parts[k]);
    }
    std::string result;
    for (size_t k = 0; k < out.size(); ++k) result += "/" + out[k];
    return result.empty() ? "/" : result;
}

}  // namespace

WebViewAddress WebViewAddress::parse(const std::string& url) {
    WebViewAddress a;
    std::string rest = url.substr(0, url.find('#'));
    size_t colon = rest.find(':');
    size_t firstDelim = rest.find_first_of("/?");
    // A colon ends a scheme only when it stands before the first "/" or "?". In "a/b:c" it belongs
    // to the path.
    if (colon != std::string::npos && colon > 0 && (firstDelim == std::string::npos || colon < firstDelim)) {
        bool ok = std::isalpha(static_cast<unsigned char>(rest[0]));
        for (size_t i = 0; i < colon && ok; ++i) {
            char c = rest[i];
            ok = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        }
        if (ok) {
            a.scheme = lower(rest.substr(0, colon));
            rest = rest.substr(colon + 1);
        }
    }
    if (rest.rfind("//", 0) == 0) {
        // The search starts at 2 to pass over the two leading slashes. The authority may be
        // followed directly by a query, as well as by a path.
        size_t end = rest.find_first_of("/?", 2);
        a.authority = rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
        rest = end == std::string::npos ? "" : rest.substr(end);
    }
    size_t q = rest.find('?');
    if (q != std::string::npos) {
        a.query = rest.substr(q + 1);
        a.hasQuery = true;
        rest = rest.substr(0, q);
    }
    a.path = rest;
    if (!a.authority.empty() && a.path.empty()) a.path = "/";
    return a;
}

std::string WebViewAddress::toString() const {
    std::string out;
    if (!scheme.empty()) out += scheme + ":";
    if (!authority.empty()) out += "//" + authority;
    out += path;
    // hasQuery tells an empty query from none, so an address ending in "?" keeps its question
    // mark.
    if (hasQuery) out += "?" + query;
    return out;
}

std::string WebViewAddress::host() const {
    // Drops user information up to the last "@". A bracketed IPv6 host is kept with its brackets,
    // since its colons do not mark a port; without the closing bracket the host comes out empty.
    std::string h = authority.substr(authority.rfind('@') == std::string::npos ? 0 : authority.rfind('@') + 1);
    if (!h.empty() && h[0] == '[') return lower(h.substr(0, h.find(']') + 1));
    return lower(h.substr(0, h.find(':')));
}

std::string WebViewAddress::resolve(const std::string& base, const std::string& ref) {
    WebViewAddress r = parse(ref);
    WebViewAddress b = parse(base);
    WebViewAddress t;
    // A reference with its own scheme is complete, so the base is not used and its path is left as
    // written.
    if (!r.scheme.empty()) return ref.substr(0, ref.find('#'));
    t.scheme = b.scheme;
    if (ref.rfind("//", 0) == 0) {
        t.authority = r.authority;
        t.path = normalisedPath(r.path);
        t.query = r.query;
        t.hasQuery = r.hasQuery;
        return t.toString();
    }
    t.authority = b.authority;
    // "?p=2" keeps the base's path and replaces its query, while an empty reference keeps both.
    if (r.path.empty()) {
        t.path = b.path;
        t.query = r.hasQuery ? r.query : b.query;
        t.hasQuery = r.hasQuery || b.hasQuery;
    } else {
        if (r.path[0] == '/') {
            t.path = normalisedPath(r.path);
        } else {
            // Everything after the base's last slash is replaced: "c" against "/a/b" gives "/a/c".
            // A base path without a slash counts as the root.
            std::string dir = b.path.substr(0, b.path.rfind('/') + 1);
            if (dir.empty()) dir = "/";
            t.path = normalisedPath(dir + r.path);
        }
        t.query = r.query;
        t.hasQuery = r.hasQuery;
    }
    return t.toString();
}

bool WebViewAddress::isWeb(const std::string& url) {
    WebViewAddress a = parse(url);
    return (a.scheme == "http" || a.scheme == "https") && !a.host().empty();
}

std::string WebViewAddress::formEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    auto encode = [](const std::string& text) {
        return sys::percentEscape(
            text, [](unsigned char c) { return std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_'; }, true);
    };
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each field writes at least "=", so out is non-empty from the second field on, even when
        // the first has an empty name and value.
        if (!out.empty()) out += '&';
        out += encode(name) + "=" + encode(value);
    }
    return out;
}

}  // namespace ui
