#pragma once
// The parts of the media generator. Each writes its files below the folder it is given and
// throws std::runtime_error when a file cannot be written.
#include <QString>

void MakeRewardPictures(const QString& mediaDir);
void MakeClip(const QString& mediaDir);
void MakeSounds(const QString& mediaDir);
void MakeMusic(const QString& mediaDir);
void MakeLayoutArt(const QString& artDir);
