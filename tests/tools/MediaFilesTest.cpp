// Every media file the game names exists in the generated media folder, under its exact
// folder and name, and decodes.
#include "MediaReaders.h"
#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Jpeg.h"
#include "platform/media/AviReader.h"

#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// ZEL_MEDIA_DIR is the generated media folder, set by the build.
const std::string Media = ZEL_MEDIA_DIR;

// The picture lists of the three difficulties, in the game's order.
const std::vector<std::string> PictureList[3] = {
    {"sokisparke.jpg", "_trakai_s.jpg", "auksas.jpg", "giles.jpg", "grazute.jpg", "HavajuBangos.jpg",
     "Kelias i vakarus.jpg", "klevas2.jpg", "buvolietus.jpg", "lapai7.jpg", "miske.jpg",
     "nenukabinknosies.jpg", "pavasaris.jpg", "bee.jpg", "pavasaris-2.jpg", "siska.jpg", "turkey.jpg",
     "uogos9.jpg", "buvolietus3.jpg", "ziedai.jpg", "ziema.jpg", "49obelis.jpg", "ArJauMiestas.jpg",
     "arklys.jpg", "arti.jpg", "asis.jpg", "balos.jpg", "debesyse.jpg", "grybas2.jpg", "iklimpes.jpg",
     "jaudiena.jpg", "kelyjegreitai.jpg", "laisve.jpg", "drugelis.jpg", "ore03.jpg", "_trakai_.jpg",
     "rukasrudenyje.jpg", "grybas1.jpg", "sokisparke.jpg"},
    {"cpu1s.jpg", "ziema2s.jpg", "vienas1s.jpg", "aguona1s.jpg", "bala1s.jpg", "pusyne1s.jpg",
     "zemuoge.jpg", "viduje.jpg", "vakaras.jpg", "undinele.jpg", "sulinys1.jpg", "sninga.jpg",
     "siltas.jpg", "ruduo.jpg", "RUDENEJA.jpg", "puokste.jpg", "nusileidom.jpg", "Parue.jpg",
     "zvirbliai.jpg", "laumzirgis.jpg", "lapai.jpg", "keliu.jpg", "KAMANE.jpg", "IMAGE.jpg", "out.jpg",
     "vingiai.jpg", "galve.jpg", "drugelis.jpg", "DEBESYS.jpg", "rytas.jpg"},
    {"riba.jpg", "kalnai.jpg", "zemuoge.jpg", "laukiu.jpg", "polietaus.jpg", "bruknes.jpg", "rukas.jpg",
     "vingis.jpg", "tulpes.jpg", "krioklys.jpg", "raistas.jpg", "kur.jpg", "moon.jpg", "kalnai2s.jpg",
     "krantas.jpg", "netikra.jpg", "Uogu.jpg", "sukury.jpg", "minam.jpg", "zvirblis.jpg", "krito.jpg",
     "Kicia.jpg", "kelione.jpg", "ruke.jpg", "KELIAS.jpg", "veikia.jpg", "irudeni.jpg", "dviraciu.jpg",
     "DviPusys.jpg", "dardvi.jpg"},
};
// PictureFolder[d] is the folder of PictureList[d], the lists being in the same difficulty order.
const char* const PictureFolder[3] = {"pic", "pic1", "pic2"};

const std::vector<std::string> MusicList[3] = {
    {"MyHeart.mid", "olun.mid", "snaiges.mid", "stranger.mid", "Vasara.mid", "angels.mid", "tylu.mid"},
    {"strikes.mid", "Crazy.mid", "notlove.mid", "Says.mid", "matrix.mid", "Mind.mid", "Flower.mid"},
    {"Parvena.mid", "Classical.mid", "Ingratitud.mid", "Branle.mid"},
};
// MusicFolder[s] pairs with MusicList[s] in the same way.
const char* const MusicFolder[3] = {"mus", "mus1", "mus2"};

const char* const Sounds[] = {"click02.wav", "click01.wav", "ojoijaho.wav", "demesio.wav", "varpelis.wav",
                              "Trumpet1.wav", "rev.wav", "DingDong.wav", "exit.wav", "sek.wav",
                              "spawn.wav", "end.wav", "cypt.wav"};

// Names are joined as they stand, with case and spaces kept, so each must match the generated file
// exactly.
std::string Path(const std::string& folder, const std::string& name) { return Media + "/" + folder + "/" + name; }

} // namespace

// 39 + 30 + 30 = 99 picture entries and 7 + 7 + 4 = 18 music tracks.
TEST(MediaFiles, ListsHaveTheGamesLengths) {
    EXPECT_EQ(PictureList[0].size(), 39u);
    EXPECT_EQ(PictureList[1].size(), 30u);
    EXPECT_EQ(PictureList[2].size(), 30u);
    EXPECT_EQ(MusicList[0].size() + MusicList[1].size() + MusicList[2].size(), 18u);
}

// Each picture is read through TJPEGImage from a TFileStream and must decode to 1162x668 in
// colour. An exception is reported and that picture skipped, so the rest still run. File sizes
// stand in for identity: the 99 entries minus the repeated "sokisparke.jpg" leave 98.
// "drugelis.jpg" and "zemuoge.jpg" appear in two lists but sit in different folders, so they count
// as distinct files.
TEST(MediaFiles, RewardPicturesDecodeAtThePictureViewSize) {
    std::set<qint64> sizes;
    for (int d = 0; d < 3; ++d) {
        for (const std::string& name : PictureList[d]) {
            SCOPED_TRACE(std::string(PictureFolder[d]) + "/" + name);
            const std::string path = Path(PictureFolder[d], name);
            TJPEGImage jpeg;
            try {
                TFileStream file(path, fmOpenRead);
                jpeg.LoadFromStream(&file);
                TBitmap* bitmap = jpeg.GetBitmap();
                // A null bitmap ends the whole test, not just this picture.
                ASSERT_NE(bitmap, nullptr);
                EXPECT_EQ(bitmap->GetWidth(), 1162);
                EXPECT_EQ(bitmap->GetHeight(), 668);
            } catch (const Exception& e) {
                ADD_FAILURE() << e.Message();
                continue;
            }
            EXPECT_FALSE(jpeg.GetGrayscale());
            sizes.insert(QFileInfo(QString::fromStdString(path)).size());
        }
    }
    // Each picture is its own: 98 files (one name repeats within the easy list), no copies.
    EXPECT_EQ(sizes.size(), 98u);
}

// FAIL returns from the test if the clip does not load, so the checks below always see a loaded
// clip.
TEST(MediaFiles, BonusClipIsAnUncompressedClipOfAtLeastFifteenFrames) {
    // The animation control's own reader plays it.
    TAviClip clip;
    try {
        clip = LoadAviClip(Path("pic", "girlball.avi"));
    } catch (const Exception& e) {
        FAIL() << e.Message();
    }
    EXPECT_GE(clip.Frames.size(), 15u);
    EXPECT_EQ(clip.Width, 80);
    EXPECT_EQ(clip.Height, 64);
    ASSERT_GE(clip.Frames.size(), 2u);
    // Something moves, on a black ground with something drawn on it.
    EXPECT_NE(clip.Frames[0], clip.Frames[1]);
    size_t lit = 0;
    // Only the low 24 colour bits count, so a pixel is lit when it is not black. An 80x64 frame
    // has 5120 pixels, so the frame needs more than 200 lit and fewer than 2560.
    for (uint32_t px : clip.Frames[0]) lit += (px & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 200u);
    EXPECT_LT(lit, clip.Frames[0].size() / 2);

    // Its headers: uncompressed 24-bit (or RLE8) rows stored bottom-up, with an index.
    AviInfo avi;
    std::string why;
    // ReadAvi reads the same file's headers on its own. The main header's frame count must equal
    // both the decoded frames and the "00db"/"00dc" chunks. Compression 0 requires 24 bits and 1
    // requires 8, and a positive height means rows stored bottom-up.
    ASSERT_TRUE(ReadAvi(ReadFileBytes(Path("pic", "girlball.avi")), avi, why)) << why;
    EXPECT_EQ(avi.frames, clip.Frames.size());
    EXPECT_EQ(avi.frameChunks, avi.frames);
    EXPECT_TRUE(avi.compression == 0 ? avi.bitCount == 24 : avi.compression == 1 && avi.bitCount == 8);
    EXPECT_GT(avi.bitmapHeight, 0);
    EXPECT_TRUE(avi.hasIndex);
}

// Each track must be format 1 with at least 3 tracks, over 200 notes and 60 to 180 seconds. The
// first program change of each track is gathered per style, and each style needs at least 3
// distinct ones.
TEST(MediaFiles, MusicTracksAreFormatOneGeneralMidiOfOneToThreeMinutes) {
    std::set<int> leadPrograms[3];
    for (int s = 0; s < 3; ++s) {
        for (const std::string& name : MusicList[s]) {
            SCOPED_TRACE(std::string(MusicFolder[s]) + "/" + name);
            const std::vector<uint8_t> data = ReadFileBytes(Path(MusicFolder[s], name));
            ASSERT_FALSE(data.empty());
            MidiInfo midi;
            std::string why;
            ASSERT_TRUE(ReadMidi(data, midi, why)) << why;
            EXPECT_EQ(midi.format, 1);
            EXPECT_GE(midi.tracks, 3);
            EXPECT_GT(midi.notes, 200);
            EXPECT_GE(midi.seconds, 60.0);
            EXPECT_LE(midi.seconds, 180.0);
            ASSERT_FALSE(midi.programs.empty());
            leadPrograms[s].insert(midi.programs.front());
            // Only the upbeat style uses the percussion channel.
            EXPECT_EQ((midi.channels & (1 << 9)) != 0, s == 1);
        }
    }
    // Within a style the tracks do not all share one melody instrument.
    for (int s = 0; s < 3; ++s) EXPECT_GE(leadPrograms[s].size(), 3u) << "style " << s + 1;
}

TEST(MediaFiles, SoundEffectsAre16BitPcmOfFittingLengths) {
    for (const char* name : Sounds) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> data = ReadFileBytes(Path("sound", name));
        ASSERT_FALSE(data.empty());
        WavInfo wav;
        std::string why;
        ASSERT_TRUE(ReadWav(data, wav, why)) << why;
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_GT(wav.seconds, 0.02);
        EXPECT_LT(wav.seconds, 4.0);
        EXPECT_GT(wav.peak, 0.3) << "audible";
        EXPECT_LT(wav.peak, 1.0) << "not clipped";
    }
    // The intro waits for this one to finish.
    WavInfo cypt;
    // why is reused for both later reads, since each failure overwrites it.
    std::string why;
    ASSERT_TRUE(ReadWav(ReadFileBytes(Path("sound", "cypt.wav")), cypt, why)) << why;
    EXPECT_LT(cypt.seconds, 1.0);
    // The clock tick of the last minute sounds once a second: it must be short.
    WavInfo tick;
    ASSERT_TRUE(ReadWav(ReadFileBytes(Path("sound", "sek.wav")), tick, why)) << why;
    EXPECT_LT(tick.seconds, 0.3);
}
