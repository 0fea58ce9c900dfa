#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/shell/BaseViewController.h"
#include "sys/Files.h"
#include "ui/WebView.h"

namespace orv {

class LoginEntity;

// The sign-in screen: the micro-blog login page in a web view. Every page the web view is about to
// load is fetched once more and checked; the REST host's final "True" answer signs the user in
// (the sign-in file), shows "登录成功" and closes the screen 2 seconds later.
// The shared instance is never shown: it reads and writes the sign-in file for everyone else.
class LoginViewController : public BaseViewController, public ui::WebViewDelegate {
public:
    static std::shared_ptr<LoginViewController> sharedInstance();
    ~LoginViewController() override;
    std::string className() const override { return "LoginViewController"; }

    // None when signed out: no file, an unreadable one, or one without entries. A fresh record each
    // call; the file is parsed again only when it has changed (the comment rows ask for every row).
    std::shared_ptr<LoginEntity> getLoginInfo() const;
    // The signed-in user's uid, without a look at the disk while nothing changed: for callers that
    // ask for every row. Changes this process makes show at once, those of other processes within
    // kOutsideChangeSeconds.
    std::optional<std::string> signedInUid() const;
    // Keeps the file's other keys; a value the record lacks is left out. Failures are ignored.
    void saveLoginInfo(const LoginEntity& entity) const;
    static std::string getLoginInfoPlistPath();

    void viewDidLoad() override;
    void leftButtonClickHandler() override;

    bool webViewShouldStartLoadWithRequest(ui::WebView& webView, const ui::WebViewRequest& request,
                                           ui::WebViewNavigationType navigationType) override;

    const std::shared_ptr<ui::WebView>& loginWebView() const { return loginWebView_; }

    static constexpr const char* kLoginPath = "/rest/weibo/login";
    static constexpr double kCloseDelay = 2.0;
    static constexpr double kOutsideChangeSeconds = 1.0;

private:
    std::shared_ptr<ui::WebView> loginWebView_;

    // The sign-in file as last parsed, for as long as its path and stamp stay the same.
    struct ParsedLogin {
        std::string path;
        sys::Files::Stamp stamp;
        bool signedIn = false;
        std::optional<std::string> uid, name;
    };
    mutable std::mutex parsedMutex_;
    mutable std::optional<ParsedLogin> parsed_;

    // The uid as last read, for signedInUid.
    struct SeenUid {
        unsigned long long changes = 0;
        double seenAt = 0;
        std::string documents;
        std::optional<std::string> uid;
    };
    mutable std::mutex seenMutex_;
    mutable std::optional<SeenUid> seen_;
};

}  // namespace orv
