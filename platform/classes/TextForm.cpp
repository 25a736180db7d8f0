// The text form of component streaming: the tokenizer, conversion between the text and the
// binary form, loading layouts from embedded resources and files, and this unit's start-up.
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/classes/private/Fmt.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace ZelClassesPrivate;

// ---- TParser ------------------------------------------------------------------------------------------
namespace {
bool IsIdentStart(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; }
bool IsIdentChar(char C) { return IsIdentStart(C) || (C >= '0' && C <= '9'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsHex(char C) { return IsDigit(C) || (C >= 'A' && C <= 'F') || (C >= 'a' && C <= 'f'); }
// Only valid after IsHex: OR-ing 0x20 folds 'A'..'F' to lower case, so 'B' gives 'b' - 'a' + 10 =
// 11.
int HexVal(char C) { return IsDigit(C) ? C - '0' : (C | 0x20) - 'a' + 10; }
} // namespace

// Consumes everything from the stream's current position into FBuf, so the stream is left at its
// end. The first token is scanned here, so Token() is valid at once; an empty remainder makes it
// toEOF.
TParser::TParser(TStream* Stream) {
    Int64 Count = Stream->GetSize() - Stream->GetPosition();
    if (Count > 0) {
        FBuf.resize(static_cast<size_t>(Count));
        Stream->ReadBuffer(FBuf.data(), static_cast<Integer>(Count));
    }
    // A UTF-8 byte-order mark is not part of the text.
    if (FBuf.size() >= 3 && FBuf[0] == 0xEF && FBuf[1] == 0xBB && FBuf[2] == 0xBF) FPos = 3;
    NextToken();
}

TParser::~TParser() = default;

// Reports the line where the current token began (FTokenLine), not the line the scan has reached;
// Error always throws.
void TParser::Error(const String& Message) const {
    throw EParserError(Fmt("%s on line %d", Message.c_str(), FTokenLine));
}

// Every byte up to ' ', control bytes included, counts as blank space, and each '\n' advances the
// line count. Any character that starts no symbol, string or number becomes a one-character token
// whose kind is that character itself, such as '=' or '['.
char TParser::NextToken() {
    auto At = [&](size_t P) -> char { return P < FBuf.size() ? static_cast<char>(FBuf[P]) : '\0'; };
    while (FPos < FBuf.size() && static_cast<unsigned char>(FBuf[FPos]) <= ' ') {
        if (FBuf[FPos] == '\n') ++FLine;
        ++FPos;
    }
    FTokenLine = FLine;
    FFloatType = 0;
    FTokenString.clear();
    if (FPos >= FBuf.size()) return FToken = toEOF;
    char C = At(FPos);
    if (IsIdentStart(C)) {
        size_t Start = FPos;
        while (IsIdentChar(At(FPos))) ++FPos;
        FTokenString.assign(reinterpret_cast<const char*>(FBuf.data()) + Start, FPos - Start);
        return FToken = toSymbol;
    }
    // Adjacent '#code' and quoted pieces join into one toString token: 'ab'#13#10'c' is one
    // string. A blank between pieces ends the token, because the loop reads At(FPos) without
    // skipping.
    if (C == '#' || C == '\'') {
        for (;;) {
            C = At(FPos);
            if (C == '#') {
                ++FPos;
                Int64 V = 0;
                if (At(FPos) == '$') {
                    ++FPos;
                    if (!IsHex(At(FPos))) Error("Invalid character value");
                    while (IsHex(At(FPos))) {
                        V = V * 16 + HexVal(At(FPos++));
                        if (V > 0xFFFF) Error("Invalid character value");
                    }
                } else {
                    if (!IsDigit(At(FPos))) Error("Invalid character value");
                    while (IsDigit(At(FPos))) {
                        V = V * 10 + (At(FPos++) - '0');
                        if (V > 0xFFFF) Error("Invalid character value");
                    }
                }
                // Codes from 0x100 to 0xFFFF are accepted but stored as '?', since each character
                // of the token is one byte.
                FTokenString += V <= 0xFF ? static_cast<char>(V) : '?';
            } else if (C == '\'') {
                ++FPos;
                for (;;) {
                    // A quoted piece must close on the same line; inside it, two quotes stand for
                    // one.
                    if (FPos >= FBuf.size() || At(FPos) == '\n' || At(FPos) == '\r') Error("Unterminated string");
                    char D = At(FPos++);
                    if (D == '\'') {
                        if (At(FPos) == '\'') {
                            FTokenString += '\'';
                            ++FPos;
                            continue;
                        }
                        break;
                    }
                    FTokenString += D;
                }
            } else
                break;
        }
        return FToken = toString;
    }
    // The '$' stays in FTokenString, and TokenInt relies on it to choose base 16.
    if (C == '$') {
        size_t Start = FPos++;
        if (!IsHex(At(FPos))) Error("Invalid integer value");
        while (IsHex(At(FPos))) ++FPos;
        FTokenString.assign(reinterpret_cast<const char*>(FBuf.data()) + Start, FPos - Start);
        return FToken = toInteger;
    }
    // A '-' starts a number only before a digit or '.', so "-x" yields the one-character token
    // '-'.
    if (IsDigit(C) || (C == '-' && (IsDigit(At(FPos + 1)) || At(FPos + 1) == '.'))) {
        size_t Start = FPos++;
        while (IsDigit(At(FPos))) ++FPos;
        FToken = toInteger;
        // The float text is gathered loosely ("1.2.3" is taken whole); TokenFloat later rejects
        // text that strtold does not consume completely.
        while (IsDigit(At(FPos)) || At(FPos) == '.' || At(FPos) == 'e' || At(FPos) == 'E' ||
               ((At(FPos) == '+' || At(FPos) == '-') && (At(FPos - 1) == 'e' || At(FPos - 1) == 'E'))) {
            ++FPos;
            FToken = toFloat;
        }
        FTokenString.assign(reinterpret_cast<const char*>(FBuf.data()) + Start, FPos - Start);
        char S = At(FPos);
        // The suffix letter is consumed but kept out of FTokenString, and it turns even an integer
        // into a float: "5d" gives toFloat "5" with FFloatType 'd'.
        if (S == 'c' || S == 'C' || S == 'd' || S == 'D' || S == 's' || S == 'S') {
            FToken = toFloat;
            FFloatType = static_cast<char>(S | 0x20);
            ++FPos;
        }
        return FToken;
    }
    ++FPos;
    FTokenString = String(1, C);
    return FToken = C;
}

// Extends the current symbol with the dotted parts that follow it directly in the buffer, with no
// blanks allowed, so "Form1.Button1" becomes one identifier. The token stays toSymbol and FPos
// moves past the parts.
String TParser::TokenComponentIdent() {
    CheckToken(toSymbol);
    auto At = [&](size_t P) -> char { return P < FBuf.size() ? static_cast<char>(FBuf[P]) : '\0'; };
    while (At(FPos) == '.' && IsIdentStart(At(FPos + 1))) {
        size_t Start = ++FPos;
        while (IsIdentChar(At(FPos))) ++FPos;
        FTokenString += "." + String(reinterpret_cast<const char*>(FBuf.data()) + Start, FPos - Start);
    }
    return FTokenString;
}

// Decimal text goes through strtoll, so an out-of-range value fails through ERANGE. Hexadecimal
// text up to $FFFFFFFF is taken as a signed 32-bit pattern: "$FFFFFFFF" gives -1 and "$80000000"
// gives -2147483648. Anything longer fails.
Int64 TParser::TokenInt() const {
    if (FToken != toInteger) Error("Number expected");
    const String& S = FTokenString;
    errno = 0;
    char* End = nullptr;
    long long V;
    if (!S.empty() && S[0] == '$') {
        unsigned long long U = std::strtoull(S.c_str() + 1, &End, 16);
        // Setting ERANGE sends values above 32 bits through the same error report as other bad
        // numbers.
        if (errno == 0 && U > 0xFFFFFFFFull) errno = ERANGE;
        // Hexadecimal values up to 32 bits wrap as the 32-bit pattern.
        V = U <= 0xFFFFFFFFull ? static_cast<long long>(static_cast<int32_t>(static_cast<uint32_t>(U))) : 0;
    } else
        V = std::strtoll(S.c_str(), &End, 10);
    if (errno != 0 || End == nullptr || *End != '\0') Error(Fmt("Invalid integer value %s", S.c_str()));
    return V;
}

// Integer tokens are accepted as well. Any float suffix was already stripped, so "1.5s" parses as
// "1.5".
Extended TParser::TokenFloat() const {
    if (FToken != toFloat && FToken != toInteger) Error("Number expected");
    errno = 0;
    char* End = nullptr;
    long double V = std::strtold(FTokenString.c_str(), &End);
    // Numbers beyond the range of a double are no value any property holds.
    if (errno != 0 || End == nullptr || *End != '\0' || !std::isfinite(V) ||
        std::fabs(V) > std::numeric_limits<double>::max())
        Error(Fmt("Invalid floating point value %s", FTokenString.c_str()));
    return V;
}

bool TParser::TokenSymbolIs(const String& S) const { return FToken == toSymbol && SameName(S, FTokenString); }

// Error always throws, so the switch cases never run into one another.
void TParser::CheckToken(char T) {
    if (FToken == T) return;
    switch (T) {
    case toSymbol: Error("Identifier expected");
    case toString: Error("String expected");
    case toInteger:
    case toFloat: Error("Number expected");
    default: Error(Fmt("'%c' expected", T));
    }
}

void TParser::CheckTokenSymbol(const String& S) {
    if (!TokenSymbolIs(S)) Error(Fmt("'%s' expected", S.c_str()));
}

// Blanks may separate digit pairs but may not split one. An odd digit count or a non-hex character
// gives "Invalid binary value". An empty block writes nothing to Stream. Stopping with FPos on '}'
// lets the caller's NextToken return '}'.
void TParser::HexToBinary(TStream* Stream) {
    // The current token is '{'; reads digit pairs up to '}' and leaves the parser before it.
    std::vector<Byte> Out;
    for (;;) {
        while (FPos < FBuf.size() && static_cast<unsigned char>(FBuf[FPos]) <= ' ') {
            if (FBuf[FPos] == '\n') ++FLine;
            ++FPos;
        }
        FTokenLine = FLine;
        if (FPos >= FBuf.size()) Error("'}' expected");
        char C = static_cast<char>(FBuf[FPos]);
        if (C == '}') break;
        char D = FPos + 1 < FBuf.size() ? static_cast<char>(FBuf[FPos + 1]) : '\0';
        if (!IsHex(C) || !IsHex(D)) Error("Invalid binary value");
        Out.push_back(static_cast<Byte>(HexVal(C) * 16 + HexVal(D)));
        FPos += 2;
    }
    if (!Out.empty()) Stream->WriteBuffer(Out.data(), static_cast<Integer>(Out.size()));
}

// ---- Text to binary -------------------------------------------------------------------------------------
namespace {
// Drives TParser P over the text and TWriter W over the output. Run writes the signature, converts
// exactly one root object, and demands end of file after it.
class TTextToBinary {
public:
    TTextToBinary(TStream* Input, TStream* Output) : P(Input), W(Output) {}

    void Run() {
        W.WriteSignature();
        ConvertObject();
        if (P.Token() != toEOF) P.Error("End of file expected");
    }

private:
    bool AtObject() const {
        return P.TokenSymbolIs("OBJECT") || P.TokenSymbolIs("INHERITED") || P.TokenSymbolIs("INLINE");
    }

    // With a colon, the first symbol is the object name and the second is the class. Example:
    // "inherited Panel1: TPanel [2]" yields flags {ffInherited, ffChildPos}, Pos 2, class TPanel
    // and name Panel1. Without a colon the object name is empty. The prefix is written before both
    // names, and names over 255 bytes are refused.
    void ConvertHeader() {
        TFilerFlags Flags;
        if (P.TokenSymbolIs("INHERITED"))
            Flags.Include(ffInherited);
        else if (P.TokenSymbolIs("INLINE"))
            Flags.Include(ffInline);
        else
            P.CheckTokenSymbol("OBJECT");
        P.NextToken();
        P.CheckToken(toSymbol);
        String ClassName = P.TokenString();
        String ObjectName;
        P.NextToken();
        if (P.Token() == ':') {
            P.NextToken();
            P.CheckToken(toSymbol);
            ObjectName = ClassName;
            ClassName = P.TokenString();
            P.NextToken();
        }
        Integer Pos = 0;
        if (P.Token() == '[') {
            P.NextToken();
            P.CheckToken(toInteger);
            Pos = static_cast<Integer>(P.TokenInt());
            Flags.Include(ffChildPos);
            P.NextToken();
            P.CheckToken(']');
            P.NextToken();
        }
        if (ClassName.size() > 255 || ObjectName.size() > 255) P.Error("Identifier too long");
        W.WritePrefix(Flags, Pos);
        W.WriteStr(ClassName);
        W.WriteStr(ObjectName);
    }

    // Each nested object, list or collection is one recursion: refuse what would exhaust
    // the stack, naming the line.
    struct TLevel {
        TTextToBinary* C;
        // The check comes before the increment, so a refused level leaves Depth unchanged even
        // though the destructor of a throwing constructor never runs.
        explicit TLevel(TTextToBinary* AC) : C(AC) {
            if (C->Depth >= TReader::MaxNesting)
                C->P.Error(Fmt("Nested deeper than %d levels", TReader::MaxNesting));
            ++C->Depth;
        }
        ~TLevel() { --C->Depth; }
    };
    Integer Depth = 0;

    // Properties come first, closed by one list end; child objects follow, closed by another. A
    // property after a child therefore gives "'end' expected". The final NextToken consumes 'end'.
    void ConvertObject() {
        TLevel Level(this);
        ConvertHeader();
        while (!P.TokenSymbolIs("END") && !AtObject()) {
            if (P.Token() == toEOF) P.Error("'end' expected");
            ConvertProperty();
        }
        W.WriteListEnd();
        while (!P.TokenSymbolIs("END")) {
            if (P.Token() == toEOF) P.Error("'end' expected");
            if (!AtObject()) P.Error("'end' expected");
            ConvertObject();
        }
        W.WriteListEnd();
        P.NextToken();
    }

    // Dotted names such as "Font.Style" are joined from separate tokens, so blanks around the dots
    // are allowed here, unlike in TokenComponentIdent.
    void ConvertProperty() {
        P.CheckToken(toSymbol);
        String Name = P.TokenString();
        P.NextToken();
        while (P.Token() == '.') {
            P.NextToken();
            P.CheckToken(toSymbol);
            Name += "." + P.TokenString();
            P.NextToken();
        }
        if (Name.size() > 255) P.Error("Property name too long");
        W.WriteStr(Name);
        P.CheckToken('=');
        P.NextToken();
        ConvertValue();
    }

    // Each value is also a nesting level, which bounds deeply nested lists and collections as well
    // as objects. A string may continue across lines as pieces joined with '+'.
    void ConvertValue() {
        TLevel Level(this);
        switch (P.Token()) {
        case toString: {
            String S = P.TokenString();
            P.NextToken();
            while (P.Token() == '+') {
                P.NextToken();
                P.CheckToken(toString);
                S += P.TokenString();
                P.NextToken();
            }
            W.WriteString(S);
            return;
        }
        case toSymbol:
            if (P.TokenComponentIdent().size() > 255) P.Error("Identifier too long");
            W.WriteIdent(P.TokenString());
            P.NextToken();
            return;
        case toInteger:
            W.WriteInteger(P.TokenInt());
            P.NextToken();
            return;
        case toFloat: {
            Extended V = P.TokenFloat();
            switch (P.FloatType()) {
            case 's':
                if (std::fabs(V) > std::numeric_limits<float>::max())
                    P.Error(Fmt("Invalid floating point value %s", P.TokenString().c_str()));
                W.WriteSingle(static_cast<Single>(V));
                break;
            case 'd': W.WriteDate(static_cast<TDateTime>(V)); break;
            case 'c': {
                W.WriteValue(vaCurrency);
                // Currency is stored as a 64-bit count of ten-thousandths: "12.34567c" gives
                // 123456.7, rounded to 123457.
                int64_t C = static_cast<int64_t>(std::llround(V * 10000.0L));
                W.Write(&C, 8);
                break;
            }
            default: W.WriteFloat(V);
            }
            P.NextToken();
            return;
        }
        case '[': {
            P.NextToken();
            W.WriteValue(vaSet);
            if (P.Token() != ']')
                for (;;) {
                    P.CheckToken(toSymbol);
                    if (P.TokenString().size() > 255) P.Error("Identifier too long");
                    W.WriteStr(P.TokenString());
                    P.NextToken();
                    if (P.Token() == ']') break;
                    P.CheckToken(',');
                    P.NextToken();
                }
            // The empty name ends the set, so "[]" writes only this terminator.
            W.WriteStr(String());
            P.NextToken();
            return;
        }
        case '(': {
            P.NextToken();
            W.WriteListBegin();
            while (P.Token() != ')') {
                if (P.Token() == toEOF) P.Error("')' expected");
                ConvertValue();
            }
            P.NextToken();
            W.WriteListEnd();
            return;
        }
        // HexToBinary leaves the parser on '}', which NextToken then reads as the closing token.
        // The data is written as a 4-byte count followed by the bytes.
        case '{': {
            TMemoryStream Data;
            P.HexToBinary(&Data);
            P.NextToken();
            P.CheckToken('}');
            W.WriteValue(vaBinary);
            int32_t Count = static_cast<int32_t>(Data.GetSize());
            W.Write(&Count, 4);
            W.Write(Data.Memory(), Count);
            P.NextToken();
            return;
        }
        case '<': {
            P.NextToken();
            W.WriteValue(vaCollection);
            // Each item is "item", an optional "[n]" index written as an integer, then properties
            // up to "end". The closing '>' writes one more list end after the items.
            while (P.Token() != '>') {
                if (P.Token() == toEOF) P.Error("'>' expected");
                P.CheckTokenSymbol("item");
                P.NextToken();
                if (P.Token() == '[') {
                    P.NextToken();
                    P.CheckToken(toInteger);
                    W.WriteInteger(P.TokenInt());
                    P.NextToken();
                    P.CheckToken(']');
                    P.NextToken();
                }
                W.WriteListBegin();
                while (!P.TokenSymbolIs("END")) {
                    if (P.Token() == toEOF) P.Error("'end' expected");
                    ConvertProperty();
                }
                P.NextToken();
                W.WriteListEnd();
            }
            W.WriteListEnd();
            P.NextToken();
            return;
        }
        case toEOF: P.Error("Property value expected");
        default: P.Error("Invalid property value");
        }
    }

    TParser P;
    TWriter W;
};

// ---- Binary to text -------------------------------------------------------------------------------------
class TBinaryToText {
public:
    // Reads through TReader R and collects text in Buf, which goes to Out in blocks: once it
    // passes 64 KiB at a line break, and at the end of Run.
    TBinaryToText(TStream* Input, TStream* Output) : R(Input), Out(Output) {}

    void Run() {
        R.ReadSignature();
        ConvertObject(0);
        Flush();
    }

private:
    void Emit(const String& S) { Buf += S; }
    // Each line break is CRLF followed by Indent spaces. Flushing only here keeps a partly built
    // line in Buf.
    void NewLine(Integer Indent) {
        Buf += "\r\n";
        Buf += String(static_cast<size_t>(Indent), ' ');
        if (Buf.size() > 65536) Flush();
    }
    void Flush() {
        if (!Buf.empty()) Out->WriteBuffer(Buf.data(), static_cast<Integer>(Buf.size()));
        Buf.clear();
    }

    // Properties and children are indented two more than their header, and "end" lines up with it.
    // The first root header gets no line break before it, so the text does not start with a blank
    // line.
    void ConvertObject(Integer Indent) {
        TReader::TNesting Level(&R);
        TFilerFlags Flags;
        Integer Pos = 0;
        R.ReadPrefix(Flags, Pos);
        String ClassName = R.ReadStr();
        String ObjectName = R.ReadStr();
        if (Indent > 0 || !Buf.empty()) NewLine(Indent);
        Emit(Flags.Contains(ffInherited) ? "inherited " : Flags.Contains(ffInline) ? "inline " : "object ");
        if (!ObjectName.empty()) Emit(ObjectName + ": ");
        Emit(ClassName);
        if (Flags.Contains(ffChildPos)) Emit(Fmt(" [%d]", Pos));
        while (!R.EndOfList()) ConvertProperty(Indent + 2);
        R.ReadListEnd();
        while (!R.EndOfList()) ConvertObject(Indent + 2);
        R.ReadListEnd();
        NewLine(Indent);
        Emit("end");
    }

    void ConvertProperty(Integer Indent) {
        String Name = R.ReadStr();
        NewLine(Indent);
        Emit(Name + " = ");
        ConvertValue(Indent);
    }

    // Tries precisions 15 to 21 and keeps the first text that strtold reads back as exactly V; if
    // none does, the 21-digit text is used. Adding ".0" to text like "2" keeps it a float token
    // when read back, not an integer.
    static String FloatText(long double V) {
        if (!std::isfinite(V)) throw EReadError("Invalid floating point value in stream");
        String S;
        for (int Prec = 15; Prec <= 21; ++Prec) {
            S = Fmt("%.*Lg", Prec, V);
            if (std::strtold(S.c_str(), nullptr) == V) break;
        }
        if (S.find_first_of(".eE") == String::npos) S += ".0";
        return S;
    }

    // Splits S into 64-byte chunks joined by " +" and a new line. Bytes 32 to 126 go inside
    // quotes, with a quote doubled; other bytes go out as #code. Example: "it's" followed by CR
    // gives 'it''s'#13.
    void QuotedString(const String& S, Integer Indent) {
        if (S.empty()) {
            Emit("''");
            return;
        }
        const size_t LineLength = 64;
        for (size_t Start = 0; Start < S.size(); Start += LineLength) {
            if (Start > 0) {
                Emit(" +");
                NewLine(Indent);
            }
            bool InQuote = false;
            for (size_t I = Start; I < S.size() && I < Start + LineLength; ++I) {
                unsigned char C = static_cast<unsigned char>(S[I]);
                if (C >= ' ' && C < 127) {
                    if (!InQuote) Emit("'");
                    InQuote = true;
                    Emit(C == '\'' ? "''" : String(1, static_cast<char>(C)));
                } else {
                    if (InQuote) Emit("'");
                    InQuote = false;
                    Emit(Fmt("#%d", C));
                }
            }
            if (InQuote) Emit("'");
        }
    }

    void ConvertValue(Integer Indent) {
        TReader::TNesting Level(&R);
        TValueType V = R.NextValue();
        switch (V) {
        case vaList:
            R.ReadValue();
            Emit("(");
            while (!R.EndOfList()) {
                NewLine(Indent + 2);
                ConvertValue(Indent + 2);
            }
            R.ReadListEnd();
            Emit(")");
            return;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        // Every integer width is read as Int64 and written in decimal.
        case vaInt64: Emit(Fmt("%lld", static_cast<long long>(R.ReadInt64()))); return;
        case vaExtended:
        case vaDouble: Emit(FloatText(R.ReadFloat())); return;
        // The value is narrowed to float before formatting, so the round-trip test in FloatText
        // works at single precision.
        case vaSingle: Emit(FloatText(static_cast<float>(R.ReadFloat())) + "s"); return;
        case vaCurrency: Emit(FloatText(R.ReadFloat()) + "c"); return;
        case vaDate: Emit(FloatText(R.ReadFloat()) + "d"); return;
        case vaString:
        case vaLString:
        case vaWString:
        case vaUTF8String: QuotedString(R.ReadString(), Indent + 2); return;
        case vaIdent:
        case vaFalse:
        case vaTrue:
        case vaNil:
        // Plain identifiers and False, True, nil and Null are all written as the text ReadIdent
        // returns.
        case vaNull: Emit(R.ReadIdent()); return;
        case vaBinary: {
            R.ReadValue();
            int32_t Count = 0;
            R.Read(&Count, 4);
            // The stored count is checked against the bytes left in the stream before the buffer
            // is allocated.
            if (Count < 0 || Count > R.Stream()->GetSize() - R.Position())
                throw EReadError(Fmt("Stream read error at offset %lld: binary data of %d bytes expected",
                                     static_cast<long long>(R.Position()), Count));
            std::vector<Byte> Data(static_cast<size_t>(Count));
            R.Read(Data.data(), Count);
            Emit("{");
            for (size_t I = 0; I < Data.size(); ++I) {
                // 32 bytes per line: 40 bytes give a line of 32 pairs and a line of 8.
                if (I % 32 == 0) NewLine(Indent + 2);
                Emit(Fmt("%02X", Data[I]));
            }
            Emit("}");
            return;
        }
        case vaSet: {
            R.ReadValue();
            Emit("[");
            bool First = true;
            for (;;) {
                String S = R.ReadStr();
                if (S.empty()) break;
                if (!First) Emit(", ");
                Emit(S);
                First = false;
            }
            Emit("]");
            return;
        }
        case vaCollection: {
            R.ReadValue();
            Emit("<");
            while (!R.EndOfList()) {
                NewLine(Indent + 2);
                Emit("item");
                TValueType N = R.NextValue();
                // Only 8-, 16- or 32-bit integers are taken as an item index before the item's
                // property list.
                if (N == vaInt8 || N == vaInt16 || N == vaInt32) Emit(Fmt(" [%d]", R.ReadInteger()));
                R.ReadListBegin();
                while (!R.EndOfList()) ConvertProperty(Indent + 4);
                R.ReadListEnd();
                NewLine(Indent + 2);
                Emit("end");
            }
            R.ReadListEnd();
            Emit(">");
            return;
        }
        }
    }

    TReader R;
    TStream* Out;
    String Buf;
};
} // namespace

// Peeks at up to 63 bytes and restores the position, so the chosen reader starts where the caller
// left the stream. "TPF0" means binary. Otherwise, after an optional UTF-8 mark and blanks, a
// first word of object, inherited or inline means text.
TStreamOriginalFormat TestStreamFormat(TStream* Input) {
    Int64 Pos = Input->GetPosition();
    char Head[64] = {};
    Integer N = Input->Read(Head, sizeof(Head) - 1);
    Input->SetPosition(Pos);
    if (N >= 4 && std::memcmp(Head, "TPF0", 4) == 0) return sofBinary;
    Integer I = 0;
    if (N >= 3 && static_cast<unsigned char>(Head[0]) == 0xEF && static_cast<unsigned char>(Head[1]) == 0xBB &&
        static_cast<unsigned char>(Head[2]) == 0xBF)
        I = 3;
    while (I < N && static_cast<unsigned char>(Head[I]) <= ' ') ++I;
    String Word;
    while (I < N && IsIdentChar(Head[I])) Word += Head[I++];
    if (SameName(Word, "object") || SameName(Word, "inherited") || SameName(Word, "inline")) return sofText;
    return sofUnknown;
}

void ObjectTextToBinary(TStream* Input, TStream* Output) {
    TTextToBinary Conv(Input, Output);
    Conv.Run();
}

void ObjectBinaryToText(TStream* Input, TStream* Output) {
    TBinaryToText Conv(Input, Output);
    Conv.Run();
    // Ends the text with a line break after the root's final "end".
    Output->WriteBuffer("\r\n", 2);
}

// ---- Loading layouts ---------------------------------------------------------------------------------
namespace {
// Text is first converted into a binary form in memory. The position must go back to 0 because
// writing left Binary at its end.
TComponent* ReadAnyForm(TStream* Stream, TComponent* Instance) {
    switch (TestStreamFormat(Stream)) {
    case sofBinary: return Stream->ReadComponent(Instance);
    case sofText: {
        TMemoryStream Binary;
        ObjectTextToBinary(Stream, &Binary);
        Binary.SetPosition(0);
        return Binary.ReadComponent(Instance);
    }
    default: throw EReadError("Invalid stream format: neither a binary nor a text form");
    }
}
} // namespace

TComponent* ReadComponentRes(const String& ResName, TComponent* Instance) {
    TResourceStream Stream(ResName);
    return ReadAnyForm(&Stream, Instance);
}

TComponent* ReadComponentResFile(const String& FileName, TComponent* Instance) {
    TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
    return ReadAnyForm(&Stream, Instance);
}

void WriteComponentResFile(const String& FileName, TComponent* Instance) {
    TFileStream Stream(FileName, fmCreate);
    Stream.WriteComponent(Instance);
}

// Collects the classes from Instance's own class up to, but not including, RootAncestor, or up to
// the top class if it is never met. It then reads each class's layout resource, base first, so
// derived layouts apply on top: for TForm2 : TForm1 : TForm with RootAncestor TForm, it reads
// TForm1 then TForm2. Returns true when at least one resource was read.
bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor) {
    std::vector<TClass> Chain;
    for (TClass C = Instance->ClassType(); C && C != RootAncestor; C = C->Parent) Chain.push_back(C);
    bool Result = false;
    for (auto It = Chain.rbegin(); It != Chain.rend(); ++It)
        if (ResourceExists((*It)->Name)) {
            ReadComponentRes((*It)->Name, Instance);
            Result = true;
        }
    return Result;
}

// ---- Unit start-up and shut-down -------------------------------------------------------------------------
void ClearClassRegistry();
void ClearIntegerConsts();

namespace {
// At shut-down, empties the class registry, the named integer constants and the layout windows.
void FinalizeClasses() {
    ClearClassRegistry();
    ClearIntegerConsts();
    SetLayoutWindows({});
}
} // namespace

// Registers the unit with no start-up routine and FinalizeClasses as its shut-down routine.
void RegisterClassesUnit() { RegisterUnit("Classes", nullptr, FinalizeClasses); }
