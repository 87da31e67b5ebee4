#include "base/objectxml.h"

#include "base/convertor.h"
#include "base/log.h"
#include "base/message.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "base/objectproperty.h"
#include "base/xmlescape.h"
#include "core/ostream.h"

#include <stdio.h>

namespace {

void writeText(ostream& stream, const string& text) {
    stream.write(text.begin(), text.size());
}

}  // namespace

void writeXmlElement(ObjectInterface& iface, const BaseObject& object, ostream& stream, uint32_t typeNumber) {
    stream.write(" <", 2);
    writeText(stream, iface.strippedName);
    stream.write(">\r\n", 3);
    char number[16];
    int length = snprintf(number, sizeof number, "%u", unsigned(typeNumber));
    stream.write("  <sys-type>", 12);
    stream.write(number, size_t(length));
    stream.write("</sys-type>\r\n", 13);
    BaseObject* prototype = iface.prototype.get();
    for (const RefPtr<ObjectProperty>& property : iface.properties) {
        // Any program on the desktop reads the clipboard.
        if (!(property->mask & MASK_CONFIG) || !property->convertor || property->isSecret)
            continue;
        string text = property->storageText(object);
        if (prototype && text == property->storageText(*prototype))
            continue;
        stream.write("  <", 3);
        writeText(stream, property->name);
        stream.put('>');
        writeText(stream, escapeXmlText(text));
        stream.write("</", 2);
        writeText(stream, property->name);
        stream.write(">\r\n", 3);
    }
    stream.write(" </", 3);
    writeText(stream, iface.strippedName);
    stream.write(">\r\n", 3);
}

bool readXmlElement(ObjectInterface& iface, BaseObject& object, const Message& texts) {
    string text;
    for (const RefPtr<ObjectProperty>& property : iface.properties) {
        if (!(property->mask & MASK_CONFIG) || !property->convertor)
            continue;
        const string* found = texts.find(property->name);
        if (!found)
            continue;
        if (!unescapeXmlText(*found, text)) {
            debugLog() << property->logPrefix() << "bad xml string: " << *found << endl;
            continue;
        }
        Convertor* convertor = property->convertor.get();
        if (!convertor->isValid(text)) {
            debugLog() << property->logPrefix() << convertor->describe() << ": not valid value: " << text << endl;
            continue;
        }
        convertor->fromString(property->memberOf(object), text);
    }
    return true;
}
