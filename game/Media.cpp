/*
 * Holds the fixed lists of reward pictures and music tracks, one row per difficulty or style, and
 * maps a level or a notification counter onto one entry of a row. The mapping takes a non-negative
 * remainder, so any integer picks a name inside the used part of the row. A difficulty or style
 * outside 0..2 falls back to row 0 through ValidIndex. PlaySoundEffect builds the path under the
 * sound folder and reads Config.SoundOn, so it only plays once the settings have been read.
 */
#include "game/Media.h"
#include "game/GameState.h"
#include "platform/media/WinMM.h"
#include <cstring>

// A row that names fewer files than PictureListSize has its remaining entries set to null by the
// aggregate initialisation; only the first PictureCount[D] entries of row D may be indexed.
const char* const PictureList[3][PictureListSize] = {
    {"pic\\sokisparke.jpg", "pic\\_trakai_s.jpg", "pic\\auksas.jpg", "pic\\giles.jpg",
     "pic\\grazute.jpg", "pic\\HavajuBangos.jpg", "pic\\Kelias i vakarus.jpg",
     "pic\\klevas2.jpg", "pic\\buvolietus.jpg", "pic\\lapai7.jpg", "pic\\miske.jpg",
     "pic\\nenukabinknosies.jpg", "pic\\pavasaris.jpg", "pic\\bee.jpg", "pic\\pavasaris-2.jpg",
     "pic\\siska.jpg", "pic\\turkey.jpg", "pic\\uogos9.jpg", "pic\\buvolietus3.jpg",
     "pic\\ziedai.jpg", "pic\\ziema.jpg", "pic\\49obelis.jpg", "pic\\ArJauMiestas.jpg",
     "pic\\arklys.jpg", "pic\\arti.jpg", "pic\\asis.jpg", "pic\\balos.jpg",
     "pic\\debesyse.jpg", "pic\\grybas2.jpg", "pic\\iklimpes.jpg", "pic\\jaudiena.jpg",
     "pic\\kelyjegreitai.jpg", "pic\\laisve.jpg", "pic\\drugelis.jpg", "pic\\ore03.jpg",
     "pic\\_trakai_.jpg", "pic\\rukasrudenyje.jpg", "pic\\grybas1.jpg", "pic\\sokisparke.jpg"},
    {"pic1\\cpu1s.jpg", "pic1\\ziema2s.jpg", "pic1\\vienas1s.jpg", "pic1\\aguona1s.jpg",
     "pic1\\bala1s.jpg", "pic1\\pusyne1s.jpg", "pic1\\zemuoge.jpg", "pic1\\viduje.jpg",
     "pic1\\vakaras.jpg", "pic1\\undinele.jpg", "pic1\\sulinys1.jpg", "pic1\\sninga.jpg",
     "pic1\\siltas.jpg", "pic1\\ruduo.jpg", "pic1\\RUDENEJA.jpg", "pic1\\puokste.jpg",
     "pic1\\nusileidom.jpg", "pic1\\Parue.jpg", "pic1\\zvirbliai.jpg", "pic1\\laumzirgis.jpg",
     "pic1\\lapai.jpg", "pic1\\keliu.jpg", "pic1\\KAMANE.jpg", "pic1\\IMAGE.jpg",
     "pic1\\out.jpg", "pic1\\vingiai.jpg", "pic1\\galve.jpg", "pic1\\drugelis.jpg",
     "pic1\\DEBESYS.jpg", "pic1\\rytas.jpg"},
    {"pic2\\riba.jpg", "pic2\\kalnai.jpg", "pic2\\zemuoge.jpg", "pic2\\laukiu.jpg",
     "pic2\\polietaus.jpg", "pic2\\bruknes.jpg", "pic2\\rukas.jpg", "pic2\\vingis.jpg",
     "pic2\\tulpes.jpg", "pic2\\krioklys.jpg", "pic2\\raistas.jpg", "pic2\\kur.jpg",
     "pic2\\moon.jpg", "pic2\\kalnai2s.jpg", "pic2\\krantas.jpg", "pic2\\netikra.jpg",
     "pic2\\Uogu.jpg", "pic2\\sukury.jpg", "pic2\\minam.jpg", "pic2\\zvirblis.jpg",
     "pic2\\krito.jpg", "pic2\\Kicia.jpg", "pic2\\kelione.jpg", "pic2\\ruke.jpg",
     "pic2\\KELIAS.jpg", "pic2\\veikia.jpg", "pic2\\irudeni.jpg", "pic2\\dviraciu.jpg",
     "pic2\\DviPusys.jpg", "pic2\\dardvi.jpg"}};
// The used length of each PictureList row. LevelPicture takes the level modulo this, so for
// difficulty 1 level 31 shows entry 1 (31 mod 30).
const Integer PictureCount[3] = {39, 30, 30};

// Rows shorter than MusicListSize also have null tail entries; the style-2 row uses four of its
// seven.
const char* const MusicList[3][MusicListSize] = {
    {"mus\\MyHeart.mid", "mus\\olun.mid", "mus\\snaiges.mid", "mus\\stranger.mid",
     "mus\\Vasara.mid", "mus\\angels.mid", "mus\\tylu.mid"},
    {"mus1\\strikes.mid", "mus1\\Crazy.mid", "mus1\\notlove.mid", "mus1\\Says.mid",
     "mus1\\matrix.mid", "mus1\\Mind.mid", "mus1\\Flower.mid"},
    {"mus2\\Parvena.mid", "mus2\\Classical.mid", "mus2\\Ingratitud.mid", "mus2\\Branle.mid"}};
// Each count must match the names written in its MusicList row, because TrackAfter indexes up to
// MusicCount[S] - 1 and a larger count would reach a null entry.
const Integer MusicCount[3] = {7, 7, 4};

namespace {
// Any value outside 0..2 maps to row 0 instead of failing.
Integer ValidIndex(Integer I) { return I >= 0 && I <= 2 ? I : 0; }
// The remainder of A by B as a number from 0 to B - 1.
Integer NonNegativeMod(Integer A, Integer B) { return ((A % B) + B) % B; }
} // namespace

const char* LevelPicture(Integer ADifficulty, Integer ALevel) {
    Integer D = ValidIndex(ADifficulty);
    // C++ % keeps the sign of the dividend, so the added B and second % fold negatives back in:
    // level -1 with 39 pictures gives ((-1 % 39) + 39) % 39 = 38, the last picture.
    return PictureList[D][NonNegativeMod(ALevel, PictureCount[D])];
}

const char* TrackAfter(Integer Style, Integer Counter) {
    Integer S = ValidIndex(Style);
    // Counter 8 in style 0 (7 tracks) gives index 1; counter -32768 after the 16-bit wrap gives
    // ((-32768 % 7) + 7) % 7 = (-1 + 7) % 7 = 6.
    return MusicList[S][NonNegativeMod(Counter, MusicCount[S])];
}

void PlaySoundEffect(const char* FileName) {
    if (!Config.SoundOn) return;
    String Path = String("sound\\") + FileName;
    // An exact, case-sensitive match: only this spelling of the name blocks; any other effect
    // plays asynchronously.
    bool Sync = std::strcmp(FileName, "cypt.wav") == 0;
    // SND_SYNC returns only after the sound has played, while SND_ASYNC starts it and returns at
    // once.
    sndPlaySoundA(Path.c_str(), Sync ? SND_SYNC : SND_ASYNC);
}
