// A window of the forms layer for the desktop tests: one form, at most 300 x 200 pixels,
// titled "Form probe". Whenever its size or its window's size changes it prints a line
// "form W H window W H": the form's size and the size Qt holds for its window.
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"

#include <QTimer>
#include <QWidget>
#include <cstdio>

int main() {
    RegisterClassesUnit();
    RegisterGraphicsUnit();
    RegisterFormsUnit();
    InitializeUnits();
    Application->Initialize();
    auto* F = new TForm(Application);
    F->SetCaption("Form probe");
    F->SetBounds(40, 40, 300, 200);
    F->GetConstraints()->SetMaxWidth(300);
    F->GetConstraints()->SetMaxHeight(200);
    Application->SetMainForm(F);
    QTimer Report;
    QString Last;
    QObject::connect(&Report, &QTimer::timeout, [&] {
        QWidget* W = F->Widget();
        const QString Line = QString("form %1 %2 window %3 %4")
                                 .arg(F->GetWidth())
                                 .arg(F->GetHeight())
                                 .arg(W->width())
                                 .arg(W->height());
        if (Line == Last) return;
        Last = Line;
        std::printf("%s\n", Line.toUtf8().constData());
        std::fflush(stdout);
    });
    Report.start(50);
    Application->Run();
    DoneApplication();
    FinalizeUnits();
    return 0;
}
