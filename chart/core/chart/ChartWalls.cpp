// The chart's walls in the drawing pass: the room they take from the chart rectangle, the
// order in which they are drawn before and after the series, and each wall's drawing.
#include "chart/core/Chart.h"
#include <cmath>

namespace {
Integer RoundInt(Double V) {
    return static_cast<Integer>(std::nearbyint(V));
}
} // namespace

// True when an active series uses the axes, and also when no series is active at all. It is false
// only when active series exist and none of them uses axes. Inactive series never count.
bool TCustomChart::ActiveSeriesUseAxis() {
    bool Result = true;
    for (Integer I = 0; I < SeriesCount(); ++I) {
        TChartSeries* S = GetSeries(I);
        if (!S->Active()) continue;
        if (S->UseAxis()) return true;
        Result = false;
    }
    return Result;
}

// Same rule as ActiveSeriesUseAxis, applied to zooming and scrolling: any active series that can
// zoom or scroll makes the result true, and so does having no active series.
bool TCustomChart::ActiveSeriesCanZoomScroll() {
    bool Result = true;
    for (Integer I = 0; I < SeriesCount(); ++I) {
        TChartSeries* S = GetSeries(I);
        if (!S->Active()) continue;
        if (S->CanZoomScroll()) return true;
        Result = false;
    }
    return Result;
}

// Gives the thickness a wall adds beside the given axis, or 0 in 2D or with 3D walls off. The
// left, bottom and right axes map to their own walls. Any other axis, such as the top one, falls
// back to the back wall. A hidden wall counts as 0.
Integer TCustomChart::CalcWallSize(TChartAxis* Axis) {
    if (!View3D() || !GetView3DWalls()) return 0;
    TCustomChartWall* W = FWalls->Back;
    if (Axis == LeftAxis())
        W = FWalls->Left;
    else if (Axis == BottomAxis())
        W = FWalls->Bottom;
    else if (Axis == RightAxis())
        W = FWalls->Right;
    return W->GetVisible() ? W->GetSize() : 0;
}

void TCustomChart::CalcWallsRect() {
    CalcSize3DWalls();
    // Only orthogonal 3D takes room here. The depth and the back wall's thickness come off the
    // right side for angles below 91, off the left side otherwise, and off the top. For example,
    // Width3D 15, back size 8, a visible right wall of size 5 and angle 45 shrink Right by 23 and
    // then by 6.
    if (View3D() && View3DOptions()->GetOrthogonal()) {
        // Without axis-using series the back wall takes no room, matching DrawWalls, which then
        // draws nothing.
        const Integer B = ActiveSeriesUseAxis() ? FWalls->Back->GetSize() : 0;
        if (View3DOptions()->GetOrthoAngle() < 91) {
            ChartRect.Right -= std::abs(Width3D) + B;
            if (FWalls->Right->GetVisible()) ChartRect.Right -= FWalls->Right->GetSize() + 1;
        } else {
            ChartRect.Left += std::abs(Width3D) + B;
            if (FWalls->Left->GetVisible()) ChartRect.Left += FWalls->Left->GetSize() + 1;
        }
        ChartRect.Top += B + std::abs(Height3D);
    }
    // Width and height are derived again from the changed ChartRect.
    ReCalcWidthHeight();
}

// With a fully rotating canvas every wall goes before the series. Otherwise the three points are
// corners of a side plane at X: top front, bottom front below the bottom wall, and bottom back
// behind the back wall. ZelCull on these projected points gives the answer.
bool TCustomChart::DrawWallFirst(Integer X) {
    TCanvas3D* C = Canvas();
    if (C->GetSupportsFullRotation()) return true;
    const Integer Bottom = ChartRect.Bottom + CalcWallSize(BottomAxis());
    const TPoint P0 = C->Calculate3DPosition(X, ChartRect.Top, 0);
    const TPoint P1 = C->Calculate3DPosition(X, Bottom, 0);
    const TPoint P2 = C->Calculate3DPosition(X, Bottom, FWalls->Back->GetSize() + Width3D);
    return ZelCull(P0, P1, P2);
}

// The wall's pen always applies. A transparent wall gets a clear brush, so only its outline shows.
void TCustomChart::PrepareWallCanvas(TCustomChartWall* Wall) {
    TCanvas3D* C = Canvas();
    C->AssignVisiblePen(Wall->GetPen());
    if (Wall->GetTransparent())
        C->Brush->SetStyle(bsClear);
    else
        SetBrushCanvas(Wall->GetColor(), Wall->GetBrush(), Wall->GetBrush()->GetColor());
}

void TCustomChart::DrawWalls() {
    // Nothing is drawn when active series exist and none of them uses axes.
    if (!ActiveSeriesUseAxis()) return;
    TCanvas3D* C = Canvas();
    const bool Full = C->GetSupportsFullRotation();
    const bool Walls3D = View3D() && GetView3DWalls();
    // Entities open and close in pairs, so the walls form one group with each wall nested inside
    // it.
    C->BeginEntity("Walls", nullptr);
    // Without full rotation, a wall whose after-series test holds is skipped here and drawn by
    // DrawWallsAfter. Both places use the same tests, so each wall is drawn once.
    if (Walls3D && FWalls->Right->GetVisible() && (Full || !DrawRightWallAfter())) DrawRightWall();
    // The back wall needs only the walls setting, not View3D, so it is drawn in 2D too.
    if (GetView3DWalls() && FWalls->Back->GetVisible() && (Full || !DrawBackWallAfter(Width3D)))
        DrawBackWall();
    if (Walls3D) {
        if (FWalls->Left->GetVisible() && (Full || !DrawLeftWallFirst())) DrawLeftWall();
        if (FWalls->Bottom->GetVisible()) DrawBottomWall();
        // When the back wall goes after the series (tested here at depth 0), the top and bottom
        // axes are drawn now with argument true.
        if (!Full && DrawBackWallAfter(0)) {
            if (IsAxisVisible(TopAxis())) TopAxis()->Draw(true);
            if (IsAxisVisible(BottomAxis())) BottomAxis()->Draw(true);
        }
    }
    C->EndEntity();
}

void TCustomChart::DrawWallsAfter() {
    TCanvas3D* C = Canvas();
    // Draws the walls held back by DrawWalls, after the series, and redraws the axes on their side
    // over them.
    if (C->GetSupportsFullRotation() || !ActiveSeriesUseAxis() || !View3D()) return;
    // HideBackGrid is set only for this one Draw and cleared at once, so later normal passes still
    // draw the grid.
    auto RedrawAxis = [this](TChartAxis* A) {
        if (!IsAxisVisible(A)) return;
        A->HideBackGrid = true;
        A->Draw(false);
        A->HideBackGrid = false;
    };
    if (DrawRightWallAfter()) {
        if (FWalls->Right->ShouldDraw()) DrawRightWall();
        RedrawAxis(RightAxis());
    }
    if (DrawLeftWallFirst()) {
        if (FWalls->Left->ShouldDraw()) DrawLeftWall();
        RedrawAxis(LeftAxis());
    }
    // The top and bottom grids are drawn before the back wall, with their side grid hidden;
    // DrawGrids gets the number of tick positions.
    if (DrawBackWallAfter(Width3D)) {
        for (TChartAxis* A : {TopAxis(), BottomAxis()}) {
            if (!IsAxisVisible(A)) continue;
            A->HideSideGrid = true;
            A->DrawGrids(static_cast<Integer>(A->TickPositions.size()));
            A->HideSideGrid = false;
        }
        if (FWalls->Back->ShouldDraw()) DrawBackWall();
    }
}

void TCustomChart::DrawRightWall() {
    TChartRightWall* W = FWalls->Right;
    // The method checks its own conditions, so callers may call it without testing visibility or
    // 3D first.
    if (!W->GetVisible() || !ActiveSeriesUseAxis() || !View3D() || !GetView3DWalls()) return;
    TCanvas3D* C = Canvas();
    const bool Full = C->GetSupportsFullRotation();
    C->BeginEntity("Right", nullptr);
    PrepareWallCanvas(W);
    Integer Top, Bottom;
    W->CalcPositions(Top, Bottom);
    // The value from TryDrawWall is handed to DoEndBlending only after the picture, so the picture
    // is inside that bracket.
    TZelBlend* Blend = W->TryDrawWall(ChartRect.Right, Bottom);
    const Integer X = ChartRect.Right;
    if (W->GetSize() > 0) {
        // A thick right wall runs back through the back wall's thickness too, so the two meet at
        // the corner. For example, Width3D 20 and a visible back wall of size 6 give depth 0 to
        // 26.
        const Integer Back = FWalls->Back->GetVisible() ? FWalls->Back->GetSize() : 0;
        C->Cube(X, X + W->GetSize(), Top, Bottom, 0, Width3D + Back, W->ApplyDark3D());
    } else {
        // A zero-size wall is a flat plane at X; on a fully rotating canvas it moves one pixel
        // outward.
        C->RectangleZ(Full ? X + 1 : X, Top, Bottom, 0, Width3D + 1);
    }
    if (W->HasPicture() && W->GetPicture()->HasGraphic())
        C->StretchDraw(TRect{0, Top, Width3D, Bottom}, W->GetPicture()->Filtered(), X, cpX);
    W->DoEndBlending(Blend);
    C->EndEntity();
}

void TCustomChart::DrawLeftWall() {
    if (!View3D() || !GetView3DWalls()) return;
    TChartLeftWall* W = FWalls->Left;
    TCanvas3D* C = Canvas();
    const bool Full = C->GetSupportsFullRotation();
    C->BeginEntity("Left", W->Visual);
    PrepareWallCanvas(W);
    Integer Top, Bottom;
    W->CalcPositions(Top, Bottom);
    const Integer X = ChartRect.Left;
    // With a Visual, the wall only passes its bounds and formatting to it and draws nothing on the
    // canvas here.
    if (W->Visual != nullptr) {
        W->Visual->SetBounds(TRect{X - W->GetSize(), Top, X, Bottom}, 0, Width3D, GetHeight());
        W->Visual->SetFormatting(W->GetPen(), W->GetBrush(), W->GetTransparency(), W->GetColor(),
                                 false);
    } else {
        // Unlike the right wall, the left cube spans only depth 0 to Width3D. The flat plane moves
        // to X-1 under full rotation.
        TZelBlend* Blend = W->TryDrawWall(X, Bottom);
        if (W->GetSize() > 0)
            C->Cube(X - W->GetSize(), X, Top, Bottom, 0, Width3D, W->ApplyDark3D());
        else
            C->RectangleZ(Full ? X - 1 : X, Top, Bottom, 0, Width3D);
        if (W->HasPicture() && W->GetPicture()->HasGraphic())
            C->StretchDraw(TRect{0, Top, Width3D, Bottom}, W->GetPicture()->Filtered(), X, cpX);
        W->DoEndBlending(Blend);
    }
    C->EndEntity();
}

void TCustomChart::DrawBackWall() {
    TChartBackWall* W = FWalls->Back;
    TCanvas3D* C = Canvas();
    const bool Full = C->GetSupportsFullRotation();
    // BeginEntity also gets the Visual. Every path ends with EndEntity, including the early return
    // below.
    C->BeginEntity("Back", W->Visual);
    PrepareWallCanvas(W);
    Integer Top, Bottom;
    W->CalcPositions(Top, Bottom);
    auto WallRect = [&] { return TRect{ChartRect.Left, Top, ChartRect.Right, Bottom}; };
    TRect R = WallRect();
    if (W->Visual != nullptr) {
        // A thick back wall is widened to the left by the left wall's size, so their corners meet.
        if (W->GetSize() > 0) R.Left -= CalcWallSize(LeftAxis());
        W->Visual->SetBounds(R, Width3D, Width3D + W->GetSize(), GetHeight());
        W->Visual->SetFormatting(W->GetPen(), W->GetBrush(), W->GetTransparency(), W->GetColor(),
                                 false);
        C->EndEntity();
        return;
    }
    TZelBlend* Blend = nullptr;
    const bool Rounded = W->GetShapeStyle() == fosRoundRectangle;
    // Shadow and emboss are drawn before the wall, so the wall covers them. Orthogonal 3D uses a
    // projected rectangle, other 3D views four projected points, and 2D the plain box. The wall's
    // pen is assigned again afterwards for the outline.
    auto ShadowAndEmboss = [&](const TRect& Box) {
        auto One = [&](TZelShadow* O) {
            // A missing, hidden or zero-size effect is skipped.
            if (O == nullptr || !O->Visible() || O->GetSize() == 0) return;
            if (View3D() && View3DOptions()->GetOrthogonal()) {
                O->Draw(C, C->CalcRect3D(Box, Width3D), 0);
            } else if (View3D()) {
                TPoint P[4];
                C->FourPointsFromRect(Box, Width3D, P);
                O->Draw(C, P, 3);
            } else {
                O->Draw(C, Box, 0);
            }
        };
        One(W->GetShadow());
        if (W->HasEmboss()) One(W->GetEmboss());
        C->AssignVisiblePen(W->GetPen());
    };
    // Any transparency above 0 puts the wall between BeginBlending and DoEndBlending.
    const bool Partly = W->GetTransparency() > 0;
    // In 3D with walls off, no back wall shape is drawn, though the picture or back image below
    // still is.
    if (View3D()) {
        if (GetView3DWalls()) {
            if (W->GetSize() > 0) R.Left -= CalcWallSize(LeftAxis());
            if (Partly) Blend = C->BeginBlending(C->RectFromRectZ(R, Width3D), W->GetTransparency());
            ShadowAndEmboss(R);
            if (W->GetSize() > 0) {
                Integer D = W->GetSize();
                // With a negative Width3D the thickness is negated, so the cube grows further from
                // the front. For example, Width3D -20 and size 6 span -20 to -26.
                if (Width3D < 0) D = -D;
                C->Cube(R.Left, R.Right, R.Top, R.Bottom, Width3D, Width3D + D, W->ApplyDark3D(),
                        Rounded ? W->GetRoundSize() : 0);
            } else if (Full) {
                C->RectangleWithZ(R, Width3D + 1);
            } else if (Rounded) {
                C->RoundRect(R, W->GetRoundSize(), W->GetRoundSize(), Width3D, Width3D);
            } else {
                C->RectangleWithZ(R, Width3D);
            }
        }
    } else {
        // In 2D the rectangle gains one pixel on the right, and one at the bottom only when the
        // wall's end position is 100.
        ++R.Right;
        if (W->GetEndPosition() == 100) ++R.Bottom;
        if (Partly) Blend = C->BeginBlending(R, W->GetTransparency());
        ShadowAndEmboss(R);
        if (Full)
            C->RectangleWithZ(R, 1);
        else if (Rounded)
            C->RoundRect(R, W->GetRoundSize(), W->GetRoundSize());
        else
            C->Rectangle(R);
    }
    // The picture or back image uses the plain wall rectangle, without the left widening or the
    // extra 2D pixel.
    if (W->HasPicture() && W->GetPicture()->HasGraphic()) {
        W->GetPicture()->Draw(this, WallRect(), Width3D);
    } else if (GetBackImageInside()) {
        R = WallRect();
        // With a visible pen, the image moves one pixel right and down, off the outline.
        if (W->GetPen()->Visible()) OffsetRect(R, 1, 1);
        DrawBitmap(R, Width3D);
    }
    // Blending ends after the picture, so the picture blends together with the wall.
    W->DoEndBlending(Blend);
    C->EndEntity();
}

void TCustomChart::DrawBottomWall() {
    TChartBottomWall* W = FWalls->Bottom;
    TCanvas3D* C = Canvas();
    const bool Full = C->GetSupportsFullRotation();
    C->BeginEntity("Bottom", nullptr);
    PrepareWallCanvas(W);
    Integer Y = ChartRect.Bottom;
    // Under full rotation the bottom wall sits one pixel lower.
    if (Full) ++Y;
    Integer Z0 = 0;
    // Start and end positions trim the depth, in percent of Width3D. For example, Width3D 40,
    // start 25 and end 80 give Z0 = 10 and Z1 = 40 - 8 = 32.
    if (W->GetStartPosition() != 0) Z0 += RoundInt(W->GetStartPosition() * Width3D * 0.01);
    Integer Z1 = Width3D;
    if (W->GetEndPosition() != 100) Z1 -= RoundInt((100 - W->GetEndPosition()) * Width3D * 0.01);
    Integer X0 = ChartRect.Left;
    // The bottom wall reaches under the left wall when that wall is visible, auto-hidden and drawn
    // first.
    if (FWalls->Left->GetVisible() && FWalls->Left->GetAutoHide() && DrawLeftWallFirst())
        X0 -= CalcWallSize(LeftAxis());
    const Integer X1 = ChartRect.Right;
    TZelBlend* Blend = nullptr;
    // Blending applies only to an opaque wall with transparency above 0. Its area is the bounding
    // rectangle of the four projected corners.
    const bool Blending = !W->GetTransparent() && W->GetTransparency() > 0;
    if (Blending) {
        const TPoint P[4] = {C->Calculate3DPosition(X0, Y, Z0), C->Calculate3DPosition(X0, Y, Z1),
                             C->Calculate3DPosition(X1, Y, Z1), C->Calculate3DPosition(X1, Y, Z0)};
        Blend = C->BeginBlending(RectFromPolygon(P, 3, 4), W->GetTransparency());
    }
    if (W->GetSize() > 0)
        C->Cube(X0, X1, Y, Y + W->GetSize(), Z0, Z1, W->ApplyDark3D());
    else
        C->RectangleY(X0, Full ? Y + 1 : Y, X1, Z0, Z1);
    if (W->HasPicture() && W->GetPicture()->HasGraphic())
        C->StretchDraw(TRect{X0, Z0, X1, Z1}, W->GetPicture()->Filtered(), Y, cpY);
    if (Blending) W->DoEndBlending(Blend);
    C->EndEntity();
}

// ---- Titles and legend -------------------------------------------------------------------------

void TCustomChart::DrawTitles(bool All, bool CustomOnly) {
    // With All set, every title is drawn; otherwise only titles whose custom-position flag equals
    // CustomOnly. The order is title, subtitle, foot, subfoot.
    TCanvas3D* C = Canvas();
    bool Begun = false;
    const std::pair<TChartTitle*, const char*> Titles[] = {
        {FTitle, "Title"}, {FSubTitle, "Subtitle"}, {FFoot, "Foot"}, {FSubFoot, "Subfoot"}};
    for (const auto& [T, Name] : Titles) {
        if (!All && T->GetCustomPosition() != CustomOnly) continue;
        // The outer Titles entity opens only once a title is drawn, so a pass that draws none
        // leaves no empty group.
        if (!Begun) {
            C->BeginEntity("Titles", nullptr);
            Begun = true;
        }
        C->BeginEntity(Name, nullptr);
        T->DrawTitle();
        C->EndEntity();
    }
    if (Begun) C->EndEntity();
}

// Draws on the front plane. With BeforeSeries true it draws the legend and titles in their
// computed places; with false it draws the custom-positioned ones and then the held-back walls.
void TCustomChart::DrawTitlesAndLegend(bool BeforeSeries) {
    TCanvas3D* C = Canvas();
    C->FrontPlaneBegin();
    // A fully rotating canvas draws the legend and every title at once, whichever pass this is.
    if (C->GetSupportsFullRotation()) {
        if (FLegend->ShouldDraw()) FLegend->DrawLegend();
        DrawTitles(true, false);
    } else if (BeforeSeries) {
        // A side legend narrows the chart before the titles centre over it; a top or bottom
        // legend goes inside the titles.
        const bool Legend = !FLegend->GetCustomPosition() && FLegend->ShouldDraw();
        if (Legend && FLegend->Vertical()) FLegend->DrawLegend();
        DrawTitles(false, false);
        if (Legend && !FLegend->Vertical()) FLegend->DrawLegend();
    } else {
        // Only a custom-positioned legend is drawn in this pass.
        if (FLegend->GetCustomPosition() && FLegend->ShouldDraw()) FLegend->DrawLegend();
        DrawTitles(false, true);
    }
    C->FrontPlaneEnd();
    // DrawWallsAfter runs only in the later pass, after the front plane is closed.
    if (!BeforeSeries && !C->GetSupportsFullRotation()) DrawWallsAfter();
}
