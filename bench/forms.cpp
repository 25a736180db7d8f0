// The cost of waiting: the game waits in steps that pump messages (40 ms animation steps, a
// second of polling for an answer) while its timers run. A wait built on WaitMessages
// blocks in the message loop instead of spinning. The counter cpu_percent is the process
// CPU time as a share of the wall time of the wait; it should stay well below 10 %.
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {
double CpuSeconds() {
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

// The game's pumping wait: at least one turn, then turns until the time has passed.
void PumpingWait(int Milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto Start = Clock::now();
    int Elapsed = 0;
    do {
        Elapsed = int(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start).count());
        const int Left = Milliseconds - Elapsed;
        if (Left > 0)
            Application->WaitMessages(Left);
        else
            Application->ProcessMessages();
    } while (Elapsed < Milliseconds);
}

// Waits of StepMs until a second has passed, with the game's timers running (the one-second
// clock, the 200 ms joystick poll and the 75 ms flake), as during a question window.
void BM_PumpingWait(benchmark::State& State) {
    const int StepMs = int(State.range(0));
    TTimer Clock(nullptr), Poll(nullptr), Flake(nullptr);
    int Ticks = 0;
    Clock.SetInterval(1000);
    Poll.SetInterval(200);
    Flake.SetInterval(75);
    for (TTimer* T : {&Clock, &Poll, &Flake})
        T->SetOnTimer([&](TObject*) { ++Ticks; });
    double Cpu = 0, Wall = 0;
    for (auto _ : State) {
        const double C0 = CpuSeconds();
        const auto W0 = std::chrono::steady_clock::now();
        for (int Done = 0; Done < 1000; Done += StepMs)
            PumpingWait(StepMs);
        Wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - W0).count();
        Cpu += CpuSeconds() - C0;
    }
    State.counters["cpu_percent"] = Wall > 0 ? 100.0 * Cpu / Wall : 0;
    State.counters["timer_ticks"] = Ticks;
}
BENCHMARK(BM_PumpingWait)->Arg(1000)->Arg(40)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication App(argc, argv);
    RegisterClassesUnit();
    RegisterGraphicsUnit();
    RegisterFormsUnit();
    InitializeUnits();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FinalizeUnits();
    return 0;
}
