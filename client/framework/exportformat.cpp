#include "client/framework/exportformat.h"

namespace {

const ExportFormat formats[] = {
    {exportBmp, "bmp", "Bitmap", ImageFormat::bmp},
    {exportJpeg, "jpeg", "JPEG", ImageFormat::jpeg},
    {exportPng, "png", "Portable Network Graphics", ImageFormat::png},
    {exportPdf, "pdf", "Portable Document Format", ImageFormat::none},
    {exportPs, "ps", "Postscript", ImageFormat::none},
    {exportSvg, "svg", "Scalable Vector Graphics", ImageFormat::none},
};

}  // namespace

const ExportFormat* findExportFormat(int code) {
    for (const ExportFormat& format : formats)
        if (format.code == code)
            return &format;
    return nullptr;
}
