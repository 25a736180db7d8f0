#pragma once
// The clipboard object: plain text and pictures. Without a window system the clipboard
// holds nothing, reads give an empty text and writes are dropped silently.
#include "platform/classes/Classes.h"

constexpr Word CF_TEXT = 1;
constexpr Word CF_BITMAP = 2;
constexpr Word CF_METAFILEPICT = 3;
constexpr Word CF_ENHMETAFILE = 14;

class TClipboard : public TPersistent {
    ZEL_CLASS(TClipboard, TPersistent)
public:
    TClipboard() = default;

    // Puts a picture on the clipboard: a TBitmap as it is, any other TGraphic (or the
    // graphic of a TPicture) drawn into a bitmap of its size. Other objects raise the class
    // library's assignment error.
    void Assign(TPersistent* Source) override;

    // Text on the clipboard (Windows-1252); empty when it holds none.
    String GetAsText() const;
    void SetAsText(const String& Value);

    // Whether the clipboard holds text (CF_TEXT) or a picture (CF_BITMAP).
    bool HasFormat(Word Format) const;
    void Clear();
    // Kept for callers that bracket several writes; each write stands on its own here.
    void Open() { ++FOpenCount; }
    void Close() {
        if (FOpenCount > 0) --FOpenCount;
    }

private:
    Integer FOpenCount = 0;
};

// The program's clipboard object, made on first use.
TClipboard* Clipboard();
