#include "gui/win32.h"

#include "client/views/storagesettings.h"

#include "base/timeconvertors.h"
#include "base/timetext.h"
#include "client/framework/captionview.h"
#include "client/framework/objectform.h"
#include "client/session/clientsession.h"
#include "common/config.h"
#include "common/quantityconvertors.h"
#include "gui/editcontrol.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"
#include "gui/optionalfieldview.h"

namespace {

const char* const keepCaptions[4] = {"Raw Value Keep Time", "10 Min Value Keep Time", "2 Hour Value Keep Time",
                                     "1 Day Value Keep Time"};
// The shortest keep time of each level: one record of it.
const uint32_t keepMinimums[4] = {1, 600, 7200, 86400};

FieldView* fieldOf(View* view, bool optional) {
    if (!view)
        return nullptr;
    return optional ? static_cast<OptionalFieldView*>(view)->getInner() : static_cast<FieldView*>(view);
}

}  // namespace

StorageSettings::StorageSettings(ClientSession* session, ObjectForm* form, uint32_t* keepTimes[4], bool useDefaults)
    : session(session), useDefaults(useDefaults) {
    form->addView(createNoteView("Settings that control how much detail is stored for how long time"));
    for (int level = 0; level < 4; ++level) {
        // Unset is 0, the server's default. Without defaults 0 is a value
        // of its own (nothing kept at that level): a stored 0 must not make
        // the form refuse every other change.
        RefPtr<Convertor> interval = useDefaults
                                         ? createTimeIntervalConvertor(keepMinimums[level], 0xFFFFFFFFu, 1)
                                         : createZeroOrTimeIntervalConvertor(keepMinimums[level], 0xFFFFFFFFu, 1);
        if (useDefaults)
            keepViews[level] = new OptionalFieldView(keepCaptions[level], keepTimes[level], interval.get(), 14);
        else
            keepViews[level] = createFieldView(keepCaptions[level], keepTimes[level], interval.get(), 14, 1, false,
                                               nullptr);
        form->addView(keepViews[level].get());
        FieldView* field = fieldOf(keepViews[level].get(), useDefaults);
        if (ITextControl* edit = field ? field->getEdit() : nullptr)
            subscriptions.push_back(subscribe(edit->getChangeEvent(), this, &StorageSettings::onField));
    }
    RefPtr<Convertor> bytes = createBytesConvertor();
    sizeView = createInfoView("Approximate Storage Size", &size, bytes.get(), 14, 1);
    form->addView(sizeView.get());
    update();
}

StorageSettings::~StorageSettings() {
    subscriptions.clear();
}

View* StorageSettings::sizeRow() const {
    return sizeView.get();
}

uint32_t StorageSettings::shownKeepTime(int level) const {
    FieldView* field = fieldOf(keepViews[level].get(), useDefaults);
    ITextControl* edit = field ? field->getEdit() : nullptr;
    uint32_t seconds = 0;
    if (!edit || !parseTimeInterval(edit->getTrimmedText(), 1, seconds))
        return 0;
    return seconds;
}

void StorageSettings::update() {
    KeepTimes kept;
    for (int level = 0; level < 4; ++level)
        kept.level[level] = shownKeepTime(level);
    Config* config = session ? session->getConfig() : nullptr;
    Config fallback;
    const Config& values = config ? *config : fallback;
    const KeepTimes defaults = {{values.chartValueKeepTimeRaw, values.chartValueKeepTime10min,
                                 values.chartValueKeepTime2hour, values.chartValueKeepTime1day}};
    uint32_t estimate = storageBytes(kept, defaults, useDefaults);
    if (estimate == size)
        return;
    size = estimate;
    if (sizeView)
        sizeView->load();
}

void StorageSettings::onField(IEvent*) {
    update();
}
