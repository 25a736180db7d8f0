/*
 * Turns a bitmap into a Qt image through BitmapToQImage, either to save it as a PNG under the test
 * data folder or to flatten its pixels into a list of colour values. The two counting helpers then
 * work only on such lists, so tests can compare pictures without touching Qt.
 */
#include "tests/common/TestPictures.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/private/BitmapQt.h"
#include <QDir>
#include <QImage>
#include <algorithm>
#include <cstdlib>

std::string SaveTestPicture(TBitmap* Bitmap, const std::string& Name) {
    // Outside CTest (a test program started by hand) the pictures go to the temporary
    // folder, never into the source tree.
    const char* Data = std::getenv("ZEL_TEST_DATA");
    // An empty ZEL_TEST_DATA counts as unset, so the temporary folder is used.
    QDir Dir(QString::fromLocal8Bit(Data && *Data ? Data : "/tmp/zel-test-data"));
    if (!Dir.mkpath(QStringLiteral("pictures"))) return {};
    const QString Path = Dir.filePath(QStringLiteral("pictures/") + QString::fromStdString(Name) +
                                      QStringLiteral(".png"));
    const QImage Image = BitmapToQImage(Bitmap);
    if (Image.isNull() || !Image.save(Path, "PNG")) return {};
    return Path.toStdString();
}

std::vector<int> PixelColors(TBitmap* Bitmap) {
    // Converting to RGB32 first makes every scan line an array of QRgb, whatever format the bitmap
    // has.
    const QImage Image = BitmapToQImage(Bitmap).convertToFormat(QImage::Format_RGB32);
    std::vector<int> Colors;
    Colors.reserve(static_cast<size_t>(Image.width()) * static_cast<size_t>(Image.height()));
    for (int Y = 0; Y < Image.height(); ++Y) {
        const auto* Row = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
        for (int X = 0; X < Image.width(); ++X)
            Colors.push_back(qRed(Row[X]) | (qGreen(Row[X]) << 8) | (qBlue(Row[X]) << 16));
    }
    return Colors;
}

int CountPixels(const std::vector<int>& Colors, const std::function<bool(int Color)>& Test) {
    int N = 0;
    for (int C : Colors)
        N += Test(C) ? 1 : 0;
    return N;
}

int DifferentPixels(const std::vector<int>& A, const std::vector<int>& B) {
    // With sizes 10 and 12 the answer is 12, so a size mismatch never reads as a match.
    if (A.size() != B.size()) return static_cast<int>(std::max(A.size(), B.size()));
    int N = 0;
    for (size_t I = 0; I < A.size(); ++I)
        N += A[I] != B[I] ? 1 : 0;
    return N;
}
