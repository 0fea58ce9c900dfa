/*
 * Parses literal pages into a document and lays some of them out. The parser's results are linked
 * by index: a text run names its link, and an input its form, by position in the document's lists.
 * The layout turns the document into positioned boxes that carry a text or an input index. The
 * tests check the parsed lists and text as well as the box geometry, and broken markup must get
 * through both steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/WebViewDocument.h"
#include "ui/WebViewLayout.h"

namespace {

using ui::WebViewDocument;

// Holds text that must not show up, in style and script, along with runs of blanks, a line break
// inside a paragraph and an input type that gets left out.
const char* kLoginPage = R"(<!doctype html><html><head><title> 登录 </title>
<style>p { color: red }</style><script>document.write("scripted")</script></head>
<body><h1>微博帐号登录</h1>
<p>授权   Orvaline
   使用你的帐号。</p>
<form action="/weibo/authorize/submit" method="POST">
<input type="hidden" name="client_id" value="orvaline">
<p>用户名 <input type="text" name="username"></p>
<p>密码 <input type="password" name="password"></p>
<p><input type="submit" value="登录"> <input type="checkbox" name="remember"></p>
</form>
<p><a href="/cancel">取消</a> or <b>not</b></p>
</body></html>)";

TEST(WebViewDocument, ReadsTextLinksAndForms) {
    WebViewDocument doc = WebViewDocument::fromHtml(kLoginPage);
    EXPECT_EQ(doc.title, "登录");
    // Blanks and line breaks collapse to one space, blocks are joined by a newline, and of the
    // fields only the submit button adds its caption.
    EXPECT_EQ(doc.text(), "微博帐号登录\n授权 Orvaline 使用你的帐号。\n用户名\n密码\n登录\n取消 or not");

    ASSERT_EQ(doc.forms.size(), 1u);
    EXPECT_EQ(doc.forms[0].action, "/weibo/authorize/submit");
    EXPECT_EQ(doc.forms[0].method, "post");
    ASSERT_EQ(doc.inputs.size(), 4u) << "the checkbox is not a field this view handles";
    const std::pair<const char*, const char*> fields[] = {
        {"hidden", "client_id"}, {"text", "username"}, {"password", "password"}, {"submit", ""}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(doc.inputs[i].type, fields[i].first);
        EXPECT_EQ(doc.inputs[i].name, fields[i].second);
        EXPECT_EQ(doc.inputs[i].form, 0);
    }
    EXPECT_EQ(doc.inputs[0].value, "orvaline");
    EXPECT_EQ(doc.inputs[3].value, "登录");

    ASSERT_EQ(doc.links.size(), 1u);
    EXPECT_EQ(doc.links[0].href, "/cancel");
    ASSERT_EQ(doc.blocks.front().kind, WebViewDocument::Block::Kind::Heading);
    EXPECT_EQ(doc.blocks.front().level, 1);
    // The last paragraph splits where its style changes: the link, then "or" with -1 for no link,
    // then the bold word.
    const auto& last = doc.blocks.back().runs;
    ASSERT_EQ(last.size(), 3u);
    EXPECT_EQ(last[0].link, 0);
    EXPECT_EQ(last[1].link, -1);
    EXPECT_TRUE(last[2].bold);
}

TEST(WebViewDocument, SurvivesBrokenAndEmptyMarkup) {
    const char* pages[] = {"", "<", "<p>unclosed <b>bold <a href=x>link", "<form><input name=a></form></form>",
                           "\xff\xfe<p>\x80</p>"};
    for (const char* page : pages) {
        WebViewDocument doc = WebViewDocument::fromHtml(page);
        ui::WebViewLayout layout = ui::WebViewLayout::lay(doc, 320);
        // Even the page made from an empty string must have some height.
        EXPECT_GT(layout.height, 0) << page;
    }
    WebViewDocument unclosed = WebViewDocument::fromHtml("<p>unclosed <b>bold <a href=x>link");
    EXPECT_EQ(unclosed.text(), "unclosed bold link");
    WebViewDocument field = WebViewDocument::fromHtml("<form><input name=a></form></form>");
    ASSERT_EQ(field.inputs.size(), 1u);
    EXPECT_EQ(field.inputs[0].type, "text") << "a field without a type is a text field";
}

TEST(WebViewDocument, TextBodiesKeepTheirLines) {
    WebViewDocument doc = WebViewDocument::fromText("{\"return\": \"True\",\n  \"uid\": \"1\"}");
    EXPECT_EQ(doc.text(), "{\"return\": \"True\",\n  \"uid\": \"1\"}");
    ui::WebViewLayout layout = ui::WebViewLayout::lay(doc, 320);
    double lineHeight = ui::WebViewLayout::fontFor(doc.blocks[0], false).lineHeight();
    // The text has one line break, so the last box must start exactly one line below the top
    // margin.
    EXPECT_DOUBLE_EQ(layout.boxes.back().rect.origin.y, ui::WebViewLayout::kMargin + lineHeight);
}

TEST(WebViewLayout, WrapsWithinThePageAndLinesUpFields) {
    WebViewDocument doc = WebViewDocument::fromHtml(
        "<p>" + std::string(60, 'x') + " word word word word word word word word word word word</p>"
        "<p>这是一段很长的中文文字，它没有空格，所以必须在任何一个字之后都能换行才不会超出页面的宽度。</p>"
        "<p>用户名 <input name=u></p>");
    ui::WebViewLayout layout = ui::WebViewLayout::lay(doc, 200);
    // A view 200 wide still gets a page of the minimum width, so the wrap limit below uses
    // layout.width rather than 200.
    EXPECT_EQ(layout.width, ui::WebViewLayout::kMinimumPageWidth);
    for (const auto& box : layout.boxes) {
        if (box.text.rfind("xxxx", 0) == 0) continue;   // one word longer than a line may overflow
        EXPECT_LE(box.rect.origin.x + box.rect.size.width, layout.width - ui::WebViewLayout::kMargin + 0.5)
            << box.text;
    }
    const auto& field = layout.boxes.back();
    ASSERT_EQ(field.input, 0);
    // Finds the label by its last character, which works because Chinese text can break after a
    // character and 名 gets a box of its own.
    auto label = *std::find_if(layout.boxes.begin(), layout.boxes.end(), [](const auto& b) { return b.text == "名"; });
    EXPECT_NEAR(label.rect.origin.y + label.rect.size.height / 2, field.rect.origin.y + field.rect.size.height / 2, 0.01)
        << "a field and its label share a line";
    EXPECT_GT(field.rect.origin.x, label.rect.origin.x);
}

}  // namespace
