// The texts a player must read over the game's own art stand out from it: the records chart's
// title and axis texts, the help picture's text and the help window's links. Contrast is the
// ratio of relative luminances of the web content accessibility guidelines,
// (L1 + 0.05) / (L2 + 0.05); a text must reach 4.5 against the art under and around it, as
// the windows show it.
#include "chart/canvas/canvas/ZelFont.h"
#include "chart/core/Chart.h"
#include "chart/core/chart/ChartParts.h"
#include "chart/core/engine/Axis.h"
#include "chart/series/Series.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "platform/graphics/Colors.h"
#include "tests/game/WindowsFixture.h"

#include <QDir>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

namespace {

constexpr double ReadableContrast = 4.5;

double Linear(int Channel) {
    const double C = Channel / 255.0;
    return C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb P) {
    return 0.2126 * Linear(qRed(P)) + 0.7152 * Linear(qGreen(P)) + 0.0722 * Linear(qBlue(P));
}

double Contrast(QRgb A, QRgb B) {
    const double La = Luminance(A), Lb = Luminance(B);
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

QRgb Rgb(TColor Colour) {
    const TColor C = ColorToRGB(Colour);
    return qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
}

QImage Grab(QWidget* W) {
    return W->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A window as the test saw it, for a person to look at.
void SavePicture(const QImage& Image, const std::string& Name) {
    const char* Data = std::getenv("ZEL_TEST_DATA");
    QDir Dir(QString::fromLocal8Bit(Data && *Data ? Data : "/tmp/zel-test-data"));
    if (!Dir.mkpath(QStringLiteral("pictures"))) return;
    Image.save(Dir.filePath(QString::fromStdString("pictures/" + Name + ".png")), "PNG");
}

// How a text stands out from the art in its box: the contrast against the commonest colour
// there, and the contrast that all but the worst 3 % of those pixels reach (a line or a dot of
// the art may touch a text; a field of them must not).
struct TTextContrast {
    QRect Box;
    double Typical = 0, Worst = 0;
};

std::ostream& operator<<(std::ostream& Out, const TTextContrast& C) {
    char S[96];
    std::snprintf(S, sizeof S, "contrast typical %.2f, worst %.2f in the box %d,%d %dx%d",
                  C.Typical, C.Worst, C.Box.x(), C.Box.y(), C.Box.width(), C.Box.height());
    return Out << S;
}

// The contrast of Text against the pixels of Box that are no text.
TTextContrast Measure(const QImage& Window, const std::vector<bool>& IsText, QRect Box, QRgb Text) {
    std::map<QRgb, Integer> Counts;
    std::vector<double> Ratios;
    for (Integer Y = Box.top(); Y <= Box.bottom(); ++Y)
        for (Integer X = Box.left(); X <= Box.right(); ++X) {
            if (IsText[Y * Window.width() + X]) continue;
            const QRgb P = Window.pixel(X, Y);
            ++Counts[P];
            Ratios.push_back(Contrast(Text, P));
        }
    TTextContrast R;
    R.Box = Box;
    if (Ratios.empty()) return R;
    const QRgb Commonest = std::max_element(Counts.begin(), Counts.end(), [](auto& A, auto& B) {
                               return A.second < B.second;
                           })->first;
    R.Typical = Contrast(Text, Commonest);
    std::sort(Ratios.begin(), Ratios.end());
    R.Worst = Ratios[Ratios.size() * 3 / 100];
    return R;
}

// The boxes of the pieces of a text: runs of rows with text pixels, each cut where a run of
// at least Gap columns has none. A piece is a line, or a word of a line (an axis label, a
// player's name), and it is read against the art around it, not against art between pieces.
std::vector<QRect> TextPieces(const std::vector<bool>& IsText, Integer Width, const QRect& Box,
                              Integer Gap = 6) {
    std::vector<QRect> Pieces;
    const auto RowHas = [&](Integer Y) {
        for (Integer X = Box.left(); X <= Box.right(); ++X)
            if (IsText[Y * Width + X]) return true;
        return false;
    };
    for (Integer Y = Box.top(); Y <= Box.bottom();) {
        if (!RowHas(Y)) {
            ++Y;
            continue;
        }
        Integer Bottom = Y;
        while (Bottom + 1 <= Box.bottom() && RowHas(Bottom + 1)) ++Bottom;
        QRect Piece;
        Integer Empty = 0;
        for (Integer X = Box.left(); X <= Box.right(); ++X) {
            bool Column = false;
            for (Integer R = Y; R <= Bottom && !Column; ++R) Column = IsText[R * Width + X];
            if (!Column) {
                if (++Empty == Gap && !Piece.isEmpty()) {
                    Pieces.push_back(Piece);
                    Piece = QRect();
                }
                continue;
            }
            Empty = 0;
            for (Integer R = Y; R <= Bottom; ++R)
                if (IsText[R * Width + X]) Piece |= QRect(X, R, 1, 1);
        }
        if (!Piece.isEmpty()) Pieces.push_back(Piece);
        Y = Bottom + 1;
    }
    return Pieces;
}

// A text that the program draws over the art. Its pixels are found by drawing it in two probe
// colours (everything it draws with: fill, outline, shadow) and taking the pixels that
// differ; each of its pieces is measured in the piece's box grown by a pixel, where every
// other pixel is art around it (or under it, between the letters), and the worst piece is
// the text's figure. Recolour sets a probe colour, or the text's own colours again when given
// clNone.
TTextContrast MeasureDrawnText(QWidget* Window, const std::function<void(TColor)>& Recolour,
                               QRgb Text) {
    Recolour(RGB(250, 0, 250));
    const QImage A = Grab(Window);
    Recolour(RGB(0, 250, 0));
    const QImage B = Grab(Window);
    Recolour(clNone);
    const QImage Shown = Grab(Window);
    std::vector<bool> IsText(static_cast<size_t>(A.width()) * A.height());
    QRect Box;
    for (Integer Y = 0; Y < A.height(); ++Y)
        for (Integer X = 0; X < A.width(); ++X)
            if (A.pixel(X, Y) != B.pixel(X, Y)) {
                IsText[Y * A.width() + X] = true;
                Box |= QRect(X, Y, 1, 1);
            }
    if (Box.isEmpty()) return {};
    TTextContrast Worst;
    for (const QRect& Piece : TextPieces(IsText, A.width(), Box)) {
        const TTextContrast R =
            Measure(Shown, IsText, Piece.adjusted(-1, -1, 1, 1) & Shown.rect(), Text);
        if (Worst.Box.isEmpty() || R.Worst < Worst.Worst) Worst = R;
    }
    return Worst;
}

int Luma(QRgb P) {
    return (qRed(P) * 299 + qGreen(P) * 587 + qBlue(P) * 114) / 1000;
}

// The brightness that splits a histogram into two classes of least spread (Otsu's method):
// the letters and the art.
int SplitBrightness(const std::vector<Integer>& Histogram) {
    double Total = 0, Sum = 0;
    for (int I = 0; I < 256; ++I) {
        Total += Histogram[I];
        Sum += double(I) * Histogram[I];
    }
    double Below = 0, SumBelow = 0, Best = -1;
    int Split = 128;
    for (int T = 0; T < 255; ++T) {
        Below += Histogram[T];
        SumBelow += double(T) * Histogram[T];
        const double Above = Total - Below;
        if (Below == 0 || Above == 0) continue;
        const double D = SumBelow / Below - (Sum - SumBelow) / Above;
        if (Below * Above * D * D > Best) {
            Best = Below * Above * D * D;
            Split = T;
        }
    }
    return Split;
}

// Text that is part of the picture itself, in Area of Window. The letters are the smaller of
// the two brightness classes there, the text colour is their commonest colour, and the art is
// what lies more than 2 pixels from every letter (their soft edges are neither). Specks counts
// the pixels of light text's art that are clearly lighter than the art 4 pixels to each side:
// light dots among the letters, which read as punctuation.
struct TPictureText {
    TTextContrast Contrast;
    Integer Specks = 0;
};

TPictureText MeasurePictureText(const QImage& Window, const QRect& Area) {
    std::vector<Integer> Histogram(256);
    for (Integer Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (Integer X = Area.left(); X <= Area.right(); ++X)
            ++Histogram[Luma(Window.pixel(X, Y))];
    const int Split = SplitBrightness(Histogram);
    Integer Light = 0;
    for (int I = Split + 1; I < 256; ++I)
        Light += Histogram[I];
    const bool LightText = Light * 2 < Area.width() * Area.height();
    const Integer W = Window.width();
    std::vector<bool> IsLetter(static_cast<size_t>(W) * Window.height());
    std::map<QRgb, Integer> LetterColours;
    for (Integer Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (Integer X = Area.left(); X <= Area.right(); ++X)
            if ((Luma(Window.pixel(X, Y)) > Split) == LightText) {
                IsLetter[Y * W + X] = true;
                ++LetterColours[Window.pixel(X, Y)];
            }
    TPictureText R;
    if (LetterColours.empty()) return R;
    const QRgb Text =
        std::max_element(LetterColours.begin(), LetterColours.end(), [](auto& A, auto& B) {
            return A.second < B.second;
        })->first;
    std::vector<bool> NearLetter(IsLetter.size());
    for (Integer Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (Integer X = Area.left(); X <= Area.right(); ++X)
            for (Integer Dy = -2; Dy <= 2 && !NearLetter[Y * W + X]; ++Dy)
                for (Integer Dx = -2; Dx <= 2; ++Dx)
                    if (Area.contains(X + Dx, Y + Dy) && IsLetter[(Y + Dy) * W + X + Dx]) {
                        NearLetter[Y * W + X] = true;
                        break;
                    }
    R.Contrast = Measure(Window, NearLetter, Area, Text);
    if (!LightText) return R;
    for (Integer Y = Area.top() + 4; Y <= Area.bottom() - 4; ++Y)
        for (Integer X = Area.left() + 4; X <= Area.right() - 4; ++X) {
            if (NearLetter[Y * W + X]) continue;
            const int Around =
                std::max({Luma(Window.pixel(X - 4, Y)), Luma(Window.pixel(X + 4, Y)),
                          Luma(Window.pixel(X, Y - 4)), Luma(Window.pixel(X, Y + 4))});
            if (Luma(Window.pixel(X, Y)) > Around + 24) ++R.Specks;
        }
    return R;
}

// Records a figure in the test's report (the XML output), under an attribute-safe key.
void RecordFigure(const std::string& Name, const TTextContrast& C) {
    std::string Key = Name;
    for (char& Ch : Key)
        if (!std::isalnum(static_cast<unsigned char>(Ch))) Ch = '_';
    ::testing::Test::RecordProperty(Key, ::testing::PrintToString(C));
}

// A chart font's colours: the fill, and the outline's and the shadow's.
struct TFontColours {
    TZelFont* Font;
    TColor Fill, Outline, Shadow;
    explicit TFontColours(TZelFont* F)
        : Font(F), Fill(F->GetColor()), Outline(F->GetOutLine()->GetColor()),
          Shadow(F->GetShadow()->GetColor()) {}
    void Set(TColor C) const {
        Font->SetColor(C == clNone ? Fill : C);
        Font->GetOutLine()->SetColor(C == clNone ? Outline : C);
        Font->GetShadow()->SetColor(C == clNone ? Shadow : C);
    }
    // The colour that meets the art: the outline's when the letters have one.
    QRgb Edge() const { return Rgb(Font->GetOutLine()->GetVisible() ? Outline : Fill); }
};

// A control's plain font colour.
std::function<void(TColor)> Recolour(TFont* F) {
    const TColor Own = F->GetColor();
    return [F, Own](TColor C) { F->SetColor(C == clNone ? Own : C); };
}

// The records chart with records of the current difficulty whose best is GetParam() points:
// the left axis labels widen with the records, and the art behind them must serve every
// width a game reaches.
class RecordsChartTexts : public GameWindows, public ::testing::WithParamInterface<Integer> {
protected:
    void StartWithRecords() {
        TConfigRecord C{};
        C.ShowScores = 1;
        C.PictureOnLevelUp = 1;
        C.ShowClock = 1;
        C.ScorePanelTop = 100;
        C.ScorePanelLeft = 600;
        C.ClockPanelTop = 256;
        C.ClockPanelLeft = 209;
        const char* Nicks[6] = {"ANN", "BOB", "CAT", "DAN", "EVE", "FOX"};
        for (Integer I = 0; I < 6; ++I) {
            C.Records[0][I].Points = GetParam() / (I + 1);
            std::memcpy(C.Records[0][I].Nick, Nicks[I], 3);
        }
        WriteConfig(C);
        StartPlaying();
        Form1->Show();
    }
};

// The bars' values stand on boxes of their own and are left out. The record fanfare turns the
// chart between its flat view and a rotated one, which moves the plot: the texts stand out in
// both.
TEST_P(RecordsChartTexts, StandOutFromTheChartsPicture) {
    StartWithRecords();
    QWidget* Panel = Form1->Panel2->Widget();
    TChart* C = Form1->Chart1;
    const TFontColours Title(C->GetTitle()->GetFont());
    const TFontColours Labels(C->GetLeftAxis()->GetLabelsFont());
    const TFontColours AxisTitle(C->GetLeftAxis()->GetAxisTitle()->GetFont());
    const TFontColours Names(C->GetBottomAxis()->GetLabelsFont());
    const TFontColours NamesTitle(C->GetBottomAxis()->GetAxisTitle()->GetFont());
    TFont* ClearFont = Form1->SpeedButton3->GetFont();
    // In the rotated view the players' names and their title lie along the floor, between and
    // under the bars and over the foot of the axis board, where the flat view writes the axis'
    // lowest number: the art cannot serve both there, so they are measured in the flat view.
    const struct {
        const char* Name;
        std::function<void(TColor)> Recolour;
        QRgb Text;
        bool Rotated; // measured in the rotated view too
    } Cases[] = {
        {"title", [&](TColor X) { Title.Set(X); }, Title.Edge(), true},
        {"left axis labels", [&](TColor X) { Labels.Set(X); }, Labels.Edge(), true},
        {"left axis title", [&](TColor X) { AxisTitle.Set(X); }, AxisTitle.Edge(), true},
        {"players' names", [&](TColor X) { Names.Set(X); }, Names.Edge(), false},
        {"bottom axis title", [&](TColor X) { NamesTitle.Set(X); }, NamesTitle.Edge(), false},
        {"clear button", Recolour(ClearFont), Rgb(ClearFont->GetColor()), true},
    };
    TView3DOptions* View = C->GetView3DOptions();
    const bool Flat = View->GetOrthogonal();
    for (const bool Rotated : {false, true}) {
        View->SetOrthogonal(Rotated ? !Flat : Flat);
        const std::string ViewName = Rotated ? "rotated" : "flat";
        for (const auto& Case : Cases) {
            if (Rotated && !Case.Rotated) continue;
            const TTextContrast R = MeasureDrawnText(Panel, Case.Recolour, Case.Text);
            ASSERT_FALSE(R.Box.isEmpty()) << Case.Name << " shows, " << ViewName;
            EXPECT_GE(R.Worst, ReadableContrast) << Case.Name << ", " << ViewName << ": " << R;
            RecordFigure(std::string(Case.Name) + " " + ViewName, R);
        }
        SavePicture(Grab(Panel), "records-chart-" + std::to_string(GetParam()) + "-" + ViewName);
    }
    View->SetOrthogonal(Flat);
}

// Best records whose top axis label is as wide as the best (0 to 2,000,000) and one digit
// wider, where the axis rounds up (900 -> 1,000; 9,500 -> 11,000; 95,000 -> 110,000).
INSTANTIATE_TEST_SUITE_P(BestRecords, RecordsChartTexts,
                         ::testing::Values(0, 450, 900, 9500, 12500, 95000, 150000, 2000000));

// The main window's "?" and "X" buttons stand on the top right corner of the picture the
// window shows, from the start picture of each difficulty (GetParam()) on.
class StartPictureTexts : public GameWindows, public ::testing::WithParamInterface<SmallInt> {};

TEST_P(StartPictureTexts, ButtonsStandOutFromThePicture) {
    for (const char* Folder : {"pic", "pic1", "pic2"})
        std::filesystem::create_symlink(std::filesystem::path(ZEL_MEDIA_DIR) / Folder, Folder);
    TConfigRecord C{};
    C.Difficulty = GetParam();
    WriteConfig(C);
    Start();
    Form3->Close();
    Form1->Show();
    ASSERT_EQ(Form1->Image[1]->GetPicture()->GetWidth(), 1162) << "the start picture";
    QWidget* W = Form1->Widget();
    for (TSpeedButton* B : {Form1->SpeedButton5, Form1->SpeedButton4}) {
        TFont* F = B->GetFont();
        const TTextContrast R = MeasureDrawnText(W, Recolour(F), Rgb(F->GetColor()));
        ASSERT_FALSE(R.Box.isEmpty()) << B->GetCaption() << " shows";
        EXPECT_GE(R.Worst, ReadableContrast) << B->GetCaption() << ": " << R;
        RecordFigure(B->GetCaption() + " button", R);
    }
    SavePicture(Grab(W), "start-picture-" + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Difficulties, StartPictureTexts, ::testing::Values(0, 1, 2));

TEST_F(GameWindows, HelpTextsStandOutFromTheHelpPicture) {
    Start();
    Form7->Show();
    QWidget* W = Form7->Widget();
    TLabel* Web = Form7->Label1;
    // Drawn by the window over the picture: the links and the close button.
    const struct {
        TControl* Control;
        TFont* Font;
    } Drawn[] = {{Web, Web->GetFont()},
                 {Form7->Label2, Form7->Label2->GetFont()},
                 {Form7->SpeedButton4, Form7->SpeedButton4->GetFont()}};
    for (const auto& D : Drawn) {
        const TTextContrast R = MeasureDrawnText(W, Recolour(D.Font), Rgb(D.Font->GetColor()));
        ASSERT_FALSE(R.Box.isEmpty()) << D.Control->GetName() << " shows";
        EXPECT_GE(R.Worst, ReadableContrast) << D.Control->GetName() << ": " << R;
        RecordFigure(D.Control->GetName(), R);
    }
    // Part of the picture: the help text in the column from the links' left edge to the OK
    // button's, above the links, and the words just above the links.
    const QImage Window = Grab(W);
    SavePicture(Window, "help-window");
    const struct {
        const char* Name;
        QRect Area;
    } Painted[] = {
        {"help text", QRect(Web->GetLeft(), 10, Form7->SpeedButton2->GetLeft() - Web->GetLeft(),
                            Web->GetTop() - 40)},
        {"words before the links", QRect(Web->GetLeft(), Web->GetTop() - 28, Web->GetWidth(), 24)},
    };
    for (const auto& P : Painted) {
        const TPictureText T = MeasurePictureText(Window, P.Area);
        EXPECT_GE(T.Contrast.Worst, ReadableContrast) << P.Name << ": " << T.Contrast;
        EXPECT_EQ(T.Specks, 0) << P.Name << ": light specks of the art among the letters";
        RecordFigure(P.Name, T.Contrast);
    }
}

} // namespace
