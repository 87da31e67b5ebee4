#pragma once
// A grouped bar chart of a live list of objects: the objects grouped by the
// text of one member, each series a u32 member summed per group and drawn
// as one bar of its colour in the group's column, the groups that fit
// shown largest first and the rest folded into "other". A value scale at
// the left, the series' legend at the right, an optional title under the
// bars. Labels that do not fit side by side go to two staggered rows, for
// good, so that a live chart does not flip between the two.

#include "base/subscription.h"
#include "client/framework/drawcontext.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class Convertor;
class FontManager;
class IEnum;
class Session;

class BarDrawer : public DrawContext {
public:
    BarDrawer(Session* session, FontManager* fonts);
    ~BarDrawer() override;

    void draw(cairo_t* cr, const Point& size) override;
    // Called when the objects change; fires the change event.
    virtual void changed();

    void setLabelSource(size_t labelOffset, Convertor* labelConvertor);
    // A series of the u32 member at the offset, in its colour (COLORREF).
    void addSeries(size_t valueOffset, const string& label, uint32_t color);
    void setObjects(IEnum* objects);
    void setTitle(const string& title);
    // The background (COLORREF); the system's button face unless set.
    void setBackground(uint32_t color) { background = color; }

    // The labels of the groups of the last drawing, in their order.
    const vector<string>& getDrawnGroups() const { return drawnGroups; }
    bool labelsStaggered() const { return staggered; }

private:
    struct Series {
        size_t valueOffset;
        string label;
        uint32_t color;
    };

    Session* session;
    RefPtr<FontManager> fonts;
    RefPtr<IEnum> objects;
    RefPtr<Subscription> objectsConnection;
    vector<Series> series;
    size_t labelOffset;
    RefPtr<Convertor> labelConvertor;
    string title;
    uint32_t background;
    int columnWidth;
    int scaleLabelWidth;
    bool staggered;
    vector<string> drawnGroups;
};
