#include "base/pairlistener.h"

PairListener::PairListener(Dependee* firstSource, EventListener* firstListener, Dependee* secondSource,
                           EventListener* secondListener) {
    if (firstSource)
        first = subscribe(firstSource, firstListener);
    if (secondSource)
        second = subscribe(secondSource, secondListener);
}

PairListener::~PairListener() {
    first = nullptr;
    second = nullptr;
}
