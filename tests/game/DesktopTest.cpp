// The real game on a private X desktop, with the openbox window manager and without any:
// the windows the player must answer stay above the full-screen main window and take the
// keyboard, so the keys alone lead from the intro to the end of the game.
#include "tests/game/DesktopSession.h"

#include <QDir>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& P) {
    std::ifstream F(P);
    std::stringstream S;
    S << F.rdbuf();
    return S.str();
}

// A picture of the desktop for a person to look at, next to the other test pictures.
void SavePicture(const QImage& Image, const std::string& Name) {
    const char* Data = std::getenv("ZEL_TEST_DATA");
    QDir Dir(QString::fromLocal8Bit(Data && *Data ? Data : "."));
    if (Image.isNull() || !Dir.mkpath(QStringLiteral("pictures"))) return;
    Image.save(Dir.filePath(QString::fromStdString("pictures/" + Name + ".png")), "PNG");
}

class GameOnDesktop : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        Dir = fs::temp_directory_path() /
              ("zel-desktop-" + std::to_string(getpid()) + (GetParam() ? "-wm" : "-bare"));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        // The game reads its media from its working folder.
        for (const auto& E : fs::directory_iterator(ZEL_MEDIA_DIR))
            fs::create_symlink(E.path(), Dir / E.path().filename());
    }
    void TearDown() override { fs::remove_all(Dir); }

    // What the desktop shows, for the failure message.
    std::string Describe(TDesktopSession& S) {
        std::string Out = "windows from the top:";
        for (const std::string& T : S.StackTitles())
            Out += " \"" + T + "\"";
        Out += "\nkeyboard focus: " + S.FocusTitle();
        return Out + "\ngame output:\n" + ReadFile(Dir / "game.log");
    }

    fs::path Dir;
};

TEST_P(GameOnDesktop, KeysAnswerTheWindowsOnTopFromIntroToTheEnd) {
    const bool WindowManager = GetParam();
    const std::string Tag = WindowManager ? "openbox" : "bare";
    TDesktopSession S;
    std::string Error;
    ASSERT_TRUE(S.Start(1280, 1024, WindowManager, Error)) << Error;
    ASSERT_TRUE(S.Launch(ZEL_GAME_EXE, Dir.string()));

    // The intro lies above the full-screen main window and has the keyboard; it must stay so
    // once the start-up is over (a window manager may restack a little later).
    unsigned long Intro = 0, Main = 0;
    auto IntroInFront = [&] {
        Intro = S.FindWindow("Done.");
        Main = S.FindWindow("Free ORBIX-3");
        return Intro && Main && S.TopmostAtCentre(Intro) && S.HasFocus(Intro);
    };
    ASSERT_TRUE(S.WaitFor(40000, IntroInFront)) << Describe(S);
    TDesktopSession::Sleep(700);
    ASSERT_TRUE(IntroInFront()) << Describe(S);
    SavePicture(S.Grab(), "desktop-intro-" + Tag);

    // Enter accepts the intro; the main window takes the keyboard.
    S.Key("Return");
    ASSERT_TRUE(S.WaitFor(20000, [&] { return !S.FindWindow("Done.") && S.HasFocus(Main); }))
        << Describe(S);

    // The first key shows the board, Esc on the board asks "Exit?" on top.
    S.Key("Escape");
    TDesktopSession::Sleep(300);
    S.Key("Escape");
    unsigned long Exit = 0;
    ASSERT_TRUE(S.WaitFor(20000, [&] {
        Exit = S.FindWindow("Exit?");
        return Exit && S.TopmostAtCentre(Exit) && S.HasFocus(Exit);
    })) << Describe(S);
    SavePicture(S.Grab(), "desktop-exit-" + Tag);

    // Enter answers yes: the game ends and writes its settings.
    S.Key("Return");
    int Code = -1;
    ASSERT_TRUE(S.WaitExit(30000, Code)) << Describe(S);
    EXPECT_EQ(Code, 0) << Describe(S);
    ASSERT_TRUE(fs::exists(Dir / "config.ini")) << Describe(S);
    EXPECT_EQ(fs::file_size(Dir / "config.ini"), 184u);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, GameOnDesktop, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& I) {
                             return I.param ? "Openbox" : "NoWindowManager";
                         });

} // namespace
