/*
 * Keeps the table of picture file formats and the shared behaviour of graphics and pictures. The
 * table maps lower-case extensions to graphic classes and is filled with the built-in formats on
 * first access. TPicture searches it by extension when loading a file, and by class name when
 * reading stored data. TGraphic sends every change through Changed, which marks the graphic
 * modified and raises OnChange. TPicture owns one graphic, connects that event to its own Changed,
 * and builds each replacement graphic completely before dropping the old one.
 */
#include "platform/graphics/Graphic.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Jpeg.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

struct TFileFormat {
    String Extension; // lower case, without the dot
    String Description;
    TClass GraphicClass;
};

String Lower(String S) {
    for (char& c : S)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return S;
}

// The registered formats; the built-in ones are entered on first use.
std::vector<TFileFormat>& FileFormats() {
    // The built-in formats are added once, on the first call from any lookup or registration;
    // later registrations change or extend this same list.
    static std::vector<TFileFormat> formats;
    static bool filled = false;
    if (!filled) {
        filled = true;
        formats.push_back({"bmp", "Bitmaps", TBitmap::StaticClass()});
        formats.push_back({"ico", "Icons", TIcon::StaticClass()});
        formats.push_back({"jpg", "JPEG Image File", TJPEGImage::StaticClass()});
        formats.push_back({"jpeg", "JPEG Image File", TJPEGImage::StaticClass()});
    }
    return formats;
}

// Only a dot after the last slash or backslash counts: "dir.v1/file" has no extension, "a.b.PNG"
// gives "PNG" with its case unchanged, and "file." gives an empty one.
String ExtensionOf(const String& FileName) {
    const size_t slash = FileName.find_last_of("/\\");
    const size_t dot = FileName.rfind('.');
    if (dot == String::npos || (slash != String::npos && dot < slash))
        return String();
    return FileName.substr(dot + 1);
}

// An object that is not a TGraphic is deleted before the error is raised.
TGraphic* NewGraphic(TClass C) {
    TObject* obj = CreateInstance(C);
    auto* g = dynamic_cast<TGraphic*>(obj);
    if (!g) {
        delete obj;
        throw EInvalidGraphic("Invalid graphic class");
    }
    return g;
}

} // namespace

// An extension already present in any letter case is taken over by the new class and description
// instead of being added twice, so registering "JPG" replaces the built-in jpg entry.
void RegisterFileFormat(const String& Extension, const String& Description, TClass GraphicClass) {
    auto& formats = FileFormats();
    const String ext = Lower(Extension);
    for (auto& f : formats)
        if (f.Extension == ext) {
            f.Description = Description;
            f.GraphicClass = GraphicClass;
            return;
        }
    formats.push_back({ext, Description, GraphicClass});
}

// Removes every extension mapped to the class, built-in ones included, so unregistering the JPEG
// class drops both jpg and jpeg.
void UnregisterGraphicClass(TClass GraphicClass) {
    auto& formats = FileFormats();
    formats.erase(std::remove_if(formats.begin(), formats.end(),
                                 [&](const TFileFormat& f) { return f.GraphicClass == GraphicClass; }),
                  formats.end());
}

TClass GraphicClassForExtension(const String& Extension) {
    const String ext = Lower(Extension);
    for (const auto& f : FileFormats())
        if (f.Extension == ext)
            return f.GraphicClass;
    return nullptr;
}

// Registered class names are compared in list order, ignoring case; TMetafile is found even when
// no extension is mapped to it.
TClass GraphicClassByName(const String& ClassName) {
    const String name = Lower(ClassName);
    for (const auto& f : FileFormats())
        if (Lower(f.GraphicClass->Name) == name)
            return f.GraphicClass;
    if (name == "tmetafile")
        return TMetafile::StaticClass();
    return nullptr;
}

// ---- TGraphic ----------------------------------------------------------------------------------

void TGraphic::SetSize(Integer AWidth, Integer AHeight) {
    SetWidth(AWidth);
    SetHeight(AHeight);
}

void TGraphic::SetTransparent(bool Value) {
    if (Value != FTransparent) {
        FTransparent = Value;
        Changed(this);
    }
}

// Setting true goes through Changed so that OnChange fires; clearing only resets the flag and
// raises no event.
void TGraphic::SetModified(bool Value) {
    if (Value)
        Changed(this);
    else
        FModified = false;
}

void TGraphic::Changed(TObject*) {
    FModified = true;
    if (OnChange)
        OnChange(this);
}

void TGraphic::LoadFromFile(const String& FileName) {
    // The stream exists only for this call and is closed even when loading raises.
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const String& FileName) {
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

void TGraphic::AssignTo(TPersistent* Dest) {
    // A bitmap target is emptied first, so an empty graphic leaves it empty; otherwise the bitmap
    // is sized to the graphic and the graphic is drawn at its origin.
    if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
        b->Assign(nullptr);
        if (!GetEmpty()) {
            b->SetSize(GetWidth(), GetHeight());
            b->GetCanvas()->Draw(0, 0, this);
        }
        return;
    }
    TPersistent::AssignTo(Dest);
}

void TGraphic::ReadData(TStream* Stream) { LoadFromStream(Stream); }

void TGraphic::WriteData(TStream* Stream) { SaveToStream(Stream); }

void TGraphic::DefineProperties(TFiler* Filer) {
    // The last argument is true only while the graphic holds a picture.
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); },
        !GetEmpty());
}

// ---- TPicture ----------------------------------------------------------------------------------

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed(TObject*) {
    if (OnChange)
        OnChange(this);
}

// Deletes the previous graphic and takes ownership of Value. It redirects Value's OnChange so that
// edits to the graphic reach the picture's OnChange, and it reports a change even when the picture
// becomes empty.
void TPicture::SetOwnedGraphic(TGraphic* Value) {
    FGraphic.reset(Value);
    if (FGraphic)
        FGraphic->OnChange = TNotifyEvent::Method<&TPicture::Changed>(this);
    Changed(this);
}

void TPicture::SetGraphic(TGraphic* Value) {
    // Without this check, assigning the held graphic would copy it and then delete the source.
    if (Value == FGraphic.get())
        return;
    if (!Value) {
        SetOwnedGraphic(nullptr);
        return;
    }
    // The copy is made and assigned before the current graphic is touched; if either step raises,
    // unique_ptr frees the copy and the picture stays as it was.
    std::unique_ptr<TGraphic> copy(NewGraphic(Value->ClassType()));
    copy->Assign(Value);
    SetOwnedGraphic(copy.release());
}

TBitmap* TPicture::GetBitmap() {
    if (auto* b = dynamic_cast<TBitmap*>(FGraphic.get()))
        return b;
    // A picture that holds another kind of graphic loses it here and reports a change.
    SetOwnedGraphic(new TBitmap());
    return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::SetBitmap(TBitmap* Value) { SetGraphic(Value); }

Integer TPicture::GetWidth() const { return FGraphic ? FGraphic->GetWidth() : 0; }
Integer TPicture::GetHeight() const { return FGraphic ? FGraphic->GetHeight() : 0; }

void TPicture::LoadFromFile(const String& FileName) {
    const String ext = ExtensionOf(FileName);
    TClass cls = GraphicClassForExtension(ext);
    if (!cls)
        throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
    // The new graphic is loaded in full before it replaces the held one, so an unreadable file
    // leaves the picture unchanged.
    std::unique_ptr<TGraphic> g(NewGraphic(cls));
    g->LoadFromFile(FileName);
    SetOwnedGraphic(g.release());
}

void TPicture::SaveToFile(const String& FileName) {
    if (FGraphic)
        FGraphic->SaveToFile(FileName);
}

void TPicture::Assign(TPersistent* Source) {
    if (Source == nullptr) {
        SetGraphic(nullptr);
        return;
    }
    if (auto* p = dynamic_cast<TPicture*>(Source)) {
        if (p != this)
            SetGraphic(p->GetGraphic());
        return;
    }
    if (auto* g = dynamic_cast<TGraphic*>(Source)) {
        SetGraphic(g);
        return;
    }
    TPersistent::Assign(Source);
}

void TPicture::ReadData(TStream* Stream) {
    Byte len = 0;
    // Reads one length byte and then that many name bytes; the chosen graphic then reads its own
    // data from the same stream.
    Stream->ReadBuffer(&len, 1);
    String name(len, '\0');
    if (len)
        Stream->ReadBuffer(name.data(), len);
    TClass cls = GraphicClassByName(name);
    if (!cls)
        throw EInvalidGraphic("Unknown picture class " + name);
    std::unique_ptr<TGraphic> g(NewGraphic(cls));
    g->ReadData(Stream);
    SetOwnedGraphic(g.release());
}

void TPicture::WriteData(TStream* Stream) {
    // An empty picture writes nothing, which matches DefineProperties flagging data only when a
    // graphic is held.
    if (!FGraphic)
        return;
    const String name = FGraphic->ClassName();
    // The name length has to fit in a single byte, so a name longer than 255 bytes is cut to 255.
    const Byte len = static_cast<Byte>(std::min<size_t>(name.size(), 255));
    Stream->WriteBuffer(&len, 1);
    Stream->WriteBuffer(name.data(), len);
    FGraphic->WriteData(Stream);
}

void TPicture::DefineProperties(TFiler* Filer) {
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); },
        FGraphic != nullptr);
}
