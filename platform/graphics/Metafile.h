#pragma once
// TMetafile: a picture kept as an enhanced metafile (vector records), loaded from and saved
// to enhanced (EMF) or Windows (WMF, placeable) metafile streams and drawn by playback;
// TMetafileCanvas: a canvas whose drawing is recorded into a metafile.
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

class TMetafile : public TGraphic {
    ZEL_CLASS(TMetafile, TGraphic)
public:
    TMetafile();
    ~TMetafile() override;

    // Copies another metafile (picture, size and format); null empties this one.
    void Assign(TPersistent* Source) override;
    // True while no picture has been recorded or loaded.
    bool GetEmpty() const override { return FHandle == nullptr; }
    // The size in pixels (96 per inch). Setting it changes the size the picture is drawn at
    // by Canvas.Draw and the frame that the next TMetafileCanvas records into.
    Integer GetWidth() const override { return FWidth; }
    Integer GetHeight() const override { return FHeight; }
    void SetWidth(Integer Value) override;
    void SetHeight(Integer Value) override;
    // The size in hundredths of a millimetre.
    Integer GetMMWidth() const;
    Integer GetMMHeight() const;
    void SetMMWidth(Integer Value);
    void SetMMHeight(Integer Value);

    // Which format SaveToStream writes: enhanced (EMF) or Windows (WMF with the placeable
    // header). Loading sets it from what was read.
    bool Enhanced = true;

    // The picture; the metafile owns it. SetHandle takes ownership of Value (null empties).
    HENHMETAFILE GetHandle() const { return FHandle; }
    void SetHandle(HENHMETAFILE Value);
    // Gives up ownership of the picture and empties the metafile.
    HENHMETAFILE ReleaseHandle();
    void Clear();

    // Reads an enhanced metafile or a Windows metafile (with or without the placeable
    // header). Data that is not a complete, well-formed metafile raises EInvalidGraphic
    // "Metafile is not valid (...)" with the reason; the metafile is then left unchanged.
    void LoadFromStream(TStream* Stream) override;
    // Writes the picture in the format chosen by Enhanced; an empty metafile writes nothing.
    void SaveToStream(TStream* Stream) override;
    // Plays the picture scaled into R.
    void Draw(TCanvas* ACanvas, const TRect& R) override;

private:
    HENHMETAFILE FHandle = nullptr;
    Integer FWidth = 0;
    Integer FHeight = 0;
};

// A canvas that records into a metafile. Everything drawn on it becomes part of the
// metafile's picture when the canvas is freed (a picture the metafile held before is played
// into the canvas first, so drawing adds to it). The recording's frame is the metafile's
// size, or the reference device's size when the metafile has none. ReferenceDevice 0 means
// the screen.
class TMetafileCanvas : public TCanvas {
    ZEL_CLASS(TMetafileCanvas, TCanvas)
public:
    TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice);
    ~TMetafileCanvas() override;

private:
    TMetafile* FMetafile;
};
