#include "client/framework/exportformat.h"

namespace {

const ExportFormat formats[] = {
    {exportBmp, "bmp", "Bitmap", imageFormatBmp},
    {exportJpeg, "jpeg", "JPEG", imageFormatJpeg},
    {exportPng, "png", "Portable Network Graphics", imageFormatPng},
    {exportPdf, "pdf", "Portable Document Format", imageFormatNone},
    {exportPs, "ps", "Postscript", imageFormatNone},
    {exportSvg, "svg", "Scalable Vector Graphics", imageFormatNone},
};

}  // namespace

const ExportFormat* findExportFormat(int code) {
    for (const ExportFormat& format : formats)
        if (format.code == code)
            return &format;
    return nullptr;
}
