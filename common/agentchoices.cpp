#include "common/agentchoices.h"

#include "base/enum.h"
#include "base/ipaddress.h"
#include "common/amirror.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/session.h"
#include "core/refptr.h"
#include "core/text.h"

namespace {

string folded(const string& text) {
    string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

// The mirror's agents, each named apart from the fixed entries and from
// each other.
class AgentNames : public ForwardingEnum {
public:
    AgentNames(IEnum* agents, const char* first, const char* second)
        : ForwardingEnum(agents), first(folded(first)), second(folded(second)) {}

    string getName(BaseObject* item) override {
        string name = ForwardingEnum::getName(item);
        if (!item || !readsLikeAnother(item, folded(name)))
            return name;
        return name + " (agent " + ipToString(static_cast<Agent*>(item)->address) + ")";
    }

private:
    bool readsLikeAnother(BaseObject* item, const string& name) {
        if (name == first || name == second)
            return true;
        for (BaseObject* other = inner->next(nullptr); other; other = inner->next(other))
            if (other != item && folded(inner->getName(other)) == name)
                return true;
        return false;
    }

    string first;
    string second;
};

}  // namespace

RefPtr<IEnum> createAgentChoiceEnum(Session* session, int32_t firstId, const char* first, int32_t secondId,
                             const char* second) {
    AMirror* agents = session ? getMirror<Agent>(session->registry()) : nullptr;
    RefPtr<IEnum> named = agents ? RefPtr<IEnum>(new AgentNames(agents->enumeration(), first, second))
                                 : RefPtr<IEnum>(getEmptyEnum());
    RefPtr<IEnum> withSecond = prependEnumItem(named, secondId, second);
    return prependEnumItem(withSecond, firstId, first);
}
