/*
 * Checks a printer object that writes each job to a PDF file named by FileName. A job runs from
 * BeginDoc through drawing on the canvas and NewPage to EndDoc, or to Abort. Page size and
 * orientation are read before the job and stay fixed while it runs. Calling EndDoc, NewPage or
 * Abort, or drawing, outside a job raises EPrinter, and so do BeginDoc and SetOrientation during
 * one. Other cases cover having no default printer and a target folder that does not exist.
 */
#include "platform/graphics/Graphics.h"
#include "platform/os/Printers.h"

#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Reads the whole file as bytes, and returns an empty string if it cannot be opened.
std::string FileText(const String& Name) {
    std::ifstream F(Name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
}

bool Exists(const String& Name) {
    return std::ifstream(Name).good();
}

} // namespace

TEST(Printer, DocumentGoesIntoThePdfFile) {
    const String Name = "/tmp/zel_printer_test.pdf";
    std::remove(Name.c_str());
    TPrinter P;
    P.FileName = Name;
    P.Title = "Chart";
    P.SetOrientation(poLandscape);
    // Page size is read before BeginDoc, then compared while printing to show it stays the same.
    const Integer PW = P.GetPageWidth(), PH = P.GetPageHeight();
    EXPECT_GT(PW, PH); // landscape
    P.BeginDoc();
    EXPECT_TRUE(P.GetPrinting());
    EXPECT_EQ(P.GetPageNumber(), 1);
    EXPECT_EQ(P.GetPageWidth(), PW);
    // Inside a job, a second BeginDoc and a change of orientation both raise.
    EXPECT_THROW(P.BeginDoc(), EPrinter);
    EXPECT_THROW(P.SetOrientation(poPortrait), EPrinter);
    TCanvas* C = P.GetCanvas();
    C->GetBrush()->SetColor(clRed);
    C->Rectangle(100, 100, PW / 2, PH / 2);
    C->TextOut(200, 200, "Page one");
    P.NewPage();
    EXPECT_EQ(P.GetPageNumber(), 2);
    C->Ellipse(100, 100, 900, 900);
    P.EndDoc();
    EXPECT_FALSE(P.GetPrinting());
    EXPECT_FALSE(P.GetAborted());
    const std::string Pdf = FileText(Name);
    ASSERT_GT(Pdf.size(), 100u);
    // rfind starting at position 0 only matches at the start, so this checks that the file begins
    // with the PDF header.
    EXPECT_EQ(Pdf.rfind("%PDF", 0), 0u);
    std::remove(Name.c_str());
}

TEST(Printer, AbortLeavesNoDocumentAndCallsOutsideAJobRaise) {
    const String Name = "/tmp/zel_printer_abort_test.pdf";
    std::remove(Name.c_str());
    TPrinter P;
    P.FileName = Name;
    EXPECT_THROW(P.EndDoc(), EPrinter);
    EXPECT_THROW(P.NewPage(), EPrinter);
    EXPECT_THROW(P.Abort(), EPrinter);
    try {
        P.GetCanvas()->Rectangle(0, 0, 10, 10);
        ADD_FAILURE() << "drawing outside a job";
    } catch (const EPrinter& E) {
        // The canvas itself refuses to draw outside a job, with this message.
        EXPECT_EQ(E.Message(), "Printer is not currently printing");
    }
    P.BeginDoc();
    P.GetCanvas()->Rectangle(0, 0, 500, 500);
    P.Abort();
    EXPECT_TRUE(P.GetAborted());
    EXPECT_FALSE(P.GetPrinting());
    // After Abort no file exists, and a new job on the same printer clears GetAborted and writes
    // the file.
    EXPECT_FALSE(Exists(Name));
    // The printer is ready for the next job.
    P.BeginDoc();
    EXPECT_FALSE(P.GetAborted());
    P.EndDoc();
    EXPECT_TRUE(Exists(Name));
    std::remove(Name.c_str());
}

TEST(Printer, WithoutAPrinterEveryAccessRaises) {
    // Runs only where no default printer exists. The unary plus turns each capture-less lambda
    // into a plain function pointer, so the list has one element type.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
    TPrinter P;
    for (auto Call : {+[](TPrinter& Q) { Q.BeginDoc(); }, +[](TPrinter& Q) { Q.GetPageWidth(); },
                      +[](TPrinter& Q) { Q.GetHandle(); }}) {
        try {
            Call(P);
            ADD_FAILURE() << "no error";
        } catch (const EPrinter& E) {
            EXPECT_EQ(E.Message(), "There is no default printer currently selected");
        }
    }
    EXPECT_FALSE(P.GetPrinting());
}

TEST(Printer, AFileThatCannotBeWrittenFailsAtBeginDoc) {
    TPrinter P;
    P.FileName = "/nonexistent-folder/x/out.pdf";
    // The unwritable path is found at BeginDoc rather than at EndDoc, and no job is left running.
    EXPECT_THROW(P.BeginDoc(), EPrinter);
    EXPECT_FALSE(P.GetPrinting());
}
