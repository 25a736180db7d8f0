#pragma once
// The game's seven windows built from their layouts, offscreen, in a fresh working folder:
// the fixture the window tests share.
#include "game/GameState.h"
#include "game/Joystick.h"
#include "game/Program.h"
#include "game/Unit1.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "game/Unit4.h"
#include "game/Unit7.h"
#include "platform/classes/Units.h"
#include "platform/forms/Forms.h"
#include "platform/os/Kernel32.h"
#include "platform/rtl/CLib.h"

#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

class GameWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterProgramUnits();
        InitializeUnits();
        Application->Initialize();
    }

    void SetUp() override {
        // A test that ended the game leaves the application terminated: the next one starts
        // with the units started afresh.
        if (Application->GetTerminated()) {
            FinalizeUnits();
            InitializeUnits();
            Application->Initialize();
        }
        Dir = std::filesystem::temp_directory_path() / ("zel-gamewin-" + std::to_string(getpid()));
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
        Saved = std::filesystem::current_path();
        std::filesystem::current_path(Dir);
        ResetGameState();
        GameRandomSource = CRand;
        Messages.clear();
        SetMessageBoxSink([this](const String& Text, const String&, UINT) {
            Messages.push_back(Text);
            return IDOK;
        });
    }
    void TearDown() override {
        DoneApplication();
        Form1 = nullptr;
        Form2 = nullptr;
        Form3 = nullptr;
        Form4 = nullptr;
        Form5 = nullptr;
        Form6 = nullptr;
        Form7 = nullptr;
        GameView = nullptr;
        for (TJoystick*& J : Joysticks) {
            if (J) J->Release();
            delete J;
            J = nullptr;
        }
        JoystickCount = 0;
        Screen->SetCursor(crDefault);
        SetMessageBoxSink({});
        std::filesystem::current_path(Saved);
        std::filesystem::remove_all(Dir);
    }

    // Writes a settings file for the next start.
    static void WriteConfig(const TConfigRecord& C) {
        std::ofstream F("config.ini", std::ios::binary);
        F.write(reinterpret_cast<const char*>(&C), sizeof C);
    }
    static std::vector<char> ReadConfigBytes() {
        std::ifstream F("config.ini", std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(F), {});
    }

    void Start() { CreateGameForms(); }
    // The intro closes and the first view switch shows the board.
    void StartPlaying() {
        Start();
        Form3->Close();
        Form1->ToggleGameView();
    }
    static void Key(TCustomForm* Form, Word K) {
        if (auto* F1 = dynamic_cast<TForm1*>(Form)) return F1->FormKeyDown(F1, K, {});
        if (auto* F4 = dynamic_cast<TForm4*>(Form)) return F4->FormKeyDown(F4, K, {});
        if (auto* F3 = dynamic_cast<TForm3*>(Form)) return F3->FormKeyDown(F3, K, {});
        if (auto* F7 = dynamic_cast<TForm7*>(Form)) return F7->FormKeyDown(F7, K, {});
    }
    static void KeyUp(Word K) { Form1->FormKeyUp(Form1, K, {}); }
    // Runs Action once the next wait pumps messages.
    static void Later(std::function<void()> Action) { QTimer::singleShot(30, Action); }
    // A copy of the board's 25 playing cells.
    static std::vector<Byte> Cells() {
        std::vector<Byte> V;
        for (Integer X = 1; X <= 5; ++X)
            for (Integer Y = 1; Y <= 5; ++Y)
                V.push_back(Board[X][Y]);
        return V;
    }
    // A board without runs whatever moves next (rows differ by 1, columns by 2, mod 6).
    static void RunFreeBoard() {
        for (Integer X = 1; X <= 5; ++X)
            for (Integer Y = 1; Y <= 5; ++Y)
                Board[X][Y] = static_cast<Byte>((X + 2 * Y) % 6 + 1);
        Board[5][5] = cellHole;
    }

    std::filesystem::path Dir, Saved;
    std::vector<String> Messages;
};
