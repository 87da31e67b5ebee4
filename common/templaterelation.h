#pragma once
// How a template text for one object reaches the objects it refers to: a
// service names its device and its probe, a device its device type, a probe
// its probe type. A service notification text thus shows the device, the
// device type, the probe and the probe type of the service.

class BaseObject;
class ObjectInterface;
class TemplateObjectLookup;

// The object itself when it is of the type, else the object of the type it
// refers to (directly or through one other), found through the lookup; null
// when there is none or no lookup.
BaseObject* findTemplateObject(BaseObject* object, ObjectInterface* type, TemplateObjectLookup* lookup);
