#pragma once
// A table in a printed document: a header of column titles, then one line
// per row object in the order of the row source, continued on as many
// pages as it needs with the header repeated on each. Columns are apart by
// one line height, with a vertical line in the middle of each gap.

#include "client/framework/printelement.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

class BaseObject;
class ICellPrinter;
class IEnum;

class PrintTable : public PrintElement {
public:
    // Starts at the first row of the source.
    explicit PrintTable(IEnum* rows);
    ~PrintTable() override;

    // Width in points.
    void addColumn(const RefPtr<ICellPrinter>& printer, const string& title, int width);

    bool layout(ScaledFont* font, cairo_t* cr, Rect& remaining) override;
    uint64_t progress() override { return rowIndex; }
    void restart() override;

    int rowsPrinted() const { return rowIndex; }

private:
    struct Column {
        RefPtr<ICellPrinter> printer;
        string title;
        int width;
    };

    RefPtr<IEnum> rows;
    vector<Column> columns;
    RefPtr<BaseObject> current;
    int rowIndex;
};
