#pragma once
// Convertors of texts: plain texts with a length range, one-line views of
// texts, lists of texts, texts with C-style escapes, regular expressions,
// e-mail addresses and DNS names. Lengths count bytes.

#include "base/convertor.h"
#include "core/refptr.h"

#include <stdint.h>

// A string whose length lies in [minimumLength, maximumLength]
// (4294967295: unlimited). Unset: the empty text.
RefPtr<Convertor> createTextConvertor(uint32_t minimumLength = 0, uint32_t maximumLength = 0xFFFFFFFFu);
// A string with every CR and LF shown as a blank; display only.
RefPtr<Convertor> createOneLineConvertor();
// A vector<string> joined by ", "; display only.
RefPtr<Convertor> createTextListConvertor();
// A string of raw bytes written with escapes (common/escapedtext.h).
RefPtr<Convertor> createEscapedTextConvertor();
// As the escaped text, valid only when the bytes compile as a regular
// expression.
RefPtr<Convertor> createRegexConvertor();
// The options of the name convertors, the defaults left out: a name
// required (the empty text refused), where by default it may stay unset.
struct NameArgs {
    NameArgs& required() {
        isRequired = true;
        return *this;
    }

    bool isRequired = false;
};
// A string holding an e-mail address or, unset, nothing.
RefPtr<Convertor> createEmailConvertor(const NameArgs& args = NameArgs());
// A string holding a DNS name or, unset, nothing.
RefPtr<Convertor> createDnsNameConvertor(const NameArgs& args = NameArgs());
