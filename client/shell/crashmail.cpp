#include "client/shell/crashmail.h"

const char crashCommentPrompt[] = "Describe here what you were doing when this happened";

string percentEncode(const string& text) {
    static const char digits[] = "0123456789ABCDEF";
    string encoded;
    encoded.reserve(text.size() * 3);
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                     byte == '-' || byte == '.';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 15];
        }
    }
    return encoded;
}

string crashMailLink(const string& recipient, const string& version, const string& comment, const string& report,
                     size_t limit) {
    string body = comment == crashCommentPrompt ? string() : comment;
    body += "\r\n";
    body += report;
    string link = "mailto:" + recipient + "?Subject=Vesk%20" + percentEncode(version) + "%20crash%20report&Body=" +
                  percentEncode(body);
    if (link.size() <= limit)
        return link;
    size_t end = limit;
    // A "%" in one of the last two kept places starts an escape the cut
    // would split: end before it.
    for (size_t back = 1; back <= 2 && back <= end; ++back) {
        if (link[end - back] == '%') {
            end -= back;
            break;
        }
    }
    return link.substr(0, end);
}

string crashReportHead(const string& report) {
    size_t stack = report.find("stack:");
    return stack == string::npos ? report : report.substr(0, stack);
}

string crashTextFromBytes(const string& bytes) {
    string text;
    size_t lines = 0;
    size_t start = 0;
    while (start < bytes.size() && lines < crashTextLineLimit) {
        size_t end = bytes.find('\n', start);
        size_t next = end == string::npos ? bytes.size() : end + 1;
        if (end == string::npos)
            end = bytes.size();
        size_t stop = end > start && bytes[end - 1] == '\r' ? end - 1 : end;
        text.append(bytes.c_str() + start, stop - start);
        text += "\r\n";
        ++lines;
        start = next;
    }
    return text;
}
