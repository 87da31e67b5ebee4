#include "gui/win32.h"

#include "client/session/enumviews.h"

#include "common/choiceconvertors.h"
#include "gui/window.h"

RefPtr<InfoView> createEnumInfoView(const string& name, const uint32_t* value, IEnum* items) {
    return createInfoView(name, value, createSelectionConvertor(items), 0, 1);
}

RefPtr<EditComboView> createEnumNumberComboView(const string& name, uint32_t* value, IEnum* items, uint32_t base,
                                         uint32_t minimum, uint32_t maximum, bool sorted) {
    return new EditComboView(name, value, createEnumNumberConvertor(items, base, minimum, maximum), items,
                             EditComboArgs().sorted(sorted).numberMember());
}
