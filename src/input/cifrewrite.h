#ifndef MORVEL_CIFREWRITE_H
#define MORVEL_CIFREWRITE_H

#include "logstyle.h"
#include "oxidationtable.h"

#include <QStringList>

// The whole rewriting of a CIF text. The atom-site loop (the first loop with "_atom_site_label",
// read as CIF tokens) keeps its rows for which the table has an entry, each on a line of its own,
// its values one space apart and the table's symbol as its type symbol; rows without a match are
// left out. The block gets the oxidation number of each symbol, in a new atom-type loop right
// after the atom rows or, where the block has an atom-type loop already, in a new column of it.
// Everything before the first row and after the last one stays as it is, line for line.
// Only a Rewritten outcome carries a text to write, every line ended by a single LF; any other
// outcome means the file must stay as it is.
struct CifRewrite
{
    enum class Outcome {
        Rewritten,
        NoAtomSiteLabel,
        SitesNotLooped,
        NoTypeSymbol,
        RowsNotWhole,
        OtherItemsInLoop,
        NoAtomKept,
        AtomTypesNotUnderstood
    };

    Outcome outcome = Outcome::Rewritten;
    LogGroups log;
    QString text;
};

CifRewrite rewriteCifText(const QString &text, const OxidationIndex &index);

#endif
