#pragma once
// Helpers of the drawing tests: scratch files in a temporary folder, the
// real readers of exported files (poppler's tools, ghostscript, gdk-pixbuf,
// librsvg) run on them, pictures made with cairo, and pixels read back.

#include "base/formatstring.h"
#include "client/framework/drawcontext.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "core/text.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#include <functional>
#include <string>

namespace drawingtest {

// The folder of this run's scratch files, "vesk-tests-<process id>" in the
// temporary folder, deleted with what it holds when the program ends: never
// the working folder, which is the source tree when a test runs by hand. Not
// a name of the temporary-name pattern, which a file store's clean-up of
// leftovers would delete under a running test.
class ScratchFolder {
public:
    ScratchFolder() {
        path = filesystem::temporaryDirectory() + formatString("vesk-tests-%lu", filesystem::processId());
        deleteNode(path);
        if (!filesystem::makeDirectory(path))
            path = filesystem::temporaryDirectory();
        else
            path += '\\';
    }
    ~ScratchFolder() {
        if (path != filesystem::temporaryDirectory())
            deleteNode(path.substr(0, path.size() - 1));
    }
    string path;
};

// A path of ours (with "\\") for a scratch file of this run.
inline string scratchPath(const std::string& name) {
    static ScratchFolder folder;
    return folder.path + string(name.c_str());
}

// The same file as the host's programs name it.
inline std::string hostName(const string& path) {
    return std::string(filesystem::unixPath(path).c_str());
}

// Runs a host command and answers what it printed; the exit status in
// *status when given.
inline std::string runTool(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return output;
    char block[4096];
    size_t count;
    while ((count = fread(block, 1, sizeof block, pipe)) > 0)
        output.append(block, count);
    int result = pclose(pipe);
    if (status)
        *status = result;
    return output;
}

// The page count that pdfinfo printed; -1 when there is none.
inline int pdfPages(const std::string& info) {
    size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : atoi(info.c_str() + at + 6);
}

inline bool writeBytes(const string& path, const void* bytes, size_t length) {
    FILE* file = fopen(hostName(path).c_str(), "wb");
    if (!file)
        return false;
    bool written = fwrite(bytes, 1, length, file) == length;
    return fclose(file) == 0 && written;
}

inline bool writeText(const string& path, const std::string& text) {
    return writeBytes(path, text.data(), text.size());
}

// A PNG of the size filled with the colour (0xAARRGGBB, straight alpha).
inline string makePng(const std::string& name, int width, int height, uint32_t argb) {
    string path = scratchPath(name);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          (argb >> 24) / 255.0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, hostName(path).c_str());
    cairo_surface_destroy(surface);
    return path;
}

// The pixel of an image surface as 0xAARRGGBB (premultiplied, as cairo
// keeps it).
inline uint32_t pixelAt(cairo_surface_t* image, int x, int y) {
    cairo_surface_flush(image);
    const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    uint32_t value;
    memcpy(&value, row + 4 * x, 4);
    if (cairo_image_surface_get_format(image) == CAIRO_FORMAT_RGB24)
        value |= 0xFF000000u;
    return value;
}

// The pixel of a pixbuf as 0xRRGGBB.
inline uint32_t pixbufPixel(GdkPixbuf* pixbuf, int x, int y) {
    const guint8* p = gdk_pixbuf_read_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf) +
                      x * gdk_pixbuf_get_n_channels(pixbuf);
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// Channels within the tolerance.
inline bool closeTo(uint32_t a, uint32_t b, int tolerance = 8) {
    for (int shift = 0; shift < 32; shift += 8) {
        int difference = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (difference > tolerance || difference < -tolerance)
            return false;
    }
    return true;
}

// A drawer whose drawing is a function.
class FunctionDrawer : public DrawContext {
public:
    explicit FunctionDrawer(std::function<void(cairo_t*, const Point&)> body) : body(body) {}
    void draw(cairo_t* cr, const Point& size) override {
        ++draws;
        body(cr, size);
    }
    int draws = 0;

private:
    std::function<void(cairo_t*, const Point&)> body;
};

}  // namespace drawingtest

namespace drawingtest {

// The process's resident memory in KiB: now (VmRSS) or its peak (VmHWM).
inline long residentKiB(const char* field = "VmRSS:") {
    FILE* status = fopen("/proc/self/status", "r");
    long value = 0;
    char line[256];
    while (status && fgets(line, sizeof line, status))
        if (strncmp(line, field, strlen(field)) == 0)
            value = atol(line + strlen(field));
    if (status)
        fclose(status);
    return value;
}

// The growth of the peak resident memory (KiB) while the work runs: the
// peak is reset first (Linux's clear_refs).
inline long peakGrowthKiB(const std::function<void()>& work) {
    FILE* reset = fopen("/proc/self/clear_refs", "w");
    if (reset) {
        fputs("5", reset);
        fclose(reset);
    }
    long before = residentKiB();
    work();
    return residentKiB("VmHWM:") - before;
}

// The whole content of a file of ours; empty when it cannot be read.
inline std::string fileBytes(const string& path) {
    std::string bytes;
    FILE* file = fopen(hostName(path).c_str(), "rb");
    if (!file)
        return bytes;
    char block[65536];
    size_t count;
    while ((count = fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, count);
    fclose(file);
    return bytes;
}

// How many files in the working folder's host directory start with the
// prefix (temporary files left behind).
inline int filesStartingWith(const std::string& prefix) {
    std::string listing = runTool("ls -a '" + hostName(scratchPath("")) + "'");
    int count = 0;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos)
            end = listing.size();
        if (listing.compare(start, prefix.size(), prefix) == 0)
            ++count;
        start = end + 1;
    }
    return count;
}

// PNG files made byte by byte, for pictures no encoder writes.
inline void appendChunk(std::string& png, const char* type, const std::string& data) {
    uint32_t length = uint32_t(data.size());
    unsigned char header[4] = {(unsigned char)(length >> 24), (unsigned char)(length >> 16),
                               (unsigned char)(length >> 8), (unsigned char)length};
    png.append(reinterpret_cast<char*>(header), 4);
    std::string body = std::string(type, 4) + data;
    png += body;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    unsigned char trailer[4] = {(unsigned char)(crc >> 24), (unsigned char)(crc >> 16), (unsigned char)(crc >> 8),
                                (unsigned char)crc};
    png.append(reinterpret_cast<char*>(trailer), 4);
}

// A PNG whose header claims the size; its data holds a single short row,
// so a loader that believed the header would allocate it all first.
inline std::string pngClaiming(uint32_t width, uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += char((value >> shift) & 0xFF);
    header += std::string("\x08\x06\x00\x00\x00", 5);
    appendChunk(png, "IHDR", header);
    std::string raw(1 + 4 * 16, '\0');
    uLongf size = compressBound(uLong(raw.size()));
    std::string compressed(size, '\0');
    compress(reinterpret_cast<Bytef*>(&compressed[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
             uLong(raw.size()));
    compressed.resize(size);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", "");
    return png;
}

// The bytes compressed with gzip, as an .svgz file holds a document.
inline std::string gzipped(const std::string& bytes) {
    z_stream stream = {};
    deflateInit2(&stream, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, uLong(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The bytes in base64, as a data: address holds them.
inline std::string base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        uint32_t group = uint32_t(uint8_t(bytes[at])) << 16;
        if (at + 1 < bytes.size())
            group |= uint32_t(uint8_t(bytes[at + 1])) << 8;
        if (at + 2 < bytes.size())
            group |= uint8_t(bytes[at + 2]);
        text += digits[group >> 18 & 63];
        text += digits[group >> 12 & 63];
        text += at + 1 < bytes.size() ? digits[group >> 6 & 63] : '=';
        text += at + 2 < bytes.size() ? digits[group & 63] : '=';
    }
    return text;
}

}  // namespace drawingtest
