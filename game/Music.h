#pragma once
// The background music: the tracks of the three styles played one after the other on the
// main window's media player, switched on and off and changed by style in the set-up window.
// The track lists (MusicList, MusicCount) and the sound effects (PlaySoundEffect) are in
// game/Media.h.
#include "game/Media.h"

class TMediaPlayer;

// At the main window's creation: sets the player's file name to the first track of
// CurrentStyle and opens it, without playing. A track that cannot be opened only leaves the
// game without music: returns false and the player keeps the reason (GetErrorMessage).
bool OpenFirstTrack(TMediaPlayer* Player);

// The player's notify handler: runs at the end of every play (finished, or cut short by a
// stop, another play or an open). With music on it counts the notification in TrackCounter
// and opens and plays the track of CurrentStyle that the counter selects, so the tracks
// follow their list order and wrap after the last. With music off it does nothing, so the
// stop that switches the music off starts nothing. A track that cannot be opened raises
// EMCIDeviceError (the event dispatch shows it) and the music stops there.
void MusicNotify(TMediaPlayer* Player);

// The music switch: sets MusicOn, then plays the open track (from where it was stopped) or
// stops it. When no track is open (its opening failed) switching on tries the player's file
// again. Never raises: returns false when music was to play but cannot, with the reason in
// the player.
bool SwitchMusic(TMediaPlayer* Player, bool On);

// The style choice: Style (0 to 2; anything else is refused and changes nothing) becomes the
// MusicStyle setting and CurrentStyle. With music on the new style's first track is opened;
// the end of the play this cuts short then makes MusicNotify play the new style's track that
// TrackCounter selects. When nothing was playing (no such end will come) the opened track is
// played at once. A track that cannot be opened raises EMCIDeviceError.
void ChangeMusicStyle(TMediaPlayer* Player, Integer Style);
