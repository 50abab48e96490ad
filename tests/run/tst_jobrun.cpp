// Whole runs through the Run, Kill and editor buttons, with shell scripts in place of the two
// programs: the job files, the converter's judgement, kept results, the result display.
#include "runlogic.h"
#include "testsupport.h"

#include <QScrollBar>

#include <csignal>
#include <cstring>
#include <sys/stat.h>

namespace {
// What the parameter file writer logs for the start-up form, with "PART" in morvelpartxt.txt.
QStringList params(int format)
{
    // The INPUT line carries the format index passed in: the tests pass 0 for a CIF input that
    // goes through the converter and 1 for a plain input, so params(0) is the start of every
    // converter run's log.
    return {"Writing morvel.par file:", "PART", "Job options :", "-------------------", "DMAX       \t= 4",
            "TOLERANCE   \t= 10", "THRESH     \t= 3.1", "INPUT      \t= " + QString::number(format), "OUTPUT     \t= 0",
            "PRINT TYPE \t= 0", "MAX V-ATOMS\t= 11", "Done."};
}
// The converter call as the log shows it, with each path quoted; the tests turn "%1" into the
// job's folder with replaceInStrings before comparing.
const QString command = "\"./conv\" \"%1/in.cif\" \"%1/morvel.in\"";
const QStringList converting{"Running CIF parser tool ...", "-->  Starting CIF parser ...", command};
const QString failure = "Something went wrong with Import procedure !";
// The pair logged each time ERROR is seen in the converter's output, so a row with two sightings
// expects it twice.
const QStringList errorSeen{failure, "Please check cifparser.log file."};
const QString morvelFailure = "Something went wrong with morvel program !";
// In resultDisplay, the title line, banner.at(2), locates the result: the first result line comes
// three lines after it, past the two closing '#' lines.
const QStringList banner{QString(61, '#'), QString(15, '#'), QString(15, '#') + "\t\t" + QString(12, ' ') + "MORVEL.OUT",
                         QString(15, '#'), QString(61, '#')};
// Kill logs both lines whichever program runs, and also when nothing runs at all.
const QStringList killed{"Killing Import program process", "Killing Morvel program process"};
const QString copying = "Copying input file as \"morvel.in\" file";
const QString exists = "A \"MORVEL.OUT\" file already exists in the working directory !";
// The tests append the number of the free slot, so renamed + "1" is the line for MORVEL.OUT.old1.
const QString renamed = "It has been renamed as : /MORVEL.OUT.old";
const QString morvelStart = "--> Starting Morvel ..."; // rich text: blanks run together
// The tests fill in %2 with the bin folder and %3 with the program that lacks the run bit.
const QString noRunBit = "%2/%3 could not be started: execvp: Permission denied";
} // namespace

// Each test makes its own Job and drives an Import dialog through it; each *_data slot feeds rows
// to the slot of the same name, read there with QFETCH, or compared directly with QTEST.
class TestJobRun : public QObject
{
    Q_OBJECT

private slots:
    // Rows vary the part text file, a job file that cannot be written, and the chosen input, and
    // give the expected morvel.par bytes and opening log lines.
    void jobFiles_data()
    {
        QTest::addColumn<QByteArray>("part");   // morvelpartxt.txt; null: none
        QTest::addColumn<QString>("blocked");   // a directory in this job file's place
        QTest::addColumn<QString>("input");     // the chosen file, a CIF if *.cif; "gone": it has vanished
        QTest::addColumn<QByteArray>("par");
        QTest::addColumn<QStringList>("lines");
        // The morvel.par record for a plain input; its second field is 1 where the CIF row has 0,
        // following the format index.
        const QByteArray line = "   4          1   0   0   0    10   1.6 3.1   11 .001 0.5\n";
        // The part file's CRLF text "two\r\nlines" is expected in the log as two lines in the
        // place of "PART".
        QStringList withPart = params(1);
        withPart[1] = "two";
        withPart.insert(2, "lines");
        // The part text follows the record after a single blank, as " PART\n".
        QTest::newRow("CIF through the converter") << QByteArray("PART") << "" << "in.cif"
            << QByteArray("   4          0   0   0   0    10   1.6 3.1   11 .001 0.5\n PART\n")
            << params(0) + converting + QStringList{"DONE !!!", exists, renamed + "1", morvelStart};
        QTest::newRow("part text kept as is") << QByteArray("two\r\nlines") << "" << "a.txt" << line + " two\r\nlines\n"
                                              << withPart + QStringList{copying, "DONE !!!", exists, renamed + "1", morvelStart};
        // With the two part lines removed, an empty part file logs nothing between the header and
        // "Job options".
        withPart.remove(1, 2);
        QTest::newRow("empty part file") << QByteArray("") << "" << "a.txt" << line + " \n"
                                         << withPart + QStringList{copying, "DONE !!!", exists, renamed + "1", morvelStart};
        // With no part file, the error line stands where the part text would be, and morvel.par
        // gets the record alone.
        withPart.insert(1, "Something went wrong while opening \"morvelpartxt.txt\" file!");
        QTest::newRow("no part file, the staged file itself") << QByteArray() << "" << "morvel.in" << line
            << withPart + QStringList{"Input as \"morvel.in\" file", "DONE !!!", exists, renamed + "1", morvelStart};
        // A job file that was not written stops the run: no DONE, no MORVEL on stale files.
        QTest::newRow("morvel.par cannot be written") << QByteArray("PART") << "morvel.par" << "a.txt" << QByteArray("<none>")
            << QStringList{"Writing morvel.par file:", "Something went wrong while opening a new \"morvel.par\" file!"};
        // morvel.par is written before the copy fails, so its bytes still match and the log stops
        // at the open error.
        QTest::newRow("morvel.in cannot be written") << QByteArray("PART") << "morvel.in" << "a.txt" << line + " PART\n"
            << params(1) + QStringList{copying, "Something went wrong while opening a new \"morvel.in\" file!"};
        // "%1" is replaced by the job's folder, so the log must name the full path of the vanished
        // input.
        QTest::newRow("the input has vanished") << QByteArray("PART") << "" << "gone" << line + " PART\n"
            << params(1) + QStringList{copying, "Something went wrong while opening input file!", "argument was %1/gone"};
    }
    void jobFiles()
    {
        QFETCH(QByteArray, part);
        QFETCH(QString, blocked);
        QFETCH(QString, input);
        QFETCH(QStringList, lines);
        Job job;
        // Removed first so that the null row really runs without a part file, whatever an earlier
        // test left in the bin folder.
        QFile::remove(job.file("morvelpartxt.txt", job.bin.path()));
        if (!part.isNull())
            writeFile(job.file("morvelpartxt.txt", job.bin.path()), part);
        writeFile(job.file("morvel.par"), QByteArray(500, 'x')); // an earlier, longer file leaves nothing behind
        if (!blocked.isEmpty()) {
            // A directory under the job file's name makes opening that file for writing fail.
            QFile::remove(job.file(blocked));
            QVERIFY(QDir(job.work).mkdir(blocked));
        }
        // Every row that reaches MORVEL expects this file to move to MORVEL.OUT.old1.
        writeFile(job.file("MORVEL.OUT"), "earlier");
        const bool cif = input.endsWith(".cif");
        job.choose(input, cif ? cifWithNumbers : "in", cif ? 0 : 1);
        if (input == "gone")
            QFile::remove(job.file("gone"));
        else // a private input gives a private staged copy
            QFile::setPermissions(job.file(input), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(job.run());
        QTEST(job.bytes("morvel.par"), "par");
        // Only runs that get as far as starting MORVEL end their expected lines with morvelStart.
        const bool ran = lines.constLast() == morvelStart;
        // Only the expected prefix is compared, since MORVEL's own output can follow;
        // replaceInStrings also edits lines in place.
        QCOMPARE(job.lines().mid(0, lines.size()), lines.replaceInStrings("%1", job.work));
        // When the run reaches MORVEL, the result must equal the input's bytes; otherwise the
        // earlier result must be untouched.
        QCOMPARE(job.bytes("MORVEL.OUT"), ran ? job.bytes(input) : QByteArray("earlier"));
        // The run is expected to show red when it stopped early or when the part file was missing.
        QCOMPARE(job.shownRed(), !ran || part.isNull());
        if (ran) { // and so does what MORVEL writes from it
            for (const char *file : {"morvel.in", "MORVEL.OUT"})
                QCOMPARE(QFileInfo(job.file(file)).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }

    void converter_data()
    {
        QTest::addColumn<QByteArray>("body"); // null: the converter lacks the run bit
        QTest::addColumn<QStringList>("tail");
        QTest::newRow("exit 2") << QByteArray("exit 2") << converting + QStringList{failure};
        // With no run bit, the start error comes between the first converting line and the command
        // line, which is logged last.
        QTest::newRow("cannot start") << QByteArray()
                                      << QStringList{converting[0], "error occured : 0", failure, noRunBit, converting[2]};
        QTest::newRow("exit 0, no morvel.in written") << QByteArray("exit 0") << converting + QStringList{
            "There is no \"morvel.in\" file in the working directory: MORVEL has not been started !"};
        // "NO ERR" and "ORS" arrive 0.3 s apart and join into "NO ERRORS", which counts as one
        // sighting and "ERROR" as the second; the copy and exit 0 that follow still must not start
        // MORVEL.
        QTest::newRow("ERROR split, twice, then exit 0")
            << QByteArray("printf 'NO ERR'; sleep 0.3; echo 'ORS'; sleep 0.3; echo ERROR; cp \"$1\" \"$2\"")
            << converting + errorSeen + errorSeen;
        // A hundred million bytes without a newline come before the ERROR line, which must still
        // be found.
        QTest::newRow("100 MB of output, then ERROR") << QByteArray("head -c 100000000 /dev/zero | tr '\\0' x; echo ERROR")
                                                      << converting + errorSeen;
    }
    void converter()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, tail);
        Job job;
        job.script("conv", body);
        // Read permission for the owner alone leaves the script without a run bit.
        if (body.isNull())
            QFile(job.file("conv", job.bin.path())).setPermissions(QFileDevice::ReadOwner);
        job.choose("in.cif", cifWithNumbers, 0);
        writeFile(job.file("morvel.in"), "an earlier job's");
        QVERIFY(job.run(100000)); // a flood takes a while on a busy machine
        // The short wait lets late output arrive, so any extra log line would fail the comparison.
        QTest::qWait(50);
        QCOMPARE(job.lines(), params(0) + tail.replaceInStrings("%1", job.work).replaceInStrings("%2", job.bin.path()).replaceInStrings("%3", "conv"));
        QVERIFY(!QFile::exists(job.file("MORVEL.OUT")));
    }

    void kill_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("tail");
        // Killing the converter ends in exit code 1 and the failure line twice.
        QTest::newRow("converter") << 0 << killed + QStringList{"error occured : 1", failure, failure};
        QTest::newRow("MORVEL") << 1 << killed + QStringList{morvelFailure} + banner;
    }
    void kill()
    {
        QFETCH(int, format);
        QFETCH(QStringList, tail);
        Job job;
        // A program that starts another: Kill reaches both.
        job.script(format == 0 ? "conv" : "morvel", "sleep 30 & echo $! > ../helper; wait");
        job.choose(format == 0 ? "in.cif" : "in.dat", cifWithNumbers, format);
        job.dlg->importButton->click();
        // While a run is going, only Kill is enabled.
        QVERIFY(job.dlg->killbutton->isEnabled() && !job.dlg->importButton->isEnabled());
        // The helper file appears once the script has started its background sleep, so Kill then
        // has two processes to reach.
        QTRY_VERIFY(QFile::exists(job.file("helper", job.bin.path())));
        job.dlg->killbutton->click();
        QTRY_VERIFY(job.idle());
        // Only the last lines are compared, since earlier ones depend on the program that ran.
        QTRY_COMPARE(job.lines().mid(job.lines().size() - tail.size()), tail);
        // Gone, or a zombie waiting for its new parent to reap it.
        const QString helper = "/proc/" + readFile(job.file("helper", job.bin.path())).trimmed() + "/stat";
        QTRY_VERIFY(!QFile::exists(helper) || readFile(helper).contains(") Z "));
        job.dlg->killImport(); // with nothing running: both lines, still idle
        QCOMPARE(job.lines().mid(job.lines().size() - 2), killed);
        QVERIFY(job.idle());
    }

    void keptResult_data()
    {
        QTest::addColumn<int>("taken");
        QTest::addColumn<bool>("startable");
        QTest::addColumn<QStringList>("tail");
        QTest::addColumn<QByteArray>("result");
        // With old1 and old2 taken, the earlier result moves to old3 and the new result is shown
        // after the banner.
        QTest::newRow("old1 and old2 taken") << 2 << true << QStringList{renamed + "3", morvelStart} + banner + QStringList{"new"}
                                             << QByteArray("new");
        // With old1 to old100 all taken, no run starts and MORVEL.OUT keeps the earlier bytes.
        QTest::newRow("all 100 taken") << 100 << true
            << QStringList{exists, "The earlier \"MORVEL.OUT\" could not be renamed as \"MORVEL.OUT.old1\" to "
                                   "\"MORVEL.OUT.old100\": MORVEL has not been started !"} << QByteArray("earlier");
        // A MORVEL without its run bit still gets the earlier result renamed, and leaves an empty
        // MORVEL.OUT.
        QTest::newRow("MORVEL cannot start: an empty result") << 0 << false
                                                              << QStringList{renamed + "1", morvelFailure, noRunBit} + banner << QByteArray("");
    }
    void keptResult()
    {
        QFETCH(int, taken);
        QFETCH(bool, startable);
        QFETCH(QStringList, tail);
        Job job;
        if (!startable)
            QFile(job.file("morvel", job.bin.path())).setPermissions(QFileDevice::ReadOwner);
        // Each taken slot holds its own number, so slot 100 reads "100" when the rename was
        // refused.
        for (int n = 1; n <= taken; ++n)
            writeFile(job.file("MORVEL.OUT.old" + QString::number(n)), QByteArray::number(n));
        writeFile(job.file("MORVEL.OUT"), "earlier");
        job.choose("a.txt", "new", 1);
        QVERIFY(job.run());
        QTRY_COMPARE(job.lines().mid(job.lines().size() - tail.size()), tail.replaceInStrings("%2", job.bin.path()).replaceInStrings("%3", "morvel"));
        QTEST(job.bytes("MORVEL.OUT"), "result");
        // qMin picks the slot to check: taken 0 checks old1, taken 2 checks old3, both holding
        // "earlier"; taken 100 checks old100, still "100".
        QCOMPARE(job.bytes("MORVEL.OUT.old" + QString::number(qMin(taken + 1, 100))), QByteArray(taken < 100 ? "earlier" : "100"));
    }

    void resultDisplay_data()
    {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("atTitle"); // the view at the anchor; otherwise at the bottom
        // Two hundred paragraphs before the anchor and two hundred after give a view tall enough
        // to scroll, and the image names a device.
        const QByteArray rich = "<html><body><p>head   er<img src=\"/dev/zero\"></p>" + QByteArray(200, '\n').replace("\n", "<p>x</p>")
                                + "<a name=\"TITLE\">Title</a>" + QByteArray(200, '\n').replace("\n", "<p>y</p>");
        // 0xB0, 0xC5 and 0x80 are expected as their Windows-1252 characters, and 0x81 as the
        // replacement character.
        QTest::newRow("Windows-1252") << QByteArray("25 \xb0" "C  \xc5\n\x80 \x81\n") << QStringList{"25 \u00B0C  \u00C5", "\u20AC \uFFFD"} << false;
        // The rich text runs the blanks of "head   er" together and shows the image as the object
        // character.
        QTest::newRow("rich with TITLE") << rich << QStringList{"head er\uFFFC", "x"} << true;
        QTest::newRow("rich without TITLE") << QByteArray(rich).replace("TITLE", "OTHER") << QStringList{"head er\uFFFC", "x"} << false;
        QByteArray large;
        // Each line is "distance" followed by its own byte offset: "distance 0\n" is 11 bytes, so
        // the second line reads "distance 11"; lines are added until the size passes
        // resultLogLimit.
        while (large.size() <= resultLogLimit)
            large += "distance " + QByteArray::number(large.size()) + "\n";
        QTest::newRow("larger than the log takes") << large << QStringList{"distance 0", "distance 11"} << false;
    }
    void resultDisplay()
    {
        QFETCH(QByteArray, result);
        QFETCH(QStringList, shown);
        QFETCH(bool, atTitle);
        Job job;
        writeFile(job.file("result", job.bin.path()), result);
        // A result that marks up the log may name a device or a FIFO: neither is read.
        job.script("morvel", "cat ../result > MORVEL.OUT; exit 3");
        QVERIFY(::mkfifo(QFile::encodeName(job.file("fifo")).constData(), 0600) == 0);
        writeFile(job.file("morvelpartxt.txt", job.bin.path()), "<img src=\"/dev/zero\"><img src=\"" + job.file("fifo").toUtf8() + "\">");
        // A fixed size on screen gives the log a scroll bar with room to move.
        job.dlg->resize(600, 400);
        job.dlg->show();
        job.choose("a.txt", "x", 1);
        QVERIFY(job.run());
        const QStringList lines = job.lines();
        // Three lines past the title is the first result line; six lines back from there is the
        // line just before the banner.
        const qsizetype start = lines.indexOf(banner.at(2)) + 3;
        QCOMPARE(lines.at(start - banner.size() - 1), morvelFailure);
        QCOMPARE(lines.mid(start, shown.size()), shown);
        QCOMPARE(job.bytes("MORVEL.OUT"), result);
        // The result's columns line up as in the file; the dialog's own lines and markup keep their fonts.
        const auto fixedPitch = [&](const QString &text) {
            return QFontInfo(job.dlg->importlog->document()->find(text).charFormat().font()).fixedPitch();
        };
        // Plain results are expected in a fixed-pitch font, HTML results not.
        QCOMPARE(fixedPitch(shown.first()), !result.startsWith("<html>"));
        QVERIFY(!fixedPitch(banner.at(2)) && !fixedPitch(morvelFailure));
        const bool whole = result.size() <= resultLogLimit;
        // The notice that the log shows only part of the result is expected as the last line, with
        // the result's size in bytes.
        QCOMPARE(lines.constLast().startsWith("The result is larger than the log shows (" + QString::number(result.size()) + " bytes)"), !whole);
        if (!whole)
            QVERIFY(lines.at(lines.size() - 2).startsWith("distance ") && job.text().size() < resultLogLimit + 2000);
        const QScrollBar *bar = job.dlg->importlog->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // A result with the TITLE anchor leaves the view there; any other ends scrolled to the
        // bottom.
        QCOMPARE(bar->value() == bar->maximum(), !atTitle);
    }

    // The job files and the result have fixed names in a folder: a second run there, from another
    // window, is refused until the first has ended.
    void oneRunPerFolder()
    {
        Job job;
        // exec makes sleep take over the script's process, so MORVEL keeps running until killed.
        job.script("morvel", "cat morvel.in > MORVEL.OUT; exec sleep 30");
        job.choose("a.txt", "first", 1);
        // A FIFO someone put under the lock's name is no lock (and reading it would never end).
        QVERIFY(::mkfifo(QFile::encodeName(job.file("MorvelGUI.lock")).constData(), 0666) == 0);
        job.dlg->importButton->click();
        Import other;
        writeFile(job.file("b.txt"), "second");
        other.InputBox->setCurrentIndex(1);
        other.takeInputFile(job.file("b.txt"));
        other.importButton->click();
        // The second dialog, in the same folder, is refused with this line.
        QCOMPARE(logLines(other.importlog).constLast(), "No run is started in the folder " + job.work + " : another run is going on there.");
        QVERIFY(other.importButton->isEnabled() && !other.killbutton->isEnabled() && !job.idle());
        // The refused run changed nothing: morvel.in is still the first job's, and no result was
        // renamed.
        QVERIFY(job.bytes("morvel.in") == "first" && !QFile::exists(job.file("MORVEL.OUT.old1")));
        job.dlg->killbutton->click();
        // Kill ends the run and removes the lock, which had to replace the FIFO.
        QTRY_VERIFY(job.idle() && !QFile::exists(job.file("MorvelGUI.lock")));
    }

    // A dialog ended by a terminal's or a session's signal ends its run's programs first: nothing
    // writes into the folder after it. A dialog killed outright leaves its lock, which the next
    // run takes over.
    void endedBySignal_data()
    {
        QTest::addColumn<int>("number");
        // SIGKILL cannot be caught; it is the case where the lock stays behind.
        for (int number : {SIGINT, SIGTERM, SIGHUP, SIGKILL})
            QTest::newRow(sigabbrev_np(number)) << number;
    }
    void endedBySignal()
    {
        QFETCH(int, number);
        Job job;
        // The script records its own pid, then writes MORVEL.OUT only if it outlives the sleep.
        job.script("morvel", "echo $$ > ../pid; sleep 30; echo late > MORVEL.OUT");
        writeFile(job.file("a.txt"), "x");
        QProcess dialog;
        dialog.start(SIGNAL_HELPER, {job.file("a.txt")});
        // A positive pid in the file shows that MORVEL has started, so the signal lands mid-run.
        QTRY_VERIFY(readFile(job.file("pid", job.bin.path())).trimmed().toInt() > 0);
        ::kill(pid_t(dialog.processId()), number);
        // On a crash exit, the test expects the exit code to be the number of the signal that
        // ended the dialog.
        QVERIFY(dialog.waitForFinished() && dialog.exitStatus() == QProcess::CrashExit && dialog.exitCode() == number);
        const QString standIn = "/proc/" + readFile(job.file("pid", job.bin.path())).trimmed() + "/stat"; // gone, or a zombie
        QTRY_VERIFY(!QFile::exists(standIn) || readFile(standIn).contains(") Z "));
        // The late write never happened, because the script was ended before its sleep ran out.
        QVERIFY(!QFile::exists(job.file("MORVEL.OUT")));
        // The lock stays only after SIGKILL; the other signals remove it on the way out.
        QCOMPARE(QFile::exists(job.file("MorvelGUI.lock")), number == SIGKILL);
        // A new run in the same folder must take over the stale lock and remove it when done.
        job.script("morvel", "cat morvel.in > MORVEL.OUT");
        job.choose("a.txt", "y", 1);
        QVERIFY(job.run());
        QVERIFY(job.bytes("MORVEL.OUT") == "y" && !QFile::exists(job.file("MorvelGUI.lock")));
    }

    void editorAndOddPaths()
    {
        Job job;
        // A fake xdg-open that appends each argument it gets, one per line, to the args file.
        job.script("xdg-open", "printf '%s\\n' \"$@\" >> '" + job.file("args", job.bin.path()).toUtf8() + "'");
        const QByteArray path = qgetenv("PATH");
        // The bin folder goes first on PATH, so the fake is found before any real opener.
        qputenv("PATH", job.bin.path().toUtf8() + ':' + path);
        job.choose("a.txt", "x", 1);
        job.dlg->openButton->click();
        QCOMPARE(job.lines().constLast(), "There is no MORVEL.OUT file in the current directory!");
        writeFile(job.file("MORVEL.OUT"), "r");
        // Two clicks are expected to open the result twice, giving the path twice in args.
        job.dlg->openButton->click();
        job.dlg->openButton->click();
        const QByteArray arg = job.file("MORVEL.OUT").toUtf8() + "\n";
        QTRY_COMPARE(readFile(job.file("args", job.bin.path())), arg + arg);
        // With PATH empty, no editor can be found, and the dialog says so.
        qputenv("PATH", "");
        job.dlg->openButton->click();
        QCOMPARE(job.lines().constLast(), "No text editor could be started: open " + job.file("MORVEL.OUT") + " with one yourself.");
        // PATH is put back so that later steps and tests find their programs.
        qputenv("PATH", path);

        // Spaces and quotes in every path reach the programs intact; markup in them is shown as typed.
        QVERIFY(QDir(job.bin.path()).mkpath("my tools") && QDir(job.bin.path()).mkpath("job \"one\" <b>dir"));
        // The converter script records its arguments, then copies its input to morvel.in.
        job.script("my tools/conv \"x\"", "printf '%s\\n' \"$@\" > args; cp \"$1\" \"$2\"");
        job.script("my tools/mor vel", "cat morvel.in > MORVEL.OUT");
        // binaries.txt maps MORVEL and PARSER to the odd paths, relative to the bin folder.
        writeFile(job.file("binaries.txt", job.bin.path()), "MORVEL ./my tools/mor vel\nPARSER ./my tools/conv \"x\"\n");
        job.dlg = std::make_unique<Import>();
        job.work = job.bin.path() + "/job \"one\" <b>dir";
        job.choose("in put.cif", cifWithNumbers, 0);
        QVERIFY(job.run());
        // Both arguments must arrive whole, blanks included, as one line each.
        QCOMPARE(job.bytes("args"), (job.file("in put.cif") + "\n" + job.file("morvel.in") + "\n").toUtf8());
        QCOMPARE(job.bytes("MORVEL.OUT"), cifWithNumbers);
        // The command line is logged as typed, with its quotes and the folder's "<b>".
        QVERIFY(job.lines().contains(QString("\"./my tools/conv \"x\"\" \"%1\" \"%2\"").arg(job.file("in put.cif"), job.file("morvel.in"))));
    }
};

QTEST_MAIN(TestJobRun)
#include "tst_jobrun.moc"
