#pragma once
// Rows of a form that edit nothing: a caption alone (with an attached
// object whose window is repainted when the form loads, such as a preview),
// and an explanatory note in a shaded box under an empty caption. Both
// count enabling from 1, so they stay enabled until disabled twice more
// than enabled.

#include "core/text.h"
#include "core/refptr.h"

class IBase;
class View;

RefPtr<View> createCaptionView(const string& caption, IBase* attached);
RefPtr<View> createNoteView(const string& note);
