// Each rendering runs on a worker thread of its own, which posts its
// surface to a hidden window of the GUI thread. The job stays until that
// message comes, also when its rendering was let go meanwhile: only then
// is the thread done with the picture. A few run at once; the others wait
// their turn (those let go meanwhile never start).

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
#include "core/vector.h"

#include <cairo.h>

struct PictureRendering::Job {
    // Touched by the GUI thread alone; the worker reads the picture's
    // pixels and writes `surface` before it posts.
    RefPtr<Picture> picture;
    Point size;
    PictureRendering* owner = nullptr;
    RefPtr<Thread> thread;
    cairo_surface_t* surface = nullptr;
    string problem;
};

namespace {

const UINT renderedMessage = WM_APP + 1;
const size_t maxRunning = 4;

struct Workers {
    RefPtr<MessageWindow> window;
    size_t running = 0;
    vector<PictureRendering::Job*> waiting;
};

Workers& workers() {
    static Workers all;
    return all;
}

}  // namespace

// Starts the job's thread; false when it cannot run there.
bool PictureRendering::run(Job* job) {
    HWND target = HWND(workers().window->getHandle());
    job->thread = new Thread([job, target](unsigned) {
        job->surface = renderPictureSurface(job->picture.get(), job->size, job->problem);
        if (!PostMessageW(target, renderedMessage, 0, LPARAM(job)))
            guardedLog() << "PictureRendering: PostMessageW failed" << endl;
        return 0;
    });
    if (!job->thread->started())
        return false;
    ++workers().running;
    return true;
}

void PictureRendering::arrived(Job* job) {
    job->thread->wait();
    --workers().running;
    PictureRendering* owner = job->owner;
    cairo_surface_t* surface = job->surface;
    string problem = job->problem;
    delete job;
    if (owner)
        owner->finish(surface, problem);
    else if (surface)
        cairo_surface_destroy(surface);
    // The next that is still wanted.
    vector<Job*>& waiting = workers().waiting;
    while (!waiting.empty() && workers().running < maxRunning) {
        Job* next = waiting.front();
        waiting.erase(waiting.begin());
        if (next->owner && run(next))
            continue;
        PictureRendering* nextOwner = next->owner;
        string problem;
        cairo_surface_t* made =
            nextOwner ? renderPictureSurface(next->picture.get(), next->size, problem) : nullptr;
        next->thread = nullptr;
        delete next;
        if (nextOwner)
            nextOwner->finish(made, problem);
    }
}

RefPtr<PictureRendering> PictureRendering::start(Picture* picture, const Point& size, const Done& done) {
    RefPtr<PictureRendering> rendering = new PictureRendering(size, done);
    Workers& all = workers();
    if (!all.window)
        all.window = createMessageWindow(
            eventFunction<IMsgEvent>([](IMsgEvent* event) { arrived(reinterpret_cast<Job*>(event->lParam)); }),
            int32_t(renderedMessage));
    Job* job = new Job;
    job->picture = picture;
    job->size = size;
    job->owner = rendering.get();
    rendering->job = job;
    if (all.window && all.window->getHandle()) {
        if (all.running >= maxRunning) {
            all.waiting.push_back(job);
            return rendering;
        }
        if (run(job))
            return rendering;
    }
    // No worker: at once, on this thread.
    debugLog() << "PictureRendering: rendered on the GUI thread" << endl;
    job->thread = nullptr;
    delete job;
    string problem;
    cairo_surface_t* surface = renderPictureSurface(picture, size, problem);
    rendering->finish(surface, problem);
    return rendering;
}

PictureRendering::~PictureRendering() {
    if (job)
        job->owner = nullptr;
}
