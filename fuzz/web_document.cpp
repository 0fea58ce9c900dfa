// A page as a server could send it, through gumbo into the web view's document and its layout:
// links and form fields must point at entries that exist, and every link and form address must
// resolve against the page's own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/WebViewAddress.h"
#include "ui/WebViewDocument.h"
#include "ui/WebViewLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return 0;   // longer pages only lay out longer
    std::string html(reinterpret_cast<const char*>(data), size);
    const auto document = ui::WebViewDocument::fromHtml(html);
    const int links = static_cast<int>(document.links.size());
    const int inputs = static_cast<int>(document.inputs.size());
    const int forms = static_cast<int>(document.forms.size());
    for (const auto& block : document.blocks)
        for (const auto& run : block.runs)
            if (run.link < -1 || run.link >= links || run.input < -1 || run.input >= inputs) std::abort();
    for (const auto& input : document.inputs)
        if (input.form < -1 || input.form >= forms) std::abort();
    const std::string base = "http://localhost:8080/weibo/authorize?client=1";
    for (const auto& link : document.links) (void)ui::WebViewAddress::resolve(base, link.href);
    for (const auto& form : document.forms) (void)ui::WebViewAddress::resolve(base, form.action);
    (void)document.text();

    auto layout = ui::WebViewLayout::lay(document, 320);
    for (const auto& box : layout.boxes)
        if (box.link >= links || box.input >= inputs) std::abort();
    (void)layout.boxAt({10, 10});
    (void)ui::WebViewDocument::fromText(html);
    return 0;
}
