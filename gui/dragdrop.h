#pragma once
// OLE drag and drop: tables and the map editor drag with each other, with
// themselves (moving rows) and take files dropped from other programs. The
// toolkit supplies the COM objects the platform needs (a data object with
// its format enumerator, a drop source, a drop target), the registration of
// a window as a drop target with a handler of the program's own, the start
// of a drag from a window with a data provider of the program's own, the
// two private formats that tell whether data is being dropped on the window
// it came from, and an iterator over dropped file lists.
//
// Data from other programs is never moved: a drop of it is a copy (the
// other program deletes what it moved, and files an upload still needs
// must stay). A drop that fails reports no effect.
//
// OLE is initialised by runGui. GUI thread only; the drag loop runs inside
// startDrag on the same thread.

#include "base/color.h"
#include "base/geometry.h"
#include "gui/dropref.h"
#include "gui/win32.h"
#include "core/ibase.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <stdint.h>

class Bitmap;
class DataObject;
class DC;

// Implemented by what can be dragged (the table, the map editor).
class IDragSource : public IBase {
public:
    // Puts the dragged data into the data object; false: nothing to drag.
    virtual bool fillData(IBase* window, DataObject* data) = 0;
    // The button was released over a target that accepts; false cancels the
    // drop.
    virtual bool confirmDrop(DataObject* data) = 0;
    // The filled data object was destroyed.
    virtual void dataReleased() = 0;
};

// Implemented by what takes drops. Points are client points of the
// target's window.
class IDropHandler : public IBase {
public:
    // The effect offered: the low three bits (1 copy, 2 move; other bits are
    // the handler's own). An offer of copy and move at once counts as none.
    virtual uint32_t dragOver(IBase* target, IDataObject* data, const Point& clientPoint) = 0;
    // Whether the drop was done.
    virtual bool drop(IBase* target, IDataObject* data, const Point& clientPoint) = 0;
    virtual void dragLeave(IBase* target, IDataObject* data) = 0;
};

// The data object of the program's drags: a list of formats with their
// media. COM counted (a new one starts at 1).
class DataObject final : public IDataObject {
public:
    explicit DataObject(IDragSource* source);
    DataObject(const DataObject&) = delete;
    DataObject& operator=(const DataObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** out) override;

    size_t formatCount() const { return entries.size(); }
    const FORMATETC& formatAt(size_t index) const { return entries[index].format; }

private:
    struct Entry {
        FORMATETC format;
        STGMEDIUM medium;
    };
    // Releases every medium; tells the source when there were any.
    ~DataObject();
    // The entry of the format, or null; *tymedMismatch when only the medium
    // kind is not among those asked for.
    const Entry* find(const FORMATETC* format, bool* tymedMismatch) const;

    ULONG references;
    vector<Entry> entries;
    IDragSource* source;
};

// The shared QueryInterface rule: IUnknown or the object's own interface
// give the object (counted); anything else E_NOINTERFACE with a null
// result; a null result pointer E_POINTER.
HRESULT comQueryInterface(REFIID requested, void** out, REFIID own, IUnknown* object);

// Makes a drop target for the target's window (getIface(windowInterface))
// and registers it; false, with "TARGET IS NOT A WINDOW!" logged, without a
// window.
bool registerDropTarget(IBase* target, IDropHandler* handler);
// The drop target registerDropTarget registers (count 1), or null, logged,
// without a window: what the platform calls for drags over the window.
IDropTarget* createDropTarget(IBase* target, IDropHandler* handler);
bool revokeDropTarget(IBase* target);

// A drag of the window's data from the client point where it began. Only
// one drag runs at a time (a second answers false at once). True when the
// drag ended in a drop.
bool startDrag(IBase* window, IDragSource* source, const Point& point);
bool isDragRunning();

// A new data object (count 1; the caller releases it).
DataObject* createDataObject(IDragSource* source);
// The bytes in movable global memory under the format; "SetData failed"
// logged and false when the object refuses them.
bool setGlobalData(DataObject* data, UINT format, const void* bytes, int length);
bool hasFormat(IDataObject* data, UINT format);
// GetData of the format (DVASPECT_CONTENT, lindex -1, TYMED_HGLOBAL); the
// caller releases the medium.
bool getFormatData(IDataObject* data, UINT format, STGMEDIUM* out);
// The first `length` bytes of the format's global block; false when it is
// missing or shorter.
bool readGlobalData(IDataObject* data, UINT format, void* out, unsigned length);

// The private formats: the window a drag came from, and the window it is
// over now (0 for null or a windowless object).
UINT getDataSourceFormat();
UINT getDataTargetFormat();
void setDataSource(IDataObject* data, IBase* window);
void setDataTarget(IDataObject* data, IBase* window);
// Both marks present, not 0 and equal: dropped on the window it came from.
bool isDropOnSourceWindow(IDataObject* data);

// The paths of a dropped file list, as UTF-8.
class DroppedFileIterator : public RefCounted {
public:
    ~DroppedFileIterator() override;
    // The next path; empty at the end.
    string next();
    unsigned count() const { return files; }

private:
    friend RefPtr<DroppedFileIterator> createDroppedFileIterator(IDataObject* data);
    friend RefPtr<DroppedFileIterator> createDroppedFileIterator(HDROP drop);
    DroppedFileIterator();

    STGMEDIUM medium;
    bool ownsMedium;
    HDROP drop;
    void* locked;
    unsigned files;
    unsigned index;
};

// Over the data's CF_HDROP (empty when it has none), or over an HDROP of
// the caller's (which stays the caller's). Count 0.
RefPtr<DroppedFileIterator> createDroppedFileIterator(IDataObject* data);
RefPtr<DroppedFileIterator> createDroppedFileIterator(HDROP drop);

// What an owner's onDrag gets: the image the shell shows under the pointer
// while dragging, drawn by the owner into a DC.
class DragImage : public RefCounted {
public:
    DragImage();
    ~DragImage() override;

    // A memory DC over a new bitmap of the rectangle's size, with the
    // rectangle's top-left as its origin; the pointer sits at `cursor`
    // within it and the key colour is transparent. The DC is the image's
    // (not retained for the caller) until image() is asked.
    DC* createDC(const Rect& rect, const Point& cursor, Color key);
    // The drawn image for the shell, or null when none was drawn.
    SHDRAGIMAGE* image();
    // The shell took the bitmap.
    void handOver();
    // The shell refused it: the bitmap is deleted.
    void discard();

private:
    RefPtr<DC> dc;
    RefPtr<Bitmap> bitmap;
    SHDRAGIMAGE shell;
    bool hasImage;
};
