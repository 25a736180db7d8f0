// The shell's "open" through the desktop's URL handler.
#include "platform/os/Shell32.h"

#include "platform/forms/private/Text.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include <cstring>

namespace {
HINSTANCE Result(Integer Code) {
    return reinterpret_cast<HINSTANCE>(intptr_t(Code));
}

bool IsAddress(const QString& S) {
    const QUrl U(S, QUrl::StrictMode);
    // A scheme of two letters or more: "C:" alone would be a drive, not an address.
    return U.isValid() && U.scheme().size() > 1;
}
} // namespace

HINSTANCE ShellExecuteA(HWND, const char* Operation, const char* File, const char*, const char*,
                        Integer) {
    if (Operation && *Operation && std::strcmp(Operation, "open") != 0)
        return Result(SE_ERR_NOASSOC);
    if (!File || !*File) return Result(SE_ERR_FNF);
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Result(SE_ERR_NOASSOC);
    const QString Target = ToQString(File).trimmed();
    QUrl Url;
    if (IsAddress(Target)) {
        Url = QUrl(Target, QUrl::StrictMode);
    } else {
        QString Path = Target;
        Path.replace('\\', '/');
        if (!QFileInfo::exists(Path)) return Result(SE_ERR_FNF);
        Url = QUrl::fromLocalFile(QFileInfo(Path).absoluteFilePath());
    }
    return Result(QDesktopServices::openUrl(Url) ? 42 : SE_ERR_NOASSOC);
}
