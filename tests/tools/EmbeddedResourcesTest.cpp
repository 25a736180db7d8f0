// The resources embedded into the program are reachable at ":/res/NAME" and hold what their
// users expect: bitmaps and JPEG pictures of the documented sizes, two fonts, the cursor.
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// One expected resource: its name, the format name QImageReader must detect, and its decoded width
// and height in pixels.
struct Art {
    const char* name;
    const char* format;
    int width, height;
};

// The table of resources/README.md.
const Art ArtTable[] = {
    {"BUBBLE1", "bmp", 64, 64},       {"BUBBLE2", "bmp", 64, 64},       {"BUBBLE3", "bmp", 64, 64},
    {"BUBBLE4", "bmp", 64, 64},       {"BUBBLE5", "bmp", 64, 64},       {"BUBBLE6", "bmp", 64, 64},
    {"BUBBLEX", "bmp", 64, 64},       {"PREVIEW1", "bmp", 64, 64},      {"PREVIEW2", "bmp", 64, 64},
    {"PREVIEW3", "bmp", 64, 64},      {"PREVIEW4", "bmp", 64, 64},      {"PREVIEW5", "bmp", 64, 64},
    {"PREVIEW6", "bmp", 64, 64},      {"PREVIEWX", "bmp", 64, 64},      {"FRAMESCORES", "jpeg", 412, 416},
    {"FRAMECLOCK", "jpeg", 192, 199}, {"BONUSFRAME", "bmp", 96, 81},    {"CHERRY", "bmp", 81, 65},
    {"FLAKE", "bmp", 25, 25},         {"BUTTONPLAY", "bmp", 189, 153},  {"BUTTONSETUP", "bmp", 185, 153},
    {"APPICON", "bmp", 32, 32},       {"CHARTBOARD", "jpeg", 385, 397}, {"CHARTSCORES", "jpeg", 371, 365},
    {"CHARTCLOCK", "jpeg", 168, 170}, {"CHARTSETUP", "jpeg", 380, 300}, {"CHARTEXIT", "jpeg", 280, 160},
    {"CHARTTIMEOVER", "jpeg", 160, 120}, {"CHARTPAUSE", "jpeg", 280, 160}, {"SETUPBACK", "jpeg", 420, 360},
    {"INTROBACK", "jpeg", 520, 380},  {"INTROSMALL", "bmp", 96, 96},   {"EXITBACK", "jpeg", 300, 200},
    {"TIMEOVERBACK", "jpeg", 300, 200}, {"PAUSEBACK", "jpeg", 300, 200}, {"HELPPICTURE", "jpeg", 640, 480},
    {"ZEL_CURSOR_HAND", "png", 32, 32},
};

// Resources compiled into the program live under the Qt resource prefix ":/res/".
QString Res(const char* name) { return QString(":/res/") + name; }

// QRgb is 0xAARRGGBB, so masking with White drops alpha and compares only the colour bits.
constexpr QRgb White = 0xFFFFFF;

} // namespace

// format() is asked before read() and comes from the data itself, since the resource names carry
// no extension. A picture stored in another format fails here even if it decodes.
TEST(EmbeddedResources, ArtIsReachableInItsFormatAndSize) {
    for (const Art& a : ArtTable) {
        SCOPED_TRACE(a.name);
        QImageReader reader(Res(a.name));
        EXPECT_EQ(reader.format(), QByteArray(a.format));
        const QImage img = reader.read();
        // ASSERT ends the whole test at the first resource that does not decode, and the reader's
        // error string gives the reason.
        ASSERT_FALSE(img.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(img.size(), QSize(a.width, a.height));
    }
}

// Every name here is 64x64 in the table, which the corner coordinates 63 and the full 0..63 scans
// depend on.
TEST(EmbeddedResources, BubblesStandOnWhiteWithoutHolesOrFringes) {
    for (const char* name : {"BUBBLE1", "BUBBLE2", "BUBBLE3", "BUBBLE4", "BUBBLE5", "BUBBLE6", "BUBBLEX",
                             "PREVIEW1", "PREVIEW6", "PREVIEWX"}) {
        SCOPED_TRACE(name);
        const QImage img = QImage(Res(name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(img.isNull());
        // White is the transparent colour: the corners are white, the middle is not, and no
        // pale, nearly white pixel borders the white (it would show as a halo on the board).
        for (QPoint corner : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 63), QPoint(63, 63)})
            EXPECT_EQ(img.pixel(corner) & White, White);
        EXPECT_NE(img.pixel(32, 32) & White, White);
        // Points outside the image count as white, so a pale pixel on the image edge is judged as
        // bordering transparency.
        const auto isWhite = [&](int x, int y) {
            return !img.rect().contains(x, y) || (img.pixel(x, y) & White) == White;
        };
        int fringe = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const QRgb c = img.pixel(x, y) & White;
                // A pale pixel has every channel above 225 without being pure white; one such as
                // (240, 240, 240) with a white 4-neighbour counts as fringe.
                const bool pale = c != White && qRed(c) > 225 && qGreen(c) > 225 && qBlue(c) > 225;
                if (pale && (isWhite(x - 1, y) || isWhite(x + 1, y) || isWhite(x, y - 1) || isWhite(x, y + 1)))
                    ++fringe;
            }
        EXPECT_EQ(fringe, 0);
    }
}

// Each bubble's colour is the mean of its non-white pixels, and every one of the 15 pairs among
// BUBBLE1..6 must be told apart.
TEST(EmbeddedResources, BubbleColoursDifferInHueOrBrightness) {
    // Average colour of the covered pixels of each bubble.
    QColor mean[6];
    for (int i = 0; i < 6; ++i) {
        const QImage img = QImage(Res(qPrintable(QString("BUBBLE%1").arg(i + 1)))).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(img.isNull());
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const QRgb c = img.pixel(x, y);
                // White is transparent here, so it stays out of the mean.
                if ((c & White) == White) continue;
                r += qRed(c), g += qGreen(c), b += qBlue(c), ++n;
            }
        mean[i] = QColor(int(r / n), int(g / n), int(b / n));
    }
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j) {
            SCOPED_TRACE(std::to_string(i + 1) + " and " + std::to_string(j + 1));
            // Brightness difference as the gap between the qGray values of the two means.
            const double luma = std::abs(qGray(mean[i].rgb()) - qGray(mean[j].rgb()));
            // Hue distance wraps around the colour circle: hues 350 and 10 are 20 apart, not 340.
            int hue = std::abs(mean[i].hsvHue() - mean[j].hsvHue());
            hue = std::min(hue, 360 - hue);
            // Either clearly apart in hue and somewhat in brightness, or far apart in brightness.
            EXPECT_TRUE((hue >= 40 && luma >= 8) || luma >= 40) << "hue " << hue << " luma " << luma;
        }
}

// Each font is loaded from its resource bytes into the application font database, must report the
// expected DSEG family, and is removed again so later tests see the database unchanged.
TEST(EmbeddedResources, FontsAreTheLcdAndLedFaces) {
    struct Case {
        const char* name;
        const char* family;
    };
    for (const Case& c : {Case{"ZELLCDFONT", "DSEG14 Classic"}, Case{"ZELLEDFONT", "DSEG7 Classic"}}) {
        SCOPED_TRACE(c.name);
        QFile f(Res(c.name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        // More than 1000 bytes rules out an empty or truncated resource before the font database
        // sees it.
        ASSERT_GT(data.size(), 1000);
        const int id = QFontDatabase::addApplicationFontFromData(data);
        // addApplicationFontFromData returns -1 when Qt cannot load the data as a font.
        ASSERT_GE(id, 0);
        EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(c.family));
        QFontDatabase::removeApplicationFont(id);
    }
}

// The hot spot comes from the PNG's HotSpotX and HotSpotY text entries. It must lie inside the
// image on a fully opaque pixel, and more than half of the 32 * 32 = 1024 pixels, so over 512,
// must be fully transparent.
TEST(EmbeddedResources, HandCursorCarriesItsHotSpot) {
    const QImage img(Res("ZEL_CURSOR_HAND"));
    ASSERT_FALSE(img.isNull());
    ASSERT_TRUE(img.hasAlphaChannel());
    const int x = img.text("HotSpotX").toInt(), y = img.text("HotSpotY").toInt();
    ASSERT_TRUE(img.rect().contains(x, y));
    // The hot spot is on the fingertip's outline, and most of the cursor is see-through.
    EXPECT_EQ(qAlpha(img.pixel(x, y)), 255);
    int clear = 0;
    for (int yy = 0; yy < img.height(); ++yy)
        for (int xx = 0; xx < img.width(); ++xx) clear += qAlpha(img.pixel(xx, yy)) == 0;
    EXPECT_GT(clear, 32 * 32 / 2);
}

// ZEL_SOURCE_FORMS is the folder of the layout .txt sources. Each must be embedded byte for byte
// under its upper-cased base name. baseName cuts at the first dot, so "a.b.txt" is looked for at
// ":/res/A".
TEST(EmbeddedResources, EveryWindowLayoutIsEmbeddedUnderItsUpperCaseName) {
    const QDir forms(QString(ZEL_SOURCE_FORMS));
    for (const QString& file : forms.entryList({"*.txt"}, QDir::Files)) {
        SCOPED_TRACE(file.toStdString());
        const QString name = QFileInfo(file).baseName().toUpper();
        QFile embedded(":/res/" + name), source(forms.filePath(file));
        ASSERT_TRUE(embedded.open(QIODevice::ReadOnly));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        EXPECT_EQ(embedded.readAll(), source.readAll());
    }
}
