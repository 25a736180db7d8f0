// The reward pictures: one JPEG for every name of the three picture lists, each painted from
// a scene that its name suggests, at the size of the main window's picture view, with a dark
// plate in the top right corner under the window's red "?" and "X" buttons.
#include "MakeMedia.h"
#include "Paint.h"
#include "Writers.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <QSet>

namespace {

// The picture view fills the main window's client area at its design size.
constexpr int PictureWidth = 1162;
// At 668 rows the picture fits a 668-row window one to one, so the plate's 48-row depth stays 48
// window pixels there. Taller windows only stretch it further down.
constexpr int PictureHeight = 668;

using T = TimeOfDay;
using S = Season;
using R = Terrain;
using J = Subject;
using P = Pattern;

// One output file. The folder and name give both the path under the media directory and the seed
// text, so the list order does not affect any picture.
struct Reward {
    // "pic", "pic1" or "pic2", matching the Easy, Normal and Hard groups of the list.
    const char* folder;
    // Used as it stands, spaces and capitals included. Renaming an entry changes its path and its
    // seed string, and so its picture.
    const char* name;
    // Filled in the order time, season, terrain, extras, subject, pattern, hue. Entries that stop
    // early keep Scene's defaults, Subject::None, Pattern::None and hue 0. A zero in extras also
    // drops the default clouds.
    Scene scene;
};

// Short for the clouds flag that Scene sets by default. Entries that list their own extras must OR
// it in to keep clouds. The rain and fog scenes leave it out, as do the pattern scenes, which set
// extras to 0.
constexpr unsigned C = exClouds;

// Names repeat across folders (drugelis.jpg in pic and pic1, zemuoge.jpg in pic1 and pic2), which
// gives separate paths and seed strings. A name repeated inside one folder would make the later
// entry overwrite the earlier file.
const Reward Rewards[] = {
    // Easy.
    {"pic", "sokisparke.jpg", {T::Day, S::Summer, R::Hills, C | exLeafy | exFlowers}},
    {"pic", "_trakai_s.jpg", {T::Day, S::Summer, R::Lake, C | exCastle}},
    {"pic", "auksas.jpg", {T::Evening, S::Autumn, R::Field, C | exBirds}},
    {"pic", "giles.jpg", {T::Day, S::Autumn, R::Hills, C | exLeafy, J::Acorn}},
    {"pic", "grazute.jpg", {T::Morning, S::Spring, R::Hills, C, J::Tulip}},
    {"pic", "HavajuBangos.jpg", {T::Evening, S::Summer, R::Sea, C}},
    {"pic", "Kelias i vakarus.jpg", {T::Evening, S::Summer, R::Field, C | exRoad}},
    {"pic", "klevas2.jpg", {T::Day, S::Autumn, R::Hills, C | exLeafy, J::Leaves}},
    {"pic", "buvolietus.jpg", {T::Day, S::Summer, R::Hills, exRain | exPuddles}},
    {"pic", "lapai7.jpg", {T::Morning, S::Autumn, R::Hills, C, J::Leaves}},
    {"pic", "miske.jpg", {T::Day, S::Summer, R::Hills, C | exPines | exLeafy}},
    {"pic", "nenukabinknosies.jpg", {T::Day, S::Spring, R::Hills, C, J::Balloon}},
    {"pic", "pavasaris.jpg", {T::Morning, S::Spring, R::Hills, C | exLeafy | exFlowers | exRiver}},
    {"pic", "bee.jpg", {T::Day, S::Summer, R::Field, C, J::Bee}},
    {"pic", "pavasaris-2.jpg", {T::Day, S::Spring, R::Hills, C, J::Blossom}},
    {"pic", "siska.jpg", {T::Day, S::Autumn, R::Hills, C | exPines, J::Cone}},
    {"pic", "turkey.jpg", {T::Evening, S::Summer, R::Sea, C | exBirds, J::Rock}},
    {"pic", "uogos9.jpg", {T::Day, S::Summer, R::Hills, C, J::Blueberry}},
    {"pic", "buvolietus3.jpg", {T::Evening, S::Summer, R::Hills, exRain | exRainbow | exPuddles}},
    {"pic", "ziedai.jpg", {T::Day, S::Spring, R::Field, C, J::Dandelion}},
    {"pic", "ziema.jpg", {T::Day, S::Winter, R::Hills, C | exPines}},
    {"pic", "49obelis.jpg", {T::Day, S::Autumn, R::Hills, C, J::Apple}},
    {"pic", "ArJauMiestas.jpg", {T::Evening, S::Summer, R::Field, C | exCity | exRoad}},
    {"pic", "arklys.jpg", {T::Evening, S::Summer, R::Field, C, J::Horse}},
    {"pic", "arti.jpg", {T::Day, S::Summer, R::Field, C | exBirds | exLeafy}},
    {"pic", "asis.jpg", {T::Day, S::Summer, R::Hills, 0, J::None, P::Spiral, 200}},
    {"pic", "balos.jpg", {T::Morning, S::Autumn, R::Field, C | exPuddles | exLeafy}},
    {"pic", "debesyse.jpg", {T::Day, S::Summer, R::Mountains, C | exFog, J::Plane}},
    {"pic", "grybas2.jpg", {T::Day, S::Autumn, R::Hills, C | exPines, J::Mushroom}},
    {"pic", "iklimpes.jpg", {T::Day, S::Winter, R::Field, C | exSnowfall | exRoad}},
    {"pic", "jaudiena.jpg", {T::Day, S::Summer, R::Hills, 0, J::None, P::Mosaic, 20}},
    {"pic", "kelyjegreitai.jpg", {T::Day, S::Summer, R::Hills, C | exRoad | exPines}},
    {"pic", "laisve.jpg", {T::Morning, S::Summer, R::Sea, C | exBirds}},
    {"pic", "drugelis.jpg", {T::Day, S::Summer, R::Field, C, J::Butterfly}},
    {"pic", "ore03.jpg", {T::Morning, S::Summer, R::Hills, C, J::Balloon}},
    {"pic", "_trakai_.jpg", {T::Evening, S::Autumn, R::Lake, C | exCastle}},
    {"pic", "rukasrudenyje.jpg", {T::Morning, S::Autumn, R::Hills, exFog | exLeafy}},
    {"pic", "grybas1.jpg", {T::Morning, S::Autumn, R::Hills, exPines | exFog, J::Mushroom}},
    // Normal.
    {"pic1", "cpu1s.jpg", {T::Day, S::Summer, R::Hills, 0, J::None, P::Circuit, 140}},
    {"pic1", "ziema2s.jpg", {T::Evening, S::Winter, R::Mountains, C | exPines}},
    {"pic1", "vienas1s.jpg", {T::Evening, S::Summer, R::Field, C | exLeafy}},
    {"pic1", "aguona1s.jpg", {T::Day, S::Summer, R::Field, C, J::Poppy}},
    {"pic1", "bala1s.jpg", {T::Day, S::Spring, R::Field, C | exPuddles | exLeafy}},
    {"pic1", "pusyne1s.jpg", {T::Morning, S::Summer, R::Hills, C | exPines}},
    {"pic1", "zemuoge.jpg", {T::Day, S::Summer, R::Hills, C, J::Strawberry}},
    {"pic1", "viduje.jpg", {T::Evening, S::Winter, R::Hills, exSnowfall, J::Mug}},
    {"pic1", "vakaras.jpg", {T::Evening, S::Summer, R::Lake, C | exPines}},
    {"pic1", "undinele.jpg", {T::Evening, S::Summer, R::Sea, C, J::Rock}},
    {"pic1", "sulinys1.jpg", {T::Day, S::Summer, R::Field, C | exWell | exLeafy}},
    {"pic1", "sninga.jpg", {T::Day, S::Winter, R::Hills, exSnowfall | exPines}},
    {"pic1", "siltas.jpg", {T::Day, S::Summer, R::Sea, C}},
    {"pic1", "ruduo.jpg", {T::Day, S::Autumn, R::Hills, C | exLeafy | exRiver}},
    {"pic1", "RUDENEJA.jpg", {T::Evening, S::Autumn, R::Field, C | exLeafy | exBirds}},
    {"pic1", "puokste.jpg", {T::Day, S::Summer, R::Hills, C, J::Bouquet}},
    {"pic1", "nusileidom.jpg", {T::Evening, S::Summer, R::Mountains, C | exBirds}},
    {"pic1", "Parue.jpg", {T::Day, S::Summer, R::Hills, 0, J::None, P::Bokeh, 300}},
    {"pic1", "zvirbliai.jpg", {T::Day, S::Winter, R::Hills, C, J::Sparrow}},
    {"pic1", "laumzirgis.jpg", {T::Day, S::Summer, R::Lake, C, J::Dragonfly}},
    {"pic1", "lapai.jpg", {T::Day, S::Autumn, R::Hills, C, J::Leaves}},
    {"pic1", "keliu.jpg", {T::Morning, S::Spring, R::Hills, C | exRoad | exLeafy}},
    {"pic1", "KAMANE.jpg", {T::Day, S::Summer, R::Field, C, J::Bumblebee}},
    {"pic1", "IMAGE.jpg", {T::Day, S::Summer, R::Hills, 0, J::None, P::Kaleido, 260}},
    {"pic1", "out.jpg", {T::Day, S::Summer, R::Hills, 0, J::None, P::Stripes, 170}},
    {"pic1", "vingiai.jpg", {T::Day, S::Summer, R::Hills, C | exRiver | exLeafy}},
    {"pic1", "galve.jpg", {T::Day, S::Summer, R::Hills, 0, J::Eye, P::Kaleido, 30}},
    {"pic1", "drugelis.jpg", {T::Morning, S::Spring, R::Hills, C, J::Butterfly}},
    {"pic1", "DEBESYS.jpg", {T::Day, S::Summer, R::Field, C | exBirds}},
    {"pic1", "rytas.jpg", {T::Morning, S::Summer, R::Lake, exFog | exPines}},
    // Hard.
    {"pic2", "riba.jpg", {T::Evening, S::Summer, R::Sea, C | exBirds}},
    {"pic2", "kalnai.jpg", {T::Day, S::Summer, R::Mountains, C}},
    {"pic2", "zemuoge.jpg", {T::Morning, S::Summer, R::Field, C, J::Strawberry}},
    {"pic2", "laukiu.jpg", {T::Evening, S::Summer, R::Field, C | exLeafy, J::Cat}},
    {"pic2", "polietaus.jpg", {T::Day, S::Summer, R::Hills, C | exRainbow | exPuddles | exLeafy}},
    {"pic2", "bruknes.jpg", {T::Day, S::Autumn, R::Hills, C | exPines, J::Lingonberry}},
    {"pic2", "rukas.jpg", {T::Morning, S::Summer, R::Lake, exFog | exLeafy}},
    {"pic2", "vingis.jpg", {T::Evening, S::Summer, R::Hills, C | exRiver}},
    {"pic2", "tulpes.jpg", {T::Day, S::Spring, R::Field, C, J::Tulip}},
    {"pic2", "krioklys.jpg", {T::Day, S::Summer, R::Mountains, C | exWaterfall}},
    {"pic2", "raistas.jpg", {T::Morning, S::Autumn, R::Lake, exFog | exPines}},
    {"pic2", "kur.jpg", {T::Day, S::Summer, R::Field, C | exRoad | exBirds}},
    {"pic2", "moon.jpg", {T::Night, S::Summer, R::Lake, exPines}},
    {"pic2", "kalnai2s.jpg", {T::Morning, S::Winter, R::Mountains, C}},
    {"pic2", "krantas.jpg", {T::Day, S::Summer, R::Sea, C | exBirds}},
    {"pic2", "netikra.jpg", {T::Day, S::Summer, R::Hills, 0, J::None, P::Waves, 190}},
    {"pic2", "Uogu.jpg", {T::Day, S::Summer, R::Hills, C, J::Lingonberry}},
    {"pic2", "sukury.jpg", {T::Day, S::Summer, R::Hills, 0, J::None, P::Spiral, 30}},
    {"pic2", "minam.jpg", {T::Day, S::Summer, R::Field, C | exRoad, J::Bicycle}},
    {"pic2", "zvirblis.jpg", {T::Day, S::Spring, R::Hills, C, J::Sparrow}},
    {"pic2", "krito.jpg", {T::Night, S::Winter, R::Hills, exSnowfall | exPines}},
    {"pic2", "Kicia.jpg", {T::Night, S::Summer, R::Field, 0, J::Cat}},
    {"pic2", "kelione.jpg", {T::Morning, S::Summer, R::Mountains, C | exRoad}},
    {"pic2", "ruke.jpg", {T::Day, S::Autumn, R::Field, exFog | exPines | exRoad}},
    {"pic2", "KELIAS.jpg", {T::Evening, S::Autumn, R::Hills, C | exRoad | exLeafy}},
    {"pic2", "veikia.jpg", {T::Day, S::Summer, R::Hills, 0, J::None, P::Gears, 40}},
    {"pic2", "irudeni.jpg", {T::Evening, S::Autumn, R::Lake, C | exLeafy}},
    {"pic2", "dviraciu.jpg", {T::Evening, S::Summer, R::Field, C, J::Bicycle}},
    {"pic2", "DviPusys.jpg", {T::Night, S::Winter, R::Hills, exPines}},
    {"pic2", "dardvi.jpg", {T::Day, S::Summer, R::Hills, 0, J::None, P::Mosaic, 210}},
};

// The "?" and "X" buttons keep to the window's top right corner (from 82 to 8 pixels left of
// its right edge, 8 to 41 down) while the picture is stretched over the window. The plate
// covers them, with a margin, on every window from 1024 by 668 pixels up: near black, so that
// their red letters stand out.
void PaintButtonPlate(QImage& img) {
    // Coordinates are in picture pixels, and the window stretches them. At a width of 1162 the
    // plate starts at x = 1064. In a 1024-wide window that edge lands at 1064 × 1024 / 1162 ≈
    // 937.6, about 4 pixels left of the buttons at 1024 − 82 = 942. Wider windows scale the edge
    // further right, but the buttons stay 82 pixels from the edge, so the margin grows.
    const double w = img.width(), left = w - 98, bottom = 48, radius = 14;
    QPainterPath plate;
    // The path starts radius pixels above the top edge. It also runs radius pixels past the right
    // edge, so the top and right sides of the outline and of the shadow fall outside the image.
    // Only the left side and the bottom show.
    plate.moveTo(left, -radius);
    plate.lineTo(w + radius, -radius);
    plate.lineTo(w + radius, bottom);
    plate.lineTo(left + radius, bottom);
    // The control point sits on the corner (left, bottom), which rounds the bottom-left corner
    // over 14 pixels. The bottom runs from x = left + 14 and the left side stops at y = 34.
    plate.quadTo(left, bottom, left, bottom - radius);
    // Closing returns to (left, −radius), giving a straight left edge up through the top of the
    // image.
    plate.closeSubpath();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    // The shadow is drawn first and the plate second. The plate hides most of the shadow, and only
    // the sliver offset 2 pixels left and 3 pixels down stays visible.
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawPath(plate.translated(-2, 3));
    // The gradient is centred 40 pixels left of the right edge and 16 pixels down, near the middle
    // of the buttons. It is lightest there and reaches near black 80 pixels out. Qt's default pad
    // spread keeps that outer colour beyond the radius.
    QRadialGradient fill(QPointF(w - 40, 16), 80);
    fill.setColorAt(0, QColor(14, 14, 18));
    fill.setColorAt(1, QColor(2, 2, 4));
    p.setBrush(fill);
    // The 1.5-pixel outline shows on the left and bottom edges only, since the other two sides lie
    // outside the image.
    p.setPen(QPen(QColor(150, 160, 150), 1.5));
    p.drawPath(plate);
}

} // namespace

// Each entry is painted at the picture view's size, then gets the plate, then is written as a
// JPEG. The entries are independent, so each one's output depends only on its own entry.
void MakeRewardPictures(const QString& mediaDir) {
    for (const Reward& r : Rewards) {
        const QString path = mediaDir + "/" + r.folder + "/" + r.name;
        // The seed text "folder/name" matches the tail of the output path, so each file's seed
        // follows from where it is written.
        QImage img = PaintScene(r.scene, Rng::Seed(std::string(r.folder) + "/" + r.name),
                                PictureWidth, PictureHeight);
        // The plate goes on after the scene, so it covers whatever the landscape, subject or
        // pattern put in the corner.
        PaintButtonPlate(img);
        // The plate's QPainter was destroyed when PaintButtonPlate returned, so all its drawing is
        // already in img when the image is written.
        WriteJpeg(path, img, 88);
    }
}
