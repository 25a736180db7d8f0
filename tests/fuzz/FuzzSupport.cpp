/*
 * Prepares the process once for the fuzz targets and gives them small helpers. FuzzStartUp sets
 * headless defaults, points the registry at a file of this process, makes the one QApplication and
 * then registers and initialises the units; FuzzShutDown finalises the units before deleting the
 * application and removes that file. Inputs reach readers through a reset memory stream or a
 * temporary file of this process, and FuzzCheck aborts so the fuzzer keeps the failing input.
 */
#include "tests/fuzz/FuzzSupport.h"

#include "chart/core/Chart.h"
#include "chart/series/Series.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
bool Started = false;
QApplication* App = nullptr;
} // namespace

void FuzzStartUp() {
    if (Started) return;
    Started = true;
    // An overwrite flag of 0 keeps any value the environment already sets.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    static const std::string Registry =
        "/tmp/zel-fuzz-registry-" + std::to_string(getpid()) + ".reg";
    setenv("ZEL_REGISTRY_FILE", Registry.c_str(), 0);
    // Static, because QApplication keeps references to argc and argv for its whole life.
    static int Argc = 1;
    static char Name[] = "fuzz";
    static char* Argv[] = {Name, nullptr};
    App = new QApplication(Argc, Argv);
    QApplication::setQuitOnLastWindowClosed(false);
    RegisterClassesUnit();
    RegisterGraphicsUnit();
    RegisterFormsUnit();
    RegisterChartCoreUnits();
    RegisterSeriesUnit();
    InitializeUnits();
}

void FuzzShutDown() {
    if (!Started) return;
    FinalizeUnits();
    delete App;
    App = nullptr;
    std::remove(("/tmp/zel-fuzz-registry-" + std::to_string(getpid()) + ".reg").c_str());
}

void FuzzFillStream(TMemoryStream& Stream, const uint8_t* Data, size_t Size) {
    Stream.SetSize(0);
    // Empty input skips the write and leaves an empty stream at position 0.
    if (Size > 0) Stream.WriteBuffer(Data, static_cast<Integer>(Size));
    Stream.SetPosition(0);
}

std::string FuzzWriteFile(const uint8_t* Data, size_t Size, const std::string& Extension) {
    const std::string Path = "/tmp/zel-fuzz-" + std::to_string(getpid()) + "-input" + Extension;
    std::FILE* F = std::fopen(Path.c_str(), "wb");
    if (!F) std::abort();
    // A failed or short write aborts rather than hand the reader a truncated file.
    if (Size > 0 && std::fwrite(Data, 1, Size, F) != Size) std::abort();
    std::fclose(F);
    return Path;
}

void FuzzCheck(bool Condition, const char* What) {
    if (Condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", What);
    std::abort();
}

void FuzzCheckWritesBack(TComponent* Root) {
    try {
        // Any Exception while writing the tree or converting it to text counts as a failure, not
        // only one from the text conversion.
        TMemoryStream Again, Text;
        Again.WriteComponent(Root);
        Again.SetPosition(0);
        ObjectBinaryToText(&Again, &Text);
    } catch (const Exception&) {
        FuzzCheck(false, "a form that was read cannot be written back");
    }
}
