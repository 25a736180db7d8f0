// Sound effects: cutting, blocking, failures, and what actually reaches the output.
#include "platform/media/WinMM.h"

#include "platform/media/private/Audio.h"
#include "tests/platform/media/SoundFixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class SoundTest : public ::testing::Test {
protected:
    // Each test gets new files: 1.5 s of constant +12000 and 250 ms of constant -12000. The sign
    // and level of a sample tell which effect reached the output.
    void SetUp() override {
        Dir = fs::temp_directory_path() / ("zel-snd-" + std::to_string(getpid()));
        fs::create_directories(Dir / "sound");
        Long = (Dir / "sound" / "long.wav").string();
        Short = (Dir / "sound" / "short.wav").string();
        soundfixture::WriteConstantWav(Long, 1500, 12000);
        soundfixture::WriteConstantWav(Short, 250, -12000);
    }
    void TearDown() override {
        // Closing stops every sound; the driver is restored before anything opens again.
        ZelAudio::CloseAudio();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::remove_all(Dir);
    }
    fs::path Dir;
    String Long, Short;
};

TEST_F(SoundTest, SynchronousEffectBlocksForItsLength) {
    ASSERT_TRUE(ZelAudio::AudioReady());
    const auto Start = Clock::now();
    // With SND_SYNC the call returns only after playing. The 200 ms bound leaves a margin below
    // the 250 ms length.
    EXPECT_TRUE(sndPlaySoundA(Short.c_str(), SND_SYNC));
    const auto Ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start).count();
    EXPECT_GE(Ms, 200); // the sound lasts 250 ms; the call returned only after it
}

// A null name with no flags stops the long effect. That is why the later SND_NOSTOP play succeeds,
// where it is refused in AsynchronousEffectReturnsAtOnce.
TEST_F(SoundTest, NullNameStopsThePlayingEffect) {
    ASSERT_TRUE(sndPlaySoundA(Long.c_str(), SND_ASYNC));
    EXPECT_TRUE(sndPlaySoundA(nullptr, 0));
    EXPECT_TRUE(sndPlaySoundA(Short.c_str(), SND_ASYNC | SND_NOSTOP)); // nothing plays now
}

TEST_F(SoundTest, AsynchronousEffectReturnsAtOnce) {
    ASSERT_TRUE(ZelAudio::AudioReady());
    const auto Start = Clock::now();
    EXPECT_TRUE(sndPlaySoundA(Long.c_str(), SND_ASYNC));
    const auto Ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start).count();
    EXPECT_LT(Ms, 1500);
    // The long effect is still playing, so SND_NOSTOP makes this call fail with FALSE instead of
    // cutting it.
    EXPECT_FALSE(sndPlaySoundA(Short.c_str(), SND_ASYNC | SND_NOSTOP)); // busy: refused
}

// A missing file, and a file that starts with RIFF but holds no valid wave, both return FALSE
// without throwing.
TEST_F(SoundTest, MissingOrBrokenFileFailsQuietly) {
    const String Broken = (Dir / "sound" / "broken.wav").string();
    std::ofstream(Broken) << "RIFF this is not a wave file";
    const String Backslashed = (Dir / "sound").string() + "\\short.wav";
    struct Case {
        String File;
        BOOL Want;
    } Cases[] = {
        {(Dir / "sound" / "missing.wav").string(), FALSE},
        {Broken, FALSE},
        {Backslashed, TRUE}, // '\' between folders is accepted
    };
    for (const Case& C : Cases)
        EXPECT_EQ(sndPlaySoundA(C.File.c_str(), SND_ASYNC), C.Want) << C.File;
}

// The disk driver writes what would be heard to a file: 16-bit stereo samples.
TEST_F(SoundTest, NextAsynchronousEffectCutsThePlayingOne) {
    // Audio is closed first, so the disk driver and its output file, both chosen through the
    // environment, take effect when AudioReady opens the device again.
    ZelAudio::CloseAudio();
    const String Raw = (Dir / "out.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", Raw.c_str(), 1);
    ASSERT_TRUE(ZelAudio::AudioReady());
    ASSERT_TRUE(sndPlaySoundA(Long.c_str(), SND_ASYNC));
    // The short effect starts 300 ms into the long one.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(sndPlaySoundA(Short.c_str(), SND_ASYNC));
    std::this_thread::sleep_for(std::chrono::milliseconds(1600)); // past the long one's end
    ZelAudio::CloseAudio();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream In(Raw, std::ios::binary);
    std::vector<int16_t> S;
    int16_t V;
    while (In.read(reinterpret_cast<char*>(&V), 2))
        S.push_back(V);
    ASSERT_FALSE(S.empty());
    // A value of S.size() means "not found". Values are counted as single 16-bit values, two per
    // stereo frame. LongAfterShort counts long-effect samples heard after the short one began and
    // must stay 0.
    size_t FirstLong = S.size(), FirstShort = S.size(), LastShort = 0, LongAfterShort = 0;
    for (size_t I = 0; I < S.size(); ++I) {
        if (S[I] > 11000 && FirstLong == S.size()) FirstLong = I;
        if (S[I] < -11000) {
            FirstShort = std::min(FirstShort, I);
            LastShort = I;
        }
        if (S[I] > 11000 && FirstShort != S.size()) ++LongAfterShort;
    }
    ASSERT_LT(FirstLong, FirstShort) << "the first effect was not heard before the second";
    ASSERT_LT(FirstShort, S.size()) << "the second effect was not heard";
    EXPECT_EQ(LongAfterShort, 0u) << "the first effect went on after the second began";
    // The long effect played about 300 ms, far less than its 1.5 s.
    EXPECT_LT(FirstShort - FirstLong, size_t(44100 * 2));
    (void)LastShort;
}

// With no usable driver, AudioReady is false and a synchronous play returns FALSE at once instead
// of blocking for 250 ms.
TEST_F(SoundTest, NoDeviceMeansSilenceWithoutError) {
    ZelAudio::CloseAudio();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(ZelAudio::AudioReady());
    const auto Start = Clock::now();
    EXPECT_FALSE(sndPlaySoundA(Short.c_str(), SND_SYNC));
    EXPECT_LT(Clock::now() - Start, std::chrono::milliseconds(200)); // does not wait
}

} // namespace
