/*
 * Paints the game's pictures procedurally with QPainter. PaintScene chooses one of three layouts:
 * a pattern with an optional subject, a landscape alone, or a close-up subject over a softened
 * landscape. PaintLandscape stacks layers from back to front (sky, sun or moon, clouds, ridges,
 * water or ground, props, trees, weather), and PaintSubject draws the close-up motifs. One seeded
 * Rng is passed by reference through all the helpers, so the number and order of its draws fix the
 * picture for a seed: adding, removing or moving a draw changes everything painted after it.
 */
#include "Paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Smooth value noise on an integer lattice, hashed from the seed.
double Lattice(int x, int y, uint64_t seed) {
    // Casting each coordinate through uint32_t maps negative cells to distinct large values
    // without sign extension, so x = -1 and x = 1 hash differently; the seed is mixed in first, so
    // each seed gives its own lattice.
    uint64_t h = seed ^ (uint64_t(uint32_t(x)) * 0x9E3779B97F4A7C15ull) ^
                 (uint64_t(uint32_t(y)) * 0xC2B2AE3D27D4EB4Full);
    // These xor-shift and multiply steps spread every input bit over the whole word, so
    // neighbouring cells get unrelated values.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    // The shift keeps the top 53 bits, which fit a double's mantissa exactly; the scaling maps
    // them into [0, 1).
    return double(h >> 11) * (1.0 / 9007199254740992.0);
}

double Noise(double x, double y, uint64_t seed) {
    // floor rather than int() keeps the fractional parts in [0, 1) for negative inputs as well:
    // -0.5 gives cell -1 and fraction 0.5, where int() would give cell 0 and fraction -0.5.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    // Smoothstep weights 3f² - 2f³ have zero slope at cell edges, so the noise shows no creases
    // along lattice lines; f = 0.25 gives 0.0625 × 2.5 = 0.15625.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
    const double c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
    // Bilinear blend of the four corners with the smoothed weights: it returns the lattice value
    // exactly at integer points and stays within [0, 1) because every corner does.
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Fractal noise: each octave adds noise at 2.03 times the previous frequency and half its
// amplitude. The non-integer factor keeps octave lattices from lining up.
double Fbm(double x, double y, uint64_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Offsetting the seed per octave gives each octave its own lattice instead of a rescaled
        // copy of the first.
        sum += amp * Noise(x, y, seed + uint64_t(o) * 7919);
        norm += amp;
        amp *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    // Dividing by the summed amplitudes keeps the result in [0, 1); with 5 octaves norm is 0.5 +
    // 0.25 + 0.125 + 0.0625 + 0.03125 = 0.96875.
    return sum / norm;
}

// A ridge line of n+1 heights in [-1, 1] by midpoint displacement.
std::vector<double> Ridge(Rng& rng, int n, double roughness) {
    // Only the two ends are random to begin with. Each pass halves the step and sets the midpoints
    // between points already known.
    std::vector<double> v(n + 1, 0.0);
    v[0] = rng.Range(-0.5, 0.5);
    v[n] = rng.Range(-0.5, 0.5);
    double amp = 1.0;
    // With n = 128 the steps run 128, 64, …, 2, and the last pass fills every odd index. If n is
    // not a power of two, some entries are never visited and stay 0.
    for (int step = n; step > 1; step /= 2) {
        for (int i = 0; i + step <= n; i += step)
            v[i + step / 2] = (v[i] + v[i + step]) / 2 + rng.Range(-amp, amp);
        // Roughness below 1 shrinks the displacement at each finer level; RidgeFill passes 0.5 to
        // 0.58, so detail fades from broad hills to small bumps.
        amp *= roughness;
    }
    return v;
}

// Wraps any hue, negative or above 359, into [0, 360) before fromHsv: -20 becomes 340 and 400
// becomes 40. Callers pass sums like hue + i * 45 and rely on this.
QColor Hsv(int h, int s, int v, int a = 255) { return QColor::fromHsv((h % 360 + 360) % 360, s, v, a); }

// Three sky stops from the zenith down to the horizon, ground colours, and a haze colour that
// distant ridges are mixed toward.
struct Palette {
    QColor skyTop, skyMid, skyLow, ground, groundDark, haze, light;
};

Palette MakePalette(TimeOfDay t, Season s) {
    Palette p;
    // The time of day sets the sky, haze and light colours. The two empty slots are the ground
    // colours, filled below from the season.
    switch (t) {
    case TimeOfDay::Morning:
        p = {QColor(96, 150, 215), QColor(190, 200, 225), QColor(255, 212, 170), {}, {},
             QColor(235, 215, 205), QColor(255, 240, 210)};
        break;
    case TimeOfDay::Day:
        p = {QColor(40, 110, 205), QColor(110, 170, 230), QColor(200, 228, 248), {}, {},
             QColor(185, 210, 230), QColor(255, 255, 240)};
        break;
    case TimeOfDay::Evening:
        p = {QColor(35, 40, 110), QColor(190, 80, 100), QColor(255, 175, 70), {}, {},
             QColor(200, 120, 110), QColor(255, 200, 120)};
        break;
    case TimeOfDay::Night:
        p = {QColor(4, 8, 30), QColor(15, 25, 65), QColor(35, 55, 100), {}, {},
             QColor(40, 55, 95), QColor(200, 210, 255)};
        break;
    }
    switch (s) {
    case Season::Spring: p.ground = QColor(120, 190, 70); break;
    case Season::Summer: p.ground = QColor(70, 145, 50); break;
    case Season::Autumn: p.ground = QColor(185, 130, 50); break;
    case Season::Winter: p.ground = QColor(232, 238, 250); break;
    }
    // The season's ground is then tinted by the time of day. For example, spring (120, 190, 70) at
    // 0.35 toward (120, 60, 60) in the evening gives (120, 144, 66).
    if (t == TimeOfDay::Evening) p.ground = Mix(p.ground, QColor(120, 60, 60), 0.35);
    if (t == TimeOfDay::Night) p.ground = Mix(p.ground, QColor(20, 30, 60), 0.7);
    if (t == TimeOfDay::Morning) p.ground = Mix(p.ground, QColor(255, 220, 190), 0.12);
    // groundDark is derived last so it follows the tinted ground; darker(170) divides the value by
    // 1.7.
    p.groundDark = p.ground.darker(170);
    return p;
}

void SoftDisc(QPainter& p, QPointF c, double r, QColor inner, QColor outer) {
    // The gradient radius equals the disc radius, so the outer colour is reached exactly at the
    // rim. Passing a transparent outer colour gives a soft edge.
    QRadialGradient g(c, r);
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

void Sun(QPainter& p, QPointF c, double r, TimeOfDay t) {
    // The evening sun has a warmer core; its glow reuses the core colour with alpha running from
    // 110 to 0.
    const QColor core = t == TimeOfDay::Evening ? QColor(255, 210, 120) : QColor(255, 250, 225);
    QColor glow = core;
    glow.setAlpha(110);
    QColor none = core;
    none.setAlpha(0);
    // The glow reaches six times the sun's radius. SoftDisc has already cleared the pen, so the
    // core disc drawn next has no outline.
    SoftDisc(p, c, r * 6, glow, none);
    p.setBrush(core);
    p.drawEllipse(c, r, r);
}

void Moon(QPainter& p, QPointF c, double r, Rng& rng) {
    // The glow spans four times the moon's radius and fades from alpha 70 to 0.
    SoftDisc(p, c, r * 4, QColor(200, 210, 255, 70), QColor(200, 210, 255, 0));
    p.setBrush(QColor(240, 240, 225));
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(205, 205, 195, 160));
    // Seven craters lie at most 0.7r from the centre with radii up to 0.22r, so each stays within
    // 0.92r, inside the disc. Each crater uses three rng draws.
    for (int i = 0; i < 7; ++i) {
        const double a = rng.Range(0, 2 * Pi), d = rng.Range(0, r * 0.7);
        const double cr = rng.Range(r * 0.07, r * 0.22);
        p.drawEllipse(QPointF(c.x() + d * std::cos(a), c.y() + d * std::sin(a)), cr, cr);
    }
}

void Stars(QPainter& p, Rng& rng, int w, int h) {
    p.setPen(Qt::NoPen);
    // The star count scales with area: an 800 by 348 sky gets 800 × 348 / 2500 = 111 stars.
    for (int i = 0; i < w * h / 2500; ++i) {
        const double r = rng.Range(0.4, 1.6);
        p.setBrush(QColor(255, 255, 235, rng.Below(155) + 100));
        // Multiplying a random height by another unit value crowds stars toward the top of the
        // sky, where it is darkest.
        p.drawEllipse(QPointF(rng.Range(0, w), rng.Range(0, h) * rng.Unit()), r, r);
    }
}

// Clouds from noise at a quarter of the size, scaled up smoothly.
void Clouds(QPainter& p, uint64_t seed, int w, int horizon, QColor tint, double cover) {
    // Clouds are computed at a quarter of the size, with at least 8 by 8 pixels, and drawn scaled
    // up; this is cheaper and softens the edges.
    const int cw = std::max(8, w / 4), ch = std::max(8, horizon / 4);
    QImage img(cw, ch, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < ch; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Opacity fades from full at the top to 0.3 at the horizon row, so clouds thin out toward
        // the distance.
        const double fade = 1.0 - double(y) / ch * 0.7;
        for (int x = 0; x < cw; ++x) {
            // Noise coordinates are divided by 38 across and 14 down, which stretches the shapes
            // horizontally into banks.
            const double n = Fbm(x / 38.0, y / 14.0, seed, 5);
            // cover sets the threshold: with 0.45, noise below 0.55 is clear sky, and full opacity
            // is reached at 0.55 + 1 / 3.2 ≈ 0.86. Rain uses 0.85, so the threshold falls to 0.15
            // and most of the sky is covered.
            double a = std::clamp((n - (1.0 - cover)) * 3.2, 0.0, 1.0) * fade;
            // Denser parts (noise above 0.4) are brightened from 0.82 up to 1.0 of the tint, which
            // gives the clouds some body.
            const double shade = 0.82 + 0.18 * std::clamp((n - 0.4) * 2, 0.0, 1.0);
            // Premultiplied: no channel may exceed the alpha.
            const double al = a * 235.0 / 255.0;
            // Alpha is capped at 235 of 255, so even the densest cloud lets a little sky through.
            line[x] = qRgba(int(tint.red() * shade * al), int(tint.green() * shade * al),
                            int(tint.blue() * shade * al), int(al * 255));
        }
    }
    // The hint stays set on the caller's painter after this returns.
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF(0, 0, w, horizon), img);
}

void RidgeFill(QPainter& p, Rng& rng, int w, int h, double base, double amp, double rough,
               QColor top, QColor bottom) {
    // 128 segments, a power of two, so Ridge fills every height.
    const int n = 128;
    const std::vector<double> r = Ridge(rng, n, rough);
    QPainterPath path;
    path.moveTo(0, h);
    // Larger ridge values rise higher, since y = base - amp * r; the path runs from the
    // bottom-left corner across the ridge to the bottom-right.
    for (int i = 0; i <= n; ++i) path.lineTo(double(w) * i / n, base - amp * r[i]);
    path.lineTo(w, h);
    path.closeSubpath();
    // The gradient starts at base - amp, the highest the ridge can reach for values up to 1, so
    // top is the colour at the crests.
    QLinearGradient g(0, base - amp, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
}

void Pine(QPainter& p, double x, double base, double hgt, QColor c, bool snow) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 45, 30));
    // The trunk is the bottom 15% of the height and 6% wide.
    p.drawRect(QRectF(x - hgt * 0.03, base - hgt * 0.15, hgt * 0.06, hgt * 0.15));
    // Four tiers, each starting 0.18 of the height lower and 0.07 wider. Each is 0.36 tall, so
    // each tier overlaps the one below. The colour darkens 8% per tier.
    for (int i = 0; i < 4; ++i) {
        const double top = base - hgt + i * hgt * 0.18;
        const double wid = hgt * (0.16 + i * 0.07);
        const double bot = top + hgt * 0.36;
        QPolygonF tri;
        tri << QPointF(x, top) << QPointF(x - wid, bot) << QPointF(x + wid, bot);
        p.setBrush(c.darker(100 + i * 8));
        p.drawPolygon(tri);
        // The snow cap is a smaller triangle over the top 0.16 of each tier.
        if (snow) {
            QPolygonF cap;
            cap << QPointF(x, top) << QPointF(x - wid * 0.45, top + hgt * 0.16)
                << QPointF(x + wid * 0.45, top + hgt * 0.16);
            p.setBrush(QColor(245, 248, 255));
            p.drawPolygon(cap);
        }
    }
}

void LeafyTree(QPainter& p, Rng& rng, double x, double base, double hgt, QColor c) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(85, 60, 40));
    QPolygonF trunk;
    // The trunk tapers from 0.1 of the height at the ground to 0.05 where the crown begins at 55%.
    trunk << QPointF(x - hgt * 0.05, base) << QPointF(x - hgt * 0.025, base - hgt * 0.55)
          << QPointF(x + hgt * 0.025, base - hgt * 0.55) << QPointF(x + hgt * 0.05, base);
    p.drawPolygon(trunk);
    // Nine crown blobs within a band from 55% to 80% of the height, each lit from its upper left.
    // Each blob uses four rng draws.
    for (int i = 0; i < 9; ++i) {
        const double r = hgt * rng.Range(0.16, 0.26);
        const QPointF cc(x + rng.Range(-0.22, 0.22) * hgt, base - hgt * rng.Range(0.55, 0.8));
        QRadialGradient g(cc - QPointF(r * 0.3, r * 0.4), r * 1.2);
        g.setColorAt(0, c.lighter(135));
        g.setColorAt(1, c.darker(130));
        p.setBrush(g);
        p.drawEllipse(cc, r, r);
    }
}

QPainterPath LeafPath(double len, bool maple) {
    QPainterPath path;
    // The plain leaf is a symmetric lens from the stalk at the origin to the tip at (len, 0).
    if (!maple) {
        path.moveTo(0, 0);
        path.cubicTo(len * 0.3, -len * 0.35, len * 0.75, -len * 0.25, len, 0);
        path.cubicTo(len * 0.75, len * 0.25, len * 0.3, len * 0.35, 0, 0);
        return path;
    }
    // A five-lobed leaf from a star with rounded points.
    const int lobes = 5;
    // The maple star has 11 points: even i are lobe tips at len and odd i are notches at 0.45 len.
    // Points 0 and 10 fall on the same spot, straight up at 0.9 len, so the top lobe is shorter.
    for (int i = 0; i <= lobes * 2; ++i) {
        // Adding π/2 again below makes point i lie at π·i/5 - π/2, i.e. tips 72° apart starting
        // from straight up.
        const double a = -Pi / 2 + Pi * i / lobes - Pi * 0.5;
        const double r = (i % 2 == 0 ? 1.0 : 0.45) * len * (i == 0 || i == 10 ? 0.9 : 1.0);
        const QPointF pt(r * std::cos(a + Pi / 2), r * std::sin(a + Pi / 2));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

void Leaf(QPainter& p, QPointF at, double len, double angle, QColor c, bool maple) {
    // The leaf is built in local coordinates with the stalk at the origin. Translate and rotate
    // place it, and save/restore leave the caller's transform untouched.
    p.save();
    p.translate(at);
    p.rotate(angle);
    QLinearGradient g(-len, -len, len, len);
    g.setColorAt(0, c.lighter(125));
    g.setColorAt(1, c.darker(125));
    // The outline is at least one pixel wide and grows with leaf size, len / 30.
    p.setPen(QPen(c.darker(160), std::max(1.0, len / 30)));
    p.setBrush(g);
    p.drawPath(LeafPath(len, maple));
    // Only the plain leaf gets a midrib along its axis.
    if (!maple) p.drawLine(QPointF(0, 0), QPointF(len * 0.95, 0));
    p.restore();
}

void Grass(QPainter& p, Rng& rng, int w, int h, double from, QColor c, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = rng.Range(0, w), y = rng.Range(from, h);
        // depth runs from 0 at `from` to 1 at the bottom edge; the max keeps the divisor at least
        // 1 when `from` is at or below h - 1.
        const double depth = (y - from) / std::max(1.0, h - from);
        // Nearer blades are longer and thicker: 6 to 34 pixels long and 1 to 2.5 wide. The tip
        // leans at most 40% of the length either way.
        const double len = 6 + 28 * depth;
        p.setPen(QPen(Mix(c, c.darker(150), rng.Unit()), 1 + depth * 1.5));
        p.drawLine(QPointF(x, y), QPointF(x + rng.Range(-len, len) * 0.4, y - len));
    }
}

void Bird(QPainter& p, QPointF c, double s, QColor col) {
    QPainterPath path;
    // Two quadratic arcs meet at c, making a shallow M with wing tips 0.3s above the body. The pen
    // is at least 1.2 pixels wide so small birds stay visible.
    path.moveTo(c.x() - s, c.y() - s * 0.3);
    path.quadTo(c.x() - s * 0.5, c.y() - s * 0.6, c.x(), c.y());
    path.quadTo(c.x() + s * 0.5, c.y() - s * 0.6, c.x() + s, c.y() - s * 0.3);
    p.setPen(QPen(col, std::max(1.2, s / 6), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void Castle(QPainter& p, double cx, double base, double s, QColor brick) {
    p.setPen(Qt::NoPen);
    // Each tower is a body, a roof 1.1 tower widths high that overhangs by 0.12 of the width on
    // each side, and a dark window at 70% of its height.
    auto tower = [&](double x, double tw, double th) {
        p.setBrush(brick);
        p.drawRect(QRectF(x - tw / 2, base - th, tw, th));
        QPolygonF roof;
        roof << QPointF(x - tw * 0.62, base - th) << QPointF(x, base - th - tw * 1.1)
             << QPointF(x + tw * 0.62, base - th);
        p.setBrush(brick.darker(160));
        p.drawPolygon(roof);
        p.setBrush(QColor(40, 30, 30));
        p.drawRect(QRectF(x - tw * 0.1, base - th * 0.7, tw * 0.2, th * 0.14));
    };
    // The wall is drawn before the towers so the towers cover its ends.
    p.setBrush(brick.darker(115));
    p.drawRect(QRectF(cx - s * 1.3, base - s * 0.55, s * 2.6, s * 0.55));
    // Fourteen merlons spaced 0.19s apart: the last ends at -1.3s + 13 × 0.19s + 0.1s = 1.27s,
    // just inside the wall's right end at 1.3s.
    for (int i = 0; i < 14; ++i)
        p.drawRect(QRectF(cx - s * 1.3 + i * s * 0.19, base - s * 0.62, s * 0.1, s * 0.08));
    tower(cx - s * 1.3, s * 0.32, s * 0.85);
    tower(cx + s * 1.3, s * 0.32, s * 0.85);
    tower(cx, s * 0.5, s * 1.35);
}

void City(QPainter& p, Rng& rng, int w, double base, double maxH, bool lit) {
    double x = 0;
    p.setPen(Qt::NoPen);
    // Buildings are laid left to right with gaps of 0 to 6 pixels until one starts at or past the
    // right edge; the last one may overhang it.
    while (x < w) {
        const double bw = rng.Range(25, 70), bh = rng.Range(maxH * 0.3, maxH);
        p.setBrush(QColor(25, 28, 45));
        p.drawRect(QRectF(x, base - bh, bw, bh));
        // Windows sit on a grid of 8 pixels across by 9 down, and 35% are lit. Unlit cities skip
        // these draws entirely, so a lit and an unlit city consume the rng differently and change
        // everything drawn after.
        if (lit)
            for (double wy = base - bh + 6; wy < base - 6; wy += 9)
                for (double wx = x + 4; wx < x + bw - 6; wx += 8)
                    if (rng.Chance(0.35)) {
                        p.setBrush(QColor(255, 215, 120, 220));
                        p.drawRect(QRectF(wx, wy, 3.5, 4.5));
                    }
        x += bw + rng.Range(0, 6);
    }
}

void Rainbow(QPainter& p, int w, double base) {
    const QColor cols[] = {QColor(255, 40, 40), QColor(255, 150, 0), QColor(255, 240, 0),
                           QColor(60, 200, 60), QColor(40, 120, 255), QColor(120, 60, 200)};
    p.setBrush(Qt::NoBrush);
    // Each band is w / 90 wide and the radius drops by the same amount per band, so the six bands
    // touch without gaps.
    const double r0 = w * 0.45;
    for (int i = 0; i < 6; ++i) {
        QColor c = cols[i];
        c.setAlpha(70);
        p.setPen(QPen(c, w / 90.0));
        const double r = r0 - i * w / 90.0;
        // Qt arc angles are in sixteenths of a degree, so 180 * 16 is the upper half circle,
        // centred on the horizon line.
        p.drawArc(QRectF(w * 0.55 - r, base - r, 2 * r, 2 * r), 0, 180 * 16);
    }
}

void Fog(QPainter& p, int w, int h, double from, QColor c) {
    // The fog is clear at `from`, densest (alpha 170) halfway down, and slightly thinner (120) at
    // the bottom edge.
    QLinearGradient g(0, from, 0, h);
    QColor a = c, b = c;
    a.setAlpha(0);
    b.setAlpha(170);
    g.setColorAt(0, a);
    g.setColorAt(0.5, b);
    g.setColorAt(1, QColor(c.red(), c.green(), c.blue(), 120));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(0, from, w, h - from));
}

void Road(QPainter& p, Rng& rng, int w, int h, double horizon, QColor asphalt, QColor line) {
    // vx is where the road meets the horizon; bend shifts both curves sideways together so the
    // road stays one piece.
    const double vx = w * rng.Range(0.35, 0.65), bend = rng.Range(-0.25, 0.25) * w;
    QPainterPath path;
    // The road runs from 0.22w to 0.78w at the bottom edge and narrows to 4 pixels two pixels
    // below the horizon.
    path.moveTo(w * 0.22, h);
    path.cubicTo(w * 0.3 + bend, horizon + (h - horizon) * 0.5, vx - 4 - bend * 0.3,
                 horizon + 12, vx - 2, horizon + 2);
    path.lineTo(vx + 2, horizon + 2);
    path.cubicTo(vx + 4 - bend * 0.3, horizon + 12, w * 0.7 + bend, horizon + (h - horizon) * 0.5,
                 w * 0.78, h);
    path.closeSubpath();
    QLinearGradient g(0, horizon, 0, h);
    g.setColorAt(0, asphalt.lighter(130));
    g.setColorAt(1, asphalt);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
    QPainterPath mid;
    mid.moveTo(w * 0.5, h);
    mid.cubicTo(w * 0.5 + bend, horizon + (h - horizon) * 0.5, vx - bend * 0.3, horizon + 12, vx,
                horizon + 2);
    QPen pen(line, 5, Qt::CustomDashLine);
    // Dash lengths are in pen widths, so with a width of 5 this paints 30-pixel dashes with
    // 25-pixel gaps.
    pen.setDashPattern({6, 5});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(mid);
}

void River(QPainter& p, int w, int h, double horizon, QColor water) {
    QPainterPath path;
    // The river is 0.4w wide at the bottom (0.15w to 0.55w) and narrows to 0.03w three pixels
    // below the horizon, winding through two S-shaped curves.
    path.moveTo(w * 0.15, h);
    path.cubicTo(w * 0.7, horizon + (h - horizon) * 0.6, w * 0.2, horizon + (h - horizon) * 0.2,
                 w * 0.55, horizon + 3);
    path.lineTo(w * 0.58, horizon + 3);
    path.cubicTo(w * 0.3, horizon + (h - horizon) * 0.22, w * 0.9, horizon + (h - horizon) * 0.6,
                 w * 0.55, h);
    path.closeSubpath();
    QLinearGradient g(0, horizon, 0, h);
    g.setColorAt(0, water.lighter(140));
    g.setColorAt(1, water);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
}

void Waterfall(QPainter& p, Rng& rng, int w, int h, double top) {
    // The fall fills the middle fifth of the width, from its top down to the bottom edge.
    const double l = w * 0.4, r = w * 0.6;
    p.setPen(Qt::NoPen);
    QLinearGradient g(0, top, 0, h);
    g.setColorAt(0, QColor(210, 235, 250));
    g.setColorAt(1, QColor(150, 200, 230));
    p.setBrush(g);
    p.drawRect(QRectF(l, top, r - l, h - top));
    // 120 white streaks of 20 to 90 pixels give the falling water texture.
    for (int i = 0; i < 120; ++i) {
        const double x = rng.Range(l, r);
        p.setPen(QPen(QColor(255, 255, 255, rng.Below(120) + 80), rng.Range(1, 3)));
        const double y0 = rng.Range(top, h);
        p.drawLine(QPointF(x, y0), QPointF(x, y0 + rng.Range(20, 90)));
    }
    p.setPen(Qt::NoPen);
    // A rock wall on each side runs from the picture edge to a jagged line at most 25 pixels
    // outside the fall's edge, so the water itself stays visible.
    for (int side = 0; side < 2; ++side) {
        QPolygonF rock;
        const double edge = side == 0 ? l : r, far = side == 0 ? 0 : w;
        rock << QPointF(far, top - h * 0.1);
        for (int i = 0; i <= 10; ++i)
            rock << QPointF(edge + (side == 0 ? -1 : 1) * rng.Range(0, 25),
                            top + (h - top) * i / 10.0);
        rock << QPointF(far, h);
        QLinearGradient rg(far, 0, edge, 0);
        rg.setColorAt(0, QColor(60, 60, 65));
        rg.setColorAt(1, QColor(110, 105, 100));
        p.setBrush(rg);
        p.drawPolygon(rock);
    }
    // 60 flattened spray puffs at the foot of the fall, reaching 30 pixels beyond each side.
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor(255, 255, 255, 120));
        const double rr = rng.Range(8, 26);
        p.drawEllipse(QPointF(rng.Range(l - 30, r + 30), h - rng.Range(0, 30)), rr, rr * 0.6);
    }
}

void Well(QPainter& p, double x, double base, double s) {
    // This pen outlines every part of the well, the roof included.
    p.setPen(QPen(QColor(60, 40, 30), 2));
    QLinearGradient g(x - s, 0, x + s, 0);
    g.setColorAt(0, QColor(120, 110, 100));
    g.setColorAt(0.5, QColor(170, 160, 150));
    g.setColorAt(1, QColor(100, 90, 80));
    p.setBrush(g);
    // The shaft is drawn first, then the rim ellipse over its top edge, then the posts and the
    // roof.
    p.drawRect(QRectF(x - s, base - s * 0.8, 2 * s, s * 0.8));
    p.drawEllipse(QRectF(x - s, base - s * 0.95, 2 * s, s * 0.3));
    p.setBrush(QColor(110, 70, 40));
    p.drawRect(QRectF(x - s * 0.9, base - s * 2, s * 0.12, s * 1.2));
    p.drawRect(QRectF(x + s * 0.78, base - s * 2, s * 0.12, s * 1.2));
    QPolygonF roof;
    roof << QPointF(x - s * 1.25, base - s * 1.9) << QPointF(x, base - s * 2.6)
         << QPointF(x + s * 1.25, base - s * 1.9);
    p.setBrush(QColor(150, 60, 40));
    p.drawPolygon(roof);
}

double HorizonFor(const Scene& s, int h) {
    // The horizon is a fraction of the height; for h = 600 the sea puts it at 348. Terrains
    // without a case use 0.6.
    switch (s.terrain) {
    case Terrain::Sea: return h * 0.58;
    case Terrain::Lake: return h * 0.6;
    case Terrain::Mountains: return h * 0.62;
    case Terrain::Field: return h * 0.55;
    default: return h * 0.6;
    }
}

void PaintLandscape(QPainter& p, const Scene& s, Rng& rng, uint64_t seed, int w, int h) {
    const Palette pal = MakePalette(s.time, s.season);
    const double horizon = HorizonFor(s, h);
    // One extra row makes the sky gradient cover the fractional row at the horizon.
    PaintSky(p, s.time, w, int(horizon) + 1);
    // skyLow is a base under everything below the horizon, so any gap left by the ground layers
    // shows horizon colour rather than black.
    p.fillRect(QRectF(0, horizon, w, h - horizon), pal.skyLow);
    if (s.time == TimeOfDay::Night) Stars(p, rng, w, int(horizon));
    const bool moon = s.time == TimeOfDay::Night;
    // This position is drawn from the rng even when it goes unused (rain, no moon), so the draws
    // that follow do not depend on the weather.
    const QPointF sky(w * rng.Range(0.15, 0.85), horizon * rng.Range(0.22, 0.5));
    if (moon)
        Moon(p, sky, h * 0.07, rng);
    else if (!(s.extras & exRain))
        Sun(p, s.time == TimeOfDay::Evening ? QPointF(sky.x(), horizon * 0.82) : sky, h * 0.045,
            s.time);
    if (s.extras & exRainbow) Rainbow(p, w, horizon);
    if (s.extras & exClouds || s.extras & exRain) {
        QColor tint = s.time == TimeOfDay::Evening ? QColor(255, 190, 170)
                      : s.time == TimeOfDay::Night ? QColor(70, 80, 110)
                                                   : QColor(255, 255, 255);
        if (s.extras & exRain) tint = QColor(150, 155, 165);
        // The cloud noise uses a seed derived from the picture seed, so it does not depend on how
        // many rng draws came before.
        Clouds(p, seed ^ 0xC10D, w, int(horizon), tint, (s.extras & exRain) ? 0.85 : 0.45);
    }
    if (s.extras & exBirds)
        for (int i = 0; i < 7; ++i)
            Bird(p, QPointF(w * rng.Range(0.2, 0.8), horizon * rng.Range(0.15, 0.5)),
                 rng.Range(6, 14), s.time == TimeOfDay::Night ? QColor(200, 200, 220)
                                                                : QColor(40, 40, 50));

    // Distant ridges fade into the haze of the horizon.
    const bool water = s.terrain == Terrain::Lake || s.terrain == Terrain::Sea;
    const double groundTop = horizon;
    // Two mountain ranges: the far one is higher and mixed 55% toward the haze, the near one is
    // lower with less haze and a darker foot.
    if (s.terrain == Terrain::Mountains) {
        const QColor rock = s.season == Season::Winter ? QColor(200, 210, 230) : QColor(95, 105, 135);
        RidgeFill(p, rng, w, h, horizon - h * 0.12, h * 0.22, 0.55, Mix(rock, pal.haze, 0.55),
                  Mix(rock, pal.haze, 0.35));
        RidgeFill(p, rng, w, h, horizon - h * 0.02, h * 0.16, 0.58, Mix(rock, pal.haze, 0.25),
                  rock.darker(120));
    }
    // Low hills at the horizon everywhere except on the sea, whose horizon stays a straight line.
    if (s.terrain != Terrain::Sea) {
        RidgeFill(p, rng, w, h, horizon - h * 0.03, h * 0.05, 0.5, Mix(pal.ground, pal.haze, 0.55),
                  Mix(pal.groundDark, pal.haze, 0.4));
    }
    // City windows are lit at every time except full day.
    if (s.extras & exCity) City(p, rng, w, horizon + 2, h * 0.2, s.time != TimeOfDay::Day);
    if (s.extras & exCastle) Castle(p, w * rng.Range(0.3, 0.7), horizon + 2, h * 0.11, QColor(165, 70, 50));

    if (water) {
        // The water mirrors the sky and what stands on the horizon.
        const QImage above = p.device()->devType() == QInternal::Image
                                 ? static_cast<QImage*>(p.device())
                                       ->copy(0, 0, w, int(horizon))
                                       .mirrored(false, true)
                                 : QImage();
        QLinearGradient g(0, horizon, 0, h);
        const QColor deep = s.time == TimeOfDay::Night ? QColor(10, 20, 45) : QColor(20, 70, 120);
        g.setColorAt(0, Mix(pal.skyLow, deep, 0.3));
        g.setColorAt(1, deep);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRect(QRectF(0, horizon, w, h - horizon));
        // The reflection exists only when the painter draws on a QImage: the sky painted so far is
        // copied, flipped vertically and laid over the water at 45% opacity. On any other device
        // the water has no reflection.
        if (!above.isNull()) {
            p.setOpacity(0.45);
            p.drawImage(QPointF(0, horizon), above);
            p.setOpacity(1.0);
        }
        // pow(Unit, 1.6) crowds the 220 ripples toward the horizon. Ripples grow with distance
        // below it: 240 pixels down, one is 68 pixels long and 3 wide.
        for (int i = 0; i < 220; ++i) {
            const double y = horizon + (h - horizon) * std::pow(rng.Unit(), 1.6);
            const double len = 8 + (y - horizon) * 0.25;
            p.setPen(QPen(QColor(255, 255, 255, 40 + rng.Below(60)), 1 + (y - horizon) / 120));
            const double x = rng.Range(0, w);
            p.drawLine(QPointF(x, y), QPointF(x + len, y));
        }
        if (s.terrain == Terrain::Lake) {
            // Near shore.
            RidgeFill(p, rng, w, h, h * 0.93, h * 0.05, 0.5, pal.ground, pal.groundDark);
        } else {
            // Sand and surf in front.
            QPainterPath beach;
            beach.moveTo(0, h);
            beach.lineTo(0, h * 0.9);
            beach.cubicTo(w * 0.3, h * 0.84, w * 0.6, h * 0.95, w, h * 0.87);
            beach.lineTo(w, h);
            // The thick white outline along the beach edge doubles as the surf line.
            p.setPen(QPen(QColor(255, 255, 255, 200), 4));
            p.setBrush(QColor(225, 200, 150));
            p.drawPath(beach);
        }
    } else {
        // On land the ground ridge starts 0.08h below the horizon, in front of the distant hills;
        // river and road begin at 0.06h.
        RidgeFill(p, rng, w, h, groundTop + h * 0.08, h * 0.06, 0.5, pal.ground, pal.groundDark);
        if (s.extras & exRiver) River(p, w, h, groundTop + h * 0.06, QColor(40, 100, 160));
        if (s.extras & exRoad)
            Road(p, rng, w, h, groundTop + h * 0.06,
                 s.season == Season::Winter ? QColor(150, 150, 160) : QColor(80, 75, 70),
                 QColor(245, 240, 220));
        // Grass is left out in winter and at night. The blade count scales with width, a third of
        // a blade per pixel.
        if (s.season != Season::Winter && s.time != TimeOfDay::Night)
            Grass(p, rng, w, h, groundTop + h * 0.1, pal.ground.darker(120), w / 3);
        if (s.extras & exPuddles) {
            for (int i = 0; i < 6; ++i) {
                const double y = rng.Range(groundTop + h * 0.15, h * 0.95);
                // Nearer puddles are wider, 30 pixels plus 0.4 per pixel below the horizon, and
                // always 0.22 as tall as wide, which gives the flat perspective.
                const double rx = 30 + (y - groundTop) * 0.4;
                // A puddle mirrors the sky, darker toward its near edge.
                QLinearGradient pg(0, y - rx * 0.2, 0, y + rx * 0.2);
                pg.setColorAt(0, pal.skyTop);
                pg.setColorAt(1, Mix(pal.skyMid, pal.groundDark, 0.4));
                p.setPen(QPen(pal.groundDark.darker(150), 3));
                p.setBrush(pg);
                p.drawEllipse(QPointF(rng.Range(0, w), y), rx, rx * 0.22);
            }
        }
        if (s.extras & exFlowers) {
            p.setPen(Qt::NoPen);
            const QColor fl[] = {QColor(255, 60, 60), QColor(255, 230, 60), QColor(255, 255, 255),
                                 QColor(200, 90, 230), QColor(255, 140, 200)};
            for (int i = 0; i < 400; ++i) {
                // 400 flower dots, starting 0.1h below the horizon, with radius growing by one
                // pixel for every 55 pixels of depth.
                const double y = groundTop + h * 0.1 + (h - groundTop) * rng.Unit();
                const double r = 1.5 + (y - groundTop) / 55;
                p.setBrush(fl[rng.Below(5)]);
                p.drawEllipse(QPointF(rng.Range(0, w), y), r, r);
            }
        }
        // The well has a fixed place and size, relative to the picture's size.
        if (s.extras & exWell) Well(p, w * 0.72, h * 0.86, h * 0.12);
    }
    // The waterfall is drawn after the ground and starts 0.25h above the horizon, so it covers the
    // distant ridges too.
    if (s.extras & exWaterfall) Waterfall(p, rng, w, h, horizon - h * 0.25);

    const bool snow = s.season == Season::Winter;
    if (s.extras & exPines) {
        const QColor pc = s.time == TimeOfDay::Night ? QColor(15, 35, 30) : QColor(30, 80, 50);
        for (int i = 0; i < 9; ++i) {
            // Trees go in the left or right 30% of the width, which keeps the middle clear.
            const double x = rng.Chance(0.5) ? rng.Range(0, w * 0.3) : rng.Range(w * 0.7, w);
            const double base = horizon + h * rng.Range(0.05, 0.35);
            // Trees lower in the picture are nearer and taller: a base 0.35h below the horizon
            // gives a height of 0.15h + 0.42h = 0.57h.
            Pine(p, x, base, h * (0.15 + (base - horizon) / h * 1.2), pc, snow);
        }
    }
    if (s.extras & exLeafy) {
        // The season picks the crown colour; winter crowns are pale grey-white.
        QColor lc = s.season == Season::Autumn   ? QColor(220, 120, 30)
                    : s.season == Season::Spring ? QColor(110, 190, 70)
                    : snow                       ? QColor(200, 205, 215)
                                                 : QColor(50, 125, 45);
        if (s.time == TimeOfDay::Evening) lc = Mix(lc, QColor(110, 50, 50), 0.3);
        for (int i = 0; i < 5; ++i) {
            const double x = rng.Chance(0.5) ? rng.Range(w * 0.02, w * 0.3) : rng.Range(w * 0.7, w * 0.98);
            const double base = horizon + h * rng.Range(0.08, 0.3);
            QColor c = lc;
            // In autumn each tree gets its own hue between 10 and 45, so the trees differ from one
            // another.
            if (s.season == Season::Autumn) c = Hsv(rng.Range(10, 45), 220, 220);
            // A leafy tree's height is 0.22h plus its depth below the horizon.
            LeafyTree(p, rng, x, base, h * (0.22 + (base - horizon) / h), c);
        }
    }
    // The fog starts 0.15h above the horizon so the distant ridges also fade into it.
    if (s.extras & exFog) Fog(p, w, h, horizon - h * 0.15, QColor(235, 238, 242));
    if (s.extras & exRain) {
        for (int i = 0; i < 900; ++i) {
            // Streaks start up to 50 pixels left of the frame because each slants 6 pixels right
            // over 22 down, so the left edge is covered too.
            const double x = rng.Range(-50, w), y = rng.Range(0, h);
            p.setPen(QPen(QColor(220, 225, 240, 90), 1));
            p.drawLine(QPointF(x, y), QPointF(x + 6, y + 22));
        }
    }
    if (s.extras & exSnowfall) {
        p.setPen(Qt::NoPen);
        // 500 flakes with radius 1 to 4.5 and alpha 150 to 249.
        for (int i = 0; i < 500; ++i) {
            const double r = rng.Range(1, 4.5);
            p.setBrush(QColor(255, 255, 255, 150 + rng.Below(100)));
            p.drawEllipse(QPointF(rng.Range(0, w), rng.Range(0, h)), r, r);
        }
    }
}

// Close-up subjects.

void Poppy(QPainter& p, QPointF c, double r, double turn) {
    // The stem runs 6r down with a slight lean; the petals drawn after cover its top.
    p.setPen(QPen(QColor(60, 120, 40), r * 0.08));
    p.drawLine(c, QPointF(c.x() + r * 0.2, c.y() + r * 6));
    p.setPen(Qt::NoPen);
    // Four petals 90° apart, rotated by `turn`, which is in degrees since QPainter::rotate takes
    // degrees; the dark centre goes on last.
    for (int i = 0; i < 4; ++i) {
        const double a = turn + i * 90;
        p.save();
        p.translate(c);
        p.rotate(a);
        QRadialGradient g(QPointF(r * 0.5, 0), r * 0.9);
        g.setColorAt(0, QColor(255, 70, 40));
        g.setColorAt(1, QColor(190, 10, 20));
        p.setBrush(g);
        p.drawEllipse(QPointF(r * 0.5, 0), r * 0.62, r * 0.55);
        p.restore();
    }
    p.setBrush(QColor(25, 20, 30));
    p.drawEllipse(c, r * 0.2, r * 0.2);
}

void Tulip(QPainter& p, QPointF c, double r, QColor col) {
    p.setPen(QPen(QColor(50, 130, 50), r * 0.12));
    // The stem is 5r long and the leaf grows from its lower part.
    p.drawLine(c, QPointF(c.x(), c.y() + r * 5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 150, 60));
    QPainterPath leaf;
    leaf.moveTo(c.x(), c.y() + r * 4.5);
    leaf.quadTo(c.x() - r * 1.5, c.y() + r * 2.5, c.x() - r * 0.8, c.y() + r * 1.2);
    leaf.quadTo(c.x() - r * 0.4, c.y() + r * 3, c.x(), c.y() + r * 4.5);
    p.drawPath(leaf);
    QPainterPath cup;
    // The cup's top edge zigzags through three points, giving the petal tips; two curves close it
    // underneath.
    cup.moveTo(c.x() - r * 0.7, c.y() - r * 0.9);
    cup.lineTo(c.x() - r * 0.35, c.y() - r * 0.45);
    cup.lineTo(c.x(), c.y() - r * 1.0);
    cup.lineTo(c.x() + r * 0.35, c.y() - r * 0.45);
    cup.lineTo(c.x() + r * 0.7, c.y() - r * 0.9);
    cup.cubicTo(c.x() + r * 0.8, c.y() + r * 0.2, c.x() + r * 0.4, c.y() + r * 0.5, c.x(),
                c.y() + r * 0.5);
    cup.cubicTo(c.x() - r * 0.4, c.y() + r * 0.5, c.x() - r * 0.8, c.y() + r * 0.2,
                c.x() - r * 0.7, c.y() - r * 0.9);
    // The horizontal gradient is lightest 40% across, so the cup looks lit from the left.
    QLinearGradient g(c.x() - r, 0, c.x() + r, 0);
    g.setColorAt(0, col.darker(130));
    g.setColorAt(0.4, col.lighter(130));
    g.setColorAt(1, col.darker(150));
    p.setBrush(g);
    p.drawPath(cup);
}

void GlossyBall(QPainter& p, QPointF c, double r, QColor col) {
    // The gradient and the highlight share a centre up and to the left; with a radius of 1.3r the
    // far lower-right rim is darkest.
    QRadialGradient g(c - QPointF(r * 0.35, r * 0.4), r * 1.3);
    g.setColorAt(0, col.lighter(170));
    g.setColorAt(0.45, col);
    g.setColorAt(1, col.darker(220));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(255, 255, 255, 190));
    p.drawEllipse(c - QPointF(r * 0.35, r * 0.4), r * 0.22, r * 0.15);
}

void Strawberry(QPainter& p, Rng& rng, QPointF c, double r) {
    QPainterPath b;
    b.moveTo(c.x(), c.y() + r * 1.2);
    b.cubicTo(c.x() - r * 1.3, c.y() + r * 0.2, c.x() - r * 1.0, c.y() - r * 0.9, c.x(),
              c.y() - r * 0.7);
    b.cubicTo(c.x() + r * 1.0, c.y() - r * 0.9, c.x() + r * 1.3, c.y() + r * 0.2, c.x(),
              c.y() + r * 1.2);
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.6);
    g.setColorAt(0, QColor(255, 90, 80));
    g.setColorAt(1, QColor(160, 0, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(b);
    p.setBrush(QColor(250, 225, 120));
    // 30 seed positions are tried and only those inside the berry outline are drawn; the rng draws
    // stay at 60 either way.
    for (int i = 0; i < 30; ++i) {
        const QPointF s(c.x() + rng.Range(-0.8, 0.8) * r, c.y() + rng.Range(-0.5, 0.9) * r);
        if (b.contains(s)) p.drawEllipse(s, r * 0.045, r * 0.07);
    }
    p.setBrush(QColor(50, 140, 40));
    // Five sepals fanned 35° apart around straight up, from the top of the berry.
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(c.x(), c.y() - r * 0.7);
        p.rotate(-90 + (i - 2) * 35);
        p.drawEllipse(QPointF(r * 0.3, 0), r * 0.32, r * 0.1);
        p.restore();
    }
}

void Mushroom(QPainter& p, Rng& rng, QPointF base, double s, bool red) {
    QLinearGradient sg(base.x() - s * 0.25, 0, base.x() + s * 0.25, 0);
    sg.setColorAt(0, QColor(225, 215, 190));
    sg.setColorAt(1, QColor(170, 155, 130));
    p.setPen(Qt::NoPen);
    p.setBrush(sg);
    QPainterPath stem;
    // The stem widens toward the ground and meets the cap at s above the base.
    stem.moveTo(base.x() - s * 0.3, base.y());
    stem.cubicTo(base.x() - s * 0.35, base.y() - s * 0.5, base.x() - s * 0.15, base.y() - s * 0.8,
                 base.x() - s * 0.15, base.y() - s);
    stem.lineTo(base.x() + s * 0.15, base.y() - s);
    stem.cubicTo(base.x() + s * 0.15, base.y() - s * 0.8, base.x() + s * 0.35, base.y() - s * 0.5,
                 base.x() + s * 0.3, base.y());
    stem.closeSubpath();
    p.drawPath(stem);
    const QColor cap = red ? QColor(215, 30, 25) : QColor(130, 75, 35);
    QRadialGradient cg(QPointF(base.x() - s * 0.2, base.y() - s * 1.25), s * 0.9);
    cg.setColorAt(0, cap.lighter(140));
    cg.setColorAt(1, cap.darker(140));
    p.setBrush(cg);
    QPainterPath c;
    // The cap is a dome over a shallow underside curve, lit from its upper left.
    c.moveTo(base.x() - s * 0.75, base.y() - s * 0.92);
    c.cubicTo(base.x() - s * 0.7, base.y() - s * 1.6, base.x() + s * 0.7, base.y() - s * 1.6,
              base.x() + s * 0.75, base.y() - s * 0.92);
    c.quadTo(base.x(), base.y() - s * 0.82, base.x() - s * 0.75, base.y() - s * 0.92);
    p.drawPath(c);
    // Spots are tried only on red caps and kept only inside the cap outline, so a red cap uses 18
    // more rng draws than a brown one.
    if (red) {
        p.setBrush(QColor(250, 250, 240));
        for (int i = 0; i < 9; ++i) {
            const QPointF d(base.x() + rng.Range(-0.55, 0.55) * s,
                            base.y() - s * rng.Range(1.05, 1.35));
            if (c.contains(d)) p.drawEllipse(d, s * 0.06, s * 0.045);
        }
    }
}

void Butterfly(QPainter& p, QPointF c, double s, QColor a, QColor b, double tilt) {
    p.save();
    p.translate(c);
    p.rotate(tilt);
    p.setPen(QPen(QColor(20, 20, 20), s * 0.03));
    // side -1 and +1 mirror each wing pair about the body: a forewing, a smaller hindwing and a
    // white spot near each wing tip.
    for (int side = -1; side <= 1; side += 2) {
        QRadialGradient g(QPointF(side * s * 0.5, -s * 0.3), s * 0.8);
        g.setColorAt(0, a.lighter(130));
        g.setColorAt(0.7, a);
        g.setColorAt(1, QColor(30, 20, 20));
        p.setBrush(g);
        p.drawEllipse(QPointF(side * s * 0.48, -s * 0.3), s * 0.5, s * 0.42);
        QRadialGradient g2(QPointF(side * s * 0.35, s * 0.3), s * 0.5);
        g2.setColorAt(0, b.lighter(120));
        g2.setColorAt(1, b.darker(160));
        p.setBrush(g2);
        p.drawEllipse(QPointF(side * s * 0.33, s * 0.3), s * 0.3, s * 0.28);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(side * s * 0.6, -s * 0.42), s * 0.08, s * 0.08);
    }
    // The black pen set above also draws the two antennae.
    p.setBrush(QColor(30, 25, 20));
    p.drawEllipse(QPointF(0, 0), s * 0.07, s * 0.45);
    p.drawLine(QPointF(0, -s * 0.4), QPointF(-s * 0.2, -s * 0.75));
    p.drawLine(QPointF(0, -s * 0.4), QPointF(s * 0.2, -s * 0.75));
    p.restore();
}

void Bee(QPainter& p, QPointF c, double s, bool bumble) {
    p.save();
    p.translate(c);
    p.setPen(Qt::NoPen);
    // The wings are drawn first so the body covers their roots.
    p.setBrush(QColor(230, 240, 255, 150));
    p.drawEllipse(QPointF(-s * 0.15, -s * 0.45), s * 0.25, s * 0.4);
    p.drawEllipse(QPointF(s * 0.15, -s * 0.45), s * 0.22, s * 0.35);
    QPainterPath body;
    body.addEllipse(QPointF(0, 0), s * 0.6, s * (bumble ? 0.45 : 0.35));
    // Clipping to the body ellipse trims the straight stripes to its shape.
    p.setClipPath(body);
    const int stripes = 5;
    for (int i = 0; i < stripes; ++i) {
        p.setBrush(i % 2 == 0 ? (bumble ? QColor(245, 200, 40) : QColor(240, 180, 20))
                              : QColor(25, 20, 15));
        // Five stripes share the body's width of 1.2s; the extra pixel makes neighbours overlap so
        // no seam shows.
        p.drawRect(QRectF(-s * 0.6 + i * s * 1.2 / stripes, -s, s * 1.2 / stripes + 1, 2 * s));
    }
    // Clipping is turned off before the head, which sits outside the body ellipse.
    p.setClipping(false);
    p.setBrush(QColor(25, 20, 15));
    p.drawEllipse(QPointF(-s * 0.65, 0), s * 0.22, s * 0.22);
    p.restore();
}

void Dragonfly(QPainter& p, QPointF c, double s) {
    p.save();
    p.translate(c);
    // Translucent wings drawn before the body, so the body sits on top of them.
    p.setPen(QPen(QColor(120, 160, 200, 160), 1));
    p.setBrush(QColor(210, 235, 255, 110));
    for (int side = -1; side <= 1; side += 2) {
        p.drawEllipse(QPointF(side * s * 0.55, -s * 0.08), s * 0.55, s * 0.1);
        p.drawEllipse(QPointF(side * s * 0.5, s * 0.12), s * 0.5, s * 0.09);
    }
    p.setPen(Qt::NoPen);
    QLinearGradient g(0, -s * 0.2, 0, s * 1.1);
    g.setColorAt(0, QColor(20, 160, 170));
    g.setColorAt(1, QColor(20, 60, 140));
    p.setBrush(g);
    p.drawEllipse(QPointF(0, -s * 0.2), s * 0.1, s * 0.1);
    // The long body hangs 1.0s below the head's centre.
    p.drawRoundedRect(QRectF(-s * 0.05, -s * 0.12, s * 0.1, s * 1.2), s * 0.05, s * 0.05);
    p.restore();
}

void Horse(QPainter& p, QPointF base, double s, QColor c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The silhouette is one path made of overlapping shapes.
    QPainterPath h;
    h.addEllipse(QPointF(base.x(), base.y() - s * 1.1), s * 0.8, s * 0.35);
    QPolygonF neck;
    neck << QPointF(base.x() + s * 0.5, base.y() - s * 1.3) << QPointF(base.x() + s * 0.95, base.y() - s * 2.0)
         << QPointF(base.x() + s * 1.15, base.y() - s * 1.85) << QPointF(base.x() + s * 0.85, base.y() - s * 1.0);
    h.addPolygon(neck);
    h.addEllipse(QPointF(base.x() + s * 1.22, base.y() - s * 1.78), s * 0.3, s * 0.13);
    for (double lx : {-0.6, -0.4, 0.45, 0.62})
        h.addRect(QRectF(base.x() + lx * s - s * 0.06, base.y() - s * 1.0, s * 0.12, s * 1.0));
    QPolygonF tail;
    tail << QPointF(base.x() - s * 0.75, base.y() - s * 1.25) << QPointF(base.x() - s * 1.15, base.y() - s * 0.5)
         << QPointF(base.x() - s * 0.95, base.y() - s * 0.5) << QPointF(base.x() - s * 0.7, base.y() - s * 1.05);
    h.addPolygon(tail);
    QPolygonF ear;
    ear << QPointF(base.x() + s * 1.0, base.y() - s * 1.95) << QPointF(base.x() + s * 1.02, base.y() - s * 2.15)
        << QPointF(base.x() + s * 1.1, base.y() - s * 1.95);
    h.addPolygon(ear);
    // Winding fill merges the overlapping shapes into one solid shape. With the default odd-even
    // fill, overlaps such as the neck over the body would be left empty.
    h.setFillRule(Qt::WindingFill);
    p.drawPath(h);
}

void Cat(QPainter& p, QPointF base, double s, QColor c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPainterPath k;
    k.addEllipse(QPointF(base.x(), base.y() - s * 0.55), s * 0.45, s * 0.6);
    k.addEllipse(QPointF(base.x(), base.y() - s * 1.3), s * 0.32, s * 0.3);
    QPolygonF e1, e2;
    e1 << QPointF(base.x() - s * 0.3, base.y() - s * 1.4) << QPointF(base.x() - s * 0.26, base.y() - s * 1.8)
       << QPointF(base.x() - s * 0.05, base.y() - s * 1.55);
    e2 << QPointF(base.x() + s * 0.3, base.y() - s * 1.4) << QPointF(base.x() + s * 0.26, base.y() - s * 1.8)
       << QPointF(base.x() + s * 0.05, base.y() - s * 1.55);
    k.addPolygon(e1);
    k.addPolygon(e2);
    // As with the horse, winding fill keeps the overlaps of the head and ears solid.
    k.setFillRule(Qt::WindingFill);
    p.drawPath(k);
    // The tail is a stroked curve rather than a filled shape, drawn with a thick round-capped pen
    // in the body colour.
    QPainterPath tail;
    tail.moveTo(base.x() + s * 0.35, base.y() - s * 0.1);
    tail.cubicTo(base.x() + s * 1.0, base.y(), base.x() + s * 1.0, base.y() - s * 0.8,
                 base.x() + s * 0.8, base.y() - s * 0.9);
    p.setPen(QPen(c, s * 0.12, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tail);
}

void Sparrow(QPainter& p, QPointF c, double s, bool flip) {
    p.save();
    p.translate(c);
    // Mirroring about the bird's own centre turns it to face left.
    if (flip) p.scale(-1, 1);
    p.setPen(Qt::NoPen);
    // The parts are layered back to front: tail, body, head, pale breast, dark wing, eye, beak,
    // legs.
    p.setBrush(QColor(90, 60, 40));
    QPolygonF tail;
    tail << QPointF(-s * 0.5, -s * 0.05) << QPointF(-s * 1.1, s * 0.25) << QPointF(-s * 1.05, s * 0.4)
         << QPointF(-s * 0.45, s * 0.15);
    p.drawPolygon(tail);
    QRadialGradient g(QPointF(s * 0.1, -s * 0.2), s * 0.8);
    g.setColorAt(0, QColor(190, 150, 110));
    g.setColorAt(1, QColor(110, 75, 45));
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), s * 0.6, s * 0.38);
    p.setBrush(QColor(120, 85, 55));
    p.drawEllipse(QPointF(s * 0.5, -s * 0.3), s * 0.25, s * 0.24);
    p.setBrush(QColor(230, 220, 200));
    p.drawEllipse(QPointF(s * 0.2, s * 0.12), s * 0.3, s * 0.18);
    p.setBrush(QColor(60, 40, 25));
    p.drawEllipse(QPointF(-s * 0.1, -s * 0.05), s * 0.35, s * 0.18);
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QPointF(s * 0.58, -s * 0.34), s * 0.05, s * 0.05);
    QPolygonF beak;
    beak << QPointF(s * 0.72, -s * 0.33) << QPointF(s * 0.9, -s * 0.28) << QPointF(s * 0.72, -s * 0.24);
    p.setBrush(QColor(60, 50, 40));
    p.drawPolygon(beak);
    p.setPen(QPen(QColor(80, 60, 40), s * 0.05));
    p.drawLine(QPointF(0, s * 0.35), QPointF(-s * 0.05, s * 0.55));
    p.drawLine(QPointF(s * 0.15, s * 0.35), QPointF(s * 0.12, s * 0.55));
    p.restore();
}

void Bicycle(QPainter& p, QPointF base, double s, QColor c) {
    const double r = s * 0.45;
    // The wheels have radius 0.45s and their centres sit 0.45s up, so both rest on the base line.
    const QPointF back(base.x() - s * 0.6, base.y() - r), front(base.x() + s * 0.6, base.y() - r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, s * 0.05));
    p.drawEllipse(back, r, r);
    p.drawEllipse(front, r, r);
    const QPointF pedal(base.x() - s * 0.1, base.y() - r), seat(base.x() - s * 0.25, base.y() - r - s * 0.55),
        bar(base.x() + s * 0.4, base.y() - r - s * 0.6);
    p.setPen(QPen(c, s * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF frame;
    // The rear triangle runs from the rear hub to the pedal and the seat, then back to the hub.
    frame << back << pedal << seat << back;
    p.drawPolyline(frame);
    // The down and top tubes end a little below and behind the handlebar, where the fork meets it.
    p.drawLine(pedal, bar - QPointF(s * 0.05, -s * 0.1));
    p.drawLine(seat, bar - QPointF(s * 0.05, -s * 0.1));
    p.drawLine(front, bar);
    p.drawLine(bar, bar + QPointF(-s * 0.15, -s * 0.05));
    p.drawLine(seat + QPointF(-s * 0.12, -s * 0.03), seat + QPointF(s * 0.1, -s * 0.03));
}

void Balloon(QPainter& p, QPointF c, double s, int hue) {
    QPainterPath b;
    b.moveTo(c.x(), c.y() + s);
    b.cubicTo(c.x() - s * 1.1, c.y() + s * 0.2, c.x() - s * 0.9, c.y() - s, c.x(), c.y() - s);
    b.cubicTo(c.x() + s * 0.9, c.y() - s, c.x() + s * 1.1, c.y() + s * 0.2, c.x(), c.y() + s);
    p.setPen(Qt::NoPen);
    p.save();
    // The envelope path clips the stripes and shading to the balloon shape; save/restore removes
    // the clip before the ropes and basket.
    p.setClipPath(b);
    // Eight stripes s/4 wide cover the 2s width, and 8 × 45° makes a full turn of the colour wheel
    // from `hue`.
    for (int i = 0; i < 8; ++i) {
        p.setBrush(Hsv(hue + i * 45, 200, 240));
        p.drawRect(QRectF(c.x() - s + i * s / 4, c.y() - s, s / 4 + 1, 2 * s));
    }
    // One overlay, white at the upper left and dark at the lower right, shades all the stripes at
    // once.
    QRadialGradient g(c - QPointF(s * 0.3, s * 0.4), s * 1.4);
    g.setColorAt(0, QColor(255, 255, 255, 90));
    g.setColorAt(1, QColor(0, 0, 0, 90));
    p.setBrush(g);
    p.drawRect(QRectF(c.x() - s, c.y() - s, 2 * s, 2 * s));
    p.restore();
    p.setPen(QPen(QColor(60, 40, 30), 1.5));
    p.drawLine(QPointF(c.x() - s * 0.2, c.y() + s * 0.98), QPointF(c.x() - s * 0.15, c.y() + s * 1.3));
    p.drawLine(QPointF(c.x() + s * 0.2, c.y() + s * 0.98), QPointF(c.x() + s * 0.15, c.y() + s * 1.3));
    p.setBrush(QColor(140, 90, 50));
    p.drawRect(QRectF(c.x() - s * 0.17, c.y() + s * 1.3, s * 0.34, s * 0.22));
}

void Plane(QPainter& p, QPointF c, double s) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 240, 245));
    p.drawRoundedRect(QRectF(c.x() - s, c.y() - s * 0.1, 2 * s, s * 0.2), s * 0.1, s * 0.1);
    QPolygonF wing;
    wing << QPointF(c.x() - s * 0.1, c.y()) << QPointF(c.x() - s * 0.5, c.y() + s * 0.7)
         << QPointF(c.x() - s * 0.3, c.y() + s * 0.7) << QPointF(c.x() + s * 0.3, c.y());
    p.drawPolygon(wing);
    QPolygonF fin;
    fin << QPointF(c.x() - s * 0.85, c.y()) << QPointF(c.x() - s * 1.05, c.y() - s * 0.4)
        << QPointF(c.x() - s * 0.9, c.y() - s * 0.4) << QPointF(c.x() - s * 0.65, c.y());
    p.setBrush(QColor(200, 40, 40));
    p.drawPolygon(fin);
    p.setPen(QPen(QColor(255, 255, 255, 130), s * 0.05));
    // The contrail trails left and slightly down, up to 4s from the nose.
    p.drawLine(QPointF(c.x() - s * 1.1, c.y()), QPointF(c.x() - s * 4, c.y() + s * 0.3));
}

// A pine cone: rows of woody scales, widest a third of the way up, pointing to the tip.
void Cone(QPainter& p, QPointF base, double len, double tilt) {
    p.save();
    p.translate(base);
    p.rotate(tilt);
    const int rows = 11;
    // Eleven rows from t = 0 at `base` to t = 1 at the far end, len away along the cone's axis.
    for (int row = 0; row < rows; ++row) {
        const double t = double(row) / (rows - 1);
        const double y = -t * len;
        // half is 0 at t = 0 because sin(π) = 0, about 0.127 len at t = 1 from sin(0.15π), and
        // peaks at 0.28 len near t ≈ 0.67.
        const double half = len * 0.28 * std::sin(Pi * (0.15 + 0.85 * std::pow(1 - t, 0.8)));
        const int n = 4;
        for (int k = 0; k < n; ++k) {
            // Four scales per row spread across the row's width; odd rows are shifted by half a
            // gap so the scales interlock.
            const double x = -half + (k + 0.5 + (row % 2) * 0.5) * (2 * half / (n + 0.5));
            // Scale width is at least 6 pixels, so the narrow rows near the ends still show.
            const double sw = std::max(6.0, half * 0.55), sh = len * 0.09;
            QRadialGradient g(QPointF(x, y + sh * 0.2), sw);
            g.setColorAt(0, QColor(185, 125, 70));
            g.setColorAt(0.7, QColor(130, 80, 40));
            g.setColorAt(1, QColor(70, 40, 20));
            p.setPen(QPen(QColor(60, 35, 15), 1));
            p.setBrush(g);
            p.drawEllipse(QPointF(x, y), sw * 0.55, sh);
        }
    }
    p.restore();
}

void PaintSubject(QPainter& p, const Scene& s, Rng& rng, int w, int h) {
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (s.subject) {
    case Subject::None: break;
    case Subject::Poppy:
        // A poppy's size grows with its height in the picture, from 12 + 0.35 × 60 = 33 up to 69,
        // which fakes depth.
        for (int i = 0; i < 14; ++i) {
            const double y = rng.Range(h * 0.35, h * 0.95);
            Poppy(p, QPointF(rng.Range(0, w), y), 12 + (y / h) * 60, rng.Range(0, 90));
        }
        break;
    case Subject::Tulip: {
        const QColor cols[] = {QColor(230, 30, 40), QColor(250, 200, 30), QColor(240, 110, 170),
                               QColor(250, 120, 30), QColor(200, 60, 160)};
        for (int i = 0; i < 22; ++i) {
            // Tulips are placed in order down the picture, so later, nearer ones overlap the
            // earlier ones.
            const double y = h * 0.45 + i * h * 0.02 + rng.Range(0, h * 0.05);
            Tulip(p, QPointF(rng.Range(0, w), y), 14 + (y / h) * 32, cols[rng.Below(5)]);
        }
        break;
    }
    case Subject::Blossom:
    case Subject::Apple: {
        // A branch across the picture with flowers or apples along it.
        QPainterPath br;
        // The branch overhangs both side edges by 10 pixels so its ends never show.
        br.moveTo(-10, h * 0.25);
        br.cubicTo(w * 0.3, h * 0.35, w * 0.6, h * 0.15, w + 10, h * 0.3);
        p.setPen(QPen(QColor(80, 55, 40), 14, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(br);
        // Leaves are drawn before the fruit or flowers so those sit on top.
        for (int i = 0; i < 28; ++i) {
            const QPointF at = br.pointAtPercent(rng.Unit()) + QPointF(rng.Range(-60, 60), rng.Range(-50, 80));
            Leaf(p, at, rng.Range(30, 55), rng.Range(0, 360), QColor(70, 150, 50), false);
        }
        for (int i = 0; i < 22; ++i) {
            const QPointF at = br.pointAtPercent(rng.Unit()) + QPointF(rng.Range(-50, 50), rng.Range(-40, 70));
            if (s.subject == Subject::Apple)
                GlossyBall(p, at, rng.Range(20, 32), QColor(210, 30, 30));
            else
                PaintFlower(p, at, rng.Range(16, 28), QColor(255, 225, 235), QColor(240, 200, 60), 5,
                            rng.Range(0, 72));
        }
        break;
    }
    case Subject::Bouquet: {
        const QPointF hold(w * 0.5, h * 0.95);
        p.setPen(QPen(QColor(60, 130, 50), 5));
        // Seventeen stems fan out within 0.7 radians either side of straight up from one point
        // near the bottom.
        for (int i = 0; i < 17; ++i) {
            const double a = -Pi / 2 + rng.Range(-0.7, 0.7);
            const double len = rng.Range(h * 0.45, h * 0.7);
            const QPointF top(hold.x() + len * std::cos(a), hold.y() + len * std::sin(a));
            p.setPen(QPen(QColor(60, 130, 50), 5));
            p.drawLine(hold, top);
            PaintFlower(p, top, rng.Range(28, 48), Hsv(rng.Below(360), 170, 250), QColor(250, 210, 60),
                        5 + rng.Below(4), rng.Range(0, 60));
        }
        // The wrapper is drawn last to cover where the stems meet.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 240, 250));
        QPolygonF wrap;
        wrap << QPointF(w * 0.4, h * 0.7) << QPointF(w * 0.6, h * 0.7) << QPointF(w * 0.53, h) << QPointF(w * 0.47, h);
        p.drawPolygon(wrap);
        break;
    }
    case Subject::Dandelion:
        for (int i = 0; i < 30; ++i) {
            // Dandelion heads are flowers with 14 narrow yellow petals, growing with depth from 16
            // to 26.
            const double y = rng.Range(h * 0.5, h);
            PaintFlower(p, QPointF(rng.Range(0, w), y), 6 + y / h * 20, QColor(255, 220, 30),
                        QColor(240, 170, 20), 14, 0);
        }
        break;
    case Subject::Strawberry:
        for (int i = 0; i < 24; ++i)
            Leaf(p, QPointF(rng.Range(0, w), rng.Range(h * 0.3, h)), rng.Range(50, 90), rng.Range(0, 360),
                 QColor(60, 140, 50), false);
        for (int i = 0; i < 9; ++i)
            Strawberry(p, rng, QPointF(rng.Range(w * 0.1, w * 0.9), rng.Range(h * 0.4, h * 0.9)),
                       rng.Range(28, 55));
        break;
    case Subject::Lingonberry:
    case Subject::Blueberry: {
        const QColor berry = s.subject == Subject::Lingonberry ? QColor(200, 20, 40) : QColor(50, 60, 140);
        // Leaves first, then eight clusters of nine berries, each placed within a box of 90 by 70
        // pixels around the cluster centre.
        for (int i = 0; i < 40; ++i)
            Leaf(p, QPointF(rng.Range(0, w), rng.Range(h * 0.2, h)), rng.Range(25, 45), rng.Range(0, 360),
                 QColor(40, 110, 45), false);
        for (int c = 0; c < 8; ++c) {
            const QPointF cc(rng.Range(w * 0.1, w * 0.9), rng.Range(h * 0.35, h * 0.9));
            for (int i = 0; i < 9; ++i)
                GlossyBall(p, cc + QPointF(rng.Range(-45, 45), rng.Range(-35, 35)), rng.Range(10, 17), berry);
        }
        break;
    }
    case Subject::Leaves:
        // A 60% chance of the maple shape per leaf; hues 0 to 55 give reds through yellows.
        for (int i = 0; i < 90; ++i)
            Leaf(p, QPointF(rng.Range(-20, w + 20), rng.Range(h * 0.1, h + 20)), rng.Range(25, 70),
                 rng.Range(0, 360), Hsv(rng.Range(0, 55), 220, rng.Range(170, 245)), rng.Chance(0.6));
        break;
    case Subject::Acorn:
        for (int i = 0; i < 30; ++i)
            Leaf(p, QPointF(rng.Range(0, w), rng.Range(h * 0.3, h)), rng.Range(40, 70), rng.Range(0, 360),
                 Hsv(rng.Range(25, 90), 180, 170), false);
        for (int i = 0; i < 10; ++i) {
            const QPointF c(rng.Range(w * 0.1, w * 0.9), rng.Range(h * 0.45, h * 0.9));
            const double r = rng.Range(18, 30);
            GlossyBall(p, c, r, QColor(170, 120, 40));
            p.setBrush(QColor(110, 80, 50));
            // The chord over the upper half of a slightly larger box forms the cap over the top of
            // the nut.
            p.drawChord(QRectF(c.x() - r * 1.1, c.y() - r * 1.25, r * 2.2, r * 1.4), 0, 180 * 16);
        }
        break;
    case Subject::Cone:
        for (int i = 0; i < 30; ++i)
            Leaf(p, QPointF(rng.Range(0, w), rng.Range(h * 0.7, h)), rng.Range(20, 40), rng.Range(0, 360),
                 Hsv(rng.Range(20, 50), 150, 140), false);
        // Five cones spaced 0.18w apart from 0.14w, each jittered by up to 30 pixels and tilted by
        // up to 35°.
        for (int i = 0; i < 5; ++i)
            Cone(p, QPointF(w * (0.14 + i * 0.18) + rng.Range(-30, 30), h * rng.Range(0.62, 0.85)),
                 rng.Range(110, 170), rng.Range(-35, 35));
        break;
    case Subject::Mushroom:
        for (int i = 0; i < 40; ++i)
            Leaf(p, QPointF(rng.Range(0, w), rng.Range(h * 0.75, h)), rng.Range(20, 40), rng.Range(0, 360),
                 Hsv(rng.Range(20, 60), 160, 150), false);
        // A large brown mushroom, then a smaller one that is red half the time.
        Mushroom(p, rng, QPointF(w * 0.45, h * 0.93), h * 0.4, false);
        Mushroom(p, rng, QPointF(w * 0.68, h * 0.95), h * 0.22, rng.Chance(0.5));
        break;
    case Subject::Butterfly:
        PaintFlower(p, QPointF(w * 0.42, h * 0.7), 70, QColor(250, 250, 255), QColor(250, 200, 40), 12, 0);
        Butterfly(p, QPointF(w * 0.55, h * 0.42), h * 0.2, Hsv(rng.Range(0, 60), 230, 240),
                  QColor(40, 30, 30), rng.Range(-20, 20));
        break;
    case Subject::Bee:
    case Subject::Bumblebee:
        PaintFlower(p, QPointF(w * 0.5, h * 0.68), 90, QColor(190, 120, 230), QColor(250, 210, 40), 9, 10);
        Bee(p, QPointF(w * 0.58, h * 0.42), h * 0.09, s.subject == Subject::Bumblebee);
        break;
    case Subject::Dragonfly:
        Dragonfly(p, QPointF(w * 0.5, h * 0.35), h * 0.28);
        break;
    case Subject::Horse:
        Horse(p, QPointF(w * 0.4, h * 0.88), h * 0.22, QColor(25, 15, 15));
        break;
    case Subject::Cat:
        // The ground strip matches the cat's colour so the cat merges into it as a silhouette.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(15, 10, 20));
        p.drawRect(QRectF(0, h * 0.85, w, h * 0.15));
        Cat(p, QPointF(w * 0.3, h * 0.86), h * 0.25, QColor(15, 10, 20));
        break;
    case Subject::Sparrow: {
        p.setPen(QPen(QColor(70, 50, 35), 10, Qt::SolidLine, Qt::RoundCap));
        QPainterPath br;
        br.moveTo(-10, h * 0.62);
        br.cubicTo(w * 0.3, h * 0.56, w * 0.7, h * 0.7, w + 10, h * 0.6);
        p.setBrush(Qt::NoBrush);
        p.drawPath(br);
        // Four birds at 15%, 37%, 59% and 81% along the branch, alternately facing left, raised by
        // 0.085h so they perch on it.
        for (int i = 0; i < 4; ++i) {
            const QPointF at = br.pointAtPercent(0.15 + i * 0.22);
            Sparrow(p, at - QPointF(0, h * 0.085), h * 0.12, i % 2 == 1);
        }
        break;
    }
    case Subject::Bicycle:
        Bicycle(p, QPointF(w * 0.5, h * 0.9), h * 0.35, QColor(20, 20, 25));
        break;
    case Subject::Balloon:
        for (int i = 0; i < 5; ++i)
            Balloon(p, QPointF(rng.Range(w * 0.1, w * 0.9), rng.Range(h * 0.15, h * 0.55)), rng.Range(25, 70),
                    rng.Below(360));
        break;
    case Subject::Plane:
        Plane(p, QPointF(w * 0.6, h * 0.3), h * 0.08);
        break;
    case Subject::Rock: {
        QPolygonF rock;
        rock << QPointF(w * 0.55, h) << QPointF(w * 0.6, h * 0.72) << QPointF(w * 0.68, h * 0.66)
             << QPointF(w * 0.78, h * 0.7) << QPointF(w * 0.86, h);
        QLinearGradient g(w * 0.6, 0, w * 0.85, 0);
        g.setColorAt(0, QColor(60, 50, 50));
        g.setColorAt(1, QColor(20, 15, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPolygon(rock);
        break;
    }
    case Subject::Mug: {
        // The mug, its handle and the steam use fixed pixel sizes that do not scale with w and h.
        const QPointF c(w * 0.5, h * 0.62);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        // A soft shadow ellipse below the mug.
        p.drawEllipse(QPointF(c.x(), h * 0.85), w * 0.16, h * 0.04);
        QLinearGradient g(c.x() - 120, 0, c.x() + 120, 0);
        g.setColorAt(0, QColor(150, 30, 30));
        g.setColorAt(0.35, QColor(240, 90, 80));
        g.setColorAt(1, QColor(110, 20, 20));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(c.x() - 120, c.y() - 120, 240, 270), 20, 20);
        p.setPen(QPen(QColor(150, 30, 30), 26));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(c.x() + 135, c.y() + 10), 60, 70);
        p.setPen(QPen(QColor(255, 255, 255, 90), 6, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            QPainterPath steam;
            steam.moveTo(c.x() - 50 + i * 50, c.y() - 140);
            steam.cubicTo(c.x() - 80 + i * 50, c.y() - 190, c.x() - 20 + i * 50, c.y() - 230,
                          c.x() - 50 + i * 50, c.y() - 290);
            p.drawPath(steam);
        }
        break;
    }
    case Subject::Eye: {
        const QPointF c(w * 0.5, h * 0.5);
        // Rings are painted from the largest (radius 0.42h) inward, so each smaller, brighter ring
        // lies over the last; the dark pupil of 0.08h goes on top.
        for (int i = 12; i > 0; --i) {
            p.setPen(Qt::NoPen);
            p.setBrush(Hsv(s.hue + i * 12, 160, 100 + i * 12));
            p.drawEllipse(c, i * h * 0.035, i * h * 0.035);
        }
        GlossyBall(p, c, h * 0.08, QColor(20, 20, 30));
        break;
    }
    }
}

} // namespace

QColor Mix(const QColor& a, const QColor& b, double t) {
    // t is clamped to [0, 1] and each channel, alpha included, is interpolated linearly and
    // truncated: mixing (120, 190, 70) with (120, 60, 60) at 0.35 gives (120, 144, 66).
    t = std::clamp(t, 0.0, 1.0);
    return QColor(int(a.red() + (b.red() - a.red()) * t), int(a.green() + (b.green() - a.green()) * t),
                  int(a.blue() + (b.blue() - a.blue()) * t), int(a.alpha() + (b.alpha() - a.alpha()) * t));
}

void PaintSky(QPainter& p, TimeOfDay t, int w, int horizon) {
    // The season only affects ground colours, so any season gives the same sky.
    const Palette pal = MakePalette(t, Season::Summer);
    QLinearGradient g(0, 0, 0, horizon);
    g.setColorAt(0, pal.skyTop);
    // The mid colour sits at 60% down, leaving the last 40% for the blend into the horizon colour.
    g.setColorAt(0.6, pal.skyMid);
    g.setColorAt(1, pal.skyLow);
    p.fillRect(QRectF(0, 0, w, horizon), g);
}

void PaintFlower(QPainter& p, QPointF c, double r, QColor petal, QColor centre, int petals,
                 double turn) {
    // The outline width is r / 25, but at least 0.6 pixels.
    p.setPen(QPen(petal.darker(140), std::max(0.6, r / 25)));
    for (int i = 0; i < petals; ++i) {
        p.save();
        p.translate(c);
        // Petals are spread evenly around the full circle, starting from `turn` degrees.
        p.rotate(turn + 360.0 * i / petals);
        QRadialGradient g(QPointF(r * 0.55, 0), r * 0.6);
        g.setColorAt(0, petal.lighter(115));
        g.setColorAt(1, petal.darker(115));
        p.setBrush(g);
        // Petal half-height is the smaller of 0.3r and (1.6 / petals + 0.05)r: 5 petals give 0.37,
        // capped to 0.3, and 14 petals give about 0.164, so crowded flowers get thinner petals.
        p.drawEllipse(QPointF(r * 0.55, 0), r * 0.5, r * std::min(0.3, 1.6 / petals + 0.05));
        p.restore();
    }
    QRadialGradient g(c - QPointF(r * 0.08, r * 0.08), r * 0.3);
    g.setColorAt(0, centre.lighter(140));
    g.setColorAt(1, centre.darker(140));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The centre disc of 0.25r is drawn last, without an outline, over the petal roots.
    p.drawEllipse(c, r * 0.25, r * 0.25);
}

void PaintCherries(QPainter& p, QPointF at, double size, double swing) {
    // Two cherries hanging from one stalk with a leaf; swing turns them about the stalk top.
    p.save();
    // Translate and rotate take the swing in degrees at `at`; save/restore leave the caller's
    // painter as it was.
    p.translate(at);
    p.rotate(swing);
    const QPointF top(0, -size * 0.9);
    p.setPen(QPen(QColor(90, 120, 40), std::max(1.0, size * 0.07), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath s1, s2;
    s1.moveTo(top);
    // The stalks end at y = 0.05 and 0.15 times size, inside the cherries whose tops are near
    // -0.03 and 0.07, so the cherries drawn later hide the ends.
    s1.quadTo(QPointF(-size * 0.4, -size * 0.5), QPointF(-size * 0.42, size * 0.05));
    s2.moveTo(top);
    s2.quadTo(QPointF(size * 0.25, -size * 0.5), QPointF(size * 0.38, size * 0.15));
    p.drawPath(s1);
    p.drawPath(s2);
    p.setPen(Qt::NoPen);
    QPainterPath leaf;
    leaf.moveTo(top);
    // The leaf grows from the stalk top out to the right, 0.75 times size long.
    leaf.cubicTo(top + QPointF(size * 0.2, -size * 0.35), top + QPointF(size * 0.6, -size * 0.3),
                 top + QPointF(size * 0.75, -size * 0.05));
    leaf.cubicTo(top + QPointF(size * 0.5, size * 0.05), top + QPointF(size * 0.2, size * 0.05), top);
    p.setBrush(QColor(70, 160, 50));
    p.drawPath(leaf);
    for (QPointF c : {QPointF(-size * 0.42, size * 0.3), QPointF(size * 0.38, size * 0.4)}) {
        const double r = size * 0.33;
        QRadialGradient g(c - QPointF(r * 0.35, r * 0.4), r * 1.3);
        g.setColorAt(0, QColor(255, 120, 120));
        g.setColorAt(0.4, QColor(210, 10, 30));
        g.setColorAt(1, QColor(90, 0, 10));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(c - QPointF(r * 0.35, r * 0.4), r * 0.22, r * 0.14);
    }
    p.restore();
}

void PaintPattern(QPainter& p, Pattern pattern, int hue, Rng& rng, int w, int h) {
    p.setRenderHint(QPainter::Antialiasing, true);
    // Every pattern sits on this dark diagonal gradient based on `hue`; the circuit pattern paints
    // over it.
    QLinearGradient bg(0, 0, w, h);
    bg.setColorAt(0, Hsv(hue, 200, 60));
    bg.setColorAt(1, Hsv(hue + 40, 220, 25));
    p.fillRect(QRect(0, 0, w, h), bg);
    switch (pattern) {
    case Pattern::None: break;
    case Pattern::Circuit: {
        p.fillRect(QRect(0, 0, w, h), QColor(10, 70, 40));
        const int grid = 24;
        for (int i = 0; i < 260; ++i) {
            // Starting points are snapped to a 24-pixel grid, and each of the six steps moves 24
            // to 96 pixels in one of four directions, so every trace stays on the grid.
            double x = rng.Below(w / grid) * grid, y = rng.Below(h / grid) * grid;
            QPainterPath path;
            path.moveTo(x, y);
            for (int k = 0; k < 6; ++k) {
                const int dir = rng.Below(4);
                const double len = grid * (1 + rng.Below(4));
                x += dir == 0 ? len : dir == 1 ? -len : 0;
                y += dir == 2 ? len : dir == 3 ? -len : 0;
                path.lineTo(x, y);
            }
            p.setPen(QPen(QColor(200, 170, 60, 220), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(230, 200, 90));
            // A solder pad marks where each trace ends.
            p.drawEllipse(QPointF(x, y), 5, 5);
        }
        const QRectF chip(w * 0.38, h * 0.3, w * 0.24, h * 0.4);
        for (int i = 0; i < 12; ++i) {
            p.setBrush(QColor(200, 200, 205));
            // Twelve pins along the top and the bottom, spaced by the chip's width over 12.5 and
            // starting 10 pixels in.
            p.drawRect(QRectF(chip.left() + 10 + i * chip.width() / 12.5, chip.top() - 14, 8, 14));
            p.drawRect(QRectF(chip.left() + 10 + i * chip.width() / 12.5, chip.bottom(), 8, 14));
        }
        QLinearGradient cg(chip.topLeft(), chip.bottomRight());
        cg.setColorAt(0, QColor(60, 60, 70));
        cg.setColorAt(1, QColor(15, 15, 20));
        p.setBrush(cg);
        p.drawRoundedRect(chip, 8, 8);
        p.setPen(QColor(220, 220, 230));
        QFont f("Liberation Sans");
        f.setPixelSize(int(h * 0.08));
        f.setBold(true);
        p.setFont(f);
        p.drawText(chip, Qt::AlignCenter, "CPU");
        break;
    }
    case Pattern::Spiral: {
        const QPointF c(w / 2.0, h / 2.0);
        for (int i = 0; i < 900; ++i) {
            // Each dot turns 0.12 radians and moves 0.75 pixels outward, so dot 899 is about 678
            // pixels from the centre, well past the edges of typical sizes.
            const double a = i * 0.12, r = 4 + i * 0.75;
            const double d = 4 + i * 0.05;
            p.setPen(Qt::NoPen);
            p.setBrush(Hsv(hue + i / 3, 180, 230, 210));
            // Squashing the spiral vertically to 0.8 makes it an ellipse; the hue moves one degree
            // every three dots.
            p.drawEllipse(QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a) * 0.8), d, d);
        }
        break;
    }
    case Pattern::Kaleido: {
        const QPointF c(w / 2.0, h / 2.0);
        std::vector<std::pair<QPointF, double>> dots;
        // One wedge of 26 dots is generated once and repeated, so this pattern uses 78 rng draws
        // whatever the picture size.
        for (int i = 0; i < 26; ++i)
            dots.push_back({QPointF(rng.Range(0, h * 0.55), rng.Range(-h * 0.15, h * 0.15)), rng.Range(8, 46)});
        for (int seg = 0; seg < 12; ++seg) {
            p.save();
            p.translate(c);
            p.rotate(seg * 30);
            // Mirroring every other 30° segment makes neighbouring copies reflect each other,
            // which gives the kaleidoscope symmetry.
            if (seg % 2) p.scale(1, -1);
            int k = 0;
            for (auto& [pt, r] : dots) {
                p.setPen(Qt::NoPen);
                p.setBrush(Hsv(hue + k * 23, 200, 240, 170));
                p.drawEllipse(pt, r, r * 0.6);
                ++k;
            }
            p.restore();
        }
        break;
    }
    case Pattern::Waves:
        for (int i = 0; i < 26; ++i) {
            QPainterPath path;
            // Each band is filled down to the bottom edge, so later bands cover the lower part of
            // earlier ones and read as layered waves.
            const double y0 = h * i / 24.0;
            path.moveTo(0, h);
            for (int x = 0; x <= w; x += 8)
                path.lineTo(x, y0 + 24 * std::sin(x / 90.0 + i * 0.6) + 12 * std::sin(x / 37.0 + i));
            path.lineTo(w, h);
            path.closeSubpath();
            p.setPen(QPen(QColor(255, 255, 255, 60), 2));
            p.setBrush(Hsv(hue + i * 4, 190, 120 + i * 5, 160));
            p.drawPath(path);
        }
        break;
    case Pattern::Gears:
        for (int g = 0; g < 9; ++g) {
            const QPointF c(rng.Range(0, w), rng.Range(0, h));
            const double r = rng.Range(50, 160);
            // One tooth per 10 pixels of radius: r = 100 gives 10 teeth and 41 outline points, the
            // last closing back at the start angle.
            const int teeth = int(r / 10);
            QPainterPath gear;
            for (int t = 0; t <= teeth * 4; ++t) {
                const double a = 2 * Pi * t / (teeth * 4);
                // Of every four outline points, two are at the full radius and two at 0.86 of it,
                // which gives flat-topped teeth.
                const double rr = (t % 4 < 2) ? r : r * 0.86;
                const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
                if (t == 0)
                    gear.moveTo(pt);
                else
                    gear.lineTo(pt);
            }
            // The hub ellipse is added to the same path, and under the path's default odd-even
            // fill it is cut out as a hole.
            gear.addEllipse(c, r * 0.3, r * 0.3);
            QRadialGradient gr(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
            gr.setColorAt(0, Hsv(hue, 60, 240));
            gr.setColorAt(1, Hsv(hue, 120, 110));
            p.setPen(QPen(QColor(30, 30, 30, 150), 2));
            p.setBrush(gr);
            p.drawPath(gear);
        }
        break;
    case Pattern::Mosaic: {
        const int cell = 38;
        for (int y = 0; y < h; y += cell)
            for (int x = 0; x < w; x += cell) {
                // The hue shift is a smooth sine-cosine field plus jitter; n lies within ±2.3, so
                // tiles vary by at most 92 degrees from `hue`.
                const double n = std::sin(x / 170.0) + std::cos(y / 110.0) + rng.Range(-0.3, 0.3);
                p.setPen(QPen(QColor(20, 20, 20), 2));
                p.setBrush(Hsv(hue + int(n * 40), 170, 200));
                p.drawRoundedRect(QRectF(x + 2, y + 2, cell - 4, cell - 4), 6, 6);
            }
        break;
    }
    case Pattern::Stripes:
        // Bands slant left by h over the full height, so the loop starts at -h to cover the left
        // edge.
        for (int i = -h; i < w + h; i += 40) {
            QPolygonF band;
            band << QPointF(i, 0) << QPointF(i + 22, 0) << QPointF(i + 22 - h, h) << QPointF(i - h, h);
            p.setPen(Qt::NoPen);
            p.setBrush(Hsv(hue + (i / 40) * 9, 160, 220, 170));
            p.drawPolygon(band);
        }
        break;
    case Pattern::Bokeh:
        for (int i = 0; i < 140; ++i) {
            const double r = rng.Range(10, 70);
            QRadialGradient g(QPointF(0, 0), r);
            const QColor c = Hsv(hue + rng.Below(80), 150, 255, 120);
            QColor e = c;
            e.setAlpha(30);
            const QPointF at(rng.Range(0, w), rng.Range(0, h));
            // Centre and focal point both move to the spot, so each spot fades evenly from alpha
            // 120 to 30 at its rim.
            g.setCenter(at);
            g.setFocalPoint(at);
            g.setColorAt(0, c);
            g.setColorAt(1, e);
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(at, r, r);
        }
        break;
    }
}

QImage PaintScene(const Scene& scene, uint64_t seed, int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::black);
    Rng rng(seed);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A pattern takes precedence over the landscape: with a pattern, the landscape is never
    // painted, and a subject goes straight onto the pattern.
    if (scene.pattern != Pattern::None) {
        PaintPattern(p, scene.pattern, scene.hue, rng, width, height);
        if (scene.subject != Subject::None) PaintSubject(p, scene, rng, width, height);
        return img;
    }
    if (scene.subject == Subject::None) {
        PaintLandscape(p, scene, rng, seed, width, height);
        return img;
    }
    // A close-up: the landscape behind it is painted at half size and scaled up, which
    // softens it like a photograph's background.
    QImage back(width / 2, height / 2, QImage::Format_RGB32);
    // The fill makes any part the landscape leaves undrawn black rather than undefined.
    back.fill(Qt::black);
    {
        // The inner block ends this painter before `back` is read below.
        QPainter bp(&back);
        bp.setRenderHint(QPainter::Antialiasing, true);
        // The background gets its own generator, so the subject's placement from `rng` is the same
        // with or without the landscape's draws.
        Rng brng(seed ^ 0xBAC0);
        PaintLandscape(bp, scene, brng, seed, back.width(), back.height());
    }
    // The half-size background is shrunk again to a sixth of the full size and then stretched
    // back; 800 by 600 goes to 400 by 300, then 133 by 100, then to 800 by 600, which blurs it
    // strongly.
    p.drawImage(QRectF(0, 0, width, height), back.scaled(width / 6, height / 6, Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation));
    // The subject is drawn with the main generator, still untouched since it was seeded.
    PaintSubject(p, scene, rng, width, height);
    return img;
}
