// One animation step of the board: a cell's picture control moves by one step of a slide and
// the board repaints what moved. A move is made of such steps, 40 ms apart; each step should
// cost well under 5 ms.
#include "game/GameState.h"
#include "game/Program.h"
#include "game/Unit1.h"
#include "game/Unit3.h"
#include "platform/classes/Units.h"
#include "platform/forms/ExtCtrls.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

void BoardAnimationStep(benchmark::State& State) {
    TImage* Cell = CellImage[4][5];
    const Integer Home = Cell->GetLeft();
    Integer Step = 0;
    for (auto _ : State) {
        // The four slide steps of a horizontal move, then back home.
        Step = (Step + 1) % 5;
        Cell->SetLeft(Home + (Step * 68) / 5);
        Cell->Repaint();
        Application->ProcessMessages();
    }
    Cell->SetLeft(Home);
}
BENCHMARK(BoardAnimationStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication App(argc, argv);
    // A folder of its own, so that no settings file of a real game is read.
    const auto Dir = std::filesystem::temp_directory_path() / "zel-bench-game";
    std::filesystem::create_directories(Dir);
    std::filesystem::current_path(Dir);
    RegisterProgramUnits();
    InitializeUnits();
    Application->Initialize();
    CreateGameForms();
    Form1->Show();
    Form3->Close();
    Form1->ToggleGameView();
    Form1->Timer1->SetEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DoneApplication();
    FinalizeUnits();
    return 0;
}
