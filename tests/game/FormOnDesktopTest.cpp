// A window of the forms layer on a private X desktop with openbox: what the window manager does
// to it (maximising it in one direction or both) and what the form and Qt then hold.
#include "tests/game/DesktopSession.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The probe's last report: the form's size and the size Qt holds for its window.
struct TProbeSizes {
    int FormW = -1, FormH = -1, WindowW = -1, WindowH = -1;
};

TProbeSizes LastReport(const fs::path& Log) {
    std::ifstream F(Log);
    std::string Line, Last;
    while (std::getline(F, Line))
        if (Line.rfind("form ", 0) == 0) Last = Line;
    TProbeSizes S;
    std::sscanf(Last.c_str(), "form %d %d window %d %d", &S.FormW, &S.FormH, &S.WindowW,
                &S.WindowH);
    return S;
}

// A form whose limits (300 x 200) refuse the size openbox gives it when maximised in one
// direction or both: the window keeps the window manager's size and Qt knows it, while the form
// keeps the size it decided. Giving the window back the form's size would not change what the
// window manager shows, and would leave Qt believing a size the screen does not show.
TEST(FormOnDesktop, MaximisedInEitherDirectionKeepsTheWindowManagersSize) {
    const fs::path Dir = fs::temp_directory_path() / ("zel-formprobe-" + std::to_string(getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    const fs::path Log = Dir / "game.log";
    {
        TDesktopSession S;
        std::string Error;
        ASSERT_TRUE(S.Start(1280, 1024, true, Error)) << Error;
        ASSERT_TRUE(S.Launch(ZEL_FORM_PROBE_EXE, Dir.string()));
        unsigned long Window = 0;
        int W = 0, H = 0;
        auto Shown = [&] {
            Window = S.FindWindow("Form probe");
            const TProbeSizes P = LastReport(Log);
            return Window && S.WindowSize(Window, W, H) && W == 300 && H == 200 &&
                   P.WindowW == 300 && P.WindowH == 200;
        };
        ASSERT_TRUE(S.WaitFor(20000, Shown)) << W << "x" << H;

        struct Case {
            const char* What;
            const char* State1;
            const char* State2;
        };
        const Case Cases[] = {
            {"horizontally", "_NET_WM_STATE_MAXIMIZED_HORZ", nullptr},
            {"vertically", "_NET_WM_STATE_MAXIMIZED_VERT", nullptr},
            {"in both directions", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT"},
        };
        for (const Case& C : Cases) {
            SCOPED_TRACE(C.What);
            S.ChangeState(Window, true, C.State1, C.State2);
            ASSERT_TRUE(S.WaitFor(5000, [&] {
                return S.WindowSize(Window, W, H) && (W > 300 || H > 200);
            })) << "not maximised";
            // The form answers the change, and would give the window back its size right after.
            TDesktopSession::Sleep(800);
            TProbeSizes P;
            const bool Agree = S.WaitFor(3000, [&] {
                P = LastReport(Log);
                return S.WindowSize(Window, W, H) && P.WindowW == W && P.WindowH == H;
            });
            EXPECT_TRUE(Agree) << "the screen shows " << W << "x" << H << ", Qt holds "
                               << P.WindowW << "x" << P.WindowH;
            EXPECT_TRUE(W > 300 || H > 200) << "the window manager's size stays";
            EXPECT_EQ(P.FormW, 300);
            EXPECT_EQ(P.FormH, 200);

            // Restored, the window, Qt and the form agree again.
            S.ChangeState(Window, false, C.State1, C.State2);
            EXPECT_TRUE(S.WaitFor(5000, Shown)) << "restored to " << W << "x" << H;
        }
    }
    fs::remove_all(Dir);
}

} // namespace
