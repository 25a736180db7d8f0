#pragma once
// TJPEGImage: a JPEG picture that keeps its compressed data. Loading reads only the header
// (size, gray or colour); the picture is decoded at full size the first time it is drawn or
// its bitmap is asked for.
#include "platform/graphics/Graphic.h"

#include <memory>
#include <vector>

class TBitmap;

class TJPEGImage : public TGraphic {
    ZEL_CLASS(TJPEGImage, TGraphic)
public:
    TJPEGImage();
    ~TJPEGImage() override;

    void Assign(TPersistent* Source) override;
    bool GetEmpty() const override { return FData.empty(); }
    Integer GetWidth() const override { return FWidth; }
    Integer GetHeight() const override { return FHeight; }
    // The size comes from the data; these do nothing.
    void SetWidth(Integer) override {}
    void SetHeight(Integer) override {}

    // Raises EJPEG "JPEG error #N" (libjpeg's message number) for data whose header cannot be
    // read or that uses arithmetic coding, and EOutOfResources for an absurd size; the
    // picture is then empty.
    void LoadFromStream(TStream* Stream) override;
    // Writes the compressed data as loaded.
    void SaveToStream(TStream* Stream) override;
    // The stored form in layouts: a 32-bit byte count, then the JPEG data.
    void ReadData(TStream* Stream) override;
    void WriteData(TStream* Stream) override;

    // Decodes when not yet done: colour pictures into a 24-bit bitmap (rows blue, green,
    // red), gray pictures (and any picture on a screen of 8 bits or fewer) into an 8-bit
    // bitmap of at most 236 colours. A decoding failure raises EJPEG "JPEG error #N" and
    // leaves no bitmap.
    void DIBNeeded();
    TBitmap* GetBitmap();
    bool GetGrayscale() const { return FGrayscale; }
    bool GetProgressiveEncoding() const { return FProgressive; }

    // Draws the decoded picture scaled into R. A picture whose decoding failed raises its
    // error on the first draw only and is left out of later draws.
    void Draw(TCanvas* ACanvas, const TRect& R) override;

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    void SetData(std::vector<Byte>&& Data);
    void Clear();
    std::vector<Byte> FData;
    Integer FWidth = 0;
    Integer FHeight = 0;
    bool FGrayscale = false;
    bool FProgressive = false;
    bool FDecodeFailed = false;
    std::unique_ptr<TBitmap> FBitmap;
};

// Bits per pixel of the screen; pictures are quantised to 236 colours at 8 or fewer.
Integer ScreenBitsPerPixel();
