#include "gui/linefeeds.h"

string withCarriageReturns(const string& text) {
    string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            shown += '\r';
        shown += text[i];
    }
    return shown;
}

vector<string> splitLines(const string& text) {
    vector<string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        size_t stop = end == string::npos ? text.size() : end;
        if (end != string::npos && stop > start && text[stop - 1] == '\r')
            --stop;
        lines.push_back(text.substr(start, stop - start));
        if (end == string::npos)
            return lines;
        start = end + 1;
    }
}

string onOneLine(const string& text) {
    if (text.find('\n') == string::npos && text.find('\r') == string::npos)
        return text;
    string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n' || text[i] == '\r')
            shown += "\xE2\x86\xB5";
        else
            shown += text[i];
    }
    return shown;
}
