// HTML-styled text: one pass over the text cuts it into tags and runs of plain text; each tag
// changes the drawing state, each run is drawn with the canvas font at a moving cursor.
// Fonts changed by tags are saved as font tags on a stack and restored from it.
#include "chart/canvas/Zelhtml.h"

#include "chart/canvas/canvas/Canvas.h"
#include "platform/classes/Lists.h"
#include "platform/classes/Streams.h"
#include "platform/classes/Units.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

#include <algorithm>
#include <memory>

TGraphicFileExtension GraphicFileExtension = nullptr;
TGraphicDownload GraphicDownload = nullptr;

namespace {

// The style tags opened by <B>, <I>, <U>, <STRIKE> ... and the saved fonts. They live from
// unit start-up to shut-down and are shared by every call.
TStringList* TagStack = nullptr;
TStringList* FontStack = nullptr;

void EnsureStacks() {
    if (!TagStack) TagStack = new TStringList;
    if (!FontStack) FontStack = new TStringList;
}

// Sizes from the text are kept within what can be drawn, so that no sum overflows.
constexpr Int64 MaxHtmlFontSize = 1000;
constexpr Int64 MaxHtmlCoord = 32767;

Integer ClampCoord(Int64 V) {
    return static_cast<Integer>(std::clamp(V, -MaxHtmlCoord, MaxHtmlCoord));
}

Integer HtmlPictureSize(const String& Value) { return ClampCoord(StrToInt64(Value)); }

bool StartsWith(const String& S, const char* Prefix) {
    return S.rfind(Prefix, 0) == 0;
}

String ReplaceAll(String S, const String& From, const String& To) {
    for (size_t P = S.find(From); P != String::npos; P = S.find(From, P + To.size()))
        S.replace(P, From.size(), To);
    return S;
}

String Unquote(String S) {
    S = Trim(S);
    if (!S.empty() && S.front() == '"') S.erase(0, 1);
    if (!S.empty() && S.back() == '"') S.pop_back();
    return S;
}

struct TAttribute {
    String Name;  // upper case
    String Value; // trimmed and unquoted
};

// Splits "NAME=value NAME2=value 2" at the "=" signs: a value runs to the last space before
// the next "=". When no space separates a value from the next "=", the split has no
// defined place: the value takes the rest of the text and the scan ends there.
TArray<TAttribute> ParseAttributes(const String& S) {
    TArray<size_t> Eq;
    for (size_t i = 0; i < S.size(); ++i)
        if (S[i] == '=') Eq.push_back(i);
    TArray<TAttribute> Result;
    size_t NameStart = 0;
    for (size_t i = 0; i < Eq.size(); ++i) {
        TAttribute A;
        A.Name = UpperCase(Trim(S.substr(NameStart, Eq[i] - NameStart)));
        const size_t ValueStart = Eq[i] + 1;
        size_t ValueEnd = S.size();
        bool Last = i + 1 == Eq.size();
        if (!Last) {
            const size_t Space = S.rfind(' ', Eq[i + 1]);
            if (Space != String::npos && Space >= ValueStart) {
                ValueEnd = Space;
            } else {
                Last = true;
            }
        }
        A.Value = Unquote(S.substr(ValueStart, ValueEnd - ValueStart));
        Result.push_back(A);
        if (Last) break;
        NameStart = ValueEnd;
    }
    return Result;
}

TColor HtmlColor(const String& Text) {
    const String V = UpperCase(Trim(Text));
    if (V == "BLACK") return 0x000000;
    if (V == "RED") return 0x0000FF;
    if (V == "BLUE") return 0xFF0000;
    if (V == "YELLOW") return 0x00FFFF;
    if (V == "WHITE") return 0xFFFFFF;
    if (V == "GREEN") return 0x008000;
    if (V == "LIME") return 0x00FF00;
    if (!V.empty() && V[0] == '#') {
        // #RRGGBB; a short or bad value raises the conversion error of its pair.
        auto Pair = [&V](size_t At) {
            const String P = At < V.size() ? V.substr(At, 2) : String();
            if (P.size() != 2) throw EConvertError("'" + V + "' is not a valid colour value");
            return StrToInt("$" + P);
        };
        return static_cast<TColor>(RGB(static_cast<Byte>(Pair(1)), static_cast<Byte>(Pair(3)),
                                       static_cast<Byte>(Pair(5))));
    }
    return StringToColor(V);
}

// Drawing or measuring pass over one text.
class THtmlPass {
public:
    THtmlPass(TZelCanvas* ACanvas, Integer AX, Integer AY, bool ADraw)
        : Canvas(ACanvas), X(AX), Y(AY), StartX(AX), Draw(ADraw) {
        LineHeight = Canvas->GetFontHeight();
    }

    void Run(String Text) {
        while (!Text.empty())
            Handle(NextToken(Text));
    }

    TSize Extent;

private:
    static String NextToken(String& Text) {
        const size_t Open = Text.find('<');
        String Token;
        if (Open == String::npos) {
            Token.swap(Text);
        } else if (Open == 0) {
            const String Rest = Text.substr(1);
            const size_t Close = Rest.find('>');
            if (Close == String::npos) throw HtmlParserException("Missing > at " + Rest);
            Token = "<" + Rest.substr(0, Close + 1);
            Text = Rest.substr(Close + 1);
        } else {
            Token = Text.substr(0, Open);
            Text.erase(0, Open);
        }
        return Token;
    }

    Integer FontHeight() { return Canvas->GetFontHeight(); }
    TFont* Font() { return Canvas->Font; }

    void AddStyle(TFontStyle S) {
        if (Font()) Font()->SetStyle(Font()->GetStyle() + S);
    }
    void RemoveStyle(TFontStyle S) {
        if (Font()) Font()->SetStyle(Font()->GetStyle() - S);
    }
    // Sizes that tags make stay at 1 point or more: a size of 0 or below would give the
    // platform's default or a cell height in pixels, a bigger font than the one made smaller.
    void SetSize(Integer Size) {
        if (Font()) Font()->SetSize(static_cast<Integer>(std::clamp<Int64>(Size, 1, MaxHtmlFontSize)));
    }
    Integer Size() { return Font() ? Font()->GetSize() : 0; }

    void SaveFont() {
        EnsureStacks();
        TFont* F = Font();
        if (!F) return;
        String Words;
        const TFontStyles St = F->GetStyle();
        const std::pair<TFontStyle, const char*> Names[] = {{fsBold, "BOLD"},
                                                            {fsItalic, "ITALIC"},
                                                            {fsUnderline, "UNDERLINE"},
                                                            {fsStrikeOut, "STRIKE"}};
        for (const auto& [Style, Name] : Names)
            if (St.Contains(Style)) Words += (Words.empty() ? "" : ", ") + String(Name);
        if (Words.empty()) Words = "NORMAL";
        FontStack->Add("<FONT size=" + IntToStr(F->GetSize()) + " name=" + F->GetName() +
                       " color=" + IntToStr(F->GetColor()) + " weight=" + Words + ">");
        PushedFont = true;
    }

    void RestoreFont() {
        EnsureStacks();
        if (FontStack->Count() == 0) return;
        const String Saved = FontStack->Get(FontStack->Count() - 1);
        FontStack->Delete(FontStack->Count() - 1);
        ApplyFontTag(Saved);
    }

    void ApplyFontTag(const String& Tag) {
        TFont* F = Font();
        if (!F || Tag.size() < 7) return;
        const String Body = Tag.substr(6, Tag.size() - 7);
        for (const TAttribute& A : ParseAttributes(Body)) {
            if (A.Name == "NAME" || A.Name == "FAMILY") {
                F->SetName(A.Value);
            } else if (A.Name == "SIZE") {
                // Summed in 64 bits and kept to sizes a font can be drawn with.
                Int64 Size = StrToInt64(A.Value);
                if (!A.Value.empty() && (A.Value[0] == '+' || A.Value[0] == '-'))
                    Size += F->GetSize();
                F->SetSize(static_cast<Integer>(std::clamp<Int64>(Size, 1, MaxHtmlFontSize)));
            } else if (A.Name == "COLOR") {
                F->SetColor(HtmlColor(A.Value));
            } else if (A.Name == "WEIGHT") {
                const String V = UpperCase(A.Value);
                TFontStyles Style;
                size_t From = 0;
                for (;;) {
                    const size_t Sep = V.find(", ", From);
                    const String W =
                        V.substr(From, Sep == String::npos ? String::npos : Sep - From);
                    if (W == "BOLD")
                        Style += fsBold;
                    else if (W == "ITALIC")
                        Style += fsItalic;
                    else if (W == "UNDERLINE")
                        Style += fsUnderline;
                    else if (W == "STRIKE")
                        Style += fsStrikeOut;
                    else if (W != "NORMAL")
                        throw Exception("Unknown field in FONT WEIGHT=" + V);
                    if (Sep == String::npos) break;
                    From = Sep + 2;
                }
                F->SetStyle(Style);
            } else {
                throw Exception("Unknown field in FONT: " + A.Name);
            }
        }
    }

    void NewLine() {
        Y += FontHeight();
        X = StartX;
        LineHeight = 0;
    }

    void Handle(String Token) {
        PushedFont = false;
        if (StartsWith(Token, "\r\n")) {
            NewLine();
            Token.erase(0, 2);
            if (Token.empty()) return;
        }
        const String U = UpperCase(Token);
        if (U == "<BR>" || U == "<P>") {
            X = StartX;
            LineHeight = 0;
            const Integer H = FontHeight();
            Y += H;
            Extent.cy += H + 2;
        } else if (U == "<BIG>") {
            SaveFont();
            SetSize(Size() + 2);
        } else if (U == "<SMALL>") {
            SaveFont();
            SetSize(Size() - 2);
        } else if (U == "</SUB>" || U == "</SUPER>") {
            RestoreFont();
            EndShift();
        } else if (U == "<SUB>") {
            SaveFont();
            SetSize(Size() / 2);
            BeginShift(FontHeight());
        } else if (U == "<SUPER>") {
            SaveFont();
            SetSize(Size() / 2);
            BeginShift(-(FontHeight() / 2));
        } else if (U.size() == 4 && StartsWith(U, "<H") && U[2] >= '1' && U[2] <= '6' &&
                   U[3] == '>') {
            static const Integer Sizes[] = {48, 36, 24, 18, 12, 8};
            SaveFont();
            SetSize(Sizes[U[2] - '1']);
        } else if (U == "<PRE>") {
            SaveFont();
            ApplyFontTag("<FONT NAME=\"COURIER NEW\">");
        } else if (U == "<CENTER>") {
            Centred = true;
        } else if (U == "<B>" || U == "<BOLD>" || U == "<STRONG>") {
            AddStyle(fsBold);
            PushTag(U);
        } else if (U == "<I>") {
            AddStyle(fsItalic);
            PushTag(U);
        } else if (U == "<U>") {
            AddStyle(fsUnderline);
            PushTag(U);
        } else if (U == "<STRIKE>") {
            AddStyle(fsStrikeOut);
            PushTag(U);
        } else if (StartsWith(U, "<IMG ")) {
            Picture(Token);
        } else if (U == "</B>" || U == "</BOLD>" || U == "</STRONG>") {
            RemoveStyle(fsBold);
        } else if (U == "</I>") {
            RemoveStyle(fsItalic);
        } else if (U == "</U>") {
            RemoveStyle(fsUnderline);
        } else if (U == "</STRIKE>") {
            RemoveStyle(fsStrikeOut);
        } else if (StartsWith(U, "</FONT") || U == "</PRE>" || IsSizeCloser(U)) {
            RestoreFont();
        } else if (U == "</CENTER>") {
            Centred = false;
        } else if (StartsWith(U, "<FONT ")) {
            SaveFont();
            ApplyFontTag(U);
        } else if (U == "</>") {
            CloseLast();
        } else if (U == "<HR>") {
            // A rule after text on the same line goes below that text, on a line of its own.
            if (X != StartX) NewLine();
            X = StartX;
            if (Canvas->Pen) {
                Canvas->Pen->SetStyle(psSolid);
                Canvas->Pen->SetWidth(1);
                Canvas->Pen->SetColor(0x808080);
            }
            Canvas->DoHorizLine(X, X + 100, Y);
            Y += FontHeight();
        } else {
            TextRun(Token);
            return;
        }
        PreviousPushedFont = PushedFont;
    }

    // The closing tags of <BIG>, <SMALL> and the headings give back the font those saved,
    // as </FONT> does, instead of showing as text.
    static bool IsSizeCloser(const String& U) {
        if (U == "</BIG>" || U == "</SMALL>") return true;
        return U.size() == 5 && StartsWith(U, "</H") && U[3] >= '1' && U[3] <= '6' && U[4] == '>';
    }

    // <SUB> lowers the cursor by the height of its smaller font and <SUPER> raises it by
    // half that; the closing tag takes back exactly that move, so the text after it goes
    // on on the same line. A closing tag with nothing open leaves the cursor.
    void BeginShift(Integer DY) {
        Y += DY;
        Shifts.push_back(DY);
    }
    void EndShift() {
        if (Shifts.empty()) return;
        Y -= Shifts.back();
        Shifts.pop_back();
    }

    void PushTag(const String& Tag) {
        EnsureStacks();
        TagStack->Add(Tag);
    }

    // "</>" closes the font of the last tag when it saved one, otherwise the last style tag.
    // With nothing open it does nothing.
    void CloseLast() {
        if (PreviousPushedFont) {
            RestoreFont();
            return;
        }
        EnsureStacks();
        if (TagStack->Count() == 0) return;
        const String Last = TagStack->Get(TagStack->Count() - 1);
        TagStack->Delete(TagStack->Count() - 1);
        Handle("</" + Last.substr(1));
    }

    void TextRun(String Run) {
        Run = ReplaceAll(Run, "&lt;", "<");
        Run = ReplaceAll(Run, "&gt;", ">");
        Run = ReplaceAll(Run, "&amp;", "&");
        Run = ReplaceAll(Run, "&quot;", "\"");
        bool LineEnd = false;
        if (Run.size() >= 2 && Run.compare(Run.size() - 2, 2, "\r\n") == 0) {
            Run.resize(Run.size() - 2);
            LineEnd = true;
        }
        if (!Run.empty()) {
            const Integer W = Canvas->TextWidth(Run);
            const Integer H = Canvas->TextHeight(Run);
            if (Centred) X = (Canvas->Bounds.Left + Canvas->Bounds.Right) / 2 - W / 2;
            // A run lower than the line sits at the line's foot. Only the run moves: the
            // cursor stays, so the following runs, and the raise of <SUPER> and the drop of
            // <SUB> with their closing tags, keep their places on the line.
            Integer RunY = Y;
            if (LineHeight == 0)
                LineHeight = FontHeight();
            else if (H < LineHeight)
                RunY += LineHeight - H - 1;
            if (Draw) Canvas->TextOut(X, RunY, Run);
            X += W;
            Extent.cx = std::max(Extent.cx, X);
            LineHeight = std::max(LineHeight, H);
            Extent.cy = std::max(Extent.cy, LineHeight);
        }
        if (LineEnd) {
            LineHeight = 0;
            X = StartX;
        }
    }

    void Picture(const String& Token) {
        String Body = Token.substr(5);
        if (StartsWith(Body, "\r\n")) Body.erase(0, 2);
        if (!Body.empty() && Body.back() == '>') Body.pop_back();
        Integer W = 0, H = 0;
        String Source;
        bool HasSource = false;
        for (const TAttribute& A : ParseAttributes(Body)) {
            if (A.Name == "WIDTH")
                W = HtmlPictureSize(A.Value);
            else if (A.Name == "HEIGHT")
                H = HtmlPictureSize(A.Value);
            else if (A.Name == "SRC") {
                Source = A.Value;
                HasSource = true;
            }
        }
        if (!HasSource) return;
        Source = Unquote(Source);
        const size_t Dot = Source.rfind('.');
        const String Ext = UpperCase(Dot == String::npos ? String() : Source.substr(Dot));
        std::unique_ptr<TGraphic> Graphic(GraphicFileExtension ? GraphicFileExtension(Ext)
                                                               : nullptr);
        std::unique_ptr<TMemoryStream> Stream;
        if (Graphic && GraphicDownload) {
            Stream = std::make_unique<TMemoryStream>();
            if (GraphicDownload(Source, Stream.get()) != 0 || Stream->GetSize() == 0)
                Stream.reset();
        }
        if (!Stream) {
            // A picture that cannot be loaded shows as a red-crossed box; measuring draws
            // nothing.
            if (!Draw) return;
            if (W == 0) W = 40;
            if (H == 0) H = 40;
            if (Canvas->Pen) {
                Canvas->Pen->SetStyle(psSolid);
                Canvas->Pen->SetColor(0x0000FF);
                Canvas->Pen->SetWidth(1);
            }
            if (Canvas->Brush) {
                Canvas->Brush->SetStyle(bsSolid);
                Canvas->Brush->SetColor(clWhite);
            }
            Canvas->Rectangle(X, Y, X + W, Y + H);
            Canvas->Line(X, Y, X + W - 1, Y + H - 1);
            Canvas->Line(X, Y + H - 1, X + W - 1, Y);
            return;
        }
        Stream->SetPosition(0);
        Graphic->LoadFromStream(Stream.get());
        if (W == 0) W = Graphic->GetWidth();
        if (H == 0) H = Graphic->GetHeight();
        if (Draw) {
            if (Graphic->GetWidth() == W && Graphic->GetHeight() == H)
                Canvas->Draw(X, Y, Graphic.get());
            else if (X > 0 && Y > 0)
                Canvas->StretchDraw(Centred ? TRect{X - W / 2, Y, X + W / 2, Y + H}
                                            : TRect{X, Y, X + W, Y + H},
                                    Graphic.get());
        }
        X = ClampCoord(Int64(X) + W);
        Y = ClampCoord(Int64(Y) + H - 10);
        LineHeight = H;
        Extent.cx = std::max(Extent.cx, W);
        Extent.cy = std::max(Extent.cy, H);
    }

    TZelCanvas* Canvas;
    Integer X, Y, StartX;
    Integer LineHeight = 0;
    bool Centred = false;
    bool PushedFont = false;
    bool PreviousPushedFont = false;
    bool Draw;
    TArray<Integer> Shifts; // moves of the open <SUB> and <SUPER> tags
};

} // namespace

void HtmlTextOut(TZelCanvas* ACanvas, Integer X, Integer Y, const String& Text) {
    if (!ACanvas) return;
    THtmlPass Pass(ACanvas, X, Y, true);
    Pass.Run(Text);
}

TSize HtmlTextExtent(TZelCanvas* ACanvas, const String& Text) {
    if (!ACanvas) return {};
    THtmlPass Pass(ACanvas, 0, 0, false);
    Pass.Run(Text);
    return Pass.Extent;
}

Integer HtmlMultiLineTextHeight(TZelCanvas* ACanvas, const String& Text, Integer& NumLines) {
    NumLines = 0;
    Integer Height = 0;
    String Rest = Text;
    for (size_t CR = Rest.find('\r'); CR != String::npos; CR = Rest.find('\r')) {
        Height += HtmlTextExtent(ACanvas, Rest.substr(0, CR)).cy;
        ++NumLines;
        Rest.erase(0, CR + 1);
    }
    if (!Rest.empty()) {
        Height += HtmlTextExtent(ACanvas, Rest).cy;
        ++NumLines;
    }
    return Height;
}

void Zelhtml_Initialize() {
    EnsureStacks();
}

void Zelhtml_Finalize() {
    delete TagStack;
    TagStack = nullptr;
    delete FontStack;
    FontStack = nullptr;
}

void RegisterZelhtmlUnit() {
    RegisterUnit("Zelhtml", Zelhtml_Initialize, Zelhtml_Finalize);
}
