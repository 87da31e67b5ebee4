#pragma once
// A pie chart of a live list of objects: the objects grouped by the text of
// one member and a value member summed per group, the largest groups as
// slices and the rest as a grey slice "other", with a legend at the right
// and an optional title under the pie. Without a list, fixed slices show
// numbers the owner keeps.
//
// Slices are kept between drawings: a label keeps its colour while it is
// shown and gives it back when it goes, and the largest slice keeps the
// direction of its middle, so that a live pie does not spin or recolour.

#include "base/event.h"
#include "client/framework/drawcontext.h"
#include "core/map.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class Convertor;
class FontManager;
class IEnum;
class Session;

class PieDrawer : public DrawContext {
public:
    PieDrawer(Session* session, FontManager* fonts);
    ~PieDrawer() override;

    void draw(cairo_t* cr, const Point& size) override;
    // Called when the objects change; fires the change event.
    virtual void changed();

    // The members of the listed objects: a u32 value, and a label made text
    // by the convertor.
    void setSource(size_t valueOffset, size_t labelOffset, Convertor* labelConvertor);
    // Replaces the list and follows its changes (null: the fixed slices).
    void setObjects(IEnum* objects);
    void setTitle(const string& title);
    // The background (COLORREF); the system's button face unless set.
    void setBackground(uint32_t color) { background = color; }
    // A slice of the value behind the pointer (read at every drawing,
    // shown when not 0) in its own colour (COLORREF).
    void addFixedSlice(const uint32_t* value, const string& label, uint32_t color);

    struct Slice {
        string label;
        uint64_t value;
        // Into the colour table; -1 the grey of "other".
        int color;
        double middle;
    };
    // The slices of the last drawing, in label order.
    const map<string, Slice>& getSlices() const { return slices; }
    uint32_t colorOf(const Slice& slice) const;
    // How many slices a list shows besides "other".
    size_t getMaximumSlices() const { return maximumSlices; }

private:
    int getColor();
    void releaseColor(int index);
    void updateSlices();

    struct TableColor {
        uint32_t color;
        bool used;
    };
    struct FixedSlice {
        string label;
        const uint32_t* value;
        int color;
    };

    Session* session;
    RefPtr<FontManager> fonts;
    RefPtr<IEnum> objects;
    RefPtr<Subscription> objectsConnection;
    size_t valueOffset;
    size_t labelOffset;
    RefPtr<Convertor> labelConvertor;
    string title;
    uint32_t background;
    size_t maximumSlices;
    vector<TableColor> colors;
    size_t nextColor;
    map<string, Slice> slices;
    vector<FixedSlice> fixedSlices;
    int legendWidth;
};

// The colour of "other" slices and groups.
const uint32_t otherSliceColor = 0x808080;
