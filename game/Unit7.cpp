/*
 * Builds the help window. Loaded binds its fields by name and loads the help picture, and the
 * create handler puts the two addresses and their hints on its labels. Showing the window stops
 * Form1's clock and closing it starts the clock again. Clicking a label hands its address to the
 * shell's open verb. The OK button, the close button and the Enter, Escape and F1 keys all close
 * the window.
 */
#include "game/Unit7.h"
#include "game/Art.h"
#include "game/Unit1.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "platform/os/Shell32.h"

TForm7* Form7 = nullptr;

// Placeholder addresses of the project (the example.org domain is reserved for examples).
const char* const HelpWebAddress = "https://orbix3.example.org/";
const char* const HelpMailAddress = "authors@orbix3.example.org";

namespace {
// One entry, which matches the count of 1 passed to LoadLayoutArt.
const TArtEntry HelpArt[] = {{"Image1", "HELPPICTURE"}};
}

void TForm7::Publish(TPublisher<TForm7>& P) {
    ZEL_PUBLISH_METHOD(P, TForm7, FormCreate);
    ZEL_PUBLISH_METHOD(P, TForm7, FormShow);
    ZEL_PUBLISH_METHOD(P, TForm7, FormClose);
    ZEL_PUBLISH_METHOD(P, TForm7, FormKeyDown);
    ZEL_PUBLISH_METHOD(P, TForm7, Label1Click);
    ZEL_PUBLISH_METHOD(P, TForm7, Label2Click);
    ZEL_PUBLISH_METHOD(P, TForm7, SpeedButton2Click);
    ZEL_PUBLISH_METHOD(P, TForm7, SpeedButton4Click);
}

void TForm7::Loaded() {
    TForm::Loaded();
    auto Find = [this](const char* Name, auto*& Field) {
        Field = dynamic_cast<std::remove_reference_t<decltype(Field)>>(FindComponent(Name));
    };
    Find("Panel1", Panel1);
    Find("Image1", Image1);
    Find("Label1", Label1);
    Find("Label2", Label2);
    Find("SpeedButton2", SpeedButton2);
    Find("SpeedButton4", SpeedButton4);
    LoadLayoutArt(this, HelpArt, 1);
}

void TForm7::FormCreate(TObject*) {
    SetCaption("Help..");
    Label1->SetCaption(HelpWebAddress);
    Label1->SetHint(" Welcome in yours web site..");
    Label2->SetCaption(HelpMailAddress);
    Label2->SetHint(" Send e-mail for us..");
    SpeedButton4->SetHint(" Close..");
    SpeedButton2->SetCaption("O&K");
    SpeedButton2->SetHint(" Press for Ok..");
}

void TForm7::FormShow(TObject*) { Form1->SetClockRunning(false); }

// This pairs with FormShow, so the game's time stands still only while help is open.
void TForm7::FormClose(TObject*, TCloseAction&) { Form1->SetClockRunning(true); }

void TForm7::Label1Click(TObject*) {
    // With the open verb on a web address, the desktop's default handler opens it. The window's
    // handle parents any message the shell shows.
    ShellExecuteA(GetHandle(), "open", HelpWebAddress, nullptr, nullptr, SW_SHOW);
}

void TForm7::Label2Click(TObject*) {
    // The mailto: prefix makes the shell pass the address to the desktop's mail handler.
    const String Mail = String("mailto:") + HelpMailAddress;
    ShellExecuteA(GetHandle(), "open", Mail.c_str(), nullptr, nullptr, SW_SHOW);
}

void TForm7::SpeedButton2Click(TObject*) { Close(); }

void TForm7::SpeedButton4Click(TObject*) { Close(); }

void TForm7::FormKeyDown(TObject*, Word& Key, TShiftState) {
    // Each key goes through Close, so FormClose still restarts the clock.
    if (Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_F1) Close();
}
