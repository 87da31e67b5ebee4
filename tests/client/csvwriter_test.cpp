// The CSV writer: files read back by Python's csv module cell by cell, the
// exact bytes of quoting and line ends, the formula guard, and a destination
// that only a whole export replaces.

#include "client/framework/csvwriter.h"
#include "common/filesystem.h"
#include "common/filetools.h"
#include "common/mutableenum.h"

#include "core/filestream.h"

#include <doctest/doctest.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<std::vector<std::string>> Records;

std::string testFolder() {
    std::string source = __FILE__;
    return source.substr(0, source.rfind('/') + 1);
}

std::string readBytes(const string& path) {
    ifstream file(filesystem::hostPath(path), ios::in | ios::binary);
    if (file.fail())
        return "<missing>";
    std::string text;
    char chunk[512];
    size_t got;
    while ((got = file.rdbuf()->xsgetn(chunk, sizeof chunk)) > 0)
        text.append(chunk, got);
    return text;
}

void writeBytes(const string& path, const std::string& text) {
    ofstream file(filesystem::hostPath(path), ios::out | ios::binary);
    file.write(text.data(), text.size());
    file.close();
    REQUIRE(!file.fail());
}

std::string fromHex(const std::string& hex) {
    std::string bytes;
    if (hex == "-")
        return bytes;
    for (size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes += char(strtol(hex.substr(at, 2).c_str(), nullptr, 16));
    return bytes;
}

// The records as Python's csv module reads them.
Records readWithPython(const string& path) {
    std::string command = VESK_PYTHON " " + testFolder() + "read_csv.py '" + filesystem::unixPath(path).c_str() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    REQUIRE(pipe);
    Records records;
    std::string line;
    int character;
    while ((character = fgetc(pipe)) != EOF) {
        if (character != '\n') {
            line += char(character);
            continue;
        }
        std::vector<std::string> cells;
        size_t start = 0;
        while (start <= line.size()) {
            size_t blank = line.find(' ', start);
            if (blank == std::string::npos)
                blank = line.size();
            cells.push_back(fromHex(line.substr(start, blank - start)));
            start = blank + 1;
        }
        if (line.empty())
            cells.clear();
        records.push_back(cells);
        line.clear();
    }
    REQUIRE(pclose(pipe) == 0);
    return records;
}

CsvColumnText nameColumn() {
    return [](BaseObject* item) { return item->getName(); };
}
CsvColumnText labelColumn() {
    return [](BaseObject* item) { return static_cast<TestItem*>(item)->label; };
}

string scratch(const char* name) {
    string path = string("csv-") + name;
    deleteNode(path);
    return path;
}

}  // namespace

TEST_CASE("CSV: every kind of cell reads back unchanged with Python's csv module") {
    struct Case {
        const char* value;
        const char* readBack;  // what a reader must see with the formula guard on
    } cases[] = {
        {"plain", "plain"},
        {"with, comma", "with, comma"},
        {"say \"hi\"", "say \"hi\""},
        {" leading blank", " leading blank"},
        {"trailing tab\t", "trailing tab\t"},
        {"two\nlines", "two\nlines"},
        {"windows\r\nbreak", "windows\r\nbreak"},
        {"", ""},
        {"\xc3\xa4rger \xe2\x82\xac", "\xc3\xa4rger \xe2\x82\xac"},
        {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
        {"+1+2", "'+1+2"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"-12", "-12"},
        {"+3.5", "+3.5"},
        {"-", "'-"},
        {"a=b", "a=b"},
    };
    RefPtr<MutableEnum> rows = new MutableEnum;
    uint32_t id = 0;
    for (const Case& entry : cases) {
        ++id;
        TestItem* item = rows->add(new TestItem(id, string(("row " + std::to_string(id)).c_str())));
        item->label = entry.value;
    }
    string path = scratch("cells.csv");
    {
        RefPtr<CsvWriter> writer = createCsvWriter(path, rows.get());
        writer->addColumn(nameColumn(), "Name, first");
        writer->addColumn(labelColumn(), "=Value");
        CHECK(readBytes(path) == "<missing>");
    }
    Records records = readWithPython(path);
    REQUIRE(records.size() == 1 + sizeof cases / sizeof cases[0]);
    CHECK(records[0] == std::vector<std::string>{"Name, first", "'=Value"});
    for (size_t row = 0; row < sizeof cases / sizeof cases[0]; ++row) {
        CAPTURE(cases[row].value);
        REQUIRE(records[row + 1].size() == 2);
        CHECK(records[row + 1][1] == cases[row].readBack);
    }
    // Every line ends in exactly one CR LF; the value's own CR LF stays.
    std::string bytes = readBytes(path);
    CHECK(bytes.find("\r\r\n") == std::string::npos);
    CHECK(bytes.find("\"windows\r\nbreak\"\r\n") != std::string::npos);
    CHECK(bytes.compare(bytes.size() - 2, 2, "\r\n") == 0);
}

TEST_CASE("CSV: the exact bytes of quoting, empty values and line ends") {
    RefPtr<MutableEnum> rows = new MutableEnum;
    rows->add(new TestItem(1, "a"))->label = "x\"y";
    rows->add(new TestItem(2, ""));
    string path = scratch("bytes.csv");
    RefPtr<CsvWriter> writer = createCsvWriter(path, rows.get());
    writer->addColumn(nameColumn(), "Name");
    writer->addColumn(labelColumn(), "");
    writer->addColumn(labelColumn(), "Label");
    CHECK(writer->finish());
    CHECK(readBytes(path) == "Name,,Label\r\na,\"x\"\"y\",\"x\"\"y\"\r\n,,\r\n");

    // Without columns: an empty header line and an empty line per row.
    string bare = scratch("bare.csv");
    RefPtr<CsvWriter> empty = createCsvWriter(bare, rows.get());
    CHECK(empty->finish());
    CHECK(readBytes(bare) == "\r\n\r\n\r\n");
}

TEST_CASE("CSV: with the formula guard off values are written as they are") {
    CHECK(CsvWriter::formatField("=1+2", false) == "=1+2");
    CHECK(CsvWriter::formatField("=1,2", false) == "\"=1,2\"");
    CHECK(CsvWriter::formatField("=1,2", true) == "\"'=1,2\"");
    RefPtr<MutableEnum> rows = new MutableEnum;
    rows->add(new TestItem(1, "@cmd"));
    string path = scratch("unguarded.csv");
    RefPtr<CsvWriter> writer = createCsvWriter(path, rows.get());
    writer->setFormulaGuard(false);
    writer->addColumn(nameColumn(), "Name");
    CHECK(writer->finish());
    CHECK(readBytes(path) == "Name\r\n@cmd\r\n");

    // The setting decides for new writers.
    CHECK(csvFormulaGuard());
    setCsvFormulaGuard(false);
    RefPtr<CsvWriter> plain = createCsvWriter(path, rows.get());
    setCsvFormulaGuard(true);
    plain->addColumn(nameColumn(), "=Name");
    CHECK(plain->finish());
    CHECK(readBytes(path) == "=Name\r\n@cmd\r\n");
}

TEST_CASE("CSV: an existing file is replaced only by a whole export") {
    RefPtr<MutableEnum> rows = new MutableEnum;
    rows->add(new TestItem(1, "new"));
    string path = scratch("replace.csv");
    writeBytes(path, "old\r\n");
    {
        RefPtr<CsvWriter> writer = createCsvWriter(path, rows.get());
        writer->addColumn(nameColumn(), "Name");
        CHECK(readBytes(path) == "old\r\n");
    }
    CHECK(readBytes(path) == "Name\r\nnew\r\n");

    SUBCASE("a destination that cannot be written is reported and nothing is left behind") {
        string missing = string("csv-no-such-folder\\out.csv");
        deleteNode("csv-no-such-folder");
        RefPtr<CsvWriter> writer = createCsvWriter(missing, rows.get());
        writer->addColumn(nameColumn(), "Name");
        CHECK_FALSE(writer->finish());
        CHECK_FALSE(writer->finish());
        CHECK_FALSE(fileExists(missing));
    }
}

#ifdef VESK_NATIVE
TEST_CASE("CSV: the temporary file lies beside the destination, so the temporary folder cannot spoil the export") {
    RefPtr<MutableEnum> rows = new MutableEnum;
    rows->add(new TestItem(1, "new"));
    string path = scratch("kept.csv");
    writeBytes(path, "old\r\n");
    const char* saved = getenv("TMPDIR");
    std::string previous = saved ? saved : "";
    setenv("TMPDIR", "/nonexistent-csv-temporary-folder", 1);
    RefPtr<CsvWriter> writer = createCsvWriter(path, rows.get());
    if (saved)
        setenv("TMPDIR", previous.c_str(), 1);
    else
        unsetenv("TMPDIR");
    writer->addColumn(nameColumn(), "Name");
    CHECK(writer->finish());
    CHECK(readBytes(path) == "Name\r\nnew\r\n");
}
#endif

TEST_CASE("CSV: a value that is no UTF-8 is written as valid UTF-8, as the screen shows it") {
    RefPtr<MutableEnum> rows = new MutableEnum;
    rows->add(new TestItem(1, "caf\xE9-router"));
    rows->add(new TestItem(2, "\xD7\xA9\xD7\xA8\xD7\xAA"));
    string path = scratch("latin1.csv");
    RefPtr<CsvWriter> writer = createCsvWriter(path, rows.get());
    writer->addColumn(nameColumn(), "Name");
    REQUIRE(writer->finish());
    CHECK(readBytes(path) == "Name\r\ncaf\xEF\xBF\xBD-router\r\n\xD7\xA9\xD7\xA8\xD7\xAA\r\n");
    // Python's csv module reads it (it decodes UTF-8 strictly).
    Records records = readWithPython(path);
    REQUIRE(records.size() == 3);
    CHECK(records[1][0] == "caf\xEF\xBF\xBD-router");
}
