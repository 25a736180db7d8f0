#pragma once
// The intro and player window: reveals a line of credits letter by letter and takes the
// player's nickname; its close starts the game.
#include "platform/forms/Forms.h"

class TPanel;
class TImage;
class TLabel;
class TComboBox;
class TSpeedButton;
class TTimer;

// The credits line the reveal uncovers: 26 characters, each one the reveal can draw.
extern const char RevealTarget[27];

class TForm3 : public TForm {
    ZEL_CLASS(TForm3, TForm)
public:
    explicit TForm3(TComponent* AOwner);

    TPanel* Panel1 = nullptr;
    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TLabel* Label1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TTimer* Timer1 = nullptr;

    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void Timer1Timer(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);

    // The reveal's state: the text shown, the codes tried at each position, the position
    // the next tick starts at.
    char Shown[27];
    bool Tried[26][123];
    Integer RevealPos = 0;
    // True once every position shows its target.
    bool RevealDone() const;

    static void Publish(TPublisher<TForm3>& P);

protected:
    void Loaded() override;
};

// Sets PlayerNick to the first three characters of Text (all of it when shorter).
void SetPlayerNick(const String& Text);

extern TForm3* Form3;
