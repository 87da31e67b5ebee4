#pragma once
// The font row of a map's, a chart's or a report's editor: a family of the
// font manager's list, a size and one of the styles the family offers
// (Normal, Bold, Italic, Bold Italic), with a sample drawn in the chosen
// font. The member is a stored font record (base/fontrecord.h), a byte
// vector that the field makes exactly fontRecordSize bytes long. Only the
// face name, the height, the weight and the italic byte are edited; the
// record's other bytes are kept as loaded.

#include "base/event.h"
#include "base/function.h"
#include "client/framework/fieldcanvas.h"
#include "client/framework/logicalfont.h"
#include "gui/enablecount.h"
#include "gui/view.h"
#include "gui/viewlabel.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class BorderPane;
class ButtonBar;
class ComboView;
class EditComboView;
class FlowPane;
class FontManager;
class Session;
class SubscriptionList;
class WindowSettings;

// What the font row uses of the session's windows. The font manager and
// the window tracker live with the shell; without a manager the row lists
// the families of a manager of the machine's fonts.
struct FontFieldServices {
    RefPtr<FontManager> fonts;
    // The tracker that holds the list window of the server's font files
    // under "fonts", and what makes that window (owned by the main window);
    // without them the "Fonts" button opens nothing.
    RefPtr<WindowSettings> windows;
    function<IBase*()> openFontFiles;
};

// "Sample Text" in the record's font, centred, over the button face.
class FontSample : public FieldCanvasControl {
public:
    FontSample(IBase* parent, Session* session, FontManager* fonts);

    void setEnabled(bool) override {}
    // The value is a vector<unsigned char> holding a font record; a short
    // one reads as padded with zero bytes.
    void load(const void* value) override;
    void store(void* value) override;

    const vector<unsigned char>& getRecord() const { return record; }
    // Paints done (tests).
    unsigned paintCount() const { return paints; }

protected:
    Point getPreferredSize(int maxWidth, int maxHeight) override;

private:
    void onPaint(HDC given) override;

    RefPtr<Session> session;
    RefPtr<FontManager> fonts;
    vector<unsigned char> record;
    unsigned paints;
};

class FontView : public Counted<View> {
public:
    enum : int { itemNormal = 1, itemBold = 2, itemItalic = 3, itemBoldItalic = 4, itemFonts = 5 };

    FontView(const string& caption, vector<unsigned char>* member, Session* session,
             const FontFieldServices& services);
    ~FontView() override;

    // True unless the typed size is not a number from 1 to 1000.
    bool isValid() override;
    // The size's error, when it has one.
    void getError(string& title, string& text, bool focus) override;
    RefPtr<IBase> createLabel(IBase* parent) override;
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override;
    void load() override;
    void store() override;
    bool isChanged() override;
    // Enabling nests; the family and size boxes follow it, the style
    // buttons ignore clicks while disabled.
    void enable() override;
    void disable() override;
    bool isEnabled() override { return enabling.isEnabled(); }

    // Tests: what the row holds and shows.
    const LogicalFont& getWorkingFont() const { return working; }
    uint32_t getFaceId() const { return faceId; }
    uint32_t getSize() const { return size; }
    ComboView* getFaceView() const { return faceView; }
    EditComboView* getSizeView() const { return sizeView; }
    ButtonBar* getStyleBar() const { return styleBar; }
    FontSample* getSample() const { return sample; }
    ViewLabel* getLabel() const { return label; }

private:
    void setState(LabelState state);
    void updateStyles();
    void onFaceChosen(IEvent* event);
    void onSizeChanged(IEvent* event);
    void onStyleClicked(int item);
    void onFontsClicked();
    void showWorkingFont();

    RefPtr<Session> session;
    FontFieldServices services;
    string caption;
    RefPtr<ViewLabel> label;
    unsigned stateId;
    EnableCount enabling;
    vector<unsigned char>* member;
    LogicalFont working;
    uint32_t faceId;
    uint32_t size;
    uint32_t availableStyles;
    bool bold;
    bool italic;
    bool loading;
    RefPtr<BorderPane> pane;
    RefPtr<FlowPane> row;
    RefPtr<ComboView> faceView;
    RefPtr<EditComboView> sizeView;
    RefPtr<ButtonBar> styleBar;
    RefPtr<FontSample> sample;
    RefPtr<SubscriptionList> subscriptions;
};

// A new view (count 0); the member is resized to fontRecordSize bytes here.
RefPtr<View> createFontField(const string& caption, vector<unsigned char>* member, Session* session,
                      const FontFieldServices& services = FontFieldServices());
// A new sample (count 0) in the parent.
RefPtr<FontSample> createFontSample(IBase* parent, Session* session, FontManager* fonts = nullptr);
