/*
 * Drives the background music on a media player supplied by the caller, reading and writing the
 * shared CurrentStyle, TrackCounter and Config.MusicOn and Config.MusicStyle. OpenFirstTrack
 * prepares the player at start, SwitchMusic and ChangeMusicStyle carry out the set-up choices, and
 * MusicNotify moves on to the next track each time a play ends.
 */
#include "game/Music.h"
#include "game/GameState.h"
#include "platform/media/MPlayer.h"

namespace {
bool ValidStyle(Integer Style) { return Style >= 0 && Style <= 2; }
} // namespace

bool OpenFirstTrack(TMediaPlayer* Player) {
    if (Player == nullptr) return false;
    // A CurrentStyle outside 0..2 falls back to style 0 here; the stored style itself is left as
    // it is.
    Player->FileName = MusicList[ValidStyle(CurrentStyle) ? CurrentStyle : 0][0];
    try {
        Player->Open();
    } catch (const Exception&) {
        return false;
    }
    return true;
}

void MusicNotify(TMediaPlayer* Player) {
    if (!Config.MusicOn || Player == nullptr) return;
    // A 16-bit counter: it wraps to negative values after 32767, and TrackAfter takes the
    // remainder as a non-negative index, so the track stays inside the list.
    TrackCounter = static_cast<SmallInt>(TrackCounter + 1);
    Player->FileName = TrackAfter(CurrentStyle, TrackCounter);
    Player->Open();
    Player->Play();
}

bool SwitchMusic(TMediaPlayer* Player, bool On) {
    Config.MusicOn = On ? 1 : 0;
    // Without a player, switching off counts as done and switching on as failed.
    if (Player == nullptr) return !On;
    try {
        if (!On) {
            Player->Stop();
            return true;
        }
        if (Player->GetMode() == mpNotReady) Player->Open();
        Player->Play();
    } catch (const Exception&) {
        return false;
    }
    return true;
}

void ChangeMusicStyle(TMediaPlayer* Player, Integer Style) {
    if (!ValidStyle(Style)) return;
    Config.MusicStyle = static_cast<SmallInt>(Style);
    CurrentStyle = static_cast<SmallInt>(Style);
    if (!Config.MusicOn || Player == nullptr) return;
    const bool WasPlaying = Player->GetMode() == mpPlaying;
    Player->FileName = MusicList[Style][0];
    Player->Open();
    if (!WasPlaying) Player->Play();
}
