// The gallery's "3D" page after the two 3D units start: nine series in a fixed order, gone
// again after they shut down.
#include "chart/series/ZelPoin3.h"
#include "chart/series/ZelSurfa.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"
#include "chart/core/chart/Registries.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Collects, in registry order, the descriptions of registered series types on the "3D" page; a
// null registry gives an empty list.
std::vector<String> Page3D() {
    std::vector<String> R;
    for (Integer I = 0; ZelSeriesTypes != nullptr && I < ZelSeriesTypes->Count(); ++I) {
        TZelSeriesType* T = ZelSeriesTypes->Get(I);
        if (T->GetGalleryPage() == "3D") R.push_back(T->GetDescription());
    }
    return R;
}

TEST(Gallery3D, NineSeriesInOrderOnceAndGoneAfterShutDown) {
    Zelconst_Initialize();
    Zelproco_Initialize();
    // A second run checks that the page fills again after a shutdown.
    for (int Run = 0; Run < 2; ++Run) {
        ZelSurfa_Initialize();
        // The repeated start must not register the surface series twice, or the expected list
        // would hold duplicates.
        ZelSurfa_Initialize();
        ZelPoin3_Initialize();
        EXPECT_EQ(Page3D(), (std::vector<String>{"Surface", "Contour", "Water Fall", "Color Grid",
                                                 "Vector 3D", "Tower", "Iso-Surface", "Point 3D",
                                                 "Bubble 3D"}));
        EXPECT_NE(GetClass("TIsoSurfaceSeries"), nullptr);
        ZelPoin3_Finalize();
        ZelSurfa_Finalize();
        // The repeated shutdown must leave the page empty, not fail.
        ZelSurfa_Finalize();
        EXPECT_TRUE(Page3D().empty());
    }
    // The core and text units stop in reverse order of their start.
    Zelproco_Finalize();
    Zelconst_Finalize();
}

} // namespace
