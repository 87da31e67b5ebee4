#include "client/framework/csvwriter.h"

#include "base/log.h"
#include "client/framework/replacingfile.h"
#include "client/framework/utf8text.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/tempfiles.h"
#include "core/filestream.h"

namespace {

bool isBlank(char character) {
    return character == ' ' || character == '\t';
}

// "-12", "+3.5", "-0.25": what a spreadsheet reads as a number anyway.
bool isPlainNumber(const string& text) {
    size_t position = 1;
    size_t digits = 0;
    bool point = false;
    for (; position < text.size(); ++position) {
        char character = text[position];
        if (character >= '0' && character <= '9')
            ++digits;
        else if (character == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}

bool guardSetting = true;

bool startsFormula(const string& text) {
    if (text.empty())
        return false;
    char first = text[0];
    if (first == '=' || first == '@')
        return true;
    if (first == '+' || first == '-')
        return !isPlainNumber(text);
    return false;
}


}  // namespace

CsvWriter::CsvWriter(const string& path, IEnum* rows)
    : path(path),
      // Beside the destination, so the last step is a rename, never a copy.
      tempPath(makeTempName(destinationFolder(path), string())),
      rows(rows),
      output(new ofstream(filesystem::hostPath(tempPath), ios::out | ios::binary)),
      formulaGuard(guardSetting) {}

CsvWriter::~CsvWriter() {
    finish();
    delete output;
}

string CsvWriter::formatField(const string& raw, bool formulaGuard) {
    // Valid UTF-8 whatever the value holds (bad bytes become U+FFFD, as on
    // screen), so spreadsheets and scripts read the file.
    string text = drawableText(raw);
    string copy;
    if (formulaGuard && startsFormula(text))
        copy += '\'';
    copy.reserve(copy.size() + text.size());
    for (char character : text) {
        copy += character;
        if (character == '"')
            copy += '"';
    }
    if (copy.empty())
        return copy;
    bool quote = isBlank(copy[0]) || isBlank(copy.back()) || copy.find_first_of("\n\r\",") != string::npos;
    if (!quote)
        return copy;
    string quoted;
    quoted.reserve(copy.size() + 2);
    quoted += '"';
    quoted += copy;
    quoted += '"';
    return quoted;
}

void CsvWriter::writeField(const string& text) {
    if (!atLineStart)
        output->write(",", 1);
    atLineStart = false;
    string field = formatField(text, formulaGuard);
    if (!field.empty())
        output->write(field.data(), field.size());
}

void CsvWriter::endLine() {
    output->write("\r\n", 2);
    output->flush();
    atLineStart = true;
}

void CsvWriter::addColumn(const CsvColumnText& text, const string& title) {
    columns.push_back(text);
    writeField(title);
}

bool CsvWriter::finish() {
    if (finished)
        return result;
    finished = true;
    endLine();
    if (rows) {
        for (BaseObject* item = rows->next(nullptr); item && !output->fail(); item = rows->next(item)) {
            for (CsvColumnText& column : columns)
                writeField(column(item));
            endLine();
        }
    }
    bool written = !output->fail();
    output->close();
    written = written && !output->fail();
    if (!written) {
        debugLog() << "CSV: cannot write " << tempPath << endl;
        deleteFile(tempPath);
    } else if (!moveNode(tempPath, path)) {
        debugLog() << "CSV: cannot move the export to " << path << endl;
        deleteFile(tempPath);
        written = false;
    }
    rows = nullptr;
    columns.clear();
    result = written;
    return result;
}

bool csvFormulaGuard() {
    return guardSetting;
}

void setCsvFormulaGuard(bool on) {
    guardSetting = on;
}

RefPtr<CsvWriter> createCsvWriter(const string& path, IEnum* rows) {
    return new CsvWriter(path, rows);
}
