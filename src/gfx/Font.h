#pragma once
#include <cmath>
#include <string>

namespace gfx {

enum class FontWeight { Regular, Bold };

// A font by family name, size in points and weight. Every family is drawn with one CJK-capable
// sans; the name is kept so callers can tell fonts apart, and a bold name keeps its weight.
class Font {
public:
    Font() = default;  // the system font at 17 points
    Font(std::string family, double size, FontWeight weight = FontWeight::Regular);

    static constexpr const char* kSystemFamily = "system font";
    static Font system(double size) { return Font(kSystemFamily, size); }
    static Font boldSystem(double size) { return Font(kSystemFamily, size, FontWeight::Bold); }
    // A face name such as "HelveticaNeue-Bold": a "Bold" in the name gives the bold weight.
    static Font named(const std::string& name, double size);

    const std::string& family() const { return family_; }
    double size() const { return size_; }
    FontWeight weight() const { return weight_; }
    bool isBold() const { return weight_ == FontWeight::Bold; }
    Font withSize(double size) const { return Font(family_, size, weight_); }

    // Every line of text is exactly this many points high; layout arithmetic relies on it.
    double lineHeight() const { return std::ceil(1.2 * size_ - 1e-9); }

    bool operator==(const Font&) const = default;

private:
    std::string family_ = kSystemFamily;
    double size_ = 17;
    FontWeight weight_ = FontWeight::Regular;
};

}  // namespace gfx
