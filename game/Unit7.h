#pragma once
// The help window: a picture with the game's help and two links, to the web page and for
// an e-mail, which the desktop's handlers open.
#include "platform/forms/Forms.h"

class TPanel;
class TImage;
class TLabel;
class TSpeedButton;

// The addresses the two links open.
extern const char* const HelpWebAddress;
extern const char* const HelpMailAddress;

class TForm7 : public TForm {
    ZEL_CLASS(TForm7, TForm)
public:
    explicit TForm7(TComponent* AOwner) : TForm(AOwner) {}

    TPanel* Panel1 = nullptr;
    TImage* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TSpeedButton* SpeedButton4 = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void Label1Click(TObject* Sender);
    void Label2Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void SpeedButton4Click(TObject* Sender);

    static void Publish(TPublisher<TForm7>& P);

protected:
    void Loaded() override;
};

extern TForm7* Form7;
