// screenshot: renders a window layout with all its controls to a PNG file.
//
//   screenshot LAYOUT OUT.png
//
// LAYOUT is a text-form file, or the name of an embedded layout ("TFORM2"). The layout is read
// into a plain window: its event bindings are left out (the handlers belong to the game's
// window classes), so the picture shows the layout as stored, before any code runs. Runs on
// any Qt platform; without a display use QT_QPA_PLATFORM=offscreen.
#include "chart/core/Chart.h"
#include "chart/series/Series.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/media/MPlayer.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QWidget>
#include <cstdio>

namespace {
QByteArray ReadLayout(const QString& Arg) {
    for (const QString& Path : {Arg, QStringLiteral(":/res/") + Arg.toUpper()}) {
        QFile F(Path);
        if (F.open(QIODevice::ReadOnly)) return F.readAll();
    }
    return {};
}

// Drops "OnSomething = Handler" lines: a plain window has none of the game's handlers.
QByteArray WithoutEvents(const QByteArray& Text) {
    static const QRegularExpression Binding(
        QStringLiteral("^[ \\t]*On[A-Za-z]+[ \\t]*=[ \\t]*[A-Za-z_][A-Za-z0-9_]*[ \\t]*\\r?\\n"),
        QRegularExpression::MultilineOption);
    QString S = QString::fromLatin1(Text);
    S.remove(Binding);
    return S.toLatin1();
}
} // namespace
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshot LAYOUT OUT.png\n");
        return 2;
    }
    QApplication App(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    RegisterClassesUnit();
    RegisterGraphicsUnit();
    RegisterFormsUnit();
    RegisterMediaUnit();
    RegisterChartCoreUnits();
    RegisterSeriesUnit();
    InitializeUnits();

    int Rc = 0;
    try {
        const QByteArray Text = ReadLayout(QString::fromLocal8Bit(argv[1]));
        if (Text.isEmpty()) throw Exception(String("Layout not found: ") + argv[1]);
        QTemporaryFile Tmp;
        if (!Tmp.open()) throw Exception("Cannot write a temporary file");
        Tmp.write(WithoutEvents(Text));
        Tmp.flush();
        TForm* Form = CreateFormInstance<TForm>(Application);
        ReadComponentResFile(Tmp.fileName().toStdString(), Form);
        Form->SetPosition(poDesigned);
        Form->SetWindowState(wsNormal);
        Form->Show();
        for (int I = 0; I < 5; ++I)
            Application->ProcessMessages();
        const QImage Shot = Form->Widget()->grab().toImage();
        if (!Shot.save(QString::fromLocal8Bit(argv[2]), "PNG"))
            throw Exception(String("Cannot write ") + argv[2]);
        std::printf("%s: %dx%d\n", argv[2], Shot.width(), Shot.height());
    } catch (const std::exception& E) {
        std::fprintf(stderr, "screenshot: %s\n", E.what());
        Rc = 1;
    }
    DoneApplication();
    FinalizeUnits();
    return Rc;
}
