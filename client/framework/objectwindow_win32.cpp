#include "gui/win32.h"

#include "client/framework/objectwindow.h"

#include "base/assert.h"
#include "base/color.h"
#include "base/functionlistener.h"
#include "base/membercallback.h"
#include "base/object.h"
#include "base/subscriptionlist.h"
#include "client/framework/notespanel.h"
#include "client/framework/objectform.h"
#include "client/session/clientsession.h"
#include "client/session/confirmer.h"
#include "gui/buttonbar.h"
#include "gui/dialogkeys.h"
#include "gui/optview.h"
#include "gui/scrollpane.h"
#include "gui/statusbar.h"
#include "gui/topwindow.h"
#include "gui/viewlabel.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

ObjectWindow::ObjectWindow(IBase* owner, const ObjectWindowArgs& args)
    : confirmer(args.confirmer), opener(args.opener), subscriptions(createSubscriptionList()) {
    ObjectArray* objects = args.objects;
    edit = new ObjectEdit(args.mirror, args.confirmer, objects);
    edit->setListener([this](ObjectEdit::Change change, BaseObject* object) { onEditChange(change, object); });
    top = createTopWindow(owner, edit->getTitle(), nullptr, 0, 0, true, Point());
    subscriptions->subscribe(top->getWindow()->getDestroyEvent(), this, &ObjectWindow::onDestroyed);
    persistence = createPersistentDependence(this, this);
    if (args.tabs) {
        // Each page scrolls by itself.
        form = createObjectForm(top.get(), edit->getWorkingCopy(), true);
        form->onPageBuilt = [this] {
            markMixedRows();
            growToContent();
        };
        top->setCenter(form->getIface(windowInterface));
    } else {
        // A form taller than the screen scrolls.
        RefPtr<ScrollPane> scroller = createScrollPane(top.get());
        form = createObjectForm(scroller.get(), edit->getWorkingCopy(), false);
        scroller->setChild(form->getIface(windowInterface));
        top->setCenter(scroller.get());
    }
    buttons = createButtonBar(top.get(), ButtonBarArgs().vertical());
    buttons->setMargins(Rect(5, 4, 3, 3));
    top->setRight(buttons.get());
    bool single = !objects->isMultiple();
    buttons->addItem(buttonOk, "&Ok", nullptr, nullptr, "");
    buttons->addItem(buttonCancel, "&Cancel", nullptr, nullptr, "");
    buttons->addItem(buttonApply, "&Apply", nullptr, nullptr, "");
    buttons->addSpacer(buttonSpacer);
    // A new object has no notes until the server knows it.
    if (args.notesSession && single && !edit->isNew()) {
        notesSession = args.notesSession;
        buttons->addItem(buttonNotes, "No&tes", nullptr, nullptr, "");
    }
    if (single && opener)
        buttons->addItem(buttonCopy, "Cop&y", nullptr, nullptr, "");
    if (args.remove)
        buttons->addItem(buttonRemove, "Re&move", nullptr, nullptr, "");
    RefPtr<EventListener> clicks = listenerOf(this, &ObjectWindow::onButton);
    for (int id :
         {int(buttonOk), int(buttonCancel), int(buttonApply), int(buttonNotes), int(buttonCopy), int(buttonRemove)})
        subscriptions->subscribe(buttons->getClickEvent(id), clicks);
    buttons->setDefaultId(buttonOk);
    status = createStatusBar(top.get());
    status->addTextField(0);
    top->setBottom(status.get());
    removalListener = listenerOf(this, &ObjectWindow::onRemoved);
    if (single) {
        // Each change of a row re-reads the errors, so Ok and Apply follow
        // a fixed value before the next click; the poll catches checks
        // that span rows.
        subscriptions->subscribe(getLabelChangeEvent(), this, &ObjectWindow::onLabelChange);
        schedulePoll();
    }
}

ObjectWindow::~ObjectWindow() {
    tearDown();
}

IBase* ObjectWindow::getIface(uint32_t number) {
    return top ? top->getIface(number) : nullptr;
}

void ObjectWindow::addMemberView(const RefPtr<View>& view, size_t memberOffset, const char* note) {
    form->addView(view, note);
    memberRows.push_back(MemberRow{RefPtr<View>(view), memberOffset});
}

void ObjectWindow::addMemberViews(std::initializer_list<MemberViewRow> rows) {
    for (const MemberViewRow& row : rows)
        addMemberView(row.view.get(), row.offset, row.note);
}

void ObjectWindow::addMemberOffset(View* view, size_t memberOffset) {
    memberRows.push_back(MemberRow{RefPtr<View>(view), memberOffset});
}

View* ObjectWindow::addOptionalMemberView(bool* flag, size_t flagOffset, const RefPtr<View>& view,
                                          std::initializer_list<size_t> valueOffsets, const char* note) {
    RefPtr<View> held(view);
    View* row = form->addOptionalView(flag, view, note);
    addMemberOffset(row, flagOffset);
    for (size_t offset : valueOffsets)
        addMemberOffset(row, offset);
    return row;
}

void ObjectWindow::setReadOnly() {
    readOnly = true;
    buttons->setItemEnabled(buttonApply, false);
}

void ObjectWindow::load() {
    form->load();
    markMixedRows();
    IWindow* window = top->getWindow();
    if (window) {
        Point size = top->getPreferredSize(-1, -1);
        window->setRect(nullptr, Rect(80, 80, 80 + size.x, 80 + size.y), 0);
        window->show(true);
        // Every caption and button its Alt letter, as the keyboard reaches
        // them; a tab's page gets its own as it shows.
        giveMnemonics(window);
    }
}

View* ObjectWindow::memberView(size_t memberOffset) const {
    for (const MemberRow& row : memberRows)
        if (row.offset == memberOffset)
            return row.view.get();
    return nullptr;
}

void ObjectWindow::markMixedRows() {
    if (!edit->getObjects()->isMultiple())
        return;
    // A view may write several members: mixed when any of them differs.
    for (size_t at = 0; at < memberRows.size(); ++at) {
        View* view = memberRows[at].view.get();
        bool seen = false;
        for (size_t before = 0; before < at && !seen; ++before)
            seen = memberRows[before].view.get() == view;
        if (seen)
            continue;
        bool mixed = false;
        for (size_t row = at; row < memberRows.size() && !mixed; ++row)
            mixed = memberRows[row].view.get() == view && edit->differs(memberRows[row].offset);
        form->setMixed(view, mixed);
    }
}

void ObjectWindow::growToContent() {
    IWindow* window = top ? top->getWindow() : nullptr;
    if (!window || !window->isVisible())
        return;
    Point wanted = top->getPreferredSize(-1, -1);
    Rect now = window->getRect();
    if (wanted.x <= now.width() && wanted.y <= now.height())
        return;
    int width = wanted.x > now.width() ? wanted.x : now.width();
    int height = wanted.y > now.height() ? wanted.y : now.height();
    window->setRect(nullptr, Rect(now.left, now.top, now.left + width, now.top + height), 0);
    window->fitToWorkArea();
}

void ObjectWindow::setTracker(WindowSettings* windows) {
    tracker = windows;
}

void ObjectWindow::schedulePoll() {
    poll.start(250, [this] {
        pollErrors();
        schedulePoll();
    });
}

void ObjectWindow::onLabelChange(LabelChangeEvent* event) {
    IWindow* own = top && !tornDown ? top->getWindow() : nullptr;
    if (!own)
        return;
    // Only rows of this window's form; a caption that is no window counts.
    IWindow* caption = queryInterface<IWindow>(event->label->getCaptionObject());
    if (!caption || IsChild(own->getHandle(), caption->getHandle()))
        pollErrors();
}

void ObjectWindow::pollErrors() {
    if (tornDown)
        return;
    string errors = form->getErrorText();
    if (errors == lastError)
        return;
    lastError = errors;
    setStatus(errors, true);
    buttons->setItemEnabled(buttonOk, errors.empty());
    buttons->setItemEnabled(buttonApply, errors.empty() && !readOnly);
}

void ObjectWindow::setStatus(const string& text, bool error) {
    statusText = text;
    status->setTextColor(0, error ? Color::fromRgb(255, 0, 0) : Color::fromRgb(0, 0, 0));
    status->setText(0, text);
}

void ObjectWindow::setButtons(bool enabled) {
    buttons->setItemEnabled(buttonOk, enabled);
    buttons->setItemEnabled(buttonCancel, enabled);
    buttons->setItemEnabled(buttonApply, enabled && !readOnly);
}

void ObjectWindow::onButton(ButtonBarClick* event) {
    switch (event->getId()) {
    case buttonOk:
        ok();
        break;
    case buttonCancel:
        cancel();
        break;
    case buttonApply:
        apply();
        break;
    case buttonNotes:
        openNotes();
        break;
    case buttonCopy:
        copyObject();
        break;
    case buttonRemove:
        removeObjects();
        break;
    default:
        break;
    }
}

void ObjectWindow::ok() {
    send(true);
}

void ObjectWindow::apply() {
    send(false);
}

void ObjectWindow::send(bool closeAfter) {
    if (tornDown)
        return;
    RefPtr<ObjectWindow> self(this);
    // Nothing of a shown-only object is the user's to send.
    if (readOnly) {
        if (closeAfter)
            close();
        return;
    }
    beforeStore();
    set<size_t> touched;
    bool known = true;
    if (edit->getObjects()->isMultiple()) {
        // The rows the user changed, by member, before the store clears
        // them; a changed row of an unknown member makes the edit compare
        // values instead.
        vector<View*> changed;
        form->getChangedViews(changed);
        // The rows the user changed must be valid, as they go to every
        // object; the others show shared or default values and are left
        // alone.
        for (View* view : changed) {
            if (view->isEnabled() && !view->isValid()) {
                string title;
                string text;
                view->getError(title, text, true);
                setStatus(text, true);
                return;
            }
        }
        for (View* view : changed) {
            bool found = false;
            for (MemberRow& row : memberRows) {
                if (row.view.get() == view) {
                    touched.insert(row.offset);
                    found = true;
                }
            }
            known = known && found;
        }
        form->store();
    } else if (!form->apply(true)) {
        // Refused: the row shows (apply), and the status says which.
        lastError = form->getErrorText();
        setStatus(lastError, true);
        return;
    }
    beforeSend();
    setButtons(false);
    top->getWindow()->setText(edit->getTitle());
    edit->send(known && edit->getObjects()->isMultiple() ? &touched : nullptr,
               [self, closeAfter](const Message& reply) { self->onReply(reply, closeAfter); });
}

void ObjectWindow::onReply(const Message& reply, bool closeAfter) {
    if (tornDown)
        return;
    if (reply.hasError()) {
        setStatus(reply.getError(), true);
        setButtons(true);
        return;
    }
    if (closeAfter) {
        close();
        return;
    }
    setStatus(string(), false);
    top->getWindow()->setText(edit->getTitle());
    setButtons(true);
    if (tracker)
        tracker->setKey(this, edit->getKey());
}

void ObjectWindow::cancel() {
    close();
}

void ObjectWindow::removeObjects() {
    edit->remove(removalListener.get(), top.get());
}

void ObjectWindow::onRemoved(CommitEvent* event) {
    if (event->wasSent())
        close();
}

void ObjectWindow::copyObject() {
    if (!opener)
        return;
    RefPtr<BaseObject> copy = edit->makeCopy();
    opener(edit->getMirror(), copy.get(), top.get());
}

void ObjectWindow::openNotes() {
    if (tornDown || !notesSession)
        return;
    BaseObject* object = edit->getObjects()->at(0);
    if (object->getId() == BaseObject::noId)
        return;
    openNotesWindow(notesSession->windowSettings(), top.get(), notesSession, object);
}

void ObjectWindow::loadState(const Message& state) {
    if (IPersistent* persistent = form ? getPersistent(form.get()) : nullptr)
        persistent->loadState(state);
}

void ObjectWindow::saveState(Message& state) {
    if (IPersistent* persistent = form ? getPersistent(form.get()) : nullptr)
        persistent->saveState(state);
}

void ObjectWindow::onEditChange(ObjectEdit::Change change, BaseObject* object) {
    RefPtr<ObjectWindow> self(this);
    if (change == ObjectEdit::Change::ended) {
        close();
        return;
    }
    form->refresh();
    markMixedRows();
    top->getWindow()->setText(edit->getTitle());
    if (change == ObjectEdit::Change::refilled)
        objectChanged(object);
}

void ObjectWindow::onDestroyed(IEvent*) {
    RefPtr<ObjectWindow> self(this);
    closing = true;
    tearDown();
}

void ObjectWindow::tearDown() {
    if (tornDown)
        return;
    tornDown = true;
    poll.stop();
    if (form)
        form->onPageBuilt = function<void()>();
    // The editor's close detaches the removal's listener from its batch.
    if (edit)
        edit->close();
}

void ObjectWindow::close() {
    RefPtr<ObjectWindow> self(this);
    tearDown();
    if (closing)
        return;
    closing = true;
    if (top && top->getWindow())
        top->getWindow()->destroy();
}
