// The printer over the window system's print support: a job paints through a device
// context on the printer's paint device, page by page.
#include "platform/os/Printers.h"

#include "platform/gdi/private/GdiQt.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdio>

namespace {

// These are the messages carried by EPrinter. kNoDefault covers two cases: the running application
// is not a GUI application, and the system reports no default printer.
const char* const kNoDefault = "There is no default printer currently selected";
const char* const kNotPrinting = "Printer is not currently printing";
const char* const kPrinting = "Printing in progress";

// Turns every '\' into '/', so "C:\out\a.pdf" becomes "C:/out/a.pdf". The name is taken by value,
// so the caller's string is left unchanged.
String MapPath(String Name) {
    std::replace(Name.begin(), Name.end(), '\\', '/');
    return Name;
}

// Builds a printer device set up for one job. With a FileName it writes a high-resolution PDF
// file; otherwise it uses the default printer. Orientation and document name are applied in both
// cases. A printer is also built here outside a job, to check for a printer and to measure pages.
std::unique_ptr<QPrinter> MakePrinter(const String& FileName, const String& Title,
                                      TPrinterOrientation O) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) throw EPrinter(kNoDefault);
    std::unique_ptr<QPrinter> P;
    if (!FileName.empty()) {
        P = std::make_unique<QPrinter>(QPrinter::HighResolution);
        P->setOutputFormat(QPrinter::PdfFormat);
        // MapPath only swaps characters, so the length of the original FileName is also the length
        // of the mapped text.
        P->setOutputFileName(GdiToUnicode(MapPath(FileName).c_str(), Integer(FileName.size())));
    } else {
        const QPrinterInfo Info = QPrinterInfo::defaultPrinter();
        if (Info.isNull()) throw EPrinter(kNoDefault);
        P = std::make_unique<QPrinter>(Info, QPrinter::HighResolution);
    }
    // The orientation is fixed when the device is built, which is why SetOrientation is refused
    // while a job holds a device.
    P->setPageOrientation(O == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    P->setDocName(GdiToUnicode(Title.c_str(), Integer(Title.size())));
    return P;
}

} // namespace

// Holds everything one job owns: the device, the device context painting on it, and the mapped PDF
// path. Abort uses that path to remove the file under the same name the device was given.
struct TPrinterJob {
    std::unique_ptr<QPrinter> Device;
    HDC DC = nullptr;
    String PdfPath;
};

// The printer's canvas draws on the current job's page.
class TPrinterCanvas : public TCanvas {
public:
    explicit TPrinterCanvas(TPrinter* APrinter) : FPrinter(APrinter) {}

protected:
    // Outside a job this raises EPrinter "Printer is not currently printing". During a job it
    // binds the canvas to the job's device context, the same one BeginDoc sets.
    void CreateHandle() override {
        FPrinter->CheckPrinting(true);
        SetHandle(FPrinter->FJob->DC);
    }

private:
    TPrinter* FPrinter;
};

// One canvas serves every job. It keeps a pointer back to this printer and is handed each job's
// device context.
TPrinter::TPrinter() : FCanvas(std::make_unique<TPrinterCanvas>(this)) {}

// An unfinished job is aborted, so a half-written PDF file is removed. The canvas is destroyed
// explicitly while the printer it points to is still whole.
TPrinter::~TPrinter() {
    if (FJob) Abort();
    FCanvas.reset();
    if (FInfoDC) DeleteDC(FInfoDC);
}

// Value is the state the caller needs: true needs a running job, false needs none. The message
// names the actual state; for example, BeginDoc during a job raises "Printing in progress".
void TPrinter::CheckPrinting(bool Value) const {
    if (GetPrinting() != Value) throw EPrinter(Value ? kNotPrinting : kPrinting);
}

void TPrinter::BeginDoc() {
    CheckPrinting(false);
    auto Job = std::make_unique<TPrinterJob>();
    Job->Device = MakePrinter(FileName, Title, FOrientation);
    // The path is stored mapped, so Abort removes the same file the device writes.
    if (!FileName.empty()) Job->PdfPath = MapPath(FileName);
    Job->DC = CreatePaintDeviceDC(Job->Device.get());
    // The job starts with its first page; a printer that cannot be opened fails here.
    if (!DCPainter(Job->DC)) {
        // On failure the context is deleted here and the device goes with Job. FJob stays null, so
        // the printer remains idle and BeginDoc can be tried again.
        DeleteDC(Job->DC);
        const String Where = FileName.empty() ? String("the printer") : "\"" + FileName + "\"";
        throw EPrinter("Cannot start printing on " + Where);
    }
    // The printer's state changes only once the job has really started.
    FJob = std::move(Job);
    FAborted = false;
    // The first page is already open, so counting starts at 1.
    FPageNumber = 1;
    FCanvas->SetHandle(FJob->DC);
}

void TPrinter::EndDoc() {
    CheckPrinting(true);
    // The canvas is detached before the context is deleted, so it never keeps a deleted handle.
    FCanvas->SetHandle(nullptr);
    // Moving the job out makes GetPrinting false at once; Job frees the device when this method
    // returns.
    std::unique_ptr<TPrinterJob> Job = std::move(FJob);
    DCFlush(Job->DC); // ending the painter sends the document
    DeleteDC(Job->DC);
    FPageNumber = 0;
}

void TPrinter::Abort() {
    CheckPrinting(true);
    FCanvas->SetHandle(nullptr);
    std::unique_ptr<TPrinterJob> Job = std::move(FJob);
    // The device is told to abort before the painter is ended, so ending it does not send the
    // document.
    Job->Device->abort();
    DCFlush(Job->DC);
    DeleteDC(Job->DC);
    Job->Device.reset();
    // The device has already been released before its PDF file is removed.
    if (!Job->PdfPath.empty()) std::remove(Job->PdfPath.c_str());
    FAborted = true;
    FPageNumber = 0;
}

// FPageNumber counts the pages started: after BeginDoc and two NewPage calls it is 3.
void TPrinter::NewPage() {
    CheckPrinting(true);
    DCPainter(FJob->DC);
    FJob->Device->newPage();
    ++FPageNumber;
}

void TPrinter::SetOrientation(TPrinterOrientation Value) {
    CheckPrinting(false);
    FOrientation = Value;
}

// Outside a job, a throwaway device is built from the current FileName, Title and orientation. The
// size therefore follows those settings, and this raises EPrinter when no printer exists.
void TPrinter::PageSize(Integer& W, Integer& H) {
    if (FJob) {
        W = FJob->Device->width();
        H = FJob->Device->height();
        return;
    }
    std::unique_ptr<QPrinter> P = MakePrinter(FileName, Title, FOrientation);
    W = P->width();
    H = P->height();
}

Integer TPrinter::GetPageWidth() {
    Integer W, H;
    PageSize(W, H);
    return W;
}

Integer TPrinter::GetPageHeight() {
    Integer W, H;
    PageSize(W, H);
    return H;
}

TCanvas* TPrinter::GetCanvas() {
    return FCanvas.get();
}

// Outside a job, MakePrinter runs only for its check. The measuring context is made on the first
// call, reused after that, and deleted in the destructor.
HDC TPrinter::GetHandle() {
    if (FJob) return FJob->DC;
    MakePrinter(FileName, Title, FOrientation); // raises without a printer
    if (!FInfoDC) FInfoDC = CreateCompatibleDC(nullptr);
    return FInfoDC;
}

namespace {
// The holder is created with new and never destroyed, so the printer it holds is not deleted when
// the program exits.
std::unique_ptr<TPrinter>& Current() {
    static auto* P = new std::unique_ptr<TPrinter>();
    return *P;
}
} // namespace

TPrinter* Printer() {
    if (!Current()) Current() = std::make_unique<TPrinter>();
    return Current().get();
}

// release() comes before reset(), so the old printer is handed back instead of deleted. Passing
// null makes the next Printer() call create a fresh default printer.
TPrinter* SetPrinter(TPrinter* NewPrinter) {
    TPrinter* Old = Current().release();
    Current().reset(NewPrinter);
    return Old;
}
