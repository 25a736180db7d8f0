#include "platform/classes/Classes.h"
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

const char* const FontDir = "/usr/share/fonts/truetype/dseg/";

std::vector<char> ReadFile(const String& Path) {
    std::ifstream f(Path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The pixels of a text drawn in black on white with the given face.
std::vector<TColor> Render(const String& Face, const String& Text) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(120, 40);
    TCanvas* c = b.GetCanvas();
    c->GetFont()->SetName(Face);
    c->GetFont()->SetHeight(-28);
    c->GetFont()->SetColor(clBlack);
    c->GetBrush()->SetStyle(bsClear);
    c->TextOut(2, 2, Text);
    std::vector<TColor> px;
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x)
            px.push_back(c->GetPixel(x, y));
    return px;
}

} // namespace

// The two private faces of the charts: the LCD font "Elektra" and the LED font "DS-Digital",
// served by the DSEG faces that the build embeds (read from disk here).
TEST(Fonts, EmbeddedFacesAreUsableByTheirNames) {
    struct {
        const char* File;
        const char* Family;
        const char* Face;
    } fonts[] = {
        {"DSEG14Classic-Regular.ttf", "DSEG14 Classic", "Elektra"},
        {"DSEG7Classic-Regular.ttf", "DSEG7 Classic", "DS-Digital"},
    };
    std::vector<HANDLE> handles;
    for (const auto& f : fonts) {
        std::vector<char> data = ReadFile(String(FontDir) + f.File);
        ASSERT_FALSE(data.empty()) << f.File;
        DWORD count = 0;
        HANDLE h = AddFontMemResourceEx(data.data(), static_cast<DWORD>(data.size()), nullptr,
                                        &count);
        ASSERT_NE(h, nullptr) << f.File;
        EXPECT_GE(count, 1u);
        handles.push_back(h);
    }
    const String text = "88:45";
    const std::vector<TColor> plain = Render("Arial", text);
    for (const auto& f : fonts) {
        const std::vector<TColor> face = Render(f.Face, text);
        EXPECT_EQ(face, Render(f.Family, text)) << f.Face << " is not drawn with " << f.Family;
        EXPECT_NE(face, plain) << f.Face;
        // Something was drawn at all.
        EXPECT_NE(std::count(face.begin(), face.end(), clBlack), 0) << f.Face;
    }
    for (HANDLE h : handles)
        EXPECT_TRUE(RemoveFontMemResourceEx(h));
}
