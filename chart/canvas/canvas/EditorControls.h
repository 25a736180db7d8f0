#pragma once
// Small controls of settings editors: a push button that draws a symbol at its right end, a
// colour button that shows a colour swatch and edits a colour (its own or a colour property
// of any object) with the colour dialog, and a flat-looking drop-down list. EditColor runs
// the colour dialog and keeps the user's custom colours for the rest of the run.
#include "platform/forms/Dialogs.h"
#include "platform/forms/PaintedControls.h"

class TZelCanvas;
struct TPropInfo;

class TZelButton : public TPaintedButton {
    ZEL_CLASS(TZelButton, TPaintedButton)
public:
    explicit TZelButton(TComponent* AOwner);

    Integer GetSymbolWidth() const { return FSymbolWidth; }
    void SetSymbolWidth(Integer Value);
    bool GetSymbolVisible() const { return FSymbolVisible; }
    void SetSymbolVisible(bool Value);
    // Where the symbol goes: the right end of the button, SymbolWidth (19 when 0) wide.
    TRect SymbolRectangle() const;
    // Binds the button to the published property PropName of Instance (nothing when
    // Instance is null or PropName empty).
    void LinkProperty(TObject* Instance, const String& PropName);
    TObject* LinkedObject() const { return FLinkedObject; }
    const TPropInfo* LinkedProperty() const { return FLinkedProperty; }

    // Draws the symbol after the button's face is painted; empty here.
    virtual void DrawSymbol(TZelCanvas* Canvas);

    static void Publish(TPublisher<TZelButton>& P);

protected:
    void PaintOver(TCanvas* Canvas) override;
    void TextChanged() override;
    void EnabledChanged() override;

private:
    Integer FSymbolWidth = 0;
    bool FSymbolVisible = true;
    TObject* FLinkedObject = nullptr;
    const TPropInfo* FLinkedProperty = nullptr;
};

using TButtonGetColorProc = Event<TColor()>;

// A button with a colour swatch; a click edits the colour with the colour dialog.
class TButtonColor : public TZelButton {
    ZEL_CLASS(TButtonColor, TZelButton)
public:
    explicit TButtonColor(TComponent* AOwner) : TZelButton(AOwner) {}

    bool FullOpen = false;
    TColor SymbolColor = clBlack;
    TButtonGetColorProc GetColorProc;

    // The colour shown: GetColorProc's when set, else the linked property's (system colours
    // resolved), else SymbolColor.
    TColor GetSymbolColor();
    // Writes a new colour into the linked property, or into SymbolColor when none is linked.
    void SetSymbolColor(TColor Value);
    void DrawSymbol(TZelCanvas* Canvas) override;
    // Runs the colour dialog; only a different confirmed colour is kept and fires OnClick.
    void Click() override;

    static void Publish(TPublisher<TButtonColor>& P);
};

// A drop-down list drawn flat while the mouse is away from it and it has no focus.
class TComboFlat : public TPaintedComboBox {
    ZEL_CLASS(TComboFlat, TPaintedComboBox)
public:
    explicit TComboFlat(TComponent* AOwner);

    bool MouseInControl = false;
    Integer ItemHeight = 13;

    void Add(const String& S);
    Integer GetDropDownWidth() { return GetDroppedWidth(); }
    void SetDropDownWidth(Integer Value) { SetDroppedWidth(Value); }
    // Text and object of the selected item; empty and null when none is selected.
    String CurrentItem();
    TObject* SelectedObject();

    void CMMouseEnter() override;
    void CMMouseLeave() override;
    void DoEnter() override;
    void DoExit() override;

    static void Publish(TPublisher<TComboFlat>& P);

protected:
    void PaintOver(TCanvas* Canvas) override;
};

// Runs the colour dialog, owned by Owner, on Color; the confirmed colour, or Color when the
// user cancels. The custom colours carry over from one run to the next.
TColor EditColor(TComponent* Owner, TColor Color, TColorDialogOptions Options = {});
// EditColor; true (and Color changed) only when the user confirmed another colour.
bool EditColorDialog(TComponent* Owner, TColor& Color, TColorDialogOptions Options = {});
