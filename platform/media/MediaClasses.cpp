// Registration of the media components for the form reader.
#include "platform/classes/Units.h"
#include "platform/media/Animate.h"
#include "platform/media/MPlayer.h"

void RegisterMediaClasses() {
    RegisterClasses({TMediaPlayer::StaticClass(), TAnimate::StaticClass()});
}

void RegisterMediaUnit() {
    RegisterUnit("Media", RegisterMediaClasses, nullptr);
}
