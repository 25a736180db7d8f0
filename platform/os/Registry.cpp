// The option store behind TRegistry: a small typed text file, read afresh for every
// operation and rewritten whole after every change.
//
// File format, one entry a line:
//   key "<path>"                    a key; the values below belong to it
//   dword "<name>" <decimal>        an integer value
//   sz "<name>" "<text>"            a text value
// Texts are quoted; '\' '"' and control bytes inside them are escaped (\\ \" \n \r \t \xHH).
// Other bytes are stored as they are (the program's texts are 8-bit).
#include "platform/os/Registry.h"
#include "platform/rtl/CLib.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

// An HKEY points to one of these records. Only a root with Kept set can reach the store; every key
// operation returns false for the others.
struct TRegistryRoot {
    const char* Name;
    bool Kept;
};

namespace {
TRegistryRoot RootClasses{"HKEY_CLASSES_ROOT", false};
TRegistryRoot RootCurrentUser{"HKEY_CURRENT_USER", true};
TRegistryRoot RootLocalMachine{"HKEY_LOCAL_MACHINE", false};
TRegistryRoot RootUsers{"HKEY_USERS", false};
} // namespace

// The handles are the addresses of the static records, so roots are told apart by identity.
const HKEY HKEY_CLASSES_ROOT = &RootClasses;
const HKEY HKEY_CURRENT_USER = &RootCurrentUser;
const HKEY HKEY_LOCAL_MACHINE = &RootLocalMachine;
const HKEY HKEY_USERS = &RootUsers;

namespace {

// Type decides which field counts: Number for rdInteger, Text for anything else. SaveStore writes
// every non-integer as sz.
struct TStoreValue {
    String Name;
    TRegDataType Type = rdUnknown;
    Integer Number = 0;
    String Text;
};

// Path is normalised and empty for the root. Keys are stored flat; the tree exists only through
// shared path prefixes, and a key can exist in the file without its parents.
struct TStoreKey {
    String Path;
    std::vector<TStoreValue> Values;
};

struct TStore {
    std::vector<TStoreKey> Keys;
    bool Corrupt = false; // the file exists but could not be read as a store
};

// Only ASCII letters change, so bytes above 127 must match exactly.
char UpperAscii(char C) {
    return (C >= 'a' && C <= 'z') ? char(C - 'a' + 'A') : C;
}

// Compares without regard to ASCII case, so "Software" equals "SOFTWARE".
bool SameName(const String& A, const String& B) {
    if (A.size() != B.size()) return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (UpperAscii(A[I]) != UpperAscii(B[I])) return false;
    return true;
}

// Joins the non-empty parts of a '\'-separated path.
String NormalisePath(const String& Path) {
    // Separators at either end and repeated separators vanish: "\A\\B\" becomes "A\B", and a path
    // made only of separators becomes the empty root.
    String Result, Part;
    auto Flush = [&] {
        if (!Part.empty()) {
            if (!Result.empty()) Result += '\\';
            Result += Part;
            Part.clear();
        }
    };
    for (char C : Path) {
        if (C == '\\')
            Flush();
        else
            Part += C;
    }
    Flush();
    return Result;
}

// True when Path is Key itself or lies below it.
bool IsAtOrBelow(const String& Path, const String& Key) {
    if (Key.empty()) return true;
    if (Path.size() < Key.size() || !SameName(Path.substr(0, Key.size()), Key)) return false;
    return Path.size() == Key.size() || Path[Key.size()] == '\\';
}

// Bytes from 0x80 up pass unchanged. Other control bytes become \x and two upper-case hex digits;
// byte 1, for example, becomes \x01.
String Quote(const String& S) {
    static const char Hex[] = "0123456789ABCDEF";
    String R = "\"";
    for (unsigned char C : S) {
        switch (C) {
        case '\\':
            R += "\\\\";
            break;
        case '"':
            R += "\\\"";
            break;
        case '\n':
            R += "\\n";
            break;
        case '\r':
            R += "\\r";
            break;
        case '\t':
            R += "\\t";
            break;
        default:
            if (C < 0x20 || C == 0x7F) {
                R += "\\x";
                R += Hex[C >> 4];
                R += Hex[C & 15];
            } else {
                R += char(C);
            }
        }
    }
    return R + "\"";
}

// Accepts either letter case; returns -1 for anything that is not a hex digit.
int HexDigit(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    C = UpperAscii(C);
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

// Reads a quoted text starting at Pos (skipping blanks first); false on a syntax error.
bool Unquote(const String& Line, size_t& Pos, String& Out) {
    while (Pos < Line.size() && Line[Pos] == ' ')
        ++Pos;
    if (Pos >= Line.size() || Line[Pos] != '"') return false;
    ++Pos;
    Out.clear();
    while (Pos < Line.size()) {
        char C = Line[Pos++];
        if (C == '"') return true;
        if (C != '\\') {
            Out += C;
            continue;
        }
        if (Pos >= Line.size()) return false;
        char E = Line[Pos++];
        switch (E) {
        case '\\':
            Out += '\\';
            break;
        case '"':
            Out += '"';
            break;
        case 'n':
            Out += '\n';
            break;
        case 'r':
            Out += '\r';
            break;
        case 't':
            Out += '\t';
            break;
        case 'x': {
            if (Pos + 2 > Line.size()) return false;
            int H = HexDigit(Line[Pos]), L = HexDigit(Line[Pos + 1]);
            if (H < 0 || L < 0) return false;
            Out += char(H * 16 + L);
            Pos += 2;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

// Blank lines and lines starting with '#' are skipped. Each other line is a word and a quoted
// name, followed by nothing for key, a quoted text for sz, or a number for dword. A value before
// any key line makes the whole text invalid. Duplicate keys or values are kept as they are, and
// lookups find the first one.
bool ParseStore(const String& Text, TStore& Store) {
    std::istringstream In(Text);
    String Line;
    TStoreKey* Current = nullptr;
    while (std::getline(In, Line)) {
        // Removes the carriage return left by files with CRLF line ends.
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        size_t Pos = Line.find_first_not_of(' ');
        if (Pos == String::npos || Line[Pos] == '#') continue;
        size_t End = Line.find(' ', Pos);
        // A line holding only one word is invalid.
        if (End == String::npos) return false;
        const String Word = Line.substr(Pos, End - Pos);
        Pos = End;
        String Name;
        if (!Unquote(Line, Pos, Name)) return false;
        if (Word == "key") {
            if (Line.find_first_not_of(' ', Pos) != String::npos) return false;
            Store.Keys.push_back({NormalisePath(Name), {}});
            Current = &Store.Keys.back();
            continue;
        }
        if (!Current) return false;
        TStoreValue V;
        V.Name = Name;
        if (Word == "sz") {
            V.Type = rdString;
            if (!Unquote(Line, Pos, V.Text) || Line.find_first_not_of(' ', Pos) != String::npos)
                return false;
        } else if (Word == "dword") {
            V.Type = rdInteger;
            const String Rest = Line.substr(Pos);
            char* EndPtr = nullptr;
            errno = 0;
            long long N = std::strtoll(Rest.c_str(), &EndPtr, 10);
            // Both signed and unsigned 32-bit numbers are accepted. -1 and 4294967295 become the
            // same uint32_t before conversion to Integer.
            if (EndPtr == Rest.c_str() || errno != 0 || N < INT32_MIN || N > UINT32_MAX)
                return false;
            // Trailing spaces are allowed; anything else after the number makes the line invalid.
            while (*EndPtr == ' ')
                ++EndPtr;
            if (*EndPtr) return false;
            V.Number = Integer(uint32_t(N));
        } else {
            return false;
        }
        Current->Values.push_back(V);
    }
    return true;
}

// A missing file gives an empty store that can be saved, so the first write creates the file. An
// unreadable file gives an empty store marked Corrupt, so reads find nothing and every save is
// refused.
TStore LoadStore() {
    TStore Store;
    std::ifstream In(RegistryStoreFileName(), std::ios::binary);
    if (!In) return Store; // no store yet: empty
    std::ostringstream Buf;
    Buf << In.rdbuf();
    if (!ParseStore(Buf.str(), Store)) {
        Store.Keys.clear();
        Store.Corrupt = true;
    }
    return Store;
}

bool SaveStore(const TStore& Store) {
    if (Store.Corrupt) return false; // never overwrite a store we could not read
    namespace fs = std::filesystem;
    const fs::path Path(RegistryStoreFileName());
    std::error_code Ec;
    // An error here is ignored; if the directory is still missing, fopen fails below.
    if (Path.has_parent_path()) fs::create_directories(Path.parent_path(), Ec);
    // ParseStore skips this heading line as a comment. The root key, when present, is written as
    // key "".
    String Text = "# Orbix3 option store\n";
    for (const TStoreKey& K : Store.Keys) {
        Text += "key " + Quote(K.Path) + "\n";
        for (const TStoreValue& V : K.Values) {
            if (V.Type == rdInteger)
                Text += "  dword " + Quote(V.Name) + " " + std::to_string(V.Number) + "\n";
            else
                Text += "  sz " + Quote(V.Name) + " " + Quote(V.Text) + "\n";
        }
    }
    // The process id in the temporary name keeps two processes from writing the same temporary
    // file.
    const fs::path Temp = Path.string() + ".tmp" + std::to_string(getpid());
    {
        // Written aside and put on the disk before it replaces the store, so a power loss
        // leaves either the old store or the new one.
        std::FILE* Out = std::fopen(Temp.c_str(), "wb");
        if (!Out) return false;
        bool Ok = std::fwrite(Text.data(), 1, Text.size(), Out) == Text.size();
        Ok = Ok && CFileSync(Out);
        // fclose is called before Ok is tested, so the file is closed even after a failed write or
        // sync.
        Ok = std::fclose(Out) == 0 && Ok;
        if (!Ok) {
            fs::remove(Temp, Ec);
            return false;
        }
    }
    // The rename replaces the existing store in one step.
    fs::rename(Temp, Path, Ec);
    if (Ec) {
        fs::remove(Temp, Ec);
        return false;
    }
    return true;
}

TStoreKey* FindKey(TStore& Store, const String& Path) {
    for (TStoreKey& K : Store.Keys)
        if (SameName(K.Path, Path)) return &K;
    return nullptr;
}

// The root counts as present even when the file has no entry for it.
bool KeyPresent(TStore& Store, const String& Path) {
    if (Path.empty()) return true; // the root itself
    return FindKey(Store, Path) != nullptr;
}

// Creates Path and its missing parents.
void AddKey(TStore& Store, const String& Path) {
    size_t Pos = 0;
    while (Pos <= Path.size()) {
        size_t Sep = Path.find('\\', Pos);
        if (Sep == String::npos) Sep = Path.size();
        const String Prefix = Path.substr(0, Sep);
        if (!Prefix.empty() && !FindKey(Store, Prefix)) Store.Keys.push_back({Prefix, {}});
        Pos = Sep + 1;
    }
}

// A null key gives null, so FindValue(FindKey(...)) works when the key has no entry.
TStoreValue* FindValue(TStoreKey* Key, const String& Name) {
    if (!Key) return nullptr;
    for (TStoreValue& V : Key->Values)
        if (SameName(V.Name, Name)) return &V;
    return nullptr;
}

// Produces messages such as "Failed to get data for 'Name'".
[[noreturn]] void RaiseRegistry(const char* Text, const String& Name) {
    throw ERegistryException(String(Text) + " '" + Name + "'");
}

} // namespace

// The environment is read on every call, so each operation uses the file the variables name at
// that moment. With none set, the path is relative to the working directory.
String RegistryStoreFileName() {
    if (const char* Env = std::getenv("ZEL_REGISTRY_FILE"); Env && *Env) return Env;
    String Base;
    if (const char* Xdg = std::getenv("XDG_CONFIG_HOME"); Xdg && *Xdg)
        Base = Xdg;
    else if (const char* Home = std::getenv("HOME"); Home && *Home)
        Base = String(Home) + "/.config";
    else
        Base = ".";
    return Base + "/Orbix3/registry.reg";
}

TRegistry::TRegistry() : TRegistry(KEY_ALL_ACCESS) {}

// A new object uses the current user's root and has no key open.
TRegistry::TRegistry(DWORD AAccess) : FRootKey(HKEY_CURRENT_USER), FAccess(AAccess) {}

TRegistry::~TRegistry() {
    CloseKey();
}

void TRegistry::SetRootKey(HKEY Value) {
    if (Value == FRootKey) return;
    CloseKey();
    FRootKey = Value;
}

// Key is joined to the open key only when that key is below the root. With "A" open, "B\C" gives
// "A\B\C" and "\B" gives "B".
String TRegistry::ResolvePath(const String& Key) const {
    if (FKeyOpen && !(Key.size() > 0 && Key[0] == '\\') && !FCurrentPath.empty())
        return NormalisePath(FCurrentPath + "\\" + Key);
    return NormalisePath(Key);
}

bool TRegistry::OpenKey(const String& Key, bool CanCreate) {
    if (!FRootKey || !FRootKey->Kept) return false;
    const String Path = ResolvePath(Key);
    TStore Store = LoadStore();
    if (!KeyPresent(Store, Path)) {
        if (!CanCreate) return false;
        AddKey(Store, Path);
        // If saving fails, the previous open key and state stay as they were.
        if (!SaveStore(Store)) return false;
    }
    FCurrentPath = Path;
    FKeyOpen = true;
    // KEY_READ (0x20019) lacks the KEY_SET_VALUE bit 0x0002, so it opens read-only; KEY_WRITE
    // (0x20006) and KEY_ALL_ACCESS include the bit.
    FReadOnly = (FAccess & KEY_SET_VALUE) == 0;
    return true;
}

// Never creates a key and ignores FAccess.
bool TRegistry::OpenKeyReadOnly(const String& Key) {
    if (!FRootKey || !FRootKey->Kept) return false;
    const String Path = ResolvePath(Key);
    TStore Store = LoadStore();
    if (!KeyPresent(Store, Path)) return false;
    FCurrentPath = Path;
    FKeyOpen = true;
    FReadOnly = true;
    return true;
}

// Only forgets the open key; every change has already been saved.
void TRegistry::CloseKey() {
    FCurrentPath.clear();
    FKeyOpen = false;
    FReadOnly = false;
}

bool TRegistry::KeyExists(const String& Key) {
    if (!FRootKey || !FRootKey->Kept) return false;
    TStore Store = LoadStore();
    return KeyPresent(Store, ResolvePath(Key));
}

// Does not open the key. An existing key returns true without rewriting the file.
bool TRegistry::CreateKey(const String& Key) {
    if (!FRootKey || !FRootKey->Kept) return false;
    const String Path = ResolvePath(Key);
    TStore Store = LoadStore();
    if (KeyPresent(Store, Path)) return true;
    AddKey(Store, Path);
    return SaveStore(Store);
}

bool TRegistry::DeleteKey(const String& Key) {
    if (!FRootKey || !FRootKey->Kept) return false;
    const String Path = ResolvePath(Key);
    if (Path.empty()) return false; // the root cannot be deleted
    TStore Store = LoadStore();
    if (!FindKey(Store, Path)) return false;
    // Removes the key and every key below it, matched without regard to case; their values go with
    // them.
    std::erase_if(Store.Keys, [&](const TStoreKey& K) { return IsAtOrBelow(K.Path, Path); });
    if (!SaveStore(Store)) return false;
    // Closes the open key only when it was inside the deleted subtree.
    if (FKeyOpen && IsAtOrBelow(FCurrentPath, Path)) CloseKey();
    return true;
}

// The store is reloaded each time, so changes made through other TRegistry objects are seen.
bool TRegistry::ValueExists(const String& Name) {
    if (!FKeyOpen) return false;
    TStore Store = LoadStore();
    return FindValue(FindKey(Store, FCurrentPath), Name) != nullptr;
}

TRegDataType TRegistry::GetDataType(const String& Name) {
    if (!FKeyOpen) return rdUnknown;
    TStore Store = LoadStore();
    const TStoreValue* V = FindValue(FindKey(Store, FCurrentPath), Name);
    return V ? V->Type : rdUnknown;
}

bool TRegistry::DeleteValue(const String& Name) {
    if (!FKeyOpen || FReadOnly) return false;
    TStore Store = LoadStore();
    TStoreKey* K = FindKey(Store, FCurrentPath);
    if (!FindValue(K, Name)) return false;
    // Removes every value with this name, duplicates included.
    std::erase_if(K->Values, [&](const TStoreValue& V) { return SameName(V.Name, Name); });
    return SaveStore(Store);
}

Integer TRegistry::ReadInteger(const String& Name) {
    if (!FKeyOpen) RaiseRegistry("Failed to get data for", Name);
    TStore Store = LoadStore();
    const TStoreValue* V = FindValue(FindKey(Store, FCurrentPath), Name);
    if (!V) RaiseRegistry("Failed to get data for", Name);
    if (V->Type != rdInteger) RaiseRegistry("Invalid data type for", Name);
    return V->Number;
}

String TRegistry::ReadString(const String& Name) {
    if (!FKeyOpen) RaiseRegistry("Failed to get data for", Name);
    TStore Store = LoadStore();
    const TStoreValue* V = FindValue(FindKey(Store, FCurrentPath), Name);
    if (!V) RaiseRegistry("Failed to get data for", Name);
    // rdExpandString is accepted as a text as well.
    if (V->Type != rdString && V->Type != rdExpandString)
        RaiseRegistry("Invalid data type for", Name);
    return V->Text;
}

// Any non-zero integer reads as true; a text value raises "Invalid data type for".
bool TRegistry::ReadBool(const String& Name) {
    return ReadInteger(Name) != 0;
}

void TRegistry::WriteValue(const String& Name, TRegDataType Type, const String& Text,
                           Integer Number) {
    if (!FKeyOpen || FReadOnly) RaiseRegistry("Failed to set data for", Name);
    TStore Store = LoadStore();
    // The open key may have been removed from the file since it was opened. The root is exempt
    // because it needs no entry.
    if (!KeyPresent(Store, FCurrentPath) && !FCurrentPath.empty())
        RaiseRegistry("Failed to set data for", Name); // the key was deleted meanwhile
    // The root gets an entry only on its first write, placed at the front of the key list.
    if (FCurrentPath.empty() && !FindKey(Store, FCurrentPath))
        Store.Keys.insert(Store.Keys.begin(), TStoreKey{String(), {}});
    TStoreKey* K = FindKey(Store, FCurrentPath);
    TStoreValue* V = FindValue(K, Name);
    // A new value is appended. An existing one is overwritten in place and keeps its stored
    // spelling of the name.
    if (!V) {
        K->Values.push_back({Name, rdUnknown, 0, String()});
        V = &K->Values.back();
    }
    // The stored type is replaced, so writing a string over an integer changes the value's type.
    V->Type = Type;
    V->Number = Number;
    V->Text = Text;
    if (!SaveStore(Store)) RaiseRegistry("Failed to set data for", Name);
}

void TRegistry::WriteInteger(const String& Name, Integer Value) {
    WriteValue(Name, rdInteger, String(), Value);
}

void TRegistry::WriteString(const String& Name, const String& Value) {
    WriteValue(Name, rdString, Value, 0);
}

// Stored as the integer 1 or 0, which ReadBool and ReadInteger read back.
void TRegistry::WriteBool(const String& Name, bool Value) {
    WriteInteger(Name, Value ? 1 : 0);
}
