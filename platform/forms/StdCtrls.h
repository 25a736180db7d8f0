#pragma once
// Labels, push buttons, check boxes and combo boxes.
#include "platform/forms/Controls.h"

class QObject;

ZEL_ENUM(TTextLayout, tlTop, tlCenter, tlBottom)
ZEL_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)
ZEL_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed,
         csOwnerDrawVariable)

// A text on a form. Transparent lets what lies below show through; AutoSize fits the control
// to the text; '&' marks the accelerator, which moves the focus to FocusControl.
class TCustomLabel : public TGraphicControl {
    ZEL_CLASS(TCustomLabel, TGraphicControl)
public:
    explicit TCustomLabel(TComponent* AOwner);
    ~TCustomLabel() override;

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout GetLayout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool GetShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    TWinControl* GetFocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);

    bool CMDialogChar(char Key) override;
    static void Publish(TPublisher<TCustomLabel>& P);

protected:
    void Paint() override;
    bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
    bool AutoSizeKeepsRight() const override { return FAlignment == taRightJustify; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FTransparent = false;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
    TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
    ZEL_CLASS(TLabel, TCustomLabel)
public:
    explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

// A push button (the platform's own); OnClick runs when it is pressed.
class TButton : public TWinControl {
    ZEL_CLASS(TButton, TWinControl)
public:
    explicit TButton(TComponent* AOwner);
    bool Default = false;
    bool Cancel = false;
    bool CMDialogChar(char Key) override;
    static void Publish(TPublisher<TButton>& P);

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;
    void TextChanged() override;
    bool PassesEventsOn() const override { return true; }
};

// A check box (the platform's own). Setting Checked from code runs OnClick when the state
// changes, as a click does.
class TCheckBox : public TWinControl {
    ZEL_CLASS(TCheckBox, TWinControl)
public:
    explicit TCheckBox(TComponent* AOwner);

    bool GetChecked() const { return FState == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    TCheckBoxState GetState() const { return FState; }
    void SetState(TCheckBoxState Value);
    bool AllowGrayed = false;
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

    bool CMDialogChar(char Key) override;
    static void Publish(TPublisher<TCheckBox>& P);

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;
    void TextChanged() override;
    void FontChanged() override;
    bool PassesEventsOn() const override { return true; }
    void Toggled(bool Checked);
    void Toggle();

private:
    TCheckBoxState FState = cbUnchecked;
    TAlignment FAlignment = taRightJustify;
};

// A combo box (the platform's own): an editable text with a list (csDropDown) or a
// selection from the list only (csDropDownList). Setting ItemIndex or Text from code runs
// no OnChange; the user's choice or typing does.
class TComboBox : public TWinControl {
    ZEL_CLASS(TComboBox, TWinControl)
public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;

    TStrings* GetItems() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    // The selected entry, -1 when none (also when the typed text is no entry).
    Integer GetItemIndex();
    void SetItemIndex(Integer Value);
    TComboBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    Integer GetDropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(Integer Value);
    bool GetSorted() const;
    void SetSorted(bool Value);
    Integer MaxLength = 0;
    void Clear();

    String GetText() const override;
    void SetText(const String& Value) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    virtual void Change();
    virtual void Select();

    static void Publish(TPublisher<TComboBox>& P);

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;
    bool PassesEventsOn() const override { return true; }
    void Loaded() override;
    void ItemsChanged(TObject* Sender);
    void SyncItems();

private:
    // Text and selection read from a layout wait until the items are read too.
    Integer FPendingIndex = -1;
    bool FPendingText = false;
    std::unique_ptr<TStringList> FItems;
    TComboBoxStyle FStyle = csDropDown;
    Integer FDropDownCount = 8;
    Integer FUpdating = 0;
    QObject* FKeyFilter = nullptr;
};
