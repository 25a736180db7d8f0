// Published properties of the control classes and their registration for the form reader.
#include "platform/forms/Buttons.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"
#include "platform/forms/StdCtrls.h"
#include "platform/graphics/Bitmap.h"

// Registers the base control classes along with the concrete ones in one call, then adds TMenuItem
// and TPopupMenu through RegisterMenuClasses.
void RegisterControlClasses() {
    RegisterClasses({TControl::StaticClass(), TWinControl::StaticClass(),
                     TGraphicControl::StaticClass(), TCustomControl::StaticClass(),
                     TCustomForm::StaticClass(), TForm::StaticClass(), TTimer::StaticClass(),
                     TCustomPanel::StaticClass(), TPanel::StaticClass(), TImage::StaticClass(),
                     TCustomLabel::StaticClass(), TLabel::StaticClass(), TButton::StaticClass(),
                     TCheckBox::StaticClass(), TComboBox::StaticClass(),
                     TProgressBar::StaticClass(), TSpeedButton::StaticClass()});
    RegisterMenuClasses();
}

// Each property pairs a name with a getter and a setter. Event properties pass the same member
// field twice, once for reading and once for writing.
void TControl::Publish(TPublisher<TControl>& P) {
    P.Property("Left", &TControl::GetLeft, &TControl::SetLeft);
    P.Property("Top", &TControl::GetTop, &TControl::SetTop);
    P.Property("Width", &TControl::GetWidth, &TControl::SetWidth);
    P.Property("Height", &TControl::GetHeight, &TControl::SetHeight);
    // Defaults are passed as plain values. Enumerations use their constants, and booleans use 1
    // for true and 0 for false.
    P.Property("Align", &TControl::GetAlign, &TControl::SetAlign).Default(alNone);
    P.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors)
        .Default(TAnchors{akLeft, akTop}.Mask());
    P.Property("Color", &TControl::GetColor, &TControl::SetColor, TypeInfoTColor())
        .StoredBy<TControl>([](TControl* C) { return !C->GetParentColor(); });
    P.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor);
    P.Property("Font", &TControl::GetFont, &TControl::SetFont).StoredBy<TControl>([](TControl* C) {
        return !C->GetParentFont();
    });
    P.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont);
    P.Property("Hint", &TControl::GetHint, &TControl::SetHint);
    P.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint)
        .StoredBy<TControl>([](TControl* C) { return !C->GetParentShowHint(); });
    // ParentShowHint defaults to 1, while ParentColor and ParentFont get no Default.
    P.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint)
        .Default(1);
    // Cursor and DragCursor pass the same TypeInfoTCursor, with defaults crDefault and crDrag.
    P.Property("Cursor", &TControl::GetCursor, &TControl::SetCursor, TypeInfoTCursor())
        .Default(crDefault);
    P.Property("DragCursor", &TControl::GetDragCursor, &TControl::SetDragCursor, TypeInfoTCursor())
        .Default(crDrag);
    P.Property("DragKind", &TControl::GetDragKind, &TControl::SetDragKind).Default(dkDrag);
    P.Property("DragMode", &TControl::GetDragMode, &TControl::SetDragMode).Default(dmManual);
    P.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(1);
    P.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(1);
    P.Property("OnClick", &TControl::OnClick, &TControl::OnClick);
    P.Property("OnDblClick", &TControl::OnDblClick, &TControl::OnDblClick);
    P.Property("OnMouseDown", &TControl::OnMouseDown, &TControl::OnMouseDown);
    P.Property("OnMouseMove", &TControl::OnMouseMove, &TControl::OnMouseMove);
    P.Property("OnMouseUp", &TControl::OnMouseUp, &TControl::OnMouseUp);
    P.Property("OnMouseEnter", &TControl::OnMouseEnter, &TControl::OnMouseEnter);
    P.Property("OnMouseLeave", &TControl::OnMouseLeave, &TControl::OnMouseLeave);
    P.Property("OnMouseWheel", &TControl::OnMouseWheel, &TControl::OnMouseWheel);
    P.Property("OnMouseWheelDown", &TControl::OnMouseWheelDown, &TControl::OnMouseWheelDown);
    P.Property("OnMouseWheelUp", &TControl::OnMouseWheelUp, &TControl::OnMouseWheelUp);
    P.Property("OnDragDrop", &TControl::OnDragDrop, &TControl::OnDragDrop);
    P.Property("OnDragOver", &TControl::OnDragOver, &TControl::OnDragOver);
    P.Property("OnEndDrag", &TControl::OnEndDrag, &TControl::OnEndDrag);
    P.Property("OnStartDrag", &TControl::OnStartDrag, &TControl::OnStartDrag);
    P.Property("OnResize", &TControl::OnResize, &TControl::OnResize);
    P.Property("Constraints", &TControl::GetConstraints, &TControl::SetConstraints)
        .StoredBy<TControl>([](TControl* C) { return C->GetConstraints()->IsSet(); });
    P.Property("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
    P.Property("OnContextPopup", &TControl::OnContextPopup, &TControl::OnContextPopup);
}

void TWinControl::Publish(TPublisher<TWinControl>& P) {
    P.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop);
    // TabOrder defaults to -1 rather than 0.
    P.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder).Default(-1);
    P.Property("BorderWidth", &TWinControl::GetBorderWidth, &TWinControl::SetBorderWidth)
        .Default(0);
    P.Property("DockSite", &TWinControl::GetDockSite, &TWinControl::SetDockSite).Default(0);
    P.Property("UseDockManager", &TWinControl::GetUseDockManager, &TWinControl::SetUseDockManager)
        .Default(0);
    P.Property("OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::OnKeyDown);
    P.Property("OnKeyUp", &TWinControl::OnKeyUp, &TWinControl::OnKeyUp);
    P.Property("OnKeyPress", &TWinControl::OnKeyPress, &TWinControl::OnKeyPress);
    P.Property("OnEnter", &TWinControl::OnEnter, &TWinControl::OnEnter);
    P.Property("OnExit", &TWinControl::OnExit, &TWinControl::OnExit);
}

void TCustomForm::Publish(TPublisher<TCustomForm>& P) {
    // TControl::Publish does not list Caption. The form, panel, label, button, check box and speed
    // button each list it here with the TControl accessors, and the form also lists ClientWidth
    // and ClientHeight the same way.
    P.Property("Caption", &TControl::GetCaption, &TControl::SetCaption);
    P.Property("ClientWidth", &TControl::GetClientWidth, &TControl::SetClientWidth);
    P.Property("ClientHeight", &TControl::GetClientHeight, &TControl::SetClientHeight);
    P.Property("BorderStyle", &TCustomForm::GetBorderStyle, &TCustomForm::SetBorderStyle)
        .Default(bsSizeable);
    P.Property("FormStyle", &TCustomForm::GetFormStyle, &TCustomForm::SetFormStyle)
        .Default(fsNormal);
    P.Property("Position", &TCustomForm::GetPosition, &TCustomForm::SetPosition)
        .Default(poDesigned);
    P.Property("WindowState", &TCustomForm::GetWindowState, &TCustomForm::SetWindowState)
        .Default(wsNormal);
    P.Property("KeyPreview", &TCustomForm::GetKeyPreview, &TCustomForm::SetKeyPreview).Default(0);
    // PixelsPerInch and TextHeight are bound to plain fields and have no Default.
    P.Property("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::PixelsPerInch);
    P.Property("TextHeight", &TCustomForm::TextHeight, &TCustomForm::TextHeight);
    P.Property("OnCreate", &TCustomForm::OnCreate, &TCustomForm::OnCreate);
    P.Property("OnDestroy", &TCustomForm::OnDestroy, &TCustomForm::OnDestroy);
    P.Property("OnShow", &TCustomForm::OnShow, &TCustomForm::OnShow);
    P.Property("OnHide", &TCustomForm::OnHide, &TCustomForm::OnHide);
    P.Property("OnActivate", &TCustomForm::OnActivate, &TCustomForm::OnActivate);
    P.Property("OnDeactivate", &TCustomForm::OnDeactivate, &TCustomForm::OnDeactivate);
    P.Property("OnPaint", &TCustomForm::OnPaint, &TCustomForm::OnPaint);
    P.Property("OnClose", &TCustomForm::OnClose, &TCustomForm::OnClose);
    P.Property("OnCloseQuery", &TCustomForm::OnCloseQuery, &TCustomForm::OnCloseQuery);
}

void TTimer::Publish(TPublisher<TTimer>& P) {
    P.Property("Enabled", &TTimer::GetEnabled, &TTimer::SetEnabled).Default(1);
    // Interval defaults to 1000. OnTimer goes through a getter and a setter, unlike the
    // field-bound events elsewhere in this file.
    P.Property("Interval", &TTimer::GetInterval, &TTimer::SetInterval).Default(1000);
    P.Property("OnTimer", &TTimer::GetOnTimer, &TTimer::SetOnTimer);
}

void TCustomPanel::Publish(TPublisher<TCustomPanel>& P) {
    P.Property("Caption", &TControl::GetCaption, &TControl::SetCaption);
    P.Property("Alignment", &TCustomPanel::GetAlignment, &TCustomPanel::SetAlignment)
        .Default(taCenter);
    P.Property("BevelInner", &TCustomPanel::GetBevelInner, &TCustomPanel::SetBevelInner)
        .Default(bvNone);
    P.Property("BevelOuter", &TCustomPanel::GetBevelOuter, &TCustomPanel::SetBevelOuter)
        .Default(bvRaised);
    P.Property("BevelWidth", &TCustomPanel::GetBevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
    P.Property("BorderStyle", &TCustomPanel::GetBorderStyle, &TCustomPanel::SetBorderStyle)
        .Default(bsNone);
    P.Property("FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::FullRepaint).Default(1);
    P.Property("Locked", &TCustomPanel::Locked, &TCustomPanel::Locked).Default(0);
}

void TImage::Publish(TPublisher<TImage>& P) {
    // AutoSize uses the same TControl accessors for the image, with default 0, and for the label
    // below, with default 1.
    P.Property("AutoSize", &TControl::GetAutoSize, &TControl::SetAutoSize).Default(0);
    P.Property("Center", &TImage::GetCenter, &TImage::SetCenter).Default(0);
    P.Property("IncrementalDisplay", &TImage::IncrementalDisplay, &TImage::IncrementalDisplay)
        .Default(0);
    // Picture has no Default, and neither does the speed button's Glyph.
    P.Property("Picture", &TImage::GetPicture, &TImage::SetPicture);
    P.Property("Proportional", &TImage::GetProportional, &TImage::SetProportional).Default(0);
    P.Property("Stretch", &TImage::GetStretch, &TImage::SetStretch).Default(0);
    P.Property("Transparent", &TImage::GetTransparent, &TImage::SetTransparent).Default(0);
}

void TCustomLabel::Publish(TPublisher<TCustomLabel>& P) {
    P.Property("Caption", &TControl::GetCaption, &TControl::SetCaption);
    P.Property("Alignment", &TCustomLabel::GetAlignment, &TCustomLabel::SetAlignment)
        .Default(taLeftJustify);
    P.Property("AutoSize", &TControl::GetAutoSize, &TControl::SetAutoSize).Default(1);
    P.Property("FocusControl", &TCustomLabel::GetFocusControl, &TCustomLabel::SetFocusControl);
    P.Property("Layout", &TCustomLabel::GetLayout, &TCustomLabel::SetLayout).Default(tlTop);
    P.Property("ShowAccelChar", &TCustomLabel::GetShowAccelChar, &TCustomLabel::SetShowAccelChar)
        .Default(1);
    P.Property("Transparent", &TCustomLabel::GetTransparent, &TCustomLabel::SetTransparent)
        .Default(0);
    P.Property("WordWrap", &TCustomLabel::GetWordWrap, &TCustomLabel::SetWordWrap).Default(0);
}

void TButton::Publish(TPublisher<TButton>& P) {
    P.Property("Caption", &TControl::GetCaption, &TControl::SetCaption);
    P.Property("Cancel", &TButton::Cancel, &TButton::Cancel).Default(0);
    P.Property("Default", &TButton::Default, &TButton::Default).Default(0);
}

void TCheckBox::Publish(TPublisher<TCheckBox>& P) {
    P.Property("Caption", &TControl::GetCaption, &TControl::SetCaption);
    P.Property("Alignment", &TCheckBox::GetAlignment, &TCheckBox::SetAlignment)
        .Default(taRightJustify);
    P.Property("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::AllowGrayed).Default(0);
    // Checked and State are published side by side, and both default to unchecked.
    P.Property("Checked", &TCheckBox::GetChecked, &TCheckBox::SetChecked).Default(0);
    P.Property("State", &TCheckBox::GetState, &TCheckBox::SetState).Default(cbUnchecked);
}

void TComboBox::Publish(TPublisher<TComboBox>& P) {
    // The combo box lists no Caption and publishes Text instead.
    P.Property("Style", &TComboBox::GetStyle, &TComboBox::SetStyle).Default(csDropDown);
    P.Property("DropDownCount", &TComboBox::GetDropDownCount, &TComboBox::SetDropDownCount)
        .Default(8);
    P.Property("MaxLength", &TComboBox::MaxLength, &TComboBox::MaxLength).Default(0);
    P.Property("Sorted", &TComboBox::GetSorted, &TComboBox::SetSorted).Default(0);
    P.Property("Items", &TComboBox::GetItems, &TComboBox::SetItems);
    // ItemIndex defaults to -1, an index that no item has.
    P.Property("ItemIndex", &TComboBox::GetItemIndex, &TComboBox::SetItemIndex).Default(-1);
    P.Property("Text", &TComboBox::GetText, &TComboBox::SetText);
    P.Property("OnChange", &TComboBox::OnChange, &TComboBox::OnChange);
    P.Property("OnSelect", &TComboBox::OnSelect, &TComboBox::OnSelect);
}

void TProgressBar::Publish(TPublisher<TProgressBar>& P) {
    P.Property("Min", &TProgressBar::GetMin, &TProgressBar::SetMin).Default(0);
    // Min, Max and Position default to 0, 100 and 0, and Step defaults to 10.
    P.Property("Max", &TProgressBar::GetMax, &TProgressBar::SetMax).Default(100);
    P.Property("Orientation", &TProgressBar::GetOrientation, &TProgressBar::SetOrientation)
        .Default(pbHorizontal);
    P.Property("Position", &TProgressBar::GetPosition, &TProgressBar::SetPosition).Default(0);
    P.Property("Smooth", &TProgressBar::GetSmooth, &TProgressBar::SetSmooth).Default(0);
    P.Property("Step", &TProgressBar::GetStep, &TProgressBar::SetStep).Default(10);
}

void TSpeedButton::Publish(TPublisher<TSpeedButton>& P) {
    P.Property("Caption", &TControl::GetCaption, &TControl::SetCaption);
    P.Property("AllowAllUp", &TSpeedButton::GetAllowAllUp, &TSpeedButton::SetAllowAllUp).Default(0);
    P.Property("GroupIndex", &TSpeedButton::GetGroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
    P.Property("Down", &TSpeedButton::GetDown, &TSpeedButton::SetDown).Default(0);
    P.Property("Flat", &TSpeedButton::GetFlat, &TSpeedButton::SetFlat).Default(0);
    P.Property("Glyph", &TSpeedButton::GetGlyph, &TSpeedButton::SetGlyph);
    P.Property("Layout", &TSpeedButton::GetLayout, &TSpeedButton::SetLayout).Default(blGlyphLeft);
    // Margin defaults to -1 and Spacing to 4.
    P.Property("Margin", &TSpeedButton::GetMargin, &TSpeedButton::SetMargin).Default(-1);
    P.Property("NumGlyphs", &TSpeedButton::GetNumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
    P.Property("Spacing", &TSpeedButton::GetSpacing, &TSpeedButton::SetSpacing).Default(4);
    P.Property("Transparent", &TSpeedButton::GetTransparent, &TSpeedButton::SetTransparent)
        .Default(1);
}
