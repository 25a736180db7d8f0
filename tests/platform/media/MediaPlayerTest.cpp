// The media player: which notification each way a play ends gives, and that it reaches the
// handler on the user-interface thread during message handling.
#include "platform/media/MPlayer.h"

#include "platform/media/private/Audio.h"
#include "tests/platform/media/SoundFixture.h"

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class MediaPlayerTest : public ::testing::Test {
protected:
    // Runs once for the suite, in a folder named after the process id. short.mid holds 2 notes of
    // 120 ms, long.mid holds 60 notes of 250 ms (about 15 s), and junk.mid is plain text.
    static void SetUpTestSuite() {
        Dir = fs::temp_directory_path() / ("zel-mus-" + std::to_string(getpid()));
        fs::create_directories(Dir / "mus");
        soundfixture::WriteMidi((Dir / "mus" / "short.mid").string(), 2, 120);
        soundfixture::WriteMidi((Dir / "mus" / "long.mid").string(), 60, 250);
        std::ofstream((Dir / "mus" / "junk.mid").string()) << "this is no music at all";
    }
    static void TearDownTestSuite() { fs::remove_all(Dir); }

    // SetUp stops the test if audio cannot open. The handler checks that the sender is the player,
    // records the notify value, tracks whether it ran on the thread that built the fixture, and
    // then runs AfterNotify when one is set.
    void SetUp() override {
        ASSERT_TRUE(ZelAudio::AudioReady()) << "the test's audio driver should open";
        Player = std::make_unique<TMediaPlayer>(nullptr);
        Player->OnNotify = [this](TObject* Sender) {
            EXPECT_EQ(Sender, Player.get());
            Seen.push_back(Player->GetNotifyValue());
            // Once this is false it stays false, so a single call from another thread fails the
            // final check.
            OnUiThread = OnUiThread && std::this_thread::get_id() == UiThread;
            if (AfterNotify) AfterNotify();
        };
    }
    // Destroys the player, then handles messages for 50 ms so that events posted during the test
    // are processed before the next test starts.
    void TearDown() override {
        Player.reset();
        Pump(50);
    }

    // Joins the folder and the name with a backslash, so the player is always given Windows-style
    // separators.
    static String File(const char* Name) { return (Dir / "mus").string() + "\\" + Name; }

    // Handles messages for Ms milliseconds, or until Done holds.
    void Pump(int Ms, const std::function<bool()>& Done = nullptr) {
        const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
        while (std::chrono::steady_clock::now() < End) {
            QCoreApplication::processEvents();
            // Done is tested after each round of event handling, so a notification handled in that
            // round ends the wait at once. Without Done, the loop always runs for the full Ms.
            if (Done && Done()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void OpenAndPlay(const char* Name) {
        Player->FileName = File(Name);
        Player->Open();
        Player->Play();
        // This fatal assertion only returns from the helper, so the calling test goes on after a
        // failure.
        ASSERT_EQ(Player->GetMode(), mpPlaying);
    }

    static inline fs::path Dir;
    std::unique_ptr<TMediaPlayer> Player;
    std::vector<TMPNotifyValues> Seen;
    std::function<void()> AfterNotify;
    bool OnUiThread = true;
    const std::thread::id UiThread = std::this_thread::get_id();
};

TEST_F(MediaPlayerTest, FinishedPlayNotifiesOnTheUiThread) {
    OpenAndPlay("short.mid");
    // Waits up to 20 s, but returns as soon as the first notification arrives. The later 200 ms
    // pump shows that no second one follows.
    Pump(20000, [&] { return !Seen.empty(); });
    ASSERT_EQ(Seen, std::vector<TMPNotifyValues>{nvSuccessful});
    EXPECT_TRUE(OnUiThread);
    EXPECT_EQ(Player->GetMode(), mpStopped);
    Pump(200);
    EXPECT_EQ(Seen.size(), 1u); // exactly one notification per play
}

// Each case lets long.mid play for 150 ms and then cuts it short. Seen must still be empty right
// after the call, so the notification is delivered only while messages are handled. Play during
// play gives nvSuperseded and keeps playing; the other three give nvAborted.
TEST_F(MediaPlayerTest, CutShortPlaysNotifyDuringMessageHandling) {
    struct Case {
        const char* What;
        std::function<void(TMediaPlayer&)> Cut;
        TMPNotifyValues Want;
        TMPModes ModeAfter;
    } Cases[] = {
        {"Stop", [](TMediaPlayer& P) { P.Stop(); }, nvAborted, mpStopped},
        {"Open",
         [](TMediaPlayer& P) {
             P.FileName = File("short.mid");
             P.Open();
         },
         nvAborted, mpStopped},
        {"Close", [](TMediaPlayer& P) { P.Close(); }, nvAborted, mpNotReady},
        {"Play", [](TMediaPlayer& P) { P.Play(); }, nvSuperseded, mpPlaying},
    };
    for (const Case& C : Cases) {
        Seen.clear();
        OpenAndPlay("long.mid");
        Pump(150);
        C.Cut(*Player);
        EXPECT_TRUE(Seen.empty()) << C.What << ": the handler ran inside the call";
        EXPECT_EQ(Player->GetMode(), C.ModeAfter) << C.What;
        Pump(300, [&] { return !Seen.empty(); });
        EXPECT_EQ(Seen, std::vector<TMPNotifyValues>{C.Want}) << C.What;
        // In the Play case the player is still playing, so this Close can post a notification.
        // Pumping here lets it arrive before the next case clears Seen.
        Player->Close();
        Pump(50);
    }
    EXPECT_TRUE(OnUiThread);
}

// The second Stop finds nothing playing and posts nothing. After SetNotify(false), a Play and Stop
// pair delivers no notification at all.
TEST_F(MediaPlayerTest, StopWithoutPendingPlayAndNotifyOff) {
    OpenAndPlay("long.mid");
    Player->Stop();
    Player->Stop(); // nothing is playing any more: no second notification
    Pump(200);
    EXPECT_EQ(Seen, std::vector<TMPNotifyValues>{nvAborted});
    Seen.clear();
    Player->SetNotify(false);
    Player->Play(); // resumes; asks for nothing
    EXPECT_EQ(Player->GetMode(), mpPlaying);
    Player->Stop();
    Pump(200);
    EXPECT_TRUE(Seen.empty());
}

TEST_F(MediaPlayerTest, HandlerPlaysTheNextTrackLikeTheGame) {
    // The notify handler opens and plays the next track: tracks follow one another.
    int Opened = 0;
    AfterNotify = [&] {
        // True only on the first call (0 < 1), so only the first notification starts another
        // short.mid play. Two nvSuccessful values then arrive, and the player ends stopped.
        if (Opened++ < 1) {
            Player->FileName = File("short.mid");
            Player->Open();
            Player->Play();
        }
    };
    OpenAndPlay("short.mid");
    Pump(30000, [&] { return Seen.size() >= 2; });
    EXPECT_EQ(Seen, (std::vector<TMPNotifyValues>{nvSuccessful, nvSuccessful}));
    EXPECT_EQ(Player->GetMode(), mpStopped);
}

// Each bad name makes Open throw EMCIDeviceError, whose message quotes the name and gives the
// reason. The player stays mpNotReady with a nonzero error. Afterwards Play throws, Stop and Close
// don't, and nothing is notified.
TEST_F(MediaPlayerTest, UnopenableFilesRaiseTheDeviceError) {
    struct Case {
        String Name;
        const char* Reason;
    } Cases[] = {
        {File("missing.mid"), "the file does not exist or cannot be read"},
        {File("junk.mid"), "it is not a MIDI or WAV file"},
        {"", "no file name is given"},
    };
    for (const Case& C : Cases) {
        Player->FileName = C.Name;
        try {
            Player->Open();
            ADD_FAILURE() << C.Name << ": no error";
        } catch (const EMCIDeviceError& E) {
            EXPECT_NE(E.Message().find("Cannot open the media file \"" + C.Name + "\""),
                      String::npos)
                << E.Message();
            EXPECT_NE(E.Message().find(C.Reason), String::npos) << E.Message();
        }
        EXPECT_EQ(Player->GetMode(), mpNotReady);
        EXPECT_NE(Player->GetError(), 0);
    }
    EXPECT_THROW(Player->Play(), EMCIDeviceError);
    Player->Stop(); // harmless on a closed device
    Player->Close();
    Pump(100);
    EXPECT_TRUE(Seen.empty());
}

// Loaded opens FileName only when AutoOpen is set, and then leaves the player stopped instead of
// playing.
TEST_F(MediaPlayerTest, AutoOpenOpensWhenTheLayoutIsRead) {
    Player->FileName = File("short.mid");
    Player->Loaded();
    EXPECT_EQ(Player->GetMode(), mpNotReady); // AutoOpen is off by default
    Player->AutoOpen = true;
    Player->Loaded();
    EXPECT_EQ(Player->GetMode(), mpStopped); // open, not playing
}

TEST_F(MediaPlayerTest, OpeningAnotherFileWhilePlayingNotifiesOnce) {
    OpenAndPlay("long.mid");
    Player->FileName = File("short.mid");
    // Only this Open finds a play to cut, so exactly one nvAborted arrives.
    Player->Open(); // closes the playing device first
    Player->Open(); // nothing was playing: no second notification
    Pump(300);
    EXPECT_EQ(Seen, std::vector<TMPNotifyValues>{nvAborted});
}

TEST_F(MediaPlayerTest, FreeingWithAPendingNotificationIsSafe) {
    OpenAndPlay("long.mid");
    Player->Stop(); // posts a notification
    // Destroying the player before the posted notification is handled means the handler never
    // runs.
    Player.reset(); // freed before it is handled
    Pump(200);
    EXPECT_TRUE(Seen.empty());
}

// With audio closed and SDL pointed at a driver that does not exist, Open and Play still succeed
// and report mpPlaying, while a missing file still throws. Audio is closed again and the driver
// reset to dummy so later tests reopen it with that driver.
TEST(MediaPlayerSilent, WithoutDeviceOpensAndPlaysSilently) {
    ZelAudio::CloseAudio();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const fs::path F =
        fs::temp_directory_path() / ("zel-silent-" + std::to_string(getpid()) + ".mid");
    soundfixture::WriteMidi(F.string(), 1, 50);
    {
        TMediaPlayer P(nullptr);
        P.FileName = F.string();
        EXPECT_NO_THROW(P.Open());
        EXPECT_NO_THROW(P.Play());
        EXPECT_EQ(P.GetMode(), mpPlaying);
        P.FileName = F.string() + ".missing";
        EXPECT_THROW(P.Open(), EMCIDeviceError); // a missing file is still reported
    }
    fs::remove(F);
    ZelAudio::CloseAudio();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    QCoreApplication::processEvents();
}

} // namespace
