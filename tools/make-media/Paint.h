#pragma once
// Painting helpers shared by the reward pictures and the layout art: skies, hills, water,
// trees, flowers, fruit, insects and patterns, all drawn with QPainter from a seeded
// generator.
#include "Rng.h"

#include <QColor>
#include <QImage>
#include <QPainter>

enum class TimeOfDay { Morning, Day, Evening, Night };
enum class Season { Spring, Summer, Autumn, Winter };
enum class Terrain { Hills, Mountains, Lake, Sea, Field };

// Additions to a landscape.
enum SceneExtra : unsigned {
    exRoad = 1u << 0,
    exPines = 1u << 1,
    exLeafy = 1u << 2,
    exFog = 1u << 3,
    exRain = 1u << 4,
    exSnowfall = 1u << 5,
    exCastle = 1u << 6,
    exCity = 1u << 7,
    exWaterfall = 1u << 8,
    exBirds = 1u << 9,
    exFlowers = 1u << 10,
    exRainbow = 1u << 11,
    exClouds = 1u << 12,
    exRiver = 1u << 13,
    exPuddles = 1u << 14,
    exWell = 1u << 15,
};

// A close-up drawn over a softened landscape.
enum class Subject {
    None, Poppy, Tulip, Blossom, Bouquet, Dandelion, Strawberry, Lingonberry, Blueberry, Apple,
    Leaves, Acorn, Cone, Mushroom, Butterfly, Bee, Bumblebee, Dragonfly, Horse, Cat, Sparrow,
    Bicycle, Balloon, Plane, Rock, Mug, Eye
};

// A picture made of shapes only.
enum class Pattern { None, Circuit, Spiral, Kaleido, Waves, Gears, Mosaic, Stripes, Bokeh };

struct Scene {
    TimeOfDay time = TimeOfDay::Day;
    Season season = Season::Summer;
    Terrain terrain = Terrain::Hills;
    unsigned extras = exClouds;
    Subject subject = Subject::None;
    Pattern pattern = Pattern::None;
    int hue = 0; // tint for patterns, 0..359
};

QImage PaintScene(const Scene& scene, uint64_t seed, int width, int height);

// Painters that the layout art also uses on their own.
void PaintPattern(QPainter& p, Pattern pattern, int hue, Rng& rng, int w, int h);
void PaintSky(QPainter& p, TimeOfDay t, int w, int horizon);
void PaintCherries(QPainter& p, QPointF at, double size, double swing);
void PaintFlower(QPainter& p, QPointF c, double r, QColor petal, QColor centre, int petals,
                 double turn);
QColor Mix(const QColor& a, const QColor& b, double t);
