#pragma once
// The set-up window: sound, music, records panel, clock panel and flake switches, the
// difficulty and the music style. Every change takes effect at once.
#include "platform/forms/Forms.h"

class TImage;
class TChart;
class TCheckBox;
class TComboBox;
class TSpeedButton;

class TForm2 : public TForm {
    ZEL_CLASS(TForm2, TForm)
public:
    explicit TForm2(TComponent* AOwner) : TForm(AOwner) {}

    TImage* Image1 = nullptr;
    TChart* Chart1 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TCheckBox* CheckBox2 = nullptr;
    TCheckBox* CheckBox3 = nullptr;
    TCheckBox* CheckBox4 = nullptr;
    TCheckBox* CheckBox6 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TComboBox* ComboBox2 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void SpeedButton1Click(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void CheckBox2Click(TObject* Sender);
    void CheckBox3Click(TObject* Sender);
    void CheckBox4Click(TObject* Sender);
    void CheckBox6Click(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void ComboBox2Change(TObject* Sender);

    static void Publish(TPublisher<TForm2>& P);

protected:
    void Loaded() override;
};

// The play time of a difficulty in seconds: 3600, 1800 or 1200.
Integer PlaySecondsOf(Integer ADifficulty);

extern TForm2* Form2;
