#include <doctest/doctest.h>

#include "base/convertor.h"
#include "base/typeregistry.h"
#include "common/clientcontext.h"
#include "common/devicetypes.h"
#include "common/objectfilter.h"
#include "core/refptr.h"

#include <stddef.h>

TEST_CASE("ClientContext: publishes itself, installs its filter caches and undoes both") {
    FilterCaches* before = getFilterCaches();
    {
        ClientContext context;
        CHECK(getClientContext() == &context);
        CHECK(context.isPublished());
        CHECK(getFilterCaches() == &context.filterCaches());
        // The types are registered from then on.
        CHECK(findTypeByName(string("Snmp Profile")) != nullptr);
    }
    CHECK(getClientContext() == nullptr);
    CHECK(getFilterCaches() == before);
}

TEST_CASE("ClientContext: a second context takes nothing over and registers nothing again") {
    ClientContext first;
    size_t types = typeToIface().size();
    {
        ClientContext second;
        CHECK_FALSE(second.isPublished());
        CHECK(getClientContext() == &first);
        CHECK(getFilterCaches() == &first.filterCaches());
        CHECK(typeToIface().size() == types);
    }
    CHECK(getClientContext() == &first);
    CHECK(getFilterCaches() == &first.filterCaches());
}

TEST_CASE("ClientContext: equal filters are shared through its caches") {
    ClientContext context;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    size_t offset = offsetof(SnmpProfile, port);
#pragma GCC diagnostic pop
    RefPtr<ObjectFilter> five = fieldEqualsFilter(offset, 5);
    CHECK(fieldEqualsFilter(offset, 5).get() == five.get());
    CHECK(fieldEqualsFilter(offset, 6).get() != five.get());

    RefPtr<ObjectFilter> six = fieldEqualsFilter(offset, 6);
    RefPtr<ObjectFilter> both = andFilter(five, six);
    CHECK(andFilter(five, six).get() == both.get());
    CHECK(andFilter(six, five).get() != both.get());
}

TEST_CASE("ClientContext: the default SNMP profile has the type's defaults and no id") {
    ClientContext context;
    SnmpProfile* profile = context.defaultSnmpProfile();
    REQUIRE(profile != nullptr);
    CHECK(profile->id == BaseObject::noId);
    CHECK(profile->name.empty());
    CHECK(profile->version == 0);
    CHECK(profile->community == string("kobalt"));
    CHECK(profile->port == 161);
    CHECK(profile->tryCount == 3);
    CHECK(profile->tryTimeout == 3000);

    // A new profile copied from it keeps the settings.
    SnmpProfile copy;
    copy = *profile;
    CHECK(copy.port == 161);
    CHECK(copy.community == string("kobalt"));
}

TEST_CASE("ClientContext: the maker-name convertor names what is not a MAC address \"unknown\"") {
    ClientContext context;
    REQUIRE(context.manufacturerConvertor() != nullptr);
    vector<unsigned char> notMac = {1, 2, 3};
    CHECK(context.manufacturerConvertor()->toString(&notMac) == string("unknown"));
}
