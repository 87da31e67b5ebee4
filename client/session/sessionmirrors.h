#pragma once
// The class a session mirror's objects have. The login asks for a type's
// mirror before any window asks for it with the model class, and a mirror's
// objects are of the class of the first request: so the layers above the
// session (the views' own device and service classes) register the maker of
// their mirror here before the first connect. GUI thread only.

class AMirror;
class MirrorRegistry;

typedef AMirror* (*SessionMirrorMaker)(MirrorRegistry* registry);

// From now on the type's mirror is made with the maker (null takes a
// registration back).
void registerSessionMirror(const char* typeName, SessionMirrorMaker maker);
// The registered maker of the type, or null.
SessionMirrorMaker findSessionMirror(const char* typeName);
