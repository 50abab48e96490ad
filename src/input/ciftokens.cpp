/*
 * Splits a CIF text into lines, reads them as tokens, and groups the tokens into items: loops with
 * their tags and values, or single tags with one value. Each item is marked with its block count
 * and whether it lies in a save frame. readCifItems drives a CifTokenReader over the lines that
 * cifLines gives, and the reader keeps its place as a line and a column between calls.
 * cifValueText, isCifNull and cifValueWord translate between values as written and their texts.
 */
#include "ciftokens.h"

#include <algorithm>

namespace {
bool isCifBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

bool startsWithWord(const QString &word, QLatin1String reserved)
{
    return word.startsWith(reserved, Qt::CaseInsensitive);
}

// What an unquoted word is. A reserved word cannot begin a value: "loop_x" is no value either.
CifToken::Type typeOf(const QString &word)
{
    if (word.startsWith(QLatin1Char('_')))
        return CifToken::Tag;
    if (startsWithWord(word, QLatin1String("data_")) || startsWithWord(word, QLatin1String("global_")))
        return CifToken::Block;
    if (startsWithWord(word, QLatin1String("save_")))
        return CifToken::Frame;
    if (startsWithWord(word, QLatin1String("loop_")))
        return CifToken::Loop;
    if (startsWithWord(word, QLatin1String("stop_")))
        return CifToken::Stop;
    return CifToken::Value;
}
} // namespace

QStringList cifLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting always yields at least one element, so constLast is defined. "a\nb\n" gives
    // ["a","b",""] and keeps two lines; an empty text gives no lines.
    if (lines.constLast().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

bool CifTokenReader::next(CifToken &token)
{
    while (line < lines.size()) {
        const QString &text = lines.at(line);
        // A text field opens only at column 0; a ';' later in a line is part of an ordinary word.
        if (column == 0 && text.startsWith(QLatin1Char(';'))) {
            qsizetype close = line + 1;
            while (close < lines.size() && !lines.at(close).startsWith(QLatin1Char(';')))
                ++close;
            token.type = CifToken::Value;
            token.start = {line, 0};
            // The reader is left at the end of the last line, so the next call finds nothing and
            // returns false.
            if (close == lines.size()) { // never closed: the field runs to the end
                token.end = {lines.size() - 1, lines.constLast().size()};
                token.word = lines.mid(line).join(QLatin1Char('\n'));
            } else {
                token.end = {close, 1};
                token.word = lines.mid(line, close - line).join(QLatin1Char('\n')) + QLatin1String("\n;");
            }
            line = token.end.line;
            column = token.end.column;
            return true;
        }
        while (column < text.size() && isCifBlank(text.at(column)))
            ++column;
        // '#' starts a comment only where a token would begin; inside an unquoted word it is kept.
        if (column >= text.size() || text.at(column) == QLatin1Char('#')) {
            ++line;
            column = 0;
            continue;
        }
        const qsizetype start = column;
        const QChar first = text.at(column);
        const bool quoted = first == QLatin1Char('\'') || first == QLatin1Char('"');
        if (quoted) {
            ++column;
            // A quote ends the value only before a blank, a '#' or the line's end, so 'O'Neil' is
            // one value.
            auto closes = [&](qsizetype i) {
                return text.at(i) == first
                    && (i + 1 == text.size() || isCifBlank(text.at(i + 1)) || text.at(i + 1) == QLatin1Char('#'));
            };
            while (column < text.size() && !closes(column))
                ++column;
            // Without a closing quote, column stops at the line's size and the value runs to the
            // line's end.
            column = std::min(column + 1, text.size());
        } else {
            while (column < text.size() && !isCifBlank(text.at(column)))
                ++column;
        }
        token.word = text.mid(start, column - start);
        token.start = {line, start};
        token.end = {line, column};
        // A quoted word is always a value, even when its text begins with '_' or a reserved word.
        token.type = quoted ? CifToken::Value : typeOf(token.word);
        return true;
    }
    return false;
}

QString cifValueText(const QString &word)
{
    // The size check keeps a lone quote as it is.
    if (word.size() >= 2 && (word.startsWith(QLatin1Char('\'')) || word.startsWith(QLatin1Char('"')))
        && word.endsWith(word.at(0)))
        return word.mid(1, word.size() - 2);
    // An unclosed field lacks the "\n;" and keeps its ';'. For ";ab\n;" (size 5), mid(1, 2) gives
    // "ab".
    if (word.startsWith(QLatin1Char(';')) && word.endsWith(QLatin1String("\n;")))
        return word.mid(1, word.size() - 3);
    return word;
}

bool isCifNull(const QString &word)
{
    return word == QLatin1String(".") || word == QLatin1String("?");
}

QString cifValueWord(const QString &text)
{
    // Only printable ASCII may stand unquoted, and no word that begins as a tag, a comment, a
    // quote, a text field or a reserved word would, nor the null values "." and "?".
    const bool plain = !text.isEmpty() && typeOf(text) == CifToken::Value && text != QLatin1String(".")
        && text != QLatin1String("?")
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c > QLatin1Char(' ') && c <= QLatin1Char('~'); })
        && !QStringLiteral("#$'\";[]").contains(text.at(0));
    if (plain)
        return text;
    // Symbols come from a table whose fields hold no blanks and no '#', so a quote inside cannot end them.
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// Returns the first tag that matches, ignoring case.
qsizetype CifItem::tagIndex(QLatin1String tag) const
{
    for (qsizetype i = 0; i < tags.size(); ++i)
        if (tags.at(i).compare(tag, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QList<CifItem> readCifItems(const QStringList &lines)
{
    QList<CifItem> items;
    CifTokenReader reader(lines);
    CifToken token;
    int block = 0;
    bool inFrame = false;
    bool inLoop = false; // the last item is a loop that may take more tags or values
    bool wantsValue = false; // the last item is a single tag still without its value
    while (reader.next(token)) {
        switch (token.type) {
        case CifToken::Block:
            ++block;
            inFrame = false;
            inLoop = wantsValue = false;
            break;
        case CifToken::Frame:
            // "save_name" opens a frame, a bare "save_" closes it.
            inFrame = token.word.size() > 5;
            inLoop = wantsValue = false;
            break;
        case CifToken::Stop:
            inLoop = wantsValue = false;
            break;
        case CifToken::Loop:
            // Until a tag arrives, afterLastTag is the place just after "loop_".
            items.append(CifItem{block, true, inFrame, {}, token.end, {}});
            inLoop = true;
            wantsValue = false;
            break;
        case CifToken::Tag:
            // A loop takes tags only until its first value. A later tag starts a single item and
            // ends the loop.
            if (inLoop && items.constLast().values.isEmpty()) {
                items.last().tags.append(token.word);
                items.last().afterLastTag = token.end;
                break;
            }
            items.append(CifItem{block, false, inFrame, {token.word}, token.end, {}});
            inLoop = false;
            wantsValue = true;
            break;
        case CifToken::Value:
            // A single tag takes one value; any value outside a loop or a waiting tag is dropped.
            if (inLoop || wantsValue)
                items.last().values.append(token);
            wantsValue = false;
            break;
        }
    }
    return items;
}
