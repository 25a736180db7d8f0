// The palette text file ("colour value" per line) and the stored custom palette.
#include "chart/series/grid/PaletteSeries.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"

#include <algorithm>
#include <memory>

namespace {
// The value text of a palette line. Files written with a thousands separator in the value
// (the default value format puts one in from 1000 on) read back without it.
Double PaletteValue(const String& Text) {
    Extended V;
    if (TryStrToFloat(Text, V)) return static_cast<Double>(V);
    if (ThousandSeparator != DecimalSeparator && Text.find(ThousandSeparator) != String::npos) {
        String Plain = Text;
        Plain.erase(std::remove(Plain.begin(), Plain.end(), ThousandSeparator), Plain.end());
        if (TryStrToFloat(Plain, V)) return static_cast<Double>(V);
    }
    return static_cast<Double>(StrToFloat(Text)); // raises the conversion error
}
} // namespace

void TCustom3DPaletteSeries::LoadPaletteFromFile(const String& FileName) {
    auto Lines = std::make_unique<TStringList>();
    Lines->LoadFromFile(FileName);
    TCustom3DPalette Entries;
    for (Integer I = 0; I < Lines->Count(); ++I) {
        const String S = Trim(Lines->Get(I));
        if (S.compare(0, 2, "//") == 0) continue;
        const size_t Blank = S.find(' ');
        if (Blank == String::npos) continue;
        const Double Value = PaletteValue(Trim(S.substr(Blank + 1)));
        const TColor Color = StrToInt(Trim(S.substr(0, Blank)));
        Entries.push_back(TGridPalette{Value, Color});
    }
    if (Entries.empty()) return;
    // The same order as inserting one by one: ascending, equal values in file order.
    std::stable_sort(Entries.begin(), Entries.end(),
                     [](const TGridPalette& A, const TGridPalette& B) {
                         return A.UpToValue < B.UpToValue;
                     });
    FPalette = std::move(Entries);
}

void TCustom3DPaletteSeries::SavePaletteToFile(const String& FileName) {
    auto Lines = std::make_unique<TStringList>();
    Lines->Add("// " + ZelMsg_Color + " " + ZelMsg_UpToValue);
    for (const TGridPalette& P : FPalette)
        Lines->Add(IntToStr(P.Color) + " " + FormatFloat(GetValueFormat(), P.UpToValue));
    Lines->SaveToFile(FileName);
}

void TCustom3DPaletteSeries::DefineProperties(TFiler* Filer) {
    TCustom3DSeries::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        "CustomPalette", [this](TStream* S) { ReadCustomPalette(S); },
        [this](TStream* S) { WriteCustomPalette(S); }, FPaletteStyle == psCustom);
}

void TCustom3DPaletteSeries::ReadCustomPalette(TStream* Stream) {
    Integer N = 0;
    Stream->ReadValue(N);
    // A damaged count is refused before anything changes.
    const Int64 Left = Stream->Size() - Stream->Position();
    if (N < 0 || static_cast<Int64>(N) * 12 > Left) throw EReadError("Stream read error");
    TCustom3DPalette Entries(N);
    for (TGridPalette& P : Entries) {
        Stream->ReadValue(P.UpToValue);
        Integer C = 0;
        Stream->ReadValue(C);
        P.Color = C;
    }
    FPalette = std::move(Entries);
    FPaletteAsRead = true;
}

void TCustom3DPaletteSeries::WriteCustomPalette(TStream* Stream) {
    const Integer N = static_cast<Integer>(FPalette.size());
    Stream->WriteValue(N);
    for (const TGridPalette& P : FPalette) {
        Stream->WriteValue(P.UpToValue);
        const Integer C = P.Color;
        Stream->WriteValue(C);
    }
}
