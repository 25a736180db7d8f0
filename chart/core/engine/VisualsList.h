#pragma once
// The optional visual block of each point of a series, and the template every point's block
// is copied from on demand.
#include "chart/canvas/canvas/VisualBlock.h"
#include "platform/classes/Classes.h"

class TChartSeries;

// One optional block per point, indexed like the points; the list may be shorter than the
// point count and entries may be empty. Blocks the series owns are freed with their entry.
class TVisualsList : public TList {
    ZEL_CLASS(TVisualsList, TList)
public:
    explicit TVisualsList(TChartSeries* ASeries) : FSeries(ASeries) {}
    ~TVisualsList() override;

    // The point's block; beyond the list or for an empty entry a copy of an active template
    // is made (owned by the series) and stored, else null.
    TVisualBlock* GetVisual(Integer Index);
    // Stores the block at Index (null empties the entry), freeing an old block the series
    // owns; repaints the series.
    void SetVisual(Integer Index, TVisualBlock* Block);
    void InsertVisual(Integer Index, TVisualBlock* Block);
    void DeleteVisual(Integer Index);
    void ExchangeVisual(Integer Index1, Integer Index2);
    TVisualBlock* GetTemplate() const { return FTemplate; }
    // Every point takes the new template on its next GetVisual.
    void SetTemplate(TVisualBlock* Value);
    // Frees the blocks the series owns, repaints the series and empties the list.
    void Clear() override;
    // The same block objects as the other list (not copies).
    void Assign(TVisualsList* Source);
    // Through the canvas unit's edit hook, when one is installed: -1 edits the template.
    virtual void Edit(Integer Index);
    // A block that is being freed leaves the list (and the template).
    void Forget(TComponent* AComponent);

private:
    TVisualBlock* At(Integer Index) const { return static_cast<TVisualBlock*>(TList::Get(Index)); }
    void FreeOwned(TVisualBlock* Block);
    TChartSeries* FSeries;
    TVisualBlock* FTemplate = nullptr;
};
