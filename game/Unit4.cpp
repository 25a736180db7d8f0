/*
 * Builds the exit, time-over and pause windows on one base class. After loading, the base binds
 * its fields to the layout's components by name and loads two pictures, whose names each subclass
 * picks through its overrides. Each window's create handler sets its captions and hints. Its
 * buttons, and the keys mapped to them, set DialogAnswer and close the window. The exit window
 * hides Form1 when shown, closing the time-over window closes Form1, and continuing from pause
 * starts Form1's clock again.
 */
#include "game/Unit4.h"
#include "chart/core/Chart.h"
#include "game/Art.h"
#include "game/GameState.h"
#include "game/Unit1.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"

TForm4* Form4 = nullptr;
TForm5* Form5 = nullptr;
TForm6* Form6 = nullptr;

void TQuestionForm::Loaded() {
    TForm::Loaded();
    // Each field gets the component of that name cast to the field's own type: a missing name or
    // another class leaves it null, and the create handlers need every label and button they use
    // to be found.
    auto Find = [this](const char* Name, auto*& Field) {
        Field = dynamic_cast<std::remove_reference_t<decltype(Field)>>(FindComponent(Name));
    };
    Find("Image1", Image1);
    Find("Chart1", Chart1);
    Find("Label1", Label1);
    Find("Label2", Label2);
    Find("SpeedButton1", SpeedButton1);
    Find("SpeedButton2", SpeedButton2);
    // The art names come from the virtual overrides, so each window gets its own pictures; the 2
    // is the entry count of this array.
    const TArtEntry Art[] = {{"Image1", BackgroundArt()}, {"Chart1", ChartArt()}};
    LoadLayoutArt(this, Art, 2);
}

// ---- Exit question ----------------------------------------------------------------------------

void TForm4::Publish(TPublisher<TForm4>& P) {
    ZEL_PUBLISH_METHOD(P, TForm4, FormCreate);
    ZEL_PUBLISH_METHOD(P, TForm4, FormShow);
    ZEL_PUBLISH_METHOD(P, TForm4, FormKeyDown);
    ZEL_PUBLISH_METHOD(P, TForm4, SpeedButton1Click);
    ZEL_PUBLISH_METHOD(P, TForm4, SpeedButton2Click);
}

void TForm4::FormCreate(TObject*) {
    SetCaption("Exit?");
    Label2->SetCaption("Are You Sure,");
    Label1->SetCaption("Exit?");
    SpeedButton1->SetCaption("&Yes");
    SpeedButton1->SetHint("  Press for Ok..");
    SpeedButton2->SetCaption("&No!");
    SpeedButton2->SetHint("  Press for No..");
}

void TForm4::FormShow(TObject*) { Form1->Hide(); }

// Enter acts as the yes button and Escape as the no button, through the same click handlers.
void TForm4::FormKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key == VK_RETURN)
        SpeedButton1Click(this);
    else if (Key == VK_ESCAPE)
        SpeedButton2Click(this);
}

void TForm4::SpeedButton1Click(TObject*) {
    // 1 stands for yes and 2 for no. The answer is set before Close, so it is in place while the
    // close is handled.
    DialogAnswer = 1;
    Close();
}

void TForm4::SpeedButton2Click(TObject*) {
    DialogAnswer = 2;
    Close();
}

// ---- Time over --------------------------------------------------------------------------------

void TForm5::Publish(TPublisher<TForm5>& P) {
    ZEL_PUBLISH_METHOD(P, TForm5, FormCreate);
    ZEL_PUBLISH_METHOD(P, TForm5, FormClose);
    ZEL_PUBLISH_METHOD(P, TForm5, SpeedButton1Click);
}

void TForm5::FormCreate(TObject*) {
    SetCaption("Game over..");
    Label2->SetCaption("Time over!");
    Label1->SetCaption("Exit?");
    SpeedButton1->SetCaption("&Yes");
    SpeedButton1->SetHint("  Press for Ok..");
}

void TForm5::SpeedButton1Click(TObject*) {
    DialogAnswer = 1;
    Close();
}

// Form1 closes however this window is closed, not only through its yes button.
void TForm5::FormClose(TObject*, TCloseAction&) { Form1->Close(); }

// ---- Pause ------------------------------------------------------------------------------------

void TForm6::Publish(TPublisher<TForm6>& P) {
    ZEL_PUBLISH_METHOD(P, TForm6, FormCreate);
    ZEL_PUBLISH_METHOD(P, TForm6, FormKeyDown);
    ZEL_PUBLISH_METHOD(P, TForm6, SpeedButton1Click);
}

void TForm6::FormCreate(TObject*) {
    SetCaption("Pause..");
    Label2->SetCaption("Pause..");
    SpeedButton1->SetCaption("&Continue..");
    SpeedButton1->SetHint("  Press for continue..");
}

void TForm6::FormKeyDown(TObject*, Word& Key, TShiftState) {
    // Enter, Escape and Space all continue, just as the button does.
    if (Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_SPACE) SpeedButton1Click(this);
}

void TForm6::SpeedButton1Click(TObject*) {
    // The game's clock runs again before the pause window goes.
    Form1->SetClockRunning(true);
    Close();
}
