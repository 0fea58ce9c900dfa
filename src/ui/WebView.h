#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/View.h"
#include "ui/WebViewDocument.h"
#include "ui/WebViewLayout.h"
#include "sys/HttpRequest.h"
#include "sys/HttpResponse.h"

namespace ui {

class WebView;

// The request a navigation makes: cookies through the shared store, redirects left to the view.
using WebViewRequest = sys::HttpRequest;
using WebViewResponse = sys::HttpResponse;

enum class WebViewNavigationType { LinkClicked = 0, FormSubmitted = 1, BackForward = 2, Reload = 3, FormResubmitted = 4,
                                   Other = 5 };

// Told about every navigation before it happens and about the load it becomes. All optional.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked for the first request, each redirect hop, each link and each form submission; a
    // refusal drops that navigation without a word.
    virtual bool webViewShouldStartLoadWithRequest(WebView& webView, const WebViewRequest& request,
                                                   WebViewNavigationType navigationType) {
        (void)webView, (void)request, (void)navigationType;
        return true;
    }
    virtual void webViewDidStartLoad(WebView& webView) { (void)webView; }
    virtual void webViewDidFinishLoad(WebView& webView) { (void)webView; }
    virtual void webViewDidFailLoadWithError(WebView& webView, const std::string& error) {
        (void)webView, (void)error;
    }
};

// Shows simple pages: text, headings, links and forms with text, password, hidden and submit
// fields. It fetches each page itself, one redirect hop at a time, so the delegate sees every hop.
// Scripts are not run. Main thread only.
class WebView : public View {
public:
    // Fetches one request without following redirects; done may be called on any thread.
    using Fetcher = std::function<void(const WebViewRequest&, std::function<void(WebViewResponse)> done)>;
    static constexpr int kMaximumRedirects = 20;

    WebView();
    explicit WebView(gfx::Rect frame);

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool scales);

    void loadRequest(const WebViewRequest& request);
    void stopLoading();
    bool isLoading() const { return loading_; }
    // The request of the page shown (after its redirects).
    const WebViewRequest& request() const { return shown_; }
    const WebViewDocument& document() const { return document_; }
    // The page's text as shown.
    std::string pageText() const { return document_.text(); }

    // Geometry of the page in this view: page points times pageScale(), less the scroll offset.
    double pageScale() const;
    const WebViewLayout& pageLayout() const;
    gfx::Point viewPointForPage(gfx::Point page) const;
    double scrollOffset() const { return scrollOffset_; }
    // The field that takes typed text, or -1.
    int focusedInput() const { return focused_; }

    // Replaces the network fetch (the default uses the shared HTTP client and cookie store).
    void setFetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }

    bool canBecomeFirstResponder() const override { return true; }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void draw(gfx::Canvas& canvas) const override;

private:
    void navigate(WebViewRequest request, WebViewNavigationType type);
    void fetch(const WebViewRequest& request, uint64_t load);
    void received(WebViewResponse response, uint64_t load);
    void show(WebViewDocument document);
    void fail(const std::string& error);
    void submit(int form, int submitter);
    void tapAt(gfx::Point page);
    gfx::Point pagePoint(gfx::Point view) const;

    std::weak_ptr<WebViewDelegate> delegate_;
    Fetcher fetcher_;
    bool scalesPageToFit_ = false;
    bool loading_ = false;
    bool started_ = false;
    uint64_t load_ = 0;        // bumped by every navigation; stale answers are dropped
    int hops_ = 0;
    WebViewRequest pending_;   // the request being fetched
    WebViewRequest shown_;     // the request of the page shown
    WebViewDocument document_;
    int focused_ = -1;
    double scrollOffset_ = 0;
    gfx::Point touchStart_;
    double offsetAtTouch_ = 0;
    bool dragging_ = false;
    mutable WebViewLayout layout_;
    mutable double layoutWidth_ = -1;
};

}  // namespace ui
