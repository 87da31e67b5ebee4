#pragma once
// The small popups of map elements and tools whose text is a template with
// variables in square brackets ("Uptime: [uptime]"), evaluated by the
// server's functions for one device and link. The popup splits the
// template into literal parts and variables, asks the server for each
// variable's value, shows the composed text in a word-wrapped label on
// white, and asks again 10 seconds after the last answer of a round, for
// as long as it lives.
//
// A round whose answers do not all come within the round time limit (an
// answer lost, or no connection when it was sent) is given up: the parts
// still waiting keep their values and the next round is sent, so that one
// silent variable does not freeze the popup.

#include "base/event.h"
#include "base/timerslot.h"
#include "core/ibase.h"
#include "net/pendingreply.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class IEvent;
class PopupWindow;
class Session;
class TextLabel;

class TemplatePart : public RefCounted {
public:
    TemplatePart(bool variable, const string& text);

    bool variable;
    // A literal's text; a variable's last value (empty until it comes).
    string shown;
    // The variable's name, without the brackets.
    string name;
    // The request of the current round; releasing it cancels the answer.
    RefPtr<PendingReply> pending;
};

// The parts of a template in order: a literal before each "[", the text
// between "[" and the next "]" as a variable, the rest as a last literal.
// An unmatched "[" ends the scan (the rest is literal); empty literals are
// left out.
vector<RefPtr<TemplatePart>> splitTemplate(const string& templateText);

class TemplatePopup : public RefCounted {
public:
    // The server's command that evaluates one variable.
    enum : uint32_t { commandEvaluate = 0x10001 };
    static const uint32_t refreshDelay = 10000;
    static const uint32_t defaultRoundTimeLimit = 30000;

    // Builds the popup's window (hidden: the owner places and shows it)
    // and sends the first round.
    TemplatePopup(Session* session, IBase* owner, const string& templateText, uint32_t deviceId, uint32_t linkId);
    ~TemplatePopup() override;

    // Answers windowInterface with the popup's window.
    IBase* getIface(uint32_t number) override;
    // A further pane (a chart, say) below the text.
    void setBody(IBase* pane);

    // The time a round may take before it is given up (counted again from
    // now for the round under way), and the wait after a complete round
    // (from the next one); tests shorten them.
    void setRoundTimeLimit(uint32_t milliseconds);
    void setRefreshDelay(uint32_t milliseconds) { refreshWait = milliseconds; }

    const string& shownText() const { return text; }
    size_t variableCount() const { return variables; }
    // Rounds sent, rounds given up, and how often the label's text was set.
    unsigned roundCount() const { return rounds; }
    unsigned expiredRoundCount() const { return expiredRounds; }
    unsigned labelUpdateCount() const { return labelUpdates; }
    bool refreshPending() const { return refreshTimer.pending(); }
    TextLabel* label() const { return textLabel; }

private:
    void sendRound();
    void onAnswer(TemplatePart* part, const Message& reply);
    void compose();
    void onRoundExpired();
    void onWindowDestroyed(IEvent* event);
    void stop();

    RefPtr<Session> session;
    RefPtr<PopupWindow> popup;
    RefPtr<TextLabel> textLabel;
    TimerSlot refreshTimer;
    TimerSlot roundTimer;
    RefPtr<Subscription> destroySubscription;
    uint32_t deviceId;
    uint32_t linkId;
    string text;
    vector<RefPtr<TemplatePart>> parts;
    size_t variables;
    size_t answers;
    uint32_t roundLimit;
    uint32_t refreshWait;
    unsigned rounds;
    unsigned expiredRounds;
    unsigned labelUpdates;
    bool stopped;
};
