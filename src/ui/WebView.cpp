/*
 * Loads a page over HTTP, lays it out and draws it, and turns touches and typing into scrolling,
 * form editing and new navigations. A navigation asks the delegate, fetches, and comes back on the
 * main loop, where the answer is a failure, another redirect hop or a page to show. Link taps and
 * form submissions enter by the same path as a direct load request. The load number ties an answer
 * to the navigation that asked for it, so an answer to an older one is dropped. The shown page and
 * the request in flight are kept apart, so the old page stays usable until a new one has arrived.
 */
#include "ui/WebView.h"

#include <algorithm>
#include <cmath>

#include "gfx/Canvas.h"
#include "sys/RunLoop.h"
#include "ui/Touch.h"
#include "ui/WebViewAddress.h"
#include "ui/WebViewFetcher.h"

namespace ui {

namespace {

bool isRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// Counts code points by skipping UTF-8 continuation bytes, which have the form 10xxxxxx. "é" is
// the bytes C3 A9: C3 counts, A9 does not, so the result is 1.
size_t utf8Count(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xc0) != 0x80;
    return n;
}

// Takes bytes off the end until one that is not a continuation byte has gone, so a multi-byte
// character is never left cut in half. Empty text stays empty.
void popCodePoint(std::string& text) {
    while (!text.empty()) {
        unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xc0) != 0x80) break;
    }
}

const gfx::Color kLinkColor = gfx::Color::rgb(0, 0, 238);
const gfx::Color kFieldBorder = gfx::Color::rgb(150, 150, 150);
const gfx::Color kFocusBorder = gfx::Color::rgb(60, 120, 230);

}  // namespace

WebView::WebView() : WebView(gfx::Rect{}) {}

WebView::WebView(gfx::Rect frame) : View(frame), fetcher_(WebViewFetcher::shared()) {
    setBackgroundColor(gfx::Color::white());
    setClipsToBounds(true);
}

void WebView::setScalesPageToFit(bool scales) {
    scalesPageToFit_ = scales;
    setNeedsDisplay();
}

void WebView::loadRequest(const WebViewRequest& request) { navigate(request, WebViewNavigationType::Other); }

// Raising the number makes the answer still on its way stale when it arrives. The delegate is not
// told, and the page shown stays.
void WebView::stopLoading() {
    ++load_;
    loading_ = false;
}

void WebView::navigate(WebViewRequest request, WebViewNavigationType type) {
    // The delegate may drop the last reference to this view while it decides.
    auto self = sharedView();
    // The number is remembered because the delegate may call loadRequest or stopLoading from
    // inside the question, and either one raises load_.
    uint64_t before = load_;
    bool allowed = true;
    if (auto d = delegate()) allowed = d->webViewShouldStartLoadWithRequest(*this, request, type);
    // A refusal leaves whatever was loading alone; a load the delegate started itself wins.
    if (!allowed || before != load_) return;
    // This comes before the address check, so an allowed navigation to an unsupported address also
    // gives up the load that was running.
    ++load_;
    if (!WebViewAddress::isWeb(request.url)) {
        loading_ = false;
        fail("unsupported address: " + request.url);
        return;
    }
    hops_ = 0;
    loading_ = true;
    pending_ = std::move(request);
    pending_.followRedirects = false;   // every hop is asked about first
    fetch(pending_, load_);
    if (auto d = delegate()) d->webViewDidStartLoad(*this);
}

// The load number travels with the request, and the view is held weakly, so a slow answer neither
// keeps the view alive nor touches a view that is gone.
void WebView::fetch(const WebViewRequest& request, uint64_t load) {
    if (!fetcher_) {
        WebViewResponse none;
        none.error = sys::HttpError{"orvaline.web", sys::HttpErrorCode::Internal, "no network client"};
        received(std::move(none), load);
        return;
    }
    auto weak = weakSelf<WebView>();
    fetcher_(request, [weak, load](WebViewResponse response) {
        // Answers may come on the HTTP client's thread; the page changes only on the main loop.
        sys::RunLoop::main().post([weak, load, response = std::move(response)]() mutable {
            if (auto self = weak.lock()) self->received(std::move(response), load);
        });
    });
}

void WebView::received(WebViewResponse response, uint64_t load) {
    // Passes just the answer to the current load. Anything that raised load_ since the request
    // went out, such as a newer navigation or stopLoading, makes the numbers differ.
    if (load != load_ || !loading_) return;
    // Holds the view until the end of this method, since a delegate call below may release the
    // last outside reference.
    auto self = sharedView();
    // A status of 0 without an error object also counts as failure and is reported as "no answer".
    if (response.failed() || response.status == 0) {
        loading_ = false;
        fail(response.error ? response.error->description : "no answer");
        return;
    }
    std::string location = response.header("Location");
    // A redirect status without a Location header is not followed; its body is shown like that of
    // an ordinary page.
    if (isRedirect(response.status) && !location.empty()) {
        // The count starts at 0 for each navigation, so with a limit of 20 the 20th redirect is
        // still followed and the 21st fails.
        if (++hops_ > kMaximumRedirects) {
            loading_ = false;
            fail("too many redirects");
            return;
        }
        WebViewRequest next = pending_;
        // Location may be relative, so it is read against the address of the hop that sent it, not
        // against the first address of the chain.
        next.url = WebViewAddress::resolve(pending_.url, location);
        // After 301, 302 or 303 a POST goes on as a GET without its body, and the headers
        // describing that body must go too. 307 and 308 repeat the request with method and body
        // unchanged.
        if (response.status != 307 && response.status != 308 && next.method == sys::HttpMethod::Post) {
            next.method = sys::HttpMethod::Get;
            next.body.clear();
            std::erase_if(next.headers, [](const auto& h) {
                std::string name = h.first;
                std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
                return name == "content-type" || name == "content-length";
            });
        }
        int hops = hops_;
        if (auto d = delegate(); d && !d->webViewShouldStartLoadWithRequest(*this, next, WebViewNavigationType::Other)) {
            // The delegate may have started another load while refusing this hop; loading_ then
            // belongs to that load and must stay set.
            if (load == load_) loading_ = false;
            return;
        }
        // Even when the hop is allowed, a load started or stopped inside the delegate call takes
        // precedence over it.
        if (load != load_) return;
        if (!WebViewAddress::isWeb(next.url)) {
            loading_ = false;
            fail("unsupported address: " + next.url);
            return;
        }
        hops_ = hops;
        pending_ = std::move(next);
        // The hop keeps the same load number, since the whole chain is one load; stopLoading
        // therefore ends it at whichever hop it has reached.
        fetch(pending_, load);
        return;
    }
    std::string type = response.header("Content-Type");
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    // A declared type decides by containing "html", so "application/xhtml+xml" counts as well.
    // Without a type, the body is taken for HTML if its first character after white space is '<'.
    bool html = type.find("html") != std::string::npos ||
                (type.empty() && response.body.find_first_not_of(" \t\r\n") != std::string::npos &&
                 response.body[response.body.find_first_not_of(" \t\r\n")] == '<');
    loading_ = false;
    // pending_ holds the last hop by now, so relative links and form actions on the page resolve
    // against the address that really delivered it.
    shown_ = pending_;
    const std::string& body = response.text.empty() ? response.body : response.text;
    show(html ? WebViewDocument::fromHtml(body) : WebViewDocument::fromText(body));
    // Told last, when loading_ is already false and the new document is in place, so the delegate
    // can read the page or start the next load from here.
    if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

void WebView::show(WebViewDocument document) {
    document_ = std::move(document);
    // No real width equals -1, so the next pageLayout() call lays the new document out even if the
    // view's width is the same. The focused index is cleared as well because it points into the
    // old document's inputs.
    layoutWidth_ = -1;
    focused_ = -1;
    scrollOffset_ = 0;
    setNeedsDisplay();
}

void WebView::fail(const std::string& error) {
    if (auto d = delegate()) d->webViewDidFailLoadWithError(*this, error);
}

// Lays the page out on demand and keeps the result until the width changes. Drawing, hit testing
// and scrolling all come through here and so agree on where the boxes are.
const WebViewLayout& WebView::pageLayout() const {
    double width = bounds().size.width;
    if (width != layoutWidth_) {
        layout_ = WebViewLayout::lay(document_, width);
        layoutWidth_ = width;
    }
    return layout_;
}

double WebView::pageScale() const {
    const auto& layout = pageLayout();
    if (!scalesPageToFit_ || layout.width <= 0) return 1;
    // Shrinks but never enlarges: a layout 640 wide in a view 320 wide gives 0.5, while one 200
    // wide stays at 1.
    return std::min(1.0, bounds().size.width / layout.width);
}

gfx::Point WebView::viewPointForPage(gfx::Point page) const {
    double s = pageScale();
    return {page.x * s, page.y * s - scrollOffset_};
}

// Inverse of viewPointForPage. At scale 0.5 and offset 30, page y 100 is shown at view y 20, and
// (20 + 30) / 0.5 leads back to 100.
gfx::Point WebView::pagePoint(gfx::Point view) const {
    double s = pageScale();
    return {view.x / s, (view.y + scrollOffset_) / s};
}

void WebView::submit(int form, int submitter) {
    // Inputs outside a form carry form -1, so submitting from one of those ends here.
    if (form < 0 || static_cast<size_t>(form) >= document_.forms.size()) return;
    std::vector<std::pair<std::string, std::string>> fields;
    for (size_t i = 0; i < document_.inputs.size(); ++i) {
        const auto& input = document_.inputs[i];
        if (input.form != form || input.name.empty()) continue;
        // Of the submit buttons just the one used sends its name and value. With submitter -1 no
        // index matches, so none is sent.
        if (input.type == "submit" && static_cast<int>(i) != submitter) continue;
        fields.emplace_back(input.name, input.value);
    }
    const auto& f = document_.forms[static_cast<size_t>(form)];
    WebViewRequest request;
    // A form without an action is sent to the page's own address.
    std::string action = f.action.empty() ? shown_.url : WebViewAddress::resolve(shown_.url, f.action);
    std::string encoded = WebViewAddress::formEncode(fields);
    if (f.method == "post") {
        request.url = action;
        request.method = sys::HttpMethod::Post;
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        request.body = encoded;
    } else {
        WebViewAddress address = WebViewAddress::parse(action);
        // The fields replace any query the action already had: "/s?a=1" with the field q=x becomes
        // "/s?q=x".
        address.query = encoded;
        address.hasQuery = true;
        request.url = address.toString();
    }
    navigate(std::move(request), WebViewNavigationType::FormSubmitted);
}

void WebView::tapAt(gfx::Point page) {
    // The point is in page coordinates, so callers convert from the view first. A tap that hits no
    // box leaves the focus as it was.
    const WebViewLayout::Box* box = pageLayout().boxAt(page);
    if (!box) return;
    if (box->link >= 0) {
        std::string href = document_.links[static_cast<size_t>(box->link)].href;
        WebViewRequest request;
        request.url = WebViewAddress::resolve(shown_.url, href);
        navigate(std::move(request), WebViewNavigationType::LinkClicked);
        return;
    }
    if (box->input < 0) return;
    const auto& input = document_.inputs[static_cast<size_t>(box->input)];
    if (input.type == "submit") {
        submit(input.form, box->input);
        return;
    }
    focused_ = box->input;
    becomeFirstResponder();
    setNeedsDisplay();
}

void WebView::insertText(const std::string& text) {
    if (focused_ < 0) return;
    size_t newline = text.find_first_of("\r\n");
    auto& input = document_.inputs[static_cast<size_t>(focused_)];
    // Just the part before the first line break goes into the field; without a break, npos makes
    // substr take the whole text. Anything after the break is dropped.
    input.value += text.substr(0, newline);
    setNeedsDisplay();
    // Return in a field submits its form, as the form's first submit button would.
    if (newline != std::string::npos && input.form >= 0) {
        int submitter = -1;
        for (size_t i = 0; i < document_.inputs.size(); ++i) {
            if (document_.inputs[i].form == input.form && document_.inputs[i].type == "submit") {
                submitter = static_cast<int>(i);
                break;
            }
        }
        submit(input.form, submitter);
    }
}

void WebView::deleteBackward() {
    if (focused_ < 0) return;
    popCodePoint(document_.inputs[static_cast<size_t>(focused_)].value);
    setNeedsDisplay();
}

void WebView::touchesBegan(const Touches& touches, const Event& event) {
    (void)event;
    if (touches.empty()) return;
    touchStart_ = touches.front()->locationInView(this);
    // Moves are measured from this offset and the start point rather than from the previous move,
    // so rounding and clamping do not add up during a drag.
    offsetAtTouch_ = scrollOffset_;
    dragging_ = false;
}

void WebView::touchesMoved(const Touches& touches, const Event& event) {
    (void)event;
    if (touches.empty()) return;
    gfx::Point p = touches.front()->locationInView(this);
    double dy = p.y - touchStart_.y;
    // Less than 8 points of vertical movement still counts as a tap. Once a drag has begun it
    // stays one, even if the finger returns to its start.
    if (!dragging_ && std::abs(dy) < 8) return;
    dragging_ = true;
    // A page 1000 high at scale 0.5 in a view 400 high can scroll by 100. A page shorter than the
    // view gives 0 and cannot scroll.
    double maxOffset = std::max(0.0, pageLayout().height * pageScale() - bounds().size.height);
    scrollOffset_ = std::clamp(offsetAtTouch_ - dy, 0.0, maxOffset);
    setNeedsDisplay();
}

void WebView::touchesEnded(const Touches& touches, const Event& event) {
    (void)event;
    if (touches.empty() || dragging_) return;
    tapAt(pagePoint(touches.front()->locationInView(this)));
}

void WebView::draw(gfx::Canvas& canvas) const {
    const auto& layout = pageLayout();
    double s = pageScale();
    canvas.save();
    canvas.clipToRect(bounds());
    // Moving before scaling keeps the scroll offset in view points, which matches
    // viewPointForPage. In the other order the offset would be scaled too, and taps would miss
    // what is drawn.
    canvas.translate(0, -scrollOffset_);
    canvas.scaleBy(s, s);
    for (const auto& box : layout.boxes) {
        gfx::TextStyle style;
        style.font = box.font;
        style.numberOfLines = 1;
        style.lineBreakMode = gfx::LineBreakMode::Clip;
        if (box.input < 0) {
            style.color = box.link >= 0 ? kLinkColor : gfx::Color::black();
            canvas.drawText(box.text, box.rect, style);
            if (box.link >= 0) {
                double y = box.rect.origin.y + box.rect.size.height - 1;
                canvas.drawLine({box.rect.origin.x, y}, {box.rect.origin.x + box.rect.size.width, y}, kLinkColor);
            }
            continue;
        }
        const auto& input = document_.inputs[static_cast<size_t>(box.input)];
        gfx::Rect r = box.rect;
        double lineHeight = box.font.lineHeight();
        // Text is inset by 6 on each side and centred vertically: a field 30 high with a line
        // height of 20 puts the text 5 below the top edge.
        gfx::Rect textBox{r.origin.x + 6, r.origin.y + (r.size.height - lineHeight) / 2, r.size.width - 12, lineHeight};
        if (input.type == "submit") {
            canvas.fillRoundedRect(r, 4, gfx::Color::rgb(230, 230, 230));
            canvas.strokeRoundedRect(r, 4, kFieldBorder);
            style.alignment = gfx::TextAlignment::Center;
            canvas.drawText(input.value, textBox, style);
            continue;
        }
        bool focused = box.input == focused_;
        canvas.fillRect(r, gfx::Color::white());
        canvas.strokeRect(r, focused ? kFocusBorder : kFieldBorder, focused ? 2 : 1);
        std::string shownText = input.value;
        if (input.type == "password") {
            shownText.clear();
            // One bullet for each code point, not each byte, so the number of dots matches what
            // deleteBackward removes one at a time.
            for (size_t i = utf8Count(input.value); i > 0; --i) shownText += "•";
        }
        gfx::Size used = canvas.drawText(shownText, textBox, style);
        if (focused) {
            // The caret follows the drawn text but stops 3 points inside the right edge, so long
            // text cannot push it out of the field.
            double x = std::min(textBox.origin.x + used.width + 1, r.origin.x + r.size.width - 3);
            canvas.drawLine({x, textBox.origin.y}, {x, textBox.origin.y + lineHeight}, kFocusBorder, 1.5);
        }
    }
    canvas.restore();
}

}  // namespace ui
