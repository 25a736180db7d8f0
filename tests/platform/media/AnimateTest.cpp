// The animation control: a clip written by the test plays its frames at the clip's rate,
// reports start and stop as messages, and shows its frames; broken clips raise errors.
#include "platform/media/Animate.h"

#include "platform/forms/Forms.h"
#include "platform/media/MPlayer.h"
#include "tests/platform/media/AviFixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace avifixture;

namespace {

namespace fs = std::filesystem;

// Frame n (from 1) is a solid colour: red rises with n.
uint32_t FrameColour(int N) {
    // Red is N * 40 and blue stays 0xC0, so frame 3 is 0x7800C0; for the five frames used, red
    // stays within one byte.
    return uint32_t(N * 40) << 16 | 0x0000C0;
}

class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's directories.
        Dir = fs::temp_directory_path() / ("zel-avi-" + std::to_string(getpid()));
        fs::create_directories(Dir / "pic");
        Clip C;
        C.Width = 8;
        C.Height = 6;
        C.Scale = 1;
        C.Rate = 20; // 50 ms a frame
        for (int N = 1; N <= 5; ++N)
            C.FrameData.push_back(SolidFrame24(C.Width, C.Height, FrameColour(N)));
        Save("clip.avi", Write(C));
        Animate = std::make_unique<TAnimate>(nullptr);
        // The handlers record the frame current when each message is handled, so tests can check
        // both the order of events and where playback stood.
        Animate->OnStart = [this](TObject*) {
            Events.push_back("start@" + std::to_string(Animate->GetCurrentFrame()));
        };
        Animate->OnStop = [this](TObject*) {
            Events.push_back("stop@" + std::to_string(Animate->GetCurrentFrame()));
        };
    }
    void TearDown() override {
        // The control is destroyed first, and pending messages are handled before the directory
        // goes, so anything the control queued is dealt with inside this test.
        Animate.reset();
        QCoreApplication::processEvents();
        fs::remove_all(Dir);
    }
    String Save(const char* Name, const Bytes& Data) {
        const fs::path P = Dir / "pic" / Name;
        std::ofstream(P, std::ios::binary)
            .write(reinterpret_cast<const char*>(Data.data()), std::streamsize(Data.size()));
        // The returned name joins directory and file with a backslash, the form the tests also
        // pass to the control.
        return Dir.string() + "/pic\\" + Name;
    }
    // Handles messages until the control stops (or Ms pass), noting each frame it shows.
    std::vector<int> RunUntilStopped(int Ms) {
        // The frame current at entry comes first, and later frames are added only when they
        // change, so a frame seen over several polls counts once.
        std::vector<int> Shown{Animate->GetCurrentFrame()};
        const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
        while (std::chrono::steady_clock::now() < End) {
            QCoreApplication::processEvents();
            if (Animate->GetCurrentFrame() != Shown.back())
                Shown.push_back(Animate->GetCurrentFrame());
            // The loop waits for the stop message itself, not only for GetActive to turn false.
            if (!Animate->GetActive() && !Events.empty() && Events.back().rfind("stop", 0) == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return Shown;
    }

    fs::path Dir;
    std::unique_ptr<TAnimate> Animate;
    std::vector<String> Events;
};

TEST_F(AnimateTest, PlaysTheFrameRangeTheAskedNumberOfTimes) {
    Animate->SetFileName(Dir.string() + "/pic\\clip.avi");
    ASSERT_TRUE(Animate->GetOpen());
    EXPECT_EQ(Animate->GetFrameCount(), 5);
    EXPECT_EQ(Animate->GetFrameWidth(), 8);
    EXPECT_EQ(Animate->GetFrameInterval(), 50);
    Animate->Repetitions = 2;
    Animate->SetStartFrame(2);
    Animate->SetStopFrame(4);
    Animate->SetActive(true);
    EXPECT_TRUE(Animate->GetActive());
    EXPECT_TRUE(Events.empty()) << "OnStart ran inside the call instead of as a message";
    const std::vector<int> Shown = RunUntilStopped(5000);
    // The first entry is the frame current when play starts, so two passes over frames 2 to 4 read
    // as the range twice with no repeats.
    EXPECT_EQ(Shown, (std::vector<int>{2, 3, 4, 2, 3, 4}));
    EXPECT_EQ(Events, (std::vector<String>{"start@2", "stop@4"}));
    EXPECT_FALSE(Animate->GetActive());
    EXPECT_EQ(Animate->GetCurrentFrame(), 4); // stays on the last frame shown
}

TEST_F(AnimateTest, StopFrameBeyondTheClipAndEndlessPlayUntilStopped) {
    // A plain path with no backslash must open the clip as well.
    Animate->SetFileName((Dir / "pic" / "clip.avi").string());
    Animate->Repetitions = 0;
    Animate->SetStopFrame(14); // more than the clip holds: plays to its end
    Animate->SetActive(true);
    std::vector<int> Shown{Animate->GetCurrentFrame()};
    int Wraps = 0;
    // Endless play never stops by itself, so the loop counts wraps back to a lower frame, and the
    // size check ends the test if frames keep coming without two wraps.
    while (Wraps < 2) {
        QCoreApplication::processEvents();
        const int F = Animate->GetCurrentFrame();
        if (F != Shown.back()) {
            if (F < Shown.back()) ++Wraps;
            Shown.push_back(F);
        }
        ASSERT_LE(Shown.size(), 20u);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The stop frame is cut to the clip's last frame, 5, and the second wrap lands on frame 1.
    EXPECT_EQ(Shown, (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1}));
    Animate->SetActive(false);
    QCoreApplication::processEvents();
    // Stopping by hand still sends a stop message, noted at the frame where play stopped.
    EXPECT_EQ(Events, (std::vector<String>{"start@1", "stop@1"}));
}

TEST_F(AnimateTest, PaintsTheCurrentFrameCentredOnItsColour) {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 200, 150);
    Animate->SetParent(&Form);
    Animate->SetBounds(10, 10, 20, 16);
    // Black fills the control around the frame, so pixels just outside the frame must read 0.
    Animate->SetColor(clBlack);
    Animate->SetFileName((Dir / "pic" / "clip.avi").string());
    // Seek shows frame 3 without starting playback.
    Animate->Seek(3);
    Form.Show();
    QCoreApplication::processEvents();
    // grab renders the widget into a pixmap of the control's size.
    const QImage Img = Animate->Widget()->grab().toImage();
    ASSERT_EQ(Img.size(), QSize(20, 16));
    // An 8 x 6 frame centred in 20 x 16: pixels 6..13 across, 5..10 down.
    EXPECT_EQ(Img.pixel(6, 5) & 0xFFFFFF, FrameColour(3));
    EXPECT_EQ(Img.pixel(13, 10) & 0xFFFFFF, FrameColour(3));
    EXPECT_EQ(Img.pixel(5, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(Img.pixel(14, 11) & 0xFFFFFF, 0u);
    Animate->SetParent(nullptr);
}

TEST_F(AnimateTest, BrokenOrMissingClipRaisesAndStaysClosed) {
    // A default Clip holds no frames, and cutting its bytes to 30 leaves a damaged file.
    Bytes Broken = Write(Clip{});
    Broken.resize(30);
    const String BrokenName = Save("broken.avi", Broken);
    struct Case {
        String Name;
        const char* Reason;
    } Cases[] = {
        {BrokenName, "it holds no"},
        {Dir.string() + "/pic\\missing.avi", "the file does not exist"},
    };
    for (const Case& C : Cases) {
        try {
            Animate->SetFileName(C.Name);
            ADD_FAILURE() << C.Name << ": no error";
        } catch (const EAviError& E) {
            EXPECT_NE(E.Message().find("Cannot open the clip \"" + C.Name + "\""), String::npos);
            EXPECT_NE(E.Message().find(C.Reason), String::npos) << E.Message();
        }
        EXPECT_FALSE(Animate->GetOpen());
        // A failed open leaves nothing to play, so activating raises as well and the control stays
        // inactive.
        EXPECT_THROW(Animate->SetActive(true), EAviError);
        EXPECT_FALSE(Animate->GetActive());
    }
    QCoreApplication::processEvents();
    // The failed attempts must not have queued any start or stop message.
    EXPECT_TRUE(Events.empty());
}

} // namespace

namespace {

TEST(MediaClasses, ReaderFindsThemByName) {
    // Registration makes both classes findable by name through FindClass.
    RegisterMediaClasses();
    EXPECT_EQ(FindClass("TAnimate"), TAnimate::StaticClass());
    EXPECT_EQ(FindClass("TMediaPlayer"), TMediaPlayer::StaticClass());
}

} // namespace
