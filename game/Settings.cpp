/*
 * Loads, repairs and saves Config as its raw bytes, and keeps each difficulty's record table of
 * six entries sorted best first. ReadSettings must run before anything reads Difficulty or
 * CurrentStyle, since it sets both. EnterScoreIntoRecords reads the shared Score, PlayerNick and
 * Difficulty.
 */
#include "game/Settings.h"
#include "platform/rtl/CLib.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

SmallInt ValidStyleOrZero(SmallInt Value) { return Value >= 0 && Value <= 2 ? Value : 0; }

} // namespace

Integer ReadSettings(const char* FileName) {
    // Zeroing first makes a missing or short file leave every unread field at zero rather than at
    // earlier values.
    std::memset(&Config, 0, sizeof(Config));
    Integer Read = -1;
    if (std::FILE* F = std::fopen(FileName, "rb")) {
        Read = static_cast<Integer>(std::fread(&Config, 1, sizeof(Config), F));
        std::fclose(F);
        Config.Difficulty = ValidStyleOrZero(Config.Difficulty);
        Config.MusicStyle = ValidStyleOrZero(Config.MusicStyle);
        Difficulty = Config.Difficulty;
    }
    Config.ShowSuggestions = 1;
    Config.PictureOnLevelUp = 1;
    CurrentStyle = Config.MusicStyle;
    return Read;
}

Integer CompareRecords(const TRecordEntry& A, const TRecordEntry& B) {
    if (A.Points > B.Points) return -1;
    if (A.Points < B.Points) return 1;
    return 0;
}

void EnterScoreIntoRecords() {
    Integer D = ValidStyleOrZero(Difficulty);
    TRecordEntry* Table = Config.Records[D];
    // Table[5] is the lowest record because the table is kept sorted; a score that only equals it
    // does not enter.
    if (Score > Table[5].Points) {
        Table[5].Points = Score;
        std::memcpy(Table[5].Nick, PlayerNick, sizeof(Table[5].Nick));
        // Byte 3 is forced to zero, so at most three characters of the nickname are kept.
        Table[5].Nick[3] = 0;
    }
    std::sort(Table, Table + 6, [](const TRecordEntry& A, const TRecordEntry& B) {
        return CompareRecords(A, B) < 0;
    });
}

bool WriteSettings(const char* FileName) {
    String Temp = String(FileName) + ".new";
    std::FILE* F = std::fopen(Temp.c_str(), "wb");
    if (!F) return false;
    bool Ok = std::fwrite(&Config, 1, sizeof(Config), F) == sizeof(Config);
    Ok = Ok && CFileSync(F);
    // fclose runs even after a failed write or sync, so the handle is closed on every path once
    // opened; its result still counts toward success.
    Ok = (std::fclose(F) == 0) && Ok;
    // The old file is replaced only after the new bytes have been written in full and synced.
    if (Ok) Ok = std::rename(Temp.c_str(), FileName) == 0;
    if (!Ok) std::remove(Temp.c_str());
    return Ok;
}

String RecordNick(const TRecordEntry& Entry) {
    return String(Entry.Nick, strnlen(Entry.Nick, 3));
}

bool PanelPlaceOnScreen(Integer& Top, Integer& Left, Integer Width, Integer Height,
                        Integer ScreenWidth, Integer ScreenHeight) {
    if (Top <= 0 || Top >= ScreenHeight || Left <= 0 || Left >= ScreenWidth) return false;
    // A place saved on a larger screen would leave part of the panel (and its buttons) off
    // this one.
    Left = std::max(0, std::min(Left, ScreenWidth - Width));
    Top = std::max(0, std::min(Top, ScreenHeight - Height));
    return true;
}
