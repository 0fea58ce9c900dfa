/*
 * Turns one HttpRequest into a configured curl easy handle and, after the transfer, into an
 * HttpResponse. The constructor sets the options, and whoever holds the handle runs it. Meanwhile
 * curl calls onHeader and onBody, which collect the answer in the object through the pointer given
 * to curl. finish() then takes the collected data, maps failures to HttpErrorCode, inflates gzip
 * and decodes the text. A request that can't be set up has a null handle and its error in
 * setupFailure_.
 */
#include "sys/HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>

#include "sys/Http.h"
#include "sys/HttpCharset.h"
#include "sys/HttpCookieStore.h"
#include "sys/HttpGzip.h"
#include "sys/HttpHeaders.h"

namespace sys {

namespace {

// The domain keeps its default from HttpError, so errors made here differ in code and description
// alone.
HttpError makeError(HttpErrorCode code, std::string description) {
    HttpError error;
    error.code = code;
    error.description = std::move(description);
    return error;
}

bool isWebScheme(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    return HttpHeaders::equalNames(scheme, "http") || HttpHeaders::equalNames(scheme, "https");
}

// Meant for codes other than CURLE_OK, which would fall into the default. The default also takes
// in CURLE_WRITE_ERROR, the code that follows when onBody stops a transfer, so finish() has to
// test tooLarge_ before it asks here.
HttpError errorOf(CURLcode code) {
    std::string text = curl_easy_strerror(code);
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return makeError(HttpErrorCode::TimedOut, "The request timed out");
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return makeError(HttpErrorCode::InvalidRequest, "Unable to fetch this address: " + text);
        case CURLE_TOO_MANY_REDIRECTS:
            return makeError(HttpErrorCode::TooManyRedirects, "Too many redirects");
        case CURLE_BAD_CONTENT_ENCODING:
            return makeError(HttpErrorCode::BadContent, "The answer could not be decoded");
        // Comes from the declared-length check set by CURLOPT_MAXFILESIZE_LARGE; the text matches
        // the one finish() uses for its own size checks.
        case CURLE_FILESIZE_EXCEEDED:
            return makeError(HttpErrorCode::BodyTooLarge, "The answer is too large");
        case CURLE_OUT_OF_MEMORY:
            return makeError(HttpErrorCode::Internal, text);
        default:
            return makeError(HttpErrorCode::ConnectionFailure, "A connection failure occurred: " + text);
    }
}

}  // namespace

// Does not throw for a refused address or a failed curl_easy_init: easy_ stays null and
// setupFailure_ says why. Callers need to check handle() before passing it to curl.
HttpTransfer::HttpTransfer(HttpRequestId id, HttpRequest request, const HttpHeaderList& defaults)
    : id_(id), request_(std::move(request)) {
    // Filled in first so that a failed setup still reports which address was asked for.
    setupFailure_.finalUrl = request_.url;
    if (!isWebScheme(request_.url)) {
        setupFailure_.error = makeError(HttpErrorCode::InvalidRequest, "Only http and https addresses are fetched");
        return;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        setupFailure_.error = makeError(HttpErrorCode::Internal, "Unable to create the request");
        return;
    }
    easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request_.url.c_str());
    // Outside input picks the address and every redirect: nothing but the web's two schemes.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its timeouts, which don't mix with transfers on several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request_.followRedirects ? 1L : 0L);
    // One redirect beyond ten ends the transfer with CURLE_TOO_MANY_REDIRECTS.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // 301, 302 and 303 after a POST continue as GET without the body (curl's default rule).
    curl_easy_setopt(easy, CURLOPT_POSTREDIR, 0L);
    // curl reads a timeout of 0 as no limit, so a zero or negative value is raised to one
    // millisecond. Rounding up below serves the same end: 0.0015 seconds becomes 2 ms, not 1.
    double seconds = std::max(0.001, request_.timeout * Http::timeoutScale());
    long ms = static_cast<long>(std::ceil(seconds * 1000));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms);
    // A declared length over the bound fails before any of the body is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
    // curl keeps this raw pointer for both callbacks and as its private data, so the object must
    // stay at its address while the handle exists; copying is deleted for that reason too.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    if (request_.useCookies) {
        // The shared handle is what lets separate transfers see the same cookies. Without
        // useCookies neither option is set and curl's cookie engine stays off.
        curl_easy_setopt(easy, CURLOPT_SHARE, static_cast<CURLSH*>(HttpCookieStore::shared().shareHandle()));
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");   // the engine on, no file read
    }
    if (request_.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size has to be set before the copy is made: curl then copies exactly that many
        // bytes, so a body with zero bytes in it isn't cut at the first one.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request_.body.c_str());
    }

    // The body is inflated here, so the server must be offered gzip and nothing else.
    HttpHeaderList headers = HttpHeaders::merge(defaults, request_.headers);
    // Removes it whatever its case and however often it appears, from the defaults as well as from
    // the request, since finish() can undo no coding but gzip.
    headers.erase(std::remove_if(headers.begin(), headers.end(),
                                 [](const auto& h) { return HttpHeaders::equalNames(h.first, "Accept-Encoding"); }),
                  headers.end());
    headers.emplace_back("Accept-Encoding", "gzip");
    curl_slist* list = nullptr;
    bool namedContentType = false;
    for (const auto& [name, value] : headers) {
        // A value of "a\r\nX: b" under the name N is sent as the single line "N: aX: b".
        std::string clean;
        for (char c : name + ": " + value)
            if (c != '\r' && c != '\n') clean.push_back(c);   // one header stays one header
        list = curl_slist_append(list, clean.c_str());
        namedContentType = namedContentType || HttpHeaders::equalNames(name, "Content-Type");
    }
    // The body goes as given: no form type the caller did not name, no 100-continue round trip.
    if (request_.method == HttpMethod::Post && !namedContentType) list = curl_slist_append(list, "Content-Type:");
    // A name with nothing after its colon tells curl to leave out the header it would otherwise
    // add; "Content-Type:" above works the same way.
    list = curl_slist_append(list, "Expect:");
    // curl uses the list without copying it, so it is kept here until the destructor.
    headerList_ = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
}

// The handle goes first because it still refers to the header list.
HttpTransfer::~HttpTransfer() {
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
    if (headerList_) curl_slist_free_all(static_cast<curl_slist*>(headerList_));
}

// Collects the body as received, still compressed, so this bound covers the bytes on the wire and
// finish() applies it again to the inflated size. With a bound of 100 and 80 bytes held, a piece
// of 20 is taken and one of 21 stops the transfer. The flag lets finish() tell this stop from
// other write errors.
size_t HttpTransfer::onBody(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    size_t bytes = size * count;
    if (transfer->body_.size() + bytes > transfer->request_.maxBodyBytes) {
        transfer->tooLarge_ = true;
        return 0;   // ends the transfer with a write error
    }
    transfer->body_.append(data, bytes);
    return bytes;
}

// Called by curl once per header line, with text that has no terminating zero, hence the explicit
// length. The blank line that closes a header block has no colon and is passed over.
size_t HttpTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    size_t bytes = size * count;
    std::string_view line(data, bytes);
    // Each hop and each interim answer starts with its status line: keep the last answer's only.
    if (HttpHeaders::parseStatusLine(line)) {
        transfer->headers_.clear();
    } else if (auto header = HttpHeaders::parseLine(line)) {
        // Beyond 500 headers the rest are dropped quietly and the transfer goes on.
        if (transfer->headers_.size() < 500) transfer->headers_.push_back(std::move(*header));
    }
    return bytes;
}

// Call it once, after the transfer has ended, because it moves the collected headers and body out.
// Status, addresses and headers are set before the error checks, so a failed response carries what
// had arrived. The body is filled in only when curl succeeded and any inflating worked.
HttpResponse HttpTransfer::finish(int curlCode) {
    if (!easy_) return setupFailure_;
    CURL* easy = static_cast<CURL*>(easy_);
    HttpResponse response;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    // curl owns the strings behind these pointers and frees them with the handle; assigning them
    // to the response makes copies.
    char* effective = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        response.finalUrl = effective;
    char* redirect = nullptr;
    if (!request_.followRedirects && curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK &&
        redirect)
        response.redirectUrl = redirect;
    response.headers = std::move(headers_);

    auto code = static_cast<CURLcode>(curlCode);
    // Must come before the check of code, which would report the same stop as a connection
    // failure.
    if (tooLarge_) {
        response.error = makeError(HttpErrorCode::BodyTooLarge, "The answer is too large");
        return response;
    }
    if (code != CURLE_OK) {
        response.error = errorOf(code);
        return response;
    }
    std::string encoding = response.header("Content-Encoding");
    // An empty body skips inflating, which would call it cut short; an answer may name gzip and
    // carry no bytes. Any other coding leaves the body as received.
    if (!body_.empty() && (HttpHeaders::equalNames(encoding, "gzip") || HttpHeaders::equalNames(encoding, "x-gzip"))) {
        HttpGzip::Failure why = HttpGzip::Failure::None;
        // The bound is needed again here, as a small compressed body can inflate to many times its
        // size.
        auto inflated = HttpGzip::inflate(body_, request_.maxBodyBytes, &why);
        if (!inflated) {
            response.error = why == HttpGzip::Failure::TooLarge
                                 ? makeError(HttpErrorCode::BodyTooLarge, "The answer is too large")
                                 : makeError(HttpErrorCode::BadContent, why == HttpGzip::Failure::Truncated
                                                                            ? "The compressed answer is cut short"
                                                                            : "The compressed answer is corrupt");
            return response;
        }
        response.body = std::move(*inflated);
    } else {
        response.body = std::move(body_);
    }
    response.text = HttpCharset::decode(response.body, HttpHeaders::charsetOf(response.header("Content-Type")));
    // Set last, so a 401 keeps its body and text beside the error. Other statuses, such as 404 or
    // 500, set no error, and callers have to look at status themselves.
    if (status == 401) response.error = makeError(HttpErrorCode::Authentication, "Authentication needed");
    return response;
}

}  // namespace sys
