// Two or three charts on a window, as the game's windows hold them, and series of every
// gallery class driven through what a program does with them in any order: made, added,
// moved between the charts or to none, removed, emptied out of a chart in every way the
// chart offers, freed before or after their chart, filled and cleared, their parts touched,
// fed by one another, copied, changed to another class, put on custom axes, named by
// legends, groups and tools of their own chart or of another one, freed or moved by event
// handlers, and the charts drawn, clicked, zoomed, scrolled, paged and written as a layout
// in between. Whatever is left is freed at the end of each input: nothing may read freed
// memory, and nothing made may outlive the input.
//
// Three oracles besides the sanitizers:
// - every layout written is read back into a new window and written again, and the two
//   texts must be equal (a layout that does not read is a fault);
// - an operation may raise only the errors its calls document (the table in
//   DocumentedErrors); anything else stops the input as a fault;
// - every chart, series, function and tool made is freed by the end of the input.
//
// The input is a byte program: the first byte chooses two or three charts and their 3D
// switch, then each operation is an operation byte followed by the bytes it reads (a byte
// past the end reads as 0). Operations, series, tools, points, drawings and layout writes
// are capped so that one input stays fast. The seed programs are written by
// tests/fuzz/chart_operations_seeds.py, which knows the operation numbers below: keep the
// two in step. FUZZ_SHOW=1 in the environment prints each operation, the series followed
// after it (name, class, owner, chart) and each documented error that passes.
#include "tests/fuzz/FuzzSupport.h"

#include "chart/core/Chart.h"
#include "chart/series/Series.h"
#include "chart/series/ZelPoin3.h"
#include "chart/series/grid/Custom3DSeries.h"
#include "chart/texts/Zelconst.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/LayoutText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
constexpr int OperationCount = 47;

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
    std::vector<TChartSeries*> Series;
    std::vector<TZelFunction*> Functions;
    std::vector<TZelCustomTool*> Tools;

    void Follow(TChart* C) { C->FreeNotification(this); }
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
        return Series.empty() && Functions.empty() && Tools.empty() &&
               std::all_of(Charts.begin(), Charts.end(), [](TChart* C) { return C == nullptr; });
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove) return;
        for (TChart*& C : Charts)
            if (C == AComponent) C = nullptr;
        Series.erase(std::remove(Series.begin(), Series.end(), AComponent), Series.end());
        Functions.erase(std::remove(Functions.begin(), Functions.end(), AComponent),
                        Functions.end());
        Tools.erase(std::remove(Tools.begin(), Tools.end(), AComponent), Tools.end());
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

template <class E> bool IsA(const Exception& X) { return dynamic_cast<const E*>(&X) != nullptr; }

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
            while (*T >= '0' && *T <= '9') ++T;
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
        T[3] = {{"RemoveSeries: index", IsA<EListError>, &IndexOutOfBounds}};
        T[18] = Sources;
        // A legend lists the values of a series of its own chart only.
        T[28] = {{"Legend SetSeries: other chart's", IsA<LegendException>, &LegendOtherChart}};
        // A series on a chart takes only a custom axis of that chart.
        T[30] = {{"SetCustomAxis: other chart's axis", IsA<ChartException>, &NotOwnCustomAxis}};
        T[32] = Groups;
        T[33] = {AxisTool};
        T[39] = {Assign};
        // Reading a chart into a live chart whose owner already holds a component of a name
        // the stream brings.
        T[40] = {{"ReadComponent: name taken", IsA<EComponentError>, &NameExists}};
        T[41] = Sources;
        T[43] = Groups;
        T[44] = {Assign, AxisTool};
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
    while (At < First.size() && At < Second.size() && First[At] == Second[At]) ++At;
    const size_t Line = First.rfind('\n', At == 0 ? 0 : At - 1);
    const size_t From = Line == String::npos ? 0 : Line + 1;
    const auto LineAt = [From](const String& S) { return S.substr(From, S.find('\n', From) - From); };
    std::fprintf(stderr,
                 "a layout read back writes another text; first difference at line %zu:\n"
                 "  written:    %s\n  written again: %s\n",
                 static_cast<size_t>(std::count(First.begin(), First.begin() + From, '\n')) + 1,
                 LineAt(First).c_str(), LineAt(Second).c_str());
    if (Show()) std::fprintf(stderr, "--- written\n%s\n--- written again\n%s\n", First.c_str(), Second.c_str());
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
        Form = new TForm(nullptr);
        Form->SetName("Form1");
        Form->SetBounds(0, 0, 3 * W + 40, H + 40);
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(W, H);
        const uint8_t First = P.Next();
        const size_t Count = (First & 1) != 0 ? 3 : 2;
        for (size_t I = 0; I < Count; ++I) NewChart(I, (First & 2) != 0);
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
        delete Form;
        FuzzCheck(Tracker.Empty(), "a chart, series, function or tool outlives its window");
    }

    // A refused operation raises an error its calls document, which a program handles;
    // any other error stops the input.
    void Execute() {
        for (int N = 0; N < MaxOperations && !P.AtEnd(); ++N) {
            const int Op = P.Next() % OperationCount;
            if (Show())
                std::fprintf(stderr, "op %d (series %zu, tools %zu)\n", Op, Tracker.Series.size(),
                             Tracker.Tools.size());
            try {
                Operation(Op);
            } catch (const Exception& E) {
                CheckDocumented(Op, E);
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
    TBitmap Bmp;
    std::vector<TClass> SeriesClasses, FunctionClasses;
    int ChartNames = 0;
    int Drawings = 0, Writes = 0;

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
        for (Integer I = 0; I < N && S->Count() < MaxPoints; ++I) {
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

    // The window written as a layout, read into a new window and written again.
    void WriteLayout() {
        CheckWritesAgain(WriteLayoutText(Form), [](const String& Text) {
            auto Again = ReadLayoutText(Text);
            return WriteLayoutText(Again.get());
        });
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
        if (C == nullptr || std::find(Tracker.Charts.begin(), Tracker.Charts.end(), C) ==
                                Tracker.Charts.end())
            return;
        for (Integer I = 0; I < C->SeriesCount(); ++I) Tracker.Follow(C->Series(I));
        for (Integer I = 0; I < C->ComponentCount(); ++I) {
            if (auto* S = dynamic_cast<TChartSeries*>(C->Components(I))) Tracker.Follow(S);
            if (auto* T = dynamic_cast<TZelCustomTool*>(C->Components(I))) Tracker.Follow(T);
        }
    }

    // A handler that frees the series if the program still has it.
    std::function<void(TChartSeries*)> Freer() {
        TTracker* T = &Tracker;
        return [T](TChartSeries* X) {
            if (!T->Alive(X)) return;
            if (Show()) std::fprintf(stderr, "  a handler frees a series\n");
            delete X;
        };
    }
    // A handler that moves the series to the chart in a slot (or to none), if it is alive.
    std::function<void(TChartSeries*)> Mover(size_t Slot) {
        TTracker* T = &Tracker;
        return [T, Slot](TChartSeries* X) {
            if (!T->Alive(X)) return;
            if (Show()) std::fprintf(stderr, "  a handler moves a series to chart slot %zu\n", Slot);
            X->SetParentChart(Slot < 3 ? T->Charts[Slot] : nullptr);
        };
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
    // 46 a custom axis freed, copied from another chart or turned.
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
                C->RemoveSeries(static_cast<Integer>(How / 3) % std::max<Integer>(1, C->SeriesCount()));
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
            const Integer X = static_cast<Integer>(P.Below(W)), Y = static_cast<Integer>(P.Below(H));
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
            if (++Writes <= MaxWrites) WriteLayout();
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
            ChangeSeriesType(S, Class);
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
                    G->Get(B / 4 % G->Count())->SetActive(static_cast<TSeriesGroupActive>(B / 16 % 3));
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
            case 0: C->ZoomPercent(100 + B / 6); break;
            case 1: C->UndoZoom(); break;
            case 2: {
                const Integer L = Integer(P.Below(W)), T = Integer(P.Below(H));
                const Integer R = Integer(P.Below(W)), Bo = Integer(P.Below(H));
                C->ZoomRect(TRect{L, T, R, Bo});
                break;
            }
            case 3: C->AddZoomSnapshot(); break;
            case 4: C->ZoomBackOne(); break;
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
                std::fprintf(stderr, "  mouse at %d, %d: part %d\n", X, Y, static_cast<int>(Part.Part));
            }
            switch (B / 8 % 3) {
            case 0: C->MouseDown(Btn, Shift, X, Y); break;
            case 1: C->MouseMove(Shift, X, Y); break;
            default: C->MouseUp(Btn, Shift, X, Y); break;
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
                                                     TMouseButton, TShiftState, Integer, Integer) {
                        FreeIfAlive(Clicked);
                    };
                break;
            case 1:
                if (S != nullptr && Victim != S)
                    S->OnAfterAdd = [FreeIfAlive, Victim](TChartSeries*, Integer) { FreeIfAlive(Victim); };
                break;
            case 2:
                if (S != nullptr && Victim != S)
                    S->OnClearValues = [FreeIfAlive, Victim](TChartSeries*) { FreeIfAlive(Victim); };
                break;
            default:
                if (C != nullptr)
                    C->OnClickBackground = [FreeIfAlive, Victim](TCustomChart*, TMouseButton,
                                                                 TShiftState, Integer, Integer) {
                        FreeIfAlive(Victim);
                    };
                break;
            }
            break;
        }
        case 39: {
            const uint8_t B = P.Next();
            if ((B & 1) != 0) {
                TChartSeries* A = Series();
                TChartSeries* Bs = Series();
                if (A != nullptr && Bs != nullptr && A != Bs) A->Assign(Bs);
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
            case 0: C->ClearChart(); break;
            case 1: if (S != nullptr) C->SeriesUp(S); break;
            case 2: if (S != nullptr) C->SeriesDown(S); break;
            case 3: if (S != nullptr) S->SetActive((B & 8) != 0); break;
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
                    C->GetCustomAxes()->Put(A->Index(), Other->GetAxes()->Get(B / 16 % Other->GetAxes()->Count()));
                break;
            default:
                A->SetHorizontal(!A->Horizontal());
                break;
            }
            break;
        }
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
