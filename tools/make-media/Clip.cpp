// The bonus clip "pic/girlball.avi": 80 by 64 pixels, cherries bouncing on black while sparks
// fly, 20 frames; frames 0 to 14 make one smooth loop.
#include "MakeMedia.h"
#include "Paint.h"
#include "Writers.h"

#include <cmath>
#include <vector>

void MakeClip(const QString& mediaDir) {
    constexpr int W = 80, H = 64, Frames = 20;
    constexpr double Pi = 3.14159265358979323846;
    std::vector<QImage> frames;
    for (int f = 0; f < Frames; ++f) {
        // One cycle takes 15 frames: the game stops at frame 14 and starts again at 0.
        const double t = double(f) / 15.0;
        QImage img(W, H, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        // Sparks circling the cherries.
        for (int s = 0; s < 10; ++s) {
            const double a = 2 * Pi * (t + s / 10.0);
            const double r = 26 + 4 * std::sin(4 * Pi * t + s);
            const QPointF c(40 + r * std::cos(a), 32 + r * 0.75 * std::sin(a));
            const QColor col = QColor::fromHsv((s * 36 + f * 18) % 360, 200, 255);
            p.setPen(Qt::NoPen);
            p.setBrush(col);
            const double d = 1.2 + 1.0 * (0.5 + 0.5 * std::sin(2 * Pi * (t * 2 + s / 5.0)));
            p.drawEllipse(c, d, d);
        }
        // The cherries hop and swing.
        const double hop = std::abs(std::sin(2 * Pi * t)) * 10;
        const double swing = 18 * std::sin(2 * Pi * t);
        PaintCherries(p, QPointF(40, 40 - hop), 24, swing);
        // A little floor shadow that shrinks as they rise.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 20, 20));
        p.drawEllipse(QPointF(40, 60), 14 - hop * 0.6, 2.2);
        frames.push_back(img);
    }
    WriteAvi(mediaDir + "/pic/girlball.avi", frames, 12);
}
