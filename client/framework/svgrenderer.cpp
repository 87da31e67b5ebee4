#include "client/framework/svgrenderer.h"

#include "base/formatstring.h"
#include "client/framework/picturesize.h"
#include "core/platform/limitedprocess.h"

#include <cairo.h>
#include <signal.h>
#include <string.h>

namespace {

// The renderer's answer as it comes: its status and text, then the rows.
struct Answer {
    unsigned char head[8];
    size_t headRead = 0;
    uint32_t status = 0;
    uint32_t textLength = 0;
    string text;
    cairo_surface_t* surface = nullptr;
    size_t width = 0;
    size_t height = 0;
    size_t pixelsRead = 0;
    bool complete = false;

    bool take(const char* bytes, size_t length) {
        while (length > 0) {
            if (headRead < sizeof head) {
                size_t count = length < sizeof head - headRead ? length : sizeof head - headRead;
                memcpy(head + headRead, bytes, count);
                headRead += count;
                bytes += count;
                length -= count;
                if (headRead == sizeof head) {
                    memcpy(&status, head, 4);
                    memcpy(&textLength, head + 4, 4);
                    if (textLength > 4096 || status > 1)
                        return false;
                    complete = status != 0 && textLength == 0;
                }
                continue;
            }
            if (text.size() < textLength) {
                size_t count = length < textLength - text.size() ? length : textLength - text.size();
                text.append(bytes, count);
                bytes += count;
                length -= count;
                complete = status != 0 && text.size() == textLength;
                continue;
            }
            if (status != 0 || !surface)
                return false;
            // The rows, width * 4 bytes each, into the surface's rows.
            size_t row = width * 4;
            size_t total = row * height;
            if (pixelsRead + length > total)
                return false;
            int stride = cairo_image_surface_get_stride(surface);
            unsigned char* data = cairo_image_surface_get_data(surface);
            while (length > 0) {
                size_t y = pixelsRead / row;
                size_t x = pixelsRead % row;
                size_t count = length < row - x ? length : row - x;
                memcpy(data + y * size_t(stride) + x, bytes, count);
                pixelsRead += count;
                bytes += count;
                length -= count;
            }
            complete = pixelsRead == total;
        }
        return true;
    }

    static bool output(void* context, const char* bytes, size_t length) {
        return static_cast<Answer*>(context)->take(bytes, length);
    }
};

void appendBytes(string& out, const void* bytes, size_t length) {
    out.append(static_cast<const char*>(bytes), length);
}

}  // namespace

string svgRendererPath() {
    char folder[4096];
    size_t length = platform::hostProgramFolder(folder, sizeof folder);
    return length ? string(folder) + "vesk-svgrender" : string();
}

SvgRendering renderSvgDocument(const string& document, double width, double height, const Point& size) {
    SvgRendering result;
    if (!isPictureSizeAllowed(size.x, size.y)) {
        result.problem = pictureSizeError(size.x, size.y);
        return result;
    }
    string program = svgRendererPath();
    if (program.empty()) {
        result.problem = "the SVG renderer is not found";
        return result;
    }
    Answer answer;
    answer.width = size_t(size.x);
    answer.height = size_t(size.y);
    answer.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y);
    if (cairo_surface_status(answer.surface) != CAIRO_STATUS_SUCCESS) {
        result.problem = cairo_status_to_string(cairo_surface_status(answer.surface));
        cairo_surface_destroy(answer.surface);
        return result;
    }
    cairo_surface_flush(answer.surface);
    string request = "VSR1";
    uint32_t side = uint32_t(size.x);
    appendBytes(request, &side, 4);
    side = uint32_t(size.y);
    appendBytes(request, &side, 4);
    appendBytes(request, &width, 8);
    appendBytes(request, &height, 8);
    uint64_t length = document.size();
    appendBytes(request, &length, 8);
    request += document;
    platform::ProcessLimits limits;
    limits.addressSpaceBytes = svgRenderMemoryBytes + int64_t(size.x) * size.y * 4;
    limits.cpuSeconds = svgRenderProcessorSeconds;
    limits.wallMilliseconds = svgRenderWallMilliseconds;
    const char* arguments[] = {program.c_str(), nullptr};
    // One heap arena and two drawing threads: the budget is for the
    // document's work, not for reserved address space.
    const char* environment[] = {"MALLOC_ARENA_MAX=1", "RAYON_NUM_THREADS=2", nullptr};
    platform::ProcessRun run = platform::runLimitedProcess(arguments, environment, request.data(), request.size(),
                                                           &Answer::output, &answer, limits);
    result.processorMicroseconds = run.cpuMicroseconds;
    result.peakResidentBytes = run.peakResidentBytes;
    result.peakAddressSpaceBytes = run.peakAddressSpaceBytes;
    if (run.started && run.exited && run.exitCode == 0 && answer.complete && answer.status == 0) {
        cairo_surface_mark_dirty(answer.surface);
        result.surface = answer.surface;
        return result;
    }
    cairo_surface_destroy(answer.surface);
    if (!run.started)
        result.problem = formatString("the SVG renderer could not be started: %s", strerror(run.error));
    // librsvg that found no memory says so ("NoMemoryForSurface").
    else if (answer.complete && answer.status != 0 && !strcasestr(answer.text.c_str(), "memory"))
        result.problem = "SVG picture not drawn: " + answer.text;
    else if (run.overWallClock)
        result.problem = formatString("picture too costly to draw: more than %u s", svgRenderWallMilliseconds / 1000);
    else if (run.signal == SIGXCPU ||
             (run.signal == SIGKILL && run.cpuMicroseconds >= int64_t(svgRenderProcessorSeconds) * 1000000))
        result.problem =
            formatString("picture too costly to draw: more than %d s of processor time", svgRenderProcessorSeconds);
    else if (run.signal != 0 || run.exitCode != 0 || answer.complete)
        result.problem = formatString("picture too costly to draw: more than %lld MiB of memory",
                                      (long long)(svgRenderMemoryBytes >> 20));
    else
        result.problem = "the SVG renderer ended without a picture";
    return result;
}
