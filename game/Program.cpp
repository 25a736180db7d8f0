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
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/media/MPlayer.h"

const char* const SmallScreenText = "Screen resolution must be 1024*768 or more";

namespace {

// Stand-in until the platform keeps stay-on-top windows above the others where no window
// manager does it (a bare X server, as under xvfb-run): once the message loop runs and has
// shown the main window, the visible stay-on-top windows (the intro) are raised again.
class TStayOnTopRaiser : public TComponent {
    ZEL_CLASS(TStayOnTopRaiser, TComponent)
public:
    explicit TStayOnTopRaiser(TComponent* AOwner) : TComponent(AOwner) {
        FTimer = new TTimer(this);
        FTimer->SetInterval(1);
        FTimer->SetOnTimer(TNotifyEvent::Method<&TStayOnTopRaiser::Tick>(this));
    }
    void Tick(TObject*) {
        FTimer->SetEnabled(false);
        for (Integer I = 0; I < Screen->FormCount(); ++I) {
            TCustomForm* F = Screen->Forms(I);
            if (F->GetVisible() && F->GetFormStyle() == fsStayOnTop) F->Show();
        }
    }

private:
    TTimer* FTimer;
};

void InitGameClasses() {
    RegisterMediaClasses();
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
        if (!ScreenLargeEnough(Screen->GetWidth(), Screen->GetHeight())) {
            Application->MessageBox(SmallScreenText, "", MB_OK);
            Code = SmallScreenExitCode;
        } else {
            Application->SetTitle("Free ORBIX-3 by \"rrk4\" & \"kirsa\"");
            CreateGameForms();
            new TStayOnTopRaiser(Application);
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
