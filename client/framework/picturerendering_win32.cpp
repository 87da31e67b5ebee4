// Each rendering runs on a worker thread of its own, which posts its
// surface to a hidden window of the GUI thread. The job stays until that
// message comes, also when its rendering was let go meanwhile: only then
// is the thread done with the picture.

#include <winsock2.h>
#include <windows.h>

#include "client/framework/picturerendering.h"

#include "base/functionlistener.h"
#include "base/log.h"
#include "base/messagewindow.h"
#include "base/msgevent.h"
#include "base/thread.h"
#include "client/framework/imagesurface.h"
#include "client/framework/picture.h"

#include <cairo.h>

struct PictureRendering::Job {
    // Touched by the GUI thread alone; the worker reads the picture's
    // pixels and writes `surface` before it posts.
    RefPtr<Picture> picture;
    Point size;
    PictureRendering* owner = nullptr;
    RefPtr<Thread> thread;
    cairo_surface_t* surface = nullptr;
};

namespace {

const UINT renderedMessage = WM_APP + 1;

RefPtr<MessageWindow>& renderedWindow() {
    static RefPtr<MessageWindow> window;
    return window;
}

}  // namespace

RefPtr<PictureRendering> PictureRendering::start(Picture* picture, const Point& size, const Done& done) {
    RefPtr<PictureRendering> rendering = new PictureRendering(size, done);
    RefPtr<MessageWindow>& window = renderedWindow();
    if (!window) {
        window = createMessageWindow(eventFunction<IMsgEvent>([](IMsgEvent* event) {
                                         Job* job = reinterpret_cast<Job*>(event->lParam);
                                         job->thread->wait();
                                         PictureRendering* owner = job->owner;
                                         cairo_surface_t* surface = job->surface;
                                         delete job;
                                         if (owner)
                                             owner->finish(surface);
                                         else if (surface)
                                             cairo_surface_destroy(surface);
                                     }),
                                     int32_t(renderedMessage));
    }
    Job* job = new Job;
    job->picture = picture;
    job->size = size;
    job->owner = rendering.get();
    HWND target = window ? HWND(window->getHandle()) : nullptr;
    if (target) {
        job->thread = new Thread([job, target](unsigned) {
            job->surface = renderPictureSurface(job->picture.get(), job->size);
            if (!PostMessageW(target, renderedMessage, 0, LPARAM(job)))
                guardedLog() << "PictureRendering: PostMessageW failed" << endl;
            return 0;
        });
    }
    if (!target || !job->thread->started()) {
        // No worker: at once, on this thread.
        debugLog() << "PictureRendering: rendered on the GUI thread" << endl;
        job->thread = nullptr;
        delete job;
        rendering->finish(renderPictureSurface(picture, size));
        return rendering;
    }
    rendering->job = job;
    return rendering;
}

PictureRendering::~PictureRendering() {
    if (job)
        job->owner = nullptr;
}
