// What the player sees: the intro's title beside the padlock that the reveal shows, every
// proverb whole in its labels, the panels whole on the screen.
#include "game/Proverbs.h"
#include "game/Unit3.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "tests/game/WindowsFixture.h"

#include <QDir>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

// The text's extent in the label's own font.
TSize TextSize(TLabel* L, const String& Text) {
    TBitmap B;
    B.GetCanvas()->GetFont()->Assign(L->GetFont());
    return B.GetCanvas()->TextExtent(Text);
}

void SaveScreenPart(QWidget* W, const QRect& R, const std::string& Name) {
    const char* Data = std::getenv("ZEL_TEST_DATA");
    QDir Dir(QString::fromLocal8Bit(Data && *Data ? Data : "."));
    if (!Dir.mkpath(QStringLiteral("pictures"))) return;
    W->grab(R).save(Dir.filePath(QString::fromStdString("pictures/" + Name + ".png")), "PNG");
}

TEST_F(GameWindows, PadlockOfTheRevealLeavesTheTitleReadable) {
    Start();
    QWidget* W = Form3->Widget();
    const QImage Before = W->grab().toImage();
    // The reveal ends on the tick after the last letter came right.
    for (Integer Tick = 0; Tick < 200 && !Form3->Image2->GetVisible(); ++Tick)
        Form3->Timer1Timer(Form3);
    ASSERT_TRUE(Form3->Image2->GetVisible());
    const QImage After = W->grab().toImage();
    SaveScreenPart(W, W->rect(), "game-intro-revealed");
    // The padlock shows, drawn transparent and only in the strip left of the title and the
    // bubbles: nothing else of the picture's place changes.
    const Integer L = Form3->Image2->GetLeft(), T = Form3->Image2->GetTop();
    Integer Changed = 0, Covering = 0;
    for (Integer Y = T; Y < T + Form3->Image2->GetHeight(); ++Y)
        for (Integer X = L; X < L + Form3->Image2->GetWidth(); ++X)
            if (Before.pixel(X, Y) != After.pixel(X, Y)) {
                ++Changed;
                if (X >= L + 60) ++Covering;
            }
    EXPECT_GT(Changed, 800) << "the padlock shows";
    EXPECT_EQ(Covering, 0) << "the picture covers the title or the bubbles";
}

TEST_F(GameWindows, EveryProverbFitsWholeInItsLabels) {
    StartPlaying();
    Form1->Show();
    TLabel* Labels[3] = {Form1->Label[8], Form1->Label[7], Form1->Label[5]};
    for (unsigned I = 0; I < ProverbCount; ++I) {
        Form1->ShowProverb(Proverbs[I]);
        for (TLabel* L : Labels) {
            EXPECT_EQ(L->GetCaption(), Proverbs[I]);
            EXPECT_EQ(L->GetWidth(), 615) << "the labels keep their width";
            EXPECT_EQ(L->GetFont()->GetHeight(), Labels[0]->GetFont()->GetHeight())
                << "the three copies share one font";
            const TSize S = TextSize(L, Proverbs[I]);
            EXPECT_LE(S.cx, L->GetWidth()) << "proverb " << I << ": " << Proverbs[I];
            EXPECT_LE(S.cy, L->GetHeight()) << "proverb " << I;
        }
    }
    // Short ones keep the full size; the longest one is smaller but still readable.
    Form1->ShowProverb(Proverbs[95]);
    EXPECT_EQ(Labels[0]->GetFont()->GetHeight(), -35);
    Form1->ShowProverb(Proverbs[50]);
    EXPECT_LT(Labels[0]->GetFont()->GetHeight(), -16);
    EXPECT_GT(Labels[0]->GetFont()->GetHeight(), -35);
    EXPECT_EQ(Labels[2]->GetLeft(), 8);
    QWidget* W = Form1->Widget();
    SaveScreenPart(W, QRect(0, W->height() - 140, 700, 140), "game-long-proverb");
}

TEST_F(GameWindows, PanelSavedOnALargerScreenIsMovedOntoThisOneAndTheFileStays) {
    // The records panel saved at the right edge of a wider screen than the test's 1280 x 1024.
    TConfigRecord C{};
    C.ShowScores = 1;
    C.ScorePanelTop = 600;
    C.ScorePanelLeft = 1000;
    C.ClockPanelTop = 256;
    C.ClockPanelLeft = 209;
    WriteConfig(C);
    const std::vector<char> Before = ReadConfigBytes();
    StartPlaying();
    EXPECT_EQ(Form1->Panel2->GetLeft(), 1280 - 412);
    EXPECT_EQ(Form1->Panel2->GetTop(), 600);
    EXPECT_EQ(Form1->Panel1->GetLeft(), 209) << "a panel that fits stays where it was saved";
    // A confirmed end without dragging writes the places as they were read.
    Later([] { Key(Form4, VK_RETURN); });
    Form1->Close();
    const std::vector<char> After = ReadConfigBytes();
    ASSERT_EQ(After.size(), 184u);
    EXPECT_TRUE(std::equal(Before.begin() + 12, Before.begin() + 36, After.begin() + 12))
        << "the panel places in the file stay as they were";
}

} // namespace
