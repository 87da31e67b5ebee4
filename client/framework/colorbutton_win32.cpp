#include "gui/win32.h"

#include "client/framework/colorbutton.h"

#include "base/membercallback.h"
#include "client/framework/progresswidth.h"
#include "client/framework/sessionconfig.h"
#include "common/config.h"
#include "common/mirrorregistry.h"
#include "common/propertychange.h"
#include "common/session.h"
#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/selfpainting.h"
#include "gui/window.h"

vector<uint32_t> sessionCustomColors(Session* session) {
    Config* config = findSessionConfig(session);
    return config ? config->customColors : vector<uint32_t>();
}

void keepCustomColors(Session* session, const vector<uint32_t>& chosen, RefPtr<Request>& request) {
    Config* config = findSessionConfig(session);
    if (!config)
        return;
    request = requestPropertyChange(
        getMirror<Config>(session->registry()), config,
        [&chosen](BaseObject* copy) { static_cast<Config*>(copy)->customColors = chosen; }, nullptr, true);
}

ColorButton::ColorButton(IBase* parent, Session* session)
    : session(session), enabled(true), color(0), dialogId(CommonDialogs::noRequest) {
    dialogListener = listenerOf(this, &ColorButton::onDialog);
    createCanvas(parent, true);
}

ColorButton::~ColorButton() {
    if (dialogId != CommonDialogs::noRequest)
        if (CommonDialogs* dialogs = getCommonDialogs())
            dialogs->cancel(dialogId);
}

void ColorButton::setEnabled(bool enable) {
    enabled = enable;
}

void ColorButton::load(const void* value) {
    color = *static_cast<const uint32_t*>(value);
    if (window)
        window->invalidate(false);
}

void ColorButton::store(void* value) {
    *static_cast<uint32_t*>(value) = color;
}

Point ColorButton::getPreferredSize(int maxWidth, int) {
    return Point(maxWidth > 100 ? maxWidth : 100, 20);
}

bool ColorButton::onMouseUp(const MouseInput&) {
    CommonDialogs* dialogs = getCommonDialogs();
    if (!enabled || !dialogs)
        return true;
    if (dialogId != CommonDialogs::noRequest) {
        dialogs->raise(dialogId);
        return true;
    }
    dialogId = dialogs->chooseColor(color, sessionCustomColors(session), dialogListener);
    return true;
}

void ColorButton::onDialog(DialogResult* outcome) {
    dialogId = CommonDialogs::noRequest;
    if (!outcome || !outcome->isOk())
        return;
    RefPtr<ColorButton> keep = this;
    color = outcome->getColor();
    if (window)
        window->invalidate(false);
    keepCustomColors(session, outcome->getCustomColors(), changeRequest);
    fireChange();
}

void ColorButton::onPaint(HDC given) {
    paintClient(window, given, Color::fromValue(color), [this](CairoCanvas& canvas, const Rect& client) {
        DC* dc = canvas.gdi();
        RefPtr<Pen> black = createSolidPen(Color::fromValue(0));
        dc->selectPen(black);
        dc->drawRect(client);
    });
}

ProgressControl::ProgressControl(IBase* parent, uint32_t maximum) : maximum(maximum), value(0) {
    createCanvas(parent, true);
}

void ProgressControl::load(const void* member) {
    value = *static_cast<const uint32_t*>(member);
    if (window)
        window->invalidate(false);
}

void ProgressControl::store(void* member) {
    *static_cast<uint32_t*>(member) = value;
}

Point ProgressControl::getPreferredSize(int maxWidth, int) {
    return Point(maxWidth > 100 ? maxWidth : 100, 20);
}

void ProgressControl::onPaint(HDC given) {
    paintClient(window, given, [this](CairoCanvas& canvas, const Rect& client) {
        DC* dc = canvas.gdi();
        int bar = progressBarWidth(value, maximum, client.width());
        RefPtr<Brush> highlight = createSolidBrush(Color(COLOR_HIGHLIGHT));
        RefPtr<Brush> face = createSolidBrush(Color(COLOR_BTNFACE));
        dc->fillRect(Rect(0, 0, bar, client.bottom), highlight);
        dc->fillRect(Rect(bar, 0, client.right, client.bottom), face);
        RefPtr<Pen> shadow = createSolidPen(Color(COLOR_BTNSHADOW));
        RefPtr<Pen> light = createSolidPen(Color(COLOR_BTNHIGHLIGHT));
        dc->selectPen(shadow);
        dc->drawTopLeft(client);
        dc->selectPen(light);
        dc->drawBottomRight(client);
    });
}
