/*
 * Starts and ends the whole program. RegisterProgramUnits enters the units and InitializeUnits
 * runs them before the application object or the screen is used. The screen-size check then
 * chooses between a message box with SmallScreenExitCode and creating the seven windows and
 * running the message loop. On every path, an exception included, the application is torn down and
 * the units are finalised, in that order, before the code is returned.
 */
#include "game/Program.h"
#include "chart/core/Chart.h"
#include "chart/series/Series.h"
#include "chart/series/bar/BarSeries.h"
#include "chart/series/pie/PieSeries.h"
#include "game/Unit1.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "game/Unit4.h"
#include "game/Unit7.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/media/MPlayer.h"

const char* const SmallScreenText = "Screen resolution must be 1024*768 or more";

namespace {

void InitGameClasses() {
    RegisterMediaClasses();
    // The classes are registered by class so that window layouts naming these chart and series
    // types can create them when they are loaded.
    RegisterClasses({TChart::StaticClass(), TBarSeries::StaticClass(), TPieSeries::StaticClass()});
}
} // namespace

void RegisterProgramUnits() {
    RegisterClassesUnit();
    RegisterGraphicsUnit();
    RegisterFormsUnit();
    RegisterChartCoreUnits();
    RegisterSeriesUnit();
    RegisterUnit("GameClasses", InitGameClasses, nullptr);
}

bool ScreenLargeEnough(Integer Width, Integer Height) { return Width >= 1024 && Height >= 768; }

void CreateGameForms() {
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Application->CreateForm(Form4);
    Application->CreateForm(Form5);
    Application->CreateForm(Form6);
    Application->CreateForm(Form7);
}

Integer RunProgram() {
    RegisterProgramUnits();
    Integer Code = 0;
    try {
        InitializeUnits();
        Application->Initialize();
        // The game's pictures, back buffers and music come and go in large blocks: the space
        // they leave goes back to the system.
        Application->SetReleaseFreePages(true);
        if (!ScreenLargeEnough(Screen->GetWidth(), Screen->GetHeight())) {
            Application->MessageBox(SmallScreenText, "", MB_OK);
            // Only this path changes the exit code; a normal run and a caught exception both
            // return 0.
            Code = SmallScreenExitCode;
        } else {
            Application->SetTitle("Free ORBIX-3 by \"rrk4\" & \"kirsa\"");
            CreateGameForms();
            Application->Run();
        }
    } catch (const Exception& E) {
        if (Application) Application->ShowException(E);
    } catch (...) {
        Exception E("oh! oi something bad!");
        if (Application) Application->ShowException(E);
    }
    DoneApplication();
    FinalizeUnits();
    return Code;
}
