#pragma once
// TGraphic, the base of pictures that can be loaded, saved and drawn on a canvas, and
// TPicture, which holds one graphic of any registered class and chooses the class by file
// extension when loading a file.
#include "platform/classes/Components.h"
#include "platform/classes/Event.h"
#include "platform/gdi/Windows.h"
#include "platform/graphics/GraphicsErrors.h"

#include <memory>

class TCanvas;
class TStream;
class TFiler;
class TBitmap;

class TGraphic : public TPersistent {
    ZEL_CLASS(TGraphic, TPersistent)
public:
    virtual bool GetEmpty() const = 0;
    virtual Integer GetWidth() const = 0;
    virtual Integer GetHeight() const = 0;
    virtual void SetWidth(Integer Value) = 0;
    virtual void SetHeight(Integer Value) = 0;
    virtual void SetSize(Integer AWidth, Integer AHeight);
    // Drawn with a transparent colour (bitmaps) or transparent parts (icons).
    virtual bool GetTransparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    bool GetModified() const { return FModified; }
    void SetModified(bool Value);
    virtual HPALETTE GetPalette() { return nullptr; }

    // Loading raises EInvalidGraphic (or a stream error) for data that is not a complete
    // picture of the class; the graphic is then empty.
    virtual void LoadFromFile(const String& FileName);
    virtual void SaveToFile(const String& FileName);
    virtual void LoadFromStream(TStream* Stream) = 0;
    virtual void SaveToStream(TStream* Stream) = 0;

    // Draws the graphic scaled into R of the canvas (a rectangle given right-to-left or
    // bottom-to-top mirrors it). TCanvas::Draw and StretchDraw call this.
    virtual void Draw(TCanvas* ACanvas, const TRect& R) = 0;

    // The stored form of the graphic inside a layout (the "Data" value of a picture); the
    // base reads and writes the plain file format.
    virtual void ReadData(TStream* Stream);
    virtual void WriteData(TStream* Stream);
    void DefineProperties(TFiler* Filer) override;

    TNotifyEvent OnChange;

protected:
    // Into a bitmap: the bitmap takes this graphic's size and the graphic is drawn on it.
    void AssignTo(TPersistent* Dest) override;
    virtual void Changed(TObject* Sender);
    bool FTransparent = false;
    bool FModified = false;
};

// Registered picture file formats: extension (without the dot, any letter case) to graphic
// class. "bmp", "ico", "jpg" and "jpeg" are known from the start.
void RegisterFileFormat(const String& Extension, const String& Description, TClass GraphicClass);
void UnregisterGraphicClass(TClass GraphicClass);
// The class for an extension, or null.
TClass GraphicClassForExtension(const String& Extension);
// The registered graphic class of that name, or null (layouts store graphics by class name).
TClass GraphicClassByName(const String& ClassName);

class TPicture : public TPersistent {
    ZEL_CLASS(TPicture, TPersistent)
public:
    TPicture();
    ~TPicture() override;

    // The graphic (owned), or null.
    TGraphic* GetGraphic() const { return FGraphic.get(); }
    // Takes a copy of Value (an object of the same class, assigned); null empties the picture.
    void SetGraphic(TGraphic* Value);
    // The graphic as a bitmap; a picture that holds no bitmap is given a new empty one
    // (dropping another kind of graphic).
    TBitmap* GetBitmap();
    void SetBitmap(TBitmap* Value);
    Integer GetWidth() const;
    Integer GetHeight() const;

    // Chooses the class by the file's extension; raises EInvalidGraphic
    // "Unknown picture file extension (.ext)" for another one. A file that cannot be read
    // raises its error and leaves the picture as it was.
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);

    // Copies another picture or a graphic; null empties the picture.
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;
    // The stored form: the graphic's class name (a length byte and the name), then the
    // graphic's own data; an empty picture stores nothing.
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream);

    TNotifyEvent OnChange;

protected:
    virtual void Changed(TObject* Sender);

private:
    void SetOwnedGraphic(TGraphic* Value);
    std::unique_ptr<TGraphic> FGraphic;
};
