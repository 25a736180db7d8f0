// Series marks: remembered positions and the marks' settings.
#include "chart/core/engine/Marks.h"
#include "chart/core/engine/SeriesBase.h"

// ---- Mark positions ----------------------------------------------------------------------------

void TSeriesMarkPosition::Assign(TSeriesMarkPosition* Source) {
    ArrowFrom = Source->ArrowFrom;
    ArrowFix = Source->ArrowFix;
    ArrowTo = Source->ArrowTo;
    Custom = Source->Custom;
    Height = Source->Height;
    LeftTop = Source->LeftTop;
    Width = Source->Width;
    MidPoint = Source->MidPoint;
    HasMid = Source->HasMid;
}

TSeriesMarksPositions::~TSeriesMarksPositions() {
    TSeriesMarksPositions::Clear();
}

void TSeriesMarksPositions::Put(Integer Index, TSeriesMarkPosition* Position) {
    if (Index < 0) throw EListError("List index out of bounds (%d)", {Index});
    while (Count() <= Index)
        Add(nullptr);
    auto* P = static_cast<TSeriesMarkPosition*>(TList::Get(Index));
    if (P == nullptr) {
        P = new TSeriesMarkPosition();
        TList::Put(Index, P);
    }
    P->Custom = true;
    P->Assign(Position);
}

void TSeriesMarksPositions::Automatic(Integer Index) {
    if (TSeriesMarkPosition* P = Get(Index)) P->Custom = false;
}

void TSeriesMarksPositions::DeletePosition(Integer Index) {
    if (Index < 0 || Index >= Count()) return;
    delete Get(Index);
    Delete(Index);
}

bool TSeriesMarksPositions::ExistCustom() const {
    for (Integer I = 0; I < Count(); ++I)
        if (TSeriesMarkPosition* P = Get(I); P != nullptr && P->Custom) return true;
    return false;
}

void TSeriesMarksPositions::Clear() {
    for (Integer I = 0; I < Count(); ++I)
        delete Get(I);
    TList::Clear();
}

void TSeriesMarks::UsePosition(Integer Index, TSeriesMarkPosition* Position) {
    TSeriesMarksPositions* L = FPositions.get();
    while (L->Count() <= Index)
        L->Add(nullptr);
    auto* Stored = L->Get(Index);
    if (Stored == nullptr) {
        Stored = new TSeriesMarkPosition();
        L->TList::Put(Index, Stored);
    }
    if (Stored->Custom) {
        // A fixed arrow start stays at the computed point.
        const TPoint From = Position->ArrowFrom;
        const bool Fix = Position->ArrowFix;
        Position->Assign(Stored);
        if (Fix) Position->ArrowFrom = From;
    } else {
        Stored->Assign(Position);
    }
}

// ---- TSeriesMarks ------------------------------------------------------------------------------

TSeriesMarks::TSeriesMarks(TChartSeries* ASeries) : FSeries(ASeries) {}

void TSeriesMarks::Changed() {
    if (FSeries != nullptr) FSeries->Repaint();
}

#define ZEL_MARKS_SETTER(Name, Type, Field)                                                        \
    void TSeriesMarks::Set##Name(Type Value) {                                                     \
        if (Field == Value) return;                                                                \
        Field = Value;                                                                             \
        Changed();                                                                                 \
    }
ZEL_MARKS_SETTER(Visible, bool, FVisible)
ZEL_MARKS_SETTER(Style, TSeriesMarksStyle, FStyle)
ZEL_MARKS_SETTER(Clip, bool, FClip)
ZEL_MARKS_SETTER(Angle, Integer, FAngle)
ZEL_MARKS_SETTER(DrawEvery, Integer, FDrawEvery)
ZEL_MARKS_SETTER(Transparent, bool, FTransparent)
ZEL_MARKS_SETTER(MultiLine, bool, FMultiLine)
ZEL_MARKS_SETTER(ArrowLength, Integer, FArrowLength)
#undef ZEL_MARKS_SETTER

void TSeriesMarks::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TSeriesMarks*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FVisible = S->FVisible;
    FStyle = S->FStyle;
    FClip = S->FClip;
    FAngle = S->FAngle;
    FDrawEvery = S->FDrawEvery;
    FTransparent = S->FTransparent;
    FArrowLength = S->FArrowLength;
}

void TSeriesMarks::Publish(TPublisher<TSeriesMarks>& P) {
    P.Property("Angle", &TSeriesMarks::GetAngle, &TSeriesMarks::SetAngle).Default(0);
    P.Property("ArrowLength", &TSeriesMarks::GetArrowLength, &TSeriesMarks::SetArrowLength)
        .StoredBy<TSeriesMarks>(&TSeriesMarks::IsArrowLengthStored);
    P.Property("Clip", &TSeriesMarks::GetClip, &TSeriesMarks::SetClip).Default(false);
    P.Property("DrawEvery", &TSeriesMarks::GetDrawEvery, &TSeriesMarks::SetDrawEvery).Default(1);
    P.Property("Style", &TSeriesMarks::GetStyle, &TSeriesMarks::SetStyle).Default(smsLabel);
    P.Property("Transparent", &TSeriesMarks::GetTransparent, &TSeriesMarks::SetTransparent)
        .Default(false);
    // Series types differ in whether their marks start visible, so the switch is always written.
    P.Property("Visible", &TSeriesMarks::GetVisible, &TSeriesMarks::SetVisible);
}
