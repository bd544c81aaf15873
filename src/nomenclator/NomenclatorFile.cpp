#include "nomenclator/NomenclatorFile.h"

#include "common/Format.h"

namespace tarvi::nomenclator {

namespace {

std::string notANumber(std::size_t index, const std::string& name, const DelimitedRecord& record) {
    return "el campo " + std::to_string(index + 1) + " (" + name + ") no es un número: \"" +
           record.fields()[index] + "\"";
}

}  // namespace

bool ParseNomenclatorLine(const DelimitedRecord& record, NomenclatorRow& row, std::string& reason) {
    std::size_t count = record.fieldCount();
    if (count == kNomenclatorFields + 1 && Trim(record.fields().back()).empty())
        count = kNomenclatorFields;  // the line ended with a separator
    if (count != kNomenclatorFields) {
        reason = "tiene " + std::to_string(count) + (count == 1 ? " campo" : " campos") + " y deben ser " +
                 std::to_string(kNomenclatorFields);
        return false;
    }

    NomenclatorRow r;
    // Field indexes count from 0: field n of the file is index n - 1.
    auto whole = [&](std::size_t index, const char* name, std::int64_t& out) {
        if (record.integer(index, out) == FieldStatus::Bad) {
            reason = notANumber(index, name, record);
            return false;
        }
        return true;
    };
    std::int64_t code = 0, tipo = 0, inmue = 0;
    if (!whole(0, "código", code))
        return false;
    if (code < 1 || code > 9999) {
        reason = "el código " + std::to_string(code) + " no está entre 1 y 9999";
        return false;
    }
    // Type and real-estate flag are the revenue office's to define: stored as read, as long as
    // they fit the stored field.
    auto small = [&](std::size_t index, const char* name, std::int64_t& out) {
        if (!whole(index, name, out))
            return false;
        if (out < -32768 || out > 32767) {
            reason = std::string("el campo ") + name + " vale " + std::to_string(out) + " y no cabe en el archivo";
            return false;
        }
        return true;
    };
    if (!small(7, "tipo", tipo) || !small(41, "inmueble", inmue))
        return false;
    r.nro = static_cast<int>(code);
    r.tipo = static_cast<int>(tipo);
    r.inmue = static_cast<int>(inmue);

    record.text(1, r.concepto, kConceptoWidth);
    record.text(2, r.descrip, kDescripWidth);
    record.text(3, r.norma1, kNorma1Width);
    record.text(4, r.norma2, kNorma2Width);
    record.text(5, r.calculo, kCalculoWidth);

    // Money fields by their place in the line; in the file each triple is rate, minimum, fixed.
    struct Target {
        std::size_t index;
        std::string name;
        Money* value;
    };
    std::vector<Target> targets = {{6, "OperaBaseImp", &r.baseImp},
                                   {8, "OperaAlic", &r.alic},
                                   {9, "OperaMinimo", &r.minimo},
                                   {10, "OperaImpFijo", &r.impFijo}};
    for (int y = NomenclatorRow::kFirstYear; y <= NomenclatorRow::kLastYear; ++y) {
        const std::size_t first = 11 + 3 * static_cast<std::size_t>(y - NomenclatorRow::kFirstYear);
        NomenclatorYear& v = r.year(y);
        targets.push_back({first, AlicColumn(y), &v.alic});
        targets.push_back({first + 1, MinColumn(y), &v.minimo});
        targets.push_back({first + 2, FijoColumn(y), &v.fijo});
    }
    for (const Target& t : targets) {
        if (record.money(t.index, *t.value) == FieldStatus::Bad) {
            reason = notANumber(t.index, t.name, record);
            return false;
        }
    }
    row = std::move(r);
    return true;
}

NomenclatorFile ReadNomenclatorFile(const std::string& path) {
    const DelimitedFile file = ReadDelimitedFile(path, kNomenclatorSeparator);
    NomenclatorFile result;
    if (file.openResult == DelimitedReader::CannotOpen)
        result.status = NomenclatorFile::Status::CannotOpen;
    else if (file.openResult != DelimitedReader::Opened || file.readError)
        result.status = NomenclatorFile::Status::ReadFailed;
    else
        result = CheckNomenclatorLines(file);
    return result;
}

NomenclatorFile CheckNomenclatorLines(const DelimitedFile& file) {
    NomenclatorFile result;
    // The reader's own bad lines (too long, NUL bytes) and the lines whose content is wrong:
    // the first in the file is the one reported.
    int badLine = 0;
    std::string reason;
    if (!file.problems.empty()) {
        badLine = file.problems.front().line;
        reason = file.problems.front().description;
        // The reader names the line itself ("Línea 5: ..."); the message names it once.
        const std::string prefix = "Línea " + std::to_string(badLine) + ": ";
        if (reason.rfind(prefix, 0) == 0)
            reason.erase(0, prefix.size());
    }
    for (const DelimitedRecord& record : file.records) {
        if (badLine != 0 && record.line() > badLine)
            break;
        NomenclatorRow row;
        std::string why;
        if (!ParseNomenclatorLine(record, row, why)) {
            badLine = record.line();
            reason = why;
            break;
        }
        result.rows.push_back(std::move(row));
    }
    if (badLine != 0) {
        result.status = NomenclatorFile::Status::BadLine;
        result.badLine = badLine;
        result.reason = reason;
        result.rows.clear();
    } else if (result.rows.empty()) {
        result.status = NomenclatorFile::Status::NoLines;
    }
    return result;
}

}  // namespace tarvi::nomenclator
