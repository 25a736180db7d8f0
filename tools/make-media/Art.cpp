// The art that the window layouts hold, written as files named after their resources: bubble
// and preview bitmaps, panel frames, button glyphs, the cherry and the flake, the chart
// background pictures, the pictures of the other windows, the help picture with its text, the
// window icon and the hand cursor. resources/README.md lists them.
#include "HelpText.h"
#include "MakeMedia.h"
#include "Paint.h"
#include "Writers.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// The six bubble colours differ in hue and in brightness, and each carries its own symbol,
// so that players who do not see every hue can still tell them apart.
struct BubbleColour {
    QColor colour;
    int symbol; // 0 dot, 1 star, 2 square, 3 triangle, 4 diamond, 5 cross
};
const BubbleColour Bubbles[6] = {
    {QColor(215, 25, 25), 0},   // red, middle-dark
    {QColor(255, 220, 30), 1},  // yellow, brightest
    {QColor(20, 50, 190), 2},   // blue, darkest
    {QColor(70, 200, 70), 3},   // green, middle-bright
    {QColor(150, 50, 190), 4},  // purple, middle
    {QColor(90, 220, 245), 5},  // sky blue, bright
};

QPainterPath SymbolPath(int symbol, QPointF c, double r) {
    QPainterPath s;
    switch (symbol) {
    case 0: s.addEllipse(c, r * 0.7, r * 0.7); break;
    case 1:
        for (int i = 0; i < 10; ++i) {
            const double a = -Pi / 2 + i * Pi / 5, rr = i % 2 ? r * 0.45 : r;
            const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
            i ? s.lineTo(pt) : s.moveTo(pt);
        }
        s.closeSubpath();
        break;
    case 2: s.addRect(QRectF(c.x() - r * 0.7, c.y() - r * 0.7, r * 1.4, r * 1.4)); break;
    case 3:
        s.moveTo(c.x(), c.y() - r);
        s.lineTo(c.x() + r * 0.95, c.y() + r * 0.7);
        s.lineTo(c.x() - r * 0.95, c.y() + r * 0.7);
        s.closeSubpath();
        break;
    case 4:
        s.moveTo(c.x(), c.y() - r);
        s.lineTo(c.x() + r * 0.75, c.y());
        s.lineTo(c.x(), c.y() + r);
        s.lineTo(c.x() - r * 0.75, c.y());
        s.closeSubpath();
        break;
    default:
        s.addRect(QRectF(c.x() - r * 0.28, c.y() - r, r * 0.56, r * 2));
        s.addRect(QRectF(c.x() - r, c.y() - r * 0.28, r * 2, r * 0.56));
        s.setFillRule(Qt::WindingFill);
        s = s.simplified();
        break;
    }
    return s;
}

// Art drawn with soft edges is put on white, the colour that the game makes transparent:
// half-covered edge pixels become either the art or white, never a pale fringe, and no
// pixel of the art itself is pure white.
QImage OnWhite(const QImage& argb) {
    QImage out(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = src[x];
            const int a = qAlpha(c);
            if (a < 110) {
                dst[x] = qRgb(255, 255, 255);
                continue;
            }
            // Unpremultiply the covered pixels.
            int r = std::min(255, qRed(c) * 255 / a), g = std::min(255, qGreen(c) * 255 / a),
                b = std::min(255, qBlue(c) * 255 / a);
            if (r == 255 && g == 255 && b == 255) b = 250;
            dst[x] = qRgb(r, g, b);
        }
    }
    return out;
}

QImage Canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

void GlossBall(QPainter& p, QPointF c, double r, QColor col) {
    // Body: a radial gradient lit from the top left, with a darker rim.
    QRadialGradient body(c - QPointF(r * 0.3, r * 0.35), r * 1.35);
    body.setColorAt(0, col.lighter(150));
    body.setColorAt(0.5, col);
    body.setColorAt(1, col.darker(260));
    p.setPen(QPen(col.darker(300), 1.2));
    p.setBrush(body);
    p.drawEllipse(c, r, r);
    // Light bouncing in at the bottom.
    QRadialGradient bounce(c + QPointF(0, r * 0.7), r * 0.7);
    QColor b = col.lighter(170);
    b.setAlpha(110);
    QColor b0 = b;
    b0.setAlpha(0);
    bounce.setColorAt(0, b);
    bounce.setColorAt(1, b0);
    p.setPen(Qt::NoPen);
    p.setBrush(bounce);
    p.drawEllipse(c, r * 0.98, r * 0.98);
}

void Highlight(QPainter& p, QPointF c, double r) {
    QLinearGradient hl(0, c.y() - r * 0.9, 0, c.y() - r * 0.1);
    hl.setColorAt(0, QColor(255, 255, 255, 220));
    hl.setColorAt(1, QColor(255, 255, 255, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(hl);
    p.drawEllipse(QRectF(c.x() - r * 0.62, c.y() - r * 0.88, r * 1.24, r * 0.8));
}

void Symbol(QPainter& p, int symbol, QPointF c, double r, QColor col) {
    const QPainterPath s = SymbolPath(symbol, c, r);
    // Engraved: a light edge below, the symbol in a deeper shade of the bubble.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawPath(s.translated(0.8, 1.0));
    p.setBrush(col.darker(175));
    p.drawPath(s);
}

QImage Bubble(int i) {
    QImage img = Canvas(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(32, 32);
    GlossBall(p, c, 30.5, Bubbles[i].colour);
    Symbol(p, Bubbles[i].symbol, c + QPointF(0, 4), 10, Bubbles[i].colour);
    Highlight(p, c, 30.5);
    p.end();
    return OnWhite(img);
}

void Bomb(QPainter& p, QPointF c, double r) {
    // A black bomb with a lit fuse and a warning ring: it must not look like a bubble.
    p.setPen(QPen(QColor(255, 60, 0), r * 0.12));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.98, r * 0.98);
    QRadialGradient body(c - QPointF(r * 0.3, r * 0.3), r * 1.2);
    body.setColorAt(0, QColor(110, 110, 120));
    body.setColorAt(0.5, QColor(35, 35, 40));
    body.setColorAt(1, QColor(5, 5, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(c + QPointF(0, r * 0.1), r * 0.78, r * 0.78);
    p.setBrush(QColor(60, 60, 65));
    p.drawRect(QRectF(c.x() + r * 0.1, c.y() - r * 0.82, r * 0.36, r * 0.3));
    QPainterPath fuse;
    fuse.moveTo(c.x() + r * 0.28, c.y() - r * 0.8);
    fuse.quadTo(c.x() + r * 0.4, c.y() - r * 1.1, c.x() + r * 0.62, c.y() - r * 0.98);
    p.setPen(QPen(QColor(170, 130, 80), r * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(fuse);
    const QPointF spark(c.x() + r * 0.66, c.y() - r * 0.98);
    QRadialGradient glow(spark, r * 0.35);
    glow.setColorAt(0, QColor(255, 255, 180));
    glow.setColorAt(0.4, QColor(255, 200, 0));
    glow.setColorAt(1, QColor(255, 80, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(spark, r * 0.35, r * 0.35);
    p.setPen(QPen(QColor(255, 220, 60), r * 0.05));
    for (int k = 0; k < 8; ++k) {
        const double a = k * Pi / 4;
        p.drawLine(spark + QPointF(std::cos(a), std::sin(a)) * r * 0.15,
                   spark + QPointF(std::cos(a), std::sin(a)) * r * 0.32);
    }
    p.setBrush(QColor(255, 255, 255, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c + QPointF(-r * 0.3, -r * 0.2), r * 0.18, r * 0.11);
}

QImage ExplodeBubble() {
    QImage img = Canvas(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    Bomb(p, QPointF(31, 34), 29);
    p.end();
    return OnWhite(img);
}

// A preview is a rounded tile of the colour with its symbol large on it.
QImage Preview(int i) {
    QImage img = Canvas(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor col = Bubbles[i].colour;
    const QRectF r(3, 3, 58, 58);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, col.lighter(150));
    g.setColorAt(0.5, col);
    g.setColorAt(1, col.darker(200));
    p.setPen(QPen(col.darker(280), 2));
    p.setBrush(g);
    p.drawRoundedRect(r, 14, 14);
    const QPainterPath s = SymbolPath(Bubbles[i].symbol, QPointF(32, 33), 17);
    p.setPen(QPen(col.darker(250), 2));
    p.setBrush(QColor(250, 250, 245));
    p.drawPath(s);
    QLinearGradient hl(0, 4, 0, 30);
    hl.setColorAt(0, QColor(255, 255, 255, 150));
    hl.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(hl);
    p.drawRoundedRect(QRectF(7, 5, 50, 24), 10, 10);
    p.end();
    return OnWhite(img);
}

QImage PreviewExplode() {
    QImage img = Canvas(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(3, 3, 58, 58);
    p.setPen(QPen(QColor(120, 20, 0), 2));
    p.setBrush(QColor(255, 150, 30));
    p.drawRoundedRect(r, 14, 14);
    Bomb(p, QPointF(31, 36), 22);
    p.end();
    return OnWhite(img);
}

// A carved golden frame around a dark inner field; the inner field shows where the panel's
// chart lies.
QImage Frame(int w, int h, QRect inner, QColor metal) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, metal.lighter(160));
    g.setColorAt(0.3, metal);
    g.setColorAt(0.55, metal.lighter(130));
    g.setColorAt(1, metal.darker(200));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, w, h), 14, 14);
    // Bevels: light on the top and left, shadow on the bottom and right.
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 90 - i * 20), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1.5 + i, 1.5 + i, w - 3 - 2 * i, h - 3 - 2 * i), 13, 13);
    }
    // Ornament: rows of small beads along the frame.
    p.setPen(Qt::NoPen);
    const double m = std::min(inner.left(), inner.top()) / 2.0;
    for (double x = 18; x < w - 12; x += 14) {
        for (double y : {m, double(h) - (h - inner.bottom()) / 2.0}) {
            QRadialGradient b(QPointF(x - 1, y - 1), 4);
            b.setColorAt(0, metal.lighter(190));
            b.setColorAt(1, metal.darker(170));
            p.setBrush(b);
            p.drawEllipse(QPointF(x, y), 3, 3);
        }
    }
    for (double y = 18; y < h - 12; y += 14) {
        for (double x : {double(inner.left()) / 2, double(w) - (w - inner.right()) / 2.0}) {
            QRadialGradient b(QPointF(x - 1, y - 1), 4);
            b.setColorAt(0, metal.lighter(190));
            b.setColorAt(1, metal.darker(170));
            p.setBrush(b);
            p.drawEllipse(QPointF(x, y), 3, 3);
        }
    }
    const QRectF in = QRectF(inner).adjusted(-4, -4, 4, 4);
    QLinearGradient ig(in.topLeft(), in.bottomRight());
    ig.setColorAt(0, metal.darker(300));
    ig.setColorAt(1, metal.lighter(140));
    p.setBrush(ig);
    p.drawRoundedRect(in, 6, 6);
    p.setBrush(QColor(10, 25, 15));
    p.drawRect(inner);
    return img;
}

QFont Font(int px, bool bold = true, bool italic = false, const char* family = "Liberation Sans") {
    QFont f(family);
    f.setPixelSize(px);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void OutlinedText(QPainter& p, const QRectF& r, int flags, const QString& text, const QFont& f,
                  QColor fill, QColor outline, double width) {
    // Text as a path so that it can carry an outline and a soft shadow.
    QPainterPath path;
    const QFontMetricsF fm(f);
    const QRectF br = fm.boundingRect(text);
    double x = r.left(), y = r.top() + fm.ascent();
    if (flags & Qt::AlignHCenter) x = r.center().x() - br.width() / 2;
    if (flags & Qt::AlignVCenter) y = r.center().y() + (fm.ascent() - fm.descent()) / 2;
    path.addText(QPointF(x, y), f, text);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawPath(path.translated(1.5, 2));
    p.setPen(QPen(outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

// Large flat picture buttons: drawn on white, which the button treats as transparent
// because its bottom-left pixel is white.
QImage ButtonGlyph(int w, int h, bool setup) {
    QImage img = Canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(6, 6, w - 12, h - 12);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    const QColor base = setup ? QColor(40, 120, 60) : QColor(40, 90, 170);
    g.setColorAt(0, base.lighter(160));
    g.setColorAt(0.5, base);
    g.setColorAt(1, base.darker(180));
    p.setPen(QPen(base.darker(250), 3));
    p.setBrush(g);
    p.drawRoundedRect(r, 26, 26);
    QLinearGradient hl(0, r.top(), 0, r.top() + r.height() / 2);
    hl.setColorAt(0, QColor(255, 255, 255, 140));
    hl.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(hl);
    p.drawRoundedRect(r.adjusted(8, 4, -8, -r.height() / 2), 20, 20);
    const QPointF c(w / 2.0, h * 0.42);
    if (setup) {
        // A cog wheel.
        QPainterPath gear;
        const int teeth = 10;
        const double ro = h * 0.25, ri = h * 0.19;
        for (int t = 0; t <= teeth * 4; ++t) {
            const double a = 2 * Pi * t / (teeth * 4);
            const double rr = (t % 4 < 2) ? ro : ri;
            const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
            t ? gear.lineTo(pt) : gear.moveTo(pt);
        }
        gear.addEllipse(c, h * 0.08, h * 0.08);
        QRadialGradient gg(c - QPointF(10, 10), ro * 1.4);
        gg.setColorAt(0, QColor(250, 250, 235));
        gg.setColorAt(1, QColor(170, 175, 180));
        p.setPen(QPen(QColor(40, 50, 40), 2));
        p.setBrush(gg);
        p.drawPath(gear);
    } else {
        // A play arrow inside a little picture.
        const QRectF pic(c.x() - h * 0.33, c.y() - h * 0.24, h * 0.66, h * 0.48);
        QLinearGradient sky(pic.topLeft(), pic.bottomLeft());
        sky.setColorAt(0, QColor(120, 180, 250));
        sky.setColorAt(1, QColor(250, 220, 170));
        p.setPen(QPen(QColor(250, 240, 200), 3));
        p.setBrush(sky);
        p.drawRect(pic);
        QPolygonF hill;
        hill << pic.bottomLeft() << QPointF(pic.left() + pic.width() * 0.35, pic.top() + pic.height() * 0.5)
             << QPointF(pic.left() + pic.width() * 0.6, pic.top() + pic.height() * 0.75)
             << QPointF(pic.right(), pic.top() + pic.height() * 0.45) << pic.bottomRight();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 150, 60));
        p.drawPolygon(hill);
        QPolygonF arrow;
        arrow << QPointF(c.x() - 14, c.y() - 20) << QPointF(c.x() + 22, c.y()) << QPointF(c.x() - 14, c.y() + 20);
        p.setPen(QPen(QColor(30, 30, 30), 2));
        p.setBrush(QColor(255, 210, 40));
        p.drawPolygon(arrow);
    }
    OutlinedText(p, QRectF(0, h * 0.7, w, h * 0.2), Qt::AlignHCenter | Qt::AlignVCenter,
                 setup ? "Set up" : "Continue", Font(int(h * 0.16)), QColor(255, 240, 120),
                 QColor(40, 30, 10), 1.0);
    p.end();
    return OnWhite(img);
}

QImage CherryFlash() {
    QImage img = Canvas(81, 65);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    PaintCherries(p, QPointF(42, 40), 34, -8);
    p.end();
    return OnWhite(img);
}

QImage Flake() {
    QImage img = Canvas(25, 25);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(12.5, 12.5);
    for (int k = 0; k < 6; ++k) {
        const double a = k * Pi / 3;
        const QPointF d(std::cos(a), std::sin(a));
        const QPointF n(-d.y(), d.x());
        for (int pass = 0; pass < 2; ++pass) {
            p.setPen(QPen(pass ? QColor(225, 240, 255) : QColor(70, 120, 200), pass ? 1.6 : 3.2,
                          Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c, c + d * 11);
            p.drawLine(c + d * 6, c + d * 6 + (d + n) * 3.2);
            p.drawLine(c + d * 6, c + d * 6 + (d - n) * 3.2);
        }
    }
    p.end();
    return OnWhite(img);
}

QImage BonusFrame() {
    QImage img(96, 81, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient g(0, 0, 96, 81);
    g.setColorAt(0, QColor(255, 220, 120));
    g.setColorAt(0.5, QColor(200, 130, 20));
    g.setColorAt(1, QColor(255, 210, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, 96, 81), 8, 8);
    p.setBrush(Qt::black);
    p.drawRect(QRect(7, 8, 80, 64));
    return img;
}

// The background of a chart panel: calm, so that what the chart draws stays readable. The
// sparkles keep out of the places given in calm, where texts stand: a dot among letters reads
// as punctuation.
QImage Velvet(int w, int h, QColor centre, QColor edge, uint64_t seed, bool sparkle,
              const QList<QRectF>& calm = {}) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QRadialGradient g(QPointF(w / 2.0, h / 2.0), std::hypot(w, h) / 2);
    g.setColorAt(0, centre);
    g.setColorAt(1, edge);
    p.fillRect(QRect(0, 0, w, h), g);
    Rng rng(seed);
    // Fine diagonal weave.
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    for (int i = -h; i < w; i += 6) p.drawLine(QPointF(i, 0), QPointF(i + h, h));
    p.setPen(QPen(QColor(0, 0, 0, 22), 1));
    for (int i = 0; i < w + h; i += 6) p.drawLine(QPointF(i, 0), QPointF(i - h, h));
    if (sparkle) {
        p.setPen(Qt::NoPen);
        for (int i = 0; i < w * h / 900; ++i) {
            const double r = rng.Range(0.6, 2.2);
            const int alpha = 40 + rng.Below(80);
            const QPointF at(rng.Range(0, w), rng.Range(0, h));
            const QRectF dot(at.x() - r - 1, at.y() - r - 1, 2 * r + 2, 2 * r + 2);
            if (std::any_of(calm.begin(), calm.end(),
                            [&](const QRectF& c) { return c.intersects(dot); }))
                continue;
            p.setBrush(QColor(255, 255, 220, alpha));
            p.drawEllipse(at, r, r);
        }
    }
    return img;
}

QImage Hourglass(int w, int h) {
    QImage img = Velvet(w, h, QColor(90, 60, 30), QColor(30, 15, 5), Rng::Seed("hourglass"), false);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(w / 2.0, h / 2.0);
    const double s = h * 0.4;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 70, 30));
    p.drawRoundedRect(QRectF(c.x() - s * 0.7, c.y() - s - 6, s * 1.4, 8), 3, 3);
    p.drawRoundedRect(QRectF(c.x() - s * 0.7, c.y() + s - 2, s * 1.4, 8), 3, 3);
    QPainterPath glass;
    glass.moveTo(c.x() - s * 0.55, c.y() - s);
    glass.cubicTo(c.x() - s * 0.55, c.y() - s * 0.3, c.x() - s * 0.08, c.y() - s * 0.15, c.x() - s * 0.08, c.y());
    glass.cubicTo(c.x() - s * 0.08, c.y() + s * 0.15, c.x() - s * 0.55, c.y() + s * 0.3, c.x() - s * 0.55, c.y() + s);
    glass.lineTo(c.x() + s * 0.55, c.y() + s);
    glass.cubicTo(c.x() + s * 0.55, c.y() + s * 0.3, c.x() + s * 0.08, c.y() + s * 0.15, c.x() + s * 0.08, c.y());
    glass.cubicTo(c.x() + s * 0.08, c.y() - s * 0.15, c.x() + s * 0.55, c.y() - s * 0.3, c.x() + s * 0.55, c.y() - s);
    glass.closeSubpath();
    p.setBrush(QColor(200, 230, 255, 90));
    p.setPen(QPen(QColor(230, 245, 255, 200), 2));
    p.drawPath(glass);
    // All the sand has run down.
    QPainterPath sand;
    sand.moveTo(c.x() - s * 0.5, c.y() + s - 1);
    sand.quadTo(c.x(), c.y() + s * 0.2, c.x() + s * 0.5, c.y() + s - 1);
    sand.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 200, 110));
    p.drawPath(sand);
    return img;
}

QImage ScenePicture(int w, int h, const Scene& s, const char* name) { return PaintScene(s, Rng::Seed(name), w, h); }

// A window background with its title drawn on it.
QImage TitledBackground(int w, int h, const Scene& s, const char* name, const QString& title) {
    QImage img = ScenePicture(w, h, s, name);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient shade(0, 0, 0, h);
    shade.setColorAt(0, QColor(0, 0, 0, 60));
    shade.setColorAt(1, QColor(0, 0, 0, 140));
    p.fillRect(QRect(0, 0, w, h), shade);
    if (!title.isEmpty())
        OutlinedText(p, QRectF(0, 6, w, 40), Qt::AlignHCenter, title, Font(26, true, true),
                     QColor(255, 235, 120), QColor(60, 30, 0), 1.0);
    return img;
}

// The intro picture: the title, bubbles and a place for the reveal line.
QImage IntroBackground(int w, int h) {
    Scene s;
    s.time = TimeOfDay::Morning;
    s.terrain = Terrain::Lake;
    s.extras = exClouds | exPines;
    QImage img = ScenePicture(w, h, s, "INTROBACK");
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < 6; ++i) {
        const QImage b = Bubble(i);
        QImage a = b.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < a.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(a.scanLine(y));
            for (int x = 0; x < a.width(); ++x)
                if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = 0;
        }
        p.drawImage(QPointF(w / 2.0 - 3 * 58 + i * 58 + 4, 92), a);
    }
    OutlinedText(p, QRectF(0, 14, w, 70), Qt::AlignHCenter, "Free ORBIX-3", Font(54, true, true),
                 QColor(255, 220, 60), QColor(120, 30, 0), 1.6);
    QColor panel(255, 255, 255, 170);
    p.setPen(QPen(QColor(40, 60, 120), 2));
    p.setBrush(panel);
    p.drawRoundedRect(QRectF(20, 178, w - 40, 44), 10, 10);
    OutlinedText(p, QRectF(0, 238, w, 30), Qt::AlignHCenter, "Your nickname:", Font(20),
                 QColor(255, 255, 255), QColor(20, 40, 90), 0.8);
    return img;
}

// A small picture shown when the intro's code is cracked: an open padlock on white (drawn
// transparent). It stands at the intro's top left corner, where its left 60 pixels are free:
// the title and the bubbles begin right of them, so the padlock keeps to that strip.
QImage IntroSmall() {
    QImage img = Canvas(96, 96);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The shackle, swung open: its left leg is still in the body, the right one stands free.
    QPainterPath shackle;
    shackle.moveTo(17, 52);
    shackle.lineTo(17, 26);
    shackle.arcTo(QRectF(17, 10, 28, 32), 180, -180);
    shackle.lineTo(45, 34);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(45, 45, 60), 11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shackle);
    QLinearGradient steel(10, 0, 52, 0);
    steel.setColorAt(0, QColor(150, 155, 170));
    steel.setColorAt(0.45, QColor(225, 230, 240));
    steel.setColorAt(1, QColor(120, 125, 140));
    p.setPen(QPen(QBrush(steel), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shackle);
    // The body: polished brass with a dark rim and a keyhole.
    const QRectF body(5, 46, 50, 42);
    QLinearGradient brass(0, body.top(), 0, body.bottom());
    brass.setColorAt(0, QColor(255, 222, 110));
    brass.setColorAt(0.5, QColor(228, 170, 40));
    brass.setColorAt(1, QColor(160, 100, 15));
    p.setPen(QPen(QColor(90, 50, 0), 2.5));
    p.setBrush(brass);
    p.drawRoundedRect(body, 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 245, 190, 150));
    p.drawRoundedRect(QRectF(10, 50, 40, 7), 3, 3);
    p.setBrush(QColor(50, 28, 5));
    p.drawEllipse(QPointF(30, 64), 5, 5);
    QPolygonF slot;
    slot << QPointF(27.5, 66) << QPointF(32.5, 66) << QPointF(34, 79) << QPointF(26, 79);
    p.drawPolygon(slot);
    p.end();
    return OnWhite(img);
}

// A pane of glass lit by the moon, to carry the dark texts that the program writes over a dark
// picture: light enough for black or blue letters, with a gloss along its top and a thin rim.
// This one takes the pane's outline; the one below a rounded rectangle.
void GlassPane(QPainter& p, const QPainterPath& pane, QColor top, QColor bottom) {
    const QRectF r = pane.boundingRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawPath(pane.translated(2, 3));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.drawPath(pane);
    const double glossHeight = std::min(r.height() * 0.5, 24.0);
    QLinearGradient gloss(0, r.top(), 0, r.top() + glossHeight);
    gloss.setColorAt(0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    QPainterPath band;
    band.addRect(r.adjusted(0, 1.5, 0, -(r.height() - glossHeight)));
    p.drawPath(pane.intersected(band));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.drawPath(pane);
}

void GlassPane(QPainter& p, const QRectF& r, double radius, QColor top, QColor bottom) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(r.translated(2, 3), radius, radius);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    QLinearGradient gloss(0, r.top(), 0, r.top() + std::min(r.height() * 0.5, 24.0));
    gloss.setColorAt(0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    p.drawRoundedRect(r.adjusted(2, 1.5, -2, -r.height() * 0.5), radius - 1, radius - 1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// The help window shows this picture at its own size under its controls: the text stands on a
// smoky pane, the two link labels (blue, from 24, 434 and 24, 456) on a light card with the
// words before them, the "X" button (red, at 598, 8, 34 by 33) on a dark round plate. The
// sparkles of the velvet keep to the free places around them.
QImage HelpPicture(int w, int h) {
    const int stripTop = h - 72, textTop = 14;
    const QRectF textPane(12, 6, w - 100, stripTop - 10);
    const QRectF card(12, stripTop - 4, 300, h - stripTop);
    const QPointF closeCentre(615, 24.5);
    const double closeRadius = 20;
    const QRectF closePlate(closeCentre.x() - closeRadius, closeCentre.y() - closeRadius,
                            2 * closeRadius, 2 * closeRadius);
    QImage img = Velvet(w, h, QColor(30, 90, 60), QColor(5, 25, 20), Rng::Seed("HELP"), true,
                        {textPane, card, closePlate});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(QPen(QColor(255, 255, 255, 45), 1));
    p.setBrush(QColor(0, 10, 5, 80));
    p.drawRoundedRect(textPane, 12, 12);
    PaintCherries(p, QPointF(w - 50, 100), 40, 10);
    for (int i = 0; i < 6; ++i) {
        QImage a = Bubble(i).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < a.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(a.scanLine(y));
            for (int x = 0; x < a.width(); ++x)
                if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = 0;
        }
        p.drawImage(QRectF(w - 62, 150 + i * 42, 36, 36), a);
    }
    // The close button's plate: near black, so that its red letter stands out.
    QRadialGradient plate(closeCentre - QPointF(4, 6), closeRadius * 1.3);
    plate.setColorAt(0, QColor(14, 14, 18));
    plate.setColorAt(1, QColor(2, 2, 4));
    p.setPen(QPen(QColor(150, 160, 150), 1.5));
    p.setBrush(plate);
    p.drawEllipse(closeCentre, closeRadius - 1, closeRadius - 1);
    GlassPane(p, card, 10, QColor(255, 252, 238), QColor(238, 230, 205));
    // The text ends above the lower strip, which stays free for the words before the two
    // link labels, the labels and the OK button: the largest font that fits is taken.
    QTextDocument doc;
    doc.setDefaultStyleSheet("body { color: #f4f4ec; } p { margin-bottom: 6px; }");
    for (int px = 14; px >= 10; --px) {
        doc.setDefaultFont(Font(px, false));
        doc.setHtml(QString("<body>") + HelpText + "</body>");
        doc.setTextWidth(textPane.width() - 16);
        if (textTop + doc.size().height() <= stripTop - 8) break;
    }
    p.translate(24, textTop);
    doc.drawContents(&p);
    p.resetTransform();
    p.setPen(QColor(90, 50, 10));
    p.setFont(Font(13, true, true));
    p.drawText(QRectF(24, stripTop, card.width() - 24, 20), Qt::AlignLeft,
               "Visit us or write to us:");
    return img;
}

// The records chart's picture: a night over the hills, with two panes of moonlit glass where the
// chart writes in dark colours: a banner under its blue title and a board under the black
// numbers of its left axis. The board begins just right of the axis title, which is white and
// stays on the dark sky, and is wide enough for numbers of up to nine places; it ends above the
// players' names, which are white and yellow and stay on the dark hills, as the "Clear" button
// stays on the dark sky. Its top reaches further up and further left than the numbers of the
// flat view: the axis rounds its top up to a number a place wider than the best record, and the
// record fanfare's rotated view lifts the numbers by some 30 pixels. In that view the axis
// title moves right, to the column where the flat view writes the numbers' first places: there
// the board's edge carries a clip of mid grey, which white and black letters both stand out
// from.
QImage RecordsChartPicture(int w, int h) {
    Scene s;
    s.time = TimeOfDay::Night;
    s.terrain = Terrain::Hills;
    s.extras = exPines;
    QImage img = PaintScene(s, Rng::Seed("CHARTSCORES"), w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    GlassPane(p, QRectF(110, 10, 152, 31), 9, QColor(242, 246, 255), QColor(200, 212, 240));
    QPainterPath board, top;
    board.addRoundedRect(QRectF(31.5, 50.5, 87, 267), 7, 7);
    top.addRoundedRect(QRectF(17.5, 50.5, 101, 83), 7, 7);
    GlassPane(p, board.united(top), QColor(215, 225, 248), QColor(140, 160, 205));
    // The clip: a relative luminance of 0.18 is 4.6 times that of black and a 4.6th of white's.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(117, 117, 117));
    p.drawRect(30, 142, 10, 45);
    return img;
}

// The hand cursor, 32 by 32 with the hot spot at the tip of the finger (6, 0): '#' black
// outline, '.' white, anything else transparent.
const char* const HandCursor[] = {
    "      ##        ",
    "     #..#       ",
    "     #..#       ",
    "     #..#       ",
    "     #..#       ",
    "     #..###     ",
    "     #..#..###  ",
    "     #..#..#..##",
    "  ## #..#..#..#.#",
    " #..##........#.#",
    " #...#..........#",
    "  #..#..........#",
    "  #.............#",
    "   #............#",
    "   #...........# ",
    "    #..........# ",
    "    #..........# ",
    "     #........#  ",
    "     #........#  ",
    "     ##########  ",
};

QImage Cursor() {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    int y = 0;
    for (const char* row : HandCursor) {
        for (int x = 0; row[x]; ++x) {
            if (row[x] == '#') img.setPixel(x, y, qRgba(0, 0, 0, 255));
            if (row[x] == '.') img.setPixel(x, y, qRgba(255, 255, 255, 255));
        }
        ++y;
    }
    img.setText("HotSpotX", "6");
    img.setText("HotSpotY", "0");
    return img;
}

QImage Icon() {
    QImage img = Canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    GlossBall(p, QPointF(11, 11), 9.5, Bubbles[0].colour);
    GlossBall(p, QPointF(22, 11), 9.5, Bubbles[1].colour);
    GlossBall(p, QPointF(16, 22), 9.5, Bubbles[2].colour);
    p.end();
    return OnWhite(img);
}

} // namespace

void MakeLayoutArt(const QString& artDir) {
    const auto bmp = [&](const char* name, const QImage& img) { WriteBmp(artDir + "/" + name + ".bmp", img); };
    const auto jpg = [&](const char* name, const QImage& img) { WriteJpeg(artDir + "/" + name + ".jpg", img, 90); };

    // Bubbles and previews: colours 1 to 6 and the explode bubble.
    for (int i = 0; i < 6; ++i) {
        bmp(qPrintable(QString("BUBBLE%1").arg(i + 1)), Bubble(i));
        bmp(qPrintable(QString("PREVIEW%1").arg(i + 1)), Preview(i));
    }
    bmp("BUBBLEX", ExplodeBubble());
    bmp("PREVIEWX", PreviewExplode());

    // The main window.
    jpg("FRAMESCORES", Frame(412, 416, QRect(22, 26, 371, 365), QColor(190, 140, 40)));
    jpg("FRAMECLOCK", Frame(192, 199, QRect(13, 16, 168, 170), QColor(170, 170, 185)));
    bmp("BONUSFRAME", BonusFrame());
    bmp("CHERRY", CherryFlash());
    bmp("FLAKE", Flake());
    bmp("BUTTONPLAY", ButtonGlyph(189, 153, false));
    bmp("BUTTONSETUP", ButtonGlyph(185, 153, true));
    bmp("APPICON", Icon());

    // Chart backgrounds.
    jpg("CHARTBOARD", Velvet(385, 397, QColor(40, 120, 70), QColor(5, 35, 20), Rng::Seed("board"), false));
    // The clip's grey leaves white and black letters no room for the encoder's noise.
    WriteJpeg(artDir + "/CHARTSCORES.jpg", RecordsChartPicture(371, 365), 98);
    jpg("CHARTCLOCK", Velvet(168, 170, QColor(60, 140, 90), QColor(10, 40, 30), Rng::Seed("clock"), true));
    jpg("CHARTSETUP", Velvet(380, 300, QColor(50, 150, 80), QColor(10, 50, 25), Rng::Seed("setup"), true));
    jpg("CHARTEXIT", Velvet(280, 160, QColor(130, 60, 40), QColor(40, 10, 10), Rng::Seed("exit"), true));
    jpg("CHARTTIMEOVER", Hourglass(160, 120));
    jpg("CHARTPAUSE", Velvet(280, 160, QColor(50, 90, 160), QColor(10, 20, 50), Rng::Seed("pause"), true));

    // The other windows.
    {
        Scene s;
        s.time = TimeOfDay::Day;
        s.season = Season::Spring;
        s.extras = exClouds | exLeafy | exFlowers;
        jpg("SETUPBACK", TitledBackground(420, 360, s, "SETUPBACK", "Set Up"));
    }
    jpg("INTROBACK", IntroBackground(520, 380));
    bmp("INTROSMALL", IntroSmall());
    {
        Scene s;
        s.time = TimeOfDay::Evening;
        s.terrain = Terrain::Sea;
        jpg("EXITBACK", TitledBackground(300, 200, s, "EXITBACK", ""));
        s.time = TimeOfDay::Night;
        s.terrain = Terrain::Hills;
        s.extras = exPines;
        jpg("TIMEOVERBACK", TitledBackground(300, 200, s, "TIMEOVERBACK", ""));
        s.time = TimeOfDay::Morning;
        s.terrain = Terrain::Lake;
        s.extras = exClouds | exFog;
        jpg("PAUSEBACK", TitledBackground(300, 200, s, "PAUSEBACK", ""));
    }
    // The help window shows its picture unscaled (640 x 480): a picture scaled down there
    // loses pixel rows of its letters.
    jpg("HELPPICTURE", HelpPicture(640, 480));
    WritePng(artDir + "/ZEL_CURSOR_HAND.png", Cursor());
}
