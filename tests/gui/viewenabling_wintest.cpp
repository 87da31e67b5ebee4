// Nested enabling across the view kinds: every disable needs its own
// enable, the widget and the caption follow the count, and a disabled view
// takes no part in validation.

#include "gui/win32.h"

#include "base/enum.h"
#include "base/listaccessor.h"
#include "base/numberconvertors.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/multiview.h"
#include "gui/optview.h"
#include "gui/window.h"

#include "viewform.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>

namespace {

class ViewEnablingMembers : public RefCounted {
public:
    uint32_t port = 0;
    bool poll = true;
    uint32_t kind = 1;
    vector<uint32_t> ports = {80};
    bool specified = true;
    uint32_t timeout = 30;
};

struct Kind {
    const char* name;
    std::function<RefPtr<View>(ViewEnablingMembers&)> make;
    // The window that is disabled with the view.
    std::function<IWindow*(View*, IBase* widget)> window;
};

} // namespace

TEST_CASE("Nested enabling: disable twice and enable once leaves the view disabled, in every kind") {
    static const char* const kinds[] = {"Router", "Switch", nullptr};
    const Kind cases[] = {
        {"FieldView", [](ViewEnablingMembers& m) { return createNumberFieldView("Port", &m.port, 10, 1, 65535); },
         [](View* view, IBase*) { return windowOfObject(view->getIface(textControlInterface)); }},
        {"CheckView", [](ViewEnablingMembers& m) { return createCheckView("Poll", &m.poll); },
         [](View*, IBase* widget) { return windowOfObject(widget); }},
        {"ComboView", [](ViewEnablingMembers& m) { return createComboView("Type", &m.kind, getEnum(kinds)); },
         [](View*, IBase* widget) { return windowOfObject(widget); }},
        {"MultiView",
         [](ViewEnablingMembers& m) {
             RefPtr<ListAccessor> accessor = createU32ListAccessor();
             return createMultiTextView("Ports", &m.ports, accessor, createNumberConvertor(10, 1, 65535, 0), 1, 3);
         },
         [](View* view, IBase*) { return static_cast<MultiView*>(view)->getRowButton(0)->getWindow(); }},
        {"OptView",
         [](ViewEnablingMembers& m) {
             return createOptView(&m.specified, "Timeout", createNumberFieldView("Timeout", &m.timeout, 10, 1, 60), "");
         },
         [](View* view, IBase*) { return static_cast<OptView*>(view)->getUnspecifyButton()->getWindow(); }},
    };
    GuiTestSession session;
    for (const Kind& kind : cases) {
        std::string name = kind.name;
        CAPTURE(name);
        RefPtr<ViewEnablingMembers> members = new ViewEnablingMembers;
        ViewForm form("Enabling", members);
        RefPtr<View> view = kind.make(*members);
        IBase* widget = form.add(view);
        form.show();
        IWindow* window = kind.window(view, widget);
        REQUIRE(window);
        CHECK(view->isEnabled());
        CHECK(window->isEnabled());
        view->disable();
        view->disable();
        view->enable();
        CHECK_FALSE(view->isEnabled());
        CHECK_FALSE(window->isEnabled());
        // The field holds 0, below its range: while disabled it does not count.
        string title;
        string text;
        CHECK(form.group->validate(title, text, false));
        view->enable();
        CHECK(view->isEnabled());
        CHECK(window->isEnabled());
        if (IBase* label = form.labels.back())
            CHECK(ViewForm::captionColor(label) != Color(COLOR_GRAYTEXT));
    }
}
