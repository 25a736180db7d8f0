// Test programs run headless: CTest may start them without the test environment, so the
// defaults for the Qt platform and the SDL audio driver are set here before anything starts.
// The option store (the registry) goes to a file of this run, so a developer's own settings
// never change a test's result and tests never change them.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" ZEL_OFFSCREEN_CONFIG, 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string Registry = "/tmp/zel-test-registry-" + std::to_string(getpid()) + ".reg";
    setenv("ZEL_REGISTRY_FILE", Registry.c_str(), 0);
    ::testing::InitGoogleTest(&argc, argv);
    int Result;
    {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        Result = RUN_ALL_TESTS();
    }
    std::remove(Registry.c_str());
    return Result;
}
