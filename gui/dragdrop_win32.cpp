#include "gui/dragdrop.h"

#include "base/log.h"
#include "base/timerslot.h"
#include "base/widestring.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/window.h"
#include "core/ostream.h"
#include "core/refptr.h"

#include <shellapi.h>
#include <string.h>

namespace {

// Registered on first use.
UINT sourceFormat;
UINT targetFormat;
UINT preferredEffectFormat;
UINT shellLoopFormat;
bool dragRunning;

UINT registeredFormat(UINT& format, const wchar_t* name) {
    if (!format)
        format = RegisterClipboardFormatW(name);
    return format;
}

FORMATETC globalFormat(UINT format) {
    FORMATETC etc = {CLIPFORMAT(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return etc;
}

HWND handleOf(IBase* object) {
    IBase* found = object ? object->getIface(windowInterface) : nullptr;
    return found ? static_cast<IWindow*>(found)->getHandle() : nullptr;
}

// A copy of a medium as the data object hands it out: global memory
// without an owner is duplicated, streams and storages and anything with an
// owner are shared (counted). False when the kind cannot be shared.
bool copyMedium(const STGMEDIUM& from, STGMEDIUM& to) {
    to = from;
    if (from.tymed == TYMED_HGLOBAL && !from.pUnkForRelease) {
        SIZE_T size = GlobalSize(from.hGlobal);
        HGLOBAL copy = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT | GMEM_MOVEABLE, size);
        if (!copy)
            return false;
        void* target = GlobalLock(copy);
        void* source = GlobalLock(from.hGlobal);
        if (!target || !source) {
            if (target)
                GlobalUnlock(copy);
            if (source)
                GlobalUnlock(from.hGlobal);
            GlobalFree(copy);
            return false;
        }
        memcpy(target, source, size);
        GlobalUnlock(from.hGlobal);
        GlobalUnlock(copy);
        to.hGlobal = copy;
        return true;
    }
    if (from.tymed == TYMED_ISTREAM && from.pstm)
        from.pstm->AddRef();
    else if (from.tymed == TYMED_ISTORAGE && from.pstg)
        from.pstg->AddRef();
    else if (from.tymed != TYMED_HGLOBAL && !from.pUnkForRelease)
        return false;
    if (from.pUnkForRelease)
        from.pUnkForRelease->AddRef();
    return true;
}

// The formats of a data object, from a position on.
class FormatEnumerator final : public IEnumFORMATETC {
public:
    FormatEnumerator(DataObject* data, ULONG position) : references(1), data(data), position(position) {
        data->AddRef();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        return comQueryInterface(iid, out, IID_IEnumFORMATETC, this);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* out, ULONG* fetched) override {
        if ((count >= 2 && !fetched) || position >= data->formatCount())
            return S_FALSE;
        ULONG stored = 0;
        while (stored < count && position < data->formatCount())
            out[stored++] = data->formatAt(position++);
        if (fetched)
            *fetched = stored;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        if (data->formatCount() - position < count)
            return S_FALSE;
        position += count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        position = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override {
        if (!out)
            return E_POINTER;
        *out = new FormatEnumerator(data, position);
        return S_OK;
    }

private:
    ~FormatEnumerator() { data->Release(); }

    ULONG references;
    DataObject* data;
    ULONG position;
};

class DropSource final : public IDropSource {
public:
    DropSource(IDragSource* source, DataObject* data) : references(1), source(source), data(data), canDrop(false) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        return comQueryInterface(iid, out, IID_IDropSource, this);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape || (keys & MK_RBUTTON))
            return DRAGDROP_S_CANCEL;
        if (keys & MK_LBUTTON)
            return S_OK;
        // Over a target that offers nothing OLE only leaves it.
        if (!canDrop)
            return DRAGDROP_S_DROP;
        ReleaseCapture();
        SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
        return source->confirmDrop(data) ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
        canDrop = (effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK)) != 0;
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }

private:
    ~DropSource() {}

    ULONG references;
    RefPtr<IDragSource> source;
    DataObject* data;
    bool canDrop;
};

class DropTarget final : public IDropTarget {
public:
    DropTarget(IBase* target, IWindow* window, IDropHandler* handler)
        : references(1), target(target), window(window), handler(handler), helper(nullptr), data(nullptr),
          lastPoint(), lastOffer(DROPEFFECT_NONE), fromSystem(false) {
        if (FAILED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDropTargetHelper,
                                    reinterpret_cast<void**>(&helper))))
            helper = nullptr;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        return comQueryInterface(iid, out, IID_IDropTarget, this);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* entering, DWORD, POINTL point, DWORD* effect) override {
        startHeartbeat();
        lastPoint = point;
        remember(entering);
        // The mark is 4 bytes, whatever the size of a handle.
        uint32_t source = 0;
        fromSystem = readGlobalData(entering, getDataSourceFormat(), &source, sizeof source) && source;
        if (fromSystem)
            setDataTarget(entering, target);
        offer(point, effect);
        if (helper) {
            POINT screen = {point.x, point.y};
            helper->DragEnter(window->getHandle(), entering, &screen, *effect);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL point, DWORD* effect) override {
        startHeartbeat();
        lastPoint = point;
        if (!data) {
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        offer(point, effect);
        if (helper) {
            POINT screen = {point.x, point.y};
            helper->DragOver(&screen, *effect);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        heartbeat.stop();
        if (data) {
            handler->dragLeave(target, data);
            if (fromSystem)
                setDataTarget(data, nullptr);
        }
        if (helper)
            helper->DragLeave();
        remember(nullptr);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* dropped, DWORD, POINTL point, DWORD* effect) override {
        heartbeat.stop();
        remember(nullptr);
        if (helper) {
            POINT screen = {point.x, point.y};
            helper->Drop(dropped, &screen, *effect);
        }
        // The effect is what the last drag-over offered (data from other
        // programs is copied, never moved); a drop not done has none, so
        // that no source deletes what was not taken.
        bool done = handler->drop(target, dropped, clientPoint(point));
        if (!done) {
            *effect = DROPEFFECT_NONE;
            return E_UNEXPECTED;
        }
        *effect = lastOffer;
        return S_OK;
    }

private:
    ~DropTarget() {
        remember(nullptr);
        if (helper)
            helper->Release();
    }

    void remember(IDataObject* object) {
        if (object)
            object->AddRef();
        if (data)
            data->Release();
        data = object;
    }

    Point clientPoint(POINTL point) { return window->screenToClient(Point(point.x, point.y)); }

    // The handler's offer as an effect: copy or move alone (both at once is
    // none), data from other programs only copied, and nothing the source
    // does not allow.
    DWORD allowedEffect(uint32_t answer, DWORD allowed) {
        DWORD effect = answer & 7;
        if (effect != DROPEFFECT_COPY && effect != DROPEFFECT_MOVE)
            return DROPEFFECT_NONE;
        if (!fromSystem)
            effect = DROPEFFECT_COPY;
        return effect & allowed;
    }

    void offer(POINTL point, DWORD* effect) {
        *effect = allowedEffect(handler->dragOver(target, data, clientPoint(point)), *effect);
        lastOffer = *effect;
    }

    // While the pointer rests no drag-over comes; a mouse move with the same
    // point to the window that has the capture (OLE's) brings one, so that
    // automatic scrolling goes on.
    void startHeartbeat() {
        heartbeat.start(100, [this] {
            HWND captured = GetCapture();
            if (!captured)
                return;
            POINT client = {lastPoint.x, lastPoint.y};
            ScreenToClient(captured, &client);
            SendMessageW(captured, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
        });
    }

    ULONG references;
    RefPtr<IBase> target;
    RefPtr<IWindow> window;
    RefPtr<IDropHandler> handler;
    IDropTargetHelper* helper;
    IDataObject* data;
    POINTL lastPoint;
    DWORD lastOffer;
    TimerSlot heartbeat;
    bool fromSystem;
};

}  // namespace

HRESULT comQueryInterface(REFIID requested, void** out, REFIID own, IUnknown* object) {
    if (!out)
        return E_POINTER;
    if (IsEqualIID(requested, IID_IUnknown) || IsEqualIID(requested, own)) {
        object->AddRef();
        *out = object;
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// The data object

DataObject::DataObject(IDragSource* source) : references(1), source(source) {
    if (source)
        source->retain();
}

DataObject::~DataObject() {
    bool filled = !entries.empty();
    for (Entry& entry : entries)
        ReleaseStgMedium(&entry.medium);
    if (source) {
        if (filled)
            source->dataReleased();
        source->release();
    }
}

HRESULT STDMETHODCALLTYPE DataObject::QueryInterface(REFIID iid, void** out) {
    return comQueryInterface(iid, out, IID_IDataObject, this);
}

ULONG STDMETHODCALLTYPE DataObject::AddRef() {
    return ++references;
}

ULONG STDMETHODCALLTYPE DataObject::Release() {
    ULONG left = --references;
    if (left == 0)
        delete this;
    return left;
}

const DataObject::Entry* DataObject::find(const FORMATETC* format, bool* tymedMismatch) const {
    *tymedMismatch = false;
    for (const Entry& entry : entries) {
        if (entry.format.cfFormat != format->cfFormat || entry.format.dwAspect != format->dwAspect ||
            entry.format.lindex != format->lindex)
            continue;
        if (!(entry.format.tymed & format->tymed)) {
            *tymedMismatch = true;
            return nullptr;
        }
        return &entry;
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE DataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
    if (!format || !medium)
        return E_INVALIDARG;
    bool tymedMismatch;
    const Entry* entry = find(format, &tymedMismatch);
    if (!entry)
        return tymedMismatch ? DV_E_TYMED : E_NOTIMPL;
    if (!copyMedium(entry->medium, *medium))
        return E_OUTOFMEMORY;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DataObject::GetDataHere(FORMATETC*, STGMEDIUM*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE DataObject::QueryGetData(FORMATETC* format) {
    if (!format)
        return E_INVALIDARG;
    bool tymedMismatch;
    if (find(format, &tymedMismatch))
        return S_OK;
    return tymedMismatch ? DV_E_TYMED : E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE DataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE DataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) {
    if (!format || !medium)
        return E_INVALIDARG;
    STGMEDIUM stored;
    if (release)
        stored = *medium;
    else if (!copyMedium(*medium, stored))
        return E_NOTIMPL;
    for (Entry& entry : entries) {
        if (entry.format.cfFormat == format->cfFormat && entry.format.dwAspect == format->dwAspect &&
            entry.format.lindex == format->lindex) {
            ReleaseStgMedium(&entry.medium);
            entry.format = *format;
            entry.format.ptd = nullptr;
            entry.medium = stored;
            return S_OK;
        }
    }
    Entry entry;
    entry.format = *format;
    // A target device would need its own copy; the program's data has none.
    entry.format.ptd = nullptr;
    entry.medium = stored;
    entries.push_back(entry);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) {
    if (!out)
        return E_POINTER;
    if (direction != DATADIR_GET) {
        *out = nullptr;
        return E_NOTIMPL;
    }
    *out = new FormatEnumerator(this, 0);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE DataObject::DUnadvise(DWORD) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE DataObject::EnumDAdvise(IEnumSTATDATA**) {
    return E_NOTIMPL;
}

DataObject* createDataObject(IDragSource* source) {
    return new DataObject(source);
}

// Formats and marks

bool setGlobalData(DataObject* data, UINT format, const void* bytes, int length) {
    HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT | GMEM_MOVEABLE, length > 0 ? SIZE_T(length) : 1);
    if (!block)
        return false;
    if (length > 0) {
        void* target = GlobalLock(block);
        memcpy(target, bytes, size_t(length));
        GlobalUnlock(block);
    }
    FORMATETC etc = globalFormat(format);
    STGMEDIUM medium = {};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block;
    if (FAILED(data->SetData(&etc, &medium, TRUE))) {
        GlobalFree(block);
        debugLog() << "SetData failed" << endl;
        return false;
    }
    return true;
}

bool hasFormat(IDataObject* data, UINT format) {
    FORMATETC etc = globalFormat(format);
    return data && data->QueryGetData(&etc) == S_OK;
}

bool getFormatData(IDataObject* data, UINT format, STGMEDIUM* out) {
    FORMATETC etc = globalFormat(format);
    return data && data->GetData(&etc, out) == S_OK;
}

bool readGlobalData(IDataObject* data, UINT format, void* out, unsigned length) {
    STGMEDIUM medium;
    if (!getFormatData(data, format, &medium))
        return false;
    bool read = false;
    if (medium.tymed == TYMED_HGLOBAL && GlobalSize(medium.hGlobal) >= length) {
        if (const void* bytes = GlobalLock(medium.hGlobal)) {
            memcpy(out, bytes, length);
            GlobalUnlock(medium.hGlobal);
            read = true;
        }
    }
    ReleaseStgMedium(&medium);
    return read;
}

UINT getDataSourceFormat() {
    return registeredFormat(sourceFormat, L"Vesk DataSource");
}

UINT getDataTargetFormat() {
    return registeredFormat(targetFormat, L"Vesk DataTarget");
}

namespace {

// A window handle in 4 bytes, as the formats carry it (handles fit: the
// platform keeps them below 2^32).
void setWindowMark(IDataObject* data, UINT format, IBase* window) {
    uint32_t handle = uint32_t(reinterpret_cast<uintptr_t>(handleOf(window)));
    HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT | GMEM_MOVEABLE, sizeof handle);
    if (!block)
        return;
    memcpy(GlobalLock(block), &handle, sizeof handle);
    GlobalUnlock(block);
    FORMATETC etc = globalFormat(format);
    STGMEDIUM medium = {};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block;
    if (FAILED(data->SetData(&etc, &medium, TRUE))) {
        GlobalFree(block);
        debugLog() << "SetData failed" << endl;
    }
}

}  // namespace

void setDataSource(IDataObject* data, IBase* window) {
    setWindowMark(data, getDataSourceFormat(), window);
}

void setDataTarget(IDataObject* data, IBase* window) {
    setWindowMark(data, getDataTargetFormat(), window);
}

bool isDropOnSourceWindow(IDataObject* data) {
    uint32_t source = 0;
    uint32_t target = 0;
    return readGlobalData(data, getDataSourceFormat(), &source, sizeof source) &&
           readGlobalData(data, getDataTargetFormat(), &target, sizeof target) && source && target &&
           source == target;
}

// Registration and dragging

IDropTarget* createDropTarget(IBase* target, IDropHandler* handler) {
    IBase* found = target ? target->getIface(windowInterface) : nullptr;
    IWindow* window = static_cast<IWindow*>(found);
    if (!window || !window->getHandle()) {
        debugLog() << "TARGET IS NOT A WINDOW!" << endl;
        return nullptr;
    }
    return new DropTarget(target, window, handler);
}

bool registerDropTarget(IBase* target, IDropHandler* handler) {
    IDropTarget* dropTarget = createDropTarget(target, handler);
    if (!dropTarget)
        return false;
    HRESULT result = RegisterDragDrop(handleOf(target), dropTarget);
    // The platform holds it now, when it took it.
    dropTarget->Release();
    if (FAILED(result))
        debugLog() << "RegisterDragDrop failed: " << uint32_t(result) << endl;
    return result == S_OK;
}

bool revokeDropTarget(IBase* target) {
    HWND handle = handleOf(target);
    if (!handle) {
        debugLog() << "TARGET IS NOT A WINDOW!" << endl;
        return false;
    }
    return RevokeDragDrop(handle) == S_OK;
}

bool isDragRunning() {
    return dragRunning;
}

bool startDrag(IBase* window, IDragSource* source, const Point& point) {
    if (dragRunning)
        return false;
    registeredFormat(preferredEffectFormat, CFSTR_PREFERREDDROPEFFECTW);
    registeredFormat(shellLoopFormat, L"InShellDragLoop");
    DataObject* data = createDataObject(source);
    if (!source->fillData(window, data)) {
        data->Release();
        return false;
    }
    dragRunning = true;
    DropSource* dropSource = new DropSource(source, data);
    uint32_t both = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    uint32_t inLoop = 1;
    setGlobalData(data, preferredEffectFormat, &both, sizeof both);
    setGlobalData(data, shellLoopFormat, &inLoop, sizeof inLoop);
    setDataSource(data, window);

    IDragSourceHelper* helper = nullptr;
    RefPtr<DragImage> image;
    if (SUCCEEDED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDragSourceHelper,
                                   reinterpret_cast<void**>(&helper))) &&
        helper) {
        IBase* found = window->getIface(windowInterface);
        image = new DragImage;
        if (found && static_cast<IWindow*>(found)->onDrag(image, point) && image->image()) {
            if (SUCCEEDED(helper->InitializeFromBitmap(image->image(), data)))
                image->handOver();
            else
                image->discard();
        }
    }
    DWORD effect = DROPEFFECT_NONE;
    HRESULT result = DoDragDrop(data, dropSource, both, &effect);
    if (helper)
        helper->Release();
    dropSource->Release();
    image = nullptr;
    data->Release();
    dragRunning = false;
    return result == DRAGDROP_S_DROP;
}

// Dropped files

DroppedFileIterator::DroppedFileIterator() : ownsMedium(false), drop(nullptr), locked(nullptr), files(0), index(0) {
    medium = STGMEDIUM();
}

DroppedFileIterator::~DroppedFileIterator() {
    if (locked)
        GlobalUnlock(medium.hGlobal);
    if (ownsMedium)
        ReleaseStgMedium(&medium);
}

string DroppedFileIterator::next() {
    if (!drop || index >= files)
        return string();
    UINT length = DragQueryFileW(drop, index, nullptr, 0);
    vector<wchar_t> path(size_t(length) + 1, 0);
    DragQueryFileW(drop, index, path.data(), length + 1);
    ++index;
    return wideToUtf8(reinterpret_cast<const char16_t*>(path.data()), int(length));
}

RefPtr<DroppedFileIterator> createDroppedFileIterator(IDataObject* data) {
    DroppedFileIterator* iterator = new DroppedFileIterator;
    if (!getFormatData(data, CF_HDROP, &iterator->medium))
        return iterator;
    iterator->ownsMedium = true;
    if (iterator->medium.tymed != TYMED_HGLOBAL)
        return iterator;
    iterator->locked = GlobalLock(iterator->medium.hGlobal);
    if (!iterator->locked)
        return iterator;
    iterator->drop = static_cast<HDROP>(iterator->medium.hGlobal);
    iterator->files = DragQueryFileW(iterator->drop, 0xFFFFFFFF, nullptr, 0);
    return iterator;
}

RefPtr<DroppedFileIterator> createDroppedFileIterator(HDROP drop) {
    DroppedFileIterator* iterator = new DroppedFileIterator;
    iterator->drop = drop;
    iterator->files = drop ? DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) : 0;
    return iterator;
}

// The drag image

DragImage::DragImage() : hasImage(false) {
    shell = SHDRAGIMAGE();
}

DragImage::~DragImage() {
    discard();
}

DC* DragImage::createDC(const Rect& rect, const Point& cursor, Color key) {
    discard();
    dc = createCompatibleDC(nullptr);
    if (!dc)
        return nullptr;
    RefPtr<DC> screen = createScreenDC();
    HBITMAP handle = screen ? CreateCompatibleBitmap(screen->getHandle(), rect.width(), rect.height()) : nullptr;
    if (!handle) {
        dc = nullptr;
        return nullptr;
    }
    bitmap = wrapBitmap(handle);
    dc->selectBitmap(bitmap);
    SetWindowOrgEx(dc->getHandle(), rect.left, rect.top, nullptr);
    shell.sizeDragImage.cx = rect.width();
    shell.sizeDragImage.cy = rect.height();
    shell.ptOffset.x = cursor.x;
    shell.ptOffset.y = cursor.y;
    shell.crColorKey = key.rgbValue();
    hasImage = true;
    return dc;
}

SHDRAGIMAGE* DragImage::image() {
    if (!hasImage)
        return nullptr;
    // The bitmap leaves the DC and its wrapper before the shell takes it.
    dc = nullptr;
    if (bitmap) {
        shell.hbmpDragImage = bitmap->detach();
        bitmap = nullptr;
    }
    return shell.hbmpDragImage ? &shell : nullptr;
}

void DragImage::handOver() {
    hasImage = false;
    shell = SHDRAGIMAGE();
}

void DragImage::discard() {
    dc = nullptr;
    bitmap = nullptr;
    if (hasImage && shell.hbmpDragImage)
        DeleteObject(shell.hbmpDragImage);
    hasImage = false;
    shell = SHDRAGIMAGE();
}

void retainReference(IDropHandler* handler) {
    handler->retain();
}

void releaseReference(IDropHandler* handler) {
    handler->release();
}
