// The option store: typed values, key handling, the wrong-type error and a damaged file.
#include "platform/os/Registry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

// EditorKey is a backslash-separated path under the current-user root. Several tests reopen it
// from a fresh TRegistry to check that values reached the store file and were not just held in one
// object.
const char* const EditorKey = "SOFTWARE\\Brovik Software\\Zelgraph Pro\\Editor";

class RegistryTest : public ::testing::Test {
protected:
    // Each test gets its own directory, named from the process id and the test name, so tests
    // never share a store. The directory is wiped first so leftovers from an earlier run cannot
    // leak in. The store sits one level down in "sub", so a creating open must also make the
    // missing parent directories.
    void SetUp() override {
        Dir = std::filesystem::temp_directory_path() /
              ("zel-reg-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Dir);
        File = (Dir / "sub" / "store.reg").string();
        // The earlier value is remembered before it is replaced, so TearDown can put it back. An
        // empty SavedStore leads RestoreStore to unset the variable, and a variable that was set
        // to an empty string is handled the same way.
        if (const char* Old = std::getenv("ZEL_REGISTRY_FILE")) SavedStore = Old;
        setenv("ZEL_REGISTRY_FILE", File.c_str(), 1);
    }
    // The environment is restored before the directory is deleted, so nothing later in the program
    // points at a path that no longer exists.
    void TearDown() override {
        RestoreStore();
        std::filesystem::remove_all(Dir);
    }
    String FileText() const {
        std::ifstream In(File, std::ios::binary);
        std::ostringstream S;
        S << In.rdbuf();
        return S.str();
    }
    // SetUp removed the directory, so the parents are created first. Binary mode keeps the "\n"
    // line ends exactly as written.
    void WriteFileText(const String& Text) const {
        std::filesystem::create_directories(std::filesystem::path(File).parent_path());
        std::ofstream(File, std::ios::binary) << Text;
    }
    // The store file the test program chose, put back after each test.
    void RestoreStore() {
        if (SavedStore.empty()) unsetenv("ZEL_REGISTRY_FILE");
        else setenv("ZEL_REGISTRY_FILE", SavedStore.c_str(), 1);
    }
    std::string SavedStore;
    std::filesystem::path Dir;
    String File;
};

// ZEL_REGISTRY_FILE sets the store path when it is present. Without it, the test expects the path
// under XDG_CONFIG_HOME. This test saves and restores XDG_CONFIG_HOME itself, because TearDown
// only puts back ZEL_REGISTRY_FILE.
TEST_F(RegistryTest, StoreFileFollowsEnvironment) {
    EXPECT_EQ(RegistryStoreFileName(), File);
    unsetenv("ZEL_REGISTRY_FILE");
    const char* Old = std::getenv("XDG_CONFIG_HOME");
    const String Saved = Old ? Old : "";
    setenv("XDG_CONFIG_HOME", "/tmp/zel-xdg", 1);
    EXPECT_EQ(RegistryStoreFileName(), "/tmp/zel-xdg/Orbix3/registry.reg");
    if (Old)
        setenv("XDG_CONFIG_HOME", Saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// A missing key fails to open both read-only and with create false, and the failed opens write no
// file. Only a creating open makes the key. A second object then finds the parent path, and it
// matches key names regardless of letter case.
TEST_F(RegistryTest, MissingKeyOpensOnlyWhenCreating) {
    TRegistry R;
    EXPECT_EQ(R.GetRootKey(), HKEY_CURRENT_USER);
    EXPECT_FALSE(R.OpenKeyReadOnly(EditorKey));
    EXPECT_FALSE(R.OpenKey(EditorKey, false));
    EXPECT_FALSE(std::filesystem::exists(File)); // looking creates nothing
    EXPECT_TRUE(R.OpenKey(EditorKey, true));
    EXPECT_EQ(R.GetCurrentPath(), EditorKey);
    TRegistry Other;
    EXPECT_TRUE(Other.KeyExists("SOFTWARE\\Brovik Software")); // parents are created too
    EXPECT_TRUE(Other.OpenKeyReadOnly("software\\brovik software\\zelgraph pro\\editor"));
}

// The first object is destroyed at the closing brace before the second opens the key, so the reads
// see what reached the store. The caption mixes a tab, quotes, a backslash, a newline and a byte
// above 127, which must all survive the file format.
TEST_F(RegistryTest, ValuesKeepTypeAndSurviveANewObject) {
    {
        TRegistry R;
        ASSERT_TRUE(R.OpenKey(EditorKey, true));
        R.WriteInteger("DefaultPalette", 7);
        R.WriteInteger("Negative", -123456);
        R.WriteString("Caption", "Tab\there \"quoted\" back\\slash\nline \x92");
        R.WriteBool("Flag", true);
        R.WriteInteger("DefaultPalette", 9); // overwrite keeps one value
    }
    TRegistry R;
    ASSERT_TRUE(R.OpenKeyReadOnly(EditorKey));
    EXPECT_EQ(R.ReadInteger("DefaultPalette"), 9);
    EXPECT_EQ(R.ReadInteger("Negative"), -123456);
    EXPECT_EQ(R.ReadString("Caption"), "Tab\there \"quoted\" back\\slash\nline \x92");
    EXPECT_TRUE(R.ReadBool("Flag"));
    // WriteBool stores an integer, so GetDataType below reports rdInteger for "Flag".
    EXPECT_EQ(R.ReadInteger("Flag"), 1); // a Boolean is the integer 1
    EXPECT_EQ(R.GetDataType("Caption"), rdString);
    EXPECT_EQ(R.GetDataType("Flag"), rdInteger);
    EXPECT_EQ(R.GetDataType("Nothing"), rdUnknown);
    EXPECT_TRUE(R.ValueExists("defaultpalette"));
    EXPECT_FALSE(R.ValueExists("Nothing"));
}

// Each case is a read expected to throw. If one returns normally, it is recorded as a failure and
// the loop goes on. A wrong type and a missing value give different messages, and both quote the
// value name.
TEST_F(RegistryTest, WrongTypeRaisesTheExactMessage) {
    {
        TRegistry R;
        ASSERT_TRUE(R.OpenKey(EditorKey, true));
        R.WriteString("DefaultPalette", "13");
        R.WriteInteger("Count", 3);
    }
    TRegistry R;
    ASSERT_TRUE(R.OpenKeyReadOnly(EditorKey));
    struct Case {
        const char* What;
        std::function<void()> Read;
        const char* Message;
    } Cases[] = {
        {"integer of a text", [&] { R.ReadInteger("DefaultPalette"); },
         "Invalid data type for 'DefaultPalette'"},
        {"bool of a text", [&] { R.ReadBool("DefaultPalette"); },
         "Invalid data type for 'DefaultPalette'"},
        {"text of an integer", [&] { R.ReadString("Count"); }, "Invalid data type for 'Count'"},
        {"missing value", [&] { R.ReadInteger("Missing"); }, "Failed to get data for 'Missing'"},
    };
    for (const Case& C : Cases) {
        try {
            C.Read();
            ADD_FAILURE() << C.What << ": no exception";
        } catch (const ERegistryException& E) {
            EXPECT_EQ(E.Message(), C.Message) << C.What;
        }
    }
}

// With the key open read-only, a write throws, DeleteValue returns false, and the earlier value 1
// is still there. An object with no open key throws on a write with the "set data" message.
TEST_F(RegistryTest, ReadOnlyKeyRefusesWritesAndKeepsData) {
    {
        TRegistry R;
        ASSERT_TRUE(R.OpenKey(EditorKey, true));
        R.WriteInteger("A", 1);
    }
    TRegistry R;
    ASSERT_TRUE(R.OpenKeyReadOnly(EditorKey));
    EXPECT_THROW(R.WriteInteger("A", 2), ERegistryException);
    EXPECT_FALSE(R.DeleteValue("A"));
    EXPECT_EQ(R.ReadInteger("A"), 1);

    TRegistry Closed;
    try {
        Closed.WriteString("X", "y");
        ADD_FAILURE() << "write without an open key";
    } catch (const ERegistryException& E) {
        EXPECT_EQ(E.Message(), "Failed to set data for 'X'");
    }
}

// DeleteValue returns true only when it removed something. DeleteKey takes "A\B" together with its
// child C but leaves "A\B2". A second DeleteKey finds nothing and returns false.
TEST_F(RegistryTest, DeleteValueAndKey) {
    TRegistry R;
    ASSERT_TRUE(R.OpenKey("A\\B\\C", true));
    R.WriteInteger("V", 5);
    EXPECT_TRUE(R.DeleteValue("V"));
    EXPECT_FALSE(R.ValueExists("V"));
    EXPECT_FALSE(R.DeleteValue("V"));
    R.WriteInteger("V", 6);
    R.CloseKey();
    ASSERT_TRUE(R.OpenKey("A\\B2", true));
    R.CloseKey();
    EXPECT_TRUE(R.DeleteKey("A\\B"));
    EXPECT_FALSE(R.KeyExists("A\\B\\C"));
    EXPECT_TRUE(R.KeyExists("A\\B2")); // a sibling with a common prefix stays
    EXPECT_FALSE(R.DeleteKey("A\\B"));
}

// A path without a leading backslash is taken below the open key, so "Child" after "Top" gives
// "Top\Child". A leading backslash starts again at the root and does not appear in GetCurrentPath.
TEST_F(RegistryTest, RelativeAndAbsolutePaths) {
    TRegistry R;
    ASSERT_TRUE(R.OpenKey("Top", true));
    ASSERT_TRUE(R.OpenKey("Child", true));
    EXPECT_EQ(R.GetCurrentPath(), "Top\\Child");
    ASSERT_TRUE(R.OpenKey("\\Other", true));
    EXPECT_EQ(R.GetCurrentPath(), "Other");
}

// Only the current-user root is backed by the store. Any other root fails even a creating open,
// and no file appears.
TEST_F(RegistryTest, OtherRootsOpenNothing) {
    TRegistry R;
    R.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(R.OpenKey(EditorKey, true));
    EXPECT_FALSE(std::filesystem::exists(File));
}

// "twelve" is not a number, so the file does not parse. The store then refuses even a creating
// open and leaves the file bytes exactly as written.
TEST_F(RegistryTest, DamagedStoreReadsEmptyAndIsNeverOverwritten) {
    const String Damaged = "key \"Editor\"\n  dword \"DefaultPalette\" twelve\n";
    WriteFileText(Damaged);
    TRegistry R;
    EXPECT_FALSE(R.OpenKeyReadOnly("Editor"));
    EXPECT_FALSE(R.OpenKey("Editor", true));
    EXPECT_EQ(FileText(), Damaged);
}

// Lines starting with "#" are skipped, and values are indented under their key line. A "\x01"
// escape inside a quoted string reads back as the byte 1.
TEST_F(RegistryTest, HandWrittenStoreIsRead) {
    WriteFileText("# comment\nkey \"Editor\"\n  dword \"DefaultPalette\" 4\n"
                  "  sz \"Name\" \"a\\x01b\"\n");
    TRegistry R;
    ASSERT_TRUE(R.OpenKeyReadOnly("Editor"));
    EXPECT_EQ(R.ReadInteger("DefaultPalette"), 4);
    EXPECT_EQ(R.ReadString("Name"), String("a\x01"
                                           "b"));
}

} // namespace
