#pragma once
// Text fields and read-only info views of the client bound to one of the
// model's convertors: regular expressions, e-mail addresses, DNS names,
// escaped texts, SNMP time ticks, physical addresses, and the ages and dates
// that follow the server's clock and time zone. Each answers a new view
// bound to the member, of the type named.

#include "base/textconvertors.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class FieldView;
class InfoView;
class Session;

RefPtr<FieldView> createRegexFieldView(const string& caption, string* member);
RefPtr<FieldView> createEmailFieldView(const string& caption, string* member, const NameArgs& args = NameArgs());
RefPtr<FieldView> createDnsNameFieldView(const string& caption, string* member);
// The member holds raw bytes; the field shows them with escapes.
RefPtr<FieldView> createEscapedTextFieldView(const string& caption, string* member);

// Hundredths of a second.
RefPtr<InfoView> createTimeticksInfoView(const string& caption, const uint32_t* member);
RefPtr<InfoView> createPhysAddressInfoView(const string& caption, const vector<unsigned char>* member);

// Seconds since 1970 (UTC). The age is the distance to the server's clock
// (the local clock without a session) and is redrawn every second; the
// date is shown in the server's local time. The optional views show
// nothing for the unset time (4294967295 for the age, 0 for the date).
RefPtr<InfoView> createAgeInfoView(const string& caption, const uint32_t* member, Session* session);
RefPtr<InfoView> createOptionalAgeInfoView(const string& caption, const uint32_t* member, Session* session);
RefPtr<InfoView> createDateInfoView(const string& caption, const uint32_t* member, Session* session);
RefPtr<InfoView> createOptionalDateInfoView(const string& caption, const uint32_t* member, Session* session);
