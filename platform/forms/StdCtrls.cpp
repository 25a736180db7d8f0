// TLabel, TButton, TCheckBox and TComboBox.
#include "platform/forms/StdCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/private/Bridge.h"
#include "platform/forms/private/CaptionText.h"
#include "platform/forms/private/Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>

// ---- TCustomLabel
// ------------------------------------------------------------------------------------
TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    // csOpaque starts on because FTransparent starts false; SetTransparent keeps the two in step,
    // so the style always says whether Paint fills the background.
    ControlStyle += csOpaque;
    ControlStyle += csReplicatable;
    FWidth = 65;
    FHeight = 17;
    // With FAutoSize on, CanAutoSize decides the size from the text, so the width and height above
    // hold only until the caption is first measured.
    FAutoSize = true;
    FColor = clBtnFace;
}

TCustomLabel::~TCustomLabel() = default;

// Each setter returns early when the value is unchanged, so setting a property to what it already
// holds causes no resize or repaint.
void TCustomLabel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    if (Value)
        ControlStyle -= csOpaque;
    else
        ControlStyle += csOpaque;
    Invalidate();
}

// Wrapping changes what CanAutoSize measures, so the size is recomputed before the repaint; with
// wrapping on, only the height follows the text and the width stays as set.
void TCustomLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    AdjustSize();
    Invalidate();
}

// ShowAccelChar is passed to the caption layout both when measuring and when drawing, so a change
// can alter the size as well as the look.
void TCustomLabel::SetShowAccelChar(bool Value) {
    if (FShowAccelChar == Value) return;
    FShowAccelChar = Value;
    AdjustSize();
    Invalidate();
}

// The free-notification link moves from the old control to the new one, so Notification can clear
// FFocusControl when the linked control is destroyed instead of leaving it pointing at freed
// memory.
void TCustomLabel::SetFocusControl(TWinControl* Value) {
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

// The key is upper-cased before it is compared with the caption's accelerator. The key counts as
// used even when the focus control cannot take the focus, so no other control sees it.
bool TCustomLabel::CMDialogChar(char Key) {
    if (!FShowAccelChar || !FFocusControl || GetAccelChar(GetText()) != UpCase(Key)) return false;
    if (FFocusControl->CanFocus()) FFocusControl->SetFocus();
    return true;
}

// A fresh measuring canvas with the label's font measures the caption. Empty text is measured as
// one space, so an empty label keeps the height of one line. With wrapping, the current width is
// the limit and only NewHeight changes; without it, 0 is passed and the text sets both.
bool TCustomLabel::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
    TMeasureCanvas C;
    C->SetFont(FFont.get());
    TCaptionLayout L;
    L.WordWrap = FWordWrap;
    L.ShowAccelChar = FShowAccelChar;
    const String Text = GetText().empty() ? String(" ") : GetText();
    const TSize S = MeasureCaption(C.Get(), Text, L, FWordWrap ? FWidth : 0);
    if (!FWordWrap) NewWidth = S.cx;
    NewHeight = S.cy;
    return true;
}

// A transparent label skips the fill, so whatever is under it stays visible and only the caption
// is drawn over it.
void TCustomLabel::Paint() {
    TCanvas* C = TGraphicControl::GetCanvas();
    const TRect R = GetClientRect();
    if (!FTransparent) {
        C->GetBrush()->SetStyle(bsSolid);
        C->GetBrush()->SetColor(FColor);
        C->FillRect(R);
    }
    C->SetFont(FFont.get());
    TCaptionLayout L;
    L.Alignment = FAlignment;
    // tlCenter maps to cvCenter and tlBottom to cvBottom; every other value, including tlTop, maps
    // to cvTop.
    L.VAlign = FLayout == tlCenter ? cvCenter : FLayout == tlBottom ? cvBottom : cvTop;
    L.WordWrap = FWordWrap;
    L.ShowAccelChar = FShowAccelChar;
    if (IsEnabledOnScreen())
        DrawCaption(C, R, GetText(), L);
    else
        DrawDisabledCaption(C, R, GetText(), L);
}

// ---- TButton
// ------------------------------------------------------------------------------------------
TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    // The style set is assigned whole, replacing whatever the base constructor put there.
    ControlStyle = {csSetCaption, csDoubleClicks};
    FWidth = 75;
    FHeight = 25;
    FTabStop = true;
    FColor = clBtnFace;
}

QWidget* TButton::CreateWidget() {
    auto* B = new TControlWidget<QPushButton>(this);
    // The widget's clicked signal is the only path from a press on the push button to Click, and
    // it runs inside SafeCall.
    QObject::connect(B, &QPushButton::clicked, [this] { SafeCall([this] { Click(); }); });
    return B;
}

void TButton::InitWidget() {
    TWinControl::InitWidget();
    // This comes after TWinControl::InitWidget, so it replaces the TabFocus/NoFocus policy set
    // there: a tab-stop button also takes the focus on click, and one that is not a tab stop takes
    // it only on click.
    FWidget->setFocusPolicy(FTabStop ? Qt::StrongFocus : Qt::ClickFocus);
    // The caption may have been set before the widget existed, so it is copied in once the widget
    // is ready.
    TextChanged();
}

void TButton::TextChanged() {
    if (auto* B = dynamic_cast<QPushButton*>(FWidget)) B->setText(ToQString(GetText()));
}

bool TButton::CMDialogChar(char Key) {
    // Unlike the label, the button does not move the focus; a matching accelerator clicks it at
    // once.
    if (GetAccelChar(GetText()) != UpCase(Key)) return false;
    Click();
    return true;
}

// ---- TCheckBox
// ------------------------------------------------------------------------------------------
TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
    ControlStyle = {csSetCaption, csDoubleClicks};
    FWidth = 97;
    FHeight = 17;
    FTabStop = true;
    FColor = clBtnFace;
}

QWidget* TCheckBox::CreateWidget() {
    auto* B = new TControlWidget<QCheckBox>(this);
    // The check box widget fills its own background from its palette rather than showing its
    // parent through.
    B->setAutoFillBackground(true);
    QObject::connect(B, &QCheckBox::toggled,
                     [this](bool On) { SafeCall([this, On] { Toggled(On); }); });
    return B;
}

// The focus policy is replaced for the same reason as in TButton::InitWidget.
void TCheckBox::InitWidget() {
    TWinControl::InitWidget();
    FWidget->setFocusPolicy(FTabStop ? Qt::StrongFocus : Qt::ClickFocus);
    auto* B = static_cast<QCheckBox*>(FWidget);
    // Blocking signals keeps the initial setChecked from emitting toggled, so creating the widget
    // never runs Click. A cbGrayed state shows as unchecked, since only cbChecked maps to checked.
    const QSignalBlocker Block(B);
    B->setChecked(FState == cbChecked);
    // taLeftJustify reverses the layout direction so the caption sits to the left of the box; the
    // default taRightJustify keeps it on the right.
    B->setLayoutDirection(FAlignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
    TextChanged();
}

void TCheckBox::TextChanged() {
    if (auto* B = dynamic_cast<QCheckBox*>(FWidget)) B->setText(ToQString(GetText()));
}

// The font colour is the caption's only: the box keeps the window colours, a dark tick on a
// light box, so that a light caption on a dark form still shows which boxes are on.
void TCheckBox::FontChanged() {
    TWinControl::FontChanged();
    // Without a widget there is no palette to adjust yet.
    if (!FWidget) return;
    QPalette Pal = FWidget->palette();
    Pal.setColor(QPalette::Text, ToQColor(clWindowText));
    Pal.setColor(QPalette::Base, ToQColor(clWindow));
    FWidget->setPalette(Pal);
}

// There is no early return here; the direction is reapplied every time, with the same mapping
// InitWidget uses.
void TCheckBox::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    if (FWidget)
        FWidget->setLayoutDirection(Value == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

// The widget is updated with its signals blocked, so Toggled does not also run. Click then runs
// exactly once per real change. Example: SetChecked(true) on an unchecked box stores cbChecked,
// ticks the widget silently and runs one Click, unless the control is loading or reading.
void TCheckBox::SetState(TCheckBoxState Value) {
    if (FState == Value) return;
    FState = Value;
    if (auto* B = dynamic_cast<QCheckBox*>(FWidget)) {
        const QSignalBlocker Block(B);
        B->setChecked(Value == cbChecked);
    }
    if (!IsLoadingOrReading()) Click();
}

// The user toggled the box.
void TCheckBox::Toggled(bool Checked) {
    const TCheckBoxState S = Checked ? cbChecked : cbUnchecked;
    if (S == FState) return;
    FState = S;
    Click();
}

void TCheckBox::Toggle() {
    // This goes through SetState, so a toggle from code runs Click as a user click would. A grayed
    // box counts as not checked, so it becomes checked.
    SetChecked(!GetChecked());
}

bool TCheckBox::CMDialogChar(char Key) {
    if (GetAccelChar(GetText()) != UpCase(Key)) return false;
    // The focus moves only when the box can take it, but the box toggles either way.
    if (CanFocus()) SetFocus();
    Toggle();
    return true;
}

// ---- TComboBox
// --------------------------------------------------------------------------------------------
namespace {
// Keys typed into the combo box's edit field reach the key handlers (and the form's key
// preview) first, as they do for the combo box itself.
class TEditKeyFilter : public QObject {
public:
    explicit TEditKeyFilter(TComboBox* Combo) : FCombo(Combo) {}
    // Only key presses and releases are passed on. Returning the bridge's result as true stops the
    // event from reaching the edit field, so a key that a handler used up is never typed.
    bool eventFilter(QObject*, QEvent* E) override {
        if (E->type() != QEvent::KeyPress && E->type() != QEvent::KeyRelease) return false;
        bool UsedUp = false;
        SafeCall([&] { UsedUp = TControlBridge::Key(FCombo, E); });
        return UsedUp;
    }

private:
    TComboBox* FCombo;
};
} // namespace

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner) {
    // FParentColor is off because the box uses the window colour rather than its parent's.
    ControlStyle = {csCaptureMouse, csSetCaption, csDoubleClicks, csFixedHeight, csReplicatable};
    FWidth = 145;
    FHeight = 21;
    FTabStop = true;
    FColor = clWindow;
    FParentColor = false;
    FItems = std::make_unique<TStringList>();
    // Every change the list reports goes through ItemsChanged, which copies the list into the
    // widget once the widget exists.
    FItems->OnChange = TNotifyEvent::Method<&TComboBox::ItemsChanged>(this);
}

TComboBox::~TComboBox() {
    // The handler is cleared first, so nothing the list reports while it is destroyed, after this
    // body, calls back into the combo box. The key filter has no Qt parent, so the combo box
    // deletes it itself.
    FItems->OnChange.Clear();
    delete FKeyFilter;
}

QWidget* TComboBox::CreateWidget() {
    auto* B = new TControlWidget<QComboBox>(this);
    // Only csDropDown and csSimple get an edit field. NoInsert keeps Enter in the field from
    // adding the typed text to the list, so FItems stays the only source of entries.
    B->setEditable(FStyle == csDropDown || FStyle == csSimple);
    B->setInsertPolicy(QComboBox::NoInsert);
    // At least one row is always shown, even for a drop-down count of 0 or less.
    B->setMaxVisibleItems(std::max(FDropDownCount, 1));
    QObject::connect(B, &QComboBox::currentIndexChanged, [this](int) {
        // FUpdating is raised around every index change made from code, so only a user's choice
        // reaches Change and then Select.
        if (FUpdating) return;
        SafeCall([this] {
            Change();
            Select();
        });
    });
    return B;
}

void TComboBox::InitWidget() {
    TWinControl::InitWidget();
    FWidget->setFocusPolicy(FTabStop ? Qt::StrongFocus : Qt::ClickFocus);
    auto* B = static_cast<QComboBox*>(FWidget);
    QPalette Pal = B->palette();
    // The list and edit background take the control's colour through the Base palette role.
    Pal.setColor(QPalette::Base, ToQColor(FColor));
    B->setPalette(Pal);
    SyncItems();
    // An edit field exists only in an editable style. The filter object is created once and
    // reused, and textEdited fires for typing but not for text set from code, so SetText runs no
    // OnChange.
    if (B->lineEdit()) {
        if (!FKeyFilter) FKeyFilter = new TEditKeyFilter(this);
        B->lineEdit()->installEventFilter(FKeyFilter);
        QObject::connect(B->lineEdit(), &QLineEdit::textEdited,
                         [this](const QString&) { SafeCall([this] { Change(); }); });
    }
}

void TComboBox::ItemsChanged(TObject*) {
    // Changes made before the widget exists need no copying, because InitWidget calls SyncItems.
    if (FWidget) SyncItems();
}

// FUpdating is a counter rather than a flag, so this can run inside SetText or SetItemIndex
// without ending their guard early.
void TComboBox::SyncItems() {
    auto* B = static_cast<QComboBox*>(Widget());
    ++FUpdating;
    const QString Text = B->currentText();
    const int Index = B->currentIndex();
    B->clear();
    for (Integer I = 0; I < FItems->Count(); ++I)
        B->addItem(ToQString(FItems->Get(I)));
    // The selection survives unless its entry went away; an edit field keeps its text.
    B->setCurrentIndex(Index < B->count() ? Index : -1);
    // The edit text is restored because clear() empties it.
    if (B->isEditable()) B->setEditText(Text);
    --FUpdating;
}

Integer TComboBox::GetItemIndex() {
    auto* B = static_cast<QComboBox*>(Widget());
    const int I = B->currentIndex();
    if (I < 0) return -1;
    // Example: with items Red and Blue and Red selected, typing "Re" leaves currentIndex at 0, but
    // the text differs, so -1 is returned.
    if (B->isEditable() && B->lineEdit() && B->lineEdit()->text() != B->itemText(I)) return -1;
    return I;
}

void TComboBox::Loaded() {
    TWinControl::Loaded();
    // The text is applied before the index, so when a layout stores both, the stored index decides
    // the selection. Both pending values are reset so a later Loaded does not apply them again.
    if (FPendingText) SetText(FText);
    if (FPendingIndex >= 0) SetItemIndex(FPendingIndex);
    FPendingText = false;
    FPendingIndex = -1;
}

void TComboBox::SetItemIndex(Integer Value) {
    // While loading, the items may not be read yet, so the index waits for Loaded.
    if (IsLoadingOrReading()) {
        FPendingIndex = Value;
        return;
    }
    auto* B = static_cast<QComboBox*>(Widget());
    // Any value outside -1 to count-1 becomes -1. For example, -5 or count clears the selection
    // instead of failing.
    if (Value < -1 || Value >= B->count()) Value = -1;
    ++FUpdating;
    B->setCurrentIndex(Value);
    // Clearing the selection also clears an edit field, so GetText then returns an empty string.
    if (Value < 0 && B->isEditable()) B->setEditText(QString());
    --FUpdating;
}

String TComboBox::GetText() const {
    auto* B = dynamic_cast<QComboBox*>(FWidget);
    // Without a widget the stored text is the only value there is.
    if (!B) return FText;
    return FromQString(B->currentText());
}

void TComboBox::SetText(const String& Value) {
    // FText is stored even when a widget exists, so Loaded can apply it later.
    FText = Value;
    if (IsLoadingOrReading()) {
        FPendingText = true;
        return;
    }
    auto* B = static_cast<QComboBox*>(Widget());
    ++FUpdating;
    // The match must be exact, including case.
    const int I = B->findText(ToQString(Value), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (B->isEditable()) {
        // An editable box selects a matching entry when there is one, but always shows Value. When
        // there is no match, the old index stays, yet GetItemIndex reports -1 because the text
        // differs from that entry.
        if (I >= 0) B->setCurrentIndex(I);
        B->setEditText(ToQString(Value));
    } else {
        // A list-only box shows an entry or nothing.
        B->setCurrentIndex(I);
    }
    --FUpdating;
}

void TComboBox::SetStyle(TComboBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    // Without a widget, CreateWidget applies the stored style later.
    if (auto* B = dynamic_cast<QComboBox*>(FWidget)) {
        ++FUpdating;
        B->setEditable(Value == csDropDown || Value == csSimple);
        // Switching to an editable style creates a new edit field, which needs the key filter and
        // the typing signal just as in InitWidget.
        if (B->lineEdit()) {
            if (!FKeyFilter) FKeyFilter = new TEditKeyFilter(this);
            B->lineEdit()->installEventFilter(FKeyFilter);
            QObject::connect(B->lineEdit(), &QLineEdit::textEdited,
                             [this](const QString&) { SafeCall([this] { Change(); }); });
        }
        --FUpdating;
    }
}

void TComboBox::SetDropDownCount(Integer Value) {
    FDropDownCount = Value;
    // The stored count is kept as given; only the widget is held to at least one row.
    if (auto* B = dynamic_cast<QComboBox*>(FWidget)) B->setMaxVisibleItems(std::max(Value, 1));
}

bool TComboBox::GetSorted() const {
    // Sorting is a property of the item list itself.
    return FItems->Sorted();
}
void TComboBox::SetSorted(bool Value) {
    FItems->SetSorted(Value);
}

void TComboBox::Clear() {
    // The list is emptied first, then the text is set to an empty string.
    FItems->Clear();
    SetText("");
}

void TComboBox::Change() {
    // Change and Select are virtual, so a subclass can react without using the events.
    if (OnChange) OnChange(this);
}

void TComboBox::Select() {
    if (OnSelect) OnSelect(this);
}
