#pragma once
// `TemplateSubject`: what a text is expanded for. Mostly one object; a
// service held as a row of the service list brings the row along, since its
// up and down times are no members of the service itself.

class BaseObject;
class ServiceRow;

struct TemplateSubject {
    TemplateSubject(BaseObject* object = nullptr) : object(object), serviceRow(nullptr) {}
    TemplateSubject(ServiceRow* row);

    BaseObject* object;
    const ServiceRow* serviceRow;
};
