#pragma once
// The one-line bar at the bottom of editor, tool and main windows: a row of
// fields side by side, each a text or a progress bar, addressed by an id
// the owner chooses. The last field stretches to the right edge. A field
// whose text does not fit shows it as a tooltip, and a field may have a
// listener that a double click on it calls (with the WM_LBUTTONDBLCLK as a
// WindowMessageEvent).
//
//     RefPtr<StatusBar> status = createStatusBar(frame);
//     status->addTextField(1);
//     status->setText(1, "Connected");
//     status->addProgressField(2, 100);
//     status->setValue(2, 40);

#include "base/color.h"
#include "base/event.h"
#include "base/geometry.h"
#include "gui/windowowner.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class StatusBar : public WindowOwner {
public:
    // Each add first removes a field of that id, so the new one goes to the
    // end.
    void addTextField(int id);
    void addProgressField(int id, uint32_t maximum);
    void removeField(int id);
    void removeAll();
    // The bar's width in characters of the field unit ('W').
    int getWidthChars();
    // Each does nothing for an id no field has.
    void setText(int id, const string& text);
    void setValue(int id, uint32_t value);
    void setTextColor(int id, const Color& color);
    void setWidth(int id, uint32_t chars);
    void setDoubleClickHandler(int id, EventListener* handler);
    // Only when the field's handler is that one.
    void clearDoubleClickHandler(int id, EventListener* handler);

    size_t fieldCount() const { return fields.size(); }
    // The ids in display order (tests).
    vector<int> getFieldIds() const;

    // As wide as offered, one line of text plus 6 high.
    Point getPreferredSize(int maxWidth, int maxHeight) override;
    RefPtr<IWindow> createTooltip(Point point) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend RefPtr<StatusBar> createStatusBar(IBase* parent);
    StatusBar() {}

    struct Field {
        int id = 0;
        bool isProgress = false;
        string text;
        Color textColor;
        uint32_t maximum = 0;
        uint32_t value = 0;
        uint32_t widthChars = 6;
        RefPtr<EventListener> doubleClickHandler;
    };
    Field* find(int id);
    void addField(int id, bool isProgress, uint32_t maximum);
    void changed();
    int getUnit();
    vector<uint32_t> getWidths() const;
    void paint(HDC given);

    vector<Field> fields;
};

// A new bar in a child canvas window of the parent, shown. Its
// window takes double clicks: the double-click listeners need them.
RefPtr<StatusBar> createStatusBar(IBase* parent);
