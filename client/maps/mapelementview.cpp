#include "client/maps/mapelementview.h"

#include "base/log.h"
#include "base/membercallback.h"
#include "client/framework/fontface.h"
#include "client/framework/fontmanager.h"
#include "client/framework/picturecache.h"
#include "client/framework/scaledfont.h"
#include "client/framework/textlayout.h"
#include "client/framework/utf8text.h"
#include "client/maps/netmapdrawer.h"
#include "client/session/filestore.h"
#include "common/amirror.h"
#include "common/config.h"
#include "common/networktypes.h"

#include <cairo.h>
#include <string.h>

namespace {

const uint32_t selectionEndColor = 0xC04040;
const uint32_t white = 0xFFFFFF;
const size_t fontRecordBytes = 60;

void addColorStop(cairo_pattern_t* pattern, double offset, uint32_t color) {
    if (color == 0xFFFFFFFFu)
        color = white;
    cairo_pattern_add_color_stop_rgb(pattern, offset, (color & 0xFF) / 255.0, (color >> 8 & 0xFF) / 255.0,
                                     (color >> 16 & 0xFF) / 255.0);
}

}  // namespace

MapElementView::MapElementView(NetMapDrawer* drawer, const RefPtr<NetworkMapElement>& element)
    : drawOrder(0),
      indexedLabel(noId),
      selected(false),
      drawer(drawer),
      element(element),
      pictureFile(noId),
      pictureScale(100),
      labelRead(false) {}

MapElementView::~MapElementView() {
    cancelPicture();
}

void MapElementView::detach() {
    cancelPicture();
    drawer = nullptr;
}

void MapElementView::cancelPicture() {
    pictureTransfer = nullptr;
}

string MapElementView::getLabel() {
    if (!drawer || !element || element->labelID == noId || !drawer->mirrors().labelMirror())
        return string();
    BaseObject* found = drawer->mirrors().labelMirror()->find(element->labelID);
    return found ? static_cast<Label*>(found)->expanded : string();
}

RefPtr<ScaledFont> MapElementView::getFont() {
    return nullptr;
}

string MapElementView::boundLabel(const string& text) {
    string bounded;
    size_t lines = 1;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n' && ++lines > maxLabelLines)
            break;
        size_t next = nextCharacter(text, at);
        if (next > maxLabelBytes)
            break;
        at = next;
    }
    bounded = at < text.size() ? text.substr(0, at) : text;
    trimLineEnds(bounded);
    return bounded;
}

string MapElementView::fitLabelLines(const string& text) {
    if (!font || !drawer)
        return text;
    // A large font keeps some 16 lines' heights of its text.
    double width = drawer->viewState().zoomed(maxLabelWidth);
    if (16 * font->lineHeight() > width)
        width = 16 * font->lineHeight();
    string fitted;
    size_t start = 0;
    while (true) {
        size_t end = text.find("\r\n", start);
        string line = text.substr(start, end == string::npos ? string::npos : end - start);
        if (font->textWidth(line) > width)
            line = font->ellipsize(line, width, nullptr);
        fitted += line;
        if (end == string::npos)
            return fitted;
        fitted += "\r\n";
        start = end + 2;
    }
}

uint32_t MapElementView::zoomedImageScale(uint32_t percent) {
    uint32_t scale = percent > maxImageScale ? maxImageScale : percent;
    return uint32_t(drawer ? drawer->viewState().zoomed(int(scale)) : int(scale));
}

RefPtr<ScaledFont> MapElementView::fontOf(const vector<unsigned char>& record) {
    if (!drawer || !drawer->fonts())
        return nullptr;
    // A short record counts as padded with zero bytes.
    unsigned char padded[fontRecordBytes] = {};
    memcpy(padded, record.data(), record.size() < fontRecordBytes ? record.size() : fontRecordBytes);
    int32_t height = int32_t(uint32_t(padded[0]) | uint32_t(padded[1]) << 8 | uint32_t(padded[2]) << 16 |
                             uint32_t(padded[3]) << 24);
    int64_t pixels = drawer->viewState().zoomed(height < 0 ? -int64_t(height) : int64_t(height));
    if (pixels <= 0)
        return nullptr;
    if (pixels > int64_t(maxFontPixels))
        pixels = maxFontPixels;
    FontFace* face = drawer->fonts()->getFaceFor(padded);
    return face ? drawer->fonts()->getScaledFont(face, unsigned(pixels)) : nullptr;
}

void MapElementView::prepare() {
    if (!drawer)
        return;
    if (!font) {
        font = getFont();
        labelSize = Point();
    }
    if (!labelRead) {
        label = getLabel();
        labelRead = true;
    }
    if (font && labelSize == Point()) {
        shownLabel = fitLabelLines(label);
        labelSize = shownLabel.empty() ? Point(1, 1) : font->measureLines(shownLabel);
        dropPaths();
    }
    if (!outline) {
        outlineShape = getShape();
        outline = buildPath(bounds);
        drawer->geometryChanged();
    }
}

bool MapElementLook::operator==(const MapElementLook& other) const {
    return position == other.position && bounds == other.bounds && labelBoxBounds == other.labelBoxBounds &&
           label == other.label && font == other.font && color == other.color && shape == other.shape &&
           picture == other.picture && pictureSize == other.pictureSize && from == other.from && to == other.to &&
           lineColor == other.lineColor && lineWidth == other.lineWidth && lineStyle == other.lineStyle;
}

MapElementLook MapElementView::shownLook() {
    MapElementLook seen;
    seen.position = position;
    seen.bounds = bounds;
    seen.labelBoxBounds = labelBoxBounds;
    seen.label = shownLabel;
    seen.font = font.get();
    seen.color = drawnColor;
    seen.shape = outlineShape;
    seen.picture = picture.get();
    seen.pictureSize = pictureSize;
    return seen;
}

MapElementLook MapElementView::currentLook() {
    MapElementLook seen = shownLook();
    seen.color = getColor();
    return seen;
}

void MapElementView::refresh() {
    font = nullptr;
    labelLines.clear();
    label = string();
    labelRead = false;
    labelSize = Point();
    dropPaths();
    updateImage();
}

void MapElementView::rescale() {
    font = nullptr;
    labelLines.clear();
    labelSize = Point();
    dropPaths();
    // The zoom repaints everything anyway.
    updateImage(false);
}

void MapElementView::dropPaths() {
    outline.reset();
    labelBox.reset();
    labelBoxBounds = Rect();
    if (drawer)
        drawer->geometryChanged();
}

void MapElementView::invalidateOwnArea() {
    if (drawer)
        drawer->invalidateArea(labelBox ? labelBoxBounds : bounds);
}

void MapElementView::relabel() {
    if (!drawer)
        return;
    string text = getLabel();
    if (labelRead && text == label)
        return;
    label = text;
    labelRead = true;
    if (!font)
        font = getFont();
    if (font) {
        shownLabel = fitLabelLines(label);
        Point size = shownLabel.empty() ? Point(1, 1) : font->measureLines(shownLabel);
        if (size != labelSize) {
            invalidateOwnArea();
            labelSize = size;
            dropPaths();
            prepare();
        }
    }
    invalidateOwnArea();
}

void MapElementView::updateImage(bool repaint) {
    if (!drawer)
        return;
    cancelPicture();
    uint32_t id = getImageId();
    if (id == noId) {
        pictureScale = 100;
        picture = nullptr;
        pictureSize = Point();
        if (pictureFile == noId)
            return;
        pictureFile = noId;
    } else if (id != pictureFile) {
        pictureFile = noId;
        FileStore* store = drawer->fileStore();
        if (!store)
            return;
        if (!pictureLoaded)
            pictureLoaded = listenerOf(this, &MapElementView::onPictureLoaded);
        // A cached copy answers at once, before download returns (also
        // while the view is being made: nothing may hold it then).
        pictureTransfer = nullptr;
        RefPtr<TransferSubscription> transfer = store->subscribeDownload(id, pictureLoaded, nullptr, false);
        if (pictureFile != id)
            pictureTransfer = transfer;
        return;
    } else {
        uint32_t scale = getImageScale();
        if (scale == pictureScale)
            return;
        pictureScale = scale;
        if (picture) {
            Point natural = picture->getSize();
            auto side = [](int64_t length, uint32_t percent) {
                int64_t scaled = length * int64_t(percent) / 100;
                return int(scaled > maxPictureSide ? maxPictureSide : scaled);
            };
            pictureSize = Point(side(natural.x, scale), side(natural.y, scale));
        }
    }
    dropPaths();
    if (repaint)
        drawer->invalidateAll();
}

void MapElementView::onPictureLoaded(FileTransferEvent* result) {
    pictureTransfer = nullptr;
    if (!drawer || !result || (result->state != FileTransferEvent::done && result->state != FileTransferEvent::failed))
        return;
    if (result->state == FileTransferEvent::failed || !result->file || !drawer->pictures()) {
        pictureFile = noId;
        pictureScale = 100;
        picture = nullptr;
        pictureSize = Point();
        return;
    }
    pictureFile = result->file->id;
    pictureScale = getImageScale();
    picture = drawer->pictures()->get(result->file);
    Point natural = picture ? picture->getSize() : Point();
    if (picture && (natural.x <= 0 || natural.y <= 0))
        drawer->notePictureProblem(result->file->name, picture->loadProblem());
    auto side = [this](int64_t length) {
        int64_t scaled = length * int64_t(pictureScale) / 100;
        return int(scaled > maxPictureSide ? maxPictureSide : scaled < 0 ? 0 : scaled);
    };
    pictureSize = Point(side(natural.x), side(natural.y));
    dropPaths();
    drawer->invalidateAll();
}

Point MapElementView::contentSize() const {
    int least = drawer ? drawer->viewState().zoomed(10) : 10;
    int width = pictureSize.x;
    if (labelSize.x > width)
        width = labelSize.x;
    if (least > width)
        width = least;
    int height = pictureSize.y + labelSize.y;
    if (least > height)
        height = least;
    return Point(width, height);
}

Point MapElementView::pictureOffset() const {
    return Point((contentSize().x - pictureSize.x) / 2, 0);
}

Point MapElementView::labelOffset() const {
    return Point((contentSize().x - labelSize.x) / 2, pictureSize.y);
}

void MapElementView::fillContent(cairo_t* cr, double height, bool selected) {
    uint32_t end = selected ? selectionEndColor : white;
    uint32_t color = getColor();
    drawnColor = color;
    if (drawer && drawer->mirrors().config()->mapGradients) {
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, -height / 2, 0, height / 2);
        addColorStop(gradient, 0, end);
        addColorStop(gradient, 1, color);
        cairo_set_source(cr, gradient);
        cairo_pattern_destroy(gradient);
    } else {
        setMapColor(cr, blendColor(color == 0xFFFFFFFFu ? white : color, end, 50));
    }
    cairo_fill(cr);
}

void MapElementView::drawContent(cairo_t* cr) {
    Point content = contentSize();
    Point origin(-content.x / 2, -content.y / 2);
    if (font && labelSize.y > 3) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        if (cairo_scaled_font_t* scaled = font->getCairoFont())
            cairo_set_scaled_font(cr, scaled);
        Point at = labelOffset();
        labelLines.drawCentered(cr, font->shaping(), Point(origin.x + at.x, origin.y + at.y), labelSize.x, shownLabel);
    }
    if (picture && (pictureSize.x > 3 || pictureSize.y > 3)) {
        Point at = pictureOffset();
        picture->draw(cr, Rect(Point(origin.x + at.x, origin.y + at.y), pictureSize));
    }
}
