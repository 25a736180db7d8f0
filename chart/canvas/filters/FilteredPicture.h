#pragma once
// Pictures that pass through an ordered filter list before they are drawn: TZelPicture (a
// picture) and TImageFiltered (a picture control). Both store their list as "FilterItems".
#include "chart/canvas/filters/FilterBase.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/graphics/Graphic.h"

#include <memory>

class TZelPicture : public TPicture {
    ZEL_CLASS(TZelPicture, TPicture)
public:
    TZelPicture();
    ~TZelPicture() override;

    // Created on first access.
    TFilterItems* GetFilters();
    // Null frees the list; another list is copied.
    void SetFilters(TFilterItems* Value);
    bool HasFilters() const { return FFilters && FFilters->Count() > 0; }

    // From another TZelPicture its filters first; then the picture itself.
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

    // The graphic to draw: the graphic itself without filters, else a bitmap holding the
    // graphic with every enabled filter applied (rebuilt on each call); null without one.
    TGraphic* Filtered();
    // Signals that the picture changed.
    void Repaint();

    // Copies Graphic into Bitmap; an icon is drawn into a bitmap of its size.
    static void AssignGraphic(TBitmap* Bitmap, TGraphic* Graphic);
    // The filter list's stored form.
    static void ReadFilters(TReader* Reader, TFilterItems* Items);
    static void WriteFilters(TWriter* Writer, TFilterItems* Items);

    static void Publish(TPublisher<TZelPicture>& P);

private:
    TFilterItems* FFilters = nullptr;
    std::unique_ptr<TBitmap> FBitmap;
};

class TImageFiltered : public TImage {
    ZEL_CLASS(TImageFiltered, TImage)
public:
    explicit TImageFiltered(TComponent* AOwner);
    ~TImageFiltered() override;

    TFilterItems* GetFilters() const { return FFilters.get(); }
    // The list is copied; the filtered bitmap is made again at the next paint.
    void SetFilters(TFilterItems* Value);
    void DefineProperties(TFiler* Filer) override;
    // The picture with the filters applied, kept until the picture or the list changes;
    // null without a graphic.
    TBitmap* Filtered();

    static void Publish(TPublisher<TImageFiltered>& P);

protected:
    void Paint() override;

private:
    void DoPictureChanged(TObject* Sender);
    std::unique_ptr<TFilterItems> FFilters;
    bool FBusy = false;
    std::unique_ptr<TBitmap> FBitmap;
    TNotifyEvent FOldChange;
};
