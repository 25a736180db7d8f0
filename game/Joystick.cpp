#include "game/Joystick.h"
#include "game/GameState.h"
#include "platform/os/Kernel32.h"

TJoystick* Joysticks[MaxJoysticks];
Cardinal JoystickCount;
DIJOYSTATE2 JoyState;

namespace {

HRESULT CreateInput(IDirectInput7A** Out) {
    return DirectInputCreateEx(reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr)),
                               DIRECTINPUT_VERSION, IID_IDirectInput7A,
                               reinterpret_cast<void**>(Out), nullptr);
}

BOOL EnumJoystick(LPCDIDEVICEINSTANCEA Instance, void* Ref) {
    auto* Self = static_cast<TJoystick*>(Ref);
    if (Self == nullptr) return DIENUM_STOP;
    if (Self->EnumCounter == Self->Index &&
        SUCCEEDED(Self->InputObject->CreateDevice(Instance->guidInstance, &Self->Device, nullptr)))
        return DIENUM_STOP;
    ++Self->EnumCounter;
    return DIENUM_CONTINUE;
}

BOOL CountJoystick(LPCDIDEVICEINSTANCEA, void* Ref) {
    ++*static_cast<Cardinal*>(Ref);
    return DIENUM_CONTINUE;
}

} // namespace

HRESULT TJoystick::Init() {
    HRESULT R = CreateInput(&InputObject);
    if (FAILED(R)) return R;
    R = InputObject->EnumDevices(DIDEVTYPE_JOYSTICK, EnumJoystick, this, DIEDFL_ATTACHEDONLY);
    if (FAILED(R)) return R;
    if (Device == nullptr) return E_FAIL;
    R = Device->SetDataFormat(&c_dfDIJoystick2);
    if (FAILED(R)) return R;
    R = Device->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
    if (FAILED(R)) return R;
    return DI_OK;
}

HRESULT TJoystick::Read(DIJOYSTATE2* State) {
    if (Device == nullptr) return DI_OK;
    HRESULT R = Device->Acquire();
    if (FAILED(R)) {
        R = Device->Acquire();
        // A device that keeps losing its input is given up after a few tries: the poll then
        // skips this read instead of hanging in the loop.
        for (Integer Tries = 0; R == DIERR_INPUTLOST; ++Tries) {
            if (Tries >= MaxAcquireRetries) return E_FAIL;
            R = Device->Acquire();
        }
        if (R == DIERR_NOTINITIALIZED || R == DIERR_INVALIDPARAM) return E_FAIL;
        if (R == DIERR_OTHERAPPHASPRIO) return DI_OK;
    }
    R = Device->GetDeviceState(sizeof(DIJOYSTATE2), State);
    return FAILED(R) ? R : DI_OK;
}

HRESULT TJoystick::Release() {
    if (Device != nullptr) {
        Device->Unacquire();
        Device->Release();
        Device = nullptr;
    }
    if (InputObject != nullptr) {
        InputObject->Release();
        InputObject = nullptr;
    }
    return DI_OK;
}

Cardinal CountJoysticks() {
    // The counting object is kept for the life of the program.
    static IDirectInput7A* Input = nullptr;
    Cardinal Count = 0;
    if (Input != nullptr || SUCCEEDED(CreateInput(&Input)))
        Input->EnumDevices(DIDEVTYPE_JOYSTICK, CountJoystick, &Count, DIEDFL_ATTACHEDONLY);
    return Count;
}

void CreateJoystickReaders() {
    JoystickCount = CountJoysticks();
    for (Cardinal I = 0; I < JoystickCount && I < MaxJoysticks; ++I) {
        Joysticks[I] = new TJoystick(I);
        Joysticks[I]->Init();
    }
}

void PollJoystick(const TJoystickActions& Actions) {
    if (Actions.Busy && Actions.Busy()) return;
    if (JoystickCount == 0 || Joysticks[0] == nullptr) return;
    // A failed read (a device that cannot be acquired, or gone) gives no new state.
    if (FAILED(Joysticks[0]->Read(&JoyState))) return;

    if (JoyState.rgbButtons[0] & 0x80) {
        if (!JoyButtonLatch) {
            JoyButtonLatch = 1;
            if (Actions.ToggleView) Actions.ToggleView();
        }
    } else if (JoyState.rgbButtons[2] & 0x80) {
        if (!JoyButtonLatch) {
            JoyButtonLatch = 1;
            if (Actions.CloseGame) Actions.CloseGame();
        }
    } else {
        JoyButtonLatch = 0;
    }

    // The close above may have run a pumping wait in which later polls read newer states:
    // the stick acts on the state as it is now.
    TMoveDirection Direction;
    if (JoyState.lY > JoyAxisHigh)
        Direction = mdDown;
    else if (JoyState.lY < JoyAxisLow)
        Direction = mdUp;
    else if (JoyState.lX > JoyAxisHigh)
        Direction = mdRight;
    else if (JoyState.lX < JoyAxisLow)
        Direction = mdLeft;
    else {
        JoyAxisLatch = 0;
        return;
    }
    if (!JoyAxisLatch) {
        JoyAxisLatch = 1;
        if (Actions.Move) Actions.Move(Direction);
    }
}
