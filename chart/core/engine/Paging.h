#pragma once
// Paging of a chart's points: with a number of points per page, the axes along the points
// cover one page of the series with the most points, and the pages can be turned.
#include "platform/classes/Classes.h"

class TCustomAxisPanel;

class TChartPage : public TPersistent {
    ZEL_CLASS(TChartPage, TPersistent)
public:
    explicit TChartPage(TCustomAxisPanel* AChart) : FChart(AChart) {}
    void Assign(TPersistent* Source) override;

    // The number of pages (1 without paging or series).
    Integer Count() const;
    Integer GetCurrent() const { return FCurrent; }
    Integer Current() const { return FCurrent; }
    // Clamped to 1..Count; a change repaints and fires the chart's OnPageChange.
    void SetCurrent(Integer Value);
    Integer GetMaxPointsPerPage() const { return FMaxPointsPerPage; }
    Integer MaxPointsPerPage() const { return FMaxPointsPerPage; }
    // Refuses a negative value (ChartException, ZelMsg_MaxPointsPerPage).
    void SetPointsPerPage(Integer Value);
    bool GetAutoScale() const { return FAutoScale; }
    void SetAutoScale(bool Value);
    bool GetScaleLastPage() const { return FScaleLastPage; }
    void SetScaleLastPage(bool Value);
    void NextPage();
    void PreviousPage();
    // The index of the first point of the current page.
    Integer FirstValueIndex() const { return (FCurrent - 1) * FMaxPointsPerPage; }

    static void Publish(TPublisher<TChartPage>& P);

private:
    void Changed();
    TCustomAxisPanel* FChart;
    bool FAutoScale = false;
    Integer FCurrent = 1;
    Integer FMaxPointsPerPage = 0;
    bool FScaleLastPage = true;
};
