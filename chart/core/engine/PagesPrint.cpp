// Printing the pages of a paged chart, one printer page each.
#include "chart/core/engine/AxisPanel.h"

void TCustomAxisPanel::PrintPages(Integer FromPage, Integer ToPage) {
    TPrinter* P = Printer();
    if (!GetName().empty()) P->Title = GetName();
    P->BeginDoc();
    const Integer Saved = GetPages()->GetCurrent();
    try {
        try {
            if (ToPage == 0) ToPage = GetPages()->Count();
            if (FromPage == 0) FromPage = 1;
            const TRect R = ChartPrintRect();
            for (Integer Page = FromPage; Page <= ToPage; ++Page) {
                GetPages()->SetCurrent(Page);
                PrintPartial(R);
                if (Page < ToPage) P->NewPage();
            }
        } catch (...) {
            GetPages()->SetCurrent(Saved);
            throw;
        }
        GetPages()->SetCurrent(Saved);
        P->EndDoc();
    } catch (...) {
        // The job is dropped whole; the error goes on to the caller.
        if (P->GetPrinting()) P->Abort();
        throw;
    }
}
