#pragma once
// The three question windows: the exit question, the time-over window and the pause
// window. They are shown without a modal loop and answer through DialogAnswer.
#include "platform/forms/Forms.h"

class TImage;
class TChart;
class TLabel;
class TSpeedButton;

// What the three windows share: the picture, the decorated chart and their labels.
class TQuestionForm : public TForm {
    ZEL_CLASS(TQuestionForm, TForm)
public:
    explicit TQuestionForm(TComponent* AOwner) : TForm(AOwner) {}
    TImage* Image1 = nullptr;
    TChart* Chart1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;

protected:
    void Loaded() override;
    virtual const char* BackgroundArt() const { return ""; }
    // The back image of the window's chart.
    virtual const char* ChartArt() const { return ""; }
};

// "Exit?" with yes and no.
class TForm4 : public TQuestionForm {
    ZEL_CLASS(TForm4, TQuestionForm)
public:
    explicit TForm4(TComponent* AOwner) : TQuestionForm(AOwner) {}
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    static void Publish(TPublisher<TForm4>& P);

protected:
    const char* BackgroundArt() const override { return "EXITBACK"; }
    const char* ChartArt() const override { return "CHARTEXIT"; }
};

// "Time over!" with only yes; its close ends the game.
class TForm5 : public TQuestionForm {
    ZEL_CLASS(TForm5, TQuestionForm)
public:
    explicit TForm5(TComponent* AOwner) : TQuestionForm(AOwner) {}
    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void SpeedButton1Click(TObject* Sender);
    static void Publish(TPublisher<TForm5>& P);

protected:
    const char* BackgroundArt() const override { return "TIMEOVERBACK"; }
    const char* ChartArt() const override { return "CHARTTIMEOVER"; }
};

// "Pause.." with continue.
class TForm6 : public TQuestionForm {
    ZEL_CLASS(TForm6, TQuestionForm)
public:
    explicit TForm6(TComponent* AOwner) : TQuestionForm(AOwner) {}
    void FormCreate(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void SpeedButton1Click(TObject* Sender);
    static void Publish(TPublisher<TForm6>& P);

protected:
    const char* BackgroundArt() const override { return "PAUSEBACK"; }
    const char* ChartArt() const override { return "CHARTPAUSE"; }
};

extern TForm4* Form4;
extern TForm5* Form5;
extern TForm6* Form6;
