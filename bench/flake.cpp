// The falling flake at idle: the game's main window shows the board on a 1280 x 1024 screen and
// nothing happens but its timers (the clock, the joystick poll and, when on, the flake every
// 75 ms). Each run handles the window's messages for a few seconds and reports the process's
// CPU time per wall time ("cpu_percent"), with the flake off and on; the flake should cost at
// most a few percentage points of one core.
#include "game/GameState.h"
#include "game/Program.h"
#include "game/Unit1.h"
#include "game/Unit3.h"
#include "platform/classes/Units.h"
#include "platform/forms/ExtCtrls.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

double CpuSeconds() {
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

void IdleWithFlake(benchmark::State& State) {
    const bool Flake = State.range(0) != 0;
    Form1->Timer3->SetEnabled(Flake);
    Form1->Image[50]->SetVisible(Flake);
    using Clock = std::chrono::steady_clock;
    double Cpu = 0, Wall = 0;
    for (auto _ : State) {
        const double Cpu0 = CpuSeconds();
        const auto Wall0 = Clock::now();
        while (Clock::now() - Wall0 < std::chrono::seconds(3))
            Application->WaitMessages(100);
        Cpu += CpuSeconds() - Cpu0;
        Wall += std::chrono::duration<double>(Clock::now() - Wall0).count();
    }
    State.counters["cpu_percent"] = 100.0 * Cpu / Wall;
    State.counters["flake_top"] = Form1->Image[50]->GetTop();
    Form1->Timer3->SetEnabled(false);
    Form1->Image[50]->SetVisible(false);
}
BENCHMARK(IdleWithFlake)
    ->ArgName("flake")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The screen of a real desktop: the main window fills it.
    const auto Dir = std::filesystem::temp_directory_path() / "zel-bench-flake";
    std::filesystem::create_directories(Dir);
    const auto Config = Dir / "screen.json";
    std::ofstream(Config) << "{ \"screens\": [ { \"name\": \"bench\", \"x\": 0, \"y\": 0, "
                             "\"width\": 1280, \"height\": 1024, \"logicalDpi\": 96, "
                             "\"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n";
    const char* Platform = std::getenv("QT_QPA_PLATFORM");
    if (!Platform || std::string(Platform) == "offscreen")
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + Config.string()).c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication App(argc, argv);
    // A folder of its own with the game's media, so that no settings file of a real game is
    // read.
    for (const auto& E : std::filesystem::directory_iterator(ZEL_MEDIA_DIR))
        if (!std::filesystem::exists(Dir / E.path().filename()))
            std::filesystem::create_symlink(E.path(), Dir / E.path().filename());
    std::filesystem::current_path(Dir);
    RegisterProgramUnits();
    InitializeUnits();
    Application->Initialize();
    CreateGameForms();
    Form1->Show();
    Form3->Close();
    Form1->ToggleGameView();
    // The first paints of the windows are done before measuring.
    for (int I = 0; I < 10; ++I) Application->WaitMessages(50);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DoneApplication();
    FinalizeUnits();
    return 0;
}
