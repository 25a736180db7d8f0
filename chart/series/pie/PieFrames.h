#pragma once
// Frames around a flat pie: three concentric rings, each filled with its own brush, around a
// rectangle or ellipse; the circular frame can be open for a partial pie.
#include "chart/core/ZelProcs.h"

// The brush of one ring of a frame.
class TFrameBrush : public TChartBrush {
    ZEL_CLASS(TFrameBrush, TChartBrush)
public:
    explicit TFrameBrush(const TNotifyEvent& OnChangeEvent) : TChartBrush(OnChangeEvent) {}
};

class TFramedBorder : public TZelCustomShapeBrushPen {
    ZEL_CLASS(TFramedBorder, TZelCustomShapeBrushPen)
public:
    explicit TFramedBorder(TCustomZelPanel* AParent = nullptr);
    ~TFramedBorder() override;
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

    // The frame's width in pixels for a rectangle: Width percent of its smaller side.
    Integer CalcWidth(const TRect& R) const;
    // Draws the frame in R on the parent chart's canvas.
    virtual void Draw(const TRect& R);

    bool GetCircled() const { return FCircled; }
    void SetCircled(bool Value);
    // Sets Circled and its stored default together, without a repaint.
    void SetDefaultCircled(bool Value);
    bool IsCircledStored() const { return FCircled != FDefaultCircled; }
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer Value);
    TFrameBrush* GetInnerBrush() const { return FInnerBrush; }
    void SetInnerBrush(TFrameBrush* Value) { FInnerBrush->Assign(Value); }
    TFrameBrush* GetMiddleBrush() const { return FMiddleBrush; }
    void SetMiddleBrush(TFrameBrush* Value) { FMiddleBrush->Assign(Value); }
    TFrameBrush* GetOuterBrush() const { return FOuterBrush; }
    void SetOuterBrush(TFrameBrush* Value) { FOuterBrush->Assign(Value); }
    TZelShadow* GetShadow() const { return FShadow; }
    void SetShadow(TZelShadow* Value) { FShadow->Assign(Value); }
    TZelEmboss* GetEmboss() const { return FEmboss; }
    void SetEmboss(TZelEmboss* Value) { FEmboss->Assign(Value); }

    static void Publish(TPublisher<TFramedBorder>& P);

protected:
    TCanvas3D* ParentCanvas() const;
    // Fills R with a ring brush (nothing for a clear brush).
    void Fill(TCanvas3D* ACanvas, TChartBrush* ABrush, const TRect& R);

    bool FCircled = false;
    bool FDefaultCircled = false;
    TZelEmboss* FEmboss = nullptr;
    TFrameBrush* FInnerBrush = nullptr;
    TFrameBrush* FMiddleBrush = nullptr;
    TFrameBrush* FOuterBrush = nullptr;
    TZelShadow* FShadow = nullptr;
    Integer FWidth = 10;

private:
    void ReadParentSeries(TReader* Reader);
};

class TCircularFrame : public TFramedBorder {
    ZEL_CLASS(TCircularFrame, TFramedBorder)
public:
    explicit TCircularFrame(TCustomZelPanel* AParent = nullptr);
    void Assign(TPersistent* Source) override;
    void Draw(const TRect& R) override;

    Integer GetRotationAngle() const { return FRotationAngle; }
    void SetRotationAngle(Integer Value);
    Integer GetTotalAngle() const { return FTotalAngle; }
    void SetTotalAngle(Integer Value);

    static void Publish(TPublisher<TCircularFrame>& P);

    // Each ring's thickness in percent of the frame width.
    Double InnerProportion = 25;
    Double MiddleProportion = 60;
    Double OuterProportion = 15;

private:
    Integer FRotationAngle = 0;
    Integer FTotalAngle = 360;
    // The ring polygons of an open frame reach past the cut.
    bool FCutOverlap = true;
};
