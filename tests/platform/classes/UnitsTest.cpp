// The unit start-up and shut-down list.
#include "platform/classes/Units.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {
String Log;

TEST(UnitsTest, StartInOrderStopInReverseAndRestart) {
    Log.clear();
    RegisterUnit("TestUnitA", [] { Log += "a"; }, [] { Log += "A"; });
    RegisterUnit("TestUnitB", [] { Log += "b"; }, [] { throw Exception("B failed"); });
    RegisterUnit("TestUnitC", nullptr, [] { Log += "C"; });
    RegisterUnit("TestUnitA", [] { Log += "x"; }, nullptr);   // already listed: ignored
    InitializeUnits();
    InitializeUnits();   // started units do not start again
    EXPECT_EQ(Log, "ab");
    EXPECT_TRUE(UnitInitialized("TestUnitB"));
    // A failing shut-down does not stop the others; its error comes last.
    try {
        FinalizeUnits();
        ADD_FAILURE();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "B failed");
    }
    EXPECT_EQ(Log, "abCA");
    EXPECT_FALSE(UnitInitialized("TestUnitA"));
    FinalizeUnits();   // nothing started: nothing runs
    EXPECT_EQ(Log, "abCA");
    InitializeUnits();
    EXPECT_EQ(Log, "abCAab");
    EXPECT_THROW(FinalizeUnits(), Exception);
}

TEST(UnitsTest, UnRegisteringStopsAndForgetsEveryUnit) {
    // Units of earlier tests go first; one of them fails its shut-down on purpose, and the
    // list is empty all the same.
    RegisterUnit("TestUnitFails", nullptr, [] { throw Exception("stop failed"); });
    InitializeUnits();
    EXPECT_THROW(UnRegisterUnits(), Exception);
    EXPECT_TRUE(RegisteredUnits().empty());
    Log.clear();
    RegisterUnit("TestUnitLate", [] { Log += "l"; }, [] { Log += "L"; });
    RegisterUnit("TestUnitEarly", [] { Log += "e"; }, [] { Log += "E"; });
    InitializeUnits();
    UnRegisterUnits();
    EXPECT_EQ(Log, "leEL") << "stopped in reverse order";
    EXPECT_TRUE(RegisteredUnits().empty());
    // Assembled again, the list takes the new order.
    RegisterUnit("TestUnitEarly", [] { Log += "e"; }, [] { Log += "E"; });
    RegisterUnit("TestUnitLate", [] { Log += "l"; }, [] { Log += "L"; });
    EXPECT_EQ(RegisteredUnits(), (TArray<String>{"TestUnitEarly", "TestUnitLate"}));
    Log.clear();
    InitializeUnits();
    EXPECT_EQ(Log, "el");
    UnRegisterUnits();
}

TEST(UnitsTest, AFailingStartUpLeavesTheUnitStopped) {
    Log.clear();
    static bool Fail = true;
    RegisterUnit("TestUnitFlaky", [] {
        if (Fail) throw Exception("not yet");
        Log += "f";
    }, [] { Log += "F"; });
    EXPECT_THROW(InitializeUnits(), Exception);
    EXPECT_FALSE(UnitInitialized("TestUnitFlaky"));
    Fail = false;
    InitializeUnits();
    EXPECT_TRUE(UnitInitialized("TestUnitFlaky"));
    EXPECT_NE(Log.find('f'), String::npos);
    try {
        FinalizeUnits();
    } catch (const Exception&) {
    }
    EXPECT_NE(Log.find('F'), String::npos);
}
} // namespace
