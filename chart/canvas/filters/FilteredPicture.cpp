#include "chart/canvas/filters/FilteredPicture.h"

#include "platform/classes/Filer.h"
#include "platform/graphics/Bitmap.h"

// ---- The stored form of a filter list ----------------------------------------------------------

namespace {
// The writer's collection form writes the properties of each item without the path of the
// object that holds the list; this stand-in item puts the filter's class name first.
class TFilterStreamItem : public TCollectionItem {
    ZEL_CLASS(TFilterStreamItem, TCollectionItem)
public:
    explicit TFilterStreamItem(TCollection* ACollection) : TCollectionItem(ACollection) {}
    TZelFilter* Filter = nullptr;
    void DefineProperties(TFiler* Filer) override {
        TZelFilter* F = Filter;
        // The property has no reader and is written only when a filter is attached.
        Filer->DefineProperty(
            "ItemClass", nullptr,
            [F](TWriter* W) {
                W->WriteString(F->ClassName());
                // The reader adds a new filter of the class: values it starts otherwise are
                // written even when they equal the published default.
                TFilterItems New(nullptr);
                W->WriteProperties(F, New.Add(F->ClassType()));
            },
            F != nullptr);
    }
};
} // namespace

void TZelPicture::WriteFilters(TWriter* Writer, TFilterItems* Items) {
    TCollection Proxy(TFilterStreamItem::StaticClass());
    // A null list writes an empty collection.
    for (Integer I = 0; Items && I < Items->Count(); ++I)
        (new TFilterStreamItem(&Proxy))->Filter = Items->Items(I);
    Writer->WriteCollection(&Proxy);
}

void TZelPicture::ReadFilters(TReader* Reader, TFilterItems* Items) {
    Items->BeginUpdate();
    // The update is ended on errors as well, so that the list keeps telling of its changes.
    try {
        if (!Reader->EndOfList()) Items->Clear();
        // Consumes the value type that opens the collection.
        Reader->ReadValue();
        while (!Reader->EndOfList()) {
            const TValueType V = Reader->NextValue();
            // An item may start with an integer order value, which is read and dropped.
            if (V == vaInt8 || V == vaInt16 || V == vaInt32) Reader->ReadInteger();
            Reader->ReadListBegin();
            // Reads and drops the property name written first ("ItemClass").
            Reader->ReadStr();
            const String Name = Reader->ReadString();
            TClass C = FindClass(Name);
            // A registered class that is not a filter stops the read with EReadError.
            if (!C->InheritsFrom(TZelFilter::StaticClass()))
                throw EReadError("Class " + Name + " is not a filter");
            TZelFilter* Item = Items->Add(C);
            // Each remaining property of the item goes to the new filter.
            while (!Reader->EndOfList())
                Reader->ReadProperty(Item);
            Reader->ReadListEnd();
        }
        Reader->ReadListEnd();
    } catch (...) {
        Items->EndUpdate();
        throw;
    }
    Items->EndUpdate();
}

// ---- TZelPicture -----------------------------------------------------------------------------

TZelPicture::TZelPicture() = default;

TZelPicture::~TZelPicture() {
    delete FFilters;
}

TFilterItems* TZelPicture::GetFilters() {
    if (FFilters == nullptr) FFilters = new TFilterItems(this);
    return FFilters;
}

// Assigning the picture's own list changes nothing; any other list is copied into this picture's
// list, which is made first if needed.
void TZelPicture::SetFilters(TFilterItems* Value) {
    if (Value == nullptr) {
        delete FFilters;
        FFilters = nullptr;
    } else if (Value != FFilters)
        GetFilters()->Assign(Value);
}

void TZelPicture::Assign(TPersistent* Source) {
    // A source picture without a list frees this picture's list. Assigning a picture to itself
    // skips the filter copy.
    if (auto* S = dynamic_cast<TZelPicture*>(Source); S && S != this) SetFilters(S->FFilters);
    TPicture::Assign(Source);
}

void TZelPicture::DefineProperties(TFiler* Filer) {
    TPicture::DefineProperties(Filer);
    // The published Filters property is not stored, so the list is written only through this
    // "FilterItems" property.
    Filer->DefineProperty(
        "FilterItems", [this](TReader* R) { ReadFilters(R, GetFilters()); },
        [this](TWriter* W) { WriteFilters(W, FFilters); }, HasFilters());
}

TGraphic* TZelPicture::Filtered() {
    TGraphic* G = GetGraphic();
    if (!HasFilters() || G == nullptr) return G;
    // The bitmap is kept between calls but refilled from the graphic each time, so the filters
    // never act on their own earlier result.
    if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
    AssignGraphic(FBitmap.get(), G);
    FFilters->ApplyTo(FBitmap.get());
    return FBitmap.get();
}

void TZelPicture::Repaint() {
    Changed(this);
}

void TZelPicture::AssignGraphic(TBitmap* Bitmap, TGraphic* Graphic) {
    if (auto* Icon = dynamic_cast<TIcon*>(Graphic)) {
        Bitmap->SetSize(Icon->GetWidth(), Icon->GetHeight());
        Bitmap->GetCanvas()->Draw(0, 0, Icon);
    } else
        Bitmap->Assign(Graphic);
}

void TZelPicture::Publish(TPublisher<TZelPicture>& P) {
    P.Property("Filters", &TZelPicture::GetFilters, &TZelPicture::SetFilters).Stored(false);
}

// ---- TImageFiltered --------------------------------------------------------------------------

TImageFiltered::TImageFiltered(TComponent* AOwner)
    : TImage(AOwner), FFilters(std::make_unique<TFilterItems>(this)) {
    // The previous OnChange handler is kept so that changes are still passed on to it, and it is
    // put back by the destructor.
    FOldChange = GetPicture()->OnChange;
    GetPicture()->OnChange = TNotifyEvent::Method<&TImageFiltered::DoPictureChanged>(this);
}

TImageFiltered::~TImageFiltered() {
    GetPicture()->OnChange = FOldChange;
}

void TImageFiltered::SetFilters(TFilterItems* Value) {
    if (Value != FFilters.get()) FFilters->Assign(Value);
    // The cached bitmap is dropped even when Value is the control's own list.
    FBitmap.reset();
}

void TImageFiltered::DoPictureChanged(TObject*) {
    // Changes that arrive while Filtered is building the bitmap neither drop the cache nor reach
    // the previous handler.
    if (FBusy) return;
    FBitmap.reset();
    if (FOldChange) FOldChange(this);
}

void TImageFiltered::DefineProperties(TFiler* Filer) {
    TImage::DefineProperties(Filer);
    Filer->DefineProperty(
        "FilterItems", [this](TReader* R) { TZelPicture::ReadFilters(R, FFilters.get()); },
        [this](TWriter* W) { TZelPicture::WriteFilters(W, FFilters.get()); },
        FFilters->Count() > 0);
}

TBitmap* TImageFiltered::Filtered() {
    // The list sets Changed on every change; this is the reader that clears it.
    if (FFilters->Changed) {
        FBitmap.reset();
        FFilters->Changed = false;
    }
    TGraphic* G = GetPicture()->GetGraphic();
    if (!FBitmap && G) {
        // The filters are applied once, when the bitmap is made: applying them at each call
        // would filter the result again and again.
        auto B = std::make_unique<TBitmap>();
        FBusy = true;
        try {
            B->Assign(G);
            FFilters->ApplyTo(B.get());
        } catch (...) {
            FBusy = false;
            throw;
        }
        FBusy = false;
        // A bitmap is cached only after every filter has run; when a filter throws, nothing is
        // cached and the next call tries again.
        FBitmap = std::move(B);
    }
    return FBitmap.get();
}

void TImageFiltered::Paint() {
    TCanvas* C = TGraphicControl::GetCanvas();
    if (TBitmap* B = Filtered(); B && !B->GetEmpty()) C->StretchDraw(DestRect(), B);
    // At design time a dashed frame marks the control's bounds even without a picture.
    if (ComponentState.Contains(csDesigning)) {
        C->GetPen()->SetStyle(psDash);
        C->GetBrush()->SetStyle(bsClear);
        SetBkMode(C->GetHandle(), TRANSPARENT);
        C->Rectangle(0, 0, GetWidth(), GetHeight());
    }
}

void TImageFiltered::Publish(TPublisher<TImageFiltered>& P) {
    P.Property("Filters", &TImageFiltered::GetFilters, &TImageFiltered::SetFilters).Stored(false);
}
