// The DirectInput-shaped joystick layer, read through SDL virtual joysticks.
#include "platform/media/DInput.h"

#include <SDL.h>

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Attaches a virtual joystick for the test's lifetime and keeps it open to drive it.
class TVirtualJoystick {
public:
    // Attaches a virtual joystick of the game-controller type with the given numbers of axes,
    // buttons and hats. If attaching fails, Index stays negative and Joy stays null, and the tests
    // catch this by asserting that Joy is not null.
    TVirtualJoystick(int Axes, int Buttons, int Hats) {
        Index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, Axes, Buttons, Hats);
        if (Index >= 0) Joy = SDL_JoystickOpen(Index);
    }
    // Closes the handle first and then detaches. After an explicit Detach, Index is -1, so the
    // device is detached only once, though Joy is still closed here.
    ~TVirtualJoystick() {
        if (Joy) SDL_JoystickClose(Joy);
        if (Index >= 0) Detach();
    }
    void Detach() {
        if (Index >= 0) {
            // The index may have shifted when another virtual joystick went away.
            const SDL_JoystickID Id = SDL_JoystickInstanceID(Joy);
            // Checks every current device index for the stored instance ID, and SDL_NumJoysticks
            // is read again on each pass. Setting Index to -1 afterwards makes a second Detach, or
            // the destructor, skip this.
            for (int I = 0; I < SDL_NumJoysticks(); ++I)
                if (SDL_JoystickGetDeviceInstanceID(I) == Id) SDL_JoystickDetachVirtual(I);
            Index = -1;
        }
    }
    int Index = -1;
    SDL_Joystick* Joy = nullptr;
};

class DInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keep SDL's joystick layer up across the test so virtual joysticks can be attached
        // before DirectInput starts.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // Asks for the version-7 ANSI interface with no instance handle and no outer object.
        // Because this is an ASSERT inside SetUp, a failure skips the test body, which would
        // otherwise use a null DI.
        ASSERT_EQ(DirectInputCreateEx(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput7A,
                                      reinterpret_cast<void**>(&DI), nullptr),
                  DI_OK);
    }
    // Releases DI while SDL's joystick subsystem is still up, in the reverse of the order used in
    // SetUp.
    void TearDown() override {
        if (DI) DI->Release();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // Copies each attached device of the given type into R. The capture-less lambda converts to
    // the callback pointer, and R's address travels as the reference argument. Enumeration
    // failures are recorded but don't stop the test.
    std::vector<DIDEVICEINSTANCEA> Enumerate(DWORD Type = DIDEVTYPE_JOYSTICK) {
        std::vector<DIDEVICEINSTANCEA> R;
        EXPECT_EQ(DI->EnumDevices(
                      Type,
                      [](LPCDIDEVICEINSTANCEA D, void* Ref) -> BOOL {
                          static_cast<std::vector<DIDEVICEINSTANCEA>*>(Ref)->push_back(*D);
                          return DIENUM_CONTINUE;
                      },
                      &R, DIEDFL_ATTACHEDONLY),
                  DI_OK);
        return R;
    }
    // Creates the device from its instance GUID, selects the extended joystick format, and asks
    // for exclusive foreground access with a null window. It returns null when creation fails, so
    // callers must check the result.
    IDirectInputDevice7A* Open(const DIDEVICEINSTANCEA& D) {
        IDirectInputDevice7A* Dev = nullptr;
        EXPECT_EQ(DI->CreateDevice(D.guidInstance, &Dev, nullptr), DI_OK);
        if (Dev) {
            EXPECT_EQ(Dev->SetDataFormat(&c_dfDIJoystick2), DI_OK);
            EXPECT_EQ(Dev->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_FOREGROUND), DI_OK);
        }
        return Dev;
    }
    IDirectInput7A* DI = nullptr;
};

// Version 0x0500 is refused as too old, and the out pointer is reset to null; it was preset to 1
// to show that it gets written. A GUID that is not an interface gives E_NOINTERFACE, and a null
// out pointer is an invalid parameter.
TEST(DInputCreate, ChecksVersionAndInterface) {
    void* Out = reinterpret_cast<void*>(1);
    EXPECT_EQ(DirectInputCreateEx(nullptr, 0x0500, IID_IDirectInput7A, &Out, nullptr),
              DIERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(Out, nullptr);
    EXPECT_EQ(DirectInputCreateEx(nullptr, 0x0700, GUID_Joystick, &Out, nullptr), E_NOINTERFACE);
    EXPECT_EQ(DirectInputCreateEx(nullptr, 0x0700, IID_IDirectInput7A, nullptr, nullptr),
              DIERR_INVALIDPARAM);
}

// Buttons start at offset 48 and velocities at offset 176, which leaves 176 - 48 = 128 button
// bytes inside the 272-byte state.
TEST(DInputFormat, ExtendedJoystickFormat) {
    EXPECT_EQ(c_dfDIJoystick2.dwDataSize, 272u);
    EXPECT_EQ(c_dfDIJoystick2.dwNumObjs, 164u);
    EXPECT_EQ(c_dfDIJoystick2.dwFlags, DIDF_ABSAXIS);
    // Every object lies inside the state; the last button ends where velocities begin.
    for (DWORD I = 0; I < c_dfDIJoystick2.dwNumObjs; ++I)
        EXPECT_LT(c_dfDIJoystick2.rgodf[I].dwOfs, 272u);
    EXPECT_EQ(offsetof(DIJOYSTATE2, rgbButtons), 48u);
    EXPECT_EQ(offsetof(DIJOYSTATE2, lVX), 176u);
}

// With no virtual joystick attached, both the joystick and the all-types enumeration are empty.
// Creating the generic joystick GUID fails with DIERR_DEVICENOTREG and nulls Dev, which was preset
// to 1. A null callback is refused.
TEST_F(DInputTest, NoJoystickMeansAnEmptyEnumeration) {
    EXPECT_TRUE(Enumerate().empty());
    EXPECT_TRUE(Enumerate(0).empty());
    IDirectInputDevice7A* Dev = reinterpret_cast<IDirectInputDevice7A*>(1);
    EXPECT_EQ(DI->CreateDevice(GUID_Joystick, &Dev, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(Dev, nullptr);
    EXPECT_EQ(DI->EnumDevices(DIDEVTYPE_JOYSTICK, nullptr, nullptr, 0), DIERR_INVALIDPARAM);
}

TEST_F(DInputTest, ReadsAxesButtonsAndHats) {
    TVirtualJoystick V(2, 4, 1);
    ASSERT_NE(V.Joy, nullptr) << SDL_GetError();
    auto List = Enumerate();
    ASSERT_EQ(List.size(), 1u);
    EXPECT_TRUE(Enumerate(DIDEVTYPE_KEYBOARD).empty());
    EXPECT_EQ(List[0].dwDevType & 0xFF, DIDEVTYPE_JOYSTICK);

    IDirectInputDevice7A* Dev = Open(List[0]);
    ASSERT_NE(Dev, nullptr);
    DIJOYSTATE2 S;
    // Reading before Acquire fails. After Acquire, a size of 80 bytes, which is not the 272 of
    // DIJOYSTATE2, is refused.
    EXPECT_EQ(Dev->GetDeviceState(sizeof S, &S), DIERR_NOTACQUIRED);
    ASSERT_EQ(Dev->Acquire(), DI_OK);
    EXPECT_EQ(Dev->GetDeviceState(80, &S), DIERR_INVALIDPARAM);

    // Axes map from SDL's -32768..32767 to 0..65535 by adding 32768, so 0 gives 32768 and -1 gives
    // 32767. Hat directions become hundredths of a degree clockwise from up: right is 9000 and
    // left-up is 31500. A centered hat reads 0xFFFFFFFF.
    struct Case {
        Sint16 X, Y;
        bool Button0, Button2;
        Uint8 Hat;
        LONG WantX, WantY;
        DWORD WantPov;
    } Cases[] = {
        {-32768, 32767, true, false, SDL_HAT_CENTERED, 0, 65535, 0xFFFFFFFF},
        {0, -1, false, true, SDL_HAT_RIGHT, 32768, 32767, 9000},
        {32767, -32768, true, true, SDL_HAT_LEFTUP, 65535, 0, 31500},
    };
    for (const Case& C : Cases) {
        SDL_JoystickSetVirtualAxis(V.Joy, 0, C.X);
        SDL_JoystickSetVirtualAxis(V.Joy, 1, C.Y);
        SDL_JoystickSetVirtualButton(V.Joy, 0, C.Button0);
        SDL_JoystickSetVirtualButton(V.Joy, 2, C.Button2);
        SDL_JoystickSetVirtualHat(V.Joy, 0, C.Hat);
        // Filling with 0x55 before each read means the zero and centered values checked below must
        // really be written by GetDeviceState.
        std::memset(&S, 0x55, sizeof S);
        ASSERT_EQ(Dev->GetDeviceState(sizeof S, &S), DI_OK);
        EXPECT_EQ(S.lX, C.WantX);
        EXPECT_EQ(S.lY, C.WantY);
        EXPECT_EQ(S.rgbButtons[0], C.Button0 ? 0x80 : 0);
        EXPECT_EQ(S.rgbButtons[1], 0);
        EXPECT_EQ(S.rgbButtons[2], C.Button2 ? 0x80 : 0);
        EXPECT_EQ(S.rgdwPOV[0], C.WantPov);
        // What the joystick lacks reads empty, not left over from the buffer.
        EXPECT_EQ(S.lZ, 0);
        EXPECT_EQ(S.rgbButtons[4], 0);
        EXPECT_EQ(S.rgdwPOV[1], 0xFFFFFFFFu);
        EXPECT_EQ(S.lFRz, 0);
    }
    EXPECT_EQ(Dev->Unacquire(), DI_OK);
    // A count of 0 shows that Open's reference was the only one.
    EXPECT_EQ(Dev->Release(), 0u);
}

// List[0] is First and List[1] is Second, in attach order: each device sees only the button
// pressed on its own virtual joystick. A callback returning DIENUM_STOP ends the enumeration after
// one device.
TEST_F(DInputTest, TwoJoysticksInEnumerationOrder) {
    TVirtualJoystick First(2, 2, 0), Second(2, 2, 0);
    ASSERT_NE(Second.Joy, nullptr);
    auto List = Enumerate();
    ASSERT_EQ(List.size(), 2u);
    // The callback may stop the enumeration.
    int Seen = 0;
    DI->EnumDevices(
        DIDEVTYPE_JOYSTICK,
        [](LPCDIDEVICEINSTANCEA, void* Ref) -> BOOL {
            ++*static_cast<int*>(Ref);
            return DIENUM_STOP;
        },
        &Seen, DIEDFL_ATTACHEDONLY);
    EXPECT_EQ(Seen, 1);

    IDirectInputDevice7A* A = Open(List[0]);
    IDirectInputDevice7A* B = Open(List[1]);
    ASSERT_TRUE(A && B);
    SDL_JoystickSetVirtualButton(First.Joy, 0, 1);
    SDL_JoystickSetVirtualButton(Second.Joy, 1, 1);
    DIJOYSTATE2 S;
    ASSERT_EQ(A->Acquire(), DI_OK);
    ASSERT_EQ(B->Acquire(), DI_OK);
    ASSERT_EQ(A->GetDeviceState(sizeof S, &S), DI_OK);
    EXPECT_EQ(S.rgbButtons[0], 0x80);
    EXPECT_EQ(S.rgbButtons[1], 0);
    ASSERT_EQ(B->GetDeviceState(sizeof S, &S), DI_OK);
    EXPECT_EQ(S.rgbButtons[0], 0);
    EXPECT_EQ(S.rgbButtons[1], 0x80);
    A->Release();
    B->Release();
}

// Two devices are created on the same joystick. While A holds exclusive access, acquiring A again
// gives DI_NOEFFECT and B is refused. Once A unacquires, B gets the joystick.
TEST_F(DInputTest, ExclusiveHolderBlocksASecondDevice) {
    TVirtualJoystick V(2, 2, 0);
    auto List = Enumerate();
    ASSERT_EQ(List.size(), 1u);
    IDirectInputDevice7A* A = Open(List[0]);
    IDirectInputDevice7A* B = Open(List[0]);
    ASSERT_TRUE(A && B);
    ASSERT_EQ(A->Acquire(), DI_OK);
    EXPECT_EQ(A->Acquire(), DI_NOEFFECT);
    EXPECT_EQ(B->Acquire(), DIERR_OTHERAPPHASPRIO);
    // Changing the cooperative level while acquired is refused. The later call at 203 is made
    // after Unacquire, so its failure comes from asking for both exclusive and nonexclusive at
    // once.
    EXPECT_EQ(A->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
              DIERR_ACQUIRED);
    A->Unacquire();
    EXPECT_EQ(B->Acquire(), DI_OK);
    EXPECT_EQ(A->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE),
              DIERR_INVALIDPARAM);
    A->Release();
    B->Release();
}

TEST_F(DInputTest, UnpluggedJoystickReportsLostInputAndCannotBeAcquired) {
    TVirtualJoystick V(2, 2, 0);
    auto List = Enumerate();
    ASSERT_EQ(List.size(), 1u);
    IDirectInputDevice7A* Dev = Open(List[0]);
    ASSERT_NE(Dev, nullptr);
    ASSERT_EQ(Dev->Acquire(), DI_OK);
    // V.Joy stays open after this, and the destructor closes it without detaching again.
    V.Detach();
    DIJOYSTATE2 S;
    // The first read after unplugging reports lost input. Re-acquiring then gives DIERR_UNPLUGGED,
    // and the device is gone from the enumeration.
    EXPECT_EQ(Dev->GetDeviceState(sizeof S, &S), DIERR_INPUTLOST);
    // Acquiring again must not report lost input forever.
    EXPECT_EQ(Dev->Acquire(), DIERR_UNPLUGGED);
    EXPECT_TRUE(Enumerate().empty());
    Dev->Release();
}

} // namespace
