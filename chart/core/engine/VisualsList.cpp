// The per-point visual blocks of a series.
#include "chart/core/engine/VisualsList.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/engine/SeriesBase.h"

// Holds at most one visual block per point index of a series, with null slots for points that have
// none, plus a template that GetVisual copies on demand. Blocks owned by the series are deleted
// when they leave the list; blocks owned elsewhere get a free notification to the series while
// listed, which lets Forget null their slots, and lose it on removal. SetVisual, Clear and
// accepted edits repaint the series. Changing the template clears every slot.
TVisualsList::~TVisualsList() {
    SetTemplate(nullptr);
    for (Integer I = 0; I < Count(); ++I) {
        TVisualBlock* B = At(I);
        Put(I, nullptr);
        FreeOwned(B);
    }
    TList::Clear();
}

void TVisualsList::FreeOwned(TVisualBlock* Block) {
    if (Block == nullptr) return;
    if (Block->Owner() == FSeries)
        delete Block;
    else
        Block->RemoveFreeNotification(FSeries);
}

TVisualBlock* TVisualsList::GetVisual(Integer Index) {
    if (Index < 0) return nullptr;
    // A missing or null slot yields a copy of the template when the template allows CopyOnDemand;
    // the series owns the copy and it is stored, so later calls return the same block.
    if (Index < Count() && At(Index) != nullptr) return At(Index);
    if (FTemplate == nullptr || !FTemplate->CopyOnDemand) return nullptr;
    auto* B = dynamic_cast<TVisualBlock*>(CreateComponent(FTemplate->ClassType(), FSeries));
    if (B == nullptr) return nullptr;
    B->Assign(FTemplate);
    SetVisual(Index, B);
    return B;
}

void TVisualsList::SetVisual(Integer Index, TVisualBlock* Block) {
    if (Index < 0) throw EListError("List index out of bounds (%d)", {Index});
    // Storing null frees the old block but never grows the list; a real block pads the list with
    // nulls up to Index.
    if (Index < Count()) {
        TVisualBlock* Old = At(Index);
        if (Old == Block) return;
        Put(Index, nullptr);
        FreeOwned(Old);
    }
    if (Block != nullptr) {
        while (Count() <= Index)
            Add(nullptr);
        Put(Index, Block);
        // A block someone else owns may be freed under the list: the series hears of it.
        if (Block->Owner() != FSeries) Block->FreeNotification(FSeries);
    }
    FSeries->Repaint();
}

void TVisualsList::InsertVisual(Integer Index, TVisualBlock* Block) {
    if (Index < 0) throw EListError("List index out of bounds (%d)", {Index});
    if (Block == nullptr && Count() == 0) return;
    // Inserting past the end first pads with nulls, so the block lands exactly at Index.
    while (Count() < Index)
        Add(nullptr);
    Insert(Index, Block);
    if (Block != nullptr && Block->Owner() != FSeries) Block->FreeNotification(FSeries);
}

void TVisualsList::DeleteVisual(Integer Index) {
    if (Index < 0 || Index >= Count()) return;
    TVisualBlock* B = At(Index);
    Delete(Index);
    FreeOwned(B);
}

void TVisualsList::ExchangeVisual(Integer Index1, Integer Index2) {
    const Integer High = std::max(Index1, Index2);
    // Both indices are padded into existence so the exchange cannot go out of range.
    while (Count() <= High)
        Add(nullptr);
    Exchange(Index1, Index2);
}

void TVisualsList::SetTemplate(TVisualBlock* Value) {
    if (FTemplate == Value) return;
    if (FTemplate != nullptr) FTemplate->RemoveFreeNotification(FSeries);
    FTemplate = Value;
    if (Value != nullptr) Value->FreeNotification(FSeries);
    Clear();
}

void TVisualsList::Clear() {
    // An empty list changes nothing: no repaint.
    if (Count() == 0) return;
    // The list is emptied before any block is freed, so no freed block remains in the list while
    // the others are processed.
    std::vector<void*> Items = List();
    TList::Clear();
    for (void* P : Items)
        FreeOwned(static_cast<TVisualBlock*>(P));
    if (FSeries != nullptr && !FSeries->IsDestroying()) FSeries->Repaint();
}

// The source's blocks are shared, not copied; GetVisual may create template copies in the source
// while filling.
void TVisualsList::Assign(TVisualsList* Source) {
    Clear();
    for (Integer I = 0; I < Source->Count(); ++I)
        InsertVisual(I, Source->GetVisual(I));
}

void TVisualsList::Edit(Integer Index) {
    if (ZelOnEditVisual == nullptr) return;
    TComponent* Chart = FSeries->ParentChart();
    // Index -1 edits the template, and an accepted edit clears the per-point copies so they are
    // made again from it.
    if (Index == -1) {
        if (ZelOnEditVisual(Chart, FTemplate)) Clear();
    } else if (ZelOnEditVisual(Chart, GetVisual(Index))) {
        FSeries->Repaint();
    }
}

// Matching slots are nulled without freeing, since the component is already being destroyed.
void TVisualsList::Forget(TComponent* AComponent) {
    if (AComponent == FTemplate) FTemplate = nullptr;
    for (Integer I = 0; I < Count(); ++I)
        if (TList::Get(I) == AComponent) Put(I, nullptr);
}
