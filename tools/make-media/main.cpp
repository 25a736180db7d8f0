// make-media MEDIA_DIR ART_DIR
// Writes the game's media (reward pictures, the bonus clip, sound effects and music) below
// MEDIA_DIR, laid out as the game finds them relative to its working directory, and the art
// that is embedded into the program below ART_DIR. Every run writes the same bytes.
#include "MakeMedia.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-media MEDIA_DIR ART_DIR\n");
        return 2;
    }
    // Text is drawn into pictures; no display is needed for that.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const QString media = QString::fromLocal8Bit(argv[1]);
    const QString art = QString::fromLocal8Bit(argv[2]);
    try {
        for (const char* sub : {"pic", "pic1", "pic2", "mus", "mus1", "mus2", "sound"})
            if (!QDir().mkpath(media + "/" + sub))
                throw std::runtime_error("cannot create " + (media + "/" + sub).toStdString());
        if (!QDir().mkpath(art)) throw std::runtime_error("cannot create " + art.toStdString());
        MakeSounds(media);
        MakeMusic(media);
        MakeClip(media);
        MakeRewardPictures(media);
        MakeLayoutArt(art);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-media: %s\n", e.what());
        return 1;
    }
    return 0;
}
