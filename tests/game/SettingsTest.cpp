/*
 * Tests the 184-byte settings file. ReadSettings fills Config and the globals Difficulty and
 * CurrentStyle from however many bytes the file holds. EnterScoreIntoRecords puts Score and
 * PlayerNick into the six-entry table of the current difficulty, and WriteSettings writes the
 * whole record back. The offsets below follow the layout these tests assert: records start at byte
 * 36, take 48 bytes per difficulty, and take 8 bytes per entry, 4 for points and 4 for the
 * nickname. The fixture gives each test its own temporary folder and resets the shared game
 * globals first, and two last tests cover the clock text and the placing of stored panel
 * positions.
 */
#include "game/Clock.h"
#include "game/GameState.h"
#include "game/Settings.h"
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace {

class SettingsFile : public ::testing::Test {
protected:
    std::filesystem::path Dir;
    std::string File;

    void SetUp() override {
        // Config, Difficulty, Score and the other globals keep their values from the previous test
        // until this reset.
        ResetGameState();
        // The folder name joins gtest's random seed and the test's name, so no two tests share a
        // file and TearDown can remove the whole folder.
        Dir = std::filesystem::temp_directory_path() /
              ("orbix-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Dir);
        File = (Dir / "config.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    void WriteBytes(const std::vector<unsigned char>& Bytes) {
        // A temporary stream truncates the file, writes it and closes it at the end of the
        // statement, before the test reads anything.
        std::ofstream(File, std::ios::binary)
            .write(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
    }
    std::vector<unsigned char> ReadBytes() {
        std::ifstream In(File, std::ios::binary);
        // If the file is absent the stream fails at once and the vector comes back empty.
        return {std::istreambuf_iterator<char>(In), {}};
    }
};

Integer PointsAt(const std::vector<unsigned char>& B, size_t Offset) {
    Integer V;
    // Copying the 4 bytes instead of casting the pointer works at any offset, aligned or not, and
    // takes the value in host byte order.
    std::memcpy(&V, B.data() + Offset, 4);
    return V;
}

} // namespace

TEST_F(SettingsFile, MissingFileLeavesEverythingZeroButTheForcedSwitches) {
    // A missing file returns -1, yet the suggestion and level-up picture switches are still forced
    // to 1 while everything else stays zero.
    EXPECT_EQ(ReadSettings(File.c_str()), -1);
    EXPECT_EQ(Config.SoundOn, 0);
    EXPECT_EQ(Config.MusicOn, 0);
    EXPECT_EQ(Config.ShowSuggestions, 1);
    EXPECT_EQ(Config.PictureOnLevelUp, 1);
    EXPECT_EQ(Difficulty, 0);
    EXPECT_EQ(CurrentStyle, 0);
}

TEST_F(SettingsFile, FirstConfirmedEndWritesTheScoreAtItsOffset) {
    ReadSettings(File.c_str());
    Difficulty = 1;
    Score = 1234;
    std::memcpy(PlayerNick, "Ann", 4);
    // With Difficulty 1 and an empty table, the score takes entry 0 of table 1: points at 36 + 48
    // = 84 and the nickname at 88.
    EnterScoreIntoRecords();
    ASSERT_TRUE(WriteSettings(File.c_str()));
    auto B = ReadBytes();
    ASSERT_EQ(B.size(), 184u);
    EXPECT_EQ(PointsAt(B, 36 + 48 * 1), 1234);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&B[36 + 48 + 4])), "Ann");
    // Entries 1 to 5 of that table, at 84 + 8 * I, stay empty.
    for (int I = 1; I < 6; ++I) EXPECT_EQ(PointsAt(B, 36 + 48 + 8 * I), 0);
    EXPECT_EQ(PointsAt(B, 36), 0) << "other difficulties untouched";
    EXPECT_FALSE(std::filesystem::exists(File + ".new"));
}

TEST_F(SettingsFile, ScoreEqualToTheLowestRecordDoesNotEnter) {
    // Table 0 holds 600 down to 100 with nicknames Aa to Af. A score of 100 only ties the lowest
    // entry and is kept out, while 450 goes in at index 2, shifting 400, 300 and 200 down and
    // dropping 100.
    for (int I = 0; I < 6; ++I) Config.Records[0][I] = {600 - 100 * I, {'A', char('a' + I), 0, 0}};
    Score = 100;
    std::memcpy(PlayerNick, "Zed", 4);
    EnterScoreIntoRecords();
    EXPECT_EQ(Config.Records[0][5].Points, 100);
    EXPECT_EQ(RecordNick(Config.Records[0][5]), "Af");
    Score = 450;
    EnterScoreIntoRecords();
    std::vector<Integer> Points;
    for (const auto& E : Config.Records[0]) Points.push_back(E.Points);
    EXPECT_EQ(Points, (std::vector<Integer>{600, 500, 450, 400, 300, 200}));
    EXPECT_EQ(RecordNick(Config.Records[0][2]), "Zed");
}

TEST_F(SettingsFile, BytesTheGameDoesNotUseSurviveASave) {
    // This builds a full record with marker bytes the game does not interpret and byte 10 set as
    // the difficulty. The save must write the markers back as they were read.
    std::vector<unsigned char> B(184, 0);
    B[4] = 0xAB;
    B[7] = 1;
    B[8] = 2;
    B[9] = 3;
    B[183] = 0xCD;
    B[10] = 2; // hard
    WriteBytes(B);
    // The return value is the count of bytes taken, which is at most 184.
    EXPECT_EQ(ReadSettings(File.c_str()), 184);
    EXPECT_EQ(Difficulty, 2);
    ASSERT_TRUE(WriteSettings(File.c_str()));
    auto After = ReadBytes();
    EXPECT_EQ(After[4], 0xAB);
    EXPECT_EQ(After[7], 1);
    EXPECT_EQ(After[8], 2);
    EXPECT_EQ(After[9], 3);
    EXPECT_EQ(After[183], 0xCD);
    EXPECT_EQ(After[3], 1) << "the level-up picture switch is forced on";
    EXPECT_EQ(After[5], 1) << "the suggestion switch is forced on";
}

TEST_F(SettingsFile, DamagedFilesAreReadWithoutAFault) {
    // Short file: only its own bytes are filled.
    WriteBytes({1, 1, 1});
    // From a 3-byte file only those bytes are filled, so SoundOn becomes 1 and the records keep
    // their zeros.
    EXPECT_EQ(ReadSettings(File.c_str()), 3);
    EXPECT_EQ(Config.SoundOn, 1);
    EXPECT_EQ(Config.Records[2][5].Points, 0);

    // Difficulty and style out of range, nicknames without their zero byte, a long file.
    std::vector<unsigned char> B(300, 'x');
    // Byte 10, the difficulty, gets 7, which is out of range and falls back to 0. The style checks
    // below expect 0 for both MusicStyle and CurrentStyle.
    B[10] = 7;
    B[11] = 0;
    B[180] = 0xFF;
    B[181] = 0xFF;
    WriteBytes(B);
    // A 300-byte file is read only up to the record's 184 bytes.
    EXPECT_EQ(ReadSettings(File.c_str()), 184);
    EXPECT_EQ(Difficulty, 0);
    EXPECT_EQ(Config.MusicStyle, 0);
    EXPECT_EQ(CurrentStyle, 0);
    // When no zero byte ends the nickname, RecordNick stops after three characters.
    EXPECT_EQ(RecordNick(Config.Records[0][0]), "xxx");
    Score = 2100000000; // above the 0x78787878 points of the garbage entries
    EnterScoreIntoRecords();
    EXPECT_EQ(Config.Records[0][0].Points, 2100000000);
}

TEST_F(SettingsFile, AFileThatCannotBeCreatedChangesNothing) {
    WriteBytes(std::vector<unsigned char>(184, 9));
    std::string Missing = (Dir / "no-such-folder" / "config.ini").string();
    // The folder does not exist, so the file cannot be created. The call returns false and the
    // file already in Dir keeps its bytes.
    EXPECT_FALSE(WriteSettings(Missing.c_str()));
    EXPECT_EQ(ReadBytes(), std::vector<unsigned char>(184, 9));
}

// FormatClock gives hours, minutes and seconds, and it sets MinutesLeft to the minutes field
// alone: 3600 gives 01:00:00 with 0, and 3599 gives 00:59:59 with 59.
TEST(Clock, TextAndMinutes) {
    struct Case {
        Integer Seconds;
        const char* Text;
        SmallInt Minutes;
    } Cases[] = {{3600, "01:00:00", 0}, {3599, "00:59:59", 59}, {1200, "00:20:00", 20},
                 {61, "00:01:01", 1},   {0, "00:00:00", 0}};
    for (const auto& C : Cases) {
        EXPECT_STREQ(FormatClock(C.Seconds), C.Text);
        EXPECT_EQ(MinutesLeft, C.Minutes);
    }
}

// A stored place is used only when Top is above 0 and below the screen height and Left lies inside
// the screen width; otherwise both values are left as they were. A used place is pulled back so
// that the panel fits. For example, 500,840 for 412 x 416 on a 1024 x 768 screen becomes 768 - 416
// = 352 and 1024 - 412 = 612.
TEST(PanelPlaces, StoredPlacesAreUsedOnlyInsideTheScreenAndKeepThePanelOnIt) {
    // The records panel (412 x 416) and the clock panel (192 x 199).
    struct {
        Integer Top, Left, Width, Height, ScreenW, ScreenH;
        bool Used;
        Integer WantTop, WantLeft;
    } Cases[] = {
        {64, 696, 412, 416, 1280, 1024, true, 64, 696},    // fits: stays
        {500, 840, 412, 416, 1024, 768, true, 352, 612},   // saved on 1280 x 1024
        {700, 100, 192, 199, 1024, 768, true, 569, 100},   // only the bottom sticks out
        {608, 868, 412, 416, 1280, 1024, true, 608, 868},  // touches both edges: stays
        {0, 100, 192, 199, 1024, 768, false, 0, 100},      // top 0: layout place
        {768, 100, 192, 199, 1024, 768, false, 768, 100},  // top at the screen's height
        {100, -5, 192, 199, 1024, 768, false, 100, -5},    // left off the screen
        {100, 1024, 192, 199, 1024, 768, false, 100, 1024}, // left at the screen's width
    };
    for (const auto& C : Cases) {
        Integer Top = C.Top, Left = C.Left;
        EXPECT_EQ(PanelPlaceOnScreen(Top, Left, C.Width, C.Height, C.ScreenW, C.ScreenH), C.Used)
            << C.Top << "," << C.Left;
        EXPECT_EQ(Top, C.WantTop) << C.Top << "," << C.Left;
        EXPECT_EQ(Left, C.WantLeft) << C.Top << "," << C.Left;
    }
}
