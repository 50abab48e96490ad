#include "atomtypes.h"

#include <algorithm>

namespace {
bool isBlank(QStringView text)
{
    return text.trimmed().isEmpty();
}

bool isAtomTypeTag(const QString &tag)
{
    return tag.startsWith(QLatin1String("_atom_type_"), Qt::CaseInsensitive);
}
} // namespace

AtomTypeItems findAtomTypeItems(const QStringList &lines, int block)
{
    AtomTypeItems items;
    for (const CifItem &item : readCifItems(lines)) {
        if (item.block != block || item.inFrame)
            continue;
        const auto atomTypeTags = std::count_if(item.tags.cbegin(), item.tags.cend(), isAtomTypeTag);
        if (atomTypeTags == 0)
            continue;
        const qsizetype columns = item.tags.size();
        const qsizetype symbol = item.tagIndex(QLatin1String("_atom_type_symbol"));
        if (items.kind != AtomTypeItems::Kind::None || !item.looped || atomTypeTags != columns || symbol < 0
            || item.tagIndex(QLatin1String("_atom_type_oxidation_number")) >= 0 || item.values.isEmpty()
            || item.values.size() % columns != 0) {
            return AtomTypeItems{AtomTypeItems::Kind::NotUnderstood, {}, 0, -1, {}, {}};
        }
        items.kind = AtomTypeItems::Kind::Loop;
        items.afterLastTag = item.afterLastTag;
        items.columns = columns;
        items.symbolColumn = symbol;
        for (qsizetype row = 0; row < item.values.size() / columns; ++row) {
            items.rowEnds.append(item.values.at((row + 1) * columns - 1).end);
            items.rowSymbols.append(cifValueText(item.values.at(row * columns + symbol).word));
        }
    }
    return items;
}

void addOxidationColumn(QStringList &lines, const AtomTypeItems &items, const QStringList &rowValues,
                        const QStringList &newRows)
{
    struct Insertion
    {
        TextPosition at;
        QStringList text; // several: one line each where they go on lines of their own
        bool ownLines;
    };
    QList<Insertion> insertions;
    insertions.append({items.afterLastTag, {QStringLiteral("_atom_type_oxidation_number")}, true});
    // New rows before the last row's own value: at the same place, they are put in first.
    if (!newRows.isEmpty())
        insertions.append({items.rowEnds.constLast(), newRows, true});
    for (qsizetype i = 0; i < items.rowEnds.size(); ++i)
        insertions.append({items.rowEnds.at(i), {rowValues.at(i)}, false});

    // From the end of the text back, so that the places still to come stay where they were.
    std::stable_sort(insertions.begin(), insertions.end(), [](const Insertion &a, const Insertion &b) {
        return a.at.line != b.at.line ? a.at.line > b.at.line : a.at.column > b.at.column;
    });
    for (const Insertion &insertion : std::as_const(insertions)) {
        QString &line = lines[insertion.at.line];
        if (insertion.ownLines && isBlank(QStringView(line).mid(insertion.at.column))) {
            for (qsizetype i = insertion.text.size() - 1; i >= 0; --i)
                lines.insert(insertion.at.line + 1, insertion.text.at(i));
        } else {
            // A comment may follow a quoted value with no blank ('Fe'#): the new value must not run into it.
            const bool blankAfter = insertion.at.column >= line.size() || line.at(insertion.at.column).isSpace();
            line.insert(insertion.at.column, QLatin1Char(' ') + insertion.text.join(QLatin1Char(' '))
                                                 + (blankAfter ? QString() : QStringLiteral(" ")));
        }
    }
}
