#pragma once
// Joystick input in the shape of DirectInput 7: a DirectInput object that enumerates the
// attached joysticks and creates devices, and devices that take the extended joystick data
// format (DIJOYSTATE2, 272 bytes), a cooperative level, acquisition and state reads. The
// joysticks are those the system's game-controller layer reports; with none attached (or no
// joystick support at all) the enumeration is empty and nothing fails.
//
// Axes read 0..65535 (centre 32767/32768), buttons 0x80 while down, point-of-view hats in
// hundredths of a degree clockwise from north (0xFFFFFFFF when centred). Objects that the
// joystick lacks read 0 (hats 0xFFFFFFFF).
#include "platform/forms/WinUser.h"

using HRESULT = int32_t;
using ULONG = uint32_t;

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using REFGUID = const GUID&;
using REFIID = const GUID&;
bool operator==(const GUID& A, const GUID& B);

// Result codes.
constexpr HRESULT DI_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT DI_NOEFFECT = S_FALSE;
constexpr HRESULT E_FAIL = HRESULT(0x80004005);
constexpr HRESULT E_POINTER = HRESULT(0x80004003);
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002);
constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = HRESULT(0x8007047E);
constexpr HRESULT DIERR_BETADIRECTINPUTVERSION = HRESULT(0x80070481);
constexpr HRESULT DIERR_INVALIDPARAM = HRESULT(0x80070057);
constexpr HRESULT DIERR_NOTINITIALIZED = HRESULT(0x80070015);
constexpr HRESULT DIERR_INPUTLOST = HRESULT(0x8007001E);
constexpr HRESULT DIERR_OTHERAPPHASPRIO = HRESULT(0x80070005);
constexpr HRESULT DIERR_NOTACQUIRED = HRESULT(0x8007000C);
constexpr HRESULT DIERR_ACQUIRED = HRESULT(0x800700AA);
constexpr HRESULT DIERR_DEVICENOTREG = HRESULT(0x80040154);
// The device was unplugged; acquiring it again cannot succeed.
constexpr HRESULT DIERR_UNPLUGGED = HRESULT(0x80040209);

constexpr bool SUCCEEDED(HRESULT R) {
    return R >= 0;
}
constexpr bool FAILED(HRESULT R) {
    return R < 0;
}

constexpr DWORD DIRECTINPUT_VERSION = 0x0700;

// Device types and enumeration flags.
constexpr DWORD DIDEVTYPE_DEVICE = 1;
constexpr DWORD DIDEVTYPE_MOUSE = 2;
constexpr DWORD DIDEVTYPE_KEYBOARD = 3;
constexpr DWORD DIDEVTYPE_JOYSTICK = 4;
constexpr DWORD DIDEVTYPEJOYSTICK_GAMEPAD = 4;
constexpr DWORD DIEDFL_ALLDEVICES = 0;
constexpr DWORD DIEDFL_ATTACHEDONLY = 1;
constexpr BOOL DIENUM_STOP = 0;
constexpr BOOL DIENUM_CONTINUE = 1;

// Cooperative levels.
constexpr DWORD DISCL_EXCLUSIVE = 1;
constexpr DWORD DISCL_NONEXCLUSIVE = 2;
constexpr DWORD DISCL_FOREGROUND = 4;
constexpr DWORD DISCL_BACKGROUND = 8;

// Data formats.
constexpr DWORD DIDF_ABSAXIS = 1;
constexpr DWORD DIDF_RELAXIS = 2;

struct DIOBJECTDATAFORMAT {
    const GUID* pguid;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
};

struct DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwObjSize;
    DWORD dwFlags;
    DWORD dwDataSize;
    DWORD dwNumObjs;
    const DIOBJECTDATAFORMAT* rgodf;
};

// The extended joystick state.
struct DIJOYSTATE2 {
    LONG lX, lY, lZ;
    LONG lRx, lRy, lRz;
    LONG rglSlider[2];
    DWORD rgdwPOV[4];
    BYTE rgbButtons[128];
    LONG lVX, lVY, lVZ;
    LONG lVRx, lVRy, lVRz;
    LONG rglVSlider[2];
    LONG lAX, lAY, lAZ;
    LONG lARx, lARy, lARz;
    LONG rglASlider[2];
    LONG lFX, lFY, lFZ;
    LONG lFRx, lFRy, lFRz;
    LONG rglFSlider[2];
};
static_assert(sizeof(DIJOYSTATE2) == 272);

// The standard extended joystick format: absolute axes, 272-byte state, 164 objects.
extern const DIDATAFORMAT c_dfDIJoystick2;

constexpr DWORD MAX_PATH = 260;

struct DIDEVICEINSTANCEA {
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    char tszInstanceName[MAX_PATH];
    char tszProductName[MAX_PATH];
    GUID guidFFDriver;
    WORD wUsagePage;
    WORD wUsage;
};

using LPCDIDEVICEINSTANCEA = const DIDEVICEINSTANCEA*;
using LPDIENUMDEVICESCALLBACKA = BOOL (*)(LPCDIDEVICEINSTANCEA Instance, void* Ref);

// Interface identifiers.
extern const GUID IID_IDirectInput7A;
extern const GUID IID_IDirectInputDevice7A;
extern const GUID GUID_Joystick;

// A reference-counted interface: Release frees the object when the last reference goes.
class IUnknown {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

class IDirectInputDevice7A : public IUnknown {
public:
    // Only a format of the 272-byte extended joystick state is taken.
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* Format) = 0;
    // Exactly one of exclusive/non-exclusive and one of foreground/background. The window
    // may be null.
    virtual HRESULT SetCooperativeLevel(HWND Wnd, DWORD Flags) = 0;
    // DI_NOEFFECT when already acquired; DIERR_OTHERAPPHASPRIO when another device of this
    // program holds the joystick exclusively; DIERR_UNPLUGGED when it is gone.
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    // Fills Data (Size bytes, the size of the data format) with the current state.
    virtual HRESULT GetDeviceState(DWORD Size, void* Data) = 0;
    virtual HRESULT Poll() = 0;
};
using LPDIRECTINPUTDEVICE7A = IDirectInputDevice7A*;
using LPDIRECTINPUTDEVICEA = IDirectInputDevice7A*;

class IDirectInput7A : public IUnknown {
public:
    // Calls Callback for each attached joystick (types 0 and DIDEVTYPE_JOYSTICK; other types
    // have no devices) until it returns DIENUM_STOP.
    virtual HRESULT EnumDevices(DWORD DevType, LPDIENUMDEVICESCALLBACKA Callback, void* Ref,
                                DWORD Flags) = 0;
    // Creates the device of an instance identifier that the enumeration reported.
    virtual HRESULT CreateDevice(REFGUID Instance, LPDIRECTINPUTDEVICEA* Device,
                                 IUnknown* Outer) = 0;
};
using LPDIRECTINPUT7A = IDirectInput7A*;

// Creates a DirectInput object of version 0x0700 (or later up to 0x07FF) for the
// interface IID_IDirectInput7A.
HRESULT DirectInputCreateEx(HINSTANCE Instance, DWORD Version, REFIID Iid, void** Out,
                            IUnknown* Outer);
