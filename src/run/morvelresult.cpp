#include "filereplace.h"
#include "import.h"
#include "logstyle.h"
#include "runlogic.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLockFile>
#include <QProcess>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <limits>

namespace {
// Whether the document names an anchor "TITLE" from the paragraph at position on.
bool hasTitleAnchor(const QTextDocument *document, int position)
{
    for (QTextBlock block = document->findBlock(position); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().anchorNames().contains(QLatin1String("TITLE")))
                return true;
        }
    }
    return false;
}

// The result's tables are aligned with blanks, as in the file: they line up only in a fixed-pitch
// font. A platform without a desktop theme (offscreen, minimal) names its ordinary font here.
QFont resultFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!QFontInfo(font).fixedPitch()) {
        font.setFamilies({QStringLiteral("monospace")});
        font.setStyleHint(QFont::TypeWriter);
    }
    return font;
}

// Appends plain text as QTextEdit::append does, but in the given font. It is inserted in that
// font at once: restyling a large result afterwards would take as long again.
void appendInFont(QTextEdit *log, const QString &text, const QFont &font)
{
    const bool atBottom = log->textCursor().atEnd();
    QTextCharFormat format;
    format.setFont(font);
    QTextCursor cursor(log->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(cursor.blockFormat(), format);
    cursor.insertText(text, format);
    if (atBottom)
        log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());
}
} // namespace

void Import::checkStartMorvel()
{
    importlog->append(QStringLiteral("<br>-->  Starting Morvel ..."));
}

void Import::endMorvel(int exitCode)
{
    // The folder stays this run's until its result has been read.
    const std::unique_ptr<QLockFile> lock = std::move(runLock);
    updateButtons();
    if (exitCode != 0)
        importlog->append(LogStyle::error(QStringLiteral(" Something went wrong with morvel program ! ")));
    if (morvelProcess->error() == QProcess::FailedToStart)
        importlog->append(startFailureLine(morvelProcess->program(), morvelProcess->errorString()));

    // Opened read-write like every file here: a missing result is created (anew) and shown empty.
    // Only an ordinary file is read; the log shows no more than its beginning.
    QFile result(workingDir + QStringLiteral("/MORVEL.OUT"));
    OpenResult opened = openOrdinaryFile(result, QIODevice::ReadWrite, std::numeric_limits<qint64>::max());
    if (opened == OpenResult::Missing && createNewFile(result))
        opened = OpenResult::Opened;
    if (opened != OpenResult::Opened) {
        importlog->append(LogStyle::error(QStringLiteral(" Something went wrong while opening a \"morvel.out\" file! ")));
        return;
    }

    importlog->append(QStringLiteral(" "));
    importlog->append(QStringLiteral(" "));
    for (const QString &line : resultBanner())
        importlog->append(line);

    // One append of the whole text, or of the beginning of a very large one: the file itself is
    // never cut, and the editor shows all of it.
    const ResultText shown = readResultText(result);
    const int start = importlog->document()->characterCount() - 1;
    // A result in markup keeps the fonts it asks for.
    if (Qt::mightBeRichText(shown.text))
        importlog->append(shown.text);
    else
        appendInFont(importlog, shown.text, resultFont());
    if (!shown.whole)
        importlog->append(resultTooLargeLine(shown.fileSize));
    // Without the anchor the view stays where the append left it, instead of going to the top.
    if (hasTitleAnchor(importlog->document(), start))
        importlog->scrollToAnchor(QStringLiteral("TITLE"));
}

void Import::openMorvelOut()
{
    const QString path = workingDir + QStringLiteral("/MORVEL.OUT");
    if (!QFile::exists(path)) {
        importlog->append(LogStyle::error(QStringLiteral(" There is no MORVEL.OUT file in the current directory! ")));
        return;
    }
    const QString editor = textEditorProgram();
    if (editor.isEmpty() || !QProcess::startDetached(editor, {path}))
        importlog->append(noEditorLine(path));
}
