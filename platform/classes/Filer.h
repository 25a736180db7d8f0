#pragma once
// Component streaming: the binary form ("TPF0") read by TReader and written by TWriter, the
// text form ("object Name: TClass ... end") parsed by TParser, conversion between the two,
// and loading a root component from an embedded layout.
#include "platform/classes/Components.h"
#include "platform/classes/Streams.h"
#include "platform/classes/WaitingLinks.h"
#include "platform/classes/WindowNames.h"

#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

class TFreeWatch;

// Value tags of the binary form.
enum TValueType {
    vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue,
    vaBinary, vaSet, vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString,
    vaInt64, vaUTF8String, vaDouble
};

// Object prefix flags: the object is inherited, has a child position, or is inline.
enum TFilerFlag { ffInherited, ffChildPos, ffInline };
using TFilerFlags = TSet<TFilerFlag>;

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

class TFiler : public TObject {
    ZEL_CLASS(TFiler, TObject)
public:
    TFiler(TStream* AStream, Integer BufSize);

    // A stored value of its own: ReadData reads it, WriteData writes it when HasData.
    virtual void DefineProperty(const String& Name, const TReaderProc& ReadData,
                                const TWriterProc& WriteData, bool HasData) = 0;
    // A stored block of bytes: ReadData gets a memory stream holding exactly the stored bytes,
    // WriteData writes into a stream whose bytes are stored.
    virtual void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData,
                                      const TStreamProc& WriteData, bool HasData) = 0;

    TStream* Stream() const { return FStream; }
    TComponent* Root() const { return FRoot; }
    TComponent* LookupRoot() const { return FLookupRoot; }
    TPersistent* Ancestor = nullptr;
    bool IgnoreChildren = false;

protected:
    TStream* FStream;
    TComponent* FRoot = nullptr;
    TComponent* FLookupRoot = nullptr;
};

// Reads the binary form. Errors raise EReadError naming the offset and what was expected
// (a short stream, a wrong value tag), "Error reading %s: Property %s does not exist",
// "Invalid property value"; an unknown class raises EClassNotFound "Class %s not found".
// Components created while reading are freed again when reading fails.
class TReader : public TFiler {
    ZEL_CLASS(TReader, TFiler)
public:
    explicit TReader(TStream* AStream, Integer BufSize = 4096);
    ~TReader() override;

    void DefineProperty(const String& Name, const TReaderProc& ReadData,
                        const TWriterProc& WriteData, bool HasData) override;
    void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData,
                              const TStreamProc& WriteData, bool HasData) override;

    // Values.
    TValueType NextValue();
    TValueType ReadValue();
    void CheckValue(TValueType Value);
    bool EndOfList();
    void ReadListBegin();
    void ReadListEnd();
    void SkipValue();
    Integer ReadInteger();
    Int64 ReadInt64();
    Extended ReadFloat();
    Single ReadSingle();
    Double ReadDouble();
    TDateTime ReadDate();
    String ReadString();
    // A short string (a length byte and the characters): property and class names.
    String ReadStr();
    // An identifier value (also False, True, nil and a name of a property of integer type).
    String ReadIdent();
    bool ReadBoolean();
    char ReadChar();
    // Raw bytes; EReadError when the stream ends first.
    void Read(void* Buf, Integer Count);
    Int64 Position() { return FStream->GetPosition(); }

    // Structure.
    void ReadSignature();
    void ReadPrefix(TFilerFlags& Flags, Integer& AChildPos);
    // One "Name = value" entry into AInstance (dotted names go through sub-objects; names the
    // class does not publish go to its DefineProperties).
    void ReadProperty(TPersistent* AInstance);
    // The items of a collection value (after its vaCollection tag).
    void ReadCollection(TCollection* Collection);
    // The properties and child objects of Instance (after its header).
    void ReadData(TComponent* Instance);
    // One child object; Component may name an existing instance to read into.
    TComponent* ReadComponent(TComponent* Component);
    // A whole tree: signature, root object, references resolved, Loaded called.
    TComponent* ReadRootComponent(TComponent* ARoot);

    TComponent* Owner = nullptr;
    TComponent* Parent = nullptr;

    // Called before a component the reader creates takes the name the stream gives it; the
    // handler may give another name (a live root names what it reads apart from what it
    // already holds). References in the same stream then find the component by the name the
    // stream gave it.
    std::function<void(TReader* Reader, TComponent* Component, String& Name)> OnSetName;
    // The component read from this stream under Name when its name went through OnSetName
    // (nullptr when none, or when the stream gave the name to more than one).
    TComponent* FindNamedInStream(const String& Name) const;
    // A link the layout names (a value of a defined property), given to Apply once the whole
    // layout is read, as a property's reference is, in the order the links were added: found
    // in the layout or in another open window, or held by nothing (lfNowhere, left out). One
    // that waits for a window that is not open is given as lfWaits once the read has
    // succeeded: Instance keeps it and tells the index (WaitForWindow). Key names what it sets.
    void AddReference(TComponent* Instance, const String& Key, const String& Name, TLinkApply Apply);

    // Lists, collections and objects nest at most this deep; a deeper stream is refused
    // (far beyond any real layout, and each level costs a recursion).
    static constexpr Integer MaxNesting = 1000;
    // Held while one nested level is read: EReadError naming the offset past MaxNesting.
    class TNesting {
    public:
        explicit TNesting(TReader* AReader);
        ~TNesting() { --FReader->FNesting; }
        TNesting(const TNesting&) = delete;
        TNesting& operator=(const TNesting&) = delete;

    private:
        TReader* FReader;
    };

private:
    struct TFixup {
        TObject* Instance;
        PPropInfo Prop; // null for a link added by AddReference
        String Name;
        String Path;
        String Key;
        TLinkApply Apply;
        bool Gone = false; // its instance went before the links were set
    };
    [[noreturn]] void ReadError(const String& What);
    Extended ReadAnyFloat();
    [[noreturn]] void ValueError(const String& Expected, TValueType Found);
    [[noreturn]] void PropertyError(const String& Msg);
    void ReadPropValue(TPersistent* Instance, PPropInfo PropInfo);
    Int64 ReadSet(PTypeInfo SetType);
    void FixupReferences();
    // What Name refers to, and how it was found; null with WaitFor set to a window's name when
    // only that window, not open, can hold it.
    TComponent* ResolveReference(const String& Name, TLinkFound& How, String& WaitFor) const;
    // A component of the root by the name the stream gave it.
    TComponent* FindReadComponent(const String& Name) const;
    String PropPathFor(const String& Name) const;

    // Links that wait for a window that is not open, kept until the read has succeeded.
    struct TLater {
        TComponent* Instance;
        bool Defined; // a link of a defined property (added by AddReference)
        String Key, Window, Name;
        TLinkApply Apply;
    };
    std::vector<TLater> FLater;
    // A component the read made is gone before the read is over.
    void Forget(TComponent* C);
    TFreeWatch* FWatch = nullptr;

    String FPropName;
    String FPropPath;
    std::vector<TFixup> FFixups;
    std::vector<TComponent*> FLoaded;
    // The components of FLoaded while the read goes on, each once.
    std::unordered_set<TComponent*> FInLoaded;
    // Components named through OnSetName, with the names the stream gave them.
    std::vector<std::pair<String, TComponent*>> FNamedInStream;
    // The root's name in the stream (the root may keep a name of its own).
    String FStreamRootName;
    Integer FNesting = 0;
};

// Writes the binary form.
class TWriter : public TFiler {
    ZEL_CLASS(TWriter, TFiler)
public:
    explicit TWriter(TStream* AStream, Integer BufSize = 4096);
    ~TWriter() override;

    void DefineProperty(const String& Name, const TReaderProc& ReadData,
                        const TWriterProc& WriteData, bool HasData) override;
    void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData,
                              const TStreamProc& WriteData, bool HasData) override;

    void WriteValue(TValueType Value);
    void WriteListBegin();
    void WriteListEnd();
    // The shortest of the 1-, 2- and 4-byte integer forms (8 bytes beyond 32 bits).
    void WriteInteger(Int64 Value);
    void WriteFloat(Extended Value);
    void WriteSingle(Single Value);
    void WriteDouble(Double Value);
    void WriteDate(TDateTime Value);
    // Tag 6 with a length byte up to 255 characters, tag 12 with a 4-byte length beyond.
    void WriteString(const String& Value);
    // A short string: a length byte and the characters; EWriteError beyond 255 characters.
    void WriteStr(const String& Value);
    void WriteIdent(const String& Ident);
    void WriteBoolean(bool Value);
    void WriteChar(char Value);
    void Write(const void* Buf, Integer Count);
    Int64 Position() { return FStream->GetPosition(); }

    void WriteSignature();
    void WritePrefix(TFilerFlags Flags, Integer AChildPos);
    // The stored published properties of Instance, then its defined properties. A value equal
    // to its published default is left out, since the reader keeps the value an object
    // starts with; Reference, when given, is such an object (a new object of Instance's class
    // as the reader makes it, or the same part of one): where it starts a property at another
    // value, that property is written all the same; so is, after the others, a value that its
    // stored rule leaves out but which the values read before it would change in a part or item
    // of Reference (a colour makes a clear brush solid).
    void WriteProperties(TPersistent* Instance, TPersistent* Reference = nullptr);
    // The items of a collection. Reference, when given, is the same collection of a new
    // object, which is emptied and given new items as the reader does, to compare each
    // written item with.
    void WriteCollection(TCollection* Value, TCollection* Reference = nullptr);
    void WriteData(TComponent* Instance);
    void WriteComponent(TComponent* Component);
    void WriteRootComponent(TComponent* ARoot);
    void WriteDescendent(TComponent* ARoot, TComponent* AAncestor);
    // The value of a published property of a simple kind (ordinal, float, string) as the
    // writer stores it, without its name.
    void WritePropValue(TObject* Instance, PPropInfo PropInfo);

private:
    void WriteProperty(TPersistent* Instance, PPropInfo PropInfo, TPersistent* Reference);
    void WritePropName(const String& Name);
    String ReferenceName(TComponent* Value) const;
    String FPropPath;
    // The new object that the component whose children are being written is compared with:
    // each child's new object joins it, as the reader puts each child into its parent.
    TComponent* FParentReference = nullptr;
};

// True while the writer makes the new object it compares a component's values with. Such an
// object only stands for what the reader starts from: a constructor may leave out what comes
// from outside the program (the option store), which the written values replace.
bool MakingWriterReference();
// The root of the layout being written (the innermost, when a writer runs
// inside another), or null: a stored rule can tell whether a component it names is part of it.
TComponent* LayoutRootBeingWritten();
// Whether a layout of Root holds C: C is Root, or its parent component (the control or chart
// it is written inside) or, without one, its owner leads to Root. A control is written inside
// its parent only by its owner's layout (WrittenByOwner).
bool IsWithinLayoutOf(TComponent* C, TComponent* Root);
// ---- The text form ---------------------------------------------------------------------------
constexpr char toEOF = 0;
constexpr char toSymbol = 1;
constexpr char toString = 2;
constexpr char toInteger = 3;
constexpr char toFloat = 4;

// Splits the text form into tokens: symbols (identifiers), strings ('' inside quotes, #nn
// characters), integers ($ for hexadecimal), floats (with an optional type suffix) and single
// characters. Errors raise EParserError "%s on line %d".
class TParser : public TObject {
    ZEL_CLASS(TParser, TObject)
public:
    explicit TParser(TStream* Stream);
    ~TParser() override;

    char Token() const { return FToken; }
    char NextToken();
    String TokenString() const { return FTokenString; }
    // The token as a dotted identifier (Form1.Series1).
    String TokenComponentIdent();
    Int64 TokenInt() const;
    Extended TokenFloat() const;
    // The suffix letter of a float ('s', 'c', 'd') or 0.
    char FloatType() const { return FFloatType; }
    bool TokenSymbolIs(const String& S) const;
    void CheckToken(char T);
    void CheckTokenSymbol(const String& S);
    // Reads hexadecimal digit pairs up to '}' into Stream.
    void HexToBinary(TStream* Stream);
    Integer SourceLine() const { return FTokenLine; }
    [[noreturn]] void Error(const String& Message) const;

private:
    std::vector<Byte> FBuf;
    size_t FPos = 0;
    Integer FLine = 1;
    Integer FTokenLine = 1;
    char FToken = toEOF;
    char FFloatType = 0;
    String FTokenString;
};

enum TStreamOriginalFormat { sofUnknown, sofBinary, sofText };
// The form held by Input from its position: the binary signature, a text object line, or neither.
TStreamOriginalFormat TestStreamFormat(TStream* Input);
// Converts a text form to the binary form (EParserError on malformed text).
void ObjectTextToBinary(TStream* Input, TStream* Output);
// Converts a binary form to the text form (EReadError on malformed data).
void ObjectBinaryToText(TStream* Input, TStream* Output);

// ---- Loading layouts -----------------------------------------------------------------------------
// Reads Instance's stored layout from the embedded resource ResName (text or binary form).
TComponent* ReadComponentRes(const String& ResName, TComponent* Instance);
// Reads a component from a file holding the text or the binary form.
TComponent* ReadComponentResFile(const String& FileName, TComponent* Instance);
void WriteComponentResFile(const String& FileName, TComponent* Instance);
// Reads the layouts of Instance's class and of its ancestors below RootAncestor that exist as
// resources named after the classes (":/res/TFORM1"), ancestors first. True when one was read.
bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor);
