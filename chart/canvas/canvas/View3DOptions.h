#pragma once
// The 3D view settings of a chart panel: elevation, rotation, tilt, perspective, zoom,
// panning offsets, the orthogonal view and how text follows the zoom. Every change asks the
// panel to repaint.
#include "platform/classes/Classes.h"

class TWinControl;

ZEL_ENUM(TCanvasZoomText, ztManual, ztNo, ztAuto)

using TZelView3DScrolled = Event<void(bool IsHoriz)>;
using TZelView3DChangedZoom = Event<void(Integer NewZoom)>;

class TView3DOptions : public TPersistent {
    ZEL_CLASS(TView3DOptions, TPersistent)
public:
    explicit TView3DOptions(TWinControl* AParent);
    void Assign(TPersistent* Source) override;

    Integer GetElevation() const;
    void SetElevation(Integer Value) { SetElevationF(Value); }
    void SetElevationF(Double Value);
    Integer GetRotation() const;
    void SetRotation(Integer Value) { SetRotationF(Value); }
    void SetRotationF(Double Value);
    Integer GetTilt() const;
    void SetTilt(Integer Value) { SetTiltF(Value); }
    void SetTiltF(Double Value);
    Integer GetHorizOffset() const;
    void SetHorizOffset(Integer Value) { SetHorizOffsetF(Value); }
    void SetHorizOffsetF(Double Value);
    Integer GetVertOffset() const;
    void SetVertOffset(Integer Value) { SetVertOffsetF(Value); }
    void SetVertOffsetF(Double Value);
    Double GetZOffset() const { return FZOffset; }
    void SetZOffset(Double Value);
    Integer GetZoom() const;
    void SetZoom(Integer Value) { SetZoomF(Value); }
    void SetZoomF(Double Value);
    Integer GetPerspective() const { return FPerspective; }
    // Values above 100 are stored as 100.
    void SetPerspective(Integer Value);
    Integer GetFontZoom() const { return FFontZoom; }
    void SetFontZoom(Integer Value);
    Integer GetOrthoAngle() const { return FOrthoAngle; }
    void SetOrthoAngle(Integer Value);
    bool GetOrthogonal() const { return FOrthogonal; }
    void SetOrthogonal(bool Value);
    bool Orthogonal() const { return FOrthogonal; }
    TCanvasZoomText GetZoomText() const { return FZoomText; }
    void SetZoomText(TCanvasZoomText Value);

    // The values as held, in degrees and percent.
    Double GetElevationF() const { return FElevation; }
    Double GetRotationF() const { return FRotation; }
    Double GetTiltF() const { return FTilt; }
    Double GetZoomF() const { return FZoom; }

    // The slope with which depth is drawn in the orthogonal view; 1 when not orthogonal.
    Double CalcOrthoRatio() const;
    void Repaint();

    TWinControl* Parent = nullptr;
    TZelView3DScrolled OnScrolled;
    TZelView3DChangedZoom OnChangedZoom;

    // True when a layout read into Parent set one of these values (Parent clears it when it
    // starts reading): tells a layout that stored a view, defaults included, from one that
    // left it out.
    bool ReadFromLayout() const { return FReadFromLayout; }
    void ClearReadFromLayout() { FReadFromLayout = false; }
    // Parent's own settings while these show another view (not owned: a series that shows its
    // own view keeps them, and sets and clears this). A copy of a whole panel becomes its own
    // settings too, and a layout stores the view shown even where it is the defaults, so that
    // reading it knows that it stored one.
    TView3DOptions* KeptOwn = nullptr;

    static void Publish(TPublisher<TView3DOptions>& P);

private:
    // A published setter that also notes a value read from a layout into Parent.
    template <auto Set> static auto ReadNoted();

    Double FElevation = 345;
    Integer FFontZoom = 100;
    Double FHorizOffset = 0;
    bool FOrthogonal = true;
    Integer FOrthoAngle = 45;
    Integer FPerspective = 15;
    Double FRotation = 345;
    Double FTilt = 0;
    Double FVertOffset = 0;
    Double FZOffset = 0;
    Double FZoom = 100;
    TCanvasZoomText FZoomText = ztManual;
    bool FReadFromLayout = false;
};
