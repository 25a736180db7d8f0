// Caption drawing of labels, panels and speed buttons.
#include "platform/forms/private/CaptionText.h"

namespace {
// One display line. Accel indexes the underlined character in Text, after the marks have been
// removed.
struct TLine {
    String Text;   // without accelerator marks
    Integer Accel; // index of the underlined character in Text, or -1
};

// Splits the caption into display lines, removing accelerator marks.
std::vector<TLine> SplitLines(TCanvas* C, const String& Caption, const TCaptionLayout& L,
                              Integer Width) {
    std::vector<TLine> Lines;
    TLine Cur{"", -1};
    // Only the first single '&' sets the accelerator. Later ones are dropped, but the character
    // after each is kept.
    bool AccelTaken = false;
    // Flush pushes the line even when it is empty, so blank lines still count toward the height.
    auto Flush = [&] {
        Lines.push_back(Cur);
        Cur = TLine{"", -1};
    };
    for (size_t I = 0; I < Caption.size(); ++I) {
        char Ch = Caption[I];
        if (Ch == '\r') {
            // CR LF counts as one break, and a lone CR or LF is a break too.
            if (I + 1 < Caption.size() && Caption[I + 1] == '\n') ++I;
            Flush();
            continue;
        }
        if (Ch == '\n') {
            Flush();
            continue;
        }
        // "&&" yields a literal '&', and a trailing '&' is kept as text. For example, "&&A&b"
        // gives Text "&Ab" with Accel 2.
        if (L.ShowAccelChar && Ch == '&' && I + 1 < Caption.size()) {
            Ch = Caption[++I];
            if (Ch != '&' && !AccelTaken) {
                Cur.Accel = Integer(Cur.Text.size());
                AccelTaken = true;
            }
        }
        Cur.Text.push_back(Ch);
    }
    Flush();
    // Without WordWrap, or with no positive width, the lines are returned exactly as split.
    if (!L.WordWrap || Width <= 0) return Lines;
    // Wrap at spaces: a word that does not fit starts a new line.
    std::vector<TLine> Wrapped;
    for (const TLine& Line : Lines) {
        size_t Start = 0;
        while (Start < Line.Text.size()) {
            size_t End = Line.Text.size();
            if (C->TextWidth(Line.Text.substr(Start)) > Width) {
                size_t Fit = Start;
                // Every space and the line end is a possible break, and Fit keeps the last break
                // whose prefix fits. The first break is taken even if it is too wide, so a word
                // wider than Width stays whole on its own line.
                for (size_t P = Start; P <= Line.Text.size(); ++P) {
                    if (P == Line.Text.size() || Line.Text[P] == ' ') {
                        if (C->TextWidth(Line.Text.substr(Start, P - Start)) > Width && Fit > Start)
                            break;
                        Fit = P;
                    }
                }
                // With no break past Start, the rest of the line is taken whole.
                End = Fit > Start ? Fit : Line.Text.size();
            }
            TLine Part{Line.Text.substr(Start, End - Start), -1};
            // The accelerator stays only in the part that holds it, rebased to that part. An Accel
            // of 7 in a part starting at 5 becomes 2.
            if (Line.Accel >= Integer(Start) && Line.Accel < Integer(End))
                Part.Accel = Line.Accel - Integer(Start);
            Wrapped.push_back(Part);
            Start = End;
            // Spaces at a wrap point are dropped so that the next part starts with a word.
            while (Start < Line.Text.size() && Line.Text[Start] == ' ')
                ++Start;
        }
        // An empty line gives no parts in the loop above, so it is pushed as it is to keep blank
        // lines.
        if (Line.Text.empty()) Wrapped.push_back(Line);
    }
    return Wrapped;
}
} // namespace

TSize MeasureCaption(TCanvas* C, const String& Caption, const TCaptionLayout& L, Integer Width) {
    const auto Lines = SplitLines(C, Caption, L, Width);
    // The line height is that of "Wg", which has both an ascender and a descender. An empty
    // caption still counts as one line.
    const Integer LineH = C->TextHeight("Wg");
    TSize S;
    for (const TLine& Line : Lines)
        S.cx = std::max(S.cx, C->TextWidth(Line.Text));
    S.cy = LineH * Integer(Lines.size());
    return S;
}

void DrawCaption(TCanvas* C, const TRect& R, const String& Caption, const TCaptionLayout& L) {
    const auto Lines = SplitLines(C, Caption, L, R.Width());
    const Integer LineH = C->TextHeight("Wg");
    const Integer Total = LineH * Integer(Lines.size());
    Integer Y = R.Top;
    // Centring example: Top 10, height 40 and two lines of 13 give Total 26, so Y = 10 + 7 = 17.
    if (L.VAlign == cvCenter) Y = R.Top + (R.Height() - Total) / 2;
    if (L.VAlign == cvBottom) Y = R.Bottom - Total;
    // A clear brush draws the text without filling its background.
    C->GetBrush()->SetStyle(bsClear);
    TEXTMETRIC TM;
    GetTextMetrics(C->GetHandle(), &TM);
    const HDC DC = C->GetHandle();
    // The clip is ANDed with the current one after SaveDC, so RestoreDC undoes it. The region can
    // be deleted at once because selecting it copies it into the DC.
    HRGN Clip = CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom);
    const Integer Saved = SaveDC(DC);
    ExtSelectClipRgn(DC, Clip, RGN_AND);
    DeleteObject(Clip);
    for (const TLine& Line : Lines) {
        const Integer W = C->TextWidth(Line.Text);
        Integer X = R.Left;
        if (L.Alignment == taCenter) X = R.Left + (R.Width() - W) / 2;
        // Text wider than R gets an X left of R.Left and is cut off by the clip.
        if (L.Alignment == taRightJustify) X = R.Right - W;
        C->TextOut(X, Y, Line.Text);
        if (Line.Accel >= 0) {
            // The underline runs from the width of the prefix to the width of the prefix plus one
            // character, so it follows proportional widths.
            const Integer X0 = X + C->TextWidth(Line.Text.substr(0, size_t(Line.Accel)));
            const Integer X1 = X + C->TextWidth(Line.Text.substr(0, size_t(Line.Accel) + 1));
            const Integer UY = Y + TM.tmAscent + 1;
            TPen* P = C->GetPen();
            const TColor Old = P->GetColor();
            // The pen takes the font colour so the underline matches the text, and its own colour
            // is restored afterwards.
            P->SetColor(C->GetFont()->GetColor());
            C->MoveTo(X0, UY);
            C->LineTo(X1, UY);
            P->SetColor(Old);
        }
        Y += LineH;
    }
    RestoreDC(DC, Saved);
}

// Draws the caption embossed: a highlight copy one pixel down and to the right, then a shadow copy
// in place on top of it. The font colour is restored at the end.
void DrawDisabledCaption(TCanvas* C, const TRect& R, const String& Caption,
                         const TCaptionLayout& L) {
    TFont* F = C->GetFont();
    const TColor Old = F->GetColor();
    TRect Shifted = R;
    OffsetRect(Shifted, 1, 1);
    F->SetColor(clBtnHighlight);
    DrawCaption(C, Shifted, Caption, L);
    F->SetColor(clBtnShadow);
    DrawCaption(C, R, Caption, L);
    F->SetColor(Old);
}

// Draws Width nested bevels, with the top-left edges in TopColor and the bottom-right edges in
// BottomColor. R is left as the inner rectangle, so R(0,0,10,10) with Width 1 draws on columns and
// rows 0 and 9 and returns (1,1,9,9).
void Frame3D(TCanvas* C, TRect& R, TColor TopColor, TColor BottomColor, Integer Width) {
    TPen* P = C->GetPen();
    P->SetWidth(1);
    P->SetStyle(psSolid);
    --R.Bottom;
    --R.Right;
    while (Width-- > 0) {
        P->SetColor(TopColor);
        C->Polyline({Point(R.Left, R.Bottom), Point(R.Left, R.Top), Point(R.Right, R.Top)});
        P->SetColor(BottomColor);
        // Polyline leaves out its last point, so ending at Left - 1 makes the bottom line reach
        // column Left.
        C->Polyline({Point(R.Right, R.Top), Point(R.Right, R.Bottom), Point(R.Left - 1, R.Bottom)});
        InflateRect(R, -1, -1);
    }
    ++R.Bottom;
    ++R.Right;
}

// A canvas on the screen DC, for measuring text without any control.
TMeasureCanvas::TMeasureCanvas() : FCanvas(std::make_unique<TCanvas>()), FDC(GetDC(nullptr)) {
    FCanvas->SetHandle(FDC);
}

TMeasureCanvas::~TMeasureCanvas() {
    // The canvas lets go of the handle before the DC is released, so it never holds a released DC.
    FCanvas->SetHandle(nullptr);
    ReleaseDC(nullptr, FDC);
}
