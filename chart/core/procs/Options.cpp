// The library's editor options and the panel unit's start-up.
#include "chart/core/procs/Options.h"
#include "chart/core/procs/Utils.h"
#include "chart/core/procs/TextUtils.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WinUser.h"
#include "platform/os/Registry.h"

// The path below HKEY_CURRENT_USER used by every option read and save in this file.
const char* const ZelEditorKey = "SOFTWARE\\Brovik Software\\Zelgraph Pro\\Editor";

bool PrintZelPanel = true;
bool ZelClipWhenPrinting = true;
bool ZelClipWhenMetafiling = true;
// The panel constructor switches ZelEraseBack off for good when a panel is constructed with
// csDesigning in its state.
bool ZelEraseBack = false;

namespace {

// Reads Name with Read when the key opens read-only and holds the value, else Default.
template <class T, class F> T ReadOption(const String& Name, const T& Default, F Read) {
    // Read-only opening means a read never creates the key; Read runs only once ValueExists
    // confirms the name.
    TRegistry Reg;
    Reg.SetRootKey(HKEY_CURRENT_USER);
    if (Reg.OpenKeyReadOnly(ZelEditorKey) && Reg.ValueExists(Name)) return Read(Reg);
    return Default;
}

template <class F> void SaveOption(F Write) {
    TRegistry Reg;
    Reg.SetRootKey(HKEY_CURRENT_USER);
    // OpenKey with true creates a missing key; when even that fails the write callback is skipped
    // and the save is silently lost.
    if (Reg.OpenKey(ZelEditorKey, true)) Write(Reg);
}

} // namespace

bool ZelReadBoolOption(const String& Name, bool Default) {
    return ReadOption(Name, Default, [&](TRegistry& R) { return R.ReadBool(Name); });
}

Integer ZelReadIntegerOption(const String& Name, Integer Default) {
    return ReadOption(Name, Default, [&](TRegistry& R) { return R.ReadInteger(Name); });
}

String ZelReadStringOption(const String& Name, const String& Default) {
    return ReadOption(Name, Default, [&](TRegistry& R) { return R.ReadString(Name); });
}

void ZelSaveBoolOption(const String& Name, bool Value) {
    SaveOption([&](TRegistry& R) { R.WriteBool(Name, Value); });
}

void ZelSaveIntegerOption(const String& Name, Integer Value) {
    SaveOption([&](TRegistry& R) { R.WriteInteger(Name, Value); });
}

void ZelSaveStringOption(const String& Name, const String& Value) {
    SaveOption([&](TRegistry& R) { R.WriteString(Name, Value); });
}

// ---- Unit start-up -----------------------------------------------------------------------------

namespace {
Integer ZelProcsStarted = 0;
} // namespace

void ZelProcs_Initialize() {
    // Only the call that lifts the count from 0 does the work: two starts then one finish leave
    // the count at 1 with everything in place.
    if (ZelProcsStarted++ != 0) return;
    // The shut-down clears the separator: a unit started again gets it back.
    ZelFieldsSeparator = ";";
    SetDefaultColorPalette();
    // Without a Screen object the hand cursor is not registered.
    if (Screen != nullptr) Screen->SetCursors(crZelHand, LoadCursorA(HInstance, "ZEL_CURSOR_HAND"));
}

void ZelProcs_Finalize() {
    // A finish with no open start does nothing; only the call that brings the count back to 0
    // clears palette, cursor and separator.
    if (ZelProcsStarted == 0 || --ZelProcsStarted != 0) return;
    ColorPalette.clear();
    if (Screen != nullptr) Screen->SetCursors(crZelHand, nullptr);
    ZelFieldsSeparator.clear();
}

void RegisterZelProcsUnit() {
    RegisterUnit("ZelProcs", ZelProcs_Initialize, ZelProcs_Finalize);
}
