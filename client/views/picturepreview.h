#pragma once
// The preview of a picture file of the server's store: the file is read
// through the session's file store and loaded with the picture layer's
// limits, then drawn as fitPicture places it: a raster picture at once, an
// SVG picture once the renderer's rendering of that size comes (off the
// GUI thread, picturerendering.h). Before that it says "No image
// selected" (no file), "Loading..." (the read or the rendering runs) or
// "No preview" (the read, the picture or its rendering failed). Its value
// is the file's id (u32, -1: none).

#include "client/framework/imagesurface.h"
#include "client/framework/picture.h"
#include "client/framework/picturerendering.h"
#include "client/views/storefilepreview.h"
#include "core/refptr.h"

#include <stdint.h>

class ClientSession;

class PicturePreview : public StoreFilePreview {
public:
    enum class State { none, loading, failed, shown };

    PicturePreview(IBase* parent, ClientSession* session);

    State state() const { return current; }
    Picture* picture() const { return shown.get(); }
    // At least 160 x 120.
    Point getPreferredSize(int maxWidth, int maxHeight) override;

protected:
    void onFileChosen(uint32_t fileId) override;
    void onFileRead(const string& localPath) override;

private:
    void onPaint(HDC given) override;
    // The SVG picture's rendering of the size, asked for when there is none.
    ImageSurface* renderingOf(const Point& size);

    RefPtr<Picture> shown;
    State current = State::none;
    RefPtr<ImageSurface> rendering;
    RefPtr<PictureRendering> pending;
};
