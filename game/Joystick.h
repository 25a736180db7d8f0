#pragma once
// The joystick: TJoystick (one attached joystick read through the DirectInput-shaped
// platform layer), the readers created at start, and the 200 ms poll that turns the first
// joystick's stick and buttons into moves, the view switch and the close.
#include "game/Board.h"
#include "platform/media/DInput.h"

#include <functional>

class TJoystick {
public:
    explicit TJoystick(Cardinal AIndex) : Index(AIndex) {}
    // Creates the input object, takes the Index-th attached joystick and sets its data
    // format and cooperative level. 0 on success, else the failing call's result.
    HRESULT Init();
    // Reads the state into State (272 bytes). 0 without reading when there is no device or
    // another program holds it; E_FAIL when the device cannot be acquired.
    HRESULT Read(DIJOYSTATE2* State);
    HRESULT Release();

    Cardinal Index = 0;
    Cardinal EnumCounter = 0;
    IDirectInput7A* InputObject = nullptr;
    IDirectInputDevice7A* Device = nullptr;

    // How often a read acquires a device again that keeps reporting lost input before the
    // read gives up.
    static constexpr Integer MaxAcquireRetries = 16;
};

// The number of attached joysticks.
Cardinal CountJoysticks();

constexpr Cardinal MaxJoysticks = 8;
// The readers of the attached joysticks (the first MaxJoysticks), created once at start and
// kept until the program ends; only the first is polled.
extern TJoystick* Joysticks[MaxJoysticks];
// The number of attached joysticks counted at start (may exceed MaxJoysticks).
extern Cardinal JoystickCount;
// The last state read from the first joystick; all zero before the first read.
extern DIJOYSTATE2 JoyState;

// Counts the attached joysticks into JoystickCount and creates and initialises a reader for
// each of the first MaxJoysticks. A reader whose initialisation fails stays and reads nothing.
void CreateJoystickReaders();

// What the joystick poll does to the game; the main window supplies it.
struct TJoystickActions {
    // True while a move runs (the hourglass shows): the poll then does nothing.
    std::function<bool()> Busy;
    // Button 0.
    std::function<void()> ToggleView;
    // Button 2: asks to end the game.
    std::function<void()> CloseGame;
    // The stick pushed to an edge.
    std::function<void(TMoveDirection)> Move;
};

// The stick's edges: an axis beyond them (0..65535, centre about 32767) moves a bubble.
constexpr LONG JoyAxisHigh = 65000;
constexpr LONG JoyAxisLow = 127;

// One tick of the joystick poll: reads the first joystick into JoyState and acts on it.
// Button 0 switches the view and button 2 closes, once per press (JoyButtonLatch); the stick
// moves down, up, right or left once per push (JoyAxisLatch) and must come back to the
// middle before the next move. Without a joystick, while busy, or when the read fails, the
// tick does nothing and the latches keep their state.
void PollJoystick(const TJoystickActions& Actions);
