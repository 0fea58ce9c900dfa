#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/shell/SettingSubViewController.h"
#include "sys/HttpRequest.h"
#include "ui/TextFieldDelegate.h"
#include "ui/TextViewDelegate.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class TextField;
class TextView;
class View;
}

namespace orv {

class FeedbackRequestRelay;

// The feedback form: a problem description (up to 300 units) and an optional contact (an e-mail
// address, a mobile or a QQ number, up to 30), sent as one GET on the HTTP client's shared queue.
// A "True" answer covers the form with a thank-you picture; a transport failure is toasted.
class NewFeedbackViewController : public SettingSubViewController,
                                  public ui::TextViewDelegate,
                                  public ui::TextFieldDelegate {
public:
    ~NewFeedbackViewController() override;
    std::string className() const override { return "NewFeedbackViewController"; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Closing the form detaches every request it sent: none of them reaches it afterwards.
    void goBack() override;
    void onClick(ui::Button& sender);
    // "email", "mobile", "qq", or "" when the text is none of them.
    static std::string getContactType(const std::string& contact);
    void submitProblem(const std::string& problem, const std::string& contact, const std::string& contactType);
    // The request's address: each value escaped as a query component, in the server's order.
    static std::string feedbackURL(const std::string& problem, const std::string& contact, const std::string& contactType);
    // Whether the answer text is the server's "True"; any other text, JSON or not, is not.
    static bool isAcceptedAnswer(const std::string& text);

    // The answers, on the main thread: the thank-you cover, and the failure toast.
    void requestFinished();
    void requestFailed();

    void setControlFrame();
    void setScrollViewContentSize();
    void textFieldDone();
    void textFieldTextChanged(ui::TextField& field);

    bool textViewShouldChangeTextInRange(ui::TextView& textView, ui::TextRange range, const std::string& text) override;
    bool textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;
    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textViewDidChange(ui::TextView& textView) override;

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::TextView>& txtProblemContent() const { return txtProblemContent_; }
    const std::shared_ptr<ui::TextView>& txtProblemContentPlaceHolder() const { return txtProblemContentPlaceHolder_; }
    const std::shared_ptr<ui::TextField>& txtContact() const { return txtContact_; }
    const std::shared_ptr<ui::TextField>& txtContactPlaceHolder() const { return txtContactPlaceHolder_; }
    const std::shared_ptr<ui::Button>& button() const { return button_; }
    const std::shared_ptr<ui::ImageView>& backgroundImgView1() const { return backgroundImgView1_; }
    const std::shared_ptr<ui::ImageView>& backgroundImgView2() const { return backgroundImgView2_; }
    const std::shared_ptr<ui::View>& coverView() const { return thanksView_; }
    sys::HttpRequestId request() const { return request_; }
    // True for the 640 x 1136 screen, whose form needs no scrolling for the keyboard.
    static bool isTallScreen();

    static constexpr size_t kProblemLimit = 300;
    static constexpr size_t kContactLimit = 30;
    static constexpr double kEditingContentHeight = 595;
    static constexpr double kScrollBackSeconds = 0.3;
    static constexpr const char* kPath = "/rest/user/feedback/";

private:
    std::shared_ptr<ui::Label> labelProblemDesc_;
    std::shared_ptr<ui::ImageView> backgroundImgView1_;
    std::shared_ptr<ui::TextView> txtProblemContentPlaceHolder_;
    std::shared_ptr<ui::TextView> txtProblemContent_;
    std::shared_ptr<ui::Label> labelContact_;
    std::shared_ptr<ui::ImageView> backgroundImgView2_;
    std::shared_ptr<ui::TextField> txtContactPlaceHolder_;
    std::shared_ptr<ui::TextField> txtContact_;
    std::shared_ptr<ui::Button> button_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> thanksView_;
    sys::HttpRequestId request_ = 0;
    // One per request sent; each holds the form weakly and is cut loose by goBack.
    std::vector<std::shared_ptr<FeedbackRequestRelay>> relays_;
};

}  // namespace orv
