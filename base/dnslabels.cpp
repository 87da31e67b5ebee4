#include "base/dnslabels.h"

namespace {

const size_t longestName = 255;
const size_t longestLabel = 63;
const size_t mostLabels = 64;

}  // namespace

void lowerCaseLabel(string& label) {
    for (char& byte : label)
        if (byte >= 'A' && byte <= 'Z')
            byte = char(byte - 'A' + 'a');
}

bool dnsNameToLabels(const string& text, vector<string>& labels) {
    if (text.empty() || text.size() > longestName)
        return false;
    size_t length = text.size();
    if (text[length - 1] == '.')
        --length;
    // Collected aside, so that a failure leaves the caller's list alone.
    vector<string> found;
    size_t start = 0;
    while (start < length) {
        size_t dot = start;
        while (dot < length && text[dot] != '.')
            ++dot;
        size_t labelLength = dot - start;
        if (labelLength == 0 || labelLength > longestLabel || found.size() >= mostLabels)
            return false;
        string label(text.begin() + start, labelLength);
        lowerCaseLabel(label);
        found.push_back(static_cast<string&&>(label));
        start = dot + 1;
        // A dot right before the end (after the trailing one was dropped)
        // leaves an empty last label: "a..".
        if (dot < length && start == length)
            return false;
    }
    for (string& label : found)
        labels.push_back(static_cast<string&&>(label));
    return true;
}

bool emailToLabels(const string& text, vector<string>& labels) {
    if (text.empty() || text.size() > longestName)
        return false;
    size_t at = text.find('@');
    if (at == string::npos || at == 0)
        return false;
    return dnsNameToLabels(text.substr(at + 1), labels);
}

string labelsToText(const vector<string>& labels) {
    string text;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (i)
            text.push_back('.');
        text.append(labels[i]);
    }
    return text;
}
