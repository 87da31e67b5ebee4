// The SVG renderer: a document drawn by a process of its own within a fixed
// budget of memory and processor time, whatever it holds. Hostile documents
// of each kind (text, markers, filters, patterns, nesting, each alone and
// combined) are handed to it as they are, past the document's counts, and
// what the renderer used is read from the kernel's accounts of its process;
// this process's own memory does not grow with them.

#include "client/framework/svgrenderer.h"
#include "core/platform/limitedprocess.h"
#include "drawingfixtures.h"

#include <doctest/doctest.h>
#include <cairo.h>
#include <stdio.h>

#include <string>

using namespace drawingtest;

namespace {

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string svg(const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='512' "
           "height='512'>" +
           body + "</svg>";
}

// This process's resident memory, from the kernel.
int64_t residentBytes() {
    FILE* status = fopen("/proc/self/statm", "r");
    long pages = 0;
    long resident = 0;
    if (status) {
        if (fscanf(status, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        fclose(status);
    }
    return int64_t(resident) * 4096;
}

}  // namespace

TEST_CASE("The SVG renderer draws a document in a process of its own") {
    // Beside the program (under Wine, its .exe.so).
    char folder[4096];
    REQUIRE(platform::hostProgramFolder(folder, sizeof folder) > 1);
    CHECK(svgRendererPath() == string(string(folder) + "vesk-svgrender"));
    SvgRendering drawn = renderSvgDocument(svg("<rect width='256' height='512' fill='#0000ff'/>").c_str(), 512,
                                           512, Point(64, 32));
    REQUIRE(drawn.surface);
    CHECK(drawn.problem == "");
    CHECK(cairo_image_surface_get_width(drawn.surface) == 64);
    CHECK(cairo_image_surface_get_height(drawn.surface) == 32);
    // The left half blue, the right half clear.
    CHECK(pixelAt(drawn.surface, 10, 10) == 0xFF0000FFu);
    CHECK(pixelAt(drawn.surface, 50, 10) == 0u);
    cairo_surface_destroy(drawn.surface);
    CHECK(drawn.processorMicroseconds > 0);
    // What librsvg refuses is said.
    SvgRendering refused = renderSvgDocument("<notsvg/>", 10, 10, Point(10, 10));
    CHECK(refused.surface == nullptr);
    CHECK(refused.problem.find("SVG picture not drawn: ") == 0);
}

TEST_CASE("No document costs the SVG renderer more than its budget of memory and processor time") {
    const std::string blurredMarker =
        "<defs><filter id='b'><feGaussianBlur stdDeviation='3'/></filter><marker id='m'><circle r='2' "
        "filter='url(#b)'/></marker></defs><polyline marker-mid='url(#m)' points='" +
        repeated("1,2 30,40 ", 50000) + "'/>";
    const std::string longLine = "<text y='20'>" + repeated("abcdefghi ", 3000) + "</text>";
    const std::string heavyFilter = "<defs><filter id='h' x='-1' y='-1' width='3' height='3'>" +
                                    repeated("<feGaussianBlur stdDeviation='200'/><feMorphology radius='300'/>", 20) +
                                    "</filter></defs><rect width='512' height='512' filter='url(#h)'/>";
    const std::string finePattern =
        "<defs><pattern id='a' width='0.05' height='0.05' patternUnits='userSpaceOnUse'><circle r='0.02'/>"
        "</pattern><pattern id='p' width='1' height='1' patternUnits='userSpaceOnUse'><rect width='1' height='1' "
        "fill='url(#a)'/></pattern></defs><rect width='512' height='512' fill='url(#p)'/>";
    std::string nested = "<rect id='g0' width='1' height='1' opacity='0.5'/>";
    for (int level = 1; level <= 10; ++level)
        nested += "<g id='g" + std::to_string(level) + "' opacity='0.9'>" +
                  repeated("<use xlink:href='#g" + std::to_string(level - 1) + "' x='1'/>", 4) + "</g>";
    nested = "<defs>" + nested + "</defs><use xlink:href='#g10'/>";
    struct Case {
        const char* what;
        std::string document;
        // Known to need more than the budget: it is stopped and said so.
        bool tooCostly;
    };
    const Case cases[] = {
        {"a text of a million characters", svg("<text y='20'>" + std::string(1000000, 'x') + "</text>"), true},
        {"a line of 30,000 characters", svg(longLine), true},
        {"a blurred marker on a polyline of 100,000 points", svg(blurredMarker), true},
        {"forty wide filter primitives", svg(heavyFilter), true},
        {"a pattern of patterns of fine tiles", svg(finePattern), false},
        {"uses four times each, ten deep", svg(nested), true},
        {"all of them", svg(longLine + blurredMarker + heavyFilter + finePattern + nested), true},
    };
    int64_t before = residentBytes();
    for (const Case& c : cases) {
        std::string what = c.what;
        CAPTURE(what);
        Point size(512, 512);
        SvgRendering drawn = renderSvgDocument(string(c.document.data(), c.document.size()), 512, 512, size);
        MESSAGE(std::string(c.what) << ": " << drawn.processorMicroseconds / 1000 << " ms of processor time, "
                                    << drawn.peakResidentBytes / 1024 << " KiB resident and "
                                    << drawn.peakAddressSpaceBytes / 1024 << " KiB of address space at most, "
                                    << (drawn.surface ? std::string("drawn") : std::string(drawn.problem.c_str())));
        // Processor time: SIGXCPU at the budget, SIGKILL a second later. The
        // kernel takes a process's timers on its ticks and its two threads go
        // on until each sees the signal: beside load 15-20 the stop came up
        // to 1.2 s after the hard limit. Without the limits it would run to
        // the wall clock's 30 s.
        CHECK(drawn.processorMicroseconds <= (int64_t(svgRenderProcessorSeconds) + 1) * 1000000 * 3 / 2);
        int64_t budget = svgRenderMemoryBytes + int64_t(size.x) * size.y * 4;
        CHECK(drawn.peakAddressSpaceBytes > 0);
        CHECK(drawn.peakAddressSpaceBytes <= budget);
        CHECK(drawn.peakResidentBytes <= budget);
        if (c.tooCostly) {
            CHECK(drawn.surface == nullptr);
            CHECK(drawn.problem.find("picture too costly to draw: more than ") == 0);
        } else {
            CHECK(drawn.surface != nullptr);
        }
        if (drawn.surface)
            cairo_surface_destroy(drawn.surface);
    }
    // Their work was not ours.
    CHECK(residentBytes() - before < int64_t(64) << 20);
}
