/*
 * Rewrites CIF text so that each atom-site row carries the symbol from the oxidation table and the
 * block's atom types carry oxidation numbers. rewriteCifText finds the first atom-site loop not in
 * a frame and checks that it can be rebuilt row by row. rewriteAtomRows then matches each row by
 * label, then by type symbol, and drops rows with no match. The lines are written back with blank
 * and comment lines between rows kept in place. Then either a new _atom_type_ loop follows the
 * rows, or addOxidationColumn extends the existing one. Each failed check returns a refusal
 * outcome with one log line.
 */
#include "cifrewrite.h"
#include "atomtypes.h"
#include "ciftokens.h"
#include "numbertext.h"

#include <QSet>

#include <algorithm>

namespace {
bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Every refusal except a missing type symbol goes through here, so the log says the file was not
// touched.
QString leftUnchanged(const QString &why)
{
    return LogStyle::error(QLatin1Char(' ') + why + QStringLiteral(" The input file is left unchanged. "));
}

// The atom rows with the table's symbols in place of the type symbols, and what the user is told.
struct AtomRows
{
    // Indexed by loop row: a dropped row keeps its slot as an empty list, so later row numbers
    // still line up with the loop.
    QList<QStringList> rows; // per row of the loop: its lines as written; empty for a row left out
    QStringList symbols;     // in order of first use, each once
    QStringList said;        // one line per kept row
    QStringList unmatchedLabels;
};

// Rows are read one block of columns values at a time; with 3 columns and 9 values, first is 0, 3
// and 6. A charge above noMatchAbove marks a failed lookup. The type symbol is therefore tried
// only when the label fails, and a row that fails both is dropped and its label listed.
AtomRows rewriteAtomRows(const CifItem &loop, qsizetype labelColumn, qsizetype typeColumn, const OxidationIndex &index)
{
    AtomRows r;
    QSet<QString> known;
    const qsizetype columns = loop.tags.size();
    for (qsizetype first = 0; first < loop.values.size(); first += columns) {
        const QString label = cifValueText(loop.values.at(first + labelColumn).word);
        // By label first, then by the type symbol taken as a name. A null value ('.', '?') names
        // nothing, whatever the table holds.
        const auto key = [&](qsizetype column) {
            const QString &word = loop.values.at(first + column).word;
            return isCifNull(word) ? QString() : cifValueText(word).trimmed();
        };
        OxidationEntry entry = index.entryForName(key(labelColumn));
        if (entry.charge > noMatchAbove)
            entry = index.entryForName(key(typeColumn));
        if (entry.charge > noMatchAbove) {
            r.unmatchedLabels.append(LogStyle::plain(label));
            r.rows.append(QStringList());
            continue;
        }
        r.said.append(LogStyle::plain(QLatin1String(" Atom ") + label + QLatin1String(" has symbol ") + entry.symbol
                                      + QLatin1String(" and charge ") + realText(entry.charge)));
        // The row's values one space apart, with the table's symbol; a text field keeps its lines.
        QString row;
        for (qsizetype c = 0; c < columns; ++c) {
            const CifToken &value = loop.values.at(first + c);
            // The type column never counts as a text field, because its value is replaced by the
            // table's symbol. Any other text field starts on a new line, because its ';'
            // delimiters must open a line.
            const bool textField = c != typeColumn && value.isTextField();
            if (c > 0)
                row += textField ? QLatin1Char('\n') : QLatin1Char(' ');
            else if (!textField && value.word.startsWith(QLatin1Char(';')))
                row += QLatin1Char(' '); // at the start of a line it would open a text field
            row += c == typeColumn ? cifValueWord(entry.symbol) : value.word;
        }
        // Split on newlines, so a row holding a text field becomes several lines of output.
        r.rows.append(row.split(QLatin1Char('\n')));
        if (!known.contains(entry.symbol)) {
            known.insert(entry.symbol);
            r.symbols.append(entry.symbol);
        }
    }
    return r;
}
} // namespace

CifRewrite rewriteCifText(const QString &text, const OxidationIndex &index)
{
    CifRewrite result;
    // Sets the outcome, appends a one-line log group and returns a copy of result. Log groups
    // added before the refusal stay in it.
    auto refuse = [&result](CifRewrite::Outcome outcome, const QString &line) {
        result.outcome = outcome;
        result.log.append({line});
        return result;
    };
    const QStringList lines = cifLines(text);
    const QList<CifItem> items = readCifItems(lines);
    // Only the first atom-site item outside a frame is used; any later one is left as it is.
    const auto site = std::find_if(items.cbegin(), items.cend(), [](const CifItem &item) {
        return !item.inFrame && item.tagIndex(QLatin1String("_atom_site_label")) >= 0;
    });
    if (site == items.cend())
        return refuse(CifRewrite::Outcome::NoAtomSiteLabel,
                      leftUnchanged(QStringLiteral("The CIF file does not contain the flag \"_atom_site_label\" !")));
    if (!site->looped)
        return refuse(CifRewrite::Outcome::SitesNotLooped,
                      leftUnchanged(QStringLiteral("The flag \"_atom_site_label\" of the CIF file is not in a loop (\"loop_\") !")));
    const qsizetype labelColumn = site->tagIndex(QLatin1String("_atom_site_label"));
    const qsizetype typeColumn = site->tagIndex(QLatin1String("_atom_site_type_symbol"));
    if (typeColumn < 0)
        return refuse(CifRewrite::Outcome::NoTypeSymbol,
                      LogStyle::error(QStringLiteral(" The CIF file must at least contain the flag \"_atom_site_type_symbol\" !"),
                                      LogStyle::BreakBefore | LogStyle::Unclosed));
    // A row left out would take the values of another category's items with it.
    if (!std::all_of(site->tags.cbegin(), site->tags.cend(),
                     [](const QString &tag) { return tag.startsWith(QLatin1String("_atom_site_"), Qt::CaseInsensitive); }))
        return refuse(CifRewrite::Outcome::OtherItemsInLoop,
                      leftUnchanged(QStringLiteral("The atom-site loop also holds items that are not \"_atom_site_\" ones !")));
    const qsizetype columns = site->tags.size();
    // An empty loop cannot be split into rows, and neither can one whose value count is not a
    // multiple of its tag count, for example 7 values under 3 tags.
    if (site->values.isEmpty() || site->values.size() % columns != 0)
        return refuse(CifRewrite::Outcome::RowsNotWhole,
                      leftUnchanged(QStringLiteral("The atom-site loop has ") + QString::number(site->values.size())
                                    + QStringLiteral(" values, which do not make whole rows of its ")
                                    + QString::number(columns) + QStringLiteral(" flags !")));

    const AtomRows rows = rewriteAtomRows(*site, labelColumn, typeColumn, index);
    result.log = {{QStringLiteral("<br><b> Now identifying pairs atom symbol/atom names : </b>")}, rows.said};
    if (!rows.unmatchedLabels.isEmpty()) {
        result.log.append({LogStyle::error(QStringLiteral(" WARNING ! "), LogStyle::BreakBefore),
                           QStringLiteral("<b>The following atoms do not have any match in \"oxidation.dat\" file : </b>")});
        result.log.append(rows.unmatchedLabels);
    }
    if (std::all_of(rows.rows.cbegin(), rows.rows.cend(), [](const QStringList &row) { return row.isEmpty(); }))
        // Writing now would drop every atom of the structure.
        return refuse(CifRewrite::Outcome::NoAtomKept,
                      leftUnchanged(QStringLiteral("No atom line matches \"oxidation.dat\" file !")));

    // The rows' lines: blank and comment lines among them stay where they are; a comment after a
    // row's values stays at the end of its row.
    const CifToken &firstValue = site->values.constFirst();
    const CifToken &lastValue = site->values.constLast();
    const qsizetype firstLine = firstValue.start.line;
    const qsizetype lastLine = lastValue.end.line;
    QList<bool> holdsValue(lastLine - firstLine + 1, false);
    QList<qsizetype> rowEndingThere(lastLine - firstLine + 1, -1); // the last row with a value ending there
    QList<qsizetype> valueEndColumn(lastLine - firstLine + 1, 0);
    for (qsizetype i = 0; i < site->values.size(); ++i) {
        const CifToken &value = site->values.at(i);
        for (qsizetype line = value.start.line; line <= value.end.line; ++line)
            holdsValue[line - firstLine] = true;
        // Values come in order and later ones overwrite earlier ones, so each entry holds the last
        // row and end column on that line.
        rowEndingThere[value.end.line - firstLine] = i / columns;
        valueEndColumn[value.end.line - firstLine] = value.end.column;
    }
    QList<QStringList> rowLines = rows.rows;
    for (qsizetype line = firstLine; line <= lastLine; ++line) {
        const qsizetype row = rowEndingThere.at(line - firstLine);
        const QString after = lines.at(line).mid(valueEndColumn.at(line - firstLine)).trimmed();
        // A comment after the last value of a line moves with the row that ends there; a dropped
        // row loses it.
        if (row >= 0 && after.startsWith(QLatin1Char('#')) && !rowLines.at(row).isEmpty())
            rowLines[row].last() += QLatin1Char(' ') + after;
    }

    QStringList written = lines.mid(0, firstLine);
    // Text before the first value on its line, such as tags sharing that line, is kept as a line
    // of its own.
    const QString beforeRows = lines.at(firstLine).left(firstValue.start.column);
    if (!isBlank(beforeRows))
        written.append(beforeRows);
    qsizetype nextRow = 0;
    for (qsizetype line = firstLine; line <= lastLine; ++line) {
        // Lines with no value, blank or comment lines between rows, are copied as they are.
        if (!holdsValue.at(line - firstLine)) {
            written.append(lines.at(line));
            continue;
        }
        // Each row is written at the line where its last value ends. A line inside a multi-line
        // row writes nothing, and a dropped row adds no line.
        for (; nextRow < rowLines.size() && site->values.at((nextRow + 1) * columns - 1).end.line == line; ++nextRow)
            written += rowLines.at(nextRow);
    }
    const qsizetype afterRows = written.size();
    const QString afterLastValue = lines.at(lastLine).mid(lastValue.end.column);
    // Text after the last value is kept unless it is a comment, which has already moved onto the
    // last row.
    if (!isBlank(afterLastValue) && !afterLastValue.trimmed().startsWith(QLatin1Char('#')))
        written.append(afterLastValue);
    written += lines.mid(lastLine + 1);
    if (written.size() == afterRows)
        written.append(QString()); // the inserted loop is followed by an empty line, as ever

    // Atom types are looked up in the rewritten text, since addOxidationColumn edits positions in
    // that text.
    const AtomTypeItems types = findAtomTypeItems(written, site->block);
    switch (types.kind) {
    case AtomTypeItems::Kind::None: {
        // The new loop goes right after the rows, ahead of whatever followed them, with one line
        // per symbol in first-use order and its charge.
        QStringList loop{QStringLiteral("loop_"), QStringLiteral("_atom_type_symbol"),
                         QStringLiteral("_atom_type_oxidation_number")};
        for (const QString &symbol : rows.symbols)
            loop.append(cifValueWord(symbol) + QLatin1Char(' ') + realText(index.chargeForSymbol(symbol)));
        for (qsizetype i = 0; i < loop.size(); ++i)
            written.insert(afterRows + i, loop.at(i));
        break;
    }
    case AtomTypeItems::Kind::Loop: {
        // A CIF must not name an item twice: the block's own atom-type loop gets the numbers.
        QStringList rowValues;
        for (const QString &symbol : types.rowSymbols) {
            const float charge = index.chargeForSymbol(symbol);
            // An existing type row whose symbol has no charge gets the CIF unknown value '?'.
            rowValues.append(charge > noMatchAbove ? QStringLiteral("?") : realText(charge));
        }
        QStringList newRows;
        for (const QString &symbol : rows.symbols) {
            if (types.rowSymbols.contains(symbol))
                continue;
            // A symbol used by the rows but missing from the type loop gets a new row: '?' in
            // every column except the symbol, then its charge as the new column.
            QStringList fields(types.columns, QStringLiteral("?"));
            fields[types.symbolColumn] = cifValueWord(symbol);
            newRows.append(fields.join(QLatin1Char(' ')) + QLatin1Char(' ') + realText(index.chargeForSymbol(symbol)));
        }
        addOxidationColumn(written, types, rowValues, newRows);
        break;
    }
    case AtomTypeItems::Kind::NotUnderstood:
        return refuse(CifRewrite::Outcome::AtomTypesNotUnderstood,
                      leftUnchanged(QStringLiteral(
                          "The \"_atom_type_\" items of the CIF file are not one loop that oxidation numbers can be added to !")));
    }

    // Lines are joined with newlines, and the text always ends with one.
    result.text = written.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return result;
}
