// The font of chart texts and the gradient of its glyphs.
#include "chart/canvas/canvas/ZelFont.h"

#include "chart/canvas/canvas/Canvas.h"

#include "chart/canvas/ZelFilters.h"

// ---- TZelFontGradient ----------------------------------------------------------------------

void TZelFontGradient::Assign(TPersistent* Source) {
    // FOutline is copied without DoChanged before TZelGradient::Assign handles the rest. A source
    // of any other type goes only to the base.
    if (auto* S = dynamic_cast<TZelFontGradient*>(Source)) FOutline = S->FOutline;
    TZelGradient::Assign(Source);
}

void TZelFontGradient::SetOutline(bool Value) {
    if (FOutline == Value) return;
    FOutline = Value;
    DoChanged();
}

void TZelFontGradient::Publish(TPublisher<TZelFontGradient>& P) {
    P.Property("Outline", &TZelFontGradient::GetOutline, &TZelFontGradient::SetOutline)
        .Default(false);
}

// ---- TZelFont ------------------------------------------------------------------------------

TZelFont::TZelFont(const TNotifyEvent& ChangedEvent) {
    DefaultColor = clBlack;
    SetColor(clBlack);
    // Charset and size are set only when they differ from the defaults.
    if (GetCharset() != DEFAULT_CHARSET) SetCharset(DEFAULT_CHARSET);
    SetName(GetDefaultFontName);
    if (GetSize() != GetDefaultFontSize) SetSize(GetDefaultFontSize);
    // The owner hears of changes from now on, not of the set-up above (it may still be
    // under construction itself).
    OnChange = ChangedEvent;
}

TZelFont::~TZelFont() {
    // SetPicture(nullptr) deletes the picture and clears its pointer. The other sub-objects are
    // deleted directly.
    SetPicture(nullptr);
    delete FOutLine;
    delete FShadow;
    delete FGradient;
    delete FEmboss;
}

// This adapts the TNotifyEvent signature to Changed. Gradient and picture changes come through
// here.
void TZelFont::DoChanged(TObject*) {
    Changed();
}

bool TZelFont::IsHeightStored() const {
    return GetSize() != GetDefaultFontSize;
}
bool TZelFont::IsNameStored() const {
    return GetName() != GetDefaultFontName;
}

void TZelFont::SetDepth(Double Value) {
    if (FDepth == Value) return;
    FDepth = Value;
    Changed();
}

void TZelFont::SetInterCharSize(Integer Value) {
    if (FInterCharSize == Value) return;
    FInterCharSize = Value;
    Changed();
}

void TZelFont::SetQuality(TFontQuality Value) {
    if (FQuality == Value) return;
    FQuality = Value;
    Changed();
}

// Each sub-object is created on first access, so reading the property creates it. Emboss, OutLine
// and Shadow are handed OnChange as it stands at that moment. Gradient and Picture call back
// through DoChanged instead.
TZelEmboss* TZelFont::GetEmboss() {
    if (FEmboss == nullptr) FEmboss = new TZelEmboss(OnChange);
    return FEmboss;
}

TZelFontGradient* TZelFont::GetGradient() {
    if (FGradient == nullptr)
        FGradient = new TZelFontGradient(TNotifyEvent::Method<&TZelFont::DoChanged>(this));
    return FGradient;
}

TChartHiddenPen* TZelFont::GetOutLine() {
    if (FOutLine == nullptr) FOutLine = new TChartHiddenPen(OnChange);
    return FOutLine;
}

TZelShadow* TZelFont::GetShadow() {
    if (FShadow == nullptr) FShadow = new TZelShadow(OnChange);
    return FShadow;
}

TZelPicture* TZelFont::GetPicture() {
    if (FPicture == nullptr) {
        FPicture = new TZelPicture;
        FPicture->OnChange = TNotifyEvent::Method<&TZelFont::DoChanged>(this);
    }
    return FPicture;
}

void TZelFont::SetEmboss(TZelEmboss* Value) {
    // Null deletes the sub-object, so the next Get builds a fresh one. Any other value is assigned
    // into this font's own instance, and the font never takes ownership of Value.
    if (Value == nullptr) {
        delete FEmboss;
        FEmboss = nullptr;
    } else {
        GetEmboss()->Assign(Value);
    }
}

void TZelFont::SetGradient(TZelFontGradient* Value) {
    if (Value == nullptr) {
        delete FGradient;
        FGradient = nullptr;
    } else {
        GetGradient()->Assign(Value);
    }
}

void TZelFont::SetOutLine(TChartHiddenPen* Value) {
    if (Value == nullptr) {
        delete FOutLine;
        FOutLine = nullptr;
    } else {
        GetOutLine()->Assign(Value);
    }
}

void TZelFont::SetShadow(TZelShadow* Value) {
    if (Value == nullptr) {
        delete FShadow;
        FShadow = nullptr;
    } else {
        GetShadow()->Assign(Value);
    }
}

void TZelFont::SetPicture(TZelPicture* Value) {
    if (Value == nullptr) {
        delete FPicture;
        FPicture = nullptr;
    } else {
        GetPicture()->Assign(Value);
    }
}

void TZelFont::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TZelFont*>(Source)) {
        // A self-assignment skips the copy. A sub-object that is null in the source is deleted
        // here. The plain fields are copied without Changed, and TFont::Assign then handles the
        // base font for any source.
        if (S != this) {
            FDepth = S->FDepth;
            SetEmboss(S->FEmboss);
            SetGradient(S->FGradient);
            FInterCharSize = S->FInterCharSize;
            SetOutLine(S->FOutLine);
            SetPicture(S->FPicture);
            FQuality = S->FQuality;
            SetShadow(S->FShadow);
        }
    }
    TFont::Assign(Source);
}

void TZelFont::Publish(TPublisher<TZelFont>& P) {
    // The standard font properties are published through TFont accessors, with stored tests that
    // compare against the default font name and size.
    P.Property("Charset", &TFont::GetCharset, &TFont::SetCharset, TypeInfoTFontCharset())
        .Default(DEFAULT_CHARSET);
    P.Property("Color", &TFont::GetColor, &TFont::SetColor, TypeInfoTColor())
        .StoredBy<TZelFont>(&TZelFont::IsColorStored);
    P.Property("Height", &TFont::GetHeight, &TFont::SetHeight)
        .StoredBy<TZelFont>(&TZelFont::IsHeightStored);
    P.Property("Name", &TFont::GetName, &TFont::SetName)
        .StoredBy<TZelFont>(&TZelFont::IsNameStored);
    P.Property("Style", &TFont::GetStyle, &TFont::SetStyle)
        .StoredBy<TZelFont>(&TZelFont::IsStyleStored);
    P.Property("Depth", &TZelFont::GetDepth, &TZelFont::SetDepth)
        .StoredBy<TZelFont>(&TZelFont::IsDepthStored);
    P.Property("Emboss", &TZelFont::GetEmboss, &TZelFont::SetEmboss);
    P.Property("Gradient", &TZelFont::GetGradient, &TZelFont::SetGradient);
    P.Property("InterCharSize", &TZelFont::GetInterCharSize, &TZelFont::SetInterCharSize)
        .Default(0);
    P.Property("OutLine", &TZelFont::GetOutLine, &TZelFont::SetOutLine);
    P.Property("Picture", &TZelFont::GetPicture, &TZelFont::SetPicture);
    P.Property("Quality", &TZelFont::GetQuality, &TZelFont::SetQuality).Default(fqBest);
    P.Property("Shadow", &TZelFont::GetShadow, &TZelFont::SetShadow);
}
