// The editor controls on a form shown offscreen, driven by mouse input through the window
// system: the symbol button, the colour button with the colour dialog (answered by clicks
// on the dialog's own buttons), the flat drop-down list and the visual block editor.
#include "CanvasCoreFixture.h"
#include "ChangeCounter.h"

#include "platform/classes/Classes.h"
#include "platform/classes/Lists.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/private/BitmapQt.h"
#include "tests/common/TestPictures.h"
#include "tests/chart/CanvasUnitRestart.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace {

void Pump() {
    for (int I = 0; I < 3; ++I) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Mouse input at a point of a widget, delivered to its window as the window system does.
void SendMouse(QWidget* W, QEvent::Type Type, QPoint P, Qt::MouseButton B, Qt::MouseButtons Held) {
    QWidget* Top = W->window();
    QWindow* Win = Top->windowHandle();
    ASSERT_NE(Win, nullptr) << "the widget's window is not shown";
    const QPoint InWin = W->mapTo(Top, P);
    QMouseEvent E(Type, QPointF(InWin), QPointF(InWin), Win->mapToGlobal(QPointF(InWin)), B, Held,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(Win, &E);
}

// The mouse comes into the widget's window at a point of the widget (the window system
// tells a window first; moves inside it then pass between its controls).
void EnterWindowAt(QWidget* W, QPoint P) {
    QWidget* Top = W->window();
    QWindow* Win = Top->windowHandle();
    ASSERT_NE(Win, nullptr);
    const QPoint InWin = W->mapTo(Top, P);
    const QPointF Local(InWin);
    QEnterEvent E(Local, Local, Win->mapToGlobal(Local));
    QCoreApplication::sendEvent(Win, &E);
}

void Click(QWidget* W, QPoint P) {
    SendMouse(W, QEvent::MouseMove, P, Qt::NoButton, Qt::NoButton);
    SendMouse(W, QEvent::MouseButtonPress, P, Qt::LeftButton, Qt::LeftButton);
    SendMouse(W, QEvent::MouseButtonRelease, P, Qt::LeftButton, Qt::NoButton);
}

void ClickCentre(QWidget* W) {
    Click(W, W->rect().center());
}

// Answers the next colour dialog: Act runs on it once it is open (it may pick a colour),
// then the dialog's OK or Cancel button is clicked.
struct TDialogAnswer {
    std::function<void(QColorDialog*)> Act;
    bool Confirm = true;
    int Opened = 0;
    QList<QColor> CustomAtOpen;

    void Arm() {
        QTimer::singleShot(0, [this] { Answer(0); });
    }
    void Answer(int Tries) {
        auto* D = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (D == nullptr) {
            if (Tries < 50) QTimer::singleShot(10, [this, Tries] { Answer(Tries + 1); });
            return;
        }
        ++Opened;
        CustomAtOpen.clear();
        for (int I = 0; I < QColorDialog::customCount(); ++I)
            CustomAtOpen.push_back(QColorDialog::customColor(I));
        if (Act) Act(D);
        auto* Box = D->findChild<QDialogButtonBox*>();
        ASSERT_NE(Box, nullptr);
        QAbstractButton* B =
            Box->button(Confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        ASSERT_NE(B, nullptr);
        ClickCentre(B);
    }
};

// The pixel of a control's window at P, as it shows.
QColor PixelOf(TControl* C, QPoint P) {
    return C->Widget()->grab().toImage().pixelColor(P);
}

QColor Q(TColor C) {
    const TColor R = ColorToRGB(C);
    return QColor(R & 0xFF, (R >> 8) & 0xFF, (R >> 16) & 0xFF);
}

class EditorControls : public CanvasUnit {
protected:
    void SetUp() override {
        RegisterClassesUnit();
        RegisterGraphicsUnit();
        RegisterFormsUnit();
        InitializeUnits();
        CanvasUnit::SetUp();
        Form = new TForm(Application);
        Form->SetBounds(100, 100, 320, 200);
    }
    void TearDown() override {
        delete Form;
        Pump();
        CanvasUnit::TearDown();
        FinalizeUnits();
        RestartCanvasUnit();
    }
    template <class T> T* Place(Integer Left, Integer Top) {
        auto* C = new T(Form);
        C->SetParent(Form);
        C->SetBounds(Left, Top, C->GetWidth(), C->GetHeight());
        return C;
    }
    void Show() {
        Form->Show();
        Pump();
    }
    TForm* Form = nullptr;
};

TEST_F(EditorControls, SymbolRectangleAndPublishedDefaults) {
    TZelButton B(nullptr);
    EXPECT_EQ(B.GetWidth(), 75);
    EXPECT_EQ(B.GetHeight(), 25);
    EXPECT_TRUE(B.GetSymbolVisible());
    EXPECT_EQ(B.SymbolRectangle(), (TRect{56, 7, 69, 19}));
    B.SetSymbolWidth(30);
    B.SetBounds(0, 0, 100, 40);
    EXPECT_EQ(B.SymbolRectangle(), (TRect{70, 10, 94, 30}));
    TZelButton Fresh(nullptr);
    for (const char* Name : {"Height", "Width", "SymbolVisible", "SymbolWidth"})
        EXPECT_FALSE(Stored(&Fresh, Name)) << Name;
    EXPECT_TRUE(Stored(&B, "SymbolWidth"));
}

// A colour button bound to a gradient's start colour: it shows that colour, and a confirmed
// dialog with another colour writes it back and fires OnClick; cancelling or confirming the
// same colour changes nothing and fires nothing.
TEST_F(EditorControls, ColourButtonEditsTheLinkedProperty) {
    TZelGradient Gradient(nullptr);
    Gradient.SetStartColor(clYellow);
    auto* B = Place<TButtonColor>(10, 10);
    B->LinkProperty(&Gradient, "StartColor");
    int Clicks = 0;
    B->OnClick = [&](TObject*) { ++Clicks; };
    Show();
    const TRect S = B->SymbolRectangle();
    const QPoint Swatch((S.Left + S.Right) / 2, (S.Top + S.Bottom) / 2);
    EXPECT_EQ(PixelOf(B, Swatch), Q(clYellow));

    struct Case {
        const char* Name;
        bool Confirm;
        TColor Pick; // clNone: leave the dialog's colour as it opened
        TColor Expected;
        int ClicksAfter;
    } Cases[] = {
        {"cancel", false, clRed, clYellow, 0},
        {"same colour", true, clNone, clYellow, 0},
        {"another colour", true, clRed, clRed, 1},
    };
    for (const Case& K : Cases) {
        TDialogAnswer Answer;
        Answer.Confirm = K.Confirm;
        QColor Shown;
        Answer.Act = [&](QColorDialog* D) {
            Shown = D->currentColor();
            if (K.Pick != clNone) D->setCurrentColor(Q(K.Pick));
        };
        Answer.Arm();
        ClickCentre(B->Widget());
        Pump();
        EXPECT_EQ(Answer.Opened, 1) << K.Name;
        EXPECT_EQ(Shown, Q(clYellow)) << K.Name << ": the dialog opens on the colour shown";
        EXPECT_EQ(Gradient.GetStartColor(), K.Expected) << K.Name;
        EXPECT_EQ(Clicks, K.ClicksAfter) << K.Name;
    }
    EXPECT_EQ(PixelOf(B, Swatch), Q(clRed));

    // Without a link the button keeps its own colour; clNone shows no swatch.
    auto* Own = Place<TButtonColor>(10, 50);
    Own->SymbolColor = clNone;
    auto* Plain = Place<TZelButton>(10, 90);
    Pump();
    EXPECT_EQ(PixelOf(Own, Swatch), PixelOf(Plain, Swatch));
    Own->SetSymbolColor(clBlue);
    Pump();
    EXPECT_EQ(PixelOf(Own, Swatch), Q(clBlue));
    auto* Flat = Place<TComboFlat>(120, 10);
    Flat->Add("Flat list");
    Flat->SetItemIndex(0);
    Pump();
    TBitmap Shot;
    BitmapFromQImage(&Shot, Form->Widget()->grab().toImage());
    SaveTestPicture(&Shot, "EditorControls");
    // A disabled button shows no swatch either.
    Own->SetEnabled(false);
    Pump();
    EXPECT_NE(PixelOf(Own, Swatch), Q(clBlue));
}

// Custom colours added in one colour dialog are offered by the next one.
TEST_F(EditorControls, CustomColoursCarryOver) {
    auto* B = Place<TButtonColor>(10, 10);
    Show();
    const QColor Teal(0, 128, 128);
    TDialogAnswer First;
    First.Act = [&](QColorDialog* D) {
        D->setCurrentColor(Teal);
        // The dialog's own "Add to Custom Colors" button, clicked.
        for (QPushButton* P : D->findChildren<QPushButton*>())
            if (P->text().contains("Custom")) ClickCentre(P);
    };
    First.Arm();
    ClickCentre(B->Widget());
    Pump();
    ASSERT_EQ(First.Opened, 1);
    ASSERT_NE(ZelCustomEditColors, nullptr);
    EXPECT_EQ(static_cast<TStrings*>(ZelCustomEditColors)->Values("ColorA"), "808000");

    // Another dialog somewhere else in the program leaves Qt's shared list changed.
    for (int I = 0; I < QColorDialog::customCount(); ++I)
        QColorDialog::setCustomColor(I, Qt::white);
    TDialogAnswer Second;
    Second.Confirm = false;
    Second.Arm();
    TColor C = clBlack;
    EXPECT_FALSE(EditColorDialog(nullptr, C));
    ASSERT_EQ(Second.Opened, 1);
    ASSERT_FALSE(Second.CustomAtOpen.empty());
    EXPECT_EQ(Second.CustomAtOpen[0], Teal);
    EXPECT_EQ(C, clBlack);
}

// The flat list: no selection gives no item and no object; it is drawn flat (framed in the
// button face colour) until the mouse comes over it or it takes the focus.
TEST_F(EditorControls, FlatComboBox) {
    auto* C = Place<TComboFlat>(10, 10);
    EXPECT_EQ(C->GetHeight(), 21);
    EXPECT_EQ(C->GetStyle(), csDropDownList);
    TObject Second;
    C->Add("first");
    C->GetItems()->AddObject("second", &Second);
    EXPECT_EQ(C->SelectedObject(), nullptr);
    EXPECT_EQ(C->CurrentItem(), "");
    C->SetItemIndex(1);
    EXPECT_EQ(C->SelectedObject(), &Second);
    EXPECT_EQ(C->CurrentItem(), "second");

    EXPECT_EQ(C->GetDropDownWidth(), C->GetWidth());
    EXPECT_FALSE(Stored(C, "DropDownWidth"));
    C->SetDropDownWidth(C->GetWidth() + 80);
    EXPECT_EQ(C->GetDropDownWidth(), C->GetWidth() + 80);
    EXPECT_TRUE(Stored(C, "DropDownWidth"));

    auto* Other = Place<TButtonColor>(10, 100);
    Show();
    Other->SetFocus();
    Pump();
    const QPoint Corner(0, 0);
    EXPECT_FALSE(C->MouseInControl);
    EXPECT_EQ(PixelOf(C, Corner), Q(clBtnFace)) << "flat while the mouse is away";
    EnterWindowAt(C->Widget(), QPoint(20, 10));
    SendMouse(C->Widget(), QEvent::MouseMove, QPoint(20, 10), Qt::NoButton, Qt::NoButton);
    Pump();
    EXPECT_TRUE(C->MouseInControl);
    EXPECT_NE(PixelOf(C, Corner), Q(clBtnFace)) << "the standard look under the mouse";
    SendMouse(Other->Widget(), QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    Pump();
    EXPECT_FALSE(C->MouseInControl);
    EXPECT_EQ(PixelOf(C, Corner), Q(clBtnFace));
    C->SetFocus();
    Pump();
    EXPECT_TRUE(C->Focused());
    EXPECT_NE(PixelOf(C, Corner), Q(clBtnFace)) << "the standard look while it has the focus";
}

// A block that opens the visual editor on itself.
class TTestBlock : public TVisualBlock {
public:
    using TVisualBlock::TVisualBlock;
    void SetFormatting(TChartPen*, TChartBrush*, bool, TColor, Byte) override {}
    void Repaint() override {}
    void Editor(TComponent* AOwner, bool) override {
        Opened = new TRecordingEditor(AOwner);
        Opened->Show();
        Opened->RefreshBlock(this);
    }
    class TRecordingEditor : public TVisualEditor {
    public:
        using TVisualEditor::TVisualEditor;
        void RefreshBlock(TVisualBlock* Block) override { Shown = Block; }
        TVisualBlock* Shown = nullptr;
    };
    TRecordingEditor* Opened = nullptr;
};

TEST_F(EditorControls, VisualEditorOpensOnABlock) {
    TTestBlock Block(nullptr);
    Block.Editor(Form, false);
    ASSERT_NE(Block.Opened, nullptr);
    Pump();
    EXPECT_TRUE(Block.Opened->Widget()->isVisible());
    EXPECT_EQ(Block.Opened->Shown, &Block);
    int Dirty = 0;
    Block.Opened->MarkDirty();
    Block.Opened->OnDirty = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Block.Opened);
        ++Dirty;
    };
    Block.Opened->MarkDirty();
    EXPECT_EQ(Dirty, 1);
}

} // namespace
