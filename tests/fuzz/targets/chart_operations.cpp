// Two or three charts on a window, as the game's windows hold them, and series of every
// gallery class driven through what a program does with them in any order: made, added,
// moved between the charts or to none, removed, emptied out of a chart in every way the
// chart offers, freed before or after their chart, filled and cleared, their parts touched,
// fed by one another, copied, changed to another class, put on custom axes, named by
// legends, groups and tools of their own chart or of another one, freed or moved by event
// handlers, and the charts drawn, clicked, zoomed, scrolled, paged and written as a layout
// in between. A second window with a chart of its own takes series fed across the windows,
// is written, freed and read again later; a third window joins them, with lists of sources
// taken from all three, and the windows are read again in every order, the caller saving,
// changing and copying series whose links wait in between; a chart made without an owner is
// placed on a window; series and charts are given names their window already has; palette
// series change their palette style and levels; series are assigned from the series they
// feed; and layouts are read as a person writes them (without the view lines, or naming a
// source of another window by its qualified name, as earlier versions wrote it). A window is
// fed by up to twelve other windows, owns a window, has a chart placed on another window by code
// or freed while it stays open, and is read again and linked to by code at once. Whatever is left
// is freed at the end of each input: nothing may read freed memory, and nothing made may outlive
// the input.
//
// Oracles besides the sanitizers:
// - every layout written is read back into a new window and written again, and the two
//   texts must be equal (a layout that does not read is a fault); a series fed by a series
//   of another open window is fed by it again in the read-back window;
// - an operation may raise only the errors its calls document (the table in
//   DocumentedErrors); anything else stops the input as a fault; an Assign or a change of
//   class that is refused leaves the series as it was;
// - a layout without view lines shows a pie's view on a chart with an active pie and the
//   default view elsewhere; a qualified source name is resolved only in the window it names;
// - every chart, series, function and tool made is freed by the end of the input;
// - in the programs with the window operations (52 and up): after each read of a window's
//   layout, each series written in it has the sources it had (by window name and name) and,
//   where its points come from stored points, as many points as before; a call or a read
//   that is refused leaves the windows' layouts as they were; a write refused with
//   EWriteError "Cannot write ..." is documented only while names are alike across the
//   windows (two windows of one name, or a component of a window named like another);
// - sources are compared as lists, in their order: a source that a layout cannot name (one
//   that no window's layout writes) is left out and the others keep their places; a link
//   that waits for a window not open yet is written as it was read, and is in its place once
//   that window is read from its layout, whatever the order the windows open in (a window
//   made by code under that name leaves it waiting, while a layout naming it that is read
//   meanwhile finds the window open and is linked at once);
// - in the programs with the later operations (58 and up): a window or a chart freed while
//   other windows stay open leaves each series that does not go with it with the sources the
//   rule gives, in their places: a source freed with the window whose layout writes it waits
//   for that window, by the name that layout writes; one freed while that window stays open
//   goes alone (the link is dropped and nothing waits), and when it is the first of its list
//   the whole list goes; read again, the window gives each waiting link its place.
//
// The input is a byte program: the first byte chooses two or three charts (bit 0) and their
// 3D switch (bit 1); with bit 7 set the program also has operations 47 and up (then bit 6
// frees the second window after the first at the end), and with bits 7 and 5 set also the
// window operations 52 and up (then bit 4 makes the first window owned by the Application,
// bit 3 the second and the third one, as the program makes its windows; else nothing owns
// them), and with bits 7, 5 and 2 set also the operations of three windows 55 and up. A first
// byte 0x7C to 0x7F (bit 7 clear, bits 6 to 2 set: bits that programs of the first operations
// never read) opens a program that also has the operations 58 and up: its next byte is read as
// the first byte of the others, with bits 7, 5 and 2 set. Each operation is an operation byte,
// taken modulo the number of operations (47 without bit 7, 52 without bit 5, 55 without bit 2,
// 58 without the first byte 0x7C, so that programs written before the later operations keep
// their meaning), followed by the bytes it reads (a byte past the end reads as 0).
// Operations, series, tools, points, drawings and layout writes are capped so that one input
// stays fast. The seed programs are written by tests/fuzz/chart_operations_seeds.py, which knows
// the operation numbers below: keep the two in step. FUZZ_SHOW=1 in the environment prints each
// operation, the series followed after it (name, class, owner, chart) and each documented error
// that passes.
#include "tests/fuzz/FuzzSupport.h"

#include "chart/core/Chart.h"
#include "chart/series/Series.h"
#include "chart/series/ZelPoin3.h"
#include "chart/series/grid/ContourSeries.h"
#include "chart/series/grid/Custom3DSeries.h"
#include "chart/series/grid/PaletteSeries.h"
#include "chart/series/pie/PieSeries.h"
#include "chart/core/procs/TextUtils.h"
#include "chart/texts/Zelconst.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/LayoutText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

constexpr Integer W = 200, H = 150;
constexpr int MaxOperations = 64;
constexpr size_t MaxSeries = 12;
constexpr size_t MaxTools = 6;
constexpr Integer MaxPoints = 64;
// Drawings and layout writes take the most time of an operation.
constexpr int MaxDrawings = 8;
constexpr int MaxWrites = 3;
// Programs without the extended bit know the first 47 operations only, programs without the
// window bit the first 52, programs without the bit of three windows the first 55.
constexpr int FirstOperationCount = 47;
constexpr int ExtendedOperationCount = 52;
constexpr int WindowOperationCount = 55;
constexpr int ThreeWindowOperationCount = 58;
constexpr int OperationCount = 64;
// Windows made besides the three (sources of one window, windows owned by a window).
constexpr size_t MaxSideWindows = 16;
// Windows saved, freed and read again (each read is checked): they take the most time.
constexpr int MaxReopens = 3;

bool Show() {
    static const bool S = std::getenv("FUZZ_SHOW") != nullptr;
    return S;
}

// Reads the program; past its end every byte is 0.
class TProgram {
public:
    TProgram(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}
    bool AtEnd() const { return FPos >= FSize; }
    uint8_t Next() { return FPos < FSize ? FData[FPos++] : 0; }
    // A number 0 .. N - 1 (N > 0).
    size_t Below(size_t N) { return Next() % N; }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
};

// Follows every chart, series, function and tool made by the program: each tells it when it
// is freed, by whatever frees it.
class TTracker : public TComponent {
public:
    TTracker() : TComponent(nullptr) {}
    std::array<TChart*, 3> Charts{};
    // The second and the third window and their charts.
    TForm* Window2 = nullptr;
    TChart* Chart2 = nullptr;
    TForm* Window3 = nullptr;
    TChart* Chart3 = nullptr;
    std::vector<TChartSeries*> Series;
    std::vector<TZelFunction*> Functions;
    std::vector<TZelCustomTool*> Tools;
    // The windows made besides the three: source windows and windows owned by a window.
    std::vector<TForm*> SideWindows;

    void Follow(TComponent* C) { C->FreeNotification(this); }
    void FollowSideWindow(TForm* F) {
        SideWindows.push_back(F);
        F->FreeNotification(this);
    }
    void Follow(TChartSeries* S) {
        if (S == nullptr || Has(Series, S)) return;
        Series.push_back(S);
        S->FreeNotification(this);
        Follow(S->GetFunction());
    }
    void Follow(TZelFunction* F) {
        if (F == nullptr || Has(Functions, F)) return;
        Functions.push_back(F);
        F->FreeNotification(this);
    }
    void Follow(TZelCustomTool* T) {
        if (T == nullptr || Has(Tools, T)) return;
        Tools.push_back(T);
        T->FreeNotification(this);
    }
    bool Alive(TChartSeries* S) const { return S != nullptr && Has(Series, S); }
    bool Empty() const {
        return Series.empty() && Functions.empty() && Tools.empty() && SideWindows.empty() &&
               Window2 == nullptr &&
               Chart2 == nullptr && Window3 == nullptr && Chart3 == nullptr &&
               std::all_of(Charts.begin(), Charts.end(), [](TChart* C) { return C == nullptr; });
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove) return;
        for (TChart*& C : Charts)
            if (C == AComponent) C = nullptr;
        if (Window2 == AComponent) Window2 = nullptr;
        if (Chart2 == AComponent) Chart2 = nullptr;
        if (Window3 == AComponent) Window3 = nullptr;
        if (Chart3 == AComponent) Chart3 = nullptr;
        Series.erase(std::remove(Series.begin(), Series.end(), AComponent), Series.end());
        Functions.erase(std::remove(Functions.begin(), Functions.end(), AComponent),
                        Functions.end());
        Tools.erase(std::remove(Tools.begin(), Tools.end(), AComponent), Tools.end());
        SideWindows.erase(std::remove(SideWindows.begin(), SideWindows.end(), AComponent),
                          SideWindows.end());
    }

private:
    template <class T> static bool Has(const std::vector<T*>& V, const void* X) {
        return std::find(V.begin(), V.end(), X) != V.end();
    }
};

// A tool bound to a series, and one bound to an axis: each reads what it is bound to at
// every drawing stage, as a drawing tool does.
class TFuzzSeriesTool : public TZelCustomToolSeries {
    ZEL_CLASS(TFuzzSeriesTool, TZelCustomToolSeries)
public:
    explicit TFuzzSeriesTool(TComponent* AOwner) : TZelCustomToolSeries(AOwner) {}
    void ChartEvent(TChartToolEvent Event) override {
        (void)Event;
        if (TChartSeries* S = GetSeries()) {
            (void)S->Count();
            if (S->Count() > 0 && S->GetParentChart() != nullptr) (void)S->CalcXPos(0);
        }
        (void)GetHorizAxis();
        (void)GetVertAxis();
    }
};

class TFuzzAxisTool : public TZelCustomToolAxis {
    ZEL_CLASS(TFuzzAxisTool, TZelCustomToolAxis)
public:
    explicit TFuzzAxisTool(TComponent* AOwner) : TZelCustomToolAxis(AOwner) {}
    void ChartEvent(TChartToolEvent Event) override {
        (void)Event;
        if (TChartAxis* A = GetAxis()) (void)A->Horizontal();
    }
};

// ---- The errors the calls document ---------------------------------------------------------

// An error a call may raise: its class and its message, a format where %s stands for any
// text and %d for any whole number.
struct TDocumentedError {
    const char* What;
    bool (*Is)(const Exception&);
    const String* Format;
};

template <class E> bool IsA(const Exception& X) {
    return dynamic_cast<const E*>(&X) != nullptr;
}

// Whether Text is Format with its %s and %d filled in.
bool MatchesFormat(const char* Text, const char* Format) {
    for (;; ++Text, ++Format) {
        if (Format[0] == '%' && Format[1] == 's') {
            for (const char* T = Text;; ++T) {
                if (MatchesFormat(T, Format + 2)) return true;
                if (*T == '\0') return false;
            }
        }
        if (Format[0] == '%' && Format[1] == 'd') {
            const char* T = Text + (*Text == '-' ? 1 : 0);
            if (*T < '0' || *T > '9') return false;
            while (*T >= '0' && *T <= '9')
                ++T;
            Text = T - 1;
            ++Format;
            continue;
        }
        if (*Text != *Format) return false;
        if (*Text == '\0') return true;
    }
}

const String CannotAssign = "Cannot assign a %s to a %s";
const String NameExists = "A component named %s already exists";
const String IndexOutOfBounds = "List index out of bounds (%d)";
const String NotOwnCustomAxis = "%s: the axis is not a custom axis of the series' chart";
const String LegendOtherChart =
    "Cannot list the values of series %s: a legend lists only series of its own chart";
const String GroupAddOtherChart =
    "Cannot add %s to series group %s: a group holds only series of its own chart";
const String GroupCopyOtherChart = "Cannot copy series group %s: it holds series of another chart, "
                                   "and a group holds only series of its own chart";
const String GroupMoveOtherChart =
    "Cannot move series group %s to another chart: it holds series of its own chart";
const String AxisOfNoChart = "Cannot give an axis tool an axis that belongs to no chart";

// Per operation, the errors its calls may raise; none for an operation not listed.
const std::vector<TDocumentedError>& DocumentedErrors(int Op) {
    static const std::array<std::vector<TDocumentedError>, OperationCount> Table = [] {
        std::array<std::vector<TDocumentedError>, OperationCount> T;
        // A data source the series cannot take, one that feeds it back, or a series without
        // a chart that cannot check the source.
        const std::vector<TDocumentedError> Sources{
            {"SetDataSource: circular", IsA<ChartException>, &ZelMsg_CircularSeries},
            {"SetDataSource: not valid", IsA<ChartException>, &ZelMsg_SeriesInvDataSource},
            {"SetDataSource: no chart", IsA<ChartException>, &ZelMsg_SeriesSetDataSource},
        };
        // Assign between classes that cannot take each other's settings.
        const TDocumentedError Assign{"Assign: other class", IsA<EConvertError>, &CannotAssign};
        // Assign of a series fed by a source its copy's class cannot take: refused before
        // anything changes.
        const TDocumentedError AssignSource{"Assign: source not valid", IsA<ChartException>,
                                            &ZelMsg_SeriesInvDataSource};
        // RemoveSeries by index of an empty chart: a list index outside the list.
        // Series groups hold only series of their own chart.
        const std::vector<TDocumentedError> Groups{
            {"group: member of another chart", IsA<ChartException>, &GroupAddOtherChart},
            {"group: copy of another chart's", IsA<ChartException>, &GroupCopyOtherChart},
            {"group: moved to another chart", IsA<ChartException>, &GroupMoveOtherChart},
        };
        // An axis tool takes an axis of a chart.
        const TDocumentedError AxisTool{"axis tool: axis of no chart", IsA<ChartException>,
                                        &AxisOfNoChart};
        // A series joining a chart of another layout whose components already hold its name
        // (a series of a window shown on a chart of no owner is that chart's, so the window
        // may give its name again).
        T[1] = {{"AddSeries: name taken", IsA<EComponentError>, &NameExists}};
        T[2] = {{"SetParentChart: name taken", IsA<EComponentError>, &NameExists}};
        T[25] = {{"ExchangeSeries: name taken", IsA<EComponentError>, &NameExists}};
        T[3] = {{"RemoveSeries: index", IsA<EListError>, &IndexOutOfBounds}};
        T[18] = Sources;
        // A legend lists the values of a series of its own chart only.
        T[28] = {{"Legend SetSeries: other chart's", IsA<LegendException>, &LegendOtherChart}};
        // A series on a chart takes only a custom axis of that chart.
        T[30] = {{"SetCustomAxis: other chart's axis", IsA<ChartException>, &NotOwnCustomAxis}};
        T[32] = Groups;
        T[33] = {AxisTool};
        T[39] = {Assign, AssignSource};
        // Reading a chart into a live chart whose owner already holds a component of a name
        // the stream brings.
        T[40] = {{"ReadComponent: name taken", IsA<EComponentError>, &NameExists}};
        T[41] = Sources;
        T[42] = {AssignSource};
        T[43] = Groups;
        T[44] = {Assign, AxisTool};
        // A series of the second window fed by a series of any window.
        T[47] = Sources;
        // A name another component of the window (or of the series' chart) already has.
        T[48] = {{"SetName: name taken", IsA<EComponentError>, &NameExists}};
        // A series assigned from a series it feeds, after that one was given it as source.
        T[50] = Sources;
        T[50].push_back(Assign);
        // A hand-written layout naming a source the series cannot take.
        T[51] = Sources;
        // A series fed across the windows by a source its class cannot take.
        T[52] = Sources;
        // A name the window (or, for a window, the Application) already has.
        T[53] = {{"SetName: name taken", IsA<EComponentError>, &NameExists}};
        // A list of sources across the windows, some of which the fed series cannot take.
        T[55] = Sources;
        // A series on a chart placed on a window, named like a component of that window, and
        // a series of the window fed by it that cannot take it.
        T[56] = Sources;
        T[56].push_back({"SetName: name taken", IsA<EComponentError>, &NameExists});
        // The caller's changes between the reads: a source, a change of class, a copy.
        T[57] = Sources;
        T[57].push_back(AssignSource);
        // Series fed across windows by sources their class may not take; in 59, a series of
        // a chart named like a series of the chart's owner.
        for (int Op : {58, 59, 60, 61, 62})
            T[static_cast<size_t>(Op)] = Sources;
        T[59].push_back({"SetName: name taken", IsA<EComponentError>, &NameExists});
        return T;
    }();
    return Table[static_cast<size_t>(Op)];
}

// Stops the input unless the error is one the operation documents.
void CheckDocumented(int Op, const Exception& E) {
    for (const TDocumentedError& D : DocumentedErrors(Op))
        if (D.Is(E) && MatchesFormat(E.Message().c_str(), D.Format->c_str())) {
            if (Show()) std::fprintf(stderr, "  passes (%s): %s\n", D.What, E.Message().c_str());
            return;
        }
    std::fprintf(stderr, "operation %d raised an error it does not document: %s: %s\n", Op,
                 typeid(E).name(), E.Message().c_str());
    std::abort();
}

// ---- The layout oracle ---------------------------------------------------------------------

// Stops the input when a text written by the program does not read into a new root, or
// reads and writes a different text.
template <class ReadBack> void CheckWritesAgain(const String& First, ReadBack&& Read) {
    String Second;
    try {
        Second = Read(First);
    } catch (const Exception& E) {
        std::fprintf(stderr, "a layout the program wrote does not read again: %s: %s\n%s\n",
                     typeid(E).name(), E.Message().c_str(), Show() ? First.c_str() : "");
        std::abort();
    }
    if (Second == First) return;
    size_t At = 0;
    while (At < First.size() && At < Second.size() && First[At] == Second[At])
        ++At;
    const size_t Line = First.rfind('\n', At == 0 ? 0 : At - 1);
    const size_t From = Line == String::npos ? 0 : Line + 1;
    const auto LineAt = [From](const String& S) {
        return S.substr(From, S.find('\n', From) - From);
    };
    std::fprintf(stderr,
                 "a layout read back writes another text; first difference at line %zu:\n"
                 "  written:    %s\n  written again: %s\n",
                 static_cast<size_t>(std::count(First.begin(), First.begin() + From, '\n')) + 1,
                 LineAt(First).c_str(), LineAt(Second).c_str());
    if (Show())
        std::fprintf(stderr, "--- written\n%s\n--- written again\n%s\n", First.c_str(),
                     Second.c_str());
    std::abort();
}

// A chart written on its own as a layout, as text.
String WriteChartText(TChart* C) {
    TMemoryStream Binary;
    Binary.WriteComponent(C);
    Binary.SetPosition(0);
    TStringStream Text;
    ObjectBinaryToText(&Binary, &Text);
    return Text.DataString();
}

// ---- Layouts as a person writes them --------------------------------------------------------

// A layout text's lines, without their ends (the writer ends them with CR LF).
std::vector<String> SplitLines(const String& Text) {
    std::vector<String> Lines;
    std::istringstream In(Text);
    for (String L; std::getline(In, L);) {
        if (!L.empty() && L.back() == '\r') L.pop_back();
        Lines.push_back(L);
    }
    return Lines;
}

String JoinLines(const std::vector<String>& Lines) {
    String R;
    for (const String& L : Lines)
        R += L + "\r\n";
    return R;
}

size_t Indent(const String& Line) {
    const size_t N = Line.find_first_not_of(' ');
    return N == String::npos ? Line.size() : N;
}

bool StartsWith(const String& S, size_t From, const char* Prefix) {
    return S.compare(From, std::char_traits<char>::length(Prefix), Prefix) == 0;
}

// The layout without the chart's 3D view lines, as a person writes it who leaves the view
// to the chart.
String WithoutViewLines(const String& Text) {
    std::vector<String> Lines;
    for (const String& L : SplitLines(Text))
        if (!StartsWith(L, Indent(L), "View3DOptions.")) Lines.push_back(L);
    return JoinLines(Lines);
}

// The layout with a name that nothing has ('Nope') put first into each list of sources, and
// each single source made a list with it in front, as a person writes a list by hand.
String WithUnknownSources(const String& Text) {
    std::vector<String> Lines;
    for (const String& L : SplitLines(Text)) {
        const size_t In = Indent(L);
        if (StartsWith(L, In, "DataSources = (")) {
            Lines.push_back(L);
            Lines.push_back(String(In + 2, ' ') + "'Nope'");
        } else if (StartsWith(L, In, "DataSource = ")) {
            Lines.push_back(String(In, ' ') + "DataSources = (");
            Lines.push_back(String(In + 2, ' ') + "'Nope'");
            Lines.push_back(String(In + 2, ' ') + "'" + L.substr(In + 13) + "')");
        } else {
            Lines.push_back(L);
        }
    }
    return JoinLines(Lines);
}

// A series object of a layout text that names no source: the line where it starts and the
// names of the objects it lies in (not the root's), its own last.
struct TSeriesObject {
    size_t Line = 0;
    std::vector<String> Path;
};

std::vector<TSeriesObject> SeriesWithoutSource(const std::vector<String>& Lines) {
    std::vector<TSeriesObject> R;
    // The named objects open at each line, with their indents (the root first).
    std::vector<std::pair<size_t, String>> Open;
    for (size_t I = 0; I < Lines.size(); ++I) {
        const String& L = Lines[I];
        const size_t In = Indent(L);
        if (L.compare(In, String::npos, "end") == 0) {
            if (!Open.empty() && Open.back().first == In) Open.pop_back();
            continue;
        }
        if (!StartsWith(L, In, "object ")) continue;
        const size_t Colon = L.find(':', In);
        // An object without a name cannot be named by a source; its contents are skipped.
        const String Name = Colon == String::npos ? String() : L.substr(In + 7, Colon - In - 7);
        Open.push_back({In, Name});
        if (Name.empty() || Open.size() < 2 || L.size() < 6 ||
            L.compare(L.size() - 6, 6, "Series") != 0)
            continue;
        bool Named = true, HasSource = false;
        std::vector<String> Path;
        for (size_t K = 1; K < Open.size(); ++K) {
            Named = Named && !Open[K].second.empty();
            Path.push_back(Open[K].second);
        }
        for (size_t J = I + 1; J < Lines.size() && Indent(Lines[J]) > In; ++J)
            if (Indent(Lines[J]) == In + 2 && StartsWith(Lines[J], In + 2, "DataSource"))
                HasSource = true;
        if (Named && !HasSource) R.push_back({I, Path});
    }
    return R;
}

// The component of a layout read into Root at Path, the objects it lay in: owned by the
// one before it, or (a series of the window written in its chart) by Root; or null.
TComponent* FindPath(TComponent* Root, const std::vector<String>& Path) {
    TComponent* C = Root;
    for (const String& Name : Path)
        if (C != nullptr) C = C->FindComponent(Name);
    return C != nullptr || Path.empty() ? C : Root->FindComponent(Path.back());
}

// The published 3D view of a chart, as the layout stores it.
struct TView {
    Integer Elevation, Rotation, Tilt, HorizOffset, VertOffset, Zoom, Perspective, FontZoom,
        OrthoAngle;
    bool Orthogonal;
    bool operator==(const TView&) const = default;
};

TView ViewOf(TCustomAxisPanel* C) {
    const TView3DOptions* V = C->View3DOptions();
    return {V->GetElevation(),  V->GetRotation(),  V->GetTilt(),        V->GetHorizOffset(),
            V->GetVertOffset(), V->GetZoom(),      V->GetPerspective(), V->GetFontZoom(),
            V->GetOrthoAngle(), V->GetOrthogonal()};
}

String ShowView(const TView& V) {
    char Text[200];
    std::snprintf(Text, sizeof Text,
                  "elevation %d rotation %d tilt %d offsets %d, %d zoom %d perspective %d font "
                  "zoom %d ortho angle %d orthogonal %d",
                  int(V.Elevation), int(V.Rotation), int(V.Tilt), int(V.HorizOffset),
                  int(V.VertOffset), int(V.Zoom), int(V.Perspective), int(V.FontZoom),
                  int(V.OrthoAngle), int(V.Orthogonal));
    return Text;
}

// The view of a new chart, and the one an active pie gives the chart it joins.
const TView& DefaultView(bool Pie) {
    static const std::array<TView, 2> Views = [] {
        TForm Window(nullptr);
        auto* C = new TChart(&Window);
        const TView Plain = ViewOf(C);
        auto* S = new TPieSeries(&Window);
        S->SetParentChart(C);
        return std::array<TView, 2>{Plain, ViewOf(C)};
    }();
    return Views[Pie ? 1 : 0];
}

// Stops the input unless every chart in Root shows the view of a chart its layout gave no
// view: a pie's where an active pie is on it, else a new chart's.
void CheckUnstoredViews(TComponent* Root) {
    for (Integer I = 0; I < Root->ComponentCount(); ++I) {
        auto* C = dynamic_cast<TCustomAxisPanel*>(Root->Components(I));
        if (C == nullptr) continue;
        bool Pie = false;
        for (Integer K = 0; K < C->SeriesCount(); ++K)
            Pie = Pie ||
                  (dynamic_cast<TPieSeries*>(C->Series(K)) != nullptr && C->Series(K)->Active());
        if (ViewOf(C) == DefaultView(Pie)) continue;
        std::fprintf(stderr,
                     "a chart read from a layout without view lines shows %s where %s %s was "
                     "due\n",
                     ShowView(ViewOf(C)).c_str(), Pie ? "a pie's view" : "a new chart's view",
                     ShowView(DefaultView(Pie)).c_str());
        std::abort();
    }
}

// What a refused Assign or change of class must leave as it was: the series written on its
// own, its points, chart and sources.
struct TSeriesState {
    String Text;
    Integer Count = 0;
    TCustomAxisPanel* Chart = nullptr;
    std::vector<TComponent*> Sources;
    bool operator==(const TSeriesState&) const = default;
};

TSeriesState StateOf(TChartSeries* S) {
    TSeriesState R;
    TMemoryStream Binary;
    Binary.WriteComponent(S);
    Binary.SetPosition(0);
    TStringStream Text;
    ObjectBinaryToText(&Binary, &Text);
    R.Text = Text.DataString();
    R.Count = S->Count();
    R.Chart = S->GetParentChart();
    if (S->HasDataSources())
        for (Integer I = 0; I < S->GetDataSources()->Count(); ++I)
            R.Sources.push_back(S->GetDataSources()->Get(I));
    return R;
}

void CheckUnchanged(const TSeriesState& Before, TChartSeries* S, const char* What,
                    const Exception& Why) {
    if (StateOf(S) == Before) return;
    std::fprintf(stderr, "a refused %s changed the series %s (%s: %s)\n", What, S->Name().c_str(),
                 typeid(Why).name(), Why.Message().c_str());
    if (Show())
        std::fprintf(stderr, "--- before\n%s\n--- after\n%s\n", Before.Text.c_str(),
                     StateOf(S).Text.c_str());
    std::abort();
}

// ---- Links across windows -------------------------------------------------------------------

// The window C lies in: a series in the window of the chart that shows it, whoever owns it;
// a control in the window it is placed on; anything else in the nearest window among its
// owners (the top owner when there is none).
TComponent* WindowOf(TComponent* C) {
    if (auto* S = dynamic_cast<TChartSeries*>(C); S != nullptr && S->ParentChart() != nullptr)
        C = S->ParentChart();
    if (auto* Control = dynamic_cast<TControl*>(C))
        for (TControl* X = Control; X != nullptr; X = X->GetParent())
            if (dynamic_cast<TCustomForm*>(X) != nullptr) return X;
    TComponent* Top = C;
    for (TComponent* X = C; X != nullptr; X = X->Owner()) {
        if (dynamic_cast<TCustomForm*>(X) != nullptr) return X;
        Top = X;
    }
    return Top;
}

// The window whose layout writes the series, or null when none does: a series is written
// with the chart that shows it, whoever owns the series, and a chart by the window that
// owns it and shows it (a chart made without an owner and placed on a window is in no
// layout, nor is a series on no chart).
TComponent* LayoutOf(TComponent* D) {
    auto* S = dynamic_cast<TChartSeries*>(D);
    TCustomAxisPanel* C = S != nullptr ? S->ParentChart() : nullptr;
    if (C == nullptr || dynamic_cast<TCustomForm*>(C->Owner()) == nullptr) return nullptr;
    return C->GetParent() == C->Owner() ? C->Owner() : nullptr;
}

// A source as a layout names it, "Window.Name"; empty when no layout can name it (it has no
// name, no window's layout writes it, or that window has no name).
String SourceKey(TComponent* D) {
    if (D == nullptr || D->Name().empty()) return String();
    TComponent* W = LayoutOf(D);
    return W == nullptr || W->Name().empty() ? String() : W->Name() + "." + D->Name();
}

// Whether the series' points come back from its layout as they are: stored, and neither fed
// nor calculated.
bool StoresPoints(TChartSeries* S) {
    return S->IsDataStored() && !S->HasDataSources() && S->GetFunction() == nullptr;
}

// What a layout keeps of a series' links: its sources as the layout names them, in their
// order, and its points when they come back (stored, or taken from sources that store theirs).
struct TLinks {
    std::vector<String> Sources;
    std::optional<Integer> Count;
};

// The series on the charts of a window that its layout writes (those placed on it), by name.
std::vector<TChartSeries*> SeriesOnCharts(TComponent* Window) {
    std::vector<TChartSeries*> R;
    for (Integer I = 0; Window != nullptr && I < Window->ComponentCount(); ++I)
        if (auto* C = dynamic_cast<TCustomAxisPanel*>(Window->Components(I));
            C != nullptr && C->GetParent() == Window)
            for (Integer K = 0; K < C->SeriesCount(); ++K)
                if (!C->Series(K)->Name().empty()) R.push_back(C->Series(K));
    return R;
}

std::map<String, TLinks> LinksOf(TComponent* Window) {
    std::map<String, TLinks> R;
    for (TChartSeries* S : SeriesOnCharts(Window)) {
        TLinks& L = R[S->Name()];
        bool FromStored = S->HasDataSources();
        for (Integer J = 0; S->HasDataSources() && J < S->GetDataSources()->Count(); ++J) {
            TComponent* D = S->GetDataSources()->Get(J);
            const String Key = SourceKey(D);
            if (!Key.empty()) L.Sources.push_back(Key);
            auto* DS = dynamic_cast<TChartSeries*>(D);
            FromStored = FromStored && !Key.empty() && DS != nullptr && StoresPoints(DS);
        }
        if (StoresPoints(S) || FromStored) L.Count = S->Count();
    }
    return R;
}

String ShowLinks(const TLinks& L) {
    String R = "sources [";
    for (size_t I = 0; I < L.Sources.size(); ++I)
        R += (I > 0 ? " " : "") + L.Sources[I];
    R += "]";
    if (L.Count) R += ", " + std::to_string(*L.Count) + " points";
    return R;
}

// Stops the input unless each series of Before (the links of a window before its layout was
// written) has the same sources, and the same points where they come back, in After (the
// links of the window the layout was read into). Counts are compared when WithPoints.
void CheckLinksKept(const std::map<String, TLinks>& Before, const std::map<String, TLinks>& After,
                    const String& Window, bool WithPoints, const char* When) {
    for (const auto& [Name, L] : Before) {
        const auto It = After.find(Name);
        const bool Kept = It != After.end() && It->second.Sources == L.Sources &&
                          (!WithPoints || !L.Count || It->second.Count == L.Count);
        if (Kept) continue;
        std::fprintf(stderr, "%s: series %s of %s had %s, has %s\n", When, Name.c_str(),
                     Window.c_str(), ShowLinks(L).c_str(),
                     It == After.end() ? "no series of that name" : ShowLinks(It->second).c_str());
        std::abort();
    }
}

// Whether a waiting link's name (Window.Name, or a longer path in that window) and a source's
// key (Window.Name) name the same window and the same component name.
bool WaitsFor(const String& Waits, const String& Key) {
    const size_t WaitDot = Waits.find('.'), KeyDot = Key.find('.');
    return WaitDot != String::npos && KeyDot != String::npos &&
           SameText(Waits.substr(0, WaitDot), Key.substr(0, KeyDot)) &&
           SameText(Waits.substr(Waits.rfind('.') + 1), Key.substr(KeyDot + 1));
}

// The names each series of Window's charts waits for, by series name.
std::map<String, std::vector<String>> WaitingOf(TComponent* Window) {
    std::map<String, std::vector<String>> R;
    for (TChartSeries* S : SeriesOnCharts(Window))
        for (const TChartSeries::TWaitingSource& W : S->WaitingSources())
            R[S->Name()].push_back(W.Name);
    return R;
}

// After without the sources that the series only waited for (Waiting, by series name). A
// waiting link is set when a window of its name is read from its layout, not when one is made
// by code: a series still waits for such a window, while the reader of a new window finds it
// open and sets the link at once; and a window read again fills the links that waited for it.
std::map<String, TLinks> WithoutLinksThatWait(const std::map<String, std::vector<String>>& Waiting,
                                              std::map<String, TLinks> After) {
    for (const auto& [Name, Names] : Waiting) {
        const auto It = After.find(Name);
        if (It == After.end()) continue;
        for (const String& W : Names)
            std::erase_if(It->second.Sources,
                          [&W](const String& Key) { return WaitsFor(W, Key); });
    }
    return After;
}

// A series' list of sources as a layout would write it: each live source, and each source
// waiting for its window (by the name it waits for) at its place among them.
struct TListItem {
    TComponent* Live = nullptr;
    String Waits;
    bool operator==(const TListItem&) const = default;
};
using TFullList = std::vector<TListItem>;

TFullList FullListOf(TChartSeries* S) {
    TFullList R;
    const std::vector<TChartSeries::TWaitingSource>& Waiting = S->WaitingSources();
    const Integer Count = S->HasDataSources() ? S->GetDataSources()->Count() : 0;
    size_t K = 0;
    for (Integer I = 0; I < Count; ++I) {
        for (; K < Waiting.size() && Waiting[K].Place <= I; ++K)
            R.push_back({nullptr, Waiting[K].Name});
        R.push_back({S->GetDataSources()->Get(I), String()});
    }
    for (; K < Waiting.size(); ++K)
        R.push_back({nullptr, Waiting[K].Name});
    return R;
}

String ShowList(const TFullList& L) {
    String R = "[";
    for (size_t I = 0; I < L.size(); ++I) {
        if (I > 0) R += " ";
        if (L[I].Live != nullptr) {
            const String Key = SourceKey(L[I].Live);
            R += Key.empty() ? "(" + L[I].Live->Name() + ")" : Key;
        } else {
            R += "waits " + L[I].Waits;
        }
    }
    return R + "]";
}

// Whether C goes when Going is freed: Going frees what it owns, a control frees the controls
// placed on it, and a chart frees the series it shows.
bool GoesWith(TComponent* C, TComponent* Going, int Depth = 0) {
    if (C == nullptr || Depth > 32) return false;
    if (C == Going) return true;
    if (GoesWith(C->Owner(), Going, Depth + 1)) return true;
    if (auto* Control = dynamic_cast<TControl*>(C);
        Control != nullptr && GoesWith(Control->GetParent(), Going, Depth + 1))
        return true;
    auto* S = dynamic_cast<TChartSeries*>(C);
    return S != nullptr && GoesWith(S->ParentChart(), Going, Depth + 1);
}

// What the sources of Series must be once Going (a window or a chart) is freed (with all that
// goes with it): a source freed with the window whose layout writes it waits for that window,
// at its place, by the name that layout writes; one freed while that window stays open goes alone, and when it
// is the first of its list the whole list goes. A series whose first source goes alone while
// others go too is not judged (the order of the frees decides).
struct TFreeExpectation {
    std::vector<std::pair<TChartSeries*, TFullList>> Due;
};

TFreeExpectation ExpectFree(TComponent* Going, const std::vector<TChartSeries*>& Series) {
    TFreeExpectation X;
    for (TChartSeries* S : Series) {
        if (GoesWith(S, Going)) continue;
        const TFullList L = FullListOf(S);
        TFullList E;
        bool FirstAlone = false, OthersGo = false;
        for (size_t I = 0; I < L.size(); ++I) {
            TComponent* D = L[I].Live;
            if (D == nullptr || !GoesWith(D, Going)) {
                E.push_back(L[I]);
                continue;
            }
            TComponent* Writer = LayoutOf(D);
            const bool Waits = Writer != nullptr && GoesWith(Writer, Going) && !D->Name().empty() &&
                               !Writer->Name().empty();
            if (Waits) E.push_back({nullptr, Writer->Name() + "." + D->Name()});
            if (!Waits && I == 0)
                FirstAlone = true;
            else
                OthersGo = true;
        }
        if (FirstAlone && OthersGo) continue;
        if (FirstAlone) E.clear();
        X.Due.push_back({S, E});
    }
    return X;
}

// The series classes and the function classes of the gallery.
std::vector<TClass> GalleryClasses(bool Functions) {
    std::vector<TClass> R;
    for (Integer I = 0; ZelSeriesTypes != nullptr && I < ZelSeriesTypes->Count(); ++I) {
        const TZelSeriesType* T = ZelSeriesTypes->Get(I);
        const TClass C = Functions ? T->FunctionClass : T->SeriesClass;
        if (C != nullptr && (Functions || T->FunctionClass == nullptr) &&
            std::find(R.begin(), R.end(), C) == R.end())
            R.push_back(C);
    }
    return R;
}

// Sets a boolean or enumerated published value of a part of a series (its marks, pointer,
// pens, brushes, gradients, frames, grouped slice and their own parts, made on first read
// when they are made so), walked by the program's bytes.
void TouchPart(TObject* Obj, TProgram& P) {
    for (int Depth = 0; Depth < 3; ++Depth) {
        std::vector<PPropInfo> Parts;
        for (PPropInfo Prop : GetPropList(Obj->ClassType()))
            if (Prop->PropType->Kind == tkClass && Prop->GetObj) Parts.push_back(Prop);
        const size_t Pick = P.Below(Parts.size() + 1);
        if (Pick == Parts.size()) break;
        TObject* Part = GetObjectProp(Obj, Parts[Pick]);
        // A component it names (a data source, a function, an axis' chart) is not its part.
        if (Part == nullptr || dynamic_cast<TComponent*>(Part) != nullptr) break;
        Obj = Part;
    }
    std::vector<PPropInfo> Values;
    for (PPropInfo Prop : GetPropList(Obj->ClassType()))
        if (Prop->PropType->Kind == tkEnumeration && Prop->SetOrd) Values.push_back(Prop);
    if (Values.empty()) return;
    PPropInfo Prop = Values[P.Below(Values.size())];
    SetOrdProp(Obj, Prop, static_cast<Int64>(P.Below(Prop->PropType->EnumNames.size())));
}

class TRun {
public:
    TRun(const uint8_t* Data, size_t Size) : P(Data, Size) {
        SeriesClasses = GalleryClasses(false);
        FunctionClasses = GalleryClasses(true);
        uint8_t First = P.Next();
        // A first byte with bits 6 to 2 set and bit 7 clear (bits the first programs never
        // read) opens a program with the operations from 58 on: its next byte is read as the
        // first byte of the other programs, with bits 7, 5 and 2 set.
        Later = (First & 0xFC) == 0x7C;
        if (Later) First = P.Next() | 0xA4;
        Extended = (First & 0x80) != 0;
        SecondWindowLast = Extended && (First & 0x40) != 0;
        Windows = Extended && (First & 0x20) != 0;
        ThreeWindows = Windows && (First & 0x04) != 0;
        Window1Owner = Windows && (First & 0x10) != 0 ? Application : nullptr;
        Window2Owner = Windows && (First & 0x08) != 0 ? Application : nullptr;
        Form = new TForm(Window1Owner);
        Form->SetName("Form1");
        Form->SetBounds(0, 0, 3 * W + 40, H + 40);
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(W, H);
        const size_t Count = (First & 1) != 0 ? 3 : 2;
        for (size_t I = 0; I < Count; ++I)
            NewChart(I, (First & 2) != 0);
    }

    // Frees what is left: the series and tools no component owns, then the window with the
    // charts and every series, function and tool it owns.
    ~TRun() {
        while (true) {
            auto It = std::find_if(Tracker.Series.begin(), Tracker.Series.end(),
                                   [](TChartSeries* S) { return S->Owner() == nullptr; });
            if (It == Tracker.Series.end()) break;
            delete *It;
        }
        while (true) {
            auto It = std::find_if(Tracker.Tools.begin(), Tracker.Tools.end(),
                                   [](TZelCustomTool* T) { return T->Owner() == nullptr; });
            if (It == Tracker.Tools.end()) break;
            delete *It;
        }
        while (!Tracker.SideWindows.empty())
            delete Tracker.SideWindows.back();
        delete Tracker.Window3;
        if (SecondWindowLast) {
            delete Form;
            delete Tracker.Window2;
        } else {
            delete Tracker.Window2;
            delete Form;
        }
        FuzzCheck(Tracker.Empty(), "a chart, series, function or tool outlives its window");
    }

    // A refused operation raises an error its calls document, which a program handles;
    // any other error stops the input.
    void Execute() {
        for (int N = 0; N < MaxOperations && !P.AtEnd(); ++N) {
            const int Op = P.Next() % (Later          ? OperationCount
                                       : ThreeWindows ? ThreeWindowOperationCount
                                       : Windows      ? WindowOperationCount
                                       : Extended   ? ExtendedOperationCount
                                                    : FirstOperationCount);
            if (Show())
                std::fprintf(stderr, "op %d (series %zu, tools %zu)\n", Op, Tracker.Series.size(),
                             Tracker.Tools.size());
            // What a refused call must leave as it was, in the operations whose refused call
            // comes before any change.
            const std::optional<std::array<String, 3>> Before =
                Windows && RefusedFirst(Op) ? WindowTexts() : std::nullopt;
            try {
                Operation(Op);
            } catch (const Exception& E) {
                if (!WriteRefusedForNames(E)) CheckDocumented(Op, E);
                if (Before) CheckTextsKept(*Before, Op, E);
            }
            if (Show())
                for (TChartSeries* S : Tracker.Series)
                    std::fprintf(stderr, "   %s: %s owner %s chart %s\n", S->Name().c_str(),
                                 S->ClassName().c_str(),
                                 S->Owner() ? S->Owner()->Name().c_str() : "-",
                                 S->GetParentChart() ? S->GetParentChart()->Name().c_str() : "-");
        }
    }

private:
    TProgram P;
    TTracker Tracker;
    TForm* Form = nullptr;
    // Whether the program has the operations from 47 on, and frees the second window last;
    // whether it has the window operations from 52 on, and what owns each window then (the
    // third window has the second one's owner); whether it has the operations from 55 on.
    bool Extended = false, SecondWindowLast = false, Windows = false, ThreeWindows = false;
    // Whether it has the operations from 58 on.
    bool Later = false;
    TComponent* Window1Owner = nullptr;
    TComponent* Window2Owner = nullptr;
    // The last layouts written of the first and of the second window.
    String Kept1, Kept2;
    TBitmap Bmp;
    std::vector<TClass> SeriesClasses, FunctionClasses;
    int ChartNames = 0;
    int Drawings = 0, Writes = 0, Reopens = 0;

    // The second window, with a chart of its own. Its names are those of the first window's
    // first chart and series: a qualified name tells them apart. Owned by the Application,
    // it takes a name no other window of the Application has.
    void NewWindow2(bool Is3D) {
        auto* F = new TForm(Window2Owner);
        F->SetName(Window2Owner != nullptr && Window2Owner->FindComponent("Form2") != nullptr
                       ? "Form3"
                       : "Form2");
        F->SetBounds(0, H + 80, W + 20, H + 40);
        Tracker.Window2 = F;
        Tracker.Follow(F);
        auto* C = new TChart(F);
        C->SetName("Chart1");
        C->SetParent(F);
        C->SetBounds(0, 0, W, H);
        C->SetView3D(Is3D);
        Tracker.Chart2 = C;
        Tracker.Follow(C);
    }

    // The third window, with a chart of its own named like the other windows' first chart, and
    // a name no other window has.
    void NewWindow3() {
        auto* F = new TForm(Window2Owner);
        for (int N = 3;; ++N) {
            const String Name = "Form" + std::to_string(N);
            if (!SameText(Name, Form->Name()) &&
                (Tracker.Window2 == nullptr || !SameText(Name, Tracker.Window2->Name())) &&
                WindowNamed(Name) == nullptr &&
                (Window2Owner == nullptr || Window2Owner->FindComponent(Name) == nullptr)) {
                F->SetName(Name);
                break;
            }
        }
        F->SetBounds(W + 40, H + 80, W + 20, H + 40);
        Tracker.Window3 = F;
        Tracker.Follow(F);
        auto* C = new TChart(F);
        C->SetName("Chart1");
        C->SetParent(F);
        C->SetBounds(0, 0, W, H);
        Tracker.Chart3 = C;
        Tracker.Follow(C);
    }

    // Follows the third window read again: its first chart, and its series and tools.
    void FollowWindow3(TForm* W) {
        Tracker.Window3 = W;
        Tracker.Follow(W);
        for (Integer I = 0; I < W->ComponentCount(); ++I) {
            TComponent* X = W->Components(I);
            if (auto* C = dynamic_cast<TChart*>(X); C != nullptr && Tracker.Chart3 == nullptr) {
                Tracker.Chart3 = C;
                Tracker.Follow(C);
            }
            FollowSeriesAndTools(X);
        }
    }

    // The open windows: the first, the second and the third (null where one is not open).
    std::array<TForm*, 3> OpenWindows() const { return {Form, Tracker.Window2, Tracker.Window3}; }
    // Every open window: the three that are open, then the side windows.
    std::vector<TForm*> AllWindows() const {
        std::vector<TForm*> R;
        for (TForm* W : OpenWindows())
            if (W != nullptr) R.push_back(W);
        R.insert(R.end(), Tracker.SideWindows.begin(), Tracker.SideWindows.end());
        return R;
    }
    // The open window of that name, or null.
    TForm* WindowNamed(const String& Name) const {
        for (TForm* W : AllWindows())
            if (SameText(W->Name(), Name)) return W;
        return nullptr;
    }

    // Follows the window a layout was read into: its first chart, and the series and tools
    // it and its charts own.
    void FollowWindow2(TForm* W) {
        Tracker.Window2 = W;
        Tracker.Follow(W);
        for (Integer I = 0; I < W->ComponentCount(); ++I) {
            TComponent* X = W->Components(I);
            if (auto* C = dynamic_cast<TChart*>(X)) {
                if (Tracker.Chart2 == nullptr) {
                    Tracker.Chart2 = C;
                    Tracker.Follow(C);
                }
            }
            FollowSeriesAndTools(X);
        }
    }

    // Follows the first window read again: its charts take the slots of the charts of the
    // names given, and the series and tools it and its charts own are followed.
    void FollowWindow1(TForm* W, const std::array<String, 3>& SlotNames) {
        Form = W;
        for (size_t Slot = 0; Slot < 3; ++Slot)
            if (!SlotNames[Slot].empty())
                if (auto* C = dynamic_cast<TChart*>(W->FindComponent(SlotNames[Slot]))) {
                    Tracker.Charts[Slot] = C;
                    Tracker.Follow(C);
                }
        for (Integer I = 0; I < W->ComponentCount(); ++I)
            FollowSeriesAndTools(W->Components(I));
    }

    // Follows X when it is a series or a tool, and the series and tools a chart X owns.
    void FollowSeriesAndTools(TComponent* X) {
        if (auto* C = dynamic_cast<TChart*>(X))
            for (Integer K = 0; K < C->ComponentCount(); ++K)
                FollowSeriesAndTools(C->Components(K));
        if (auto* S = dynamic_cast<TChartSeries*>(X)) Tracker.Follow(S);
        if (auto* T = dynamic_cast<TZelCustomTool*>(X)) Tracker.Follow(T);
    }

    // Whether names are alike across the open windows: two have one name, or a component of
    // one (a chart, what it holds, a series on it) has another's name.
    bool NamesAlike() const {
        const std::vector<TForm*> Ws = AllWindows();
        for (size_t K = 0; K < Ws.size(); ++K)
            for (size_t L = 0; L < Ws.size(); ++L) {
                if (K == L) continue;
                const String& Other = Ws[L]->Name();
                if (SameText(Ws[K]->Name(), Other)) return true;
                for (Integer I = 0; I < Ws[K]->ComponentCount(); ++I) {
                    TComponent* C = Ws[K]->Components(I);
                    // A window it owns has its own name.
                    if (C == Ws[L]) continue;
                    if (SameText(C->Name(), Other)) return true;
                    for (Integer J = 0; J < C->ComponentCount(); ++J)
                        if (SameText(C->Components(J)->Name(), Other)) return true;
                }
                for (TChartSeries* S : SeriesOnCharts(Ws[K]))
                    if (SameText(S->Name(), Other)) return true;
                // Charts placed on the window without an owner, and the series they show.
                for (TChart* C : Tracker.Charts)
                    if (C != nullptr && C->Owner() == nullptr && WindowOf(C) == Ws[K]) {
                        if (SameText(C->Name(), Other)) return true;
                        for (Integer J = 0; J < C->ComponentCount(); ++J)
                            if (SameText(C->Components(J)->Name(), Other)) return true;
                    }
                for (TChartSeries* S : Tracker.Series)
                    if (WindowOf(S) == Ws[K] && SameText(S->Name(), Other)) return true;
            }
        return false;
    }

    // A write refused because names are alike across the windows (window programs only).
    bool WriteRefusedForNames(const Exception& E) const {
        static const String CannotWrite = "Cannot write %s";
        if (!Windows || !IsA<EWriteError>(E) ||
            !MatchesFormat(E.Message().c_str(), CannotWrite.c_str()))
            return false;
        if (!NamesAlike()) return false;
        if (Show()) std::fprintf(stderr, "  passes (names alike): %s\n", E.Message().c_str());
        return true;
    }

    // The operations whose refusable call comes before any change they make.
    static bool RefusedFirst(int Op) {
        switch (Op) {
        case 1:
        case 2:
        case 3:
        case 18:
        case 25:
        case 27:
        case 28:
        case 30:
        case 39:
        case 40:
        case 41:
        case 43:
        case 48:
        case 51:
        case 53:
            return true;
        default:
            return false;
        }
    }

    // The windows' layouts (empty for a window not open), or nothing when one does not write.
    std::optional<std::array<String, 3>> WindowTexts() {
        std::array<String, 3> R;
        try {
            const std::array<TForm*, 3> Ws = OpenWindows();
            for (size_t K = 0; K < Ws.size(); ++K)
                if (Ws[K] != nullptr) R[K] = WriteLayoutText(Ws[K]);
        } catch (const Exception&) {
            return std::nullopt;
        }
        return R;
    }

    // Stops the input unless the windows write what they wrote before a refused operation.
    void CheckTextsKept(const std::array<String, 3>& Before, int Op, const Exception& Why) {
        const auto After = WindowTexts();
        if (After && *After == Before) return;
        static const char* const Which[3] = {
            "the first window's layout", "the second window's layout", "the third window's layout"};
        size_t K = 0;
        while (After && K + 1 < Before.size() && (*After)[K] == Before[K])
            ++K;
        std::fprintf(stderr, "a refused operation %d (%s: %s) changed %s\n", Op, typeid(Why).name(),
                     Why.Message().c_str(),
                     !After ? "the windows: they no longer write" : Which[K]);
        if (Show() && After)
            std::fprintf(stderr, "--- before\n%s--- after\n%s\n", Before[K].c_str(),
                         (*After)[K].c_str());
        std::abort();
    }

    void NewChart(size_t Slot, bool Is3D) {
        auto* C = new TChart(Form);
        C->SetName("Chart" + std::to_string(++ChartNames));
        C->SetParent(Form);
        C->SetBounds(static_cast<Integer>(Slot) * (W + 10), 0, W, H);
        C->SetView3D(Is3D);
        Tracker.Charts[Slot] = C;
        Tracker.Follow(C);
    }

    // A chart slot's chart (null when that chart was freed).
    TChart* Chart() { return Tracker.Charts[P.Below(3)]; }
    // A chart, or none.
    TChart* ChartOrNone() {
        const size_t Pick = P.Below(4);
        return Pick == 3 ? nullptr : Tracker.Charts[Pick];
    }
    TChartSeries* Series() {
        const uint8_t B = P.Next();
        return Tracker.Series.empty() ? nullptr : Tracker.Series[B % Tracker.Series.size()];
    }
    TZelCustomTool* Tool() {
        const uint8_t B = P.Next();
        return Tracker.Tools.empty() ? nullptr : Tracker.Tools[B % Tracker.Tools.size()];
    }
    TClass SeriesClass() { return SeriesClasses[P.Below(SeriesClasses.size())]; }
    // The window, a chart (the window when that chart was freed), or none.
    TComponent* PickOwner() {
        const uint8_t B = P.Next();
        if (B % 3 == 2) return nullptr;
        if (B % 3 == 1 && Tracker.Charts[B / 3 % 3] != nullptr) return Tracker.Charts[B / 3 % 3];
        return Form;
    }

    void NewSeries() {
        const TClass Class = SeriesClass();
        const size_t OwnerPick = P.Below(3);
        TChart* C = ChartOrNone();
        if (Tracker.Series.size() >= MaxSeries) return;
        TChartSeries* S;
        if (OwnerPick == 2) {
            // No owner: the program frees it (or a chart's FreeAllSeries does).
            S = static_cast<TChartSeries*>(CreateComponent(Class, nullptr));
            Tracker.Follow(S);
            if (C != nullptr) S->SetParentChart(C);
        } else {
            TComponent* Owner = OwnerPick == 0 || C == nullptr ? static_cast<TComponent*>(Form) : C;
            S = CreateNewSeries(Owner, C, Class);
            Tracker.Follow(S);
        }
    }

    void AddPoints(TChartSeries* S) {
        const Integer N = 1 + static_cast<Integer>(P.Below(8));
        // A handler told of a point may free the series: no more points are added then.
        for (Integer I = 0; I < N && Tracker.Alive(S) && S->Count() < MaxPoints; ++I) {
            const Double X = P.Below(16), Y = static_cast<int8_t>(P.Next()), Z = P.Below(8);
            if (auto* S3 = dynamic_cast<TCustom3DSeries*>(S))
                S3->AddXYZ(X, Y, Z);
            else if ((P.Next() & 1) != 0)
                S->AddXY(X, Y);
            else
                S->Add(Y);
        }
    }

    TSeriesPointer* PointerOf(TChartSeries* S) {
        if (auto* L = dynamic_cast<TCustomSeries*>(S)) return L->GetPointer();
        if (auto* D = dynamic_cast<TPoint3DSeries*>(S)) return D->GetPointer();
        return nullptr;
    }

    // A drawing raises nothing a program could handle: any error is the input's fault.
    void Draw(TChart* C) {
        if (++Drawings > MaxDrawings) return;
        C->Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
    }

    // What the mouse asks of a chart at (X, Y): the clicked part, the legend item, and each
    // series' point and mark, also of the series that left their chart.
    void Click(TChart* C, Integer X, Integer Y) {
        if (C != nullptr) {
            TChartClickedPart Part;
            C->CalcClickedPart(TPoint{X, Y}, Part);
            C->GetLegend()->Clicked(X, Y);
        }
        for (TChartSeries* S : std::vector<TChartSeries*>(Tracker.Series)) {
            S->Clicked(X, Y);
            S->GetMarks()->Clicked(X, Y);
        }
    }

    // A window written as a layout, read into a new window and written again; a series fed
    // by a series of another window is fed by it again in the new window.
    String WriteLayout(TForm* Window) {
        const String Text = WriteLayoutText(Window);
        CheckWritesAgain(Text, [this, Window](const String& T) {
            auto Again = ReadLayoutText(T);
            CheckOtherWindowSources(Window, Again.get());
            if (Windows)
                CheckLinksKept(LinksOf(Window),
                               WithoutLinksThatWait(WaitingOf(Window), LinksOf(Again.get())),
                               Window->Name(), false,
                               "a window's layout read back into a new window");
            return WriteLayoutText(Again.get());
        });
        return Text;
    }

    // A window's layout read into a new window of the owner, as the program opens a window.
    static TForm* ReadWindow(const String& Text, TComponent* Owner, const char* When) {
        auto* F = new TForm(Owner);
        try {
            ReadLayoutInto(F, Text);
        } catch (const Exception& E) {
            std::fprintf(stderr, "%s: a window's layout does not read again: %s: %s\n%s\n", When,
                         typeid(E).name(), E.Message().c_str(), Show() ? Text.c_str() : "");
            std::abort();
        }
        return F;
    }

    // What the windows saved, freed and read again must bring back: per window (first, second,
    // third), its layout, its name, the links of its series, whether the caller changed it
    // between the reads (then its layout is not compared), whether it is open again, and the
    // layout it wrote while links of it waited.
    struct TReopening {
        std::array<String, 3> Texts, Names, Saved;
        std::array<std::map<String, TLinks>, 3> Links;
        std::array<bool, 3> Changed{}, Open{};
        // A series changed its class: its sources are those its new class can take, and points
        // are not compared.
        bool ClassChanged = false;
        String When;
    };

    // The windows in Slots (0 the first, 1 the second, 2 the third) saved, freed in the order
    // of Slots and read again in the order of Reads, each into a window of its owner; Between
    // acts after each read but the last. Each series keeps its sources in their order, and its
    // points; each window writes the layout it wrote before (unless the caller changed it).
    // After each read, the links to the windows open so far are there, in their places.
    // With Unknown, the layouts are read with a name that nothing has first in each list of
    // sources: it is left out, and the other sources keep their order. AfterRead acts after
    // the last read, before anything is compared.
    void Reopen(const std::vector<size_t>& Slots, const std::vector<size_t>& Reads,
                const String& When, const std::function<void(TReopening&, size_t)>& Between,
                bool Unknown = false, const std::function<void()>& AfterRead = {}) {
        const std::array<TForm*, 3> Ws = OpenWindows();
        // The points of fed series as their sources give them now: a read gives them so.
        for (size_t Slot : Slots)
            for (TChartSeries* S : SeriesOnCharts(Ws[Slot]))
                if (S->HasDataSources()) S->CheckDataSource();
        TReopening R;
        R.When = When;
        // A write refused for names alike ends the operation here, with nothing changed.
        for (size_t Slot : Slots)
            R.Texts[Slot] = WriteLayoutText(Ws[Slot]);
        for (size_t Slot : Slots) {
            R.Links[Slot] = LinksOf(Ws[Slot]);
            R.Names[Slot] = Ws[Slot]->Name();
        }
        std::array<String, 3> SlotNames;
        for (size_t Slot = 0; Slot < 3; ++Slot)
            if (Tracker.Charts[Slot] != nullptr) SlotNames[Slot] = Tracker.Charts[Slot]->Name();
        for (size_t Slot : Slots) {
            if (!Unknown) continue;
            const String Edited = WithUnknownSources(R.Texts[Slot]);
            if (Edited == R.Texts[Slot]) continue;
            R.Texts[Slot] = Edited;
            R.Changed[Slot] = true;
        }
        // In the programs with the later operations, what each free leaves is checked.
        for (size_t Slot : Slots)
            if (Later)
                FreeAndCheck(Ws[Slot], When + ": window " + std::to_string(Slot + 1) + " freed");
            else
                delete Ws[Slot];
        if (std::find(Slots.begin(), Slots.end(), 0) != Slots.end()) Form = nullptr;
        ForgetGoneSources(R, Slots);
        for (size_t K = 0; K < Reads.size(); ++K) {
            const size_t Slot = Reads[K];
            TForm* F =
                ReadWindow(R.Texts[Slot], Slot == 0 ? Window1Owner : Window2Owner, When.c_str());
            if (Slot == 0)
                FollowWindow1(F, SlotNames);
            else if (Slot == 1)
                FollowWindow2(F);
            else
                FollowWindow3(F);
            R.Open[Slot] = true;
            if (K + 1 < Reads.size()) {
                try {
                    Between(R, Slot);
                } catch (const Exception& E) {
                    // A refused change between the reads (a documented one) still lets every
                    // window open again; what the windows then hold is not compared.
                    if (!WriteRefusedForNames(E)) CheckDocumented(57, E);
                    R.Changed.fill(true);
                    R.ClassChanged = true;
                }
                CheckOpenLinks(R);
            } else if (AfterRead) {
                try {
                    AfterRead();
                } catch (const Exception& E) {
                    if (!WriteRefusedForNames(E)) CheckDocumented(62, E);
                }
            }
        }
        const std::array<TForm*, 3> Now = OpenWindows();
        for (size_t Slot : Reads) {
            CheckLinksKept(Expected(R, Slot), LinksOf(Now[Slot]), R.Names[Slot], !R.ClassChanged,
                           When.c_str());
            if (!R.Changed[Slot])
                CheckWritesAgain(R.Texts[Slot], [&Now, Slot](const String&) {
                    return WriteLayoutText(Now[Slot]);
                });
            if (R.Saved[Slot].empty()) continue;
            // The layout saved while links waited reads, now that every window is open, with
            // the links in their places.
            std::unique_ptr<TForm> Copy(ReadWindow(R.Saved[Slot], nullptr, When.c_str()));
            CheckLinksKept(Expected(R, Slot), LinksOf(Copy.get()), R.Names[Slot], !R.ClassChanged,
                           (When + "; the layout saved while its links waited, read back").c_str());
        }
    }

    // Going (a window or a chart) freed while the other windows stay open: every series
    // followed keeps its sources as ExpectFree says.
    void FreeAndCheck(TComponent* Going, const String& When) {
        const TFreeExpectation X = ExpectFree(Going, Tracker.Series);
        delete Going;
        for (const auto& [S, E] : X.Due) {
            if (!Tracker.Alive(S)) continue;
            const TFullList Now = FullListOf(S);
            if (Now == E) continue;
            std::fprintf(stderr, "%s: series %s (window %s) has sources %s where %s was due\n",
                         When.c_str(), S->Name().c_str(), WindowOf(S)->Name().c_str(),
                         ShowList(Now).c_str(), ShowList(E).c_str());
            std::abort();
        }
    }

    // After the windows of Slots are freed: a source named by a window that stays open but no
    // longer holds it went alone, and cannot come back (the layouts that name it read without
    // it); a source of a window that is neither open nor read again keeps waiting.
    void ForgetGoneSources(TReopening& R, const std::vector<size_t>& Slots) {
        for (size_t Slot : Slots)
            for (auto& [Name, L] : R.Links[Slot])
                for (auto It = L.Sources.begin(); It != L.Sources.end();) {
                    const String Head = It->substr(0, It->find('.'));
                    const bool ReadAgain = std::any_of(Slots.begin(), Slots.end(), [&](size_t K) {
                        return SameText(R.Names[K], Head);
                    });
                    TForm* Open = WindowNamed(Head);
                    if (ReadAgain || (Open != nullptr && SourceIn(Open, *It) != nullptr)) {
                        ++It;
                        continue;
                    }
                    if (Open != nullptr) R.Changed[Slot] = true;
                    It = L.Sources.erase(It);
                    L.Count.reset();
                }
    }

    // The series of an open window named by a source key ("Window.Name"), or null.
    static TChartSeries* SourceIn(TForm* W, const String& Key) {
        const String Name = Key.substr(Key.find('.') + 1);
        for (TChartSeries* S : SeriesOnCharts(W))
            if (S->Name() == Name) return S;
        return nullptr;
    }

    // The open series named by a source key ("Window.Name"), or null.
    TChartSeries* SourceByKey(const String& Key) {
        for (TForm* W : OpenWindows()) {
            if (W == nullptr || Key.rfind(W->Name() + ".", 0) != 0) continue;
            const String Name = Key.substr(W->Name().size() + 1);
            for (TChartSeries* S : SeriesOnCharts(W))
                if (S->Name() == Name) return S;
        }
        return nullptr;
    }

    // The links of a window R brings back: when a series changed its class, a series keeps
    // the sources it can take.
    std::map<String, TLinks> Expected(const TReopening& R, size_t Slot) {
        std::map<String, TLinks> Links = R.Links[Slot];
        if (!R.ClassChanged) return Links;
        const std::array<TForm*, 3> Now = OpenWindows();
        for (TChartSeries* S : SeriesOnCharts(Now[Slot])) {
            const auto It = Links.find(S->Name());
            if (It == Links.end()) continue;
            std::vector<String>& Sources = It->second.Sources;
            Sources.erase(std::remove_if(Sources.begin(), Sources.end(),
                                         [this, S](const String& Key) {
                                             TChartSeries* D = SourceByKey(Key);
                                             return D != nullptr && !S->CanTakeSource(D) &&
                                                    (!S->HasDataSources() ||
                                                     S->GetDataSources()->IndexOf(D) < 0);
                                         }),
                          Sources.end());
        }
        return Links;
    }

    // Whether the key names a series of a window of R that is not open yet.
    static bool Waits(const TReopening& R, const String& Key) {
        for (size_t Slot = 0; Slot < 3; ++Slot)
            if (!R.Names[Slot].empty() && !R.Open[Slot] && Key.rfind(R.Names[Slot] + ".", 0) == 0)
                return true;
        return false;
    }

    // Stops the input unless each series of the windows open again is fed by its sources of
    // the windows open so far, in their order.
    void CheckOpenLinks(const TReopening& R) {
        if (R.ClassChanged) return;
        const std::array<TForm*, 3> Now = OpenWindows();
        for (size_t Slot = 0; Slot < 3; ++Slot) {
            if (!R.Open[Slot] || Now[Slot] == nullptr) continue;
            std::map<String, TLinks> Due = R.Links[Slot];
            for (auto& [Name, L] : Due) {
                L.Sources.erase(std::remove_if(L.Sources.begin(), L.Sources.end(),
                                               [&R](const String& K) { return Waits(R, K); }),
                                L.Sources.end());
                L.Count.reset();
            }
            CheckLinksKept(Due, LinksOf(Now[Slot]), R.Names[Slot], false,
                           (R.When + ", while windows were still closed").c_str());
        }
    }

    // The series of the window in Slot whose links wait for a window not open yet, or, when
    // none waits, every series of it with links of its own.
    std::vector<TChartSeries*> WaitingSeries(const TReopening& R, size_t Slot) {
        std::vector<TChartSeries*> Waiting, Linked;
        for (TChartSeries* S : SeriesOnCharts(OpenWindows()[Slot])) {
            const auto It = R.Links[Slot].find(S->Name());
            if (It == R.Links[Slot].end() || It->second.Sources.empty()) continue;
            Linked.push_back(S);
            if (std::any_of(It->second.Sources.begin(), It->second.Sources.end(),
                            [&R](const String& K) { return Waits(R, K); }))
                Waiting.push_back(S);
        }
        return Waiting.empty() ? Linked : Waiting;
    }

    // Both windows saved, freed and read again in the orders B chooses (bit 0: the second
    // window freed first; bit 1: read first), each into a window of its owner. With bit 2 the
    // caller sets, between the reads, the source of a series of the window read first that
    // waits for the other window (bit 3: to a series of its own window; else to none): the
    // later read must leave that value. A third window stays open.
    void ReopenWindows(uint8_t B, uint8_t Pick) {
        const bool SecondFreedFirst = (B & 1) != 0, SecondReadFirst = (B & 2) != 0;
        char When[160];
        std::snprintf(When, sizeof When,
                      "both windows saved, freed (%s first) and read again (%s first)%s",
                      SecondFreedFirst ? "second" : "first", SecondReadFirst ? "second" : "first",
                      (B & 4) != 0 ? ", the caller setting a waiting source in between" : "");
        const std::vector<size_t> Freed =
            SecondFreedFirst ? std::vector<size_t>{1, 0} : std::vector<size_t>{0, 1};
        const std::vector<size_t> Reads =
            SecondReadFirst ? std::vector<size_t>{1, 0} : std::vector<size_t>{0, 1};
        Reopen(Freed, Reads, When, [this, B, Pick](TReopening& R, size_t Slot) {
            if ((B & 4) != 0) SetWaitingSource(R, Slot, (B & 8) != 0, Pick);
        });
    }

    // Every open window saved, freed and read again in the orders B and C choose (of the two
    // or six; with C / 6 odd, each list of sources read with a name nothing has first), the
    // caller acting on the window just read after each read but the last, as an
    // action byte and a pick byte choose: 0 nothing; 1 the window saved (bit 3: every open
    // window), its links still waiting; 2 a waiting source set to none (bit 3: to a series of
    // its own); 3 a waiting series changed to another class; 4 a waiting series copied into a
    // new series of its chart (bit 3: cloned, else assigned); 5 a source of the window freed,
    // one in front of a waiting link where there is one.
    void ReopenAll(uint8_t B, uint8_t C) {
        const std::array<TForm*, 3> Ws = OpenWindows();
        std::vector<size_t> Slots;
        for (size_t Slot = 0; Slot < 3; ++Slot)
            if (Ws[Slot] != nullptr) Slots.push_back(Slot);
        std::vector<size_t> Freed = Slots, Reads = Slots;
        for (uint8_t K = 0; K < B % 6; ++K)
            std::next_permutation(Freed.begin(), Freed.end());
        for (uint8_t K = 0; K < C % 6; ++K)
            std::next_permutation(Reads.begin(), Reads.end());
        std::vector<std::pair<uint8_t, uint8_t>> Acts;
        for (size_t K = 0; K + 1 < Reads.size(); ++K) {
            const uint8_t A = P.Next();
            Acts.push_back({A, P.Next()});
        }
        String When = "every window saved, freed (order";
        for (size_t Slot : Freed)
            When += " " + std::to_string(Slot + 1);
        When += ") and read again (order";
        for (size_t Slot : Reads)
            When += " " + std::to_string(Slot + 1);
        When += ")";
        const bool Unknown = C / 6 % 2 != 0;
        if (Unknown) When += ", each list of sources with a name nothing has first";
        size_t Step = 0;
        Reopen(
            Freed, Reads, When,
            [this, &Acts, &Step](TReopening& R, size_t Slot) {
                const auto [A, Pick] = Acts[Step++];
                Act(R, Slot, A, Pick);
            },
            Unknown);
    }

    // What the caller does between the reads of ReopenAll to the window just read (Slot).
    void Act(TReopening& R, size_t Slot, uint8_t A, uint8_t Pick) {
        TForm* W = OpenWindows()[Slot];
        switch (A % 6) {
        case 1:
            for (size_t S = 0; S < 3; ++S) {
                if (!R.Open[S] || (S != Slot && (A & 8) == 0)) continue;
                if (Show()) std::fprintf(stderr, "  window %zu saved\n", S + 1);
                R.Saved[S] = WriteLayoutText(OpenWindows()[S]);
                // Unchanged, it writes what it read, the waiting links too.
                if (!R.Changed[S])
                    CheckWritesAgain(R.Texts[S], [&R, S](const String&) { return R.Saved[S]; });
            }
            break;
        case 2:
            if (SetWaitingSource(R, Slot, (A & 8) != 0, Pick)) R.Saved[Slot].clear();
            break;
        case 3: {
            const std::vector<TChartSeries*> Waiting = WaitingSeries(R, Slot);
            if (Waiting.empty()) break;
            TChartSeries* S = Waiting[Pick % Waiting.size()];
            TChartSeries* const Old = S;
            const TClass Class = SeriesClasses[A / 8 % SeriesClasses.size()];
            if (Show())
                std::fprintf(stderr, "  %s changed to %s\n", S->Name().c_str(), Class->Name);
            const TSeriesState Before = StateOf(S);
            try {
                ChangeSeriesType(S, Class);
            } catch (const Exception& E) {
                CheckDocumented(57, E);
                if (S == Old && Tracker.Alive(S)) CheckUnchanged(Before, S, "change of class", E);
                Tracker.Follow(S);
                break;
            }
            Tracker.Follow(S);
            if (S == Old) break;
            R.ClassChanged = true;
            // The layouts of the series and of the series it feeds may change: its class, and
            // the sources the new class or its dependents cannot take.
            R.Changed.fill(true);
            R.Saved[Slot].clear();
            for (auto& Links : R.Links)
                for (auto& [Name, L] : Links)
                    L.Count.reset();
            break;
        }
        case 4: {
            const std::vector<TChartSeries*> Waiting = WaitingSeries(R, Slot);
            if (Waiting.empty() || Tracker.Series.size() >= MaxSeries) break;
            TChartSeries* S = Waiting[Pick % Waiting.size()];
            TChartSeries* N;
            if ((A & 8) != 0) {
                N = CloneChartSeries(S, S->ParentChart());
                Tracker.Follow(N);
            } else {
                N = CreateNewSeries(S->Owner(), S->ParentChart(), S->ClassType());
                Tracker.Follow(N);
                try {
                    N->Assign(S);
                } catch (const Exception& E) {
                    // Refused before anything changed: the new series stays as it was made.
                    CheckDocumented(57, E);
                    R.Changed[Slot] = true;
                    R.Saved[Slot].clear();
                    break;
                }
            }
            if (Show())
                std::fprintf(stderr, "  %s %s into %s\n", S->Name().c_str(),
                             (A & 8) != 0 ? "cloned" : "assigned", N->Name().c_str());
            if (LayoutOf(N) == W && !N->Name().empty())
                R.Links[Slot][N->Name()] = R.Links[Slot][S->Name()];
            R.Changed[Slot] = true;
            R.Saved[Slot].clear();
            break;
        }
        case 5: {
            // A source of this window named in a list; one in front of a waiting link first.
            const String Own = W->Name() + ".";
            std::vector<String> Keys, Before;
            for (const auto& [Name, L] : R.Links[Slot])
                for (size_t I = 0; I < L.Sources.size(); ++I) {
                    if (L.Sources[I].rfind(Own, 0) != 0) continue;
                    Keys.push_back(L.Sources[I]);
                    if (std::any_of(L.Sources.begin() + static_cast<std::ptrdiff_t>(I),
                                    L.Sources.end(), [&R](const String& K) { return Waits(R, K); }))
                        Before.push_back(L.Sources[I]);
                }
            const std::vector<String>& From = Before.empty() ? Keys : Before;
            if (From.empty()) break;
            const String Key = From[Pick % From.size()];
            TChartSeries* D = SourceByKey(Key);
            if (D == nullptr) break;
            if (Show()) std::fprintf(stderr, "  source %s freed\n", Key.c_str());
            R.Links[Slot].erase(D->Name());
            delete D;
            // The first source of a list freed lets the whole list go, as it does with every
            // window open; any other goes alone, the sources waiting in front of it staying.
            for (size_t S = 0; S < 3; ++S)
                for (auto& [Name, L] : R.Links[S]) {
                    const auto At = std::find(L.Sources.begin(), L.Sources.end(), Key);
                    if (At == L.Sources.end()) continue;
                    if (At == L.Sources.begin())
                        L.Sources.clear();
                    else
                        L.Sources.erase(std::remove(L.Sources.begin(), L.Sources.end(), Key),
                                        L.Sources.end());
                    L.Count.reset();
                    R.Changed[S] = true;
                }
            R.Changed[Slot] = true;
            R.Saved[Slot].clear();
            break;
        }
        default:
            break;
        }
    }

    // Between the reads: the caller sets the source of a series of the window just read
    // (Slot) that waits for a window not open yet: to none, or to a series of that window that
    // is fed by none. Its links in R are then what the series must keep. Answers whether a
    // value was set.
    bool SetWaitingSource(TReopening& R, size_t Slot, bool OwnSeries, uint8_t Pick) {
        std::map<String, TLinks>& Links = R.Links[Slot];
        std::vector<TChartSeries*> Waiting, Unfed;
        for (TChartSeries* S : SeriesOnCharts(OpenWindows()[Slot])) {
            if (!S->HasDataSources()) Unfed.push_back(S);
            const auto It = Links.find(S->Name());
            if (It != Links.end() &&
                std::any_of(It->second.Sources.begin(), It->second.Sources.end(),
                            [&R](const String& K) { return Waits(R, K); }))
                Waiting.push_back(S);
        }
        if (Waiting.empty()) return false;
        TChartSeries* S = Waiting[Pick % Waiting.size()];
        Unfed.erase(std::remove(Unfed.begin(), Unfed.end(), S), Unfed.end());
        // A source the series has already leaves its list as it is (only what waits goes):
        // the value set is one it does not have.
        std::erase_if(Unfed, [S](TChartSeries* U) {
            return S->HasDataSources() && S->GetDataSources()->IndexOf(U) >= 0;
        });
        TChartSeries* Value =
            OwnSeries && !Unfed.empty() ? Unfed[Pick / 8 % Unfed.size()] : nullptr;
        if (Show())
            std::fprintf(stderr, "  the caller sets the source of %s to %s\n", S->Name().c_str(),
                         Value != nullptr ? Value->Name().c_str() : "none");
        TLinks& L = Links[S->Name()];
        R.Changed[Slot] = true;
        try {
            S->SetDataSource(Value);
        } catch (const Exception& E) {
            // A source the series refuses: what it then keeps is not checked.
            CheckDocumented(18, E);
            Links.erase(S->Name());
            return true;
        }
        L.Sources.clear();
        if (Value != nullptr) L.Sources.push_back(SourceKey(Value));
        L.Count.reset();
        return true;
    }

    // The series named Name on the chart named ChartName of Copy (a layout read into a new
    // window), or null.
    static TChartSeries* SeriesIn(TComponent* Copy, const String& ChartName, const String& Name) {
        auto* C = dynamic_cast<TCustomAxisPanel*>(Copy->FindComponent(ChartName));
        for (Integer K = 0; C != nullptr && K < C->SeriesCount(); ++K)
            if (C->Series(K)->Name() == Name) return C->Series(K);
        return nullptr;
    }

    // Stops the input when a named series that Window's layout writes, fed by a series that the
    // layout of another window writes, is not fed by that series in Copy, Window's layout read
    // into a new window. The window of a series is the one whose chart shows it, whoever owns
    // the series (an owner of the Application's windows too).
    void CheckOtherWindowSources(TForm* Window, TComponent* Copy) {
        for (TChartSeries* S : Tracker.Series) {
            if (S->Name().empty() || !S->HasDataSources() || LayoutOf(S) != Window) continue;
            TChartSeries* Fed = SeriesIn(Copy, S->ParentChart()->Name(), S->Name());
            TDataSourcesList* L = S->GetDataSources();
            for (Integer I = 0; I < L->Count(); ++I) {
                TComponent* D = L->Get(I);
                TComponent* Other = LayoutOf(D);
                if (Other == nullptr || Other == Window || D->Name().empty() ||
                    Other->Name().empty())
                    continue;
                if (Fed != nullptr && Fed->HasDataSources() &&
                    Fed->GetDataSources()->IndexOf(D) >= 0)
                    continue;
                std::fprintf(stderr,
                             "%s, fed by %s.%s of another window, is not fed by it when its "
                             "window's layout is read back\n",
                             S->Name().c_str(), Other->Name().c_str(), D->Name().c_str());
                std::abort();
            }
        }
    }

    // A qualified source name (Window.Name) put into a series of a layout that names no
    // source, as earlier versions wrote a source of another window. Answers the layout and
    // the path to the series, or nothing when no series of the layout can take the line.
    std::optional<std::pair<String, std::vector<String>>> WithSourceLine(const String& Text,
                                                                         const String& Qualified) {
        std::vector<String> Lines = SplitLines(Text);
        const std::vector<TSeriesObject> Series = SeriesWithoutSource(Lines);
        const uint8_t B = P.Next();
        if (Series.empty()) return std::nullopt;
        const TSeriesObject& O = Series[B % Series.size()];
        Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(O.Line) + 1,
                     String(Indent(Lines[O.Line]) + 2, ' ') + "DataSource = " + Qualified);
        if (Show())
            std::fprintf(stderr, "  DataSource = %s put into %s\n", Qualified.c_str(),
                         O.Path.back().c_str());
        return std::make_pair(JoinLines(Lines), O.Path);
    }

    // Stops the input unless Fed, read from a layout whose only source line for it names
    // Name in the window named WindowName, is fed by that window's component of that name
    // while it is open, and by nothing else.
    void CheckQualifiedSource(TChartSeries* Fed, const String& WindowName, const String& Name) {
        if (Fed == nullptr) return;
        TForm* Window = WindowName == Form->Name() ? Form
                        : Tracker.Window2 != nullptr && WindowName == Tracker.Window2->Name()
                            ? Tracker.Window2
                            : nullptr;
        // Names are the window's own: the component of that name wherever in the window it is.
        TComponent* Named = Window != nullptr ? FindInWindow(Window, Name) : nullptr;
        bool Found = false, Other = false;
        if (Fed->HasDataSources())
            for (Integer I = 0; I < Fed->GetDataSources()->Count(); ++I) {
                Found = Found || Fed->GetDataSources()->Get(I) == Named;
                Other = Other || Fed->GetDataSources()->Get(I) != Named;
            }
        // A component of another window that cannot feed the series leaves the link unset.
        if (!Other &&
            (Found || dynamic_cast<TChartSeries*>(Named) == nullptr || !Fed->CanTakeSource(Named)))
            return;
        std::fprintf(stderr, "a series read with DataSource = %s.%s is %s\n", WindowName.c_str(),
                     Name.c_str(),
                     Other ? "fed by a component of another window or another name"
                           : "not fed by that series of the open window");
        std::abort();
    }

    // The name of a layout's root ("object Form2: TForm").
    static String RootName(const String& Text) {
        const size_t From = Text.find("object ");
        const size_t Colon = Text.find(':', From);
        return From == String::npos || Colon == String::npos
                   ? String()
                   : Text.substr(From + 7, Colon - From - 7);
    }

    // The names of the series a window owns, or of the series in a layout text.
    static std::vector<String> SeriesNames(TComponent* Window) {
        std::vector<String> R;
        for (Integer I = 0; Window != nullptr && I < Window->ComponentCount(); ++I)
            if (dynamic_cast<TChartSeries*>(Window->Components(I)) != nullptr &&
                !Window->Components(I)->Name().empty())
                R.push_back(Window->Components(I)->Name());
        return R;
    }
    static std::vector<String> SeriesNames(const String& Text) {
        std::vector<String> R;
        for (const TSeriesObject& O : SeriesWithoutSource(SplitLines(Text)))
            R.push_back(O.Path.back());
        return R;
    }

    // A chart written on its own, read into a new chart on a new window and written again.
    static String ReadChartText(const String& Text) {
        TForm Window(nullptr);
        auto* C = new TChart(&Window);
        TStringStream Source(Text);
        TMemoryStream Binary;
        ObjectTextToBinary(&Source, &Binary);
        Binary.SetPosition(0);
        Binary.ReadComponent(C);
        return WriteChartText(C);
    }

    // Follows the series and tools a chart read from a stream made.
    void FollowChart(TChart* C) {
        if (C == nullptr ||
            std::find(Tracker.Charts.begin(), Tracker.Charts.end(), C) == Tracker.Charts.end())
            return;
        for (Integer I = 0; I < C->SeriesCount(); ++I)
            Tracker.Follow(C->Series(I));
        for (Integer I = 0; I < C->ComponentCount(); ++I) {
            if (auto* S = dynamic_cast<TChartSeries*>(C->Components(I))) Tracker.Follow(S);
            if (auto* T = dynamic_cast<TZelCustomTool*>(C->Components(I))) Tracker.Follow(T);
        }
    }

    // A->Assign(From); when it is refused (in the programs with the later operations), A
    // must be as it was.
    void AssignSeries(TChartSeries* A, TChartSeries* From) {
        const TSeriesState Before = Extended ? StateOf(A) : TSeriesState();
        try {
            A->Assign(From);
        } catch (const Exception& E) {
            if (Extended && Tracker.Alive(A)) CheckUnchanged(Before, A, "Assign", E);
            throw;
        }
        Tracker.Follow(A->GetFunction());
    }

    // A handler that frees the series if the program still has it and it is not being freed
    // already (a series being destroyed may run handlers: they leave it alone).
    std::function<void(TChartSeries*)> Freer() {
        TTracker* T = &Tracker;
        return [T](TChartSeries* X) {
            if (!T->Alive(X) || X->IsDestroying()) return;
            if (Show()) std::fprintf(stderr, "  a handler frees a series\n");
            delete X;
        };
    }
    // A handler that moves the series to the chart in a slot (or to none), if it is alive and
    // not being freed.
    std::function<void(TChartSeries*)> Mover(size_t Slot) {
        TTracker* T = &Tracker;
        return [T, Slot](TChartSeries* X) {
            if (!T->Alive(X) || X->IsDestroying()) return;
            if (Show())
                std::fprintf(stderr, "  a handler moves a series to chart slot %zu\n", Slot);
            X->SetParentChart(Slot < 3 ? T->Charts[Slot] : nullptr);
        };
    }

    // The first chart that the window owns (in a chart slot for the first window), or null.
    TChart* OwnChart(TForm* Window) {
        if (Window == nullptr) return nullptr;
        if (Window == Tracker.Window2) return Tracker.Chart2;
        if (Window == Tracker.Window3) return Tracker.Chart3;
        for (TChart* C : Tracker.Charts)
            if (C != nullptr && C->Owner() == Window) return C;
        return nullptr;
    }

    // The first chart that the window owns and shows (one in a chart slot first), or null.
    TChart* ChartOf(TForm* Window) {
        if (Window == nullptr) return nullptr;
        for (TChart* C : {Tracker.Charts[0], Tracker.Charts[1], Tracker.Charts[2], Tracker.Chart2,
                          Tracker.Chart3})
            if (C != nullptr && C->Owner() == Window && C->GetParent() == Window) return C;
        for (Integer I = 0; I < Window->ComponentCount(); ++I)
            if (auto* C = dynamic_cast<TChart*>(Window->Components(I));
                C != nullptr && C->GetParent() == Window)
                return C;
        return nullptr;
    }

    // A chart that a window owns, chosen by a number 0 .. 4 (the three chart slots, the second
    // window's chart, the third's), or null.
    TChart* WindowChart(size_t Pick) {
        TChart* C = Pick < 3 ? Tracker.Charts[Pick] : Pick == 3 ? Tracker.Chart2 : Tracker.Chart3;
        return C != nullptr && dynamic_cast<TForm*>(C->Owner()) != nullptr ? C : nullptr;
    }

    // A window besides the three, owned by Owner and named as no open window is, with a chart
    // Chart1 and a series Series1 of five stored points owned by the window or (ChartOwned) by
    // the chart.
    TForm* NewSideWindow(TComponent* Owner, bool ChartOwned, TClass Class) {
        auto* F = new TForm(Owner);
        for (int N = 4;; ++N) {
            const String Name = "Form" + std::to_string(N);
            // Nor a window that a window's layout read again holds.
            const std::vector<TForm*> Ws = AllWindows();
            if (WindowNamed(Name) == nullptr &&
                std::none_of(Ws.begin(), Ws.end(),
                             [&Name](TForm* X) { return X->FindComponent(Name) != nullptr; }) &&
                (Owner == nullptr || Owner->FindComponent(Name) == nullptr) &&
                (Application == nullptr || Application->FindComponent(Name) == nullptr)) {
                F->SetName(Name);
                break;
            }
        }
        Tracker.FollowSideWindow(F);
        F->SetBounds(0, 0, W + 20, H + 40);
        auto* C = new TChart(F);
        C->SetName("Chart1");
        C->SetParent(F);
        C->SetBounds(0, 0, W, H);
        TChartSeries* S = CreateNewSeries(ChartOwned ? static_cast<TComponent*>(C) : F, C, Class);
        S->SetName("Series1");
        for (Integer I = 0; I < 5; ++I)
            S->AddXY(I, 10 + I);
        S->ManualData = true;
        if (Show()) std::fprintf(stderr, "  window %s made\n", F->Name().c_str());
        return F;
    }

    // The side window's series Series1, or null.
    static TChartSeries* SideSource(TForm* F) {
        const std::vector<TChartSeries*> Named = SeriesOnCharts(F);
        for (TChartSeries* S : Named)
            if (S->Name() == "Series1") return S;
        return nullptr;
    }

    // A new series on Chart of Window, owned by the window (0), the chart (1) or nothing (2,
    // named as the chart names one), with five stored points or four sample values.
    TChartSeries* MadeSeries(TForm* Window, TChart* Chart, size_t Owner, TClass Class,
                             bool Stored) {
        TChartSeries* S;
        if (Owner >= 2) {
            S = static_cast<TChartSeries*>(CreateComponent(Class, nullptr));
            Tracker.Follow(S);
            S->SetName(ZelGetUniqueName(Chart, "Series"));
            S->SetParentChart(Chart);
        } else {
            S = CreateNewSeries(Owner == 0 ? static_cast<TComponent*>(Window) : Chart, Chart,
                                Class);
            Tracker.Follow(S);
        }
        if (Stored) {
            for (Integer I = 0; I < 5; ++I)
                S->AddXY(I, 10 + I);
            S->ManualData = true;
        } else {
            S->FillSampleValues(4);
        }
        return S;
    }

    // A series fed by a list of one to three sources, each a new series (or, with bit 5 of its
    // byte, an existing series) of the first, second or third window or of the fed series' own
    // window, owned by its window, its chart or nothing, with stored points (bit 4) or sample
    // values. The fed series is on the first, second or third window, owned by it or (bit 4)
    // by its chart. The windows are made as they are needed.
    void ListAcrossWindows() {
        const uint8_t B = P.Next();
        const TClass FedClass = SeriesClass();
        struct TEntry {
            uint8_t E;
            TClass Class;
        };
        std::vector<TEntry> Entries(B % 3 + 1);
        for (TEntry& T : Entries) {
            T.E = P.Next();
            T.Class = SeriesClass();
        }
        const auto WindowNumbered = [this](size_t K) -> TForm* {
            if (K == 1 && Tracker.Window2 == nullptr) NewWindow2(false);
            if (K == 2 && Tracker.Window3 == nullptr) NewWindow3();
            return OpenWindows()[K];
        };
        TForm* FedWindow = WindowNumbered(B / 3 % 3);
        std::vector<TForm*> SourceWindows;
        for (const TEntry& T : Entries)
            SourceWindows.push_back(T.E % 4 == 3 ? FedWindow : WindowNumbered(T.E % 4));
        TChart* FedChart = OwnChart(FedWindow);
        if (FedChart == nullptr || Tracker.Series.size() + Entries.size() + 1 > MaxSeries) return;
        std::vector<TChartSeries*> Sources;
        for (size_t K = 0; K < Entries.size(); ++K) {
            const uint8_t E = Entries[K].E;
            TChart* C = OwnChart(SourceWindows[K]);
            if (C == nullptr) continue;
            if ((E & 32) != 0) {
                const std::vector<TChartSeries*> Named = SeriesOnCharts(SourceWindows[K]);
                if (!Named.empty()) {
                    Sources.push_back(Named[E / 64 % Named.size()]);
                    continue;
                }
            }
            Sources.push_back(
                MadeSeries(SourceWindows[K], C, E / 4 % 3, Entries[K].Class, (E & 16) != 0));
        }
        TChartSeries* Fed = CreateNewSeries(
            (B & 16) != 0 ? static_cast<TComponent*>(FedChart) : FedWindow, FedChart, FedClass);
        Tracker.Follow(Fed);
        if (Show()) std::fprintf(stderr, "  %s fed by a list\n", Fed->Name().c_str());
        for (size_t K = 0; K < Sources.size(); ++K)
            if (K == 0)
                Fed->SetDataSource(Sources[K]);
            else
                Fed->GetDataSources()->Add(Sources[K]);
    }

    // A chart made without an owner placed on the first window (or, with bit 2, the second,
    // with bit 3 the third) in an empty chart slot, as code makes one, with a series owned by
    // the window, the chart or nothing, with stored points (bit 6) or sample values; with bit
    // 7 a new series of the window's own chart is fed by it.
    void OwnerlessChart() {
        const uint8_t B = P.Next();
        const TClass Class = SeriesClass(), FedClass = SeriesClass();
        const size_t Slot = B % 3;
        if (Tracker.Charts[Slot] != nullptr || Tracker.Series.size() + 2 > MaxSeries) return;
        TForm* Window = (B & 4) != 0 && Tracker.Window2 != nullptr   ? Tracker.Window2
                        : (B & 8) != 0 && Tracker.Window3 != nullptr ? Tracker.Window3
                                                                     : Form;
        auto* C = new TChart(nullptr);
        try {
            C->SetName("Chart" + std::to_string(++ChartNames));
        } catch (...) {
            delete C;
            throw;
        }
        C->SetParent(Window);
        C->SetBounds(static_cast<Integer>(Slot) * (W + 10), 0, W, H);
        Tracker.Charts[Slot] = C;
        Tracker.Follow(C);
        if (Show())
            std::fprintf(stderr, "  %s made without an owner on %s\n", C->Name().c_str(),
                         Window->Name().c_str());
        TChartSeries* S = MadeSeries(Window, C, B / 16 % 3, Class, (B & 64) != 0);
        TChart* Own = OwnChart(Window);
        if ((B & 128) == 0 || Own == nullptr) return;
        TChartSeries* Fed = CreateNewSeries(Window, Own, FedClass);
        Tracker.Follow(Fed);
        Fed->SetDataSource(S);
    }

    // A chart that a window owns (B % 5: WindowChart) freed while its window stays open. First,
    // with room, a series owned by the chart, with five stored points, stays on it, leaves it
    // (B / 5 % 3 == 1) or is shown on a chart of another window (2), and feeds a new series of
    // another window (B / 15 odd: of the chart's own window, on another chart of it), alone or
    // (bit 7) behind a source of the fed series' own window.
    void FreeChartOfOpenWindow() {
        const uint8_t B = P.Next();
        const TClass Class = SeriesClass(), FedClass = SeriesClass();
        TChart* C = WindowChart(B % 5);
        if (C == nullptr) return;
        auto* Home = static_cast<TForm*>(C->Owner());
        TForm* FedWindow = nullptr;
        if (Tracker.Series.size() + 3 <= MaxSeries) {
            TChartSeries* S = CreateNewSeries(C, C, Class);
            Tracker.Follow(S);
            for (Integer I = 0; I < 5; ++I)
                S->AddXY(I, 10 + I);
            S->ManualData = true;
            std::vector<TForm*> Others;
            for (TForm* X : AllWindows())
                if (X != Home && ChartOf(X) != nullptr) Others.push_back(X);
            if (B / 5 % 3 == 1) S->SetParentChart(nullptr);
            if (B / 5 % 3 == 2 && !Others.empty())
                S->SetParentChart(ChartOf(Others[B / 30 % Others.size()]));
            // The fed series' chart: another chart of the window that stays, or another window's.
            TChart* FedChart = nullptr;
            if (B / 15 % 2 != 0)
                for (TChart* X : Tracker.Charts)
                    if (X != nullptr && X != C && X->Owner() == Home && X->GetParent() == Home)
                        FedChart = X;
            if (FedChart != nullptr)
                FedWindow = Home;
            else if (!Others.empty()) {
                FedWindow = Others[B / 60 % Others.size()];
                FedChart = ChartOf(FedWindow);
            }
            if (FedChart != nullptr) {
                TChartSeries* Fed = CreateNewSeries(FedWindow, FedChart, FedClass);
                Tracker.Follow(Fed);
                if (Show())
                    std::fprintf(stderr, "  %s of %s fed by %s of %s\n", Fed->Name().c_str(),
                                 FedWindow->Name().c_str(), S->Name().c_str(), C->Name().c_str());
                if ((B & 128) != 0) {
                    TChartSeries* Own = CreateNewSeries(FedWindow, FedChart, Class);
                    Tracker.Follow(Own);
                    Own->FillSampleValues(4);
                    Fed->SetDataSource(Own);
                    Fed->GetDataSources()->Add(S);
                } else {
                    Fed->SetDataSource(S);
                }
            }
        }
        if (Show()) std::fprintf(stderr, "  %s of %s freed\n", C->Name().c_str(), Home->Name().c_str());
        FreeAndCheck(C, "a chart freed while its window stays open");
        // Written now, the fed window names no source that went, and reads back as it is.
        if (FedWindow != nullptr && ++Writes <= MaxWrites) WriteLayout(FedWindow);
    }

    // A chart that a window owns (B % 5: WindowChart) placed by code on another open window
    // (B / 5 picks it). With bit 6 (and room), a new series owned by the chart is named like a
    // series of the chart's owner (Pick chooses it); with bit 7, a new series of a third window
    // is fed by a series the owner's layout writes (Pick / 8), and that window is written.
    void PlaceChartOnOtherWindow() {
        const uint8_t B = P.Next(), Pick = P.Next();
        const TClass Class = SeriesClass(), FedClass = SeriesClass();
        TChart* C = WindowChart(B % 5);
        if (C == nullptr) return;
        auto* Home = static_cast<TForm*>(C->Owner());
        std::vector<TForm*> Others;
        for (TForm* X : AllWindows())
            if (X != C->GetParent()) Others.push_back(X);
        if (Others.empty()) return;
        TForm* To = Others[B / 5 % Others.size()];
        if (Show())
            std::fprintf(stderr, "  %s of %s placed on %s\n", C->Name().c_str(),
                         Home->Name().c_str(), To->Name().c_str());
        C->SetParent(To);
        if ((B & 64) != 0 && Tracker.Series.size() < MaxSeries) {
            TChartSeries* S = CreateNewSeries(C, C, Class);
            Tracker.Follow(S);
            S->FillSampleValues(4);
            const std::vector<TChartSeries*> Named = SeriesOnCharts(Home);
            if (!Named.empty()) S->SetName(Named[Pick % Named.size()]->Name());
        }
        if ((B & 128) == 0 || Tracker.Series.size() >= MaxSeries) return;
        const std::vector<TChartSeries*> Named = SeriesOnCharts(Home);
        std::vector<TForm*> Fed;
        for (TForm* X : AllWindows())
            if (X != Home && ChartOf(X) != nullptr) Fed.push_back(X);
        if (Named.empty() || Fed.empty()) return;
        TForm* FedWindow = Fed[Pick / 4 % Fed.size()];
        TChartSeries* S = CreateNewSeries(FedWindow, ChartOf(FedWindow), FedClass);
        Tracker.Follow(S);
        S->SetDataSource(Named[Pick / 8 % Named.size()]);
        if (++Writes <= MaxWrites) WriteLayout(FedWindow);
    }

    // One of the three windows (B / 12 % 3) fed by one to twelve new windows (B % 12 + 1), each
    // with a series of five stored points (owned by its chart with bit 1 of F): one new series
    // of it fed by a list of them (bit 0 of F, or when there is no room for one series each), or
    // one new series each; the fed window is written. With bit 2 of F, the source windows are
    // then saved and freed one by one (F / 8 % 4: in list order, reversed, the odd places
    // first, or from the middle) and read again (bit 5: in the reverse order of the frees).
    void FedByManyWindows() {
        const uint8_t B = P.Next(), F = P.Next();
        const TClass Class = SeriesClass();
        TForm* FedWindow = OpenWindows()[B / 12 % 3];
        if (FedWindow == nullptr) FedWindow = Form;
        TChart* FedChart = ChartOf(FedWindow);
        const size_t Count =
            std::min<size_t>(B % 12 + 1, MaxSideWindows - Tracker.SideWindows.size());
        if (FedChart == nullptr || Count == 0 || Tracker.Series.size() >= MaxSeries) return;
        const bool List = (F & 1) != 0 || Tracker.Series.size() + Count > MaxSeries;
        std::vector<TForm*> Sides;
        for (size_t K = 0; K < Count; ++K)
            Sides.push_back(NewSideWindow(Window2Owner, (F & 2) != 0, Class));
        if (List) {
            TChartSeries* Fed = CreateNewSeries(FedWindow, FedChart, Class);
            Tracker.Follow(Fed);
            if (Show())
                std::fprintf(stderr, "  %s of %s fed by a list of %zu windows\n",
                             Fed->Name().c_str(), FedWindow->Name().c_str(), Count);
            for (size_t K = 0; K < Count; ++K)
                if (K == 0)
                    Fed->SetDataSource(SideSource(Sides[K]));
                else
                    Fed->GetDataSources()->Add(SideSource(Sides[K]));
        } else {
            for (size_t K = 0; K < Count; ++K) {
                TChartSeries* Fed = CreateNewSeries(FedWindow, FedChart, Class);
                Tracker.Follow(Fed);
                Fed->SetDataSource(SideSource(Sides[K]));
            }
        }
        if (++Writes <= MaxWrites) WriteLayout(FedWindow);
        if ((F & 4) == 0) return;
        std::vector<size_t> Order(Count);
        for (size_t K = 0; K < Count; ++K)
            Order[K] = K;
        switch (F / 8 % 4) {
        case 1:
            std::reverse(Order.begin(), Order.end());
            break;
        case 2:
            std::stable_partition(Order.begin(), Order.end(), [](size_t K) { return K % 2 != 0; });
            break;
        case 3:
            std::rotate(Order.begin(), Order.begin() + static_cast<std::ptrdiff_t>(Count / 2),
                        Order.end());
            break;
        default:
            break;
        }
        const std::map<String, TLinks> Before = LinksOf(FedWindow);
        const std::map<String, std::vector<String>> Waiting = WaitingOf(FedWindow);
        std::vector<String> Texts(Count);
        for (size_t K : Order)
            Texts[K] = WriteLayoutText(Sides[K]);
        const String When = "a window fed by " + std::to_string(Count) + " windows, they closed";
        for (size_t K : Order)
            FreeAndCheck(Sides[K], When);
        if ((F & 32) != 0) std::reverse(Order.begin(), Order.end());
        for (size_t K : Order)
            Tracker.FollowSideWindow(ReadWindow(Texts[K], Window2Owner, When.c_str()));
        CheckLinksKept(Before, WithoutLinksThatWait(Waiting, LinksOf(FedWindow)),
                       FedWindow->Name(), true, (When + " and read again").c_str());
    }

    // A new window owned by one of the three (B % 3), with a series of five stored points
    // (owned by its chart with bit 2); a new series of the owner fed by it, or (bit 3) a new
    // series of the owned window fed by a series of the owner (B / 16 picks it); the window of
    // the fed series is written.
    void WindowOwnedByWindow() {
        const uint8_t B = P.Next();
        const TClass Class = SeriesClass(), FedClass = SeriesClass();
        TForm* Owner = OpenWindows()[B % 3];
        if (Owner == nullptr) Owner = Form;
        TChart* OwnerChart = ChartOf(Owner);
        if (OwnerChart == nullptr || Tracker.SideWindows.size() >= MaxSideWindows ||
            Tracker.Series.size() >= MaxSeries)
            return;
        TForm* Inner = NewSideWindow(Owner, (B & 4) != 0, Class);
        TChartSeries* Fed;
        if ((B & 8) == 0) {
            Fed = CreateNewSeries(Owner, OwnerChart, FedClass);
            Tracker.Follow(Fed);
            Fed->SetDataSource(SideSource(Inner));
        } else {
            const std::vector<TChartSeries*> Named = SeriesOnCharts(Owner);
            Fed = CreateNewSeries(Inner, ChartOf(Inner), FedClass);
            Tracker.Follow(Fed);
            if (!Named.empty()) Fed->SetDataSource(Named[B / 16 % Named.size()]);
        }
        if (++Writes <= MaxWrites) WriteLayout((B & 8) == 0 ? Owner : Inner);
    }

    // One of the three windows (B % 3) saved, freed and read again while the others stay open;
    // right after the read (before anything else asks for its names), a new series of another
    // window (B / 3 picks it) is fed by code by a series of the window read (Pick chooses it),
    // and that window is written.
    void LinkToWindowReadAgain() {
        const uint8_t B = P.Next(), Pick = P.Next();
        const TClass FedClass = SeriesClass();
        size_t Slot = B % 3;
        if (OpenWindows()[Slot] == nullptr) Slot = 0;
        if (++Reopens > MaxReopens) return;
        const String When = "window " + std::to_string(Slot + 1) +
                            " saved, freed and read again, then linked to by code";
        Reopen({Slot}, {Slot}, When, [](TReopening&, size_t) {}, false,
               [this, B, Pick, FedClass, Slot] {
                   TForm* Read = OpenWindows()[Slot];
                   std::vector<TForm*> Others;
                   for (TForm* X : AllWindows())
                       if (X != Read && ChartOf(X) != nullptr) Others.push_back(X);
                   const std::vector<TChartSeries*> Named = SeriesOnCharts(Read);
                   if (Others.empty() || Named.empty() || Tracker.Series.size() >= MaxSeries)
                       return;
                   TForm* FedWindow = Others[B / 3 % Others.size()];
                   TChartSeries* Fed = CreateNewSeries(FedWindow, ChartOf(FedWindow), FedClass);
                   Tracker.Follow(Fed);
                   TChartSeries* Source = Named[Pick % Named.size()];
                   if (Show())
                       std::fprintf(stderr, "  %s of %s fed by %s of %s read again\n",
                                    Fed->Name().c_str(), FedWindow->Name().c_str(),
                                    Source->Name().c_str(), Read->Name().c_str());
                   Fed->SetDataSource(Source);
                   if (++Writes <= MaxWrites)
                       WriteLayout(FedWindow);
                   else
                       (void)WriteLayoutText(FedWindow);
               });
    }

    // A side window (B picks it) saved and freed while the others stay open, and, unless bit 7
    // says it stays closed (the links to it keep waiting), read again into a window of its
    // owner: every link that waited for it is then in its place.
    void CloseSideWindow() {
        const uint8_t B = P.Next();
        if (Tracker.SideWindows.empty()) return;
        TForm* F = Tracker.SideWindows[B % Tracker.SideWindows.size()];
        const String Text = WriteLayoutText(F), Name = F->Name();
        TComponent* Owner = F->Owner();
        const String When = "window " + Name + " closed while the others stay open";
        FreeAndCheck(F, When);
        if ((B & 128) != 0) return;
        // What each open window's series are due once it is read: their sources now, and in
        // their places those that wait for it.
        std::vector<std::pair<String, std::map<String, TLinks>>> Due;
        for (TForm* X : AllWindows()) {
            std::map<String, TLinks> Links;
            for (TChartSeries* S : SeriesOnCharts(X)) {
                TLinks& L = Links[S->Name()];
                for (const TListItem& I : FullListOf(S))
                    if (I.Live != nullptr && !SourceKey(I.Live).empty())
                        L.Sources.push_back(SourceKey(I.Live));
                    else if (I.Live == nullptr && SameText(I.Waits.substr(0, I.Waits.find('.')), Name))
                        L.Sources.push_back(I.Waits);
            }
            Due.push_back({X->Name(), Links});
        }
        Tracker.FollowSideWindow(ReadWindow(Text, Owner, When.c_str()));
        for (const auto& [WindowName, Links] : Due)
            if (TForm* X = WindowNamed(WindowName))
                CheckLinksKept(Links, LinksOf(X), WindowName, false,
                               (When + ", and read again").c_str());
    }

    // 0 new series, 1 AddSeries, 2 SetParentChart, 3 RemoveSeries, 4 RemoveAllSeries,
    // 5 FreeAllSeries, 6 the series list's Clear, 7 free a chart, 8 new chart, 9 free a
    // series, 10 add points, 11 clear points, 12 sample points, 13 marks shown, 14 a mark
    // item's colour, 15 pointer shown, 16 the pie's grouped slice, 17 any part's value,
    // 18 data source, 19 function, 20 draw, 21 click, 22 legend symbols, 23 write the
    // layout, 24 3D and legend, 25 ExchangeSeries, 26 clone, 27 change of class, 28 the
    // legend's series, 29 new custom axis, 30 a series on a custom axis, 31 custom axes
    // deleted, 32 series groups and members, 33 new tool owned by the window, 34 a tool
    // freed or moved, 35 zoom and scroll, 36 pages, 37 mouse down, move and up, 38 handlers
    // that free a series, 39 Assign of a series or a chart, 40 a chart read into another,
    // 41 ClearChart, SeriesUp/Down, Active and a second source, 42 Assign into a new series
    // and CloneChartSeries with an owner, 43 series groups copied to another chart, 44 tools
    // made by a chart, assigned and cloned, 45 click handlers that free or move a series,
    // 46 a custom axis freed, copied from another chart or turned; with the extended bit:
    // 47 the second window (a series on it fed by any series, the window freed, written,
    // read again later; the first window's last layout read later), 48 a name the window
    // already has, 49 palette styles, steps and levels, 50 Assign from a series it feeds,
    // 51 layouts as a person writes them (no view lines, a qualified source name); with the
    // window bit: 52 a series fed by a series of the other window, 53 names alike across the
    // windows, 54 both windows saved, freed and read again; with the bit of three windows: 55
    // a series fed by a list of sources of any of three windows, 56 a chart made without an
    // owner placed on a window, with a series, 57 every window saved, freed and read again in
    // any order, the caller acting between the reads; with the later operations: 58 a chart
    // freed while its window stays open, 59 a chart placed on another window, 60 a window fed
    // by up to twelve windows, 61 a window owned by a window, 62 a window read again and
    // linked to by code, 63 a side window closed and read again.
    void Operation(int Op) {
        switch (Op) {
        case 0:
            NewSeries();
            break;
        case 1: {
            TChart* C = Chart();
            TChartSeries* S = Series();
            if (C != nullptr && S != nullptr) C->AddSeries(S);
            break;
        }
        case 2: {
            TChartSeries* S = Series();
            TChart* C = ChartOrNone();
            if (S != nullptr) S->SetParentChart(C);
            break;
        }
        case 3: {
            // From its own chart, from another one, or by index.
            TChart* C = Chart();
            TChartSeries* S = Series();
            const uint8_t How = P.Next();
            if (C == nullptr) break;
            if (How % 3 == 2)
                C->RemoveSeries(static_cast<Integer>(How / 3) %
                                std::max<Integer>(1, C->SeriesCount()));
            else if (S != nullptr && How % 3 == 1 && S->GetParentChart() != nullptr)
                S->GetParentChart()->RemoveSeries(S);
            else if (S != nullptr)
                C->RemoveSeries(S);
            break;
        }
        case 4:
            if (TChart* C = Chart()) C->RemoveAllSeries();
            break;
        case 5: {
            TChart* C = Chart();
            const size_t Pick = P.Below(SeriesClasses.size() + 1);
            if (C != nullptr)
                C->FreeAllSeries(Pick == SeriesClasses.size() ? nullptr : SeriesClasses[Pick]);
            break;
        }
        case 6:
            if (TChart* C = Chart()) C->SeriesList()->Clear();
            break;
        case 7:
            delete Chart();
            break;
        case 8: {
            const size_t Slot = P.Below(3);
            const bool Is3D = (P.Next() & 1) != 0;
            if (Tracker.Charts[Slot] == nullptr) NewChart(Slot, Is3D);
            break;
        }
        case 9:
            delete Series();
            break;
        case 10:
            if (TChartSeries* S = Series()) AddPoints(S);
            break;
        case 11:
            if (TChartSeries* S = Series()) {
                if ((P.Next() & 1) != 0 || S->Count() == 0)
                    S->Clear();
                else
                    S->Delete(0);
            }
            break;
        case 12:
            if (TChartSeries* S = Series()) {
                const Integer N = 1 + static_cast<Integer>(P.Below(8));
                if (S->Count() < MaxPoints) S->FillSampleValues(N);
            }
            break;
        case 13:
            if (TChartSeries* S = Series()) S->GetMarks()->SetVisible((P.Next() & 1) != 0);
            break;
        case 14:
            if (TChartSeries* S = Series()) {
                const Integer Index = static_cast<Integer>(P.Below(8));
                S->GetMarks()->GetItem(Index)->SetColor(static_cast<TColor>(P.Next() * 0x010101));
            }
            break;
        case 15:
            if (TChartSeries* S = Series())
                if (TSeriesPointer* Ptr = PointerOf(S)) Ptr->SetVisible((P.Next() & 1) != 0);
            break;
        case 16:
            if (auto* Pie = dynamic_cast<TPieSeries*>(Series())) {
                const uint8_t B = P.Next();
                TPieOtherSlice* Other = Pie->GetOtherSlice();
                Other->SetStyle(static_cast<TPieOtherStyle>(B % 3));
                Other->SetValue(B / 3 % 60);
                Other->GetLegend()->SetVisible((P.Next() & 1) != 0);
            }
            break;
        case 17:
            if (TChartSeries* S = Series()) TouchPart(S, P);
            break;
        case 18: {
            TChartSeries* S = Series();
            TChartSeries* Source = (P.Next() & 3) == 0 ? nullptr : Series();
            if (S != nullptr) S->SetDataSource(Source);
            break;
        }
        case 19: {
            TChartSeries* S = Series();
            const size_t Pick = P.Below(FunctionClasses.size() + 1);
            if (S == nullptr) break;
            if (Pick < FunctionClasses.size())
                Tracker.Follow(CreateNewZelFunction(S, FunctionClasses[Pick]));
            else if ((P.Next() & 1) != 0)
                delete S->GetFunction();
            else
                S->SetFunction(nullptr);
            break;
        }
        case 20:
            if (TChart* C = Chart()) Draw(C);
            break;
        case 21: {
            TChart* C = Chart();
            const Integer X = static_cast<Integer>(P.Below(W)),
                          Y = static_cast<Integer>(P.Below(H));
            Click(C, X, Y);
            break;
        }
        case 22: {
            // The legend symbols drawn one by one, as a legend of another chart draws them.
            const Integer Index = static_cast<Integer>(P.Below(4)) - 1;
            for (TChartSeries* S : std::vector<TChartSeries*>(Tracker.Series))
                if (Index < S->Count()) S->DrawLegend(Index, TRect{4, 4, 20, 16});
            break;
        }
        case 23:
            if (++Writes <= MaxWrites) Kept1 = WriteLayout(Form);
            break;
        case 24:
            if (TChart* C = Chart()) {
                const uint8_t B = P.Next();
                C->SetView3D((B & 1) != 0);
                C->GetLegend()->SetVisible((B & 2) != 0);
            }
            break;
        case 25: {
            TChartSeries* A = Series();
            TChartSeries* B = Series();
            if (A != nullptr && B != nullptr && A->GetParentChart() != nullptr)
                A->GetParentChart()->ExchangeSeries(A, B);
            break;
        }
        case 26: {
            TChartSeries* S = Series();
            TChart* C = ChartOrNone();
            if (S != nullptr && Tracker.Series.size() < MaxSeries)
                Tracker.Follow(CloneChartSeries(S, C));
            break;
        }
        case 27: {
            TChartSeries* S = Series();
            const TClass Class = SeriesClass();
            if (S == nullptr) break;
            TChartSeries* const Old = S;
            const TSeriesState Before = Extended ? StateOf(S) : TSeriesState();
            try {
                ChangeSeriesType(S, Class);
            } catch (const Exception& E) {
                if (Extended && S == Old && Tracker.Alive(S))
                    CheckUnchanged(Before, S, "change of class", E);
                Tracker.Follow(S);
                throw;
            }
            Tracker.Follow(S);
            break;
        }
        case 28: {
            // The legend bound to a series (of this chart, another one, or none).
            TChart* C = Chart();
            TChartSeries* S = (P.Next() & 1) != 0 ? Series() : nullptr;
            if (C != nullptr) {
                C->GetLegend()->SetSeries(S);
                C->GetLegend()->SetLegendStyle(static_cast<TLegendStyle>(P.Below(5)));
            }
            break;
        }
        case 29: {
            TChart* C = Chart();
            const uint8_t B = P.Next();
            if (C != nullptr && C->GetCustomAxes()->Count() < 4) {
                auto* A = static_cast<TChartAxis*>(C->GetCustomAxes()->Add());
                A->SetHorizontal((B & 1) != 0);
                A->SetOtherSide((B & 2) != 0);
            }
            break;
        }
        case 30: {
            // A series on a custom axis of some chart (its own or not).
            TChartSeries* S = Series();
            TChart* C = Chart();
            const uint8_t B = P.Next();
            if (S == nullptr || C == nullptr || C->GetCustomAxes()->Count() == 0) break;
            TChartAxis* A = C->GetCustomAxes()->Get(B / 2 % C->GetCustomAxes()->Count());
            if ((B & 1) != 0)
                S->SetCustomHorizAxis(A);
            else
                S->SetCustomVertAxis(A);
            break;
        }
        case 31: {
            TChart* C = Chart();
            const uint8_t B = P.Next();
            if (C != nullptr && C->GetCustomAxes()->Count() > 0) {
                if ((B & 1) != 0)
                    C->GetCustomAxes()->Delete(B / 2 % C->GetCustomAxes()->Count());
                else
                    C->GetCustomAxes()->Clear();
            }
            break;
        }
        case 32: {
            TChart* C = Chart();
            TChartSeries* S = Series();
            const uint8_t B = P.Next();
            if (C == nullptr) break;
            TSeriesGroups* G = C->GetSeriesGroups();
            switch (B % 4) {
            case 0:
                if (G->Count() < 4) {
                    TSeriesGroup* N = G->Add();
                    N->SetName("G" + std::to_string(G->Count()));
                    if (S != nullptr) N->Add(S);
                }
                break;
            case 1:
                if (G->Count() > 0 && S != nullptr) G->Get(B / 4 % G->Count())->Add(S);
                break;
            case 2:
                if (G->Count() > 0) G->Delete(B / 4 % G->Count());
                break;
            case 3:
                if (G->Count() > 0)
                    G->Get(B / 4 % G->Count())
                        ->SetActive(static_cast<TSeriesGroupActive>(B / 16 % 3));
                break;
            }
            break;
        }
        case 33: {
            TChart* C = ChartOrNone();
            const uint8_t B = P.Next();
            if (Tracker.Tools.size() >= 6) break;
            if ((B & 1) != 0) {
                auto* T = new TFuzzSeriesTool(Form);
                Tracker.Follow(T);
                T->SetParentChart(C);
                T->SetSeries(Series());
            } else {
                auto* T = new TFuzzAxisTool(Form);
                Tracker.Follow(T);
                T->SetParentChart(C);
                TChart* AC = Chart();
                if (AC != nullptr && AC->GetAxes()->Count() > 0)
                    T->SetAxis(AC->GetAxes()->Get(B / 2 % AC->GetAxes()->Count()));
            }
            break;
        }
        case 34: {
            const uint8_t B = P.Next();
            if (Tracker.Tools.empty()) break;
            TComponent* T = Tracker.Tools[B / 4 % Tracker.Tools.size()];
            auto* ST = dynamic_cast<TZelCustomToolSeries*>(T);
            if (B % 4 == 0)
                delete T;
            else if (B % 4 == 1)
                static_cast<TZelCustomTool*>(T)->SetParentChart(ChartOrNone());
            else if (ST != nullptr && B % 4 == 2)
                ST->SetSeries(Series());
            else if (TChart* C = Chart())
                C->GetTools()->Clear();
            break;
        }
        case 35: {
            TChart* C = Chart();
            const uint8_t B = P.Next();
            if (C == nullptr) break;
            switch (B % 6) {
            case 0:
                C->ZoomPercent(100 + B / 6);
                break;
            case 1:
                C->UndoZoom();
                break;
            case 2: {
                const Integer L = Integer(P.Below(W)), T = Integer(P.Below(H));
                const Integer R = Integer(P.Below(W)), Bo = Integer(P.Below(H));
                C->ZoomRect(TRect{L, T, R, Bo});
                break;
            }
            case 3:
                C->AddZoomSnapshot();
                break;
            case 4:
                C->ZoomBackOne();
                break;
            default: {
                C->ScrollVerticalAxes((B & 64) != 0);
                const Integer N = C->GetAxes()->Count();
                const int8_t By = static_cast<int8_t>(P.Next());
                if (N > 0) C->GetAxes()->Get(B / 6 % N)->Scroll(By, (B & 128) != 0);
                break;
            }
            }
            break;
        }
        case 36: {
            TChart* C = Chart();
            const uint8_t B = P.Next();
            if (C == nullptr) break;
            if (B % 3 == 0)
                C->GetPages()->SetPointsPerPage(B / 3 % 6);
            else if (B % 3 == 1)
                C->NextPage();
            else
                C->PreviousPage();
            break;
        }
        case 37: {
            TChart* C = Chart();
            const uint8_t B = P.Next();
            const Integer X = Integer(P.Below(W)), Y = Integer(P.Below(H));
            if (C == nullptr) break;
            TShiftState Shift;
            if ((B & 4) != 0) Shift.Include(ssShift);
            if ((B & 128) != 0) Shift.Include(ssCtrl);
            const TMouseButton Btn = static_cast<TMouseButton>(B % 3);
            if (Show()) {
                TChartClickedPart Part;
                C->CalcClickedPart(TPoint{X, Y}, Part);
                std::fprintf(stderr, "  mouse at %d, %d: part %d\n", X, Y,
                             static_cast<int>(Part.Part));
            }
            switch (B / 8 % 3) {
            case 0:
                C->MouseDown(Btn, Shift, X, Y);
                break;
            case 1:
                C->MouseMove(Shift, X, Y);
                break;
            default:
                C->MouseUp(Btn, Shift, X, Y);
                break;
            }
            break;
        }
        case 38: {
            // Event handlers that free a series: the clicked one (the chart's click event),
            // or another series when a series gets a point or is emptied.
            TChart* C = Chart();
            TChartSeries* S = Series();
            TChartSeries* Victim = Series();
            const uint8_t B = P.Next();
            const auto FreeIfAlive = Freer();
            switch (B % 4) {
            case 0:
                if (C != nullptr)
                    C->OnClickSeries = [FreeIfAlive](TCustomChart*, TChartSeries* Clicked, Integer,
                                                     TMouseButton, TShiftState, Integer,
                                                     Integer) { FreeIfAlive(Clicked); };
                break;
            case 1:
                if (S != nullptr && Victim != S)
                    S->OnAfterAdd = [FreeIfAlive, Victim](TChartSeries*, Integer) {
                        FreeIfAlive(Victim);
                    };
                break;
            case 2:
                if (S != nullptr && Victim != S)
                    S->OnClearValues = [FreeIfAlive, Victim](TChartSeries*) {
                        FreeIfAlive(Victim);
                    };
                break;
            default:
                if (C != nullptr)
                    C->OnClickBackground = [FreeIfAlive, Victim](TCustomChart*, TMouseButton,
                                                                 TShiftState, Integer,
                                                                 Integer) { FreeIfAlive(Victim); };
                break;
            }
            break;
        }
        case 39: {
            const uint8_t B = P.Next();
            if ((B & 1) != 0) {
                TChartSeries* A = Series();
                TChartSeries* Bs = Series();
                if (A != nullptr && Bs != nullptr && A != Bs) AssignSeries(A, Bs);
            } else {
                TChart* A = Chart();
                TChart* Bc = Chart();
                if (A != nullptr && Bc != nullptr && A != Bc) A->Assign(Bc);
            }
            break;
        }
        case 40: {
            // One chart written and read into another live chart (with its series).
            TChart* Src = Chart();
            TChart* Dst = Chart();
            if (Src == nullptr || Dst == nullptr || ++Writes > MaxWrites) break;
            const String Text = WriteChartText(Src);
            CheckWritesAgain(Text, ReadChartText);
            TStringStream Source(Text);
            TMemoryStream M;
            ObjectTextToBinary(&Source, &M);
            M.SetPosition(0);
            try {
                M.ReadComponent(Dst);
            } catch (const Exception&) {
                FollowChart(Dst);
                throw;
            }
            FollowChart(Dst);
            break;
        }
        case 41: {
            TChart* C = Chart();
            TChartSeries* S = Series();
            const uint8_t B = P.Next();
            if (C == nullptr) break;
            switch (B % 5) {
            case 0:
                C->ClearChart();
                break;
            case 1:
                if (S != nullptr) C->SeriesUp(S);
                break;
            case 2:
                if (S != nullptr) C->SeriesDown(S);
                break;
            case 3:
                if (S != nullptr) S->SetActive((B & 8) != 0);
                break;
            default: {
                TChartSeries* Source = Series();
                if (S != nullptr && Source != nullptr) S->GetDataSources()->Add(Source);
                break;
            }
            }
            break;
        }
        case 42: {
            // A copy of a series: Assign into a new series on a chart or on none, or
            // CloneChartSeries with an owner and a chart or none.
            TChartSeries* S = Series();
            const TClass Class = SeriesClass();
            const uint8_t B = P.Next();
            TComponent* Owner = PickOwner();
            TChart* C = ChartOrNone();
            if (S == nullptr || Tracker.Series.size() >= MaxSeries) break;
            if ((B & 1) != 0) {
                Tracker.Follow(CloneChartSeries(S, Owner, C));
                break;
            }
            const TClass NewClass = (B & 2) != 0 ? S->ClassType() : Class;
            TChartSeries* N;
            if (Owner == nullptr) {
                N = static_cast<TChartSeries*>(CreateComponent(NewClass, nullptr));
                Tracker.Follow(N);
                if ((B & 4) != 0) N->SetParentChart(C);
            } else {
                N = CreateNewSeries(Owner, (B & 4) != 0 ? C : nullptr, NewClass);
                Tracker.Follow(N);
            }
            N->Assign(S);
            Tracker.Follow(N->GetFunction());
            // Joining a chart after the copy.
            if ((B & 8) != 0) N->SetParentChart(C);
            break;
        }
        case 43: {
            // Series groups copied to another chart, a member taken out, a group's members
            // copied from another group (of any chart).
            TChart* From = Chart();
            TChart* To = Chart();
            TChartSeries* S = Series();
            const uint8_t B = P.Next();
            if (From == nullptr || To == nullptr) break;
            TSeriesGroups* G = From->GetSeriesGroups();
            TSeriesGroups* H = To->GetSeriesGroups();
            switch (B % 3) {
            case 0:
                if (From != To) To->SetSeriesGroups(G);
                break;
            case 1:
                if (G->Count() > 0 && S != nullptr) G->Get(B / 4 % G->Count())->Series()->Remove(S);
                break;
            default:
                if (G->Count() > 0 && H->Count() > 0)
                    H->Get(B / 4 % H->Count())->SetSeries(G->Get(B / 16 % G->Count())->Series());
                break;
            }
            break;
        }
        case 44: {
            // Tools made by a chart's list (the chart owns them), assigned from another tool,
            // cloned with the window, a chart or none as the owner.
            const uint8_t B = P.Next();
            switch (B % 3) {
            case 0: {
                TChart* C = Chart();
                if (C == nullptr || Tracker.Tools.size() >= MaxTools) break;
                if ((B & 4) != 0) {
                    auto* T = static_cast<TZelCustomToolSeries*>(
                        C->GetTools()->Add(TFuzzSeriesTool::StaticClass()));
                    Tracker.Follow(T);
                    T->SetSeries(Series());
                } else {
                    auto* T = static_cast<TZelCustomToolAxis*>(
                        C->GetTools()->Add(TFuzzAxisTool::StaticClass()));
                    Tracker.Follow(T);
                    TChart* AC = Chart();
                    if (AC != nullptr && AC->GetAxes()->Count() > 0)
                        T->SetAxis(AC->GetAxes()->Get(B / 8 % AC->GetAxes()->Count()));
                }
                break;
            }
            case 1: {
                TZelCustomTool* T = Tool();
                TZelCustomTool* From = Tool();
                if (T != nullptr && From != nullptr && T != From) T->Assign(From);
                break;
            }
            default: {
                TZelCustomTool* T = Tool();
                TComponent* Owner = PickOwner();
                TChart* C = ChartOrNone();
                if (T == nullptr || Tracker.Tools.size() >= MaxTools) break;
                auto* Copy = static_cast<TZelCustomTool*>(CloneChartTool(T, Owner));
                Tracker.Follow(Copy);
                if ((B & 4) != 0) Copy->SetParentChart(C);
                break;
            }
            }
            break;
        }
        case 45: {
            // Click handlers that free or move a series: the clicked series' own OnClick, the
            // chart's OnClickSeries, OnClickAxis and OnClickLegend.
            TChartSeries* S = Series();
            TChart* C = Chart();
            TChartSeries* Victim = Series();
            const uint8_t B = P.Next();
            const size_t Slot = B / 8 % 4;
            const auto Act = (B & 4) != 0 ? Mover(Slot) : Freer();
            switch (B % 4) {
            case 0:
                if (S != nullptr)
                    S->OnClick = [Act](TChartSeries* Sender, Integer, TMouseButton, TShiftState,
                                       Integer, Integer) { Act(Sender); };
                break;
            case 1:
                if (C != nullptr)
                    C->OnClickSeries = [Act](TCustomChart*, TChartSeries* Clicked, Integer,
                                             TMouseButton, TShiftState, Integer,
                                             Integer) { Act(Clicked); };
                break;
            case 2:
                if (C != nullptr)
                    C->OnClickAxis = [Act, Victim](TCustomChart*, TChartAxis*, TMouseButton,
                                                   TShiftState, Integer, Integer) { Act(Victim); };
                break;
            default:
                if (C != nullptr)
                    C->OnClickLegend = [Act, Victim](TCustomChart*, TMouseButton, TShiftState,
                                                     Integer, Integer) { Act(Victim); };
                break;
            }
            break;
        }
        case 46: {
            // A custom axis freed on its own, one copied over from an axis of another chart,
            // or one turned from vertical to horizontal under the series on it.
            TChart* C = Chart();
            TChart* Other = Chart();
            const uint8_t B = P.Next();
            if (C == nullptr || C->GetCustomAxes()->Count() == 0) break;
            TChartAxis* A = C->GetCustomAxes()->Get(B / 4 % C->GetCustomAxes()->Count());
            switch (B % 3) {
            case 0:
                delete A;
                break;
            case 1:
                if (Other != nullptr && Other->GetAxes()->Count() > 0)
                    C->GetCustomAxes()->Put(
                        A->Index(), Other->GetAxes()->Get(B / 16 % Other->GetAxes()->Count()));
                break;
            default:
                A->SetHorizontal(!A->Horizontal());
                break;
            }
            break;
        }
        case 47: {
            const uint8_t B = P.Next();
            switch (B % 5) {
            case 0: {
                // A series on the second window's chart (made first if need be), owned by
                // the window or by the chart, fed by a series of either window.
                const TClass Class = SeriesClass();
                TChartSeries* Source = Series();
                if (Tracker.Window2 == nullptr) NewWindow2((B & 8) != 0);
                if (Tracker.Chart2 == nullptr || Tracker.Series.size() >= MaxSeries) break;
                TComponent* Owner =
                    (B & 16) != 0 ? static_cast<TComponent*>(Tracker.Chart2) : Tracker.Window2;
                TChartSeries* S = CreateNewSeries(Owner, Tracker.Chart2, Class);
                Tracker.Follow(S);
                if ((B & 32) != 0) S->FillSampleValues(4);
                if ((B & 64) != 0 && Source != nullptr) S->SetDataSource(Source);
                break;
            }
            case 1:
                delete Tracker.Window2;
                break;
            case 2:
                if (Tracker.Window2 != nullptr && ++Writes <= MaxWrites)
                    Kept2 = WriteLayout(Tracker.Window2);
                break;
            case 3: {
                // The second window's last layout read later, into a new window, whatever
                // the first window holds now: it opens, and reads back the same.
                if (Tracker.Window2 != nullptr || Kept2.empty() || ++Writes > MaxWrites) break;
                // In the window programs, into a window of the second window's owner, unless
                // that owner holds a window of the layout's name.
                TComponent* Owner = Window2Owner;
                if (Owner != nullptr && Owner->FindComponent(RootName(Kept2)) != nullptr)
                    Owner = nullptr;
                auto* F = new TForm(Owner);
                try {
                    ReadLayoutInto(F, Kept2);
                } catch (const Exception& E) {
                    std::fprintf(stderr, "the second window's layout does not read later: %s\n",
                                 E.Message().c_str());
                    std::abort();
                }
                FollowWindow2(F);
                Kept2 = WriteLayout(F);
                break;
            }
            default: {
                // The first window's last layout read later (the second window freed or
                // read again since): it opens, and reads back the same.
                if (Kept1.empty() || ++Writes > MaxWrites) break;
                std::unique_ptr<TForm> F;
                try {
                    F = ReadLayoutText(Kept1);
                } catch (const Exception& E) {
                    std::fprintf(stderr, "the first window's layout does not read later: %s\n",
                                 E.Message().c_str());
                    std::abort();
                }
                CheckWritesAgain(WriteLayoutText(F.get()), [](const String& T) {
                    return WriteLayoutText(ReadLayoutText(T).get());
                });
                break;
            }
            }
            break;
        }
        case 48: {
            // A series or a chart given the name of a series or chart of either window.
            const uint8_t B = P.Next();
            TComponent* Target;
            if ((B & 1) != 0) {
                Target = Series();
            } else {
                const size_t Slot = P.Below(4);
                Target = Slot < 3 ? Tracker.Charts[Slot] : Tracker.Chart2;
            }
            std::vector<String> Names{"Series1", "Chart1"};
            for (TChartSeries* S : Tracker.Series)
                Names.push_back(S->Name());
            for (TChart* C : Tracker.Charts)
                if (C != nullptr) Names.push_back(C->Name());
            const String Name = Names[P.Below(Names.size())];
            if (Target != nullptr && !Name.empty() && Name != Target->Name()) Target->SetName(Name);
            break;
        }
        case 49: {
            // Palette styles (a custom one too), steps, entries and contour levels.
            auto* G = dynamic_cast<TCustom3DPaletteSeries*>(Series());
            const uint8_t B = P.Next(), V = P.Next();
            if (G == nullptr) break;
            switch (B % 7) {
            case 0:
                G->SetPaletteStyle(static_cast<TZelPaletteStyle>(V % 6));
                break;
            case 1:
                G->SetPaletteSteps(1 + V % 40);
                break;
            case 2:
                G->AddPalette(static_cast<int8_t>(V), static_cast<TColor>(B * 0x010203));
                break;
            case 3:
                G->SetUsePalette((V & 1) != 0);
                G->SetUseColorRange((V & 2) != 0);
                break;
            case 4:
                if ((V & 1) != 0)
                    G->ClearPalette();
                else
                    G->CreateDefaultPalette(V / 2 % 8);
                break;
            case 5:
                G->SetPaletteMin(static_cast<int8_t>(V));
                G->SetUsePaletteMin((B & 8) != 0);
                G->SetPaletteStep(V % 5);
                break;
            default:
                if (auto* C = dynamic_cast<TContourSeries*>(G)) {
                    if (V % 3 == 0)
                        C->SetNumLevels(1 + V / 3 % 12);
                    else if (V % 3 == 1)
                        C->SetAutomaticLevels((V & 4) != 0);
                    else if (C->GetLevels()->Count() > 0)
                        C->GetLevels()
                            ->Get(V / 3 % C->GetLevels()->Count())
                            ->SetUpToValue(static_cast<int8_t>(B));
                }
                break;
            }
            break;
        }
        case 50: {
            // A series assigned from a series it feeds (one is given it as source first
            // when none is fed by it).
            TChartSeries* A = Series();
            TChartSeries* Other = Series();
            const uint8_t B = P.Next();
            if (A == nullptr) break;
            std::vector<TChartSeries*> Fed;
            for (TChartSeries* S : Tracker.Series)
                if (S != A && S->HasDataSources() && S->GetDataSources()->IndexOf(A) >= 0)
                    Fed.push_back(S);
            TChartSeries* From = Fed.empty() ? nullptr : Fed[B % Fed.size()];
            if (From == nullptr && Other != nullptr && Other != A) {
                Other->SetDataSource(A);
                From = Other;
            }
            if (From != nullptr) AssignSeries(A, From);
            break;
        }
        case 51: {
            // A layout as a person writes it, read into a new window or chart: one window's
            // layout without its view lines, or one window's or one chart's with a source
            // named by its window and name, as earlier versions wrote one of another window.
            const uint8_t B = P.Next();
            TForm* Window = (B & 4) != 0 && Tracker.Window2 != nullptr ? Tracker.Window2 : Form;
            // The checks below tell the windows apart by their names.
            if (Windows && NamesAlike()) break;
            if (++Writes > MaxWrites) break;
            if (B % 3 == 0) {
                std::unique_ptr<TForm> F;
                try {
                    F = ReadLayoutText(WithoutViewLines(WriteLayoutText(Window)));
                } catch (const Exception& E) {
                    std::fprintf(stderr, "a layout without view lines does not read: %s\n",
                                 E.Message().c_str());
                    std::abort();
                }
                CheckUnstoredViews(F.get());
                CheckWritesAgain(WriteLayoutText(F.get()), [](const String& T) {
                    return WriteLayoutText(ReadLayoutText(T).get());
                });
                break;
            }
            // The window the name qualifies, and the name: one of its series' or, for a
            // chart, one the chart's own series have too. A window's layout names the other
            // window (its copy is read under its own window's name).
            const size_t Pick = P.Next();
            if (B % 3 == 1) {
                const String WindowName = Window == Form ? "Form2" : "Form1";
                std::vector<String> Names = SeriesNames(
                    WindowName == "Form1" ? static_cast<TComponent*>(Form) : Tracker.Window2);
                const String Name = Names.empty() ? String("Series1") : Names[Pick % Names.size()];
                const auto Edited =
                    WithSourceLine(WriteLayoutText(Window), WindowName + "." + Name);
                if (!Edited) break;
                auto F = ReadLayoutText(Edited->first);
                CheckQualifiedSource(dynamic_cast<TChartSeries*>(FindPath(F.get(), Edited->second)),
                                     WindowName, Name);
                String Again;
                try {
                    Again = WriteLayoutText(F.get());
                } catch (const EWriteError& E) {
                    // The copy has its window's name: a link to a series that window writes
                    // would read back as one of the copy's own, and is refused.
                    if (E.Message().rfind("Cannot write " + F->Name() + ":", 0) == 0) break;
                    throw;
                }
                CheckWritesAgain(Again, [](const String& T) {
                    return WriteLayoutText(ReadLayoutText(T).get());
                });
                break;
            }
            const String WindowName = (B & 8) != 0 ? "Form2" : "Form1";
            TChart* C = Window == Form ? Chart() : Tracker.Chart2;
            if (C == nullptr) break;
            const String Text = WriteChartText(C);
            std::vector<String> Names =
                (B & 16) != 0 ? SeriesNames(Text)
                              : SeriesNames(WindowName == "Form1" ? static_cast<TComponent*>(Form)
                                                                  : Tracker.Window2);
            const String Name = Names.empty() ? String("Series1") : Names[Pick % Names.size()];
            const auto Edited = WithSourceLine(Text, WindowName + "." + Name);
            if (!Edited) break;
            // Read into a live chart of a new window, as a chart layout of an earlier
            // version is read.
            TForm Other(nullptr);
            auto* Into = new TChart(&Other);
            TStringStream Source(Edited->first);
            TMemoryStream Binary;
            ObjectTextToBinary(&Source, &Binary);
            Binary.SetPosition(0);
            Binary.ReadComponent(Into);
            CheckQualifiedSource(dynamic_cast<TChartSeries*>(FindPath(Into, Edited->second)),
                                 WindowName, Name);
            CheckWritesAgain(WriteChartText(Into), ReadChartText);
            break;
        }
        case 52: {
            // A series of one window fed by a series of the other (bit 0: of the second
            // window), the source owned by its window, its chart or nothing (bits 1 and 2: 0,
            // 1, else; a series of no owner is named as the window would name it), with stored
            // points (bit 3) or sample values; the fed series owned by its window or (bit 4) its
            // chart, fed by the source alone or (bit 5) by a list with a source of its own
            // window first. The second window is made first if need be (bit 6: in 3D).
            const uint8_t B = P.Next();
            const TClass SourceClass = SeriesClass(), FedClass = SeriesClass();
            const size_t Slot = P.Below(3);
            if (Tracker.Window2 == nullptr) NewWindow2((B & 64) != 0);
            TChart* C1 = Tracker.Charts[Slot];
            if (C1 == nullptr || Tracker.Chart2 == nullptr || Tracker.Series.size() + 3 > MaxSeries)
                break;
            const bool FromSecond = (B & 1) != 0;
            TChart* SourceChart = FromSecond ? Tracker.Chart2 : C1;
            TChart* FedChart = FromSecond ? C1 : Tracker.Chart2;
            TForm* SourceWindow = FromSecond ? Tracker.Window2 : Form;
            TForm* FedWindow = FromSecond ? Form : Tracker.Window2;
            const auto Filled = [this, B](TChartSeries* S) {
                Tracker.Follow(S);
                if ((B & 8) == 0) {
                    S->FillSampleValues(4);
                    return S;
                }
                for (Integer I = 0; I < 5; ++I)
                    S->AddXY(I, 10 + I);
                S->ManualData = true;
                return S;
            };
            TChartSeries* Source;
            switch (B / 2 % 4) {
            case 0:
                Source = CreateNewSeries(SourceWindow, SourceChart, SourceClass);
                break;
            case 1:
                Source = CreateNewSeries(SourceChart, SourceChart, SourceClass);
                break;
            default:
                Source = static_cast<TChartSeries*>(CreateComponent(SourceClass, nullptr));
                Tracker.Follow(Source);
                Source->SetName(ZelGetUniqueName(SourceChart, "Series"));
                Source->SetParentChart(SourceChart);
                break;
            }
            Filled(Source);
            TChartSeries* Fed = CreateNewSeries(
                (B & 16) != 0 ? static_cast<TComponent*>(FedChart) : FedWindow, FedChart, FedClass);
            Tracker.Follow(Fed);
            if ((B & 32) != 0) {
                Fed->SetDataSource(Filled(CreateNewSeries(FedWindow, FedChart, SourceClass)));
                Fed->GetDataSources()->Add(Source);
            } else {
                Fed->SetDataSource(Source);
            }
            break;
        }
        case 53: {
            // Names alike across the windows: a series of the first window (0) or of the
            // second (1), or a chart of the first (2), named like the other window; the second
            // window named like the first (3) or the first like the second (4); the windows'
            // first names given back (5).
            const uint8_t B = P.Next();
            TForm* Other = Tracker.Window2;
            if (Other == nullptr) break;
            switch (B % 6) {
            case 0:
            case 1: {
                TForm* In = B % 6 == 0 ? Form : Other;
                std::vector<TChartSeries*> Own;
                for (TChartSeries* S : Tracker.Series)
                    if (WindowOf(S) == In) Own.push_back(S);
                if (!Own.empty())
                    Own[B / 8 % Own.size()]->SetName((In == Form ? Other : Form)->Name());
                break;
            }
            case 2:
                if (TChart* C = Tracker.Charts[B / 8 % 3]) C->SetName(Other->Name());
                break;
            case 3:
                Other->SetName(Form->Name());
                break;
            case 4:
                Form->SetName(Other->Name());
                break;
            default:
                if (Form->Name() != "Form1") Form->SetName("Form1");
                if (Other->Name() != "Form2") Other->SetName("Form2");
                break;
            }
            break;
        }
        case 54: {
            const uint8_t B = P.Next(), Pick = P.Next();
            if (Tracker.Window2 == nullptr || ++Reopens > MaxReopens) break;
            ReopenWindows(B, Pick);
            break;
        }
        case 55:
            ListAcrossWindows();
            break;
        case 56:
            OwnerlessChart();
            break;
        case 57: {
            const uint8_t B = P.Next(), C = P.Next();
            if (Tracker.Window2 == nullptr && Tracker.Window3 == nullptr) break;
            if (++Reopens > MaxReopens) break;
            ReopenAll(B, C);
            break;
        }
        case 58:
            FreeChartOfOpenWindow();
            break;
        case 59:
            PlaceChartOnOtherWindow();
            break;
        case 60:
            FedByManyWindows();
            break;
        case 61:
            WindowOwnedByWindow();
            break;
        case 62:
            LinkToWindowReadAgain();
            break;
        case 63:
            CloseSideWindow();
            break;
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzStartUp();
    static const bool Once = [] {
        RegisterZelStandardSeries();
        // Layouts that hold the target's tools read them back.
        RegisterClasses({TFuzzSeriesTool::StaticClass(), TFuzzAxisTool::StaticClass()});
        SetMessageBoxSink([](const String&, const String&, UINT) { return 1; });
        return true;
    }();
    (void)Once;
    // Sample values come from the program's random numbers: the same input, the same run.
    RandSeed = 0;
    TRun Run(Data, Size);
    Run.Execute();
    return 0;
}
