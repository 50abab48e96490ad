// The plain functions behind the dialog: the oxidation table, the CIF rewriting, the job files'
// text, the result text, the guarded markup resources.
#include "cifrewrite.h"
#include "commandline.h"
#include "filereplace.h"
#include "inputpaths.h"
#include "logwindow.h"
#include "runlogic.h"
#include "testsupport.h"
#include "toolconfiguration.h"

#include <QImage>

#include <csignal>
#include <numeric>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Concatenates the groups in order into one list, so a test can compare the whole log, headings
// included, with a single expected list; no groups give an empty list.
QStringList flat(const LogGroups &groups) { return std::accumulate(groups.cbegin(), groups.cend(), QStringList()); }

// The header of an atom-site loop with three columns (label, type symbol, fract_x), so each row in
// the tests below carries three values.
const QByteArray tags = "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n";
// The two-column atom-type loop header that the rewrite appends after the site rows when the block
// has no atom-type loop of its own; its rows are "symbol charge", e.g. "Fe3+ 3".
const QByteArray typeLoop = "loop_\n_atom_type_symbol\n_atom_type_oxidation_number\n";
// The heading the rewrite log opens with once it starts pairing site labels with table entries;
// one " Atom … has symbol … and charge …" line follows per kept site.
const QString pairing = "<br><b> Now identifying pairs atom symbol/atom names : </b>";
// The two lines that head the list of site labels with no entry in the table; the expected logs
// add those labels after them, one per line.
const QStringList noMatch{"<br><b><font color=#FF3300> WARNING ! </font></b>",
                          "<b>The following atoms do not have any match in \"oxidation.dat\" file : </b>"};
// The tail shared by every refusal line that the refused lambda in rewrite_data builds.
const QString unchanged = " The input file is left unchanged. </font></b><br>";

// Writing to a file stops after limit bytes, as on a full disk, while the object lives.
struct FileSizeLimit
{
    // The limits in force before construction; the destructor puts them back.
    rlimit previous{};
    explicit FileSizeLimit(rlim_t limit)
    {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // test process, so the code under test sees a failed write as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered; the hard limit stays as it was, so the destructor can
        // raise the soft one again.
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit low = previous;
        low.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &low);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous); }
};

// What stands under a name, as a shared folder may hold it.
QString kindOf(const QString &path)
{
    // The checks run in order: the link test comes first because exists() and isFile() follow
    // links, so a dangling link reports "link" rather than "nothing", and a FIFO or device reports
    // "special".
    const QFileInfo info(path);
    // A regular file of the effective user also yields its content (e.g. "ours:new"), so one
    // string checks both ownership and what was written.
    return info.isSymLink() ? "link" : !info.exists() ? "nothing" : !info.isFile() ? "special"
           : info.ownerId() == ::geteuid() ? "ours:" + readFile(path) : "theirs";
}
} // namespace

// Registers the enum as a metatype so it can be a QTest data column fetched with QTEST.
Q_DECLARE_METATYPE(CifRewrite::Outcome)

class TestLogic : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the table text, the entries expected as "name|symbol|charge" lines, and the
    // log groups flattened into one list.
    void oxidationTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QStringList>("log");
        const QString got = "<b>Got the following list of atom symbols and charges :  </b>";
        const QString invalid = "<br><b><font color=#FF3300> Invalid line in \"oxidation.dat\" file! </font></b><br>";
        const QString shouldBe = "<b> should be of type :  atom_names atom_symbol atom_charge </b><br>";
        // One line may list several names before its last two fields, the symbol and the charge:
        // each name becomes its own entry sharing them.
        QTest::newRow("several names") << "Fe1 Fe2 Fe 3\nO1 O -2\n" << "Fe1|Fe|3\nFe2|Fe|3\nO1|O|-2"
                                       << QStringList{got, "Fe1  Fe  3", "Fe2  Fe  3", "O1  O  -2"};
        // Commas, tabs and spaces all separate fields, empty fields between separators are
        // skipped, CR LF is accepted, and the last line needs no line end.
        QTest::newRow("commas, tabs, CR LF, no last line end")
            << "O1,O2,O,-2\r\n\tFe1 ,,\tFe \t 2.5" << "O1|O|-2\nO2|O|-2\nFe1|Fe|2.5"
            << QStringList{got, "O1  O  -2", "O2  O  -2", "Fe1  Fe  2.5"};
        // The byte-order mark and "#" comments are dropped, a trailing sign is read as the
        // charge's sign ("4+" gives 4, "2-" gives -2), and QString::number's six significant
        // digits turn 1.23456789 into 1.23457.
        QTest::newRow("byte-order mark, comments, sign after the charge, six digits")
            << QString::fromLatin1("\xef\xbb\xbfTi1 Ti4+ 4+   # rutile\n# anions\n  # O2 O -2\nO1,O,2-\nSi1 Si 1.23456789")
            << "Ti1|Ti4+|4\nO1|O|-2\nSi1|Si|1.23457" << QStringList{got, "Ti1  Ti4+  4", "O1  O  -2", "Si1  Si  1.23457"};
        const QString notNumber = "<br><b><font color=#FF3300> Invalid charge in \"oxidation.dat\" file! </font></b><br>";
        const QString mustBe = "<b> The charge must be a number, such as 3, -2, 2.5 or 4+ : the CIF file is left unchanged. </b><br>";
        // A charge that is not a number stops the read: Fe1, read before it, stays, and the log
        // shows the offending line with its runs of white space folded to one space.
        QTest::newRow("charge not a number") << "Fe1 Fe 3\nO1,O,two-  # x\n" << "Fe1|Fe|3" << QStringList{notNumber, "O1,O,two- # x", mustBe};
        // A line of only two fields stops the read, so O1, on the line after it, is never read.
        QTest::newRow("two fields stop") << "Fe1 Fe 3\nFe   3\nO1 O -2\n" << "Fe1|Fe|3" << QStringList{invalid, "Fe 3", shouldBe};
        // The line after the last line end is read as a line, so an extra empty one is reported as
        // invalid while the entries before it are kept.
        QTest::newRow("extra empty last line") << "Fe1 Fe 3\nO1 O -2\n\n" << "Fe1|Fe|3\nO1|O|-2"
                                               << QStringList{invalid, "", shouldBe};
        // An empty file gives no entries and the same invalid-line report, with an empty line in
        // it.
        QTest::newRow("empty file") << "" << "" << QStringList{invalid, "", shouldBe};
    }
    void oxidationTable()
    {
        QFETCH(QString, text);
        const OxidationTableRead read = parseOxidationTable(text);
        QStringList entries; // "name|symbol|charge"
        for (const OxidationEntry &e : read.entries)
            entries.append(e.name + '|' + e.symbol + '|' + QString::number(double(e.charge)));
        QTEST(entries.join('\n'), "entries");
        QTEST(flat(read.log), "log");
    }

    void rewrite_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QByteArray>("cif");
        QTest::addColumn<CifRewrite::Outcome>("outcome");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QStringList>("log");
        const auto ok = CifRewrite::Outcome::Rewritten;
        // The table's name "Fe" matches Fe1 by its type symbol; the type column is replaced, the
        // row's white space folded, and the new atom-type loop follows the rows, with a blank line
        // after it at the end of the text.
        QTest::newRow("type symbol as name, rows to the end")
            << QByteArray("Fe Fe3+ 3") << tags + "Fe1    Fe  0.1" << ok << tags + "Fe1 Fe3+ 0.1\n" + typeLoop + "Fe3+ 3\n\n"
            << QStringList{pairing, " Atom Fe1 has symbol Fe3+ and charge 3"};
        // Two sites share the symbol Fe with charges 2 and 3: the loop gets one row, with the
        // first charge, and it goes before the comment that follows the rows.
        QTest::newRow("one loop row per symbol, first charge; comment after the rows")
            << QByteArray("Fe1 Fe 2\nFe2 Fe 3") << tags + "Fe1 Fe 0.1\nFe2 Fe 0.2\n#end\n" << ok
            << tags + "Fe1 Fe 0.1\nFe2 Fe 0.2\n" + typeLoop + "Fe 2\n#end\n"
            << QStringList{pairing, " Atom Fe1 has symbol Fe and charge 2", " Atom Fe2 has symbol Fe and charge 3"};
        // B1 (charge 100.5) and C1 (type ".", which the entry named "." does not pick up) are
        // dropped from the written rows and listed as unmatched, while A1's new symbol "." is
        // written quoted so it is not read as CIF's null; data_y is left as it is.
        QTest::newRow("charge 100 matches, 100.5 not; CIF's null '.' names nothing, as a symbol it is quoted")
            << QByteArray("A1 . 100\nB1 B 100.5\n. X 1") << tags + "A1 A 1\nB1 B 1\nC1 . 0\n\ndata_y\n" << ok
            << tags + "A1 '.' 1\n" + typeLoop + "'.' 100\n\ndata_y\n"
            << QStringList{pairing, " Atom A1 has symbol . and charge 100"} + noMatch + QStringList{"B1", "C1"};
        // Comments and blank lines among the rows are kept, a row split over two lines is written
        // on one, the unmatched Xx1 row is dropped, and the new loop goes in just before the next
        // item, "_tag".
        QTest::newRow("tabs, comment and blank lines among the rows, a row over two lines")
            << QByteArray("Fe1 Fe 3\nO1 O -2") << tags + "\nFe1\tFe\t0.1 # iron\n\n# O2 O 0.3\nO1\n O 0.5\nXx1 Xx 0\n_tag\nx\n" << ok
            << tags + "\nFe1 Fe 0.1 # iron\n\n# O2 O 0.3\nO1 O 0.5\n" + typeLoop + "Fe 3\nO -2\n_tag\nx\n"
            << QStringList{pairing, " Atom Fe1 has symbol Fe and charge 3", " Atom O1 has symbol O and charge -2"} + noMatch + QStringList{"Xx1"};
        // The type-symbol column comes before the label here, so the rewrite must find its
        // position from the tags rather than assume it is second.
        const QByteArray typeFirst = "loop_\n _atom_site_type_symbol\n _atom_site_label\n _atom_site_fract_x\n";
        QTest::newRow("type symbol first, as a materials library writes it") << QByteArray("Sr0 Sr2+ 2\nO O2- -2")
            << typeFirst + "  Sr  Sr0  0.0\n  O  O2  0.5\n" << ok << typeFirst + "Sr2+ Sr0 0.0\nO2- O2 0.5\n" + typeLoop + "Sr2+ 2\nO2- -2\n\n"
            << QStringList{pairing, " Atom Sr0 has symbol Sr2+ and charge 2", " Atom O2 has symbol O2- and charge -2"};
        // The input is read with CR LF line ends and written with LF only; "LOOP_" and the tags
        // match in any case, a tag inside a comment is ignored, and a symbol with bytes outside
        // ASCII is written quoted.
        QTest::newRow("CR LF read, LF written; tags and loop_ in any case; a symbol outside ASCII quoted")
            << QByteArray("Fe\xe9 Fe\xb3 3")
            << QByteArray("# _atom_site_label\r\nLOOP_\r\n _ATOM_SITE_LABEL \r\n\t_Atom_Site_Type_Symbol\r\n'Fe\xe9' Fe\r\nloop_\r\n")
            << ok << "# _atom_site_label\nLOOP_\n _ATOM_SITE_LABEL \n\t_Atom_Site_Type_Symbol\n'Fe\xe9' 'Fe\xb3'\n" + typeLoop + "'Fe\xb3' 3\nloop_\n"
            << QStringList{pairing, QString::fromLatin1(" Atom Fe\xe9 has symbol Fe\xb3 and charge 3")};
        // Loop text inside a ";" text field is not taken for tags, a quoted label with a space
        // still matches, a text-field value stays in its row, and only the first block's sites are
        // rewritten: data_b's Fe2 is left as it is.
        QTest::newRow("text field quoting the tags before the loop; blocks back to back; a text field in a row")
            << QByteArray("Fe Fe3+ 3") << "data_a\n_publ_section_comment\n;\nloop_\n_atom_site_label\n_atom_site_type_symbol\n;\n" + tags
                   + "'Fe 1' Fe\n;\nnote\n; # end\ndata_b\n" + tags + "Fe2 Fe 0\n" << ok
            << "data_a\n_publ_section_comment\n;\nloop_\n_atom_site_label\n_atom_site_type_symbol\n;\n" + tags
                   + "'Fe 1' Fe3+\n;\nnote\n; # end\n" + typeLoop + "Fe3+ 3\ndata_b\n" + tags + "Fe2 Fe 0\n"
            << QStringList{pairing, " Atom Fe 1 has symbol Fe3+ and charge 3"};

        // A block that has an atom-type loop already gets a column in it, not a second loop.
        const QByteArray sites = tags + "Si1 Si 0.125\nO1 O 0.5\n";
        // The existing loop gets an _atom_type_oxidation_number column: O keeps its symbol and
        // gets -2, Si gets "?" because its site now has the symbol Si4+, and a new Si4+ row has
        // "?" for the columns it has no value for.
        QTest::newRow("atom-type loop before the sites") << QByteArray("Si1 Si4+ 4\nO1 O -2")
            << "data_si\nloop_\n_atom_type_symbol\n_atom_type_description\n_atom_type_scat_source\n"
               "Si Si 'International Tables Vol C'\nO O 'Int Tables'\n" + sites << ok
            << "data_si\nloop_\n_atom_type_symbol\n_atom_type_description\n_atom_type_scat_source\n"
               "_atom_type_oxidation_number\nSi Si 'International Tables Vol C' ?\nO O 'Int Tables' -2\nSi4+ ? ? 4\n"
               + tags + "Si1 Si4+ 0.125\nO1 O 0.5\n\n"
            << QStringList{pairing, " Atom Si1 has symbol Si4+ and charge 4", " Atom O1 has symbol O and charge -2"};
        // Each new value goes after its row's last value and before any comment, even with two
        // rows on one line; 'it's' is one value because a quote ends only before white space, and
        // O's text field gets its "?" after the closing ";".
        QTest::newRow("atom-type loop after: comments, two rows a line, quotes, a text field") << QByteArray("Fe1 Fe 3")
            << tags + "Fe1 Fe 0\nloop_\n_atom_type_symbol # types\n_atom_type_scat_source\n'Fe' 'it's' Mn 'x'# two\nO\n;\ntext\n;\n"
            << ok
            << tags + "Fe1 Fe 0\nloop_\n_atom_type_symbol # types\n_atom_type_scat_source\n_atom_type_oxidation_number\n"
                      "'Fe' 'it's' 3 Mn 'x' ? # two\nO\n;\ntext\n; ?\n"
            << QStringList{pairing, " Atom Fe1 has symbol Fe and charge 3"};
        // An atom-type loop in another block is not used: the site block gets its own new loop.
        QTest::newRow("atom-type loop of another block")
            << QByteArray("Fe1 Fe 3") << "data_a\nloop_\n_atom_type_symbol\n_atom_type_radius\nFe 1\ndata_b\n" + tags + "Fe1 Fe 0\n"
            << ok << "data_a\nloop_\n_atom_type_symbol\n_atom_type_radius\nFe 1\ndata_b\n" + tags + "Fe1 Fe 0\n" + typeLoop + "Fe 3\n\n"
            << QStringList{pairing, " Atom Fe1 has symbol Fe and charge 3"};

        // The input must stay as it is.
        using O = CifRewrite::Outcome;
        const QByteArray fe = "Fe1 Fe 3", none;
        // Builds a refusal line: the red warning heading, the reason, then the shared tail saying
        // the input is left unchanged.
        const auto refused = [](const QString &text) { return "<br><b><font color=#FF3300> " + text + unchanged; };
        // In these refusals the pairing has been logged before the atom-type loop is found
        // unusable, so the Fe1 line comes before the refusal.
        const QStringList fe1{pairing, " Atom Fe1 has symbol Fe and charge 3",
                              refused("The \"_atom_type_\" items of the CIF file are not one loop that oxidation numbers can be "
                                      "added to !")};
        // A single _atom_type_ item not in a loop is refused, and nothing is written.
        QTest::newRow("atom-type item outside a loop") << fe << "_atom_type_symbol Fe\n" + tags + "Fe1 Fe 0\n"
                                                       << O::AtomTypesNotUnderstood << none << fe1;
        // Two atom-type tags with only one value do not make whole rows, so the loop is refused.
        QTest::newRow("atom-type rows that do not add up")
            << fe << "loop_\n_atom_type_symbol\n_atom_type_radius\nFe\n" + tags + "Fe1 Fe 0\n" << O::AtomTypesNotUnderstood
            << none << fe1;
        QTest::newRow("no _atom_site_label") << fe << QByteArray("data_x\n_atom_site_type_symbol\nFe1 Fe\n") << O::NoAtomSiteLabel
            << none << QStringList{refused("The CIF file does not contain the flag \"_atom_site_label\" !")};
        QTest::newRow("label not in a loop") << fe << QByteArray("_atom_site_label Fe1\n_atom_site_type_symbol Fe\n")
            << O::SitesNotLooped << none
            << QStringList{refused("The flag \"_atom_site_label\" of the CIF file is not in a loop (\"loop_\") !")};
        // This message, unlike the other refusals, has no shared tail.
        QTest::newRow("no type-symbol column") << fe << QByteArray("loop_\n_atom_site_label\n_atom_site_fract_x\nFe1 0\n")
            << O::NoTypeSymbol << none
            << QStringList{"<br><b><font color=#FF3300> The CIF file must at least contain the flag \"_atom_site_type_symbol\" !"};
        // "Fe1 Fe 0" and "O1 O" make 5 values under 3 tags; the message reports both counts.
        QTest::newRow("values that do not make whole rows") << fe << tags + "Fe1 Fe 0\nO1 O\nloop_\n" << O::RowsNotWhole << none
            << QStringList{refused("The atom-site loop has 5 values, which do not make whole rows of its 3 flags !")};
        // A tag of another category inside the site loop is refused even though its values make
        // whole rows of the four tags.
        QTest::newRow("another category's item in the loop") << fe << tags + "_symmetry_equiv_pos_as_xyz\nFe1 Fe 0 x,y,z\n"
            << O::OtherItemsInLoop << none << QStringList{refused("The atom-site loop also holds items that are not \"_atom_site_\" ones !")};
        // When no row matches, the unmatched labels are still listed before the refusal.
        QTest::newRow("no row kept") << fe << tags + "O1 O 0\n" << O::NoAtomKept << none
            << QStringList{pairing} + noMatch + QStringList{"O1", refused("No atom line matches \"oxidation.dat\" file !")};
    }
    void rewrite()
    {
        QFETCH(QByteArray, table);
        QFETCH(QByteArray, cif);
        // Table and CIF are decoded as Latin-1, one character per byte, and the written text is
        // turned back with toLatin1, so the comparison is byte for byte, bytes outside ASCII
        // included.
        const CifRewrite r = rewriteCifText(QString::fromLatin1(cif), OxidationIndex(parseOxidationTable(QString::fromLatin1(table)).entries));
        QTEST(r.outcome, "outcome");
        QTEST(r.text.toLatin1(), "written");
        QTEST(flat(r.log), "log");
    }

    void longListsKeepTheirHeadings()
    {
        // 7,000 atoms the table knows (by their type symbol) and 12,000 it does not: each list is
        // shortened on its own, and every heading stays.
        QString cif = QString::fromLatin1(tags);
        // K0 to K6999 match the entry named "K" by their type symbol K; U7000 to U18999 match
        // nothing.
        for (int i = 0; i < 19000; ++i)
            cif += (i < 7000 ? "K" : "U") + QString::number(i) + (i < 7000 ? " K 0\n" : " U 0\n");
        QTextEdit log;
        appendLogGroups(&log, rewriteCifText(cif, OxidationIndex({{"K", "K+", 1}})).log);
        const QStringList lines = logLines(&log);
        // One pairing heading, 7,000 atom lines, the two no-match lines, logGroupLimit labels and
        // one notice: the matched list is shown whole, only the unmatched one is cut.
        QCOMPARE(lines.size(), 1 + 7000 + 2 + logGroupLimit + 1);
        // logLines gives the lines as the widget shows them, without the markup or the leading
        // space of the atom lines.
        QCOMPARE(lines.mid(7000, 4), QStringList({"Atom K6999 has symbol K+ and charge 1", "WARNING !",
                                                  "The following atoms do not have any match in \"oxidation.dat\" file :", "U7000"}));
        // Index 7003 holds U7000, so 7003 + 4999 holds U11999: the first 5,000 unmatched labels
        // are shown, then the notice for the 2,000 left out (U12000 to U13999), then the rest from
        // U14000.
        QCOMPARE(lines.mid(7003 + 4999, 3), (QStringList{"U11999", "2000 more lines are not shown in the log.", "U14000"}));
        QCOMPARE(lines.constLast(), "U18999");
    }

    void parameterLine()
    {
        // Options in the order DMAX, TOLERANCE, THRESH, MAX V-ATOMS, INPUT, OUTPUT, polyhedra details, PRINT TYPE.
        const float thresh = QStringLiteral("3.1").toFloat();
        const std::pair<JobOptions, QString> rows[] = {
            {{4.0f, 10.0f, thresh, 11, 0, outputLevelForIndex(0), 0, 0}, "   4          0   0   0   0    10   1.6 3.1   11 .001 0.5"},
            {{4.0f, 10.0f, thresh, 11, 2, outputLevelForIndex(2), 1, 1}, "   4          2   1  -1   1    10   1.6 3.1   11 .001 0.5"},
            {{0.0f, 10.0f, thresh, 20, 0, outputLevelForIndex(1), 0, 0}, "   0          0   0   1   0    10   1.6 3.1   20 .001 0.5"},
            {{123.456f, 10.0f, thresh, 11, 1, 0, 0, 0}, "123.456          1   0   0   0    10   1.6 3.1   11 .001 0.5"},
            {{1.0e6f, 10.0f, thresh, 11, 0, 0, 0, 0}, "1e+06          0   0   0   0    10   1.6 3.1   11 .001 0.5"}};
        for (const auto &[o, line] : rows) {
            // The "::" calls the free function under test rather than this slot of the same name.
            QCOMPARE(::parameterLine(o), line);
            const QStringList echo = jobOptionsEcho(o);
            // The line's fields in order: DMAX, INPUT, PRINT TYPE, OUTPUT, and at index 8 MAX
            // V-ATOMS; the echo must show the same text for each, e.g. "1e+06" for a DMAX of
            // 1.0e6.
            const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
            QCOMPARE(echo.mid(2, 7), QStringList({" DMAX       \t= " + fields[0], " TOLERANCE   \t= 10", " THRESH     \t= 3.1",
                                                  " INPUT      \t= " + fields[1], " OUTPUT     \t= " + fields[3],
                                                  " PRINT TYPE \t= " + fields[2], " MAX V-ATOMS\t= " + fields[8]}));
        }
    }

    void names()
    {
        // Contains "cif", all after the last dot is "cif", the staged input's name.
        for (const auto &[name, tests] : {std::pair{"/w/a.CIF", "yyn"}, {"/w/Na0.8CoO2.cif", "yyn"}, {"/w/a.cif.txt", "ynn"},
                                          {"/w/a", "nnn"}, {"/w/ Morvel.In", "nny"}, {"/w/morvel.inx", "nnn"}}) {
            // Three letters per name: the complete suffix contains "cif", the last suffix is
            // "cif", and the name is the staged input's (e.g. "/w/a.cif.txt" gives "ynn"); case
            // and a leading space in the file name do not stop the match.
            const QString got = QString(hasCifSuffix(name, CifSuffix::CompleteSuffixContains) ? 'y' : 'n')
                                + (hasCifSuffix(name, CifSuffix::SuffixIs) ? 'y' : 'n') + (isStagedInputName(name) ? 'y' : 'n');
            QCOMPARE(got, tests);
            const InputPaths paths = inputPathsFor(name);
            // The staged input is always morvel.in in the input's folder, and the base name is the
            // file name up to its first dot, e.g. "Na0" for "/w/Na0.8CoO2.cif".
            QCOMPARE(paths.workingDir + '|' + paths.stagedInputPath + '|' + paths.baseName,
                     "/w|/w/morvel.in|" + QFileInfo(name).fileName().section('.', 0, 0));
        }
    }

    void converterOutput()
    {
        // "ERROR" anywhere, also cut between two deliveries, and each time it comes.
        QByteArray carry;
        QList<bool> seen;
        for (const QByteArray delivery : {"NO ERRORS", "ER", "ROR", "ERR", "x", "OR", "ERROR ERROR"})
            seen.append(outputReportsError(delivery, carry));
        // "ER" then "ROR" is found on the second call, "ERR", "x", "OR" is not, since the "x"
        // breaks the word, and "NO ERRORS" already counts.
        QCOMPARE(seen, (QList<bool>{true, false, true, false, false, false, true}));
    }

    void binariesLines()
    {
        // The key at the very start, case-sensitive; the second line of a key wins; white space folded.
        BinariesPaths paths;
        // " PARSER c" (a space first) and "parser d" (lower case) are not keys; "PARSER=./p" gives
        // "=./p", and the second MORVEL line replaces the first, with its white space folded and
        // its trailing white space dropped.
        for (const char *line : {"MORVEL a", "MORVEL\t./my  \t dir/m  ", "PARSER=./p", " PARSER c", "parser d"})
            applyBinariesLine(line, paths);
        QCOMPARE(paths.morvel + '|' + paths.parser, "./my dir/m|=./p");
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("files"); // those the window gets; {"?"}: refused
        // The window takes the first file; the others are named in the log.
        QTest::newRow("none") << QStringList{} << QStringList{};
        // Both files come back; the window opens the first one.
        QTest::newRow("two files") << QStringList{"a.cif", "b.cif"} << QStringList{"a.cif", "b.cif"};
        QTest::newRow("dash name after --") << QStringList{"--", "-odd.cif"} << QStringList{"-odd.cif"};
        // Qt's own options are refused too, since the arguments given here are the parser's only
        // input.
        QTest::newRow("Qt's option") << QStringList{"-style", "x.cif"} << QStringList{"?"};
        QTest::newRow("unknown after a file") << QStringList{"a.cif", "--bogus"} << QStringList{"?"};
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, files);
        // The program path stands first, as in argv; "1.2" is the version text handed in.
        const CommandLine command = parseCommandLine(QStringList{"/usr/bin/MorvelGUI"} + arguments, "1.2");
        const bool refused = command.action == CommandLine::Refuse;
        QCOMPARE(refused ? QStringList{"?"} : command.files, files);
        // The text starts with the unknown-option message exactly when the command line is
        // refused.
        QCOMPARE(refused, command.text.startsWith("MorvelGUI: Unknown option"));
    }

    void resultText()
    {
        struct Row { QByteArray bytes; qint64 limit; QString text; bool whole; };
        // Each row gives the file's bytes, the byte limit, the text expected and whether it is
        // whole; the comments tell how each row is decoded or cut.
        const Row rows[] = {{"a\r\nb\n", 100, "a\r\nb\n", true}, // CR LF kept
                            {QByteArray("a\0b\xff\xc3", 5), 100, "a\uFFFDb\u00FF\u00C3", true}, // NUL; not UTF-8: Windows-1252
                            {"\x80\x81\x8a\x9f\xa0", 100, "\u20AC\uFFFD\u0160\u0178\u00A0", true}, // where it is not Latin-1
                            {QByteArray("\xff\xfe" "a\0\n\0", 6), 100, "a\n", true}, // UTF-16 and its mark
                            {"line one\n", 9, "line one\n", true}, // at the limit
                            {"line one\r\nline two\nline three\n", 22, "line one\r\nline two", false}, // at a line end
                            {"ab\xc3\xa9" "cd", 3, "ab", false}}; // no line end: a cut letter is dropped
        // Each row is taken by copy because QBuffer needs a non-const QByteArray to point to.
        for (Row row : rows) {
            QBuffer file(&row.bytes);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const ResultText shown = readResultText(file, row.limit);
            QCOMPARE(shown.text, row.text);
            QCOMPARE(shown.whole, row.whole);
            // The reported size is the file's whole size even when the text is cut.
            QCOMPARE(shown.fileSize, row.bytes.size());
        }
    }

    // A full disk, or a folder in the target's place: the target keeps its content, no tmp.cif is left.
    void jobFilesNotWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("morvel.par");
        writeFile(path, "old");
        {
            // With a two-byte limit neither the new morvel.in nor the temporary copy can be
            // written; the limit is lifted again when the block ends.
            FileSizeLimit full(2);
            QCOMPARE(writeNewFile(dir.filePath("morvel.in"), "too long\n"), WriteResult::CannotWrite);
            QCOMPARE(replaceFileContent(dir.filePath("tmp.cif"), "too long\n", path), ReplaceResult::CannotWriteTemporary);
        }
        // The failed replacement left no temporary file, and the target kept its "old" content.
        QVERIFY(!QFile::exists(dir.filePath("tmp.cif")) && readFile(path) == "old");
        // A folder, with an entry of its own, stands in the target's place, so the move over it is
        // refused.
        QVERIFY(QDir(dir.path()).mkpath("full/inner"));
        QCOMPARE(replaceFileContent(dir.filePath("tmp.cif"), "x\n", dir.filePath("full")), ReplaceResult::CannotReplace);
    }

    // What a colleague may have put under a job file's name, against each operation that meets it:
    // nothing is written through a link or into another's file, no FIFO or device is read, and a
    // link or another's file is no kept copy.
    void plantedFiles_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("outcome");
        // Each kind is met by each of the five operations; the read outcomes below are given in
        // the same order as the kinds.
        const QStringList kinds{"link to nothing", "link to a file", "another user's file", "FIFO", "link to /dev/zero"};
        const QStringList read{"missing", "opened", "opened", "not ordinary", "not ordinary"};
        for (int k = 0; k < kinds.size(); ++k) {
            const QByteArray kind = kinds.at(k).toUtf8();
            // Creating leaves a new file of our own with the new content, whatever was planted
            // under the name.
            QTest::newRow(kind + ", create morvel.par") << kinds.at(k) << "create" << "written ours:new";
            QTest::newRow(kind + ", stage tmp.cif") << kinds.at(k) << "replace" << "replaced nothing ours:new";
            // x_old.cif is taken by the planted thing, so the copy goes to the next name,
            // x_old2.cif, with the content "same".
            QTest::newRow(kind + ", keep a copy") << kinds.at(k) << "backup" << "x_old2.cif ours:same";
            QTest::newRow(kind + ", read oxidation.dat") << kinds.at(k) << "read" << read.at(k);
            // The planted thing itself is moved, so nothing is left under MORVEL.OUT.
            QTest::newRow(kind + ", move MORVEL.OUT aside") << kinds.at(k) << "move" << "moved nothing";
        }
    }
    void plantedFiles()
    {
        QFETCH(QString, planted);
        QFETCH(QString, operation);
        QTemporaryDir dir;
        const QString victim = dir.filePath("victim");
        writeFile(victim, "same");
        // The job file's name for each operation.
        const QString name = dir.filePath(QHash<QString, QString>{{"create", "morvel.par"}, {"replace", "tmp.cif"},
                                                                  {"backup", "x_old.cif"}, {"read", "oxidation.dat"},
                                                                  {"move", "MORVEL.OUT"}}.value(operation));
        const QByteArray native = QFile::encodeName(name);
        // Where a planted link points: a name that must never come to exist, the victim file, or
        // /dev/zero.
        const QString target = planted.endsWith("nothing") ? dir.filePath("nothing")
                                                          : planted.endsWith("a file") ? victim : "/dev/zero";
        if (planted.startsWith("link"))
            QVERIFY(QFile::link(target, name));
        else if (planted == "FIFO")
            QVERIFY(::mkfifo(native.constData(), 0666) == 0);
        else if (::geteuid() != 0)
            QSKIP("another user's file needs root to make");
        else {
            writeFile(name, "same");
            // Owner and group 65534 with mode 0666: the permissions alone would let anyone write,
            // so only the ownership check can stop a write.
            QVERIFY(::chmod(native.constData(), 0666) == 0 && ::chown(native.constData(), 65534, 65534) == 0);
        }

        QString outcome;
        if (operation == "create") {
            outcome = writeNewFile(name, "new") == WriteResult::Written ? "written " : "refused ";
            outcome += kindOf(name); // after the write
        } else if (operation == "replace") {
            writeFile(dir.filePath("x.cif"), "old");
            // Replaces x.cif through the temporary tmp.cif; both names are checked after.
            outcome = replaceFileContent(name, "new", dir.filePath("x.cif")) == ReplaceResult::Replaced ? "replaced " : "refused ";
            outcome += kindOf(name) + ' ' + kindOf(dir.filePath("x.cif"));
        } else if (operation == "backup") {
            // Asks for a copy of "same" under base name "x" in the folder; the name it used comes
            // back.
            const BackupCopy copy = keepBackupCopy(dir.path(), "x", "same");
            outcome = copy.name + ' ' + kindOf(dir.filePath(copy.name));
        } else if (operation == "read") {
            QFile file(name);
            // Asked for reading and writing, so a planted FIFO or device would be opened for
            // writing too unless it is turned away.
            const OpenResult result = openOrdinaryFile(file, QIODevice::ReadWrite);
            outcome = result == OpenResult::Opened ? "opened" : result == OpenResult::Missing ? "missing"
                    : result == OpenResult::NotOrdinary ? "not ordinary" : "other";
        } else {
            // What stood under the name before the move, to compare with what arrives under the
            // new name.
            const QString kept = kindOf(name);
            outcome = renameWithoutReplacing(name, dir.filePath("MORVEL.OUT.old1")) ? "moved " : "refused ";
            outcome += kindOf(name);
            QCOMPARE(kindOf(dir.filePath("MORVEL.OUT.old1")), kept); // the link itself, not what it names
        }
        QTEST(outcome, "outcome");
        // The file a link named is never written through.
        QCOMPARE(readFile(victim), QByteArray("same"));
        // No operation made a file through the dangling link.
        QVERIFY(!QFileInfo::exists(dir.filePath("nothing")));
    }

    // A private input stays private in every file made from it, from the moment each is created:
    // its mode, and its group where the folder gives new files another one (a shared folder's).
    void privateStaysPrivate()
    {
        QTemporaryDir dir;
        // A common umask, set for the test and put back after it; it would take the group's write
        // bit off new files.
        const mode_t previous = ::umask(022);
        const QString input = dir.filePath("x.cif");
        writeFile(input, "old");
        QVERIFY(::chmod(QFile::encodeName(input).constData(), 0640) == 0);
        const bool root = ::geteuid() == 0;
        // As root the input also gets group 65534, so the copies can be checked for taking its
        // group rather than the folder's.
        if (root)
            QVERIFY(::chown(QFile::encodeName(input).constData(), uid_t(-1), 65534) == 0);
        // The last argument is the private input, whose mode and group the copy must take from its
        // creation on.
        QCOMPARE(keepBackupCopy(dir.path(), "x", "old", input).name, "x_old.cif");
        QCOMPARE(writeNewFile(dir.filePath("morvel.in"), "old", input), WriteResult::Written);
        for (const char *copy : {"x_old.cif", "morvel.in"})
            QVERIFY(!root || QFileInfo(dir.filePath(copy)).groupId() == 65534u);
        QCOMPARE(replaceFileContent(dir.filePath("tmp.cif"), "new", input), ReplaceResult::Replaced);
        // The umask's 022 leaves the group's read bit: the completed file keeps its exact mode.
        QVERIFY(::chmod(QFile::encodeName(input).constData(), 0660) == 0);
        QCOMPARE(replaceFileContent(dir.filePath("tmp.cif"), "newer", input), ReplaceResult::Replaced);
        ::umask(previous);
        // Qt's permission flags put the owner in 0x7000, the group in 0x0070 and others in 0x0007;
        // the mask leaves out the 0x0700 bits for the current user.
        const auto mode = [](const QString &path) { return int(QFileInfo(path).permissions() & 0x7077); }; // owner, group, others
        // 0x6040 is the input's first mode, 0640, on the copy; 0x6060 is 0660, kept by the
        // replacement despite the umask's 022.
        QCOMPARE(QList<int>({mode(dir.filePath("x_old.cif")), mode(input)}), QList<int>({0x6040, 0x6060}));
        QCOMPARE(readFile(input), QByteArray("newer"));
    }

    void markupResources()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("small.png"), "an ordinary small file");
        // One byte over the limit, so the file is too large to be shown.
        writeFile(dir.filePath("large.png"), QByteArray(markupFileLimit + 1, 'x'));
        const auto blank = [](const QUrl &url) {
            // A refused image comes back as a 1×1 image; the check decodes the returned bytes and
            // looks at their size.
            return QImage::fromData(logResource(QTextDocument::ImageResource, url).toByteArray()).size() == QSize(1, 1);
        };
        // A small ordinary file is returned unchanged, byte for byte.
        QCOMPARE(logResource(QTextDocument::ImageResource, QUrl::fromLocalFile(dir.filePath("small.png"))).toByteArray(),
                 readFile(dir.filePath("small.png")));
        // A device, a file over the limit and a remote URL all give the 1×1 image.
        QVERIFY(blank(QUrl("/dev/zero")));
        QVERIFY(blank(QUrl::fromLocalFile(dir.filePath("large.png"))));
        QVERIFY(blank(QUrl("http://example.org/a.png")));
        // A refused style sheet gives no bytes at all.
        QCOMPARE(logResource(QTextDocument::StyleSheetResource, QUrl("/dev/zero")).toByteArray(), QByteArray());
    }
};

QTEST_MAIN(TestLogic)
#include "tst_logic.moc"
