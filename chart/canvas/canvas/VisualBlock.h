#pragma once
// Persistent float points with change notification, and the visual block: one drawn object
// in 3D space described by its centre (Location) and extent (Size), for canvases that build
// a scene instead of pixels.
#include "chart/canvas/canvas/Geometry.h"
#include "platform/classes/Classes.h"

class TChartBrush;
class TChartPen;
class TVisualBlock;

class TFloatXYZ : public TPersistent {
    ZEL_CLASS(TFloatXYZ, TPersistent)
public:
    TFloatXYZ() = default;
    void Assign(TPersistent* Source) override;
    Double GetX() const { return FX; }
    Double GetY() const { return FY; }
    Double GetZ() const { return FZ; }
    void SetX(Double Value);
    void SetY(Double Value);
    void SetZ(Double Value);
    TPoint3DFloat Point() const { return {FX, FY, FZ}; }
    TNotifyEvent OnChange;
    static void Publish(TPublisher<TFloatXYZ>& P);

private:
    void Changed();
    Double FX = 0, FY = 0, FZ = 0;
};

class TPointBlock : public TPersistent {
    ZEL_CLASS(TPointBlock, TPersistent)
public:
    // Fires OnChange, then repaints the owning block.
    void DoChanged();
    TNotifyEvent OnChange;
    TVisualBlock* Block = nullptr; // not owned
};

class TPointXYFloat : public TPointBlock {
    ZEL_CLASS(TPointXYFloat, TPointBlock)
public:
    TPointXYFloat(TVisualBlock* ABlock, Double ADefault, const TNotifyEvent& AOnChange);
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;
    Double GetX() const { return FX; }
    Double GetY() const { return FY; }
    void SetX(Double Value);
    void SetY(Double Value);
    void InitDefault(Double D);
    bool IsXStored() const { return FX != Default; }
    bool IsYStored() const { return FY != Default; }
    Double Default = 0;
    static void Publish(TPublisher<TPointXYFloat>& P);

private:
    void ReadXZero(TReader* Reader);
    void WriteXZero(TWriter* Writer);
    void ReadYZero(TReader* Reader);
    void WriteYZero(TWriter* Writer);
    Double FX = 0, FY = 0;
};

class TPointXYZFloat : public TPointBlock {
    ZEL_CLASS(TPointXYZFloat, TPointBlock)
public:
    TPointXYZFloat(TVisualBlock* ABlock, Double ADefault, const TNotifyEvent& AOnChange);
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;
    Double GetX() const { return FX; }
    Double GetY() const { return FY; }
    Double GetZ() const { return FZ; }
    void SetX(Double Value);
    void SetY(Double Value);
    void SetZ(Double Value);
    // X; setting it sets all three.
    Double GetValue() const { return FX; }
    void SetValue(Double Value);
    void SetPoint(const TPoint3DFloat& P);
    void SetPoint(Double X, Double Y, Double Z);
    void InitDefault(Double D);
    bool IsXStored() const { return FX != Default; }
    bool IsYStored() const { return FY != Default; }
    bool IsZStored() const { return FZ != Default; }
    Double Default = 0;
    static void Publish(TPublisher<TPointXYZFloat>& P);

private:
    void ReadZZero(TReader* Reader);
    void WriteZZero(TWriter* Writer);
    Double FX = 0, FY = 0, FZ = 0;
};

class TVisualBlock : public TComponent {
    ZEL_CLASS(TVisualBlock, TComponent)
public:
    explicit TVisualBlock(TComponent* AOwner);
    ~TVisualBlock() override;
    void Assign(TPersistent* Source) override;

    virtual void AddPathPoint(Double X, Double Y, TColor Color);
    virtual void ClearPath();
    virtual void SetFormatting(TChartPen* Pen, TChartBrush* Brush, bool Flag, TColor Color,
                               Byte Transparency) = 0;
    virtual void SizeChanged(TObject* Sender);
    virtual void Repaint() = 0;
    virtual void Editor(TComponent* AOwner, bool Flag) = 0;

    TPointXYZFloat* GetLocation() const { return FLocation; }
    void SetLocation(TPointXYZFloat* P);
    TPointXYZFloat* GetSize() const { return FSize; }
    void SetSize(TPointXYZFloat* P);
    // Sets Location and Size from a screen rectangle, a depth range and the height from
    // which the vertical axis is measured upward; no notification.
    void SetBounds(const TRect& R, Double Z0, Double Z1, Integer Height);

    bool CopyOnDemand = true;
    static void Publish(TPublisher<TVisualBlock>& P);

private:
    TPointXYZFloat* FLocation = nullptr;
    TPointXYZFloat* FSize = nullptr;
};

// Lets the user edit a visual block; empty unless installed.
class TCustomAxisPanel;
using TZelOnEditVisual = bool (*)(TComponent* Chart, TVisualBlock* Block);
extern TZelOnEditVisual ZelOnEditVisual;
