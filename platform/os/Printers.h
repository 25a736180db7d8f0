#pragma once
// The printer object: a print job whose pages are drawn on the printer's canvas. It prints
// on the system's default printer, or into a PDF file when FileName is set.
#include "platform/graphics/Canvas.h"
#include "platform/rtl/SysUtils.h"

#include <memory>

class EPrinter : public Exception {
public:
    using Exception::Exception;
};

ZEL_ENUM(TPrinterOrientation, poPortrait, poLandscape)

struct TPrinterJob;

class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;

    // Starts a job with its first page. EPrinter "Printing in progress" while a job runs;
    // without a printer EPrinter "There is no default printer currently selected".
    void BeginDoc();
    // Ends the job and sends it (writes the PDF file). EPrinter "Printer is not currently
    // printing" outside a job.
    void EndDoc();
    // Cancels the job: nothing is printed and a PDF file being written is removed.
    void Abort();
    void NewPage();

    bool GetPrinting() const { return FJob != nullptr; }
    bool GetAborted() const { return FAborted; }
    Integer GetPageNumber() const { return FPageNumber; }

    // Takes effect at the next BeginDoc; raises EPrinter "Printing in progress" during a job.
    TPrinterOrientation GetOrientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation Value);

    // The printable page in device pixels (of the job's page, or of the page the next job
    // will have).
    Integer GetPageWidth();
    Integer GetPageHeight();

    // The canvas of the current page; drawing on it outside a job raises EPrinter "Printer is
    // not currently printing".
    TCanvas* GetCanvas();
    // The device context of the current page during a job, else one for measuring.
    HDC GetHandle();

    // The job name.
    String Title;
    // When set, the job goes into this PDF file instead of to the printer.
    String FileName;

private:
    friend class TPrinterCanvas;
    void CheckPrinting(bool Value) const;
    void PageSize(Integer& W, Integer& H);
    std::unique_ptr<TPrinterJob> FJob;
    std::unique_ptr<TCanvas> FCanvas;
    HDC FInfoDC = nullptr;
    TPrinterOrientation FOrientation = poPortrait;
    Integer FPageNumber = 0;
    bool FAborted = false;
};

// The program's printer object, made on first use.
TPrinter* Printer();
// Replaces the program's printer object (for example by one set up for a file); returns the
// one it replaces, which the caller then owns.
TPrinter* SetPrinter(TPrinter* NewPrinter);
