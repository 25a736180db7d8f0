// The music of the three styles on a real media player, and the sound effects' switch.
#include "game/Music.h"

#include "game/GameState.h"
#include "platform/media/MPlayer.h"
#include "platform/media/WinMM.h"
#include "platform/media/private/Audio.h"
#include "tests/platform/media/SoundFixture.h"

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs the tests inside a folder laid out as the game expects: mus, mus1, mus2 and sound.
class MediaFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Dir = fs::temp_directory_path() / ("zel-gamemusic-" + std::to_string(getpid()));
        for (const char* Sub : {"mus", "mus1", "mus2", "sound"})
            fs::create_directories(Dir / Sub);
        // Long enough that no track ends by itself during a test.
        for (Integer S = 0; S < 3; ++S)
            for (Integer I = 0; I < MusicCount[S]; ++I)
                soundfixture::WriteMidi(Path(MusicList[S][I]), 40, 250);
    }
    static void TearDownTestSuite() { fs::remove_all(Dir); }

    void SetUp() override {
        ASSERT_TRUE(ZelAudio::AudioReady()) << "the test's audio driver should open";
        Saved = fs::current_path();
        fs::current_path(Dir);
        ResetGameState();
    }
    void TearDown() override {
        sndPlaySoundA(nullptr, 0);
        fs::current_path(Saved);
        ResetGameState();
    }

    // A game file name ("mus2\Branle.mid") as a path below the test folder.
    static std::string Path(const char* GameName) {
        std::string S = GameName;
        for (char& C : S)
            if (C == '\\') C = '/';
        return (Dir / S).string();
    }

    static inline fs::path Dir;
    fs::path Saved;
};

class MusicTest : public MediaFolder {
protected:
    void SetUp() override {
        MediaFolder::SetUp();
        Player = std::make_unique<TMediaPlayer>(nullptr);
    }
    void TearDown() override {
        Player.reset();
        Pump(20); // drop what the closed player still had queued
        MediaFolder::TearDown();
    }
    // The player's notifications reach the music handler, as in the main window.
    void BindNotify() {
        Player->OnNotify = [this](TObject*) { MusicNotify(Player.get()); };
    }
    // Handles messages for up to Ms milliseconds, or until Done holds.
    void Pump(int Ms, const std::function<bool()>& Done = nullptr) {
        const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
        while (std::chrono::steady_clock::now() < End) {
            QCoreApplication::processEvents();
            if (Done && Done()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Starts the game's music as the main window and the set-up window do.
    void StartMusic(Integer Style) {
        CurrentStyle = static_cast<SmallInt>(Style);
        ASSERT_TRUE(OpenFirstTrack(Player.get())) << Player->GetErrorMessage();
        ASSERT_TRUE(SwitchMusic(Player.get(), true));
        ASSERT_EQ(Player->GetMode(), mpPlaying);
    }

    std::unique_ptr<TMediaPlayer> Player;
};

TEST_F(MusicTest, EachNotificationPlaysTheStylesNextTrackAndWrapsAfterTheLast) {
    struct Case {
        Integer Style;
        std::vector<std::string> Tracks; // after the first track, one per notification
    } Cases[] = {
        {2, {"mus2\\Classical.mid", "mus2\\Ingratitud.mid", "mus2\\Branle.mid",
             "mus2\\Parvena.mid", "mus2\\Classical.mid"}},
        {0, {"mus\\olun.mid", "mus\\snaiges.mid"}},
        {1, {"mus1\\Crazy.mid"}},
    };
    for (const Case& C : Cases) {
        TrackCounter = 0;
        StartMusic(C.Style);
        EXPECT_EQ(Player->FileName, MusicList[C.Style][0]);
        for (size_t I = 0; I < C.Tracks.size(); ++I) {
            MusicNotify(Player.get());
            EXPECT_EQ(Player->FileName, C.Tracks[I]) << "style " << C.Style << " step " << I;
            EXPECT_EQ(Player->GetMode(), mpPlaying);
            EXPECT_EQ(TrackCounter, SmallInt(I + 1));
        }
    }
}

TEST_F(MusicTest, TrackCounterWrapKeepsTheTrackInsideTheList) {
    Config.MusicOn = 1;
    for (Integer Style : {0, 2}) {
        CurrentStyle = static_cast<SmallInt>(Style);
        TrackCounter = 32766;
        Integer Previous = -1;
        // Across the 16-bit wrap the counter turns negative; every track is one of the
        // style's and, after the wrap, they follow the list order again.
        for (Integer Step = 0; Step < 4; ++Step) {
            MusicNotify(Player.get());
            Integer Index = -1;
            for (Integer I = 0; I < MusicCount[Style]; ++I)
                if (Player->FileName == MusicList[Style][I]) Index = I;
            ASSERT_NE(Index, -1) << Player->FileName << " at counter " << TrackCounter;
            if (Step >= 2) {
                EXPECT_EQ(Index, (Previous + 1) % MusicCount[Style]);
            }
            Previous = Index;
        }
        EXPECT_LT(TrackCounter, 0);
    }
}

TEST_F(MusicTest, NotificationWithMusicOffChangesNothing) {
    CurrentStyle = 1;
    ASSERT_TRUE(OpenFirstTrack(Player.get()));
    EXPECT_EQ(Player->GetMode(), mpStopped) << "the first track is open, not playing";
    Config.MusicOn = 0;
    MusicNotify(Player.get());
    EXPECT_EQ(TrackCounter, 0);
    EXPECT_EQ(Player->FileName, "mus1\\strikes.mid");
    EXPECT_EQ(Player->GetMode(), mpStopped);
}

TEST_F(MusicTest, SwitchingOffAndOnResumesTheOpenTrack) {
    BindNotify();
    StartMusic(0);
    EXPECT_EQ(Config.MusicOn, 1);
    EXPECT_TRUE(SwitchMusic(Player.get(), false));
    EXPECT_EQ(Config.MusicOn, 0);
    EXPECT_EQ(Player->GetMode(), mpStopped);
    // The stop's notification arrives and is ignored.
    Pump(100);
    EXPECT_EQ(TrackCounter, 0);
    EXPECT_EQ(Player->FileName, "mus\\MyHeart.mid");
    EXPECT_EQ(Player->GetMode(), mpStopped);

    EXPECT_TRUE(SwitchMusic(Player.get(), true));
    EXPECT_EQ(Player->GetMode(), mpPlaying);
    EXPECT_EQ(Player->FileName, "mus\\MyHeart.mid");
    Pump(50);
    EXPECT_EQ(TrackCounter, 0);
}

TEST_F(MusicTest, StyleChangePlaysTheNewStylesNextTrackThroughTheNotification) {
    BindNotify();
    StartMusic(0);
    ChangeMusicStyle(Player.get(), 2);
    EXPECT_EQ(Config.MusicStyle, 2);
    EXPECT_EQ(CurrentStyle, 2);
    // The first track of the new style is opened; the end of the play it cut short then
    // selects the next track by the counter.
    EXPECT_EQ(Player->FileName, "mus2\\Parvena.mid");
    Pump(2000, [&] { return TrackCounter == 1; });
    EXPECT_EQ(TrackCounter, 1);
    EXPECT_EQ(Player->FileName, "mus2\\Classical.mid");
    EXPECT_EQ(Player->GetMode(), mpPlaying);
}

TEST_F(MusicTest, StyleChangeWithMusicOffOnlyStoresTheStyle) {
    BindNotify();
    CurrentStyle = 0;
    ASSERT_TRUE(OpenFirstTrack(Player.get()));
    ChangeMusicStyle(Player.get(), 1);
    EXPECT_EQ(Config.MusicStyle, 1);
    EXPECT_EQ(CurrentStyle, 1);
    EXPECT_EQ(Player->FileName, "mus\\MyHeart.mid");
    EXPECT_EQ(Player->GetMode(), mpStopped);
    Pump(50);
    EXPECT_EQ(TrackCounter, 0);
}

TEST_F(MusicTest, StyleOutsideTheListIsRefused) {
    StartMusic(1);
    Config.MusicStyle = 1;
    for (Integer Style : {-1, 3, 32767}) {
        ChangeMusicStyle(Player.get(), Style);
        EXPECT_EQ(CurrentStyle, 1) << Style;
        EXPECT_EQ(Config.MusicStyle, 1) << Style;
        EXPECT_EQ(Player->FileName, "mus1\\strikes.mid") << Style;
        EXPECT_EQ(Player->GetMode(), mpPlaying) << Style;
    }
}

// The tracks of one folder are missing: the game starts and runs without music, and the
// failures are reported, not raised out of the window's creation.
class MissingMusicTest : public MusicTest {
protected:
    void SetUp() override {
        MusicTest::SetUp();
        fs::rename(Dir / "mus1", Dir / "mus1-away");
    }
    void TearDown() override {
        fs::rename(Dir / "mus1-away", Dir / "mus1");
        MusicTest::TearDown();
    }
};

TEST_F(MissingMusicTest, FirstTrackThatCannotOpenLeavesTheGameWithoutMusic) {
    CurrentStyle = 1;
    bool Opened = true;
    EXPECT_NO_THROW(Opened = OpenFirstTrack(Player.get()));
    EXPECT_FALSE(Opened);
    EXPECT_EQ(Player->GetMode(), mpNotReady);
    EXPECT_NE(Player->GetErrorMessage().find("mus1\\strikes.mid"), String::npos)
        << Player->GetErrorMessage();

    // The set-up window switches the music on at its creation: that must not raise either.
    bool Playing = true;
    EXPECT_NO_THROW(Playing = SwitchMusic(Player.get(), true));
    EXPECT_FALSE(Playing);
    EXPECT_EQ(Config.MusicOn, 1);

    // Choosing a style whose tracks are there starts its first track, since no play is
    // running whose end would start one.
    BindNotify();
    ChangeMusicStyle(Player.get(), 2);
    EXPECT_EQ(Player->FileName, "mus2\\Parvena.mid");
    EXPECT_EQ(Player->GetMode(), mpPlaying);
}

TEST_F(MissingMusicTest, TrackThatCannotOpenOnNotificationStopsTheMusic) {
    StartMusic(0);
    CurrentStyle = 1; // as if the style changed to the missing folder
    EXPECT_THROW(MusicNotify(Player.get()), EMCIDeviceError);
    EXPECT_EQ(Player->GetMode(), mpNotReady);
}

// Sound effects, observed through the effect channel: an asynchronous effect still plays
// right after it started; a probe started with SND_NOSTOP is refused while one plays.
class EffectTest : public MediaFolder {
protected:
    static void SetUpTestSuite() {
        MediaFolder::SetUpTestSuite();
        for (const char* Name : AsyncEffects)
            soundfixture::WriteConstantWav(Path((std::string("sound\\") + Name).c_str()), 3000,
                                           8000);
        soundfixture::WriteConstantWav(Path("sound\\cypt.wav"), 60, 8000);
        soundfixture::WriteConstantWav(Path("probe.wav"), 3000, 8000);
    }
    static bool EffectPlaying() {
        if (!sndPlaySoundA("probe.wav", SND_ASYNC | SND_NOSTOP)) return true;
        sndPlaySoundA(nullptr, 0);
        return false;
    }
    static inline const char* const AsyncEffects[] = {
        "click02.wav", "click01.wav", "ojoijaho.wav", "demesio.wav", "varpelis.wav", "Trumpet1.wav",
        "rev.wav",     "DingDong.wav", "exit.wav",    "sek.wav",     "spawn.wav",    "end.wav"};
};

TEST_F(EffectTest, EffectsPlayOnlyWithSoundOn) {
    for (Byte SoundOn : {1, 0}) {
        Config.SoundOn = SoundOn;
        for (const char* Name : AsyncEffects) {
            sndPlaySoundA(nullptr, 0);
            ASSERT_FALSE(EffectPlaying());
            PlaySoundEffect(Name);
            EXPECT_EQ(EffectPlaying(), SoundOn == 1) << Name << " with sound " << int(SoundOn);
        }
    }
}

TEST_F(EffectTest, RevealSoundPlaysToItsEndOnlyWithSoundOn) {
    // A long effect is playing. With sound on, "cypt.wav" cuts it and has finished when the
    // call returns; with sound off it does not touch it.
    for (Byte SoundOn : {1, 0}) {
        Config.SoundOn = 1;
        PlaySoundEffect("exit.wav");
        ASSERT_TRUE(EffectPlaying());
        Config.SoundOn = SoundOn;
        PlaySoundEffect("cypt.wav");
        EXPECT_EQ(EffectPlaying(), SoundOn == 0) << "sound " << int(SoundOn);
    }
}

} // namespace
