#include "gui/win32.h"

#include "client/framework/fontview.h"

#include "base/enum.h"
#include "base/fontrecord.h"
#include "base/functionlistener.h"
#include "base/membercallback.h"
#include "base/numberconvertors.h"
#include "base/subscriptionlist.h"
#include "client/framework/fontface.h"
#include "client/framework/fontmanager.h"
#include "client/framework/fontstyles.h"
#include "client/framework/textlayout.h"
#include "common/session.h"
#include "gui/buttonbar.h"
#include "gui/cairocanvas.h"
#include "gui/choiceview.h"
#include "gui/combobox.h"
#include "gui/dc.h"
#include "gui/panes.h"
#include "gui/resourcecache.h"
#include "gui/selfpainting.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

namespace {

const MapEntry sizePresets[] = {{8, "8"},   {9, "9"},   {10, "10"}, {11, "11"}, {12, "12"},
                                {14, "14"}, {16, "16"}, {18, "18"}, {20, "20"}, {24, "24"},
                                {28, "28"}, {36, "36"}, {48, "48"}, {72, "72"}, {0, nullptr}};

struct StyleItem {
    int id;
    int bitmap;
    const char* text;
};
const StyleItem styleItems[] = {{FontView::itemNormal, 2123, "Normal"},
                                {FontView::itemBold, 2124, "Bold"},
                                {FontView::itemItalic, 2125, "Italic"},
                                {FontView::itemBoldItalic, 2126, "Bold Italic"},
                                {FontView::itemFonts, 2014, "Fonts"}};

// The record as stored: exactly fontRecordSize bytes, a short one padded
// with zero bytes.
vector<unsigned char> wholeRecord(const vector<unsigned char>& given) {
    vector<unsigned char> record(given);
    record.resize(fontRecordSize, 0);
    return record;
}

} // namespace

FontSample::FontSample(IBase* parent, Session* session, FontManager* fonts)
    : session(session), fonts(fonts ? fonts : new FontManager()), record(fontRecordSize, 0), paints(0) {
    createCanvas(parent, true);
}

void FontSample::load(const void* value) {
    record = wholeRecord(*static_cast<const vector<unsigned char>*>(value));
    if (window)
        window->invalidate(false);
}

void FontSample::store(void* value) {
    *static_cast<vector<unsigned char>*>(value) = record;
}

Point FontSample::getPreferredSize(int maxWidth, int) {
    return Point(maxWidth > 150 ? maxWidth : 150, 50);
}

void FontSample::onPaint(HDC given) {
    paintClient(window, given, Color(COLOR_BTNFACE), [this](CairoCanvas& canvas, const Rect& client) {
        ++paints;
        cairo_t* cr = canvas.cairo();
        FontFace* face = fonts->getFaceFor(record.data());
        if (!face)
            return;
        LogicalFont font = readFontRecord(record);
        face->applyTo(cr, fontRecordHeight(font));
        static const char* const text = "Sample Text";
        Point box = measureMultilineText(cr, text);
        Point origin(client.left + (client.width() - box.x) / 2, client.top + (client.height() - box.y) / 2);
        setSourceColor(cr, Color(COLOR_BTNTEXT));
        drawMultilineTextCentered(cr, origin, box.x, text);
    });
}

FontView::FontView(const string& caption, vector<unsigned char>* member, Session* session,
                   const FontFieldServices& given)
    : session(session), services(given), caption(caption), stateId(0), member(member),
      faceId(BaseObject::noId), size(0), availableStyles(0), bold(false), italic(false), loading(false),
      subscriptions(createSubscriptionList()) {
    if (!services.fonts)
        services.fonts = new FontManager();
}

FontView::~FontView() {
    // The subscriptions go first: no event reaches a view half gone.
    subscriptions = nullptr;
}

bool FontView::isValid() {
    return !sizeView || sizeView->isValid();
}

void FontView::getError(string& title, string& text, bool focus) {
    if (sizeView && !sizeView->isValid())
        sizeView->getError(title, text, focus);
}

RefPtr<IBase> FontView::createLabel(IBase* parent) {
    return createViewLabel(parent, caption + ":");
}

RefPtr<IBase> FontView::createWidget(IBase* parent, IBase* labelObject) {
    label = getViewLabel(labelObject);
    stateId = label ? label->addState() : 0;
    pane = createBorderPane(parent);
    row = createFlowPane(pane, FlowPaneArgs().noStretch());
    pane->setTop(row);

    // The family box has no label of its own: a stored face that no family
    // has leaves it without a choice, which is no change by the user.
    faceView = createComboView(caption, &faceId, services.fonts->getFamilies(), ComboViewArgs().sortedByName());
    faceView->createWidget(row, nullptr);
    if (ComboBox* box = faceView->getComboBox())
        box->setSelectFirst(false);
    subscriptions->subscribe(faceView->getChangeEvent(), this, &FontView::onFaceChosen);

    // The size box marks the row's caption red while its text is no size.
    sizeView = createEditComboView(caption, &size, createNumberConvertor(10, 1, 1000), new ArrayEnum(sizePresets));
    sizeView->createWidget(row, labelObject);
    subscriptions->subscribe(sizeView->getChangeEvent(), this, &FontView::onSizeChanged);

    styleBar = createButtonBar(row);
    styleBar->setMargins(Rect(2, 0, 0, 0));
    for (const StyleItem& item : styleItems) {
        // A button whose bitmap is missing says its name.
        if (Icon* icon = getResourceCache()->getIcon(item.bitmap))
            styleBar->addIconItem(item.id, item.text, icon, nullptr);
        else
            styleBar->addItem(item.id, item.text, nullptr, nullptr, item.text);
        styleBar->setItemHeight(item.id, 21);
        int id = item.id;
        subscriptions->subscribe(styleBar->getClickEvent(id), new FunctionListener([this, id](IEvent*) {
                                     if (id == itemFonts)
                                         onFontsClicked();
                                     else
                                         onStyleClicked(id);
                                 }));
    }

    sample = createFontSample(pane, session, services.fonts);
    pane->setCenter(sample);
    // Disabled before the widgets existed: the boxes as often.
    loading = true;
    for (int32_t count = 0; count < enabling.unmatchedDisables(); ++count) {
        faceView->disable();
        sizeView->disable();
    }
    loading = false;
    return pane;
}

void FontView::setState(LabelState state) {
    if (label)
        label->setState(stateId, state);
}

void FontView::showWorkingFont() {
    vector<unsigned char> record = writeFontRecord(working);
    if (sample)
        sample->load(&record);
}

void FontView::load() {
    working = readFontRecord(wholeRecord(*member));
    showWorkingFont();
    faceId = BaseObject::noId;
    availableStyles = 0;
    IEnum* families = services.fonts->getFamilies();
    for (BaseObject* family = families->next(nullptr); family; family = families->next(family))
        if (families->getName(family) == working.face) {
            faceId = family->getId();
            availableStyles = static_cast<FontFamily*>(family)->styleMask;
            break;
        }
    size = fontRecordHeight(working);
    bold = fontRecordBold(working);
    italic = working.italic != 0;
    loading = true;
    updateStyles();
    if (faceView) {
        faceView->load();
        // No family has the stored name: the box shows no choice.
        if (faceId == BaseObject::noId && faceView->getComboBox())
            if (IWindow* box = faceView->getComboBox()->getWindow())
                SendMessageW(box->getHandle(), CB_SETCURSEL, WPARAM(-1), 0);
    }
    if (sizeView)
        sizeView->load();
    loading = false;
    setState(labelUnchanged);
}

void FontView::store() {
    *member = writeFontRecord(working);
    if (sizeView && sizeView->isValid())
        sizeView->store();
    setState(labelUnchanged);
}

bool FontView::isChanged() {
    return label && label->isChanged(stateId);
}

// The size box shares the caption and enables it along with itself.
void FontView::enable() {
    enabling.enable();
    // The boxes announce their enabling as a change: none by the user.
    loading = true;
    if (faceView)
        faceView->enable();
    if (sizeView)
        sizeView->enable();
    loading = false;
}

void FontView::disable() {
    enabling.disable();
    loading = true;
    if (faceView)
        faceView->disable();
    if (sizeView)
        sizeView->disable();
    loading = false;
}

void FontView::updateStyles() {
    FontStyleChoice choice = chooseFontStyle(availableStyles, bold, italic);
    if (styleBar)
        for (int item = itemNormal; item <= itemBoldItalic; ++item)
            styleBar->setItemEnabled(item, (choice.enabledButtons & (1u << (item - 1))) != 0);
    if (!choice.known)
        return;
    bold = choice.bold;
    italic = choice.italic;
    if (styleBar)
        for (int item = itemNormal; item <= itemBoldItalic; ++item)
            styleBar->setItemDown(item, item == choice.pressedButton);
    applyFontStyle(working, bold, italic);
    showWorkingFont();
}

void FontView::onFaceChosen(IEvent*) {
    if (loading || !faceView)
        return;
    uint32_t before = faceId;
    faceView->store();
    if (faceId == before)
        return;
    FontFamily* family = static_cast<FontFamily*>(services.fonts->getFamilies()->get(faceId));
    if (family) {
        // The record keeps 31 bytes of the name: the row holds what will be
        // stored.
        working.face = family->name;
        working = readFontRecord(writeFontRecord(working));
        availableStyles = family->styleMask;
    } else {
        availableStyles = 0;
    }
    updateStyles();
    showWorkingFont();
    setState(labelChanged);
}

void FontView::onSizeChanged(IEvent*) {
    if (loading || !sizeView)
        return;
    // A text that is no size leaves the font as it was; the size box marks
    // the caption red.
    if (!sizeView->isValid()) {
        setState(labelChanged);
        return;
    }
    sizeView->store();
    working.height = int32_t(size);
    showWorkingFont();
    setState(labelChanged);
}

void FontView::onStyleClicked(int item) {
    if (!enabling.isEnabled())
        return;
    bold = item == itemBold || item == itemBoldItalic;
    italic = item == itemItalic || item == itemBoldItalic;
    updateStyles();
    setState(labelChanged);
}

void FontView::onFontsClicked() {
    if (services.windows && services.windows->activate("fonts", 0, true))
        return;
    if (!services.openFontFiles)
        return;
    RefPtr<IBase> window = services.openFontFiles();
    if (window && services.windows)
        services.windows->addWindow(window, "fonts", 0, 0);
}

RefPtr<View> createFontField(const string& caption, vector<unsigned char>* member, Session* session,
                      const FontFieldServices& services) {
    member->resize(fontRecordSize, 0);
    return new FontView(caption, member, session, services);
}

RefPtr<FontSample> createFontSample(IBase* parent, Session* session, FontManager* fonts) {
    return new FontSample(parent, session, fonts);
}
