// The library's message texts: the exact texts that the game and the chart show, and the
// unit start and end that assign and clear them.
#include "tests/chart/ChartTestSupport.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"
#include <gtest/gtest.h>

namespace {

// Var points at the global text itself, so each check reads the value as it is when the test runs,
// after the fixture has set the texts.
struct TextCase {
    const String* Var;
    const char* Name;
    const char* Text;
};

// Texts that other parts of the system quote or show.
const TextCase QuotedTexts[] = {
    {&ZelMsg_SeriesSetDataSource, "SeriesSetDataSource", "No ParentChart to validate DataSource"},
    {&ZelMsg_SeriesInvDataSource, "SeriesInvDataSource", "No valid DataSource: %s"},
    {&ZelMsg_CircularSeries, "CircularSeries", "Circular Series dependences are not allowed"},
    {&ZelMsg_SeriesDelete, "SeriesDelete", "Series Delete: ValueIndex %d out of bounds (0 to %d)."},
    {&ZelMsg_3dPercent, "3dPercent", "3D effect percent must be between %d and %d"},
    {&ZelMsg_DefPercentFormat, "DefPercentFormat", "##0.## %"},
    {&ZelMsg_DefValueFormat, "DefValueFormat", "#,##0.###"},
    {&ZelMsg_DefaultPercentOf2, "DefaultPercentOf2", "%s\rof %s"},
    {&ZelMsg_GalleryHorizBar, "GalleryHorizBar", "Horizontal\rBar"},
    {&ZelMsg_ValuesX, "ValuesX", "X"},
    {&ZelMsg_ValuesY, "ValuesY", "Y"},
    {&ZelMsg_ValuesBar, "ValuesBar", "Bar"},
    {&ZelMsg_ValuesPie, "ValuesPie", "Pie"},
    {&ZelMsg_ValuesAngle, "ValuesAngle", "Angle"},
    {&ZelMsg_PieOther, "PieOther", "Other"},
    {&ZelMsg_AxisMinMax, "AxisMinMax", "Axis Minimum Value must be <= Maximum"},
    {&ZelMsg_AxisLogNotPositive, "AxisLogNotPositive",
     "Logarithmic Axis Min and Max values should be >= 0"},
    {&ZelMsg_LegendFirstValue, "LegendFirstValue", "First Legend Value must be > 0"},
    {&ZelMsg_FillSample, "FillSample", "FillSampleValues NumValues must be > 0"},
    {&ZelMsg_DefaultFontName, "DefaultFontName", "Arial"},
    {&ZelMsg_DefaultFontSize, "DefaultFontSize", "8"},
    {&ZelMsg_Stack100, "Stack100", "Stack 100%"},
    {&ZelMsg_DownTri, "DownTri", "Down Tri."},
    {&ZelMsg_HueLumSat, "HueLumSat", "Hue,Lum,Sat"},
    {&ZelMsg_ThemeBlack, "ThemeBlack", "BlackIsBack"},
    {&ZelMsg_ThemeWinXP, "ThemeWinXP", "Win. XP"},
    {&ZelMsg_FunctionSmooth, "FunctionSmooth", "Smoothing"},
    {&ZelMsg_AntiAlias, "AntiAlias (Zelconst)", "Antialias"},
    {&ZelMsg_PeriodRange, "PeriodRange (Zelconst)", "Period range"},
    {&ZelMsg_InvalidZelFile, "InvalidZelFile", "Invalid Chart in *.zel file"},
    {&ZelMsg_WrongZelFileFormat, "WrongZelFileFormat", "Wrong *.zel file format"},
    {&ZelMsg_EmptyZelFile, "EmptyZelFile", "Empty *.zel file"},
    // Extended texts.
    {&ZelMsg_GallerySurface, "GallerySurface", "Surface"},
    {&ZelMsg_Gallery3D, "Gallery3D", "3D"},
    {&ZelMsg_GalleryBubble3D, "GalleryBubble3D", "Bubble 3D"},
    {&ZelMsg_IsoSurfaceSeries, "IsoSurfaceSeries", "Iso-Surface"},
    {&ZelMsg_UpToValue, "UpToValue", "Up to Value"},
    {&ZelMsg_ValuesVectorEndZ, "ValuesVectorEndZ", "EndZ"},
    {&Zelproco::ZelMsg_AntiAlias, "AntiAlias (Zelproco)", "Anti-Alias"},
    {&Zelproco::ZelMsg_PeriodRange, "PeriodRange (Zelproco)", "Period must be >= 0"},
    {&Zelproco::ZelMsg_DBSumEditCaption, "DBSumEditCaption (Zelproco)", "Summary properties"},
};

using MessageTexts = ChartTexts;

TEST_F(MessageTexts, QuotedTextsAreExact) {
    // Both units define AntiAlias and PeriodRange with different texts; the names in the table
    // tell the two apart in failures.
    for (const TextCase& c : QuotedTexts)
        EXPECT_EQ(*c.Var, c.Text) << c.Name;
}

TEST_F(MessageTexts, SetConstantsAgainRestoresTheSameTexts) {
    ZelMsg_DefValueFormat = "changed";
    ZelMsg_InvalidZelFile = "changed";
    // Two calls in a row give the same texts as one: each call assigns every text anew instead of
    // building on the previous value.
    ZelSetConstants();
    ZelSetConstants();
    EXPECT_EQ(ZelMsg_DefValueFormat, "#,##0.###");
    EXPECT_EQ(ZelMsg_InvalidZelFile, "Invalid Chart in *.zel file");
}

TEST_F(MessageTexts, FileMessagesFollowTheExtensionAtCallTime) {
    // The extension is saved first, because ZelSetConstants bakes the extension into the file
    // messages and later tests expect the original.
    const String saved = ZelMsg_ZelExtension;
    ZelMsg_ZelExtension = "abc";
    ZelSetConstants();
    // "Empty *.zel file" becomes "Empty *.abc file": the text is built from ZelMsg_ZelExtension
    // when ZelSetConstants runs, not fixed at start.
    EXPECT_EQ(ZelMsg_EmptyZelFile, "Empty *.abc file");
    ZelMsg_ZelExtension = saved;
    // Runs again after the restore so the file messages carry the original extension once more.
    ZelSetConstants();
}

TEST_F(MessageTexts, SetEnglishRestoresBothUnitsAndLanguage) {
    ZelLanguage = 7;
    ZelLanguageHotKeyAtEnd = true;
    ZelLanguageCanUpper = false;
    ZelMsg_GallerySurface = "x";
    ZelMsg_ValuesY = "x";
    // One call resets the language number, its two flags and the texts of both units, shown here
    // by a core text (ValuesY) and an extended one (GallerySurface).
    ZelSetEnglish();
    EXPECT_EQ(ZelLanguage, ZelEnglishLanguage);
    EXPECT_FALSE(ZelLanguageHotKeyAtEnd);
    EXPECT_TRUE(ZelLanguageCanUpper);
    EXPECT_EQ(ZelMsg_GallerySurface, "Surface");
    EXPECT_EQ(ZelMsg_ValuesY, "Y");
}

// Ending the units empties every assigned text and the extension; a nested start keeps
// the texts until the last end.
TEST(MessageTextsUnit, EndClearsTextsOnlyAtLastEnd) {
    // A plain test without the fixture, so it starts and ends the units itself: Zelconst twice,
    // Zelproco once.
    Zelconst_Initialize();
    Zelconst_Initialize();
    Zelproco_Initialize();
    Zelconst_Finalize();
    // One end still leaves a start of Zelconst open, so the texts stay.
    EXPECT_EQ(ZelMsg_ValuesX, "X");
    Zelconst_Finalize();
    Zelproco_Finalize();
    EXPECT_TRUE(ZelMsg_ValuesX.empty());
    EXPECT_TRUE(ZelMsg_Copyright.empty());
    EXPECT_TRUE(ZelPolarDegreeSymbol.empty());
    EXPECT_TRUE(tcQReport.empty());
    EXPECT_TRUE(ZelMsg_ZelExtension.empty());
    EXPECT_TRUE(ZelMsg_GallerySurface.empty());
    EXPECT_TRUE(ZelCommanMsg_Normal.empty());
    EXPECT_TRUE(Zelproco::ZelMsg_Edit.empty());
    // The extension has its text only from program start; put it back for later tests.
    ZelMsg_ZelExtension = "zel";
}

} // namespace
