#ifndef MORVEL_CIFTOKENS_H
#define MORVEL_CIFTOKENS_H

#include <QList>
#include <QStringList>

// A place in a text held as lines: before the character at column of line.
struct TextPosition
{
    qsizetype line = -1;
    qsizetype column = 0;
};

// The lines of a text: split at LF, a CR before the LF dropped; a last line end gives no empty line.
QStringList cifLines(const QString &text);

// One CIF token. Values keep their quotes; a text field is its lines, from the one that opens it
// to the ';' that closes it, joined by LF.
struct CifToken
{
    enum Type { Value, Tag, Loop, Block, Frame, Stop };
    Type type = Value;
    TextPosition start;
    TextPosition end; // just after the token
    QString word;
    bool isTextField() const { return word.startsWith(QLatin1Char(';')) && start.column == 0; }
};

// Reads lines as CIF tokens: spaces, tabs and CRs separate, '#' before a token starts a comment
// (skipped), a quoted value ends at its quote followed by white space or '#', and a line starting
// with ';' opens a text field that the next such line closes. Quoted values and text fields are
// values even where they hold tags or reserved words; the reserved words (data_, global_, save_,
// loop_, stop_) and tags are known in any case.
class CifTokenReader
{
public:
    explicit CifTokenReader(const QStringList &lines) : lines(lines) {}
    bool next(CifToken &token);

private:
    const QStringList &lines;
    qsizetype line = 0;
    qsizetype column = 0;
};

// A value without its quotes (a text field without its ';' lines' markers).
QString cifValueText(const QString &word);

// Whether a value as written is one of CIF's nulls: '.' (inapplicable) or '?' (unknown).
bool isCifNull(const QString &word);

// A text as one CIF value: as it is where that reads back the same, else between quotes.
QString cifValueWord(const QString &text);

// One item of a data block: a loop, or a tag with its single value. Items inside save frames are
// marked; they do not belong to the block's own items.
struct CifItem
{
    int block = 0;       // data blocks begun before it (0: before the first data_ heading)
    bool looped = false;
    bool inFrame = false;
    QStringList tags;
    TextPosition afterLastTag;
    QList<CifToken> values;
    qsizetype tagIndex(QLatin1String tag) const; // the tag's column in any case; -1 when absent
};

// Every item of a CIF text, in file order.
QList<CifItem> readCifItems(const QStringList &lines);

#endif
