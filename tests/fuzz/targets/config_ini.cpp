// The game's settings and records file: read, its records used as the game uses them, and
// written back.
#include "tests/fuzz/FuzzSupport.h"

#include "game/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzStartUp();
    const std::string Path = FuzzWriteFile(Data, Size, ".ini");
    ReadSettings(Path.c_str());
    for (const auto& Table : Config.Records)
        for (const TRecordEntry& Entry : Table)
            FuzzCheck(RecordNick(Entry).size() <= 3, "a nickname longer than 3 characters");
    EnterScoreIntoRecords();
    WriteSettings(Path.c_str());
    return 0;
}
