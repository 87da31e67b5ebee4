#pragma once
// What the waterfall and density drawers share: the session's chart look,
// the colour scale with its legend down the left edge, the picture they
// keep between drawings, the labels of the vertical axis beside the
// legend, the frequency axis under the picture, and the source they follow.

#include "base/geometry.h"
#include "client/charts/colorscale.h"
#include "client/charts/rowimage.h"
#include "client/charts/ticklabels.h"
#include "client/framework/drawcontext.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

struct ChartLook;
class Dependee;
class EventListener;
class FontManager;
class IEvent;
class ScaledFont;
class Session;
class Subscription;

class SpectrumDrawer : public DrawContext {
public:
    // Called after every change of what the drawer shows; fires the change
    // event.
    virtual void changed();

    void setColorScale(const ColorScale& scale);
    const ColorScale& getColorScale() const { return colors; }
    RowImage* getPicture() const { return picture; }

protected:
    // `fonts` makes the chart font (a manager of the machine's fonts when
    // none is given).
    SpectrumDrawer(Session* session, FontManager* fonts);
    ~SpectrumDrawer() override;

    // Each change of the dependee (none for null) comes to onSourceChanged.
    void follow(Dependee* dependee);
    virtual void onSourceChanged(IEvent* event) = 0;
    // The picture is made anew at the next drawing.
    virtual void dropPicture() { picture = nullptr; }

    // The session's look with its font set on the context and the
    // background filled; the font, or null (and nothing drawn) without one.
    ScaledFont* beginDrawing(cairo_t* cr, const Point& size, ChartLook& look);
    // The colour legend in the unit, as high as the picture.
    bool drawLegend(cairo_t* cr, ScaledFont* font, const ChartLook& look, const string& unit, int height);
    // The vertical axis' labels, right-aligned left of the picture in a
    // column as wide as the widest label so far (labelWidth, which only
    // grows); each at the y the function answers.
    void drawSideLabels(cairo_t* cr, ScaledFont* font, const ChartLook& look, const TickLabels& labels,
                        int& labelWidth, double (*rowOf)(const TickLabels& axis, double value, int origin),
                        int origin);
    // The frequency labels under the picture, which starts right of the
    // legend and the side labels (sideLabelWidth wide); false when the
    // picture has no room or no labelling fits, else its left edge and
    // width.
    bool drawFrequencyAxis(cairo_t* cr, ScaledFont* font, const Point& size, int sideLabelWidth, double low,
                           double high, int& left, int& width);

    Session* session;
    RefPtr<FontManager> fonts;
    ColorScale colors;
    string frequencyUnit;
    string levelUnit;
    int legendLabelWidth;
    RefPtr<RowImage> picture;
    // The labels of the frequency axis, formatted and measured once a
    // scale.
    TickLabels frequencyLabels;

private:
    RefPtr<EventListener> sourceListener;
    RefPtr<Subscription> subscription;
    TickLabels legendLabels;
};
