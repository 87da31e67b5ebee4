#include "gui/win32.h"

#include "client/framework/clientcells.h"

#include "base/addressconvertors.h"
#include "base/enum.h"
#include "base/listaccessor.h"
#include "base/listconvertor.h"
#include "client/framework/devicelookup.h"
#include "common/session.h"
#include "gui/cellfactories.h"
#include "gui/celltext.h"
#include "base/nulldependee.h"
#include "gui/dc.h"
#include "core/refptr.h"

#include <string.h>

namespace {

class StatusIconColumn : public ICellRenderer {
public:
    explicit StatusIconColumn(IEnum* objects) : objects(objects) {}

    int draw(DC* dc, BaseObject* object, int, const Rect& cell) override {
        Icon* icon = objects->getIcon(object);
        if (!icon || cell.width() < 16)
            return 0;
        dc->drawSmallIcon(cell.left, cell.top, icon);
        return 16;
    }
    void print(cairo_t*, BaseObject*, int, const Rect&) override {}
    RefPtr<IWindow> createCellTooltip(IWindow*, DC*, BaseObject*, const Point&, const Rect&) override {
        return nullptr;
    }
    string getText(BaseObject*) override { return string(); }
    string getTooltipText(BaseObject*) override { return string(); }
    bool less(BaseObject* first, BaseObject* second) override {
        return objects->getTextColor(first).rgbValue() < objects->getTextColor(second).rgbValue();
    }
    Dependee* getChangeEvent() override { return getNullDependee(); }
    uint32_t getMemberOffset() override { return 0; }

private:
    RefPtr<IEnum> objects;
};

}  // namespace

RefPtr<ICellRenderer> createStatusIconColumn(IEnum* objects) {
    return new StatusIconColumn(objects);
}

RefPtr<ICellRenderer> createIpAddressCell(uint32_t offset, Session* session) {
    RefPtr<Session> held(session);
    RefPtr<Convertor> display = createIpAddressConvertor(true);
    auto tooltip = [held](IWindow*, const void* member) -> RefPtr<IWindow> {
        uint32_t address = 0;
        memcpy(&address, member, sizeof address);
        string text = address ? describeAddressDevices(held.get(), address) : string();
        return text.empty() ? nullptr : createTextTooltip(text);
    };
    return createOptionalCell(offset, display.get(), MemberCellArgs().tooltipCallback(tooltip));
}

RefPtr<ICellRenderer> createIpListCell(uint32_t offset, Session* session) {
    RefPtr<Session> held(session);
    RefPtr<ListAccessor> accessor = createU32ListAccessor();
    RefPtr<Convertor> address = createIpAddressConvertor(true);
    RefPtr<Convertor> display = createListConvertor(accessor.get(), address.get());
    auto tooltip = [held](IWindow*, const void* member) -> RefPtr<IWindow> {
        const vector<uint32_t>& addresses = *static_cast<const vector<uint32_t>*>(member);
        string text;
        for (uint32_t each : addresses) {
            string devices = each ? describeAddressDevices(held.get(), each) : string();
            if (devices.empty())
                continue;
            if (!text.empty())
                text += "\r\n";
            text += devices;
        }
        return text.empty() ? nullptr : createTextTooltip(text);
    };
    return createOptionalCell(offset, display.get(), MemberCellArgs().tooltipCallback(tooltip));
}
