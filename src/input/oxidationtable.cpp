#include "oxidationtable.h"
#include "numbertext.h"

#include <QIODevice>
#include <QtNumeric>
#include <QTextStream>

namespace {
// A charge as a number: 3, -2, 2.5, or with the sign after it, 4+ and 2-. Only finite numbers.
bool readCharge(QString field, float &charge)
{
    float sign = 1.0f;
    if (field.size() > 1 && (field.endsWith(QLatin1Char('+')) || field.endsWith(QLatin1Char('-')))
        && field.at(0).isDigit()) {
        sign = field.endsWith(QLatin1Char('-')) ? -1.0f : 1.0f;
        field.chop(1);
    }
    bool ok = false;
    charge = sign * field.toFloat(&ok);
    return ok && qIsFinite(charge);
}
} // namespace

OxidationTableRead parseOxidationTable(const QString &text)
{
    OxidationTableRead read;
    // A UTF-8 byte-order mark, as Latin-1 reads it, is no part of the first line.
    const QLatin1String byteOrderMark("\xef\xbb\xbf");
    QString source = text.startsWith(byteOrderMark) ? text.mid(byteOrderMark.size()) : text;
    QTextStream in(&source, QIODevice::ReadOnly);
    // The end test follows each line, so an empty text still gives one (empty, invalid) line.
    do {
        const QString line = in.readLine();
        const qsizetype comment = line.indexOf(QLatin1Char('#'));
        const QString reduced = line.left(comment).simplified().trimmed();
        if (comment >= 0 && reduced.isEmpty())
            continue; // a comment line
        // Blanks and commas separate; after simplified() the only blank left is the space.
        const QStringList fields = QString(reduced).replace(QLatin1Char(','), QLatin1Char(' '))
                                       .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const qsizetype n = fields.size();
        if (n < 3) {
            read.log = {{LogStyle::error(QStringLiteral(" Invalid line in \"oxidation.dat\" file! ")), LogStyle::plain(reduced),
                         QStringLiteral("<b> should be of type :  atom_names atom_symbol atom_charge </b><br>")}};
            return read;
        }
        float charge = 0;
        if (!readCharge(fields.at(n - 1), charge)) {
            read.chargeNotNumber = true;
            read.log = {{LogStyle::error(QStringLiteral(" Invalid charge in \"oxidation.dat\" file! ")),
                         LogStyle::plain(line.simplified()),
                         QStringLiteral("<b> The charge must be a number, such as 3, -2, 2.5 or 4+ : the CIF file is left unchanged. </b><br>")}};
            return read;
        }
        for (qsizetype i = 0; i < n - 2; ++i)
            read.entries.append(OxidationEntry{fields.at(i), fields.at(n - 2), charge});
    } while (!in.atEnd());

    read.complete = true;
    QStringList echo;
    echo.reserve(read.entries.size());
    for (const OxidationEntry &e : std::as_const(read.entries))
        echo.append(LogStyle::plain(e.name + QLatin1String("  ") + e.symbol + QLatin1String("  ") + realText(e.charge)));
    read.log = {{QStringLiteral("<b>Got the following list of atom symbols and charges :  </b>")}, echo};
    return read;
}

OxidationIndex::OxidationIndex(const QList<OxidationEntry> &table)
    : table(table)
{
    firstByName.reserve(table.size());
    firstBySymbol.reserve(table.size());
    // Filled from the end: a key's first entry in table order is inserted last and stays.
    for (qsizetype i = table.size() - 1; i >= 0; --i) {
        firstByName.insert(table.at(i).name.trimmed(), i);
        firstBySymbol.insert(table.at(i).symbol.trimmed(), i);
    }
}

OxidationEntry OxidationIndex::entryForName(const QString &key) const
{
    const qsizetype i = firstByName.value(key, -1);
    return i < 0 ? OxidationEntry() : table.at(i);
}

float OxidationIndex::chargeForSymbol(const QString &symbol) const
{
    const qsizetype i = firstBySymbol.value(symbol.trimmed(), -1);
    return i < 0 ? OxidationEntry().charge : table.at(i).charge;
}
