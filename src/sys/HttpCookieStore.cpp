/*
 * Keeps one cookie jar inside a curl share object and reads and edits it through curl's own cookie
 * list, so transfers attached to the share and callers here see the same cookies. Each read or
 * edit opens a short-lived easy handle on the share and exchanges tab-separated Netscape lines
 * with it. cookiesForUrl filters a snapshot from cookies() by host, path and scheme. The
 * constructor sets the lock callbacks before the share is handed out, because handles on several
 * threads may use it.
 */
#include "sys/HttpCookieStore.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

#include "sys/HttpHeaders.h"

namespace sys {

namespace {

// One mutex for each kind of shared data, indexed by curl's constant. The callbacks ignore the
// access mode, so readers exclude each other too.
std::mutex shareLocks[CURL_LOCK_DATA_LAST];

void lockShare(CURL*, curl_lock_data data, curl_lock_access, void*) { shareLocks[data].lock(); }
void unlockShare(CURL*, curl_lock_data data, void*) { shareLocks[data].unlock(); }

// A short-lived handle on the shared jar, for reading and editing it outside a transfer.
struct JarHandle {
    CURL* easy;
    explicit JarHandle(void* share) : easy(curl_easy_init()) {
        if (!easy) return;
        curl_easy_setopt(easy, CURLOPT_SHARE, static_cast<CURLSH*>(share));
        // Setting this option turns on the handle's cookie engine, which it needs to list or
        // accept cookies.
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    }
    ~JarHandle() {
        if (easy) curl_easy_cleanup(easy);
    }
};

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        // Empty fields are kept, so a cookie with an empty value still yields seven fields.
        fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

struct UrlParts {
    bool secure = false;
    std::string host;
    std::string path = "/";
};

// A URL curl cannot parse, such as one without a scheme, leaves host empty, and cookiesForUrl then
// returns nothing.
UrlParts partsOf(const std::string& url) {
    UrlParts parts;
    CURLU* u = curl_url();
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* value = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &value, 0) == CURLUE_OK) {
            parts.secure = HttpHeaders::equalNames(value, "https");
            curl_free(value);
        }
        if (curl_url_get(u, CURLUPART_HOST, &value, 0) == CURLUE_OK) {
            parts.host = value;
            curl_free(value);
        }
        if (curl_url_get(u, CURLUPART_PATH, &value, 0) == CURLUE_OK) {
            parts.path = value;
            curl_free(value);
        }
    }
    curl_url_cleanup(u);
    for (auto& c : parts.host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return parts;
}

bool domainMatches(const HttpCookie& cookie, const std::string& host) {
    std::string domain = cookie.domain;
    for (auto& c : domain) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host == domain) return true;
    return cookie.includeSubdomains && host.size() > domain.size() &&
           host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
           host[host.size() - domain.size() - 1] == '.';
}

bool pathMatches(const std::string& cookiePath, const std::string& path) {
    if (cookiePath.empty() || cookiePath == "/") return true;
    if (path.compare(0, cookiePath.size(), cookiePath) != 0) return false;
    // /docs matches /docs and /docs/a but not /docsx. The index is in range because the prefix
    // matched and the sizes differ.
    return path.size() == cookiePath.size() || cookiePath.back() == '/' || path[cookiePath.size()] == '/';
}

}  // namespace

HttpCookieStore& HttpCookieStore::shared() {
    // Never destroyed: handles on other threads may still hold the share at exit.
    static HttpCookieStore* store = new HttpCookieStore();
    return *store;
}

HttpCookieStore::HttpCookieStore() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLSH* share = curl_share_init();
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, lockShare);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, unlockShare);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    share_ = share;
}

std::vector<HttpCookie> HttpCookieStore::cookies() const {
    std::vector<HttpCookie> result;
    JarHandle jar(share_);
    if (!jar.easy) return result;
    curl_slist* list = nullptr;
    if (curl_easy_getinfo(jar.easy, CURLINFO_COOKIELIST, &list) != CURLE_OK) return result;
    for (curl_slist* item = list; item; item = item->next) {
        // Netscape form: domain, subdomains, path, secure, expiry, name, value.
        auto fields = splitTabs(item->data);
        if (fields.size() < 7) continue;
        HttpCookie cookie;
        std::string domain = fields[0];
        const std::string httpOnlyPrefix = "#HttpOnly_";
        // The prefix comes off before the dot, so #HttpOnly_.example.com becomes example.com with
        // httpOnly set.
        if (domain.rfind(httpOnlyPrefix, 0) == 0) {
            cookie.httpOnly = true;
            domain = domain.substr(httpOnlyPrefix.size());
        }
        if (!domain.empty() && domain.front() == '.') domain = domain.substr(1);
        cookie.domain = domain;
        cookie.includeSubdomains = fields[1] == "TRUE";
        cookie.path = fields[2];
        cookie.secure = fields[3] == "TRUE";
        cookie.expires = std::strtoll(fields[4].c_str(), nullptr, 10);
        cookie.name = fields[5];
        cookie.value = fields[6];
        result.push_back(std::move(cookie));
    }
    // The caller owns the list curl returned; the fields were copied, so result does not depend on
    // it.
    curl_slist_free_all(list);
    return result;
}

std::vector<HttpCookie> HttpCookieStore::cookiesForUrl(const std::string& url) const {
    UrlParts parts = partsOf(url);
    std::vector<HttpCookie> result;
    if (parts.host.empty()) return result;
    for (auto& cookie : cookies()) {
        if (cookie.secure && !parts.secure) continue;
        if (!domainMatches(cookie, parts.host) || !pathMatches(cookie.path, parts.path)) continue;
        result.push_back(std::move(cookie));
    }
    return result;
}

void HttpCookieStore::setCookie(const HttpCookie& cookie) {
    // A tab or line break inside a field would shift the columns or break the line, so these
    // characters are removed.
    auto clean = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if (c != '\t' && c != '\r' && c != '\n') out.push_back(c);
        return out;
    };
    if (clean(cookie.name).empty() || clean(cookie.domain).empty()) return;
    // A session cookie sid=abc for example.com and its subdomains becomes .example.com, TRUE, /,
    // FALSE, 0, sid, abc, joined by tabs. cookies() reads the same seven columns back.
    std::string line = (cookie.httpOnly ? "#HttpOnly_" : "") + std::string(cookie.includeSubdomains ? "." : "") +
                       clean(cookie.domain) + "\t" + (cookie.includeSubdomains ? "TRUE" : "FALSE") + "\t" +
                       (cookie.path.empty() ? std::string("/") : clean(cookie.path)) + "\t" +
                       (cookie.secure ? "TRUE" : "FALSE") + "\t" + std::to_string(cookie.expires) + "\t" +
                       clean(cookie.name) + "\t" + clean(cookie.value);
    JarHandle jar(share_);
    if (jar.easy) curl_easy_setopt(jar.easy, CURLOPT_COOKIELIST, line.c_str());
}

void HttpCookieStore::deleteAll() {
    JarHandle jar(share_);
    // ALL is curl's command to erase the cookies held in memory; here that empties the jar for
    // every handle on the share.
    if (jar.easy) curl_easy_setopt(jar.easy, CURLOPT_COOKIELIST, "ALL");
}

}  // namespace sys
