#pragma once
// TRegistry: the option store of the current user. Keys form a tree of names separated by
// '\'; each key holds named values that keep their type (integer or text), so a value read
// as the wrong type raises ERegistryException "Invalid data type for '<name>'".
//
// The store is a text file: $ZEL_REGISTRY_FILE when set, otherwise
// $XDG_CONFIG_HOME/Orbix3/registry.reg (or ~/.config/Orbix3/registry.reg). Every change is
// written back at once (through a temporary file that replaces the old one), so nothing is
// lost when the program ends abruptly. Key and value names compare without regard to ASCII
// letter case.
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"

#include <memory>

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

struct TRegistryRoot;
using HKEY = TRegistryRoot*;

// The root keys. Only the current user's root is kept; others open nothing.
extern const HKEY HKEY_CLASSES_ROOT;
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;
extern const HKEY HKEY_USERS;

// Access rights, as TRegistry's Access property takes them.
constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr DWORD KEY_NOTIFY = 0x0010;
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD KEY_WRITE = 0x20006;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TRegistry {
public:
    TRegistry();
    explicit TRegistry(DWORD AAccess);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY GetRootKey() const { return FRootKey; }
    // Changing the root closes the open key.
    void SetRootKey(HKEY Value);
    DWORD GetAccess() const { return FAccess; }
    void SetAccess(DWORD Value) { FAccess = Value; }
    // The open key's path below the root, without a leading '\'; empty when none is open.
    const String& GetCurrentPath() const { return FCurrentPath; }
    bool HasCurrentKey() const { return FKeyOpen; }

    // Opens Key (relative to the open key, or to the root when it starts with '\' or no key
    // is open); with CanCreate a missing key and its parents are created. False when the key
    // does not exist (and may not be created) or the root is not kept.
    bool OpenKey(const String& Key, bool CanCreate);
    // Opens an existing key for reading only; writes to it raise ERegistryException.
    bool OpenKeyReadOnly(const String& Key);
    void CloseKey();
    bool KeyExists(const String& Key);
    bool CreateKey(const String& Key);
    bool DeleteKey(const String& Key);

    bool ValueExists(const String& Name);
    bool DeleteValue(const String& Name);
    TRegDataType GetDataType(const String& Name);

    // Reads raise ERegistryException "Invalid data type for '<Name>'" when the value has
    // another type, and "Failed to get data for '<Name>'" when it is missing or no key is open.
    Integer ReadInteger(const String& Name);
    String ReadString(const String& Name);
    bool ReadBool(const String& Name);
    // Writes raise ERegistryException "Failed to set data for '<Name>'" when no key is open,
    // the key is read-only or the store cannot be written. A Boolean is kept as the integer
    // 0 or 1.
    void WriteInteger(const String& Name, Integer Value);
    void WriteString(const String& Name, const String& Value);
    void WriteBool(const String& Name, bool Value);

private:
    String ResolvePath(const String& Key) const;
    void WriteValue(const String& Name, TRegDataType Type, const String& Data, Integer Number);

    HKEY FRootKey;
    DWORD FAccess;
    String FCurrentPath;
    bool FKeyOpen = false;
    bool FReadOnly = false;
};

// The file that holds the store, as described above.
String RegistryStoreFileName();
