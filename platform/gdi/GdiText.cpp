// Fonts, text output and measuring, and private fonts loaded from memory.
//
// Text is placed as GDI places it: the reference point is the left, right or centre of the
// text (TA_LEFT/TA_RIGHT/TA_CENTER) at its top, baseline or bottom (TA_TOP/TA_BASELINE/
// TA_BOTTOM); the escapement turns the text counter-clockwise about that point; the
// character extra is added after every character; an opaque background fills the cell.
#include "platform/gdi/private/GdiDraw.h"
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

// ---------------------------------------------------------------------------------------
// Windows-1252

QString GdiToUnicode(const char* Text, Integer Count) {
    // 0x80..0x9F of Windows-1252; 0 marks the five unassigned codes (kept as C1 controls).
    static const char16_t High[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QString S;
    // A null text or a count of zero or less gives an empty string without reading Text.
    if (!Text || Count <= 0) return S;
    S.reserve(Count);
    for (Integer i = 0; i < Count; ++i) {
        auto C = static_cast<unsigned char>(Text[i]);
        // Only bytes 0x80..0x9F with a non-zero table entry are remapped, so the index C - 0x80
        // stays within the 32 entries. Every other byte, including a byte in that range whose
        // entry is 0, becomes the code point of equal value. Each byte therefore yields exactly
        // one UTF-16 unit, and the result has Count characters; for example, byte 0x41 becomes
        // U+0041.
        if (C >= 0x80 && C < 0xA0 && High[C - 0x80]) S += QChar(High[C - 0x80]);
        else S += QChar(char16_t(C));
    }
    return S;
}

// ---------------------------------------------------------------------------------------
// Private fonts and face names

namespace {

// The handle that AddFontMemResourceEx returns. Id is the Qt application-font id, which removal
// needs, and stays -1 until the font is added. Families holds what Qt reported for the data and is
// searched by name in face resolution.
struct TFontResource {
    int Id = -1;
    QStringList Families;
};

// Private lists the added fonts in the order they were added, which is the order face resolution
// searches them. Resolved caches every face resolution, including fallbacks, so it has to be
// cleared whenever Private changes.
struct TFontRegistry {
    std::vector<TFontResource*> Private;
    QHash<QString, QString> Resolved; // face (lower case) -> family
};

TFontRegistry& Registry() {
    // The registry is created on first use and never deleted, so it stays usable from any later
    // call, including calls made during static destruction.
    static auto* R = new TFontRegistry();
    return *R;
}

// A privately added family whose name holds all the given words.
QString PrivateFamilyWith(const QStringList& Words) {
    // Families are tried in the order the fonts were added, and the first one containing every
    // word, ignoring case, wins. With an empty Words list, the first family of all is returned;
    // with no private fonts, the result is empty.
    for (TFontResource* F : Registry().Private)
        for (const QString& Family : F->Families) {
            bool All = true;
            for (const QString& W : Words) All = All && Family.contains(W, Qt::CaseInsensitive);
            if (All) return Family;
        }
    return QString();
}

} // namespace

namespace {

// Fonts already resolved, by their whole logical font: callers that make a font for every
// text they draw (and delete it afterwards) get the resolved Qt font and its metrics of an
// equal one back. Each call still returns an object of its own, so deleting a handle never
// touches another. The cache is bounded and starts afresh when full or when the set of
// private fonts changes.
struct TFontCache {
    // Faces is keyed by FontKey. A new handle copies Font, Metrics, Advances, Serial and the
    // integer metrics from the entry here; the entry's own Log and registration are never used.
    std::unordered_map<std::string, TFontObj> Faces; // only the resolved parts are used
    // Serials only grows, even across clears, so an entry rebuilt after a clear gets a serial no
    // DC has cached in LastFont. DrawTextCore compares serials to skip setFont.
    quint64 Serials = 0;
};

TFontCache& FontCache() {
    static auto* C = new TFontCache();
    return *C;
}

// When a miss finds the map at this size, the whole map is cleared instead of evicting one entry.
constexpr size_t FontCacheLimit = 256;

std::string FontKey(const LOGFONT& L) {
    const LONG Numbers[] = {L.lfHeight, L.lfWidth, L.lfEscapement, L.lfOrientation, L.lfWeight};
    const Byte Flags[] = {L.lfItalic,        L.lfUnderline,     L.lfStrikeOut,
                          L.lfCharSet,       L.lfOutPrecision,  L.lfClipPrecision,
                          L.lfQuality,       L.lfPitchAndFamily};
    // The key is the raw bytes of the five LONG fields, then the eight byte fields, then the face
    // up to its first NUL. Because the numeric prefix has a fixed length, a face name cannot
    // collide with different numbers. Two fonts that differ only after the face's NUL get the same
    // key.
    std::string Key(reinterpret_cast<const char*>(Numbers), sizeof(Numbers));
    Key.append(reinterpret_cast<const char*>(Flags), sizeof(Flags));
    Key.append(L.lfFaceName, strnlen(L.lfFaceName, LF_FACESIZE));
    return Key;
}

// Handles already made keep working after a clear: they hold their own QFont copy and shared
// pointers to Metrics and Advances.
void ForgetResolvedFonts() { FontCache().Faces.clear(); }

} // namespace

QString GdiResolveFamily(const String& Face) {
    // The face bytes are read as Windows-1252 and trimmed, and the lower-case key makes the lookup
    // ignore case. The order is: cache, private family of the same name, DSEG substitutes, the
    // Windows-name table, an installed family of that name, then Liberation Sans.
    QString Name = GdiToUnicode(Face.c_str(), Integer(Face.size())).trimmed();
    QString Key = Name.toLower();
    TFontRegistry& R = Registry();
    auto It = R.Resolved.find(Key);
    if (It != R.Resolved.end()) return It.value();
    // In the loop below, the isEmpty test keeps the first matching private family; later matches
    // in any resource do not replace it.
    QString Family;
    // Private fonts by their own names first.
    for (TFontResource* F : R.Private)
        for (const QString& Fam : F->Families)
            if (Family.isEmpty() && Fam.compare(Name, Qt::CaseInsensitive) == 0) Family = Fam;
    // The charts' LCD face (fourteen segments) and LED face (seven segments), served by the
    // DSEG families when those were added.
    if (Family.isEmpty() && Key == "elektra") {
        // The fourteen-segment family is preferred, then any family whose name contains DSEG. If
        // there is none, the Windows table and the later steps still run.
        Family = PrivateFamilyWith({"DSEG14"});
        if (Family.isEmpty()) Family = PrivateFamilyWith({"DSEG"});
    }
    if (Family.isEmpty() && Key == "ds-digital") {
        Family = PrivateFamilyWith({"DSEG7"});
        if (Family.isEmpty()) Family = PrivateFamilyWith({"DSEG"});
    }
    if (Family.isEmpty()) {
        // The table is consulted only when no private family matched, so a privately added font
        // named, for example, "Arial" takes precedence over the substitute.
        static const std::map<QString, QString> Windows = {
            {"arial", "Liberation Sans"},        {"ms sans serif", "Liberation Sans"},
            {"tahoma", "Liberation Sans"},       {"verdana", "Liberation Sans"},
            {"microsoft sans serif", "Liberation Sans"}, {"ms shell dlg", "Liberation Sans"},
            {"ms shell dlg 2", "Liberation Sans"}, {"system", "Liberation Sans"},
            {"times new roman", "Liberation Serif"}, {"ms serif", "Liberation Serif"},
            {"courier new", "Liberation Mono"},  {"courier", "Liberation Mono"},
            {"fixedsys", "Liberation Mono"},     {"terminal", "Liberation Mono"}};
        auto W = Windows.find(Key);
        if (W != Windows.end()) Family = W->second;
    }
    // An empty name skips the system lookup and falls through to the default family.
    if (Family.isEmpty() && !Name.isEmpty() && QFontDatabase::hasFamily(Name)) Family = Name;
    if (Family.isEmpty()) Family = "Liberation Sans"; // what any unknown face falls back to
    // Every outcome is cached, the fallback included. A system family installed later is therefore
    // not seen until adding or removing a private font clears Resolved.
    R.Resolved.insert(Key, Family);
    return Family;
}

HANDLE AddFontMemResourceEx(const void* Data, DWORD Size, void* Reserved, DWORD* NumFonts) {
    // NumFonts is zeroed first, so every failure path reports no fonts. A non-null Reserved is
    // rejected.
    if (NumFonts) *NumFonts = 0;
    if (!Data || Size == 0 || Reserved) return nullptr;
    int Id = QFontDatabase::addApplicationFontFromData(
        QByteArray(static_cast<const char*>(Data), int(std::min<DWORD>(Size, 0x7FFFFFFF))));
    if (Id < 0) return nullptr;
    auto* F = new TFontResource();
    F->Id = Id;
    F->Families = QFontDatabase::applicationFontFamilies(Id);
    Registry().Private.push_back(F);
    // A new family can change how existing faces resolve, so both the face-name cache and the
    // resolved-font cache start over.
    Registry().Resolved.clear();
    ForgetResolvedFonts();
    // At least 1 is reported even when Qt listed no family for the data.
    if (NumFonts) *NumFonts = DWORD(std::max<qsizetype>(1, F->Families.size()));
    return F;
}

BOOL RemoveFontMemResourceEx(HANDLE Font) {
    auto& P = Registry().Private;
    // The handle is looked up in the list, so a null, unknown or already-removed handle returns
    // FALSE and nothing is deleted.
    auto It = std::find(P.begin(), P.end(), static_cast<TFontResource*>(Font));
    if (!Font || It == P.end()) return FALSE;
    QFontDatabase::removeApplicationFont((*It)->Id);
    delete *It;
    P.erase(It);
    // Faces that resolved to the removed family must resolve afresh, so both caches are cleared
    // after the font leaves Qt's database.
    Registry().Resolved.clear();
    ForgetResolvedFonts();
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Fonts

void GdiFillFontMetrics(TFontObj* F) {
    // Metrics is shared, so every handle copied from this entry reuses the same object. Height is
    // ascent plus descent, and InternalLeading is that cell minus the em size, never below 0. For
    // example, ascent 11, descent 3 and pixel size 12 give Height 14 and InternalLeading 2.
    F->Metrics = std::make_shared<const QFontMetrics>(F->Font);
    const QFontMetrics& FM = *F->Metrics;
    F->Ascent = FM.ascent();
    F->Descent = FM.descent();
    F->Height = F->Ascent + F->Descent;
    F->InternalLeading = std::max(0, F->Height - F->Font.pixelSize());
    F->AveWidth = FM.averageCharWidth();
    F->MaxWidth = FM.maxWidth();
}

static QFont MakeQFont(const LOGFONT& LF) {
    String Face(LF.lfFaceName, strnlen(LF.lfFaceName, LF_FACESIZE));
    QFont Font(GdiResolveFamily(Face));
    // With kerning off, a string's advance does not depend on neighbouring character pairs, which
    // keeps cached advances valid for any text.
    Font.setKerning(false);
    // A weight of 0 means FW_NORMAL, and the result is clamped to 1..1000 before the cast to
    // QFont::Weight.
    Font.setWeight(QFont::Weight(std::clamp<int>(LF.lfWeight == 0 ? FW_NORMAL : LF.lfWeight, 1, 1000)));
    Font.setItalic(LF.lfItalic != 0);
    Font.setUnderline(LF.lfUnderline != 0);
    Font.setStrikeOut(LF.lfStrikeOut != 0);
    Font.setHintingPreference(QFont::PreferFullHinting);
    // Draft and non-antialiased quality turn antialiasing off; every other quality value asks for
    // it.
    switch (LF.lfQuality) {
    case DRAFT_QUALITY:
    case NONANTIALIASED_QUALITY: Font.setStyleStrategy(QFont::NoAntialias); break;
    default: Font.setStyleStrategy(QFont::PreferAntialias); break;
    }
    // Negative heights give the character (em) height, positive ones the cell height.
    int64_t H = LF.lfHeight;
    int Pixels;
    if (H < 0) {
        Pixels = int(std::min<int64_t>(-H, 4096));
    } else if (H > 0) {
        // A positive height is the cell height. The cell (ascent plus descent) is measured at 100
        // px and scaled: for height 20 and a cell of 115 at 100 px, 20 * 100 / 115 = 17.39 gives
        // 17 px. The height is capped at 8192 and the result kept within 1..4096; a zero cell
        // divides by 100, so the pixel size equals the height.
        QFont Probe = Font;
        Probe.setPixelSize(100);
        QFontMetricsF FM(Probe);
        double Cell = FM.ascent() + FM.descent();
        Pixels = int(std::min<int64_t>(4096, std::max<int64_t>(1, std::llround(double(std::min<int64_t>(H, 8192)) * 100.0 / (Cell > 0 ? Cell : 100)))));
    } else {
        // A height of 0 gives 12 px.
        Pixels = 12;
    }
    Font.setPixelSize(std::max(1, Pixels));
    // A positive width becomes a stretch percentage of the average character width at the chosen
    // size. For example, width 8 over an average of 6.5 gives 123%. A zero average leaves the
    // stretch unchanged.
    if (LF.lfWidth > 0) {
        QFontMetricsF FM(Font);
        double Avg = FM.averageCharWidth();
        if (Avg > 0) Font.setStretch(std::clamp(int(std::lround(LF.lfWidth * 100.0 / Avg)), 1, 4000));
    }
    return Font;
}


// Each call returns a new registered object, even for an equal font, so deleting one handle never
// affects another. Only resolving the face, building the QFont and measuring it are shared,
// through the cache.
HFONT CreateFontIndirect(const LOGFONT* LogFont) {
    if (!LogFont) return nullptr;
    auto* F = new TFontObj();
    F->Log = *LogFont;
    // The face name is forced to end within its buffer, so strnlen and FontKey never run past it.
    F->Log.lfFaceName[LF_FACESIZE - 1] = 0;
    TFontCache& C = FontCache();
    const std::string Key = FontKey(F->Log);
    auto It = C.Faces.find(Key);
    if (It == C.Faces.end()) {
        // The clear happens before the insertion, so the entry about to be made is never dropped.
        if (C.Faces.size() >= FontCacheLimit) C.Faces.clear();
        TFontObj& Face = C.Faces[Key];
        Face.Serial = ++C.Serials;
        Face.Font = MakeQFont(F->Log);
        GdiFillFontMetrics(&Face);
        Face.Advances = std::make_shared<std::unordered_map<std::string, int>>();
        // The lookup is repeated to get an iterator to the new entry for the common copy below.
        It = C.Faces.find(Key);
    }
    const TFontObj& Face = It->second;
    F->Font = Face.Font;
    F->Metrics = Face.Metrics;
    F->Advances = Face.Advances;
    F->Serial = Face.Serial;
    F->Ascent = Face.Ascent;
    F->Descent = Face.Descent;
    F->Height = Face.Height;
    F->InternalLeading = Face.InternalLeading;
    F->AveWidth = Face.AveWidth;
    F->MaxWidth = Face.MaxWidth;
    GdiRegisterObject(F);
    return F;
}

HFONT CreateFont(Integer Height, Integer Width, Integer Escapement, Integer Orientation,
                 Integer Weight, DWORD Italic, DWORD Underline, DWORD StrikeOut, DWORD CharSet,
                 DWORD OutPrecision, DWORD ClipPrecision, DWORD Quality, DWORD PitchAndFamily,
                 const char* FaceName) {
    LOGFONT LF;
    LF.lfHeight = Height;
    LF.lfWidth = Width;
    LF.lfEscapement = Escapement;
    LF.lfOrientation = Orientation;
    LF.lfWeight = Weight;
    LF.lfItalic = Byte(Italic != 0);
    LF.lfUnderline = Byte(Underline != 0);
    LF.lfStrikeOut = Byte(StrikeOut != 0);
    LF.lfCharSet = Byte(CharSet);
    LF.lfOutPrecision = Byte(OutPrecision);
    LF.lfClipPrecision = Byte(ClipPrecision);
    LF.lfQuality = Byte(Quality);
    LF.lfPitchAndFamily = Byte(PitchAndFamily);
    // strncpy fills the unused part of the first LF_FACESIZE - 1 bytes with NULs;
    // CreateFontIndirect sets the last byte.
    if (FaceName) std::strncpy(LF.lfFaceName, FaceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&LF);
}

// A null or non-font handle falls back to the default font, so callers always get a usable QFont.
QFont GdiQFont(HFONT Font) {
    TFontObj* F = AsFont(Font);
    if (!F) F = AsFont(GdiDefaultFont());
    return F->Font;
}

// ---------------------------------------------------------------------------------------
// Text

namespace {

TFontObj* CurrentFont(TGdiDC* DC) {
    // A DC without a valid selected font draws with the default font.
    TFontObj* F = AsFont(DC->S.Font);
    return F ? F : AsFont(GdiDefaultFont());
}

// The font as drawn on this DC: scaled by the mapping, with the character extra.
QFont DrawFont(TGdiDC* DC, TFontObj* F, double& Scale) {
    QFont Font = F->Font;
    // In MM_TEXT the font is used as made. Otherwise its pixel size is multiplied by |ScaleY|, so
    // a 12 px font at ScaleY -0.5 draws at 6 px, never below 1.
    Scale = DC->S.MapMode == MM_TEXT ? 1.0 : std::fabs(DC->ScaleY());
    if (Scale != 1.0) Font.setPixelSize(std::max(1, int(std::lround(Font.pixelSize() * Scale))));
    // The device length of the character extra gets its sign back and becomes absolute letter
    // spacing, added after every character.
    if (DC->S.CharExtra != 0)
        Font.setLetterSpacing(QFont::AbsoluteSpacing, DC->LengthToDevice(DC->S.CharExtra) *
                                                          (DC->S.CharExtra < 0 ? -1 : 1));
    return Font;
}

// Advance of the text in device pixels, the character extra included for every character.
int TextWidth(TFontObj* F, const QFont& Font, double Scale, const QString& S, const Integer* Dx, int Count,
              double Extra) {
    // With explicit advances, the width is their sum in 64 bits, clamped to the int range; the
    // font and the character extra are ignored.
    if (Dx) {
        int64_t W = 0;
        for (int i = 0; i < Count; ++i) W += Dx[i];
        return int(std::clamp<int64_t>(W, INT32_MIN, INT32_MAX));
    }
    int Plain;
    // At scale 1 the cached metrics of the unscaled font are used. A scaled font is measured with
    // its spacing removed, so the extra is added exactly once below.
    if (Scale == 1.0) {
        Plain = F->Metrics->horizontalAdvance(S);
    } else {
        QFont Unspaced = Font;
        Unspaced.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        Plain = QFontMetrics(Unspaced).horizontalAdvance(S);
    }
    // The extra counts once per character: 5 characters with an extra of 2 add 10 px.
    return Plain + int(std::lround(Extra * S.size()));
}

// Counts real measurements, as opposed to cache hits; GdiTextMeasureCount reports it.
uint64_t MeasureCount = 0;

// The advance of Text in F at scale one, measured once per equal font.
int MeasuredAdvance(TFontObj* F, const char* Text, Integer Count) {
    // The cache is keyed by the raw bytes and shared by every handle of an equal font, because
    // Advances is shared. A null text with count 0 uses the empty key.
    std::unordered_map<std::string, int>& Known = *F->Advances;
    std::string Key(Text ? Text : "", size_t(Count));
    if (auto It = Known.find(Key); It != Known.end()) return It->second;
    ++MeasureCount;
    const int W = F->Metrics->horizontalAdvance(GdiToUnicode(Text, Count));
    // Bounded: texts that are never drawn again must not pile up.
    if (Known.size() >= 4096) Known.clear();
    // The cache is emptied at 4096 entries before inserting, so it never holds more than that.
    Known.emplace(std::move(Key), W);
    return W;
}

// Every field is in device pixels of the font as drawn. X0 and Baseline are offsets from the
// reference point in the text's own unrotated direction.
struct TTextLayout {
    double X0 = 0;        // left of the text relative to the reference point
    double Baseline = 0;  // baseline relative to the reference point
    int Width = 0;
    int Ascent = 0, Descent = 0;
};

TTextLayout Layout(UINT Align, TFontObj* F, const QFont& Font, double Scale, int Width) {
    TTextLayout L;
    L.Width = Width;
    // At scale 1 the handle's cached metrics match the drawn font; a scaled font has to be
    // measured.
    if (Scale == 1.0) {
        L.Ascent = F->Ascent;
        L.Descent = F->Descent;
    } else {
        QFontMetrics FM(Font);
        L.Ascent = FM.ascent();
        L.Descent = FM.descent();
    }
    UINT H = Align & (TA_LEFT | TA_RIGHT | TA_CENTER);
    // Centring uses integer halving: width 15 gives X0 -7, right alignment gives -15, and anything
    // else gives 0.
    L.X0 = H == TA_CENTER ? -(Width / 2) : H == TA_RIGHT ? -Width : 0;
    UINT V = Align & (TA_TOP | TA_BOTTOM | TA_BASELINE);
    // The baseline offset is 0 for baseline alignment and -descent for bottom alignment. Any other
    // value, top included, puts the baseline ascent pixels below the reference point.
    L.Baseline = V == TA_BASELINE ? 0 : V == TA_BOTTOM ? -L.Descent : L.Ascent;
    return L;
}

bool DrawTextCore(TGdiDC* DC, Integer X, Integer Y, UINT Options, const TRect* R, const char* Text,
                  Integer Count, const Integer* Dx) {
    // A negative count, or a null text with a positive count, fails before any state changes.
    if (Count < 0 || (!Text && Count > 0)) return false;
    TFontObj* F = CurrentFont(DC);
    double Scale;
    QFont Font = DrawFont(DC, F, Scale);
    QString S = GdiToUnicode(Text, Count);
    bool UpdateCP = DC->S.TextAlign & TA_UPDATECP;
    // With TA_UPDATECP, X and Y are ignored and the text starts at the DC's current position.
    TPoint RefL = UpdateCP ? DC->S.CurPos : TPoint{X, Y};
    TPoint Ref = DC->ToDevice(RefL);
    double Extra = DC->S.CharExtra == 0 ? 0 : DC->LengthToDevice(DC->S.CharExtra) * (DC->S.CharExtra < 0 ? -1 : 1);
    std::vector<Integer> DevDx;
    if (Dx) {
        // Each logical advance is converted to device pixels on its own and rounded, so rounding
        // does not accumulate across the string.
        for (Integer i = 0; i < Count; ++i) DevDx.push_back(Integer(std::lround(DC->LengthToDevice(Dx[i]))));
    }
    // Left-aligned text over a transparent background needs no measuring.
    const UINT HAlign = DC->S.TextAlign & (TA_LEFT | TA_RIGHT | TA_CENTER);
    // The width is only needed to align the text, fill its background, move the current position
    // or place advances; plain left-aligned transparent text skips measuring.
    const bool NeedWidth = HAlign != TA_LEFT || DC->S.BkMode == OPAQUE || UpdateCP || Dx;
    int Width = 0;
    // The shared advance cache is valid only for the unscaled font with no extra and no explicit
    // advances; every other case measures directly.
    if (NeedWidth && Scale == 1.0 && Extra == 0 && !Dx && F->Advances)
        Width = MeasuredAdvance(F, Text, Count);
    else if (NeedWidth)
        Width = TextWidth(F, Font, Scale, S, Dx ? DevDx.data() : nullptr, Count, Extra);
    TTextLayout L = Layout(DC->S.TextAlign, F, Font, Scale, Width);
    // lfEscapement is in tenths of a degree, so 450 turns the text 45 degrees counter-clockwise.
    double Angle = F->Log.lfEscapement / 10.0;
    if (UpdateCP) {
        // The current position moves along the text's direction by its width.
        double Rad = Angle * M_PI / 180;
        // Device y grows downward, so the sine is subtracted. For width 100 at 90 degrees, the end
        // point is 100 px above the reference point.
        TPoint End{Integer(std::lround(Ref.X + Width * std::cos(Rad))), Integer(std::lround(Ref.Y - Width * std::sin(Rad)))};
        UINT H = DC->S.TextAlign & (TA_LEFT | TA_RIGHT | TA_CENTER);
        // Left alignment moves the current position to the end of the text and right alignment
        // moves it back by the width; centred text leaves it unchanged.
        if (H == TA_LEFT) DC->S.CurPos = DC->ToLogical(End);
        else if (H == TA_RIGHT) {
            TPoint Start{Integer(std::lround(Ref.X - Width * std::cos(Rad))), Integer(std::lround(Ref.Y + Width * std::sin(Rad)))};
            DC->S.CurPos = DC->ToLogical(Start);
        }
    }
    // Inside a path bracket, the glyph outlines are added to the DC's path, turned about the
    // reference point, and nothing is painted. The current position has already moved.
    if (DC->InPath) {
        QPainterPath Glyphs;
        QFont PathFont = Font;
        PathFont.setLetterSpacing(QFont::AbsoluteSpacing, Extra);
        Glyphs.addText(QPointF(L.X0, L.Baseline), PathFont, S);
        QTransform T;
        T.translate(Ref.X, Ref.Y);
        T.rotate(-Angle);
        DC->Path.addPath(T.map(Glyphs));
        return true;
    }
    // Far away text cannot show.
    if (GdiIsFar(DC, Ref.X, Ref.Y) && std::fabs(double(Ref.X)) > 1e6 + Width) return true;
    if (GdiIsFar(DC, Ref.X, Ref.Y) && std::fabs(double(Ref.Y)) > 1e6) return true;
    QPainter* P = DC->Begin();
    // No painter means failure, after any current-position update has already happened.
    if (!P) return false;
    DC->UseMode(QPainter::CompositionMode_SourceOver);
    if (R && (Options & (ETO_OPAQUE | ETO_CLIPPED))) {
        TPoint A = DC->ToDevice(R->TopLeft()), C = DC->ToDevice(R->BottomRight());
        // The GDI rectangle excludes its right and bottom edges, while QRect's bottom-right is
        // inclusive, hence the -1. Swapped corners are normalised first.
        QRect DR(QPoint(std::min(A.X, C.X), std::min(A.Y, C.Y)), QPoint(std::max(A.X, C.X) - 1, std::max(A.Y, C.Y) - 1));
        if (Options & ETO_OPAQUE) P->fillRect(DR, GdiColor(DC->S.BkColor));
        if (Options & ETO_CLIPPED) {
            // The clip is intersected with the DC's existing clip when there is one, otherwise it
            // replaces the clip. ClipDirty is set because the painter's clip now differs from the
            // DC's clip state.
            P->setClipRect(DR, DC->S.HasClip ? Qt::IntersectClip : Qt::ReplaceClip);
            DC->ClipDirty = true;
        }
    }
    // Unturned text needs no transformation of the painter.
    const bool Rotated = Angle != 0;
    // Unturned text is drawn directly at the reference point. Turned text moves the painter's
    // origin there and rotates, so the layout offsets apply along the text's direction.
    const QPointF Origin = Rotated ? QPointF(0, 0) : QPointF(Ref.X, Ref.Y);
    if (Rotated) {
        P->translate(Ref.X, Ref.Y);
        P->rotate(-Angle);
    }
    // The background box spans from ascent above the baseline to descent below it. min and abs
    // keep it valid when summed advances give a negative width.
    if (DC->S.BkMode == OPAQUE && Width != 0)
        P->fillRect(QRectF(Origin.x() + std::min<double>(L.X0, L.X0 + Width), Origin.y() + L.Baseline - L.Ascent,
                           std::abs(Width), L.Ascent + L.Descent),
                    GdiColor(DC->S.BkColor));
    // Explicit advances place each character, so spacing is removed. LastFont is reset to 0 so the
    // next call without advances sets its font again.
    if (Dx) {
        QFont Plain = Font;
        Plain.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        P->setFont(Plain);
        DC->LastFont = 0;
    } else if (DC->LastFont != F->Serial || DC->LastFontExtra != Extra || DC->LastFontScale != Scale) {
        P->setFont(Font);
        DC->LastFont = F->Serial;
        DC->LastFontExtra = Extra;
        DC->LastFontScale = Scale;
    }
    DC->UsePen(QPen(GdiColor(DC->S.TextColor)));
    if (Dx) {
        double XP = Origin.x() + L.X0;
        for (Integer i = 0; i < Count; ++i) {
            // Each character is drawn separately and the next position adds that character's
            // device advance.
            P->drawText(QPointF(XP, Origin.y() + L.Baseline), QString(S[i]));
            XP += DevDx[i];
        }
    } else {
        P->drawText(QPointF(Origin.x() + L.X0, Origin.y() + L.Baseline), S);
    }
    // Only turned text changed the painter's transform, so only then is it reset.
    if (Rotated) P->resetTransform();
    return true;
}

} // namespace

BOOL TextOut(HDC DC, Integer X, Integer Y, const char* Text, Integer Count) {
    if (!DC) return FALSE;
    return DrawTextCore(DC, X, Y, 0, nullptr, Text, Count, nullptr) ? TRUE : FALSE;
}

BOOL ExtTextOut(HDC DC, Integer X, Integer Y, UINT Options, const TRect* R, const char* Text,
                UINT Count, const Integer* Dx) {
    if (!DC) return FALSE;
    // Counts above 0x7FFFFFFF do not fit the signed count DrawTextCore takes, so they fail.
    if (Count > 0x7FFFFFFF) return FALSE;
    return DrawTextCore(DC, X, Y, Options, R, Text, Integer(Count), Dx) ? TRUE : FALSE;
}

uint64_t GdiTextMeasureCount() { return MeasureCount; }

BOOL GetTextExtentPoint32(HDC DC, const char* Text, Integer Count, TSize* Size) {
    if (!DC || !Size || Count < 0 || (!Text && Count > 0)) return FALSE;
    TFontObj* F = CurrentFont(DC);
    double Scale;
    QFont Font = DrawFont(DC, F, Scale);
    double Extra = DC->S.CharExtra == 0 ? 0 : DC->LengthToDevice(DC->S.CharExtra) * (DC->S.CharExtra < 0 ? -1 : 1);
    int W;
    // This is the same cache condition as drawing. The slow path counts its own measurement
    // because TextWidth does not.
    if (Scale == 1.0 && Extra == 0 && F->Advances) {
        W = MeasuredAdvance(F, Text, Count);
    } else {
        ++MeasureCount;
        W = TextWidth(F, Font, Scale, GdiToUnicode(Text, Count), nullptr, Count, Extra);
    }
    // The height comes from the handle's cached cell at scale 1, otherwise from the scaled font.
    int H = Scale == 1.0 ? F->Height : QFontMetrics(Font).height();
    // Back to logical units.
    double SX = DC->S.MapMode == MM_TEXT ? 1.0 : std::fabs(DC->ScaleX());
    double SY = DC->S.MapMode == MM_TEXT ? 1.0 : std::fabs(DC->ScaleY());
    // Device sizes are divided by the absolute scale to give logical units: width 40 at ScaleX 2
    // gives 20. A zero scale leaves the device value.
    Size->cx = SX > 0 ? Integer(std::lround(W / SX)) : W;
    Size->cy = SY > 0 ? Integer(std::lround(H / SY)) : H;
    return TRUE;
}

BOOL GetTextMetrics(HDC DC, TEXTMETRIC* M) {
    if (!DC || !M) return FALSE;
    // The metrics come from the font as created, whatever the DC's mapping.
    TFontObj* F = CurrentFont(DC);
    *M = TEXTMETRIC{};
    M->tmHeight = F->Height;
    M->tmAscent = F->Ascent;
    M->tmDescent = F->Descent;
    M->tmInternalLeading = F->InternalLeading;
    M->tmExternalLeading = std::max(0, F->Metrics->leading());
    M->tmAveCharWidth = F->AveWidth;
    M->tmMaxCharWidth = F->MaxWidth;
    M->tmWeight = F->Log.lfWeight == 0 ? FW_NORMAL : F->Log.lfWeight;
    M->tmItalic = F->Log.lfItalic;
    M->tmUnderlined = F->Log.lfUnderline;
    M->tmStruckOut = F->Log.lfStrikeOut;
    QFontInfo Info(F->Font);
    // The low bit set means a variable pitch font, as on the original platform.
    M->tmPitchAndFamily = Byte((Info.fixedPitch() ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE);
    M->tmCharSet = F->Log.lfCharSet;
    return TRUE;
}

Integer GetTextFace(HDC DC, Integer Count, char* FaceName) {
    if (!DC) return 0;
    TFontObj* F = CurrentFont(DC);
    Integer Len = Integer(strnlen(F->Log.lfFaceName, LF_FACESIZE));
    // With no buffer, the face length plus the terminating NUL is returned.
    if (!FaceName) return Len + 1;
    if (Count <= 0) return 0;
    // At most Count - 1 characters are copied, and the terminating NUL is not counted in the
    // return value. For example, a 5-character face with Count 3 copies 2 characters and returns
    // 2.
    Integer N = std::min(Len, Count - 1);
    std::memcpy(FaceName, F->Log.lfFaceName, size_t(N));
    FaceName[N] = 0;
    return N;
}
