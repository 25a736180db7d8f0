// The DirectInput-shaped joystick layer over SDL's joystick API. Everything runs on the
// user-interface thread. SDL's joystick events are switched off: states are read by
// updating the joysticks on each read.
#include "platform/media/DInput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

bool operator==(const GUID& A, const GUID& B) {
    return std::memcmp(&A, &B, sizeof(GUID)) == 0;
}

const GUID IID_IDirectInput7A = {
    0x9A4CB684, 0x236D, 0x11D3, {0x8E, 0x9D, 0x00, 0xC0, 0x4F, 0x68, 0x44, 0xAE}};
const GUID IID_IDirectInputDevice7A = {
    0x57D7C6BC, 0x2356, 0x11D3, {0x8E, 0x9D, 0x00, 0xC0, 0x4F, 0x68, 0x44, 0xAE}};
const GUID GUID_Joystick = {
    0x6F1D2B70, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

namespace {

// Object types of the format table: axes, point-of-view hats and buttons, any instance.
constexpr DWORD DIDFT_AXIS = 0x03;
constexpr DWORD DIDFT_POV = 0x10;
constexpr DWORD DIDFT_BUTTON = 0x0C;
constexpr DWORD DIDFT_ANYINSTANCE = 0x00FFFF00;
constexpr DWORD DIDFT_OPTIONAL = 0x80000000;

// The table is built at compile time: four blocks of eight 4-byte axes at offsets 0, 176, 208 and
// 240, with four hats at 32..44 and 128 one-byte buttons at 48..175 after the first block, 164
// objects in all. Writing past Objects would stop the constexpr evaluation and so the build.
struct TFormatTable {
    DIOBJECTDATAFORMAT Objects[164];
    constexpr TFormatTable() : Objects{} {
        int N = 0;
        auto Axis = [&](DWORD Ofs) {
            Objects[N++] = {nullptr, Ofs, DIDFT_AXIS | DIDFT_ANYINSTANCE | DIDFT_OPTIONAL, 0};
        };
        // Position, velocity, acceleration and force: six axes and two sliders each.
        for (DWORD Block : {0u, 176u, 208u, 240u}) {
            for (DWORD I = 0; I < 8; ++I)
                Axis(Block + I * 4);
            if (Block == 0) {
                for (DWORD P = 0; P < 4; ++P)
                    Objects[N++] = {nullptr, 32 + P * 4,
                                    DIDFT_POV | DIDFT_ANYINSTANCE | DIDFT_OPTIONAL, 0};
                for (DWORD B = 0; B < 128; ++B)
                    Objects[N++] = {nullptr, 48 + B,
                                    DIDFT_BUTTON | DIDFT_ANYINSTANCE | DIDFT_OPTIONAL, 0};
            }
        }
    }
};
constexpr TFormatTable Joystick2Objects;

// Instance identifiers carry SDL's joystick instance id in Data1.
constexpr GUID InstanceGuidBase = {0, 0x5A45, 0x4C4A, {'Z', 'E', 'L', 'J', 'O', 'Y', 0, 0}};

// Data1 carries the SDL id, cast to 32 bits; the other fields are the fixed base.
GUID InstanceGuid(SDL_JoystickID Id) {
    GUID G = InstanceGuidBase;
    G.Data1 = uint32_t(Id);
    return G;
}

bool InstanceIdOf(const GUID& G, SDL_JoystickID& Id) {
    // Clearing Data1 and comparing with the base refuses any GUID not built by InstanceGuid, such
    // as a product GUID.
    GUID Base = G;
    Base.Data1 = 0;
    if (!(Base == InstanceGuidBase)) return false;
    Id = SDL_JoystickID(G.Data1);
    return true;
}

// SDL's joystick subsystem, started with the first DirectInput object.
int JoystickUsers = 0;
bool JoystickAvailable = false;

void StartJoysticks() {
    // Each DirectInput object and each device counts as a user, so the subsystem stays up while a
    // device outlives the object that made it.
    if (JoystickUsers++ == 0) {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // A terminating signal must end the program, not be swallowed by SDL.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // When SDL fails to start, the count still rises and nothing retries until every user is
        // released; enumeration then finds nothing and CreateDevice refuses.
        JoystickAvailable = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        // With joystick events ignored, states come only from the SDL_JoystickUpdate calls made
        // here.
        if (JoystickAvailable) SDL_JoystickEventState(SDL_IGNORE);
    }
}

void StopJoysticks() {
    // The subsystem stops with the last user, and only if it had started.
    if (--JoystickUsers == 0 && JoystickAvailable) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        JoystickAvailable = false;
    }
}

// Live objects, so that objects a program never releases stay reachable.
std::set<IUnknown*>& LiveObjects() {
    static std::set<IUnknown*> Objects;
    return Objects;
}

// Which device holds each joystick exclusively while acquired.
std::map<SDL_JoystickID, const void*>& ExclusiveHolders() {
    static std::map<SDL_JoystickID, const void*> Holders;
    return Holders;
}

// Shifts SDL's -32768..32767 to 0..65535; a centred 0 gives 32768.
LONG AxisValue(Sint16 V) {
    return LONG(V) + 32768;
}

// Hat directions become hundredths of a degree clockwise from up, so right-up gives 4500; centred
// and any other value give 0xFFFFFFFF.
DWORD HatValue(Uint8 Hat) {
    switch (Hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return 0xFFFFFFFF;
    }
}

// Owns the SDL joystick handle it is given and closes it on the last Release. The count starts at
// 1 for the caller, and the private destructor leaves Release as the only way to delete.
class TJoystickDevice final : public IDirectInputDevice7A {
public:
    TJoystickDevice(SDL_Joystick* Joy) : FJoy(Joy), FId(SDL_JoystickInstanceID(Joy)) {
        StartJoysticks();
        LiveObjects().insert(this);
    }

    ULONG AddRef() override { return ++FRefs; }
    ULONG Release() override {
        if (--FRefs > 0) return FRefs;
        // Unacquiring first gives up any exclusive hold before the object is freed.
        Unacquire();
        SDL_JoystickClose(FJoy);
        LiveObjects().erase(this);
        StopJoysticks();
        delete this;
        return 0;
    }

    HRESULT SetDataFormat(const DIDATAFORMAT* Format) override {
        if (FAcquired) return DIERR_ACQUIRED;
        // Only the size and absolute-axis flag of the format are checked; its object table is not
        // read, and the state is always filled as DIJOYSTATE2.
        if (!Format || Format->dwDataSize != sizeof(DIJOYSTATE2) ||
            (Format->dwFlags & DIDF_ABSAXIS) == 0)
            return DIERR_INVALIDPARAM;
        FFormatSet = true;
        return DI_OK;
    }

    HRESULT SetCooperativeLevel(HWND, DWORD Flags) override {
        if (FAcquired) return DIERR_ACQUIRED;
        // Exactly one of exclusive or non-exclusive and one of foreground or background must be
        // given, and no bits above the low four. The window and the foreground choice are not
        // kept.
        const DWORD Excl = Flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
        const DWORD Fore = Flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
        if ((Excl != DISCL_EXCLUSIVE && Excl != DISCL_NONEXCLUSIVE) ||
            (Fore != DISCL_FOREGROUND && Fore != DISCL_BACKGROUND) || (Flags & ~DWORD(0x0F)) != 0)
            return DIERR_INVALIDPARAM;
        FExclusive = Excl == DISCL_EXCLUSIVE;
        return DI_OK;
    }

    HRESULT Acquire() override {
        // Checks run in order: format set, already acquired, still attached, then exclusive
        // conflict.
        if (!FFormatSet) return DIERR_INVALIDPARAM;
        if (FAcquired) return DI_NOEFFECT;
        if (!SDL_JoystickGetAttached(FJoy)) return DIERR_UNPLUGGED;
        auto& Holders = ExclusiveHolders();
        // Only exclusive acquisitions are recorded and checked, so a non-exclusive device acquires
        // even while another holds the joystick exclusively.
        if (FExclusive) {
            auto It = Holders.find(FId);
            if (It != Holders.end() && It->second != this) return DIERR_OTHERAPPHASPRIO;
            Holders[FId] = this;
        }
        FAcquired = true;
        return DI_OK;
    }

    HRESULT Unacquire() override {
        if (!FAcquired) return DI_NOEFFECT;
        FAcquired = false;
        auto& Holders = ExclusiveHolders();
        auto It = Holders.find(FId);
        // The hold is removed only when this device is the holder.
        if (It != Holders.end() && It->second == this) Holders.erase(It);
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD Size, void* Data) override {
        if (!Data || Size != sizeof(DIJOYSTATE2)) return DIERR_INVALIDPARAM;
        if (!FAcquired) return DIERR_NOTACQUIRED;
        // With events ignored, this refreshes the joystick states before they are read.
        SDL_JoystickUpdate();
        if (!SDL_JoystickGetAttached(FJoy)) {
            // An unplugged joystick leaves the device unacquired, so later reads return
            // DIERR_NOTACQUIRED until Acquire succeeds.
            Unacquire();
            return DIERR_INPUTLOST;
        }
        // Starts zeroed, so axes and buttons a joystick lacks read 0, and velocity, acceleration
        // and force stay 0; pressed buttons read 0x80.
        DIJOYSTATE2 S{};
        // The first eight SDL axes fill X, Y, Z, Rx, Ry, Rz and the two sliders in that order.
        LONG* Axes[8] = {&S.lX,  &S.lY,  &S.lZ,           &S.lRx,
                         &S.lRy, &S.lRz, &S.rglSlider[0], &S.rglSlider[1]};
        const int NumAxes = std::min(SDL_JoystickNumAxes(FJoy), 8);
        for (int I = 0; I < NumAxes; ++I)
            *Axes[I] = AxisValue(SDL_JoystickGetAxis(FJoy, I));
        for (DWORD& P : S.rgdwPOV)
            P = 0xFFFFFFFF;
        const int NumHats = std::min(SDL_JoystickNumHats(FJoy), 4);
        for (int I = 0; I < NumHats; ++I)
            S.rgdwPOV[I] = HatValue(SDL_JoystickGetHat(FJoy, I));
        const int NumButtons = std::min(SDL_JoystickNumButtons(FJoy), 128);
        for (int I = 0; I < NumButtons; ++I)
            S.rgbButtons[I] = SDL_JoystickGetButton(FJoy, I) ? 0x80 : 0;
        std::memcpy(Data, &S, sizeof S);
        return DI_OK;
    }

    HRESULT Poll() override {
        if (!FAcquired) return DIERR_NOTACQUIRED;
        return DI_NOEFFECT; // states are read fresh on every GetDeviceState
    }

private:
    ~TJoystickDevice() override = default;

    SDL_Joystick* FJoy;
    SDL_JoystickID FId;
    ULONG FRefs = 1;
    bool FFormatSet = false;
    bool FExclusive = false;
    bool FAcquired = false;
};

class TDirectInput final : public IDirectInput7A {
public:
    TDirectInput() {
        StartJoysticks();
        LiveObjects().insert(this);
    }

    ULONG AddRef() override { return ++FRefs; }
    ULONG Release() override {
        if (--FRefs > 0) return FRefs;
        LiveObjects().erase(this);
        StopJoysticks();
        delete this;
        return 0;
    }

    HRESULT EnumDevices(DWORD DevType, LPDIENUMDEVICESCALLBACKA Callback, void* Ref,
                        DWORD Flags) override {
        // Only the low three flag bits are allowed; the low byte of DevType picks the type, 0
        // meaning all. Without SDL joysticks, or for another type, it succeeds with no callbacks.
        if (!Callback || (Flags & ~DWORD(0x7)) != 0) return DIERR_INVALIDPARAM;
        const DWORD Type = DevType & 0xFF;
        if (!JoystickAvailable || (Type != 0 && Type != DIDEVTYPE_JOYSTICK)) return DI_OK;
        SDL_JoystickUpdate(); // picks up joysticks attached since the last look
        const int Count = SDL_NumJoysticks();
        // Take the list first: a callback may create devices.
        std::vector<DIDEVICEINSTANCEA> Instances;
        for (int I = 0; I < Count; ++I) {
            const SDL_JoystickID Id = SDL_JoystickGetDeviceInstanceID(I);
            if (Id < 0) continue;
            DIDEVICEINSTANCEA D{};
            D.dwSize = sizeof D;
            D.guidInstance = InstanceGuid(Id);
            const SDL_JoystickGUID Product = SDL_JoystickGetDeviceGUID(I);
            static_assert(sizeof Product.data == sizeof(GUID));
            std::memcpy(&D.guidProduct, Product.data, sizeof(GUID));
            D.dwDevType = DIDEVTYPE_JOYSTICK | (DIDEVTYPEJOYSTICK_GAMEPAD << 8);
            const char* Name = SDL_JoystickNameForIndex(I);
            if (!Name) Name = "Joystick";
            // D was zeroed and at most MAX_PATH - 1 characters are copied, so the names stay
            // terminated.
            std::strncpy(D.tszInstanceName, Name, MAX_PATH - 1);
            std::strncpy(D.tszProductName, Name, MAX_PATH - 1);
            D.wUsagePage = 1; // generic desktop
            D.wUsage = 4;     // joystick
            Instances.push_back(D);
        }
        for (const DIDEVICEINSTANCEA& D : Instances)
            if (Callback(&D, Ref) == DIENUM_STOP) break;
        return DI_OK;
    }

    // The instance GUID is matched against the current device list, since an SDL index can change
    // while the instance id stays. Each call opens its own SDL handle; a joystick gone since
    // enumeration gives DIERR_DEVICENOTREG.
    HRESULT CreateDevice(REFGUID Instance, LPDIRECTINPUTDEVICEA* Device, IUnknown*) override {
        if (!Device) return E_POINTER;
        *Device = nullptr;
        SDL_JoystickID Id = -1;
        if (!JoystickAvailable || !InstanceIdOf(Instance, Id)) return DIERR_DEVICENOTREG;
        const int Count = SDL_NumJoysticks();
        for (int I = 0; I < Count; ++I) {
            if (SDL_JoystickGetDeviceInstanceID(I) != Id) continue;
            SDL_Joystick* Joy = SDL_JoystickOpen(I);
            if (!Joy) return DIERR_DEVICENOTREG;
            *Device = new TJoystickDevice(Joy);
            return DI_OK;
        }
        return DIERR_DEVICENOTREG;
    }

private:
    ~TDirectInput() override = default;
    ULONG FRefs = 1;
};

} // namespace

const DIDATAFORMAT c_dfDIJoystick2 = {
    sizeof(DIDATAFORMAT),    sizeof(DIOBJECTDATAFORMAT), DIDF_ABSAXIS, sizeof(DIJOYSTATE2), 164,
    Joystick2Objects.Objects};

HRESULT DirectInputCreateEx(HINSTANCE, DWORD Version, REFIID Iid, void** Out, IUnknown*) {
    if (!Out) return DIERR_INVALIDPARAM;
    *Out = nullptr;
    // Out was nulled before these checks, so every failure leaves it null. Only versions
    // 0x0700..0x07FF and IID_IDirectInput7A are accepted.
    if (Version < 0x0700) return DIERR_OLDDIRECTINPUTVERSION;
    if (Version > 0x07FF) return DIERR_BETADIRECTINPUTVERSION;
    if (!(Iid == IID_IDirectInput7A)) return E_NOINTERFACE;
    *Out = static_cast<IDirectInput7A*>(new TDirectInput());
    return DI_OK;
}
