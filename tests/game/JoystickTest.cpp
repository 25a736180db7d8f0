// The joystick readers and the poll, driven by SDL virtual joysticks, and the reader's
// acquisition against a device that misbehaves.
#include "game/Joystick.h"

#include "game/GameState.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A virtual joystick attached for the test's lifetime and kept open to drive it.
class TVirtualJoystick {
public:
    TVirtualJoystick() {
        // Attaches a virtual game-controller-type joystick with 2 axes, 4 buttons and no hats,
        // then opens it at the returned device index. On failure Joy stays null, and the tests
        // check for that.
        const int Index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
        if (Index >= 0) Joy = SDL_JoystickOpen(Index);
    }
    ~TVirtualJoystick() {
        if (!Joy) return;
        // The instance id is taken before the close. Detaching needs the device index, which is
        // found by searching for that id.
        const SDL_JoystickID Id = SDL_JoystickInstanceID(Joy);
        SDL_JoystickClose(Joy);
        for (int I = 0; I < SDL_NumJoysticks(); ++I)
            if (SDL_JoystickGetDeviceInstanceID(I) == Id) SDL_JoystickDetachVirtual(I);
    }
    // Axis values as SDL gives them: -32768..32767, read as 0..65535.
    void Set(Sint16 X, Sint16 Y, bool Button0 = false, bool Button2 = false) {
        // X and Y drive axes 0 and 1. Only buttons 0 and 2 are set; buttons 1 and 3 stay released.
        SDL_JoystickSetVirtualAxis(Joy, 0, X);
        SDL_JoystickSetVirtualAxis(Joy, 1, Y);
        SDL_JoystickSetVirtualButton(Joy, 0, Button0);
        SDL_JoystickSetVirtualButton(Joy, 2, Button2);
    }
    SDL_Joystick* Joy = nullptr;
};

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keep SDL's joystick layer up so virtual joysticks can be attached before the
        // readers are created.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        ResetGameState();
        // Clears readers and joystick state that an earlier test may have left behind.
        FreeReaders();
        Actions.Busy = [this] { return Busy; };
        Actions.ToggleView = [this] { Log.push_back("view"); };
        Actions.CloseGame = [this] { Log.push_back("close"); };
        Actions.Move = [this](TMoveDirection D) {
            // The names are indexed by the TMoveDirection value.
            static const char* const Names[] = {"down", "up", "right", "left"};
            Log.push_back(Names[D]);
        };
    }
    void TearDown() override {
        FreeReaders();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    static void FreeReaders() {
        // Each reader is released and then deleted. After that the count is set to 0 and JoyState
        // is zeroed.
        for (TJoystick*& J : Joysticks) {
            if (J) J->Release();
            delete J;
            J = nullptr;
        }
        JoystickCount = 0;
        std::memset(&JoyState, 0, sizeof JoyState);
    }
    // One poll; what it did, joined by commas.
    std::string Poll() {
        Log.clear();
        PollJoystick(Actions);
        std::string S;
        // For example, a poll that toggled the view and then moved down gives "view,down"; a poll
        // that did nothing gives "".
        for (const auto& L : Log) S += (S.empty() ? "" : ",") + L;
        return S;
    }

    TJoystickActions Actions;
    std::vector<std::string> Log;
    bool Busy = false;
};

TEST_F(JoystickTest, WithoutJoystickThereAreNoReadersAndThePollDoesNothing) {
    CreateJoystickReaders();
    EXPECT_EQ(JoystickCount, 0u);
    EXPECT_EQ(Joysticks[0], nullptr);
    EXPECT_EQ(Poll(), "");
}

TEST_F(JoystickTest, ReadersTakeTheAttachedJoysticksInEnumerationOrder) {
    TVirtualJoystick First, Second;
    ASSERT_NE(Second.Joy, nullptr) << SDL_GetError();
    CreateJoystickReaders();
    ASSERT_EQ(JoystickCount, 2u);
    ASSERT_NE(Joysticks[0], nullptr);
    ASSERT_NE(Joysticks[1], nullptr);
    EXPECT_EQ(Joysticks[2], nullptr);
    EXPECT_EQ(Joysticks[1]->Index, 1u);

    First.Set(0, 0, true, false);
    Second.Set(0, 0, false, true);
    DIJOYSTATE2 S;
    ASSERT_EQ(Joysticks[0]->Read(&S), DI_OK);
    // A pressed button reads as 0x80 and a released one as 0.
    EXPECT_EQ(S.rgbButtons[0], 0x80);
    EXPECT_EQ(S.rgbButtons[2], 0);
    ASSERT_EQ(Joysticks[1]->Read(&S), DI_OK);
    EXPECT_EQ(S.rgbButtons[0], 0);
    EXPECT_EQ(S.rgbButtons[2], 0x80);

    // A reader for a joystick that is not there has no device: it reads nothing.
    TJoystick Third(2);
    // Index 2 has no attached joystick, so Init fails with E_FAIL and leaves Device null. Read
    // still returns DI_OK but leaves every byte at the 0x55 fill.
    EXPECT_EQ(Third.Init(), E_FAIL);
    EXPECT_EQ(Third.Device, nullptr);
    std::memset(&S, 0x55, sizeof S);
    EXPECT_EQ(Third.Read(&S), DI_OK);
    EXPECT_EQ(S.lX, 0x55555555);
    EXPECT_EQ(Third.Release(), DI_OK);
    EXPECT_EQ(Third.InputObject, nullptr);
}

TEST_F(JoystickTest, StickAndButtonsActOncePerPush) {
    TVirtualJoystick V;
    ASSERT_NE(V.Joy, nullptr) << SDL_GetError();
    CreateJoystickReaders();
    ASSERT_EQ(JoystickCount, 1u);

    // SDL's range -32768..32767 reads as 0..65535 after adding 32768. So Y 32232 gives 65000,
    // which is not beyond 65000, while 32233 gives 65001 and moves down. X -32641 gives 127, which
    // is not below 127, while -32642 gives 126 and moves left.
    constexpr Sint16 Lo = -32768, Hi = 32767;
    struct Step {
        Sint16 X, Y;
        bool Button0, Button2;
        const char* Want;
    } Steps[] = {
        {0, 0, false, false, ""},
        {0, Hi, false, false, "down"},
        {0, Hi, false, false, ""},   // held: no second move
        {0, Lo, false, false, ""},   // pushed straight to the other edge: still held
        {0, 0, false, false, ""},    // back in the middle
        {0, Lo, false, false, "up"},
        {0, 0, false, false, ""},
        {Hi, 0, false, false, "right"},
        {0, 0, false, false, ""},
        {Lo, 0, false, false, "left"},
        {0, 0, false, false, ""},
        {Hi, Hi, false, false, "down"}, // the vertical axis comes first
        {0, 0, false, false, ""},
        // The edges: beyond 65000 and below 127 on the 0..65535 scale.
        {0, 32232, false, false, ""},
        {0, 32233, false, false, "down"},
        {0, 0, false, false, ""},
        {-32641, 0, false, false, ""},
        {-32642, 0, false, false, "left"},
        {0, 0, false, false, ""},
        // Buttons.
        {0, 0, true, false, "view"},
        {0, 0, true, false, ""},
        {0, 0, false, false, ""},
        {0, 0, true, false, "view"},
        {0, 0, false, true, ""}, // button 2 while the latch of button 0 is still set
        {0, 0, false, false, ""},
        {0, 0, false, true, "close"},
        {0, 0, false, true, ""},
        {0, 0, true, true, ""},
        {0, 0, false, false, ""},
        {0, Hi, true, false, "view,down"},
    };
    // Each step sets the whole stick and both buttons, then polls once. Latches carry over from
    // one step to the next, so the order of Steps matters.
    for (size_t I = 0; I < std::size(Steps); ++I) {
        const Step& S = Steps[I];
        V.Set(S.X, S.Y, S.Button0, S.Button2);
        EXPECT_EQ(Poll(), S.Want) << "step " << I;
    }
}

TEST_F(JoystickTest, BusyPollLeavesStateAndLatchesAlone) {
    TVirtualJoystick V;
    ASSERT_NE(V.Joy, nullptr) << SDL_GetError();
    CreateJoystickReaders();
    // A full push down with button 0 held, while Busy makes the poll read nothing and set no
    // latch.
    V.Set(0, 32767, true, false);
    Busy = true;
    EXPECT_EQ(Poll(), "");
    EXPECT_EQ(JoyState.lY, 0) << "nothing was read";
    EXPECT_EQ(JoyAxisLatch, 0);
    EXPECT_EQ(JoyButtonLatch, 0);
    Busy = false;
    // The same stick and button act on the first poll that is not busy.
    EXPECT_EQ(Poll(), "view,down");
    // 32767 plus 32768 gives the top of the scale, 65535.
    EXPECT_EQ(JoyState.lY, 65535);
}

// A device whose Acquire answers from a script (the last answer repeats) and whose state
// marks what it wrote.
class TScriptedDevice final : public IDirectInputDevice7A {
public:
    // The scripted results of successive Acquire calls.
    std::vector<HRESULT> Answers;
    HRESULT StateResult = DI_OK;
    // Counts the Acquire calls so each case can check how often the reader retried.
    int Acquires = 0;
    bool StateRead = false;

    // Fixed reference counts keep the reader's AddRef and Release calls from affecting this stack
    // object.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 0; }
    HRESULT SetDataFormat(const DIDATAFORMAT*) override { return DI_OK; }
    HRESULT SetCooperativeLevel(HWND, DWORD) override { return DI_OK; }
    HRESULT Acquire() override {
        // Call n gets Answers[n], and once the script runs out the last answer repeats, so {Lost}
        // answers Lost to every call. Answers must not be empty.
        const size_t I = std::min(size_t(Acquires), Answers.size() - 1);
        ++Acquires;
        return Answers[I];
    }
    HRESULT Unacquire() override { return DI_OK; }
    HRESULT GetDeviceState(DWORD Size, void* Data) override {
        if (FAILED(StateResult)) return StateResult;
        std::memset(Data, 0, Size);
        // 1234 marks a real read and cannot be mistaken for the 0x55555555 fill.
        static_cast<DIJOYSTATE2*>(Data)->lX = 1234;
        StateRead = true;
        return DI_OK;
    }
    HRESULT Poll() override { return DI_OK; }
};

TEST(JoystickRead, AcquisitionOutcomes) {
    const HRESULT Lost = DIERR_INPUTLOST;
    // The "lost for good" case expects two plus MaxAcquireRetries calls to Acquire before E_FAIL.
    const int Bounded = 2 + TJoystick::MaxAcquireRetries;
    struct Case {
        const char* Name;
        std::vector<HRESULT> Answers;
        HRESULT StateResult;
        HRESULT Want;
        bool Reads;
        int Acquires;
    } Cases[] = {
        {"acquired", {DI_OK}, DI_OK, DI_OK, true, 1},
        {"already acquired", {DI_NOEFFECT}, DI_OK, DI_OK, true, 1},
        {"lost a few times", {Lost, Lost, Lost, DI_OK}, DI_OK, DI_OK, true, 4},
        {"lost for good", {Lost}, DI_OK, E_FAIL, false, Bounded},
        {"held by another program", {DIERR_OTHERAPPHASPRIO}, DI_OK, DI_OK, false, 2},
        {"not initialised", {DIERR_NOTINITIALIZED}, DI_OK, E_FAIL, false, 2},
        {"invalid", {DIERR_INVALIDPARAM}, DI_OK, E_FAIL, false, 2},
        {"unplugged", {DIERR_UNPLUGGED}, DIERR_INPUTLOST, DIERR_INPUTLOST, false, 2},
    };
    for (const Case& C : Cases) {
        // Each case gets a fresh device and reader, and S is filled with 0x55 so that a state left
        // untouched reads as 0x55555555.
        TScriptedDevice Device;
        Device.Answers = C.Answers;
        Device.StateResult = C.StateResult;
        TJoystick Reader(0);
        // The device is set directly instead of through Init, so the reader uses the scripted
        // device.
        Reader.Device = &Device;
        DIJOYSTATE2 S;
        std::memset(&S, 0x55, sizeof S);
        EXPECT_EQ(Reader.Read(&S), C.Want) << C.Name;
        EXPECT_EQ(Device.StateRead, C.Reads) << C.Name;
        EXPECT_EQ(S.lX, C.Reads ? 1234 : 0x55555555) << C.Name;
        EXPECT_EQ(Device.Acquires, C.Acquires) << C.Name;
    }
}

TEST_F(JoystickTest, PollSkipsAReadThatFails) {
    // The first joystick keeps losing its input: the poll gives up on that tick and acts on
    // nothing, whatever the last state held.
    TScriptedDevice Device;
    Device.Answers = {DIERR_INPUTLOST};
    TJoystick Reader(0);
    Reader.Device = &Device;
    // The stack reader goes straight into slot 0. It is taken out again at the end, before
    // TearDown's FreeReaders would release and delete it.
    Joysticks[0] = &Reader;
    JoystickCount = 1;
    // A full push and a pressed button in the previous state show that the failed read does not
    // make the poll act on old values.
    JoyState.lX = 32767;
    JoyState.lY = 65535;
    JoyState.rgbButtons[0] = 0x80;
    EXPECT_EQ(Poll(), "");
    EXPECT_EQ(JoyAxisLatch, 0);
    EXPECT_EQ(JoyButtonLatch, 0);
    Joysticks[0] = nullptr;
    JoystickCount = 0;
}

} // namespace
