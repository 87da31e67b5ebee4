#pragma once
// One object as an element of an XML object document (the document around
// it is the document store's). Lines end with CR LF:
//
//    <StrippedTypeName>
//     <sys-type>type number</sys-type>
//     <propertyName>escaped storage text</propertyName>   per settings property
//    </StrippedTypeName>
//
// A settings property (mask 0x1) is written when the text of its storage
// convertor differs from the prototype's, so a stored object always carries
// its "sys-id" (the prototype's is -1); a secret one (a password) never is:
// the document goes to the clipboard, which any program reads, and nothing
// of this program pastes the types that hold them. Elements are named by the property
// name: the message key of a compact-key type is a byte that no XML name may
// hold. Texts are escaped as xmlescape.h describes.

#include <stdint.h>

class BaseObject;
class Message;
class ObjectInterface;
class ostream;

void writeXmlElement(ObjectInterface& iface, const BaseObject& object, ostream& stream, uint32_t typeNumber);

// Reads the settings properties from the element's child texts, given as
// the fields of `texts` named by the child element names (entities already
// resolved). A text that does not unescape or that the storage convertor
// rejects is logged and skipped; the member keeps its value. Always true.
bool readXmlElement(ObjectInterface& iface, BaseObject& object, const Message& texts);
