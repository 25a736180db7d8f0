// Start-up and shut-down of the canvas unit: the default chart font, the two embedded
// fonts registered privately for the process, the optional device functions looked up at
// run time, the list of canvas classes and the unit's stack of saved clip regions.
#include "chart/canvas/canvas/Canvas.h"

#include "chart/canvas/filters/GradientHook.h"
#include "chart/texts/Zelconst.h"
#include "platform/classes/Lists.h"
#include "platform/classes/Streams.h"
#include "platform/classes/Units.h"
#include "platform/rtl/SysUtils.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// Sets up and tears down the canvas unit's process-wide state: default font size and name chosen
// by locale language, two embedded fonts added from resources, device colour functions looked up
// by name, and the list of canvas classes. Platform libraries are stood for by the addresses of
// two static chars. ZelLoadLibrary hands these out and DefaultGetProcAddress compares against them
// to return the linked functions. ZeCanvas_Initialize runs its work only on the first call, and
// ZeCanvas_Finalize undoes all of it, including deleting every saved clip region in
// ZelClipRegions. RegisterZeCanvasUnit hooks the pair into unit start-up.
TZelAddFontNames ZelAddFontNames = nullptr;
TZelSetDCColor ZelSetDCBrushColor = nullptr;
TZelSetDCColor ZelSetDCPenColor = nullptr;
bool IsWindowsNT = true;
Integer GetDefaultFontSize = 8;
String GetDefaultFontName = "Arial";
TList* ZelRenderClasses = nullptr;
TObject* ZelCustomEditColors = nullptr;
TArray<HRGN> ZelClipRegions;

namespace {

// The libraries the platform layer provides, and the optional functions each exports.
char Gdi32Module;
// The address of each of these chars acts as the library handle. Only identity matters, never the
// value.
char Msimg32Module;

HANDLE Gdi32Handle = nullptr; // kept while its functions are in use
// One handle per embedded font added at start-up, each kept until Finalize removes it.
HANDLE FontHandles[2] = {nullptr, nullptr};

Integer DefaultPrimaryLanguage() {
    // The locale's language: "ja" is Japanese, anything else counts as English.
    for (const char* Var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* V = std::getenv(Var);
        // The first non-empty variable decides, in the order LC_ALL, LC_MESSAGES, LANG. With
        // LC_ALL=C and LANG=ja_JP the answer is 9, because LC_ALL is checked first.
        if (V != nullptr && *V != 0) return std::strncmp(V, "ja", 2) == 0 ? 17 : 9;
    }
    return 9;
}

// Resolves only the listed names, each for its own library handle. Any other name or handle gives
// nullptr, which callers treat as the function being absent.
void* DefaultGetProcAddress(HANDLE Library, const String& Name) {
    if (Library == &Gdi32Module) {
        if (Name == "AddFontMemResourceEx") return reinterpret_cast<void*>(&AddFontMemResourceEx);
        if (Name == "RemoveFontMemResourceEx")
            return reinterpret_cast<void*>(&RemoveFontMemResourceEx);
        if (Name == "SetDCBrushColor") return reinterpret_cast<void*>(&SetDCBrushColor);
        if (Name == "SetDCPenColor") return reinterpret_cast<void*>(&SetDCPenColor);
    } else if (Library == &Msimg32Module) {
        if (Name == "AlphaBlend") return reinterpret_cast<void*>(&AlphaBlend);
    }
    return nullptr;
}

void AddEmbeddedFontNames(TStrings* List) {
    if (List == nullptr) return;
    List->Add("Elektra");
    List->Add("DS-Digital");
}

HANDLE AddEmbeddedFont(void* AddProc, const char* ResName) {
    std::unique_ptr<TStream> Stream(ZelResourceStream(ResName));
    if (!Stream) return nullptr;
    const Int64 Size = Stream->GetSize();
    if (Size <= 0) return nullptr;
    std::vector<Byte> Data(static_cast<size_t>(Size));
    Stream->SetPosition(0);
    // A short read abandons the font instead of adding partial data.
    if (Stream->Read(Data.data(), static_cast<Integer>(Size)) != Size) return nullptr;
    // Count receives how many fonts the add call installed from the data.
    DWORD Count = 1;
    auto Add = reinterpret_cast<decltype(&AddFontMemResourceEx)>(AddProc);
    return Add(Data.data(), static_cast<DWORD>(Size), nullptr, &Count);
}

// Counts calls to ZeCanvas_Initialize, so that only the first call does the set-up work.
Integer StartCount = 0;

} // namespace

void* (*ZelGetProcAddress)(HANDLE Library, const String& Name) = DefaultGetProcAddress;
Integer (*ZelPrimaryLanguage)() = DefaultPrimaryLanguage;

TStream* ZelResourceStream(const String& Name) {
    // The program and its resource modules are one embedded resource set here.
    if (Name.empty() || !ResourceExists(Name)) return nullptr;
    // The caller owns the returned stream. An empty or unknown name returns nullptr rather than
    // throwing.
    return new TResourceStream(Name);
}

HANDLE ZelLoadLibrary(const String& Name) {
    // Matching ignores case and accepts the name with or without ".dll".
    const String N = LowerCase(Name);
    if (N == "gdi32.dll" || N == "gdi32") return &Gdi32Module;
    if (N == "msimg32.dll" || N == "msimg32") return &Msimg32Module;
    return nullptr;
}

void ZelFreeLibrary(HANDLE) {
    // The platform's libraries are part of the program: nothing to unload.
}

void ZeCanvas_Initialize() {
    if (StartCount++ != 0) return;
    IsWindowsNT = true;

    GetDefaultFontSize = StrToIntDef(ZelMsg_DefaultFontSize, 8);
    GetDefaultFontName = ZelMsg_DefaultFontName;
    // For language 17, only values still at the built-in defaults are replaced, so a localized
    // font size or name from the messages stays.
    if (ZelPrimaryLanguage() == 17) {
        if (GetDefaultFontSize == 8) GetDefaultFontSize = 9;
        if (GetDefaultFontName == "Arial")
            GetDefaultFontName = "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";
    }

    ZelAddFontNames = nullptr;
    // The fonts are added through a short-lived handle. The font handles themselves are kept in
    // FontHandles, and names are only offered once the add function exists.
    if (HANDLE Lib = ZelLoadLibrary("gdi32.dll")) {
        if (void* Add = ZelGetProcAddress(Lib, "AddFontMemResourceEx")) {
            FontHandles[0] = AddEmbeddedFont(Add, "ZELLCDFONT");
            FontHandles[1] = AddEmbeddedFont(Add, "ZELLEDFONT");
            ZelAddFontNames = AddEmbeddedFontNames;
        }
        ZelFreeLibrary(Lib);
    }

    // This handle stays open until Finalize, since the DC colour functions taken from it are used
    // while drawing.
    Gdi32Handle = ZelLoadLibrary("gdi32.dll");
    if (Gdi32Handle != nullptr) {
        ZelSetDCBrushColor =
            reinterpret_cast<TZelSetDCColor>(ZelGetProcAddress(Gdi32Handle, "SetDCBrushColor"));
        ZelSetDCPenColor =
            reinterpret_cast<TZelSetDCColor>(ZelGetProcAddress(Gdi32Handle, "SetDCPenColor"));
    } else {
        ZelSetDCBrushColor = nullptr;
        ZelSetDCPenColor = nullptr;
    }

    ZelRenderClasses = new TList;
    // TZelCanvas3D is the one class this unit puts in the list.
    ZelRenderClasses->Add(const_cast<TClassInfo*>(TZelCanvas3D::StaticClass()));
}

void ZeCanvas_Finalize() {
    // Finalize acts only after an Initialize, and a single call resets the count to zero whatever
    // it was.
    if (StartCount == 0) return;
    StartCount = 0;

    ZelAddFontNames = nullptr;
    if (HANDLE Lib = ZelLoadLibrary("gdi32.dll")) {
        if (void* Remove = ZelGetProcAddress(Lib, "RemoveFontMemResourceEx")) {
            auto RemoveFont = reinterpret_cast<decltype(&RemoveFontMemResourceEx)>(Remove);
            // Each font added at start-up is removed again. A failed add left nullptr and is
            // skipped.
            for (HANDLE& H : FontHandles)
                if (H != nullptr) RemoveFont(H);
        }
        ZelFreeLibrary(Lib);
    }
    FontHandles[0] = FontHandles[1] = nullptr;

    if (ZelRenderClasses != nullptr) {
        ZelRenderClasses->Remove(const_cast<TClassInfo*>(TZelCanvas3D::StaticClass()));
        delete ZelRenderClasses;
        ZelRenderClasses = nullptr;
    }

    if (Gdi32Handle != nullptr) ZelFreeLibrary(Gdi32Handle);
    Gdi32Handle = nullptr;
    ZelSetDCBrushColor = nullptr;
    ZelSetDCPenColor = nullptr;

    // Regions still saved on the clip stack are deleted here so no device region outlives the
    // unit.
    for (HRGN R : ZelClipRegions)
        if (R != nullptr) DeleteObject(R);
    ZelClipRegions.clear();

    delete ZelCustomEditColors;
    ZelCustomEditColors = nullptr;
    GetDefaultFontName.clear();
}

void RegisterZeCanvasUnit() {
    RegisterUnit("ZeCanvas", ZeCanvas_Initialize, ZeCanvas_Finalize);
}
