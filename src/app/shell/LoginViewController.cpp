#include "app/shell/LoginViewController.h"

#include <time.h>

#include <algorithm>
#include <mutex>

#include "app/shell/LoginEntity.h"
#include "app/shell/LoginInfoFile.h"
#include "app/utility/TivPrompt.h"
#include "sys/Files.h"
#include "sys/Http.h"
#include "sys/HttpCookieStore.h"
#include "sys/Json.h"
#include "sys/Paths.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace orv {

namespace {

// "scheme://authority" in lower case, without user info: what tells the REST host from the
// login pages, which the demo service and the real one both serve under other host names.
std::string origin(const std::string& url) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    size_t start = scheme + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    std::string out = url.substr(0, start) + authority;
    // std::tolower is undefined for negative values other than EOF, so the character is taken as
    // unsigned char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A text or a whole number as text; none for anything else.
std::optional<std::string> textOf(const sys::Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    if (it->is_number_unsigned()) return std::to_string(it->get<unsigned long long>());
    // A JSON true ends here too, so only the text "True" can count as a sign-in answer.
    return std::nullopt;
}

}  // namespace

std::shared_ptr<LoginViewController> LoginViewController::sharedInstance() {
    static std::once_flag once;
    static std::shared_ptr<LoginViewController> instance;
    std::call_once(once, [] { instance = std::make_shared<LoginViewController>(); });
    return instance;
}

LoginViewController::~LoginViewController() {
    // The web view exists only after viewDidLoad, so destroying an instance that never loaded its
    // view leaves the shared cookies alone.
    if (!loginWebView_) return;
    // The next sign-in starts without the micro-blog's cookies (the request road's go too).
    sys::HttpCookieStore::shared().deleteAll();
}

std::string LoginViewController::getLoginInfoPlistPath() { return sys::Paths::shared().documents() + "/loginInfo.plist"; }

std::shared_ptr<LoginEntity> LoginViewController::getLoginInfo() const {
    std::string path = getLoginInfoPlistPath();
    auto stamp = sys::Files::stamp(path);
    if (!stamp) return nullptr;
    std::lock_guard lock(parsedMutex_);
    if (!parsed_ || parsed_->path != path || parsed_->stamp != *stamp) {
        ParsedLogin fresh;
        fresh.path = path;
        fresh.stamp = *stamp;
        auto dictionary = LoginInfoFile::read(path);
        if (dictionary && !dictionary->empty()) {
            fresh.signedIn = true;
            fresh.uid = LoginInfoFile::textFor(*dictionary, "uid");
            fresh.name = LoginInfoFile::textFor(*dictionary, "username");
        }
        parsed_ = std::move(fresh);
    }
    if (!parsed_->signedIn) return nullptr;
    auto entity = std::make_shared<LoginEntity>();
    entity->setUid(parsed_->uid);
    entity->setName(parsed_->name);
    return entity;
}

std::optional<std::string> LoginViewController::signedInUid() const {
    unsigned long long changes = sys::Files::changeCount();
    // The coarse clock is read without a system call and is fine enough for a window of a second.
    timespec coarse {};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &coarse);
    double now = double(coarse.tv_sec) + double(coarse.tv_nsec) / 1e9;
    const std::string& documents = sys::Paths::shared().documents();
    std::lock_guard lock(seenMutex_);
    if (!seen_ || seen_->changes != changes || now < seen_->seenAt || now - seen_->seenAt >= kOutsideChangeSeconds ||
        seen_->documents != documents) {
        auto user = getLoginInfo();
        seen_ = SeenUid{changes, now, documents, user ? user->uid() : std::nullopt};
    }
    return seen_->uid;
}

void LoginViewController::saveLoginInfo(const LoginEntity& entity) const {
    // An unreadable file counts as empty here, so the write below replaces it with the new values
    // alone.
    auto dictionary = LoginInfoFile::read(getLoginInfoPlistPath()).value_or(LoginInfoFile::Dictionary{});
    if (dictionary.empty()) {
        if (entity.uid()) LoginInfoFile::setText(dictionary, "uid", *entity.uid());
        if (entity.name()) LoginInfoFile::setText(dictionary, "username", *entity.name());
    } else {
        // Removing a key the record lacks keeps two users from mixing: saving uid "2" without a
        // name over uid "1" and username "a" leaves only uid "2", not the old name beside the new
        // uid.
        auto drop = [&](const std::string& key) {
            std::erase_if(dictionary, [&](const LoginInfoFile::Entry& e) { return e.key == key; });
        };
        if (entity.uid()) LoginInfoFile::setText(dictionary, "uid", *entity.uid()); else drop("uid");
        if (entity.name()) LoginInfoFile::setText(dictionary, "username", *entity.name()); else drop("username");
    }
    sys::Files::makeDirectories(sys::Paths::shared().documents());
    LoginInfoFile::write(getLoginInfoPlistPath(), dictionary);
}

void LoginViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem().setTitle("登录");
    customNavBar();

    addBackBarButton([weak = weakSelf<LoginViewController>()] {
        if (auto self = weak.lock()) self->leftButtonClickHandler();
    });

    double height = ui::Screen::mainScreen().bounds().height();
    loginWebView_ = std::make_shared<ui::WebView>(gfx::Rect{0, 0, 320, height});
    loginWebView_->setDelegate(weakSelf<LoginViewController>());
    loginWebView_->setScalesPageToFit(true);
    view()->addSubview(loginWebView_);
    ui::WebViewRequest request;
    request.url = sys::Settings::shared().restHost() + kLoginPath;
    loginWebView_->loadRequest(request);
}

void LoginViewController::leftButtonClickHandler() { dismissModalViewControllerAnimated(true); }

bool LoginViewController::webViewShouldStartLoadWithRequest(ui::WebView& webView, const ui::WebViewRequest& request,
                                                           ui::WebViewNavigationType navigationType) {
    (void)webView, (void)navigationType;
    // The copy follows redirects, so the status and body examined below belong to the end of the
    // chain. The call returns the response directly, so the web view waits for it.
    ui::WebViewRequest again = request;
    again.followRedirects = true;
    sys::HttpResponse response = sys::Http::shared().perform(again);
    // Stays null when the body is not a JSON object. textOf then finds nothing, and an ordinary
    // HTML page falls through to the final return and loads.
    sys::Json object;
    if (auto json = sys::parseJson(response.body); json && json->is_object()) object = std::move(*json);
    auto answer = textOf(object, "return");

    bool closes = response.status == 404 || answer == std::optional<std::string>("False");
    if (closes) dismissModalViewControllerAnimated(true);

    // A "True" from a login page on another host is ignored. The test for an empty origin keeps
    // two malformed URLs from matching each other.
    bool fromRestHost = !origin(request.url).empty() && origin(request.url) == origin(sys::Settings::shared().restHost());
    if (fromRestHost && answer == std::optional<std::string>("True")) {
        auto uid = textOf(object, "uid");
        if (!uid || uid->empty()) {
            // A success without a user signs nobody in.
            if (!closes) dismissModalViewControllerAnimated(true);
            return false;
        }
        LoginEntity entity;
        entity.setUid(uid);
        entity.setName(textOf(object, "name"));
        saveLoginInfo(entity);
        TivPrompt::sharedInstance()->showPromptWithType(0, "登录成功");
        // The delay equals the toast's 2 seconds, so the screen stays until the message has been
        // read. shared_from_this needs this controller to be owned by a shared_ptr.
        sys::RunLoop::main().performAfterDelay<LoginViewController>(
            kCloseDelay, std::static_pointer_cast<LoginViewController>(shared_from_this()),
            [](LoginViewController& self) { self.leftButtonClickHandler(); });
        // The answer has been used up; false keeps the web view from showing its raw JSON.
        return false;
    }
    return true;
}

}  // namespace orv
