#include "gui/win32.h"

#include "client/framework/notesflagscell.h"

#include "base/configview.h"
#include "base/convertor.h"
#include "base/enum.h"
#include "base/nulldependee.h"
#include "base/timeconvertors.h"
#include "client/session/noteindex.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "gui/celltext.h"
#include "gui/dc.h"
#include "gui/resourcecache.h"
#include "gui/rowflag.h"

namespace {

const int infoIcon = 2105;
const int infoWidth = 12;

// Made on first use and kept for the life of the process, like every flag.
RowFlag* infoFlag() {
    static RowFlag* flag = nullptr;
    if (!flag) {
        RefPtr<RowFlag> kept = createIconFlag(getResourceCache()->getIcon(infoIcon), infoWidth, "info");
        // Never released: kept for the life of the process.
        kept->retain();
        flag = kept;
    }
    return flag;
}

class NotesFlagsCell : public ICellRenderer {
public:
    NotesFlagsCell(AMirror* mirror, ObjectIndex* notes, ConfigView* config)
        : mirror(mirror),
          notes(notes),
          times(config ? createDateConvertor(config, false) : createPlainDateConvertor()) {
        if (notes && mirror)
            group = notes->getGroup(mirror);
    }

    int draw(DC* dc, BaseObject* object, int, const Rect& cell) override {
        vector<RowFlag*> flags;
        flagsOf(object, flags);
        return drawRowFlags(dc, flags, cell);
    }
    void print(cairo_t*, BaseObject*, int, const Rect&) override {}
    RefPtr<IWindow> createCellTooltip(IWindow*, DC*, BaseObject* object, const Point&, const Rect&) override {
        string text = tooltipOf(object);
        return text.empty() ? nullptr : createTextTooltip(text);
    }
    string getText(BaseObject* object) override {
        vector<RowFlag*> flags;
        flagsOf(object, flags);
        return describeRowFlags(flags);
    }
    string getTooltipText(BaseObject*) override { return string(); }
    bool less(BaseObject* first, BaseObject* second) override {
        vector<RowFlag*> a;
        vector<RowFlag*> b;
        flagsOf(first, a);
        flagsOf(second, b);
        return rowFlagsLess(a, b);
    }
    Dependee* getChangeEvent() override { return group ? group->changeEvent() : getNullDependee(); }
    uint32_t getMemberOffset() override { return 0; }

    // The descriptions, the info flag's being the notes; one a line.
    string tooltipOf(BaseObject* object) {
        vector<RowFlag*> flags;
        flagsOf(object, flags);
        string text;
        for (RowFlag* flag : flags) {
            string part = flag == infoFlag() ? notesText(object->getId()) : flag->getDescription();
            if (part.empty())
                continue;
            if (!text.empty())
                text += "\r\n";
            text += part;
        }
        return text;
    }

private:
    void flagsOf(BaseObject* object, vector<RowFlag*>& flags) {
        if (!object)
            return;
        if (mirror)
            mirror->enumeration()->getFlags(object, flags);
        if (notes && notes->hasNotes(object->getId()))
            flags.push_back(infoFlag());
    }
    string notesText(uint32_t objectId) {
        string text;
        for (Note* note : notes->getNotes(objectId)) {
            string time = times->toString(&note->timeAdded);
            if (!text.empty())
                text += "\r\n";
            text += time;
            text += " - ";
            text += note->name;
        }
        return text;
    }

    RefPtr<AMirror> mirror;
    RefPtr<ObjectIndex> notes;
    RefPtr<NoteGroup> group;
    RefPtr<Convertor> times;
};

}  // namespace

RefPtr<ICellRenderer> createNotesFlagsCell(AMirror* mirror, ObjectIndex* notes, ConfigView* config) {
    return new NotesFlagsCell(mirror, notes, config);
}
