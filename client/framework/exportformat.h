#pragma once
// The formats a drawing is exported in, by code: 1 "bmp", 2 "jpeg", 3
// "png" (written as images), 4 "pdf", 5 "ps", 6 "svg" (written as
// documents of the drawing's size in points).

#include "client/framework/surface.h"

struct ExportFormat {
    int code;
    // The file extension.
    const char* extension;
    // The filter name of the save dialog.
    const char* name;
    // The image format of the three image codes; ImageFormat::none for the
    // documents.
    ImageFormat image;
};

enum : int { exportBmp = 1, exportJpeg = 2, exportPng = 3, exportPdf = 4, exportPs = 5, exportSvg = 6 };

// Null for a code outside 1 to 6.
const ExportFormat* findExportFormat(int code);
