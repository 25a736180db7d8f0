#pragma once
// The image filter framework: pixel rows of 24-bit and 32-bit bitmaps, the region a filter
// works on, the filter base class, the ordered filter list and the registry of filter
// classes that streams find them in.
#include "chart/canvas/filters/GradientHook.h"
#include "platform/classes/Classes.h"
#include "platform/gdi/Windows.h"
#include "platform/graphics/Colors.h"

#include <initializer_list>

class TBitmap;
class TCheckBox;
class TComboBox;
class TControl;

// A pixel of a 24-bit row and of a 32-bit row, lowest address first.
#pragma pack(push, 1)
struct TRGB {
    Byte Blue;
    Byte Green;
    Byte Red;
};
struct TRGBA {
    Byte Blue;
    Byte Green;
    Byte Red;
    Byte Alpha;
};
#pragma pack(pop)
static_assert(sizeof(TRGB) == 3 && sizeof(TRGBA) == 4, "pixel records must be packed");

// The rows of a bitmap, index 0 being the top row.
using TRGBArray = TArray<TRGB*>;
using TRGBAArray = TArray<TRGBA*>;

// Converts Bitmap to 24 bits (32 bits) and fills Rows with the address of each row. An empty
// bitmap gives no rows.
void ZelCalcLines(TRGBArray& Rows, TBitmap* Bitmap);
void ZelCalcLines(TRGBAArray& Rows, TBitmap* Bitmap);

Integer ZelGetDeviceCaps(HDC DC, Integer Index);
// Bits per pixel of a device: BITSPIXEL times PLANES.
Integer ZelBitsperPixel(HDC DC);

// A value limited to 0..255.
inline Byte ZelClampByte(Int64 Value) {
    return static_cast<Byte>(Value < 0 ? 0 : (Value > 255 ? 255 : Value));
}

// Cuts R (Right and Bottom included) to a bitmap of Width x Height; false when nothing of it
// lies inside the bitmap.
bool ZelClipFilterRect(TRect& R, Integer Width, Integer Height);

// The scroll bar an editor host gives a filter; its range can change while it is shown.
class IFilterScrollBar {
public:
    virtual ~IFilterScrollBar() = default;
    virtual void SetMinMax(Integer Min, Integer Max) = 0;
};

// The editor that hosts the settings of a filter. Each call adds a control bound to the
// filter's published property of that name.
class IFormCreator {
public:
    virtual ~IFormCreator() = default;
    virtual TCheckBox* AddCheckBox(const String& PropName, const String& Caption,
                                   const TNotifyEvent& OnClick) = 0;
    virtual TControl* AddColor(const String& PropName, const String& Caption) = 0;
    virtual TComboBox* AddCombo(const String& PropName) = 0;
    virtual TControl* AddInteger(const String& PropName, const String& Caption, Integer Min,
                                 Integer Max) = 0;
    virtual IFilterScrollBar* AddScroll(const String& PropName, Integer Min, Integer Max) = 0;
};

// The part of a bitmap a filter changes. A Width or Height of 0 reaches the last column or row.
class TFilterRegion : public TPersistent {
    ZEL_CLASS(TFilterRegion, TPersistent)
public:
    TFilterRegion() = default;
    void Assign(TPersistent* Source) override;
    // (Left, Top, Left + Width, Top + Height).
    TRect GetRectangle() const;
    void SetRectangle(const TRect& Value);

    Integer Height = 0;
    Integer Left = 0;
    Integer Top = 0;
    Integer Width = 0;

    static void Publish(TPublisher<TFilterRegion>& P);
};

class TZelFilter : public TCollectionItem {
    ZEL_CLASS(TZelFilter, TCollectionItem)
public:
    // Collection may be null: a filter used on its own.
    explicit TZelFilter(TCollection* Collection);
    ~TZelFilter() override;
    void Assign(TPersistent* Source) override;

    // Filters the whole bitmap, or the region when one is set.
    void Apply(TBitmap* Bitmap);
    // Changes the pixels of R, whose Right and Bottom are the last column and row included.
    // The base fetches the bitmap's rows (unless they are marked ready).
    virtual void Apply(TBitmap* Bitmap, const TRect& R);
    // Adds the filter's settings to an editor; the base keeps the change callback.
    virtual void CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback);
    // The filter's name for people: the class name, or a message text in the filters.
    virtual String Description();
    // The description of a filter class.
    static String DescriptionOf(TClass FilterClass);
    // Applies a new filter of the class to the whole bitmap.
    static void ApplyTo(TClass FilterClass, TBitmap* Bitmap);

    bool Enabled = true;
    // Created on first access.
    TFilterRegion* GetRegion();
    // Null frees the region; another region's values are copied.
    void SetRegion(TFilterRegion* Value);
    bool HasRegion() const { return FRegion != nullptr; }

    // Fetches the rows of Bitmap: 4-byte rows with the 32-bit flag, else 3-byte rows.
    void CalcLines(TBitmap* Bitmap);
    TRGBArray& Lines() { return FLines; }
    TRGBAArray& Lines32() { return FLines32; }
    bool Use32Bit() const { return F32Bit; }
    void SetUse32Bit(bool Value) { F32Bit = Value; }
    bool LinesReady() const { return FLinesReady; }
    void SetLinesReady(bool Value) { FLinesReady = Value; }

    static void Publish(TPublisher<TZelFilter>& P);

protected:
    TNotifyEvent FChangeCallback;

private:
    TFilterRegion* FRegion = nullptr;
    bool FLinesReady = false;
    bool F32Bit = false;
    TRGBArray FLines;
    TRGBAArray FLines32;
};

// The ordered list of filters that a picture applies before it is drawn.
class TFilterItems : public TOwnedCollection {
    ZEL_CLASS(TFilterItems, TOwnedCollection)
public:
    explicit TFilterItems(TPersistent* AOwner);
    TZelFilter* Items(Integer Index) const;
    // A new filter of the class at the end of the list.
    TZelFilter* Add(TClass FilterClass);
    // Applies every enabled filter, first to last.
    void ApplyTo(TBitmap* Bitmap);
    // A copy of another list: new filters of the same classes, each assigned.
    void Assign(TPersistent* Source) override;
    void Update(TCollectionItem* Item) override;

    // Set by every change of the list; cleared by its reader.
    bool Changed = false;
};

// The registered filter classes, in registration order (null until the first registration).
extern TArray<TClass>* FilterClasses;
// Appends the classes not yet registered and registers them with the class registry.
void ZelRegisterFilters(const TClass* Classes, Integer High);
void ZelRegisterFilters(std::initializer_list<TClass> Classes);
// Removes the classes from the list; the class registry keeps them.
void ZelUnRegisterFilters(const TClass* Classes, Integer High);
void ZelUnRegisterFilters(std::initializer_list<TClass> Classes);

// Adds the filters unit to the program's start-up list.
void RegisterZelFiltersUnit();
void ZelFilters_Initialize();
void ZelFilters_Finalize();
