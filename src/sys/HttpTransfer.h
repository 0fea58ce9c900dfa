#pragma once
#include <memory>

#include "sys/HttpRequest.h"
#include "sys/HttpResponse.h"

namespace sys {

// One request on one curl easy handle: the options that keep it safe, the collected answer and
// the finished response. Used by both the synchronous path and the queues' worker.
class HttpTransfer {
public:
    HttpTransfer(HttpRequestId id, HttpRequest request, const HttpHeaderList& defaults);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    HttpRequestId id() const { return id_; }
    HttpRequest& request() { return request_; }
    // The CURL* (null with an error in the response when the request cannot be made).
    void* handle() const { return easy_; }
    // Builds the response once curl has ended the transfer with that CURLcode.
    HttpResponse finish(int curlCode);
    // A response for a request that never reached curl.
    HttpResponse setupFailure() const { return setupFailure_; }

private:
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);

    HttpRequestId id_;
    HttpRequest request_;
    void* easy_ = nullptr;
    void* headerList_ = nullptr;
    std::string body_;
    HttpHeaderList headers_;
    bool tooLarge_ = false;
    HttpResponse setupFailure_;
};

}  // namespace sys
