// The shell's "open" and the clipboard, on the headless window system.
#include "platform/graphics/Bitmap.h"
#include "platform/os/Clipbrd.h"
#include "platform/os/Shell32.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// Catches the addresses handed to the desktop: a text browser's setSource(QUrl) serves as
// the receiving slot.
class UrlCatcher {
public:
    // For each scheme, setUrlHandler routes the opened address to the browser's setSource slot, so
    // the browser records the last address instead of launching anything. The destructor removes
    // the handlers so later tests reach the normal handlers.
    UrlCatcher() {
        for (const char* Scheme : {"https", "http", "mailto"})
            QDesktopServices::setUrlHandler(Scheme, &Browser, "setSource");
    }
    ~UrlCatcher() {
        for (const char* Scheme : {"https", "http", "mailto"})
            QDesktopServices::unsetUrlHandler(Scheme);
    }
    QString Last() const { return Browser.source().toString(); }
    QTextBrowser Browser;
};

// Following the ShellExecute convention, a result above 32 means success. The caught address shows
// that the file text was passed on unchanged.
TEST(ShellExecute, OpensWebAndMailAddresses) {
    UrlCatcher Catcher;
    struct Case {
        const char* File;
        const char* Want;
    } Cases[] = {
        {"https://example.org/orbix", "https://example.org/orbix"},
        {"mailto:players@example.org", "mailto:players@example.org"},
    };
    for (const Case& C : Cases) {
        const Integer R =
            ShellResult(ShellExecuteA(nullptr, "open", C.File, nullptr, nullptr, SW_SHOW));
        EXPECT_GT(R, 32) << C.File;
        EXPECT_EQ(Catcher.Last().toStdString(), C.Want);
    }
}

// An unsupported verb gives SE_ERR_NOASSOC. An empty, null or nonexistent file gives SE_ERR_FNF.
// None of these cases may reach the URL handler.
TEST(ShellExecute, FailuresReturnErrorCodes) {
    UrlCatcher Catcher;
    struct Case {
        const char* Verb;
        const char* File;
        Integer Want;
    } Cases[] = {
        {"print", "https://example.org", SE_ERR_NOASSOC},
        {"open", "", SE_ERR_FNF},
        {"open", nullptr, SE_ERR_FNF},
        {"open", "no\\such\\file.txt", SE_ERR_FNF},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ShellResult(ShellExecuteA(nullptr, C.Verb, C.File, nullptr, nullptr, SW_SHOW)),
                  C.Want)
            << (C.File ? C.File : "(null)");
    EXPECT_TRUE(Catcher.Last().isEmpty()); // nothing reached the desktop
}

// GetAsText returns the same bytes that were set, while the system clipboard holds the Unicode
// text given below. So the text is converted in both directions rather than copied as raw bytes.
// After Clear, GetAsText gives an empty string.
TEST(ClipboardTest, TextRoundTripKeepsCodePage) {
    const String Text = "Score \x93"
                        "500\x94 \x80 caf\xE9";
    Clipboard()->SetAsText(Text);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard()->GetAsText(), Text);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8("Score \u201C500\u201D \u20AC caf\u00E9"));
    Clipboard()->Clear();
    EXPECT_EQ(Clipboard()->GetAsText(), "");
}

TEST(ClipboardTest, BitmapGoesOnAsAPicture) {
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    B.SetSize(3, 2);
    // In a 24-bit row each pixel takes three bytes, so bytes 3 to 5 of row 1 belong to pixel (1,
    // 1).
    auto* Row = static_cast<Byte*>(B.ScanLine(1));
    Row[3] = 0x10; // pixel (1, 1): blue, green, red
    Row[4] = 0x20;
    Row[5] = 0x30;
    Clipboard()->Assign(&B);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    const QImage Img = QGuiApplication::clipboard()->image();
    ASSERT_EQ(Img.size(), QSize(3, 2));
    // The bytes 0x10, 0x20, 0x30 in blue, green, red order read back as RGB 0x302010. The mask
    // drops the alpha byte.
    EXPECT_EQ(Img.pixel(1, 1) & 0xFFFFFF, 0x302010u);
    EXPECT_EQ(Img.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu); // a new bitmap is white

    // Assign accepts a bitmap as a picture, but a TClipboard source throws Exception.
    TClipboard Other; // not a picture
    EXPECT_THROW(Clipboard()->Assign(&Other), Exception);
}

} // namespace
