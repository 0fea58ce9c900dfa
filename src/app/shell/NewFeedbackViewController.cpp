/*
 * Builds the feedback form inside a scroll view, checks what was typed and sends it through a
 * relay object that is to bring the answer back. `viewDidLoad` creates the controls, then takes
 * their places from one of two frame tables picked by screen size. On the smaller screen, editing
 * enlarges the scroll content so the fields can move clear of the keyboard, and finishing shrinks
 * it again. A tap runs `onClick`, which validates and hands over to `submitProblem`; an answer
 * ends in `requestFinished` or `requestFailed`. Each relay stays in `relays_` until `goBack` or
 * the destructor detaches it.
 */
#include "app/shell/NewFeedbackViewController.h"

#include <regex>

#include "app/network/AsynNetwork.h"
#include "app/network/BaseRequestEntity.h"
#include "app/shell/FeedbackRequestRelay.h"
#include "app/utility/TivPrompt.h"
#include "app/utility/Utility.h"
#include "sys/Http.h"
#include "sys/Json.h"
#include "sys/NotificationCenter.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace orv {

namespace {

// One screen layout. The two tables below fill it by position, so a member added, removed or moved
// here shifts every later value in both. `problemText` serves the text view and its placeholder
// alike, while the contact field and its placeholder have separate frames.
struct Frames {
    gfx::Rect problemLabel, problemBackground, problemText, contactLabel, contactBackground, contactPlaceholder,
        contactField, button;
    // The scroll content size while nothing is being edited; on the small screen editing replaces
    // it with `kEditingContentHeight`.
    gfx::Size restingContent;
};

const Frames kSmallFrames{{8, 15, 120, 18},  {10, 40, 300, 150},  {10, 43, 302, 147}, {8, 206, 120, 18},
                          {10, 231, 300, 43}, {17, 243, 291, 41}, {17, 243, 300, 43}, {10, 300, 300, 42},
                          {320, 420}};
const Frames kTallFrames{{8, 15, 120, 18},  {10, 39, 300, 106},  {10, 42, 302, 103}, {8, 160, 120, 18},
                         {10, 185, 300, 43}, {17, 198, 283, 39}, {17, 198, 291, 41}, {10, 238, 300, 42},
                         {320, 578}};

// Chosen anew on each call from the current screen mode, so frames and content size come from the
// same table as long as the mode stays the same.
const Frames& frames() { return NewFeedbackViewController::isTallScreen() ? kTallFrames : kSmallFrames; }

gfx::Color grey(int level) { return gfx::Color::rgb(level, level, level); }

// Whether an edit keeps the text within limit UTF-16 units, wherever in the text it happens.
bool fitsLimit(const std::string& current, ui::TextRange range, const std::string& replacement, size_t limit) {
    // The clamp keeps the cut inside the current text, so the unsigned subtraction below cannot
    // wrap round to a huge length. With 298 units present, replacing 3 by 5 gives 300 and passes a
    // limit of 300; replacing 3 by 6 gives 301 and is refused.
    ui::TextRange cut = ui::text::clamp(current, range);
    size_t length = ui::text::utf16Length(current) - cut.length + ui::text::utf16Length(replacement);
    return length <= limit;
}

}  // namespace

// Covers a form that is destroyed without `goBack` having run; after `goBack` the list is empty
// and nothing is left to do.
NewFeedbackViewController::~NewFeedbackViewController() {
    for (auto& relay : relays_) relay->detach();
}

// Both sides must match exactly, and a screen without a current mode counts as not tall, which
// selects the small layout and the scrolling that goes with it.
bool NewFeedbackViewController::isTallScreen() {
    const auto& mode = ui::Screen::mainScreen().currentMode();
    return mode && mode->width == 640 && mode->height == 1136;
}

// Tries the patterns in turn and returns the first that covers the entire text. `regex_match`
// demands a full match, which is why the two number patterns need no anchors; with `regex_search`
// a number buried in other text would pass. An empty contact also gives "", so callers must tell
// "nothing entered" from "not recognised" themselves.
std::string NewFeedbackViewController::getContactType(const std::string& contact) {
    // The patterns hold ASCII classes only, so matching the UTF-8 bytes gives the same answer as
    // matching characters. No address or number is longer than an e-mail address may be; a longer
    // text is refused before the matcher, whose backtracking grows with the text.
    static const std::regex email("^[-a-zA-Z0-9_.]+@([0-9A-Za-z_][0-9A-Za-z-]+\\.)+[A-Za-z]{2,5}$");
    // Eleven digits starting with 13, 14, 15 or 18. The pattern after this one takes 5 to 10
    // digits without a leading zero, so no text can match both.
    static const std::regex mobile("1[3458][0-9]{9}");
    static const std::regex qq("[1-9][0-9]{4,9}");
    constexpr size_t kLongestAddress = 254;
    // `size()` counts bytes, not characters. This test must stay ahead of the matching below.
    if (contact.empty() || contact.size() > kLongestAddress) return "";
    if (std::regex_match(contact, email)) return "email";
    if (std::regex_match(contact, mobile)) return "mobile";
    if (std::regex_match(contact, qq)) return "qq";
    return "";
}

// An empty contact still sends its parameters, as "?contact=&problem=...&contactType=&ver=...", so
// the set of names in the address is the same for every request.
std::string NewFeedbackViewController::feedbackURL(const std::string& problem, const std::string& contact,
                                                   const std::string& contactType) {
    // Escaped as query components, "&", "=", "#" and "+" included: what the user typed can neither
    // add parameters nor cut one short.
    auto component = [](const std::string& value) { return AsynNetwork::encodeQueryComponent(value); };
    return sys::Settings::shared().restHost() + kPath + "?contact=" + component(contact) +
           "&problem=" + component(problem) + "&contactType=" + component(contactType) +
           "&ver=" + component(BaseRequestEntity::kClientVersion) + "&cli=" + component(BaseRequestEntity::kClientKind);
}

// Accepts only an object whose "return" is the string "True": {"return":"True"} passes, while
// {"return":true} and {"return":"true"} do not. The type is tested before `get_ref`, which needs
// the value to be a string.
bool NewFeedbackViewController::isAcceptedAnswer(const std::string& text) {
    auto answer = sys::parseJson(text);
    if (!answer || !answer->is_object()) return false;
    auto marker = answer->find("return");
    return marker != answer->end() && marker->is_string() && marker->get_ref<const std::string&>() == "True";
}

void NewFeedbackViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(grey(251));
    navigationItem().setTitle("问题反馈");
    customNavBar();
    addBackButton();

    // The scroll view starts one point above the view and is one point taller to make up for it,
    // so its bottom edge stays put: on a screen 568 high it is 505 high and runs from -1 to 504,
    // which is 568 - 20 - 44.
    double height = ui::Screen::mainScreen().bounds().height();
    scrollView_ = std::make_shared<ui::ScrollView>(gfx::Rect{0, -1, 320, height - 20 - 44 + 1});
    scrollView_->setDelegate(weakSelf<NewFeedbackViewController>());
    view()->addSubview(scrollView_);

    auto label = [](const std::string& text) {
        auto l = std::make_shared<ui::Label>();
        l->setText(text);
        l->setFont(gfx::Font::system(18));
        l->setTextColor(grey(51));
        l->setBackgroundColor(gfx::Color::clear());
        return l;
    };
    labelProblemDesc_ = label("问题描述:");
    labelContact_ = label("联系方式:");
    auto background = [] {
        auto image = ui::Image::named("feedback_background.png");
        // Without the picture the image view is created with no image, and the form still works.
        return std::make_shared<ui::ImageView>(image ? image->stretchableImageWithLeftCapWidth(3, 3) : nullptr);
    };
    backgroundImgView1_ = background();
    backgroundImgView2_ = background();

    // An ordinary text view serves as the placeholder. It shares its frame and font size with the
    // real one, so the hint sits where typing begins, and `textViewDidChange` hides it once there
    // is text.
    txtProblemContentPlaceHolder_ = std::make_shared<ui::TextView>();
    txtProblemContentPlaceHolder_->setText("您可以在此输入任何问题或意见，Orvaline会努力做得更好！");
    txtProblemContentPlaceHolder_->setFont(gfx::Font::system(15));
    txtProblemContentPlaceHolder_->setBackgroundColor(gfx::Color::clear());
    txtProblemContentPlaceHolder_->setTextColor(grey(170));
    txtProblemContentPlaceHolder_->setEditable(false);
    txtProblemContent_ = std::make_shared<ui::TextView>();
    txtProblemContent_->setTag(1);
    txtProblemContent_->setFont(gfx::Font::system(15));
    txtProblemContent_->setBackgroundColor(gfx::Color::clear());
    txtProblemContent_->setTextColor(grey(51));
    txtProblemContent_->setReturnKeyType(ui::ReturnKeyType::Done);
    txtProblemContent_->setDelegate(weakSelf<NewFeedbackViewController>());

    txtContactPlaceHolder_ = std::make_shared<ui::TextField>();
    txtContactPlaceHolder_->setText("邮箱/QQ/手机");
    txtContactPlaceHolder_->setFont(gfx::Font::system(15));
    txtContactPlaceHolder_->setBackgroundColor(gfx::Color::clear());
    txtContactPlaceHolder_->setTextColor(grey(170));
    txtContactPlaceHolder_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    txtContactPlaceHolder_->setUserInteractionEnabled(false);
    txtContact_ = std::make_shared<ui::TextField>();
    txtContact_->setTag(2);
    txtContact_->setFont(gfx::Font::system(15));
    txtContact_->setBackgroundColor(gfx::Color::clear());
    txtContact_->setTextColor(grey(51));
    txtContact_->setReturnKeyType(ui::ReturnKeyType::Done);
    txtContact_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    txtContact_->setDelegate(weakSelf<NewFeedbackViewController>());
    // The handlers below hold the form weakly. The form owns the controls and the controls keep
    // the handlers, so a strong pointer here would form a cycle and the form would never be
    // destroyed.
    auto weak = weakSelf<NewFeedbackViewController>();
    txtContact_->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->textFieldDone();
        },
        ui::EditingDidEnd | ui::EditingDidEndOnExit);
    // Limited to this one field by passing it as the object. The placeholder has to follow the
    // text after an edit, whereas `textFieldShouldChangeCharactersInRange` is asked before it.
    // `goBack` removes the observer.
    sys::NotificationCenter::defaultCenter().addObserver(
        weak, ui::TextField::textDidChangeNotification, txtContact_.get(), [weak](const sys::Notification&) {
            if (auto self = weak.lock()) self->textFieldTextChanged(*self->txtContact_);
        });

    button_ = ui::Button::withType(ui::Button::Type::Custom);
    if (auto image = ui::Image::named("feedback_button.png"))
        button_->setBackgroundImage(image->stretchableImageWithLeftCapWidth(3, 3), ui::StateNormal);
    button_->setTitle("提交", ui::StateNormal);
    button_->setTitleColor(gfx::Color::white(), ui::StateNormal);
    button_->titleLabel()->setFont(gfx::Font::system(18));
    button_->addTarget(
        [weak](ui::Control& control) {
            if (auto self = weak.lock()) self->onClick(static_cast<ui::Button&>(control));
        },
        ui::TouchUpInside);

    // The order is the stacking order: each background comes before its placeholder, and each
    // placeholder before the field that receives the touches. The list type is spelled out because
    // the elements are pointers to different classes, from which no common type could be deduced.
    for (const std::shared_ptr<ui::View>& v :
         std::initializer_list<std::shared_ptr<ui::View>>{labelProblemDesc_, backgroundImgView1_, txtProblemContentPlaceHolder_,
                                                          txtProblemContent_, labelContact_, backgroundImgView2_,
                                                          txtContactPlaceHolder_, txtContact_, button_})
        scrollView_->addSubview(v);
    // Both calls use the controls and the scroll view without a null check, so they must come
    // after everything above has been created.
    setControlFrame();
    setScrollViewContentSize();
}

void NewFeedbackViewController::setControlFrame() {
    const Frames& f = frames();
    labelProblemDesc_->setFrame(f.problemLabel);
    backgroundImgView1_->setFrame(f.problemBackground);
    txtProblemContentPlaceHolder_->setFrame(f.problemText);
    txtProblemContent_->setFrame(f.problemText);
    labelContact_->setFrame(f.contactLabel);
    backgroundImgView2_->setFrame(f.contactBackground);
    txtContactPlaceHolder_->setFrame(f.contactPlaceholder);
    txtContact_->setFrame(f.contactField);
    button_->setFrame(f.button);
}

void NewFeedbackViewController::setScrollViewContentSize() { scrollView_->setContentSize(frames().restingContent); }

void NewFeedbackViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // The tall screen has room for the form above the keyboard.
    if (isTallScreen() && !thanksView_) txtProblemContent_->becomeFirstResponder();
}

void NewFeedbackViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    txtContact_->resignFirstResponder();
    txtProblemContent_->resignFirstResponder();
}

// Detaches first, so an answer arriving while the screen closes finds no form to report to.
// Clearing the list also makes the later pass in the destructor empty.
void NewFeedbackViewController::goBack() {
    for (auto& relay : relays_) relay->detach();
    relays_.clear();
    sys::NotificationCenter::defaultCenter().removeObserver(this);
    SettingSubViewController::goBack();
}

// On the small screen the taller content gives room to scroll while the keyboard is up; the offset
// returns to the top, where the problem field is.
void NewFeedbackViewController::textViewDidBeginEditing(ui::TextView& textView) {
    if (&textView != txtProblemContent_.get() || isTallScreen()) return;
    scrollView_->setContentSize({320, kEditingContentHeight});
    scrollView_->setContentOffset({0, 0}, true);
}

void NewFeedbackViewController::textFieldDidBeginEditing(ui::TextField& field) {
    if (&field != txtContact_.get() || isTallScreen()) return;
    scrollView_->setContentSize({320, kEditingContentHeight});
    // Scrolls the problem box out of view. In the small layout its background starts at 40 and is
    // 150 high, so the offset is 190 and the contact label at 206 shows 16 points below the top
    // edge.
    gfx::Rect background = backgroundImgView1_->frame();
    scrollView_->setContentOffset({0, background.y() + background.height()}, true);
}

bool NewFeedbackViewController::textViewShouldChangeTextInRange(ui::TextView& textView, ui::TextRange range,
                                                                const std::string& text) {
    if (&textView != txtProblemContent_.get()) return true;
    if (text == "\n") {
        // Done closes the keyboard; a line break never enters the problem text.
        textView.resignFirstResponder();
        setScrollViewContentSize();
        return false;
    }
    // Judges the text as it would be after the edit, so deleting or replacing remains possible
    // when the limit is already reached.
    return fitsLimit(textView.text(), range, text, kProblemLimit);
}

bool NewFeedbackViewController::textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                                       const std::string& text) {
    if (&field != txtContact_.get()) return true;
    return fitsLimit(field.text(), range, text, kContactLimit);
}

void NewFeedbackViewController::textViewDidChange(ui::TextView& textView) {
    if (&textView == txtProblemContent_.get()) txtProblemContentPlaceHolder_->setHidden(textView.hasText());
}

void NewFeedbackViewController::textFieldTextChanged(ui::TextField& field) {
    if (&field == txtContact_.get()) txtContactPlaceHolder_->setHidden(field.hasText());
}

// Runs when editing of the contact field ends, by its Done key or otherwise. It scrolls to the top
// at once but shrinks the content only after `kScrollBackSeconds`, leaving the animated scroll
// time to run on the larger content.
void NewFeedbackViewController::textFieldDone() {
    txtContact_->resignFirstResponder();
    scrollView_->setContentOffset({0, 0}, true);
    sys::RunLoop::main().performAfterDelay<NewFeedbackViewController>(
        kScrollBackSeconds, std::static_pointer_cast<NewFeedbackViewController>(shared_from_this()),
        [](NewFeedbackViewController& self) {
            // If the user has moved on to the problem field in the meantime,
            // `textViewDidBeginEditing` has set the editing height again, and it must stay.
            if (!self.txtProblemContent_->isEditing()) self.setScrollViewContentSize();
        });
}

// Puts the form back to its resting position, then checks network, problem and contact in that
// order; the first failure shows its toast and nothing is sent.
void NewFeedbackViewController::onClick(ui::Button&) {
    if (txtContact_->isEditing()) txtContact_->resignFirstResponder();
    if (txtProblemContent_->isEditing()) txtProblemContent_->resignFirstResponder();
    setScrollViewContentSize();
    scrollView_->setContentOffset({0, 0}, true);

    auto toast = [this](const char* text) {
        TivPrompt::sharedInstance()->showPromptWithType(TivPrompt::kPromptTypeCommon, text, view());
    };
    if (Utility::getNetWorkStatus() == 0) return toast("网络不可用，请检查后重试");
    if (txtProblemContent_->text().empty()) return toast("请输入问题描述");
    std::string contact = txtContact_->text();
    std::string type = getContactType(contact);
    // The contact is optional: left blank it goes out with an empty type. Text that matches no
    // pattern, such as the four digits "1234", stops the request.
    if (!contact.empty() && type.empty()) return toast("请输入正确的联系方式");
    submitProblem(txtProblemContent_->text(), contact, type);
}

void NewFeedbackViewController::submitProblem(const std::string& problem, const std::string& contact,
                                              const std::string& contactType) {
    auto relay = std::make_shared<FeedbackRequestRelay>(weakSelf<NewFeedbackViewController>());
    // Stored before the request is queued, so `goBack` and the destructor can detach it from the
    // very start. `request_` remembers just the latest id, while `relays_` keeps a relay for every
    // request.
    relays_.push_back(relay);
    sys::HttpRequest request;
    request.url = feedbackURL(problem, contact, contactType);
    request.delegate = relay;
    request_ = sys::Http::shared().sharedQueue()->add(std::move(request));
}

void NewFeedbackViewController::requestFinished() {
    // With several requests under way more than one may succeed; the first puts up the cover and
    // later ones change nothing.
    if (thanksView_) return;
    thanksView_ = std::make_shared<ui::View>(view()->bounds());
    thanksView_->setBackgroundColor(grey(239));
    auto picture = ui::Image::named("FeedBack.png");
    auto imageView = std::make_shared<ui::ImageView>(picture);
    // A missing picture counts as zero by zero, leaving a plain grey cover. On the tall screen the
    // picture is centred vertically: 300 high in a cover of 504 it starts at 102. Otherwise it
    // starts at the top.
    gfx::Size size = picture ? picture->size() : gfx::Size{};
    double y = isTallScreen() ? (thanksView_->bounds().height() - size.height) / 2 : 0;
    imageView->setFrame({0, y, size.width, size.height});
    thanksView_->addSubview(imageView);
    view()->addSubview(thanksView_);
}

// What was typed stays in the fields, so the user can submit it again.
void NewFeedbackViewController::requestFailed() {
    TivPrompt::sharedInstance()->showPromptWithType(TivPrompt::kPromptTypeCommon, "数据提交失败，请稍后重试");
}

}  // namespace orv
