#pragma once
// The preview of a picture file of the server's store: the file is read
// through the session's file store and loaded with the picture layer's
// limits, then drawn as fitPicture places it. Before that it says "No image
// selected" (no file), "Loading..." (the read runs) or "No preview" (the
// read or the picture failed). Its value is the file's id (u32, -1: none).

#include "base/event.h"
#include "client/framework/fieldcanvas.h"
#include "client/framework/picture.h"
#include "refptr.h"

#include <stdint.h>

class ClientSession;
class EventListener;
class FileTransferEvent;

class PicturePreview : public FieldCanvasControl {
public:
    enum class State { none, loading, failed, shown };

    PicturePreview(IBase* parent, ClientSession* session);
    ~PicturePreview() override;

    void setEnabled(bool) override {}
    void load(const void* value) override;
    void store(void* value) override;

    // Starts reading the file (-1: none); a read still running is given up.
    void setFile(uint32_t fileId);
    State state() const { return current; }
    Picture* picture() const { return shown.get(); }
    // At least 160 x 120.
    Point getPreferredSize(int maxWidth, int maxHeight) override;

private:
    void onRead(FileTransferEvent* event);
    void stopRead();
    void onPaint(HDC given) override;

    RefPtr<ClientSession> session;
    RefPtr<EventListener> listener;
    RefPtr<Picture> shown;
    uint32_t fileId = 0xFFFFFFFF;
    uint32_t reading = 0xFFFFFFFF;
    State current = State::none;
};
