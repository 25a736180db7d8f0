#pragma once
// A white surface of a given pixel format with a DC over it, and pixel helpers.
#include "platform/gdi/private/GdiQt.h"
#include <QImage>
#include <string>

struct TSurface {
    QImage Image;
    HDC DC = nullptr;
    TSurface(int W, int H, QImage::Format F = QImage::Format_RGB32) : Image(W, H, F) {
        Image.fill(Qt::white);
        DC = CreateImageDC(&Image);
    }
    ~TSurface() { DeleteDC(DC); }
    TSurface(const TSurface&) = delete;
    TSurface& operator=(const TSurface&) = delete;
    // Ends the painter so the image can be read.
    const QImage& Pixels() {
        DCFlush(DC);
        return Image;
    }
    COLORREF At(int X, int Y) {
        QRgb C = Pixels().pixel(X, Y);
        return RGB(Byte(qRed(C)), Byte(qGreen(C)), Byte(qBlue(C)));
    }
    bool Is(int X, int Y, COLORREF C) { return At(X, Y) == C; }
    // Bounding box of the pixels that are not Background; empty when there are none.
    TRect Ink(COLORREF Background = 0xFFFFFF) {
        const QImage& I = Pixels();
        TRect R{I.width(), I.height(), -1, -1};
        for (int y = 0; y < I.height(); ++y)
            for (int x = 0; x < I.width(); ++x) {
                QRgb C = I.pixel(x, y);
                if (RGB(Byte(qRed(C)), Byte(qGreen(C)), Byte(qBlue(C))) == Background) continue;
                R.Left = std::min(R.Left, x);
                R.Top = std::min(R.Top, y);
                R.Right = std::max(R.Right, x + 1);
                R.Bottom = std::max(R.Bottom, y + 1);
            }
        if (R.Right < 0) return TRect{};
        return R;
    }
    int Count(COLORREF C) {
        const QImage& I = Pixels();
        int N = 0;
        for (int y = 0; y < I.height(); ++y)
            for (int x = 0; x < I.width(); ++x)
                if ((I.pixel(x, y) & 0xFFFFFFu) == ((QRgb(GetRValue(C)) << 16) | (QRgb(GetGValue(C)) << 8) | GetBValue(C))) ++N;
        return N;
    }
    // A picture of a small area, for failure messages.
    std::string Dump(int X0, int Y0, int X1, int Y1, COLORREF Background = 0xFFFFFF) {
        std::string S = "\n";
        for (int y = Y0; y < Y1; ++y) {
            for (int x = X0; x < X1; ++x) S += At(x, y) == Background ? '.' : '#';
            S += '\n';
        }
        return S;
    }
};

inline std::ostream& operator<<(std::ostream& O, const TRect& R) {
    return O << "(" << R.Left << "," << R.Top << "," << R.Right << "," << R.Bottom << ")";
}
