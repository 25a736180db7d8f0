// The stored form of a series' points and links: the binary "Data" value (a byte of content
// flags, a 32-bit count and one record per point), several data sources and the custom axes,
// all defined properties of the series.
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/engine/DataSources.h"
#include "chart/core/engine/SeriesBase.h"
#include "platform/classes/WindowNames.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

// ---- Content tests -----------------------------------------------------------------------------

bool HasNoMandatoryValues(TChartSeries* ASeries) {
    if (!ASeries->StoresNotMandatory || ASeries->Count() == 0) return false;
    TChartValueList* L = ASeries->NotMandatoryValueList();
    const Integer N = ASeries->Count();
    if (L->Value[0] != 0 || L->Value[N - 1] != N - 1) return true;
    const Integer Last = std::min(10000, N - 1);
    for (Integer I = 0; I <= Last; ++I)
        if (L->Value[I] != I) return true;
    return false;
}

bool HasColors(TChartSeries* ASeries) {
    const TColor SeriesColor = ASeries->GetSeriesColor();
    const Integer Last = std::min(10000, ASeries->Count() - 1);
    for (Integer I = 0; I <= Last; ++I) {
        const TColor C = ASeries->InternalColor(I);
        if (C != clDefault && C != SeriesColor) return true;
    }
    return false;
}

bool HasLabels(TChartSeries* ASeries) {
    TLabelsList* L = ASeries->Labels();
    if (L->Count() == 0) return false;
    const Integer Last = std::min(100, ASeries->Count() - 1);
    for (Integer I = 0; I <= Last; ++I)
        if (!L->GetLabel(I).empty()) return true;
    return false;
}

ZelFormatFlag SeriesGuessContents(TChartSeries* ASeries) {
    ZelFormatFlag Flags;
    if (HasNoMandatoryValues(ASeries)) Flags.Include(tfNoMandatory);
    if (HasColors(ASeries)) Flags.Include(tfColor);
    if (HasLabels(ASeries)) Flags.Include(tfLabel);
    if (ASeries->GetMarks()->Positions()->ExistCustom()) Flags.Include(tfMarkPosition);
    return Flags;
}

// ---- "Data" ------------------------------------------------------------------------------------

namespace {

// Little-endian fields of the stored bytes.
void PutInt32(TStream* S, Integer V) {
    const uint32_t U = static_cast<uint32_t>(V);
    const Byte B[4] = {Byte(U), Byte(U >> 8), Byte(U >> 16), Byte(U >> 24)};
    S->WriteBuffer(B, 4);
}
void PutDouble(TStream* S, Double V) {
    uint64_t U;
    std::memcpy(&U, &V, 8);
    Byte B[8];
    for (int I = 0; I < 8; ++I)
        B[I] = Byte(U >> (8 * I));
    S->WriteBuffer(B, 8);
}
void PutByte(TStream* S, Byte V) {
    S->WriteBuffer(&V, 1);
}

// Reads raise EReadError "Stream read error" when the bytes end early.
Integer GetInt32(TStream* S) {
    Byte B[4];
    S->ReadBuffer(B, 4);
    return static_cast<Integer>(uint32_t(B[0]) | uint32_t(B[1]) << 8 | uint32_t(B[2]) << 16 |
                                uint32_t(B[3]) << 24);
}
Double GetDouble(TStream* S) {
    Byte B[8];
    S->ReadBuffer(B, 8);
    uint64_t U = 0;
    for (int I = 0; I < 8; ++I)
        U |= uint64_t(B[I]) << (8 * I);
    Double V;
    std::memcpy(&V, &U, 8);
    return V;
}
Byte GetByte(TStream* S) {
    Byte B;
    S->ReadBuffer(&B, 1);
    return B;
}

void PutPoint(TStream* S, const TPoint& P) {
    PutInt32(S, P.X);
    PutInt32(S, P.Y);
}
TPoint GetPoint(TStream* S) {
    TPoint P;
    P.X = GetInt32(S);
    P.Y = GetInt32(S);
    return P;
}

} // namespace

void TChartSeries::WriteData(TStream* Stream) {
    const ZelFormatFlag Flags = SeriesGuessContents(this);
    PutByte(Stream, static_cast<Byte>(Flags.Mask()));
    PutInt32(Stream, Count());
    for (Integer I = 0; I < Count(); ++I) {
        if (Flags.Contains(tfNoMandatory)) PutDouble(Stream, FNotMandatory->Value[I]);
        PutDouble(Stream, FMandatory->Value[I]);
        if (Flags.Contains(tfColor)) PutInt32(Stream, static_cast<Integer>(InternalColor(I)));
        if (Flags.Contains(tfLabel)) {
            // The length is one byte: a longer label keeps its first 255 characters.
            const String L = FLabels->GetLabel(I);
            const Byte Len = static_cast<Byte>(std::min<size_t>(L.size(), 255));
            PutByte(Stream, Len);
            if (Len > 0) Stream->WriteBuffer(L.data(), Len);
        }
        for (Integer J = 2; J < FValuesList->Count(); ++J)
            PutDouble(Stream, FValuesList->Get(J)->Value[I]);
        if (Flags.Contains(tfMarkPosition)) {
            // A point without a remembered position stores an empty one.
            TSeriesMarkPosition Empty;
            TSeriesMarkPosition* P = FMarks->Positions()->Get(I);
            if (P == nullptr) P = &Empty;
            PutPoint(Stream, P->ArrowFrom);
            PutByte(Stream, P->ArrowFix ? 1 : 0);
            PutPoint(Stream, P->ArrowTo);
            PutByte(Stream, P->Custom ? 1 : 0);
            PutInt32(Stream, P->Height);
            PutPoint(Stream, P->LeftTop);
            PutInt32(Stream, P->Width);
        }
    }
}

void TChartSeries::ReadData(TStream* Stream) {
    Clear();
    const ZelFormatFlag Flags = ZelFormatFlag::FromMask(GetByte(Stream) & 0x0F);
    const Integer N = GetInt32(Stream);
    if (N < 0) throw EReadError("Invalid stream format");
    const bool Horizontal = FMandatory != FY;
    // The points come back in the order they were written, even when the X order was set
    // after they came: a layout opens as it was saved and writes the same points again.
    const TChartListOrder XOrder = FX->Order();
    FX->SetOrder(loNone);
    BeginUpdate();
    try {
        for (Integer I = 0; I < N; ++I) {
            Double A = Flags.Contains(tfNoMandatory) ? GetDouble(Stream) : Double(I);
            Double B = GetDouble(Stream);
            if (Horizontal) std::swap(A, B);
            const TColor Color =
                Flags.Contains(tfColor) ? static_cast<TColor>(GetInt32(Stream)) : clDefault;
            String Label;
            if (Flags.Contains(tfLabel)) {
                const Byte Len = GetByte(Stream);
                Label.resize(Len);
                if (Len > 0) Stream->ReadBuffer(Label.data(), Len);
            }
            // Not-a-number or infinity is no value a chart can draw: such a point is read as
            // a null point at zero, and the form stays writable.
            bool Invalid = !std::isfinite(A) || !std::isfinite(B);
            for (Integer J = 2; J < FValuesList->Count(); ++J) {
                Double V = GetDouble(Stream);
                if (!std::isfinite(V)) {
                    Invalid = true;
                    V = 0;
                }
                FValuesList->Get(J)->TempValue = V;
            }
            if (!std::isfinite(A)) A = 0;
            if (!std::isfinite(B)) B = 0;
            // A mark position is read whole before the point is added, so a damaged record
            // adds nothing half-read.
            TSeriesMarkPosition* P = nullptr;
            if (Flags.Contains(tfMarkPosition)) {
                P = new TSeriesMarkPosition();
                try {
                    P->ArrowFrom = GetPoint(Stream);
                    P->ArrowFix = GetByte(Stream) != 0;
                    P->ArrowTo = GetPoint(Stream);
                    P->Custom = GetByte(Stream) != 0;
                    P->Height = GetInt32(Stream);
                    P->LeftTop = GetPoint(Stream);
                    P->Width = GetInt32(Stream);
                } catch (...) {
                    delete P;
                    throw;
                }
            }
            if (Invalid)
                AddNullXY(A, B, Label);
            else
                AddXY(A, B, Label, Color);
            if (P != nullptr) FMarks->Positions()->Add(P);
        }
    } catch (...) {
        FX->SetOrder(XOrder);
        EndUpdate();
        ManualData = true;
        throw;
    }
    FX->SetOrder(XOrder);
    EndUpdate();
    ManualData = true;
}

// ---- Defined properties ------------------------------------------------------------------------

void TChartSeries::DefineProperties(TFiler* Filer) {
    TCustomChartSeries::DefineProperties(Filer);
    Filer->DefineProperty(
        "DataSources",
        [this](TReader* R) {
            std::vector<String> Names;
            R->ReadListBegin();
            while (!R->EndOfList())
                Names.push_back(R->ReadString());
            R->ReadListEnd();
            // The sources named replace those the series had (a live series read again); each
            // is set once the layout is read, as a DataSource is, and nothing changes before:
            // the first link given replaces the sources, whatever became of it.
            if (Names.empty()) return;
            struct TListRead {
                bool Begun = false;
                std::vector<size_t> Joined; // the places in the list as read of those that joined
            };
            auto Read = std::make_shared<TListRead>();
            for (size_t I = 0; I < Names.size(); ++I)
                R->AddReference(
                    this, "DataSource", Names[I],
                    [this, Read, I, Name = Names[I]](TComponent* Source, TLinkFound How) {
                        if (!Read->Begun) {
                            Read->Begun = true;
                            ForgetWaitingSources();
                            if (HasDataSources()) GetDataSources()->Clear();
                        }
                        if (How == lfNowhere) return;
                        if (How == lfWaits) {
                            // Its place: among the sources read before it, those that joined.
                            const auto Before = std::count_if(Read->Joined.begin(), Read->Joined.end(),
                                                              [I](size_t J) { return J < I; });
                            WaitForSource(Name, TNameParts(Name).Head, static_cast<Integer>(Before));
                            return;
                        }
                        if (AddSourceRead(Source, How)) Read->Joined.push_back(I);
                        // Set outside a read (a refused read giving its list back), the
                        // series shows its sources' points at once.
                        if (!ComponentState.Contains(csLoading)) CheckDataSource();
                    });
        },
        [this](TWriter* W) {
            W->WriteListBegin();
            for (const String& Name : DataSourceNamesInLayout(W->LookupRoot()))
                W->WriteString(Name);
            W->WriteListEnd();
        },
        // Only sources the layout can name count: a list of one would read back as a single
        // source, written as the published DataSource.
        DataSourcesInLayout().size() + FWaitingSources.size() > 1);
    auto ReadAxis = [this](TReader* R) -> TChartAxis* {
        const Integer Index = R->ReadInteger();
        TChartCustomAxes* Axes = FParentChart ? FParentChart->GetCustomAxes() : nullptr;
        if (Axes == nullptr || Index < 0 || Index >= Axes->Count())
            throw EListError("List index out of bounds (%d)", {Index});
        return Axes->Get(Index);
    };
    // Only an axis of the series' own chart can be named by its index there.
    Filer->DefineProperty(
        "CustomHorizAxis",
        [this, ReadAxis](TReader* R) {
            // Bound to the axis, the series uses it: its horizontal axis becomes the custom one.
            SetCustomHorizAxis(ReadAxis(R));
        },
        [this](TWriter* W) {
            W->WriteInteger(CustomHorizAxis != nullptr ? CustomHorizAxis->Index() : -1);
        },
        IsOwnCustomAxis(CustomHorizAxis));
    Filer->DefineProperty(
        "CustomVertAxis", [this, ReadAxis](TReader* R) { SetCustomVertAxis(ReadAxis(R)); },
        [this](TWriter* W) {
            W->WriteInteger(CustomVertAxis != nullptr ? CustomVertAxis->Index() : -1);
        },
        IsOwnCustomAxis(CustomVertAxis));
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); },
        IsDataStored());
}

bool TChartSeries::AddSourceRead(TComponent* Source, TLinkFound How) {
    if (Source == this || (FDataSources != nullptr && FDataSources->IndexOf(Source) >= 0)) return false;
    if (How == lfOwn) {
        // A loop of sources in a layout is refused like one made by code.
        if (auto* S = dynamic_cast<TChartSeries*>(Source)) CheckOtherSeries(S);
        InternalAddDataSource(Source);
        return true;
    }
    // A component of another window joins only where it can feed the series.
    if (!CanTakeSource(Source)) return false;
    InternalAddDataSource(Source);
    return true;
}

void TChartSeries::Loaded() {
    TCustomChartSeries::Loaded();
    FLoadedAt = ++FLoadedCount;
    RecalcGetAxis();
    struct TRefill {
        TRefill() { ++FReadRefills; }
        ~TRefill() { --FReadRefills; }
    } Refill;
    CheckDataSource();
}
