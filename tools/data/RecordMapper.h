#pragma once

#include "data/Csv.h"

namespace vadem::data {

enum class CsvEncoding;

// Turns the records of a file into the register's: the first into the header of the ten
// columns, each later one into their ten cells (a published list through a column mapping,
// cells cleaned). Import checks what it returns as it checks a register's CSV.
class RecordMapper {
public:
    virtual ~RecordMapper() = default;
    // The record to check in place of `rec`, valid until the next call; nullptr stops the
    // reading (the mapper has said why). `encoding` is how the file's bytes are read,
    // `separator` what separates its cells (a comma for a workbook's rows).
    virtual const csv::Record* map(const csv::Record& rec, CsvEncoding encoding,
                                   char separator) = 0;
};

}  // namespace vadem::data
