// Two or three charts on a window, as the game's windows hold them, and series of every
// gallery class driven through what a program does with them in any order: made, added,
// moved between the charts or to none, removed, emptied out of a chart in every way the
// chart offers, freed before or after their chart, filled and cleared, their parts touched,
// fed by one another, and the charts drawn, clicked and written as a layout in between.
// Whatever is left is freed at the end of each input: nothing may read freed memory, and
// nothing made may outlive the input.
//
// The input is a byte program: the first byte chooses two or three charts and their 3D
// switch, then each operation is an operation byte followed by the bytes it reads (a byte
// past the end reads as 0). Operations, series, points and sizes are capped so that one
// input stays fast. The seed programs are written by tests/fuzz/chart_operations_seeds.py,
// which knows the operation numbers below: keep the two in step.
#include "tests/fuzz/FuzzSupport.h"

#include "chart/core/Chart.h"
#include "chart/series/Series.h"
#include "chart/series/ZelPoin3.h"
#include "chart/series/grid/Custom3DSeries.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/LayoutText.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr Integer W = 200, H = 150;
constexpr int MaxOperations = 64;
constexpr size_t MaxSeries = 12;
constexpr Integer MaxPoints = 64;
// Drawings and layout writes take the most time of an operation.
constexpr int MaxDrawings = 8;
constexpr int MaxWrites = 3;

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

// Follows every chart, series and function made by the program: each tells it when it is
// freed, by whatever frees it.
class TTracker : public TComponent {
public:
    TTracker() : TComponent(nullptr) {}
    std::array<TChart*, 3> Charts{};
    std::vector<TChartSeries*> Series;
    std::vector<TZelFunction*> Functions;

    void Follow(TChart* C) { C->FreeNotification(this); }
    void Follow(TChartSeries* S) {
        if (S == nullptr || std::find(Series.begin(), Series.end(), S) != Series.end()) return;
        Series.push_back(S);
        S->FreeNotification(this);
        Follow(S->GetFunction());
    }
    void Follow(TZelFunction* F) {
        if (F == nullptr || std::find(Functions.begin(), Functions.end(), F) != Functions.end())
            return;
        Functions.push_back(F);
        F->FreeNotification(this);
    }
    bool Empty() const {
        return Series.empty() && Functions.empty() &&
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
    }
};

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

    // Frees what is left: the series no component owns, then the window with the charts
    // and every series and function it owns.
    ~TRun() {
        while (!Tracker.Series.empty()) {
            auto It = std::find_if(Tracker.Series.begin(), Tracker.Series.end(),
                                   [](TChartSeries* S) { return S->Owner() == nullptr; });
            if (It == Tracker.Series.end()) break;
            delete *It;
        }
        delete Form;
        FuzzCheck(Tracker.Empty(), "a chart, series or function outlives its window");
    }

    void Execute() {
        for (int N = 0; N < MaxOperations && !P.AtEnd(); ++N) {
            const uint8_t Op = P.Next();
            // A refused operation raises an error a program handles; nothing else may go wrong.
            try {
                Operation(Op);
            } catch (const Exception&) {
            }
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
    TClass SeriesClass() { return SeriesClasses[P.Below(SeriesClasses.size())]; }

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

    void Draw(TChart* C) {
        if (++Drawings > MaxDrawings) return;
        try {
            C->Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
        } catch (const Exception&) {
        }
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

    // 0 new series, 1 AddSeries, 2 SetParentChart, 3 RemoveSeries, 4 RemoveAllSeries,
    // 5 FreeAllSeries, 6 the series list's Clear, 7 free a chart, 8 new chart, 9 free a
    // series, 10 add points, 11 clear points, 12 sample points, 13 marks shown, 14 a mark
    // item's colour, 15 pointer shown, 16 the pie's grouped slice, 17 any part's value,
    // 18 data source, 19 function, 20 draw, 21 click, 22 legend symbols, 23 write the
    // layout, 24 3D and legend, 25 ExchangeSeries, 26 clone, 27 change of class.
    void Operation(uint8_t Op) {
        switch (Op % 28) {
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
            if (++Writes > MaxWrites) break;
            try {
                (void)WriteLayoutText(Form);
            } catch (const Exception&) {
            }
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
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzStartUp();
    static const bool Once = [] {
        RegisterZelStandardSeries();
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
