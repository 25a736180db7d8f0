// The stored form of a series: the "Data" bytes field by field, round trips through the
// form streaming (points, several data sources, custom axes) and damaged "Data" values.
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "tests/chart/ChartTestSupport.h"
#include "tests/chart/CanvasUnitRestart.h"

#include <cstring>
#include <limits>
#include <memory>

namespace {

using Bytes = std::vector<Byte>;

// Writes the series into a fresh memory stream, rewinds it and copies every byte out, so the
// vector holds exactly what WriteData produced. An empty stream gives an empty vector and skips
// ReadBuffer.
Bytes WriteBytes(TChartSeries* S) {
    TMemoryStream M;
    S->WriteData(&M);
    Bytes B(static_cast<size_t>(M.Size()));
    M.SetPosition(0);
    if (!B.empty()) M.ReadBuffer(B.data(), static_cast<Integer>(B.size()));
    return B;
}

// Fills a fresh stream with the bytes and rewinds it so ReadData starts at the first byte. An
// empty vector leaves the stream empty, which the "empty" damaged case relies on.
void ReadBytes(TChartSeries* S, const Bytes& B) {
    TMemoryStream M;
    if (!B.empty()) M.WriteBuffer(B.data(), static_cast<Integer>(B.size()));
    M.SetPosition(0);
    S->ReadData(&M);
}

// Little-endian fields to build the expected bytes.
void Put32(Bytes& B, uint32_t V) {
    // Least significant byte first: 3 becomes 03 00 00 00 and 0xFFFFFFFF becomes four FF bytes.
    for (int I = 0; I < 4; ++I)
        B.push_back(Byte(V >> (8 * I)));
}
void PutD(Bytes& B, double V) {
    // memcpy copies the bit pattern of the double into an integer without aliasing the two types;
    // the eight bytes then go out low byte first, like Put32.
    uint64_t U;
    std::memcpy(&U, &V, 8);
    for (int I = 0; I < 8; ++I)
        B.push_back(Byte(U >> (8 * I)));
}
double GetD(const Bytes& B, size_t At) {
    // Inverse of PutD, reading eight bytes starting at At; the caller must keep At + 8 within B.
    uint64_t U = 0;
    for (int I = 0; I < 8; ++I)
        U |= uint64_t(B[At + I]) << (8 * I);
    double V;
    std::memcpy(&V, &U, 8);
    return V;
}

// S is the series that gets written and R the one read back into; both start empty with no owner
// for every test.
class SeriesStream : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        S = std::make_unique<TChartSeries>(nullptr);
        R = std::make_unique<TChartSeries>(nullptr);
    }
    void TearDown() override {
        // Both series are freed before the base fixture's own teardown runs.
        R.reset();
        S.reset();
        ChartTexts::TearDown();
    }
    std::unique_ptr<TChartSeries> S;
    std::unique_ptr<TChartSeries> R;
};

TEST_F(SeriesStream, EmptySeries) {
    // A series with ManualData off stores nothing, ManualData turns storage on, DontSaveData
    // overrides that, and ForceSaveData overrides DontSaveData.
    EXPECT_FALSE(S->IsDataStored());
    S->ManualData = true;
    EXPECT_TRUE(S->IsDataStored());
    S->DontSaveData = true;
    EXPECT_FALSE(S->IsDataStored());
    S->ForceSaveData = true;
    EXPECT_TRUE(S->IsDataStored());
    // A flags byte of 0 followed by a four-byte count of 0 gives five bytes.
    EXPECT_EQ(WriteBytes(S.get()), (Bytes{0, 0, 0, 0, 0}));
}

TEST_F(SeriesStream, PointsWithIndexPositionsStoreOnlyTheirValues) {
    for (double Y : {5.0, 7.0, 9.0})
        S->Add(Y);
    // Flags 0 means no X values are stored, so each point costs eight bytes of Y: 1 + 4 + 3 * 8 =
    // 29 bytes.
    Bytes Want{0};
    Put32(Want, 3);
    for (double Y : {5.0, 7.0, 9.0})
        PutD(Want, Y);
    const Bytes B = WriteBytes(S.get());
    EXPECT_EQ(B, Want);
    ReadBytes(R.get(), B);
    ASSERT_EQ(R->Count(), 3);
    for (int I = 0; I < 3; ++I) {
        // The positions come back as the indexes 0, 1 and 2, and reading sets ManualData on R.
        EXPECT_EQ(R->GetxValue(I), I);
        EXPECT_EQ(R->GetyValue(I), S->GetyValue(I));
    }
    EXPECT_TRUE(R->ManualData);
}

TEST_F(SeriesStream, PositionsColoursLabelsAndFurtherValues) {
    // R needs its own Z list before reading, or the Z values in the bytes would have no list to go
    // into.
    auto* Z = new TChartValueList(S.get(), "Z");
    (void)new TChartValueList(R.get(), "Z");
    // TempValue is the Z value taken by the next added point, so point 0 gets 100 and point 1 gets
    // 200.
    Z->TempValue = 100;
    S->AddXY(10, 1, "ten", clRed);
    Z->TempValue = 200;
    S->AddXY(20, 2, String(), clDefault);
    const Bytes B = WriteBytes(S.get());
    EXPECT_EQ(B[0], 1 | 2 | 4) << "tfNoMandatory, tfColor, tfLabel";
    // X, Y, colour, label length and text, Z.
    EXPECT_EQ(B.size(), 5u + (8 + 8 + 4 + 1 + 3 + 8) + (8 + 8 + 4 + 1 + 0 + 8));
    // X of the first point starts after the five header bytes and Y eight bytes later, at offset
    // 13.
    EXPECT_EQ(GetD(B, 5), 10.0);
    EXPECT_EQ(GetD(B, 13), 1.0);
    ReadBytes(R.get(), B);
    ASSERT_EQ(R->Count(), 2);
    EXPECT_EQ(R->GetxValue(1), 20);
    EXPECT_EQ(R->GetXLabel(0), "ten");
    EXPECT_EQ(R->InternalColor(0), clRed);
    EXPECT_EQ(R->InternalColor(1), clDefault);
    // Index 2 is the Z list, which comes after X and Y.
    EXPECT_EQ(R->ValuesList()->Get(2)->GetValue(0), 100);
    EXPECT_EQ(R->ValuesList()->Get(2)->GetValue(1), 200);
}

TEST_F(SeriesStream, ContentTests) {
    // A colour equal to the series colour alone stores no colours.
    S->SetSeriesColor(clBlue);
    S->Add(1, String(), clBlue);
    EXPECT_FALSE(SeriesGuessContents(S.get()).Contains(tfColor));
    S->Add(2, String(), clLime);
    EXPECT_TRUE(SeriesGuessContents(S.get()).Contains(tfColor));
    // Only the first 101 labels are looked at.
    TChartSeries L(nullptr);
    // Indexes 0 to 100 are the 101 labels looked at, so index 150 lies outside and index 100
    // inside.
    for (int I = 0; I < 160; ++I)
        L.Add(I);
    L.SetXLabel(150, "late");
    EXPECT_FALSE(SeriesGuessContents(&L).Contains(tfLabel));
    L.SetXLabel(100, "in time");
    EXPECT_TRUE(SeriesGuessContents(&L).Contains(tfLabel));
    // A series whose positions mean nothing never stores them.
    TChartSeries P(nullptr);
    // With AddXY the position 10 differs from the index 0, which sets tfNoMandatory until
    // StoresNotMandatory is turned off.
    P.AddXY(10, 1);
    EXPECT_TRUE(SeriesGuessContents(&P).Contains(tfNoMandatory));
    P.StoresNotMandatory = false;
    EXPECT_FALSE(SeriesGuessContents(&P).Contains(tfNoMandatory));
}

TEST_F(SeriesStream, LongLabelKeepsItsFirst255Characters) {
    const String Long(300, 'a');
    S->Add(1, Long);
    const Bytes B = WriteBytes(S.get());
    // Flags 4 is labels alone: no X, so the length byte follows the single Y at offset 5 + 8.
    ASSERT_EQ(B[0], 4);
    EXPECT_EQ(B[5 + 8], 255);
    ReadBytes(R.get(), B);
    EXPECT_EQ(R->GetXLabel(0), Long.substr(0, 255));
}

TEST_F(SeriesStream, HorizontalSeriesWritesItsPositionFirst) {
    S->SetHorizontal();
    R->SetHorizontal();
    S->AddXY(3, 0);
    S->AddXY(4, 5);
    const Bytes B = WriteBytes(S.get());
    // On a horizontal series the Y value is the position, so flags 1 stores it and it is written
    // before X.
    ASSERT_EQ(B[0], 1);
    EXPECT_EQ(GetD(B, 5), 0.0) << "Y, the position, first";
    // The first point is (3, 0): its Y of 0 sits at offset 5 and its X of 3 at offset 13.
    EXPECT_EQ(GetD(B, 13), 3.0);
    ReadBytes(R.get(), B);
    ASSERT_EQ(R->Count(), 2);
    EXPECT_EQ(R->GetxValue(0), 3);
    EXPECT_EQ(R->GetyValue(0), 0);
    EXPECT_EQ(R->GetxValue(1), 4);
    EXPECT_EQ(R->GetyValue(1), 5);
}

TEST_F(SeriesStream, CustomMarkPositions) {
    S->Add(1);
    S->Add(2);
    TSeriesMarkPosition P;
    P.ArrowFrom = {1, 2};
    P.ArrowFix = true;
    P.ArrowTo = {3, 4};
    P.Height = 20;
    P.LeftTop = {5, 6};
    P.Width = 30;
    P.Custom = true; // Put copies the flag of the position it is given
    S->GetMarks()->Positions()->Put(1, &P);
    const Bytes B = WriteBytes(S.get());
    // Flags 8 alone means no X, so each point writes eight bytes of Y followed by a 34-byte mark
    // position.
    ASSERT_EQ(B[0], 8);
    // Point 0 has no custom position but still takes 34 bytes: 5 + 2 * 42 = 89 bytes in all.
    EXPECT_EQ(B.size(), 5u + 2 * (8 + 34));
    ReadBytes(R.get(), B);
    // L is taken once and checked again after Clear, so the positions object itself outlives the
    // clearing.
    TSeriesMarksPositions* L = R->GetMarks()->Positions();
    ASSERT_EQ(L->Count(), 2);
    EXPECT_FALSE(L->Get(0)->Custom) << "a default position for the point without one";
    TSeriesMarkPosition* Q = L->Get(1);
    EXPECT_TRUE(Q->Custom);
    EXPECT_TRUE(Q->ArrowFix);
    EXPECT_EQ(Q->ArrowFrom.Y, 2);
    EXPECT_EQ(Q->ArrowTo.X, 3);
    EXPECT_EQ(Q->Height, 20);
    EXPECT_EQ(Q->LeftTop.Y, 6);
    EXPECT_EQ(Q->Width, 30);
    // Clearing the series forgets the positions.
    R->Clear();
    EXPECT_EQ(L->Count(), 0);
}

TEST_F(SeriesStream, DamagedDataRaisesAndKeepsWhatWasWhole) {
    // Two whole points with no X: 1 + 4 + 8 + 8 bytes; the case below drops the last eight.
    Bytes TwoPoints{0};
    Put32(TwoPoints, 2);
    PutD(TwoPoints, 5);
    PutD(TwoPoints, 7);
    Bytes Labelled{4};
    Put32(Labelled, 1);
    PutD(Labelled, 5);
    Labelled.push_back(10); // announces ten characters
    Labelled.push_back('a');
    Bytes Marked{8};
    Put32(Marked, 1);
    PutD(Marked, 5);
    Marked.resize(Marked.size() + 20); // 20 of the 34 bytes of a position
    Bytes Negative{0};
    // The count 0xFFFFFFFF reads as -1, which is rejected with its own message instead of a read
    // error.
    Put32(Negative, 0xFFFFFFFFu);
    Bytes Huge{0};
    // A count of 0x7FFFFFFF followed by one whole point: that point is kept before the bytes run
    // out.
    Put32(Huge, 0x7FFFFFFFu);
    PutD(Huge, 1);
    struct Case {
        const char* Name;
        Bytes Data;
        Integer PointsKept;
        const char* Message;
    };
    const Case Cases[] = {
        {"empty", {}, 0, "Stream read error"},
        {"flags only", {0}, 0, "Stream read error"},
        {"count cut short", {0, 1, 0}, 0, "Stream read error"},
        {"second point missing", Bytes(TwoPoints.begin(), TwoPoints.end() - 8), 1,
         "Stream read error"},
        {"label past the end", Labelled, 0, "Stream read error"},
        {"mark position cut short", Marked, 0, "Stream read error"},
        {"negative count", Negative, 0, "Invalid stream format"},
        {"count far beyond the bytes", Huge, 1, "Stream read error"},
    };
    for (const Case& C : Cases) {
        TChartSeries T(nullptr);
        // "count cut short" expects 0 points afterwards, showing that reading discards this point
        // before it fails.
        T.Add(42); // replaced by whatever the value holds
        try {
            ReadBytes(&T, C.Data);
            // ADD_FAILURE lets the loop go on to the remaining cases and to the checks after the
            // try. Only EReadError is caught, so any other exception ends the test.
            ADD_FAILURE() << C.Name << ": no error";
        } catch (const EReadError& E) {
            EXPECT_EQ(E.Message(), C.Message) << C.Name;
        }
        // After the error the series holds only the points that were read whole, its update block
        // is closed again, and it has no mark positions.
        EXPECT_EQ(T.Count(), C.PointsKept) << C.Name;
        EXPECT_EQ(T.UpdateCount(), 0) << C.Name << ": the update block is closed";
        EXPECT_EQ(T.GetMarks()->Positions()->Count(), 0) << C.Name;
    }
}

// ---- Through the form streaming ----------------------------------------------------------------

class SeriesLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // The units are registered before InitializeUnits runs them; TForm and TChartSeries are
        // then registered so the form reader can create them by class name.
        RegisterClassesUnit();
        RegisterGraphicsUnit();
        RegisterFormsUnit();
        RegisterZelconstUnit();
        RegisterChartUnit();
        RegisterZelprocoUnit();
        InitializeUnits();
        RegisterClasses({TForm::StaticClass(), TChartSeries::StaticClass()});
    }
    void TearDown() override {
        // Teardown undoes the setup in reverse order, restarts the canvas unit and sets
        // ZelMsg_ZelExtension back to "zel" for the next test.
        UnRegisterClasses({TForm::StaticClass(), TChartSeries::StaticClass()});
        FinalizeUnits();
        RestartCanvasUnit();
        ZelMsg_ZelExtension = "zel";
    }
};

TEST_F(SeriesLayout, PointsSourcesAndCustomAxesSurviveWritingAndReading) {
    TChartWindow W = NewChartWindow();
    TChart* Chart = W.Chart;
    // Two custom axes are added so A can be bound to index 1 and the text shows "CustomHorizAxis =
    // 1".
    Chart->GetCustomAxes()->Add();
    Chart->GetCustomAxes()->Add();
    TChartSeries* A = W.AddSeries("A");
    A->ManualData = true;
    A->AddXY(1, 10, "one");
    A->AddXY(2, 20);
    A->CustomHorizAxis = Chart->GetCustomAxes()->Get(1);
    TChartSeries* B = W.AddSeries("B");
    TChartSeries* Sum = W.AddSeries("Sum");
    Sum->DataSources()->Add(A);
    Sum->DataSources()->Add(B);

    String Text;
    // RoundTripWindow also hands back the text form, which the two finds below check.
    std::unique_ptr<TForm> Copy = RoundTripWindow(W.Form.get(), &Text);
    EXPECT_NE(Text.find("CustomHorizAxis = 1"), String::npos) << Text;
    EXPECT_NE(Text.find("DataSources = ("), String::npos) << Text;
    auto* CA = dynamic_cast<TChartSeries*>(Copy->FindComponent("A"));
    auto* CB = dynamic_cast<TChartSeries*>(Copy->FindComponent("B"));
    auto* CSum = dynamic_cast<TChartSeries*>(Copy->FindComponent("Sum"));
    auto* CChart = dynamic_cast<TChart*>(Copy->FindComponent("Chart1"));
    ASSERT_TRUE(CA && CB && CSum && CChart);
    ASSERT_EQ(CA->Count(), 2);
    EXPECT_TRUE(CA->ManualData);
    EXPECT_EQ(CA->GetxValue(1), 2);
    EXPECT_EQ(CA->GetyValue(1), 20);
    EXPECT_EQ(CA->GetXLabel(0), "one");
    EXPECT_EQ(CA->CustomHorizAxis, CChart->GetCustomAxes()->Get(1));
    EXPECT_EQ(CA->GetHorizAxis(), aCustomHorizAxis) << "the series uses the axis it is bound to";
    // B has no ManualData, so its Data is not written and the copy comes back empty.
    EXPECT_EQ(CB->Count(), 0) << "no data stored without ManualData";
    ASSERT_EQ(CSum->DataSources()->Count(), 2);
    EXPECT_EQ(CSum->DataSources()->Get(0), CA);
    EXPECT_EQ(CSum->DataSources()->Get(1), CB);
    // Sum takes A's two points and B's none.
    EXPECT_EQ(CSum->Count(), 2) << "a series loaded with its sources takes their points";
}

TEST_F(SeriesLayout, AClassNamedLikeAnEmbeddedPictureKeepsItsSettings) {
    // This program embeds a picture named after the series class ("TCHARTSERIES"): that is
    // no layout of the class, so the writer still compares values with a new series, which
    // names its X values "X".
    ASSERT_TRUE(ResourceExists("TChartSeries"));
    TChartWindow W = NewChartWindow();
    // An empty name differs from the "X" of a new series, so the writer has to store it for the
    // copy to keep it.
    W.AddSeries("A")->XValues()->SetName("");

    std::unique_ptr<TForm> Copy = RoundTripWindow(W.Form.get());
    auto* CA = dynamic_cast<TChartSeries*>(Copy->FindComponent("A"));
    ASSERT_NE(CA, nullptr);
    EXPECT_EQ(CA->XValues()->GetName(), "");
}

} // namespace

namespace {

TEST_F(SeriesLayout, StoredPaletteIndexColoursTheSeries) {
    const char* const Text = R"(object Form1: TForm
  object Chart3: TChart
    ColorPaletteIndex = 9
    object Series2: TChartSeries
      ColorEachPoint = True
    end
  end
end
)";
    auto Form = std::make_unique<TForm>(nullptr);
    TStringStream Source(Text);
    TMemoryStream Binary;
    // The text form is converted to the binary form, and the stream is rewound so the reader
    // starts at its beginning.
    ObjectTextToBinary(&Source, &Binary);
    Binary.SetPosition(0);
    TReader Reader(&Binary);
    Reader.ReadRootComponent(Form.get());
    auto* Chart = dynamic_cast<TChart*>(Form->FindComponent("Chart3"));
    auto* Series = dynamic_cast<TChartSeries*>(Form->FindComponent("Series2"));
    ASSERT_TRUE(Chart && Series);
    EXPECT_EQ(Chart->GetColorPaletteIndex(), 9);
    // ColorEachPoint is set, and the series colour comes from the palette chosen by
    // ColorPaletteIndex, not from the chart's default colours.
    EXPECT_EQ(Series->SeriesColor(), WindowsXPPalette[0]);
    // The clock's two slices take the palette's first two colours.
    Series->AddY(40);
    Series->AddY(20);
    EXPECT_EQ(Series->GetValueColor(0), WindowsXPPalette[0]);
    EXPECT_EQ(Series->GetValueColor(1), WindowsXPPalette[1]);
}

} // namespace

namespace {
// Points whose stored values are not numbers come back as null points at zero, so the
// series never hands them to drawing and can be stored again.
TEST_F(SeriesStream, NotANumberAndInfinityReadAsNullPoints) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double Inf = std::numeric_limits<double>::infinity();
    // Flags 1 stores X before Y for each point: (NaN, 1), (2, -Inf) and (3, 4).
    Bytes B = {1}; // X values stored
    Put32(B, 3);
    PutD(B, NaN), PutD(B, 1);
    PutD(B, 2), PutD(B, -Inf);
    PutD(B, 3), PutD(B, 4);
    ReadBytes(R.get(), B);
    ASSERT_EQ(R->Count(), 3);
    const struct {
        double X, Y;
        bool Null;
    } Expected[] = {{0, 1, true}, {2, 0, true}, {3, 4, false}};
    for (Integer I = 0; I < 3; ++I) {
        EXPECT_EQ(R->GetxValue(I), Expected[I].X) << I;
        EXPECT_EQ(R->GetyValue(I), Expected[I].Y) << I;
        EXPECT_EQ(R->IsNull(I), Expected[I].Null) << I;
    }
    // Writing R and reading the result into S succeeds and keeps all three points.
    const Bytes Again = WriteBytes(R.get());
    ReadBytes(S.get(), Again);
    EXPECT_EQ(S->Count(), 3);
}
} // namespace
