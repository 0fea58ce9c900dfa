#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sys {

struct HttpCookie {
    std::string domain;            // without a leading dot
    bool includeSubdomains = false;
    std::string path = "/";
    bool secure = false;
    bool httpOnly = false;
    int64_t expires = 0;           // seconds since 1970; 0 for a session cookie
    std::string name;
    std::string value;
};

// The process's one in-memory cookie jar, shared by every HTTP handle that uses cookies and by
// the web view. Nothing is written to disk.
class HttpCookieStore {
public:
    static HttpCookieStore& shared();

    std::vector<HttpCookie> cookies() const;
    // The cookies a request to url would carry (domain, path and secure rules).
    std::vector<HttpCookie> cookiesForUrl(const std::string& url) const;
    void setCookie(const HttpCookie& cookie);
    void deleteAll();

    // The curl share handle (CURLSH*) for handles that use cookies; internal to the client.
    void* shareHandle() const { return share_; }

private:
    HttpCookieStore();
    void* share_ = nullptr;
};

}  // namespace sys
