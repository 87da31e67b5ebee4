#include "client/framework/convertorviews.h"

#include "base/addressconvertors.h"
#include "base/configview.h"
#include "base/textconvertors.h"
#include "base/timeconvertors.h"
#include "client/framework/sessionconfig.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"
#include "core/refptr.h"

namespace {

// Width of the age and date boxes, in the info view's units.
const uint32_t timeWidth = 11;

RefPtr<FieldView> textField(const string& caption, string* member, const RefPtr<Convertor>& convertor) {
    return createFieldView(caption, member, convertor, 0, 1, false, nullptr);
}

RefPtr<Convertor> ageConvertor(Session* session) {
    RefPtr<ConfigView> config = createSessionConfigView(session);
    return createAgeConvertor(config);
}

RefPtr<Convertor> dateConvertor(Session* session) {
    RefPtr<ConfigView> config = createSessionConfigView(session);
    return createDateConvertor(config, false);
}

}  // namespace

RefPtr<FieldView> createRegexFieldView(const string& caption, string* member) {
    return textField(caption, member, createRegexConvertor());
}

RefPtr<FieldView> createEmailFieldView(const string& caption, string* member, const NameArgs& args) {
    return textField(caption, member, createEmailConvertor(args));
}

RefPtr<FieldView> createDnsNameFieldView(const string& caption, string* member) {
    return textField(caption, member, createDnsNameConvertor());
}

RefPtr<FieldView> createEscapedTextFieldView(const string& caption, string* member) {
    return textField(caption, member, createEscapedTextConvertor());
}

RefPtr<InfoView> createTimeticksInfoView(const string& caption, const uint32_t* member) {
    return createInfoView(caption, member, createTimeticksConvertor(), 0, 0);
}

RefPtr<InfoView> createPhysAddressInfoView(const string& caption, const vector<unsigned char>* member) {
    return createInfoView(caption, member, createPhysAddressConvertor(), 0, 0);
}

RefPtr<InfoView> createAgeInfoView(const string& caption, const uint32_t* member, Session* session) {
    return createInfoView(caption, member, ageConvertor(session), timeWidth, 0);
}

RefPtr<InfoView> createOptionalAgeInfoView(const string& caption, const uint32_t* member, Session* session) {
    return createOptionalInfoView(caption, member, ageConvertor(session));
}

RefPtr<InfoView> createDateInfoView(const string& caption, const uint32_t* member, Session* session) {
    return createInfoView(caption, member, dateConvertor(session), timeWidth, 0);
}

RefPtr<InfoView> createOptionalDateInfoView(const string& caption, const uint32_t* member, Session* session) {
    return createOptionalInfoView(caption, member, dateConvertor(session));
}
