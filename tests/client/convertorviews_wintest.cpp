// Text fields and info views bound to the client's convertors, on the
// display: what each shows of its member, which typed texts turn the caption
// red, what is stored; the age redrawn as the clock moves.

#include "gui/win32.h"

#include "../common/sessionharness.h"

#include "base/clock.h"
#include "client/framework/convertorviews.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"

#include "gui/viewform.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>

namespace {

const Color blue = Color::fromRgb(0, 0, 255);
const Color red = Color::fromRgb(255, 0, 0);

class Members : public RefCounted {
public:
    string pattern = "\\d+\t";
    string mail = "old@example.com";
    string host = "example.com";
    string escaped = "A\n";
    uint32_t ticks = 12345656;
    vector<unsigned char> phys = {0x00, 0x0C, 0x29};
    uint32_t seen = 1231149600;  // Jan 5 2009, 10:00:00 UTC
    uint32_t noDate = 0;
    uint32_t noAge = 0xFFFFFFFFu;
    uint32_t ago = 0;
};

// Up to the first NUL, as a C string reads.
std::string textToNul(const string& value) {
    return std::string(value.c_str());
}

// A server one hour ahead of UTC whose clock stands two hours after 10:00
// UTC on Jan 5 2009 (the object must come before the login's own).
std::string aheadServer() {
    return "{\"plugins\": [\"sessionserver.py\"], \"connections\": 1, \"handlers\": ["
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"config\", \"currentSeconds\": 1231156800, \"currentMSeconds\": 0,"
           " \"timeZoneHistory\": {\"u32s\": [0, 3600]}}]}}]}," +
           loginHandlers() + "]}";
}

}  // namespace

TEST_CASE("Convertor-bound text fields: shown text, invalid typing in red, what is stored") {
    struct Case {
        const char* factory;
        std::function<RefPtr<FieldView>(Members&)> make;
        const char* loaded;
        const char16_t* invalid;
        const char16_t* typed;
        std::function<string(Members&)> member;
        const char* stored;
        const char* describe;
    };
    const Case cases[] = {
        {"createRegexFieldView", [](Members& m) { return createRegexFieldView("Match", &m.pattern); },
         "\\\\d+\\t", u"(a", u"^sw[0-9]+\\t$", [](Members& m) { return m.pattern; }, "^sw[0-9]+\t$",
         "regular expression"},
        {"createEmailFieldView", [](Members& m) { return createEmailFieldView("Mail", &m.mail); }, "old@example.com",
         u"ops@", u"noc@example.net", [](Members& m) { return m.mail; }, "noc@example.net", "email address"},
        {"createDnsNameFieldView", [](Members& m) { return createDnsNameFieldView("Host", &m.host); }, "example.com",
         u"example..com", u"noc.example.net", [](Members& m) { return m.host; }, "noc.example.net", "dns name"},
        {"createEscapedTextFieldView", [](Members& m) { return createEscapedTextFieldView("Send", &m.escaped); },
         "A\\n", u"\\z", u"\\x42\\r\\n", [](Members& m) { return m.escaped; }, "B\r\n", "escape sequence string"},
    };
    GuiTestSession session;
    for (const Case& c : cases) {
        std::string factory = c.factory;
        CAPTURE(factory);
        RefPtr<Members> members = new Members;
        ViewForm form("Convertor fields", members);
        RefPtr<FieldView> view = c.make(*members);
        form.add(view);
        IBase* label = form.labels.back();
        form.show();
        CHECK(textToNul(view->getConvertor()->describe()) == c.describe);
        IWindow* edit = windowOfObject(view->getEdit());
        REQUIRE(edit);
        CHECK(textToNul(edit->getText()) == c.loaded);
        CHECK_FALSE(view->isChanged());

        typeInto(edit, c.invalid);
        CHECK(ViewForm::captionColor(label) == red);
        CHECK_FALSE(view->isValid());
        typeInto(edit, c.typed);
        CHECK(ViewForm::captionColor(label) == blue);
        CHECK(view->isValid());
        form.group->store();
        CHECK(textToNul(c.member(*members)) == c.stored);
        CHECK_FALSE(view->isChanged());
    }
}

TEST_CASE("Convertor-bound info views: shown text, nothing for an unset optional value, never changed") {
    struct Case {
        const char* factory;
        std::function<RefPtr<InfoView>(Members&)> make;
        const char* shown;
    };
    // No session: the date is UTC, the age against the local clock.
    const Case cases[] = {
        {"createTimeticksInfoView", [](Members& m) { return createTimeticksInfoView("Up time", &m.ticks); },
         "1d 10:17:36.56"},
        {"createPhysAddressInfoView", [](Members& m) { return createPhysAddressInfoView("Address", &m.phys); },
         "00:0C:29"},
        {"createDateInfoView", [](Members& m) { return createDateInfoView("Seen", &m.seen, nullptr); },
         "Jan/05/2009 10:00:00"},
        {"createOptionalDateInfoView (set)",
         [](Members& m) { return createOptionalDateInfoView("Seen", &m.seen, nullptr); }, "Jan/05/2009 10:00:00"},
        {"createOptionalDateInfoView (unset)",
         [](Members& m) { return createOptionalDateInfoView("Seen", &m.noDate, nullptr); }, ""},
        {"createOptionalAgeInfoView (unset)",
         [](Members& m) { return createOptionalAgeInfoView("Age", &m.noAge, nullptr); }, ""},
        {"createAgeInfoView (unset)", [](Members& m) { return createAgeInfoView("Age", &m.noAge, nullptr); }, ""},
    };
    GuiTestSession session;
    for (const Case& c : cases) {
        std::string factory = c.factory;
        CAPTURE(factory);
        RefPtr<Members> members = new Members;
        ViewForm form("Convertor info", members);
        RefPtr<InfoView> view = c.make(*members);
        form.add(view);
        form.show();
        CHECK(textToNul(view->getShownText()) == c.shown);
        CHECK_FALSE(view->isChanged());
        CHECK_FALSE(view->isEnabled());
    }
}

TEST_CASE("Age info views show the distance to now and are redrawn as the clock moves") {
    GuiTestSession session;
    RefPtr<Members> members = new Members;
    members->ago = getCurrentTime() - 3725;
    ViewForm form("Age", members);
    RefPtr<InfoView> age = createAgeInfoView("Age", &members->ago, nullptr);
    form.add(age);
    RefPtr<InfoView> optional = createOptionalAgeInfoView("Since", &members->ago, nullptr);
    form.add(optional);
    form.show();
    std::string first = textToNul(age->getShownText());
    CHECK((first == "01:02:05" || first == "01:02:06"));
    CHECK(textToNul(optional->getShownText()).rfind("01:02:", 0) == 0);
    // The member does not change: only the convertor's tick redraws.
    CHECK(pumpUntil([&] { return textToNul(age->getShownText()) != first; }, 3000));
    CHECK(textToNul(age->getShownText()).rfind("01:02:", 0) == 0);
}

TEST_CASE("Date and age info views follow the session's server: its clock and its time zone") {
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(aheadServer());
    RefPtr<Session> session = connectSession(harness, server.port);
    RefPtr<Members> members = new Members;
    uint32_t lastYear = 1199527200;  // Jan 5 2008, 10:00:00 UTC
    ViewForm form("Server times", members);
    RefPtr<InfoView> today = createDateInfoView("Seen", &members->seen, session);
    form.add(today);
    RefPtr<InfoView> earlier = createOptionalDateInfoView("First seen", &lastYear, session);
    form.add(earlier);
    RefPtr<InfoView> age = createAgeInfoView("Age", &members->seen, session);
    form.add(age);
    form.show();
    // The server's day: only the server-local time of day.
    CHECK(textToNul(today->getShownText()) == "11:00:00");
    CHECK(textToNul(earlier->getShownText()) == "Jan/05/2008 11:00:00");
    // Two hours by the server's clock, whatever the local clock says.
    std::string shown = textToNul(age->getShownText());
    CHECK(shown.rfind("02:00:0", 0) == 0);
}
