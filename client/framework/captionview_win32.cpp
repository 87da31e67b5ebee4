#include "gui/win32.h"

#include "client/framework/captionview.h"

#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/enablecount.h"
#include "gui/inputwindowowner.h"
#include "gui/interfacenumbers.h"
#include "gui/selfpainting.h"
#include "gui/view.h"
#include "gui/viewlabel.h"
#include "gui/window.h"
#include "core/refcounted.h"

namespace {

class CaptionView : public Counted<View> {
public:
    CaptionView(const string& caption, IBase* attached) : caption(caption), attached(attached), enabling(1) {}

    bool isValid() override { return true; }
    RefPtr<IBase> createLabel(IBase* parent) override {
        label = createViewLabel(parent, caption.empty() ? caption : caption + ":");
        return label;
    }
    RefPtr<IBase> createWidget(IBase*, IBase*) override { return nullptr; }
    void load() override { repaintAttached(); }
    void refresh() override { repaintAttached(); }
    void store() override {}
    bool isChanged() override { return false; }
    void enable() override { enabling.enable(); }
    void disable() override { enabling.disable(); }
    bool isEnabled() override { return enabling.isEnabled(); }

protected:
    void repaintAttached() {
        IWindow* window = queryInterface<IWindow>(attached);
        if (window)
            window->invalidate(false);
    }

    string caption;
    RefPtr<IBase> attached;
    RefPtr<ViewLabel> label;
    EnableCount enabling;
};

// The shaded box of a note: white text wrapped at 250 pixels.
class NoteControl : public InputWindowOwner {
public:
    NoteControl(IBase* parent, const string& note) : InputWindowOwner(true), note(note) {
        window = createCanvasWindow(parent, this, CanvasWindowArgs(WS_CHILD | WS_VISIBLE).arrowCursor());
    }

    Point getPreferredSize(int maxWidth, int maxHeight) override {
        measure();
        return Point(maxWidth > textSize.x + 10 ? maxWidth : textSize.x + 10,
                     maxHeight > textSize.y + 6 ? maxHeight : textSize.y + 6);
    }

    const Point& measuredSize() const { return textSize; }

private:
    void measure() {
        RefPtr<DC> dc = window ? createWindowDC(window) : nullptr;
        if (!dc)
            return;
        dc->selectFont(getDefaultGuiFont());
        textSize = dc->getWrappedTextSize(note, 250);
    }

    void onPaint(HDC given) override {
        paintClient(window, given, Color(COLOR_BTNSHADOW), [this](CairoCanvas& canvas, const Rect& client) {
            if (textSize.x == 0)
                measure();
            DC* dc = canvas.gdi();
            dc->selectFont(getDefaultGuiFont());
            dc->setBkMode(TRANSPARENT);
            dc->setTextColor(Color::fromValue(0xFFFFFF));
            dc->drawText(
                Rect(client.left + 5, client.top + 3, client.left + 5 + textSize.x, client.top + 3 + textSize.y), note,
                DT_WORDBREAK | DT_NOPREFIX);
        });
    }

    string note;
    Point textSize;
};

class NoteView : public CaptionView {
public:
    explicit NoteView(const string& note) : CaptionView(string(), nullptr), note(note) {}

    RefPtr<IBase> createWidget(IBase* parent, IBase*) override {
        control = new NoteControl(parent, note);
        return control;
    }

private:
    string note;
    RefPtr<NoteControl> control;
};

} // namespace

RefPtr<View> createCaptionView(const string& caption, IBase* attached) {
    return new CaptionView(caption, attached);
}

RefPtr<View> createNoteView(const string& note) {
    return new NoteView(note);
}
