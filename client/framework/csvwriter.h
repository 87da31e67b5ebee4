#pragma once
// Writes a table of objects to a comma-separated file: a header line of the
// column titles, then a line per item of an enumeration, each field made by
// its column's text function. The file is written under a temporary name
// and moved over the destination only when it was written whole, so an
// existing file is replaced by a complete export or not at all.
//
// Lines end in CR LF, written as bytes (a value's own line breaks stay as
// they are, inside quotes). A field is quoted when it begins or ends with a
// blank or a tab or holds a line break, a double quote or a comma; double
// quotes inside are doubled. With the formula guard (on by default) a value
// that begins with "=", "+", "-" or "@" and is not a plain number gets a
// leading "'", so a spreadsheet opening the file shows it as text instead of
// running it as a formula.

#include "base/function.h"
#include "base/enum.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

class ofstream;

typedef function<string(BaseObject*)> CsvColumnText;

class CsvWriter : public RefCounted {
public:
    // Opens the temporary file; the destination is not touched yet.
    CsvWriter(const string& path, IEnum* rows);
    // Finishes the file when `finish` was not called.
    ~CsvWriter() override;

    // Appends a column and writes its title as the next header field.
    void addColumn(const CsvColumnText& text, const string& title);
    // Starts as csvFormulaGuard() says.
    void setFormulaGuard(bool on) { formulaGuard = on; }
    // Writes the rows and moves the file to the destination. False when
    // anything failed: then the destination is unchanged and the temporary
    // file is gone. A second call answers the first call's result.
    bool finish();

    // The text a field is written as, quotes included.
    static string formatField(const string& text, bool formulaGuard);

private:
    void writeField(const string& text);
    void endLine();

    string path;
    string tempPath;
    RefPtr<IEnum> rows;
    vector<CsvColumnText> columns;
    ofstream* output;
    bool atLineStart = true;
    bool formulaGuard;
    bool finished = false;
    bool result = false;
};

// A new writer (count 0).
RefPtr<CsvWriter> createCsvWriter(const string& path, IEnum* rows);

// The setting every new writer starts with: on unless the user turned it
// off (the preferences set it).
bool csvFormulaGuard();
void setCsvFormulaGuard(bool on);
