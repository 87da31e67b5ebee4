// The toolkit's system headers first: the sockets' header must come before the C library's.
#include "gui/win32.h"

#include "client/framework/templatepopup.h"

#include "base/functionlistener.h"
#include "common/mirrorregistry.h"
#include "common/session.h"
#include "gui/interfacenumbers.h"
#include "gui/labels.h"
#include "gui/panes.h"
#include "gui/tooltip.h"

namespace {

// The popups' text wraps at the width of the toolkit's tooltips.
const int wrapWidth = tooltipWrapWidth;

}  // namespace

TemplatePopup::TemplatePopup(Session* session, IBase* owner, const string& templateText, uint32_t deviceId,
                             uint32_t linkId)
    : session(session),
      deviceId(deviceId),
      linkId(linkId),
      parts(splitTemplate(templateText)),
      variables(0),
      answers(0),
      roundLimit(defaultRoundTimeLimit),
      refreshWait(refreshDelay),
      rounds(0),
      expiredRounds(0),
      labelUpdates(0),
      stopped(false) {
    for (TemplatePart* part : parts)
        if (part->variable)
            ++variables;
    popup = createPopupWindow(owner, true);
    textLabel = createLabel(popup, string(), LabelArgs().wrapping());
    textLabel->setBackgroundColor(Color::fromValue(0xFFFFFF));
    popup->setCenter(textLabel);
    if (IWindow* window = queryInterface<IWindow>(popup)) {
        RefPtr<EventListener> listener = new FunctionListener([this](IEvent* event) { onWindowDestroyed(event); });
        destroySubscription = subscribe(window->getDestroyEvent(), listener);
    }
    sendRound();
}

TemplatePopup::~TemplatePopup() {
    stop();
    destroySubscription = nullptr;
    if (popup)
        if (IWindow* window = queryInterface<IWindow>(popup))
            window->destroy();
}

IBase* TemplatePopup::getIface(uint32_t number) {
    return popup ? popup->getIface(number) : nullptr;
}

void TemplatePopup::setBody(IBase* pane) {
    if (popup)
        popup->setBottom(pane);
}

void TemplatePopup::setRoundTimeLimit(uint32_t milliseconds) {
    roundLimit = milliseconds;
    if (roundTimer.pending())
        roundTimer.start(roundLimit, [this] { onRoundExpired(); });
}

void TemplatePopup::sendRound() {
    refreshTimer.stop();
    roundTimer.stop();
    answers = 0;
    if (stopped)
        return;
    ++rounds;
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    BaseObject* functionType = registry ? registry->findType("Function") : nullptr;
    for (TemplatePart* part : parts) {
        if (!part->variable)
            continue;
        part->pending = nullptr;
        if (!functionType)
            continue;
        Message request;
        request.setU32("sys-type", functionType->id);
        request.setU32("sys-cmd", commandEvaluate);
        request.setString("sys-name", part->name);
        request.setU32("deviceID", deviceId);
        request.setU32("linkID", linkId);
        RefPtr<TemplatePart> held = part;
        part->pending = session->request(request, [this, held](const Message& reply) { onAnswer(held, reply); });
    }
    // Without variables only the literal text is shown, once.
    compose();
    if (variables > 0 && !refreshTimer.pending())
        roundTimer.start(roundLimit, [this] { onRoundExpired(); });
}

void TemplatePopup::onAnswer(TemplatePart* part, const Message& reply) {
    RefPtr<TemplatePopup> hold = this;
    part->pending = nullptr;
    // An error reply has no name: the part keeps its value.
    part->shown = reply.getString("sys-name", part->shown);
    ++answers;
    compose();
}

void TemplatePopup::compose() {
    string composed;
    for (TemplatePart* part : parts)
        composed += part->shown;
    if (!(composed == text)) {
        text = composed;
        ++labelUpdates;
        textLabel->setText(text);
        if (IWindow* window = queryInterface<IWindow>(popup)) {
            Rect place = window->getRect();
            Point size = window->adjustRect(popup->getPreferredSize(wrapWidth, -1));
            window->setRect(nullptr, Rect(Point(place.left, place.top), size), SWP_NOACTIVATE);
            popup->layout();
        }
    }
    if (answers == variables && !refreshTimer.pending() && !stopped) {
        roundTimer.stop();
        refreshTimer.start(refreshWait, [this] { sendRound(); });
    }
}

void TemplatePopup::onRoundExpired() {
    RefPtr<TemplatePopup> hold = this;
    ++expiredRounds;
    // The parts still waiting keep their values; their late answers are
    // no longer wanted.
    for (TemplatePart* part : parts)
        part->pending = nullptr;
    sendRound();
}

void TemplatePopup::onWindowDestroyed(IEvent*) {
    stop();
}

void TemplatePopup::stop() {
    stopped = true;
    refreshTimer.stop();
    roundTimer.stop();
    for (TemplatePart* part : parts)
        part->pending = nullptr;
}
