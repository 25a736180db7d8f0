// The clipboard over the window system's clipboard.
#include "platform/os/Clipbrd.h"

#include "platform/forms/private/Text.h"
#include "platform/graphics/private/BitmapQt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {
// Only a GUI application has a clipboard; with a plain core application or none this gives null
// and every caller treats the clipboard as empty.
QClipboard* SystemClipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

void PutBitmap(TBitmap* Bitmap) {
    QClipboard* C = SystemClipboard();
    if (!C) return;
    // An empty bitmap clears the clipboard instead of putting an empty image on it.
    if (Bitmap->GetEmpty()) {
        C->clear();
        return;
    }
    TBitmapImage& Img = Bitmap->Image();
    Img.Settle();
    // Whatever the bitmap's own pixel format, the clipboard gets a 32-bit RGB image.
    C->setImage(Img.Image.convertToFormat(QImage::Format_RGB32));
}
} // namespace

void TClipboard::Assign(TPersistent* Source) {
    // A picture is unwrapped to its graphic so that the branches below handle it; a null graphic
    // matches neither cast and goes to the base Assign.
    if (auto* Picture = dynamic_cast<TPicture*>(Source)) Source = Picture->GetGraphic();
    if (auto* Bitmap = dynamic_cast<TBitmap*>(Source)) {
        PutBitmap(Bitmap);
        return;
    }
    if (auto* Graphic = dynamic_cast<TGraphic*>(Source)) {
        // Another graphic is drawn into a temporary 24-bit bitmap of its size, for example 32x16
        // into 32x16; with a zero width or height the bitmap stays empty, the drawing is skipped
        // and the clipboard is cleared.
        TBitmap Copy;
        Copy.SetPixelFormat(pf24bit);
        Copy.SetSize(Graphic->GetWidth(), Graphic->GetHeight());
        if (!Copy.GetEmpty()) Copy.GetCanvas()->Draw(0, 0, Graphic);
        PutBitmap(&Copy);
        return;
    }
    TPersistent::Assign(Source);
}

String TClipboard::GetAsText() const {
    QClipboard* C = SystemClipboard();
    return C ? FromQString(C->text()) : String();
}

void TClipboard::SetAsText(const String& Value) {
    if (QClipboard* C = SystemClipboard()) C->setText(ToQString(Value));
}

bool TClipboard::HasFormat(Word Format) const {
    QClipboard* C = SystemClipboard();
    if (!C) return false;
    const QMimeData* M = C->mimeData();
    if (!M) return false;
    // Only text and picture are looked up; CF_METAFILEPICT, CF_ENHMETAFILE and any other number
    // give false.
    switch (Format) {
    case CF_TEXT:
        return M->hasText();
    case CF_BITMAP:
        return M->hasImage();
    default:
        return false;
    }
}

void TClipboard::Clear() {
    if (QClipboard* C = SystemClipboard()) C->clear();
}

TClipboard* Clipboard() {
    static TClipboard* Instance = new TClipboard(); // lives as long as the program
    return Instance;
}
