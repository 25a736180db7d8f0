#pragma once
// The events a chart panel broadcasts to its listeners, the listener list, the timing overlay
// a panel may draw in its top-left corner, and the base of the data exporters.
#include "platform/classes/Classes.h"
#include "platform/forms/Controls.h"

class TCanvas3D;
class TCustomZelPanel;
class TStream;

// Base of every event a panel hands to its listeners; Sender is set by the broadcast.
class TZelEvent : public TObject {
    ZEL_CLASS(TZelEvent, TObject)
public:
    TZelEvent() = default;
    TCustomZelPanel* Sender = nullptr;
};

ZEL_ENUM(TZelMouseEventKind, meDown, meUp, meMove)

class TZelMouseEvent : public TZelEvent {
    ZEL_CLASS(TZelMouseEvent, TZelEvent)
public:
    TZelMouseEvent() = default;
    TZelMouseEventKind Event = meDown;
    TMouseButton Button = mbLeft;
    TShiftState Shift;
    Integer X = 0;
    Integer Y = 0;
};

class TZelView3DEvent : public TZelEvent {
    ZEL_CLASS(TZelView3DEvent, TZelEvent)
public:
    TZelView3DEvent() = default;
};

class TMouseLeaveEvent : public TZelEvent {
    ZEL_CLASS(TMouseLeaveEvent, TZelEvent)
public:
    TMouseLeaveEvent() = default;
};

class TChartChangePage : public TZelEvent {
    ZEL_CLASS(TChartChangePage, TZelEvent)
public:
    TChartChangePage() = default;
};

// Something that hears a panel's events.
class IZelEventListener {
public:
    virtual ~IZelEventListener() = default;
    virtual void ReceiveEvent(TZelEvent* Event) = 0;
};

// The listeners of a panel, in the order they were added (plain references, not owned).
class TZelEventListeners : public TObject {
    ZEL_CLASS(TZelEventListeners, TObject)
public:
    TZelEventListeners() = default;
    // The listener's index; a listener already in the list is not added twice.
    Integer Add(IZelEventListener* Listener);
    // Removes the listener and answers the index it had, or -1 when it was not there.
    Integer Remove(IZelEventListener* Listener);
    IZelEventListener* Get(Integer Index) const { return FItems.at(size_t(Index)); }
    Integer IndexOf(IZelEventListener* Listener) const;
    Integer Count() const { return static_cast<Integer>(FItems.size()); }

private:
    TArray<IZelEventListener*> FItems;
};

// The paint counter a panel draws over its picture: the paints of the last second, or the
// paints so far.
class TZelDebugPaint : public TObject {
    ZEL_CLASS(TZelDebugPaint, TObject)
public:
    TZelDebugPaint() = default;
    void Draw(TCanvas3D* Canvas);
    Int64 LastTime = 0;
    Integer LastCount = 0;
    Integer Count = 0;
    Integer Rate = 0;
    bool ShowCount = false;
};

// Base of the data exporters: the exported text, to the clipboard, a stream or a file.
class TZelExportData : public TPersistent {
    ZEL_CLASS(TZelExportData, TPersistent)
public:
    TZelExportData() = default;
    virtual String AsString() { return String(); }
    virtual void CopyToClipboard();
    virtual void SaveToFile(const String& FileName);
    virtual void SaveToStream(TStream* Stream);
};

// Puts Text on the clipboard as plain text.
void ZelCopyClipboard(const String& Text);
