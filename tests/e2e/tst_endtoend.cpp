// Whole demo jobs through the dialog with the reference stand-ins as the two programs; and 200 of
// them, one after the other, in one dialog: nothing may pile up (file descriptors, child
// processes, memory) and every earlier result must be kept under a number of its own.
#include <gemmi/cif.hpp> // before Qt, whose keyword macros must not reach it
#include <gemmi/smcif.hpp>

#include "testsupport.h"

namespace {
// The shortest distance from each site to any other atom, worked out by gemmi from the CIF text as
// the user chose it: its own reading, the space group's operations found by name, all images.
QMap<QString, double> shortestDistances(const QByteArray &text)
{
    gemmi::cif::Document doc = gemmi::cif::read_memory(text.constData(), size_t(text.size()), "input");
    const auto block = std::find_if(doc.blocks.begin(), doc.blocks.end(),
                                    [](gemmi::cif::Block &b) { return b.has_tag("_atom_site_fract_x"); });
    const gemmi::SmallStructure st = gemmi::make_small_structure_from_block(*block);
    QMap<QString, double> shortest;
    for (const gemmi::SmallStructure::Site &site : st.sites) {
        double best = 1e9;
        for (const gemmi::SmallStructure::Site &other : st.get_all_unit_cell_sites())
            for (int n = 0; n < 125; ++n) { // the lattice translations -2 to 2 along each axis
                const gemmi::Fractional d(other.fract.x - site.fract.x + n % 5 - 2, other.fract.y - site.fract.y + n / 5 % 5 - 2,
                                          other.fract.z - site.fract.z + n / 25 - 2);
                if (const double r = st.cell.orthogonalize_difference(d).length(); r > 0.01)
                    best = std::min(best, r);
            }
        shortest.insert(QString::fromStdString(site.label), best);
    }
    return shortest;
}

// The first distance listed under each site in MORVEL.OUT, nearest first.
QMap<QString, double> listedDistances(const QString &result)
{
    QMap<QString, double> listed;
    static const QRegularExpression heading("^(\\S+) \\(.*charge"), row("^\\s+\\S+\\s+\\S+\\s+\\S+\\s+(\\d+\\.\\d{4})\\s*$");
    QString site;
    for (const QString &line : result.section("Interatomic distances", 1).split('\n')) {
        if (const QRegularExpressionMatch h = heading.match(line); h.hasMatch())
            site = h.captured(1);
        else if (const QRegularExpressionMatch r = row.match(line); r.hasMatch() && !listed.contains(site))
            listed.insert(site, r.captured(1).toDouble());
    }
    return listed;
}

int openDescriptors() { return QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(); }

QByteArray childProcesses()
{
    QByteArray children;
    for (const QString &task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        children += readFile("/proc/self/task/" + task + "/children");
    return children.trimmed();
}

qint64 residentKiB() { return QRegularExpression("VmRSS:\\s+(\\d+)").match(readFile("/proc/self/status")).captured(1).toLong(); }

// The job whose result this is (0: none): each job's text in morvelpartxt.txt reaches its MORVEL.OUT.
int jobOf(const QByteArray &result) { return QRegularExpression("load job (\\d+);").match(result).captured(1).toInt(); }
} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    // CIF files without oxidation numbers, as real programs and collections write them, completed
    // from oxidation.dat, converted and computed; every site's nearest neighbour as gemmi has it.
    void demoJob_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sources"); // files of tests/cif or demo/, written one after the other
        QTest::addColumn<QByteArray>("from"); // a text of theirs replaced by the next one
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QByteArray>("table"); // oxidation.dat
        const QByteArray nacl = "Na1 Na 1\nCl1 Cl -1\n", rutile = "Ti1 Ti 4\nO1 O -2\n", none;
        const QByteArray naRow = "Na1 Na1+ 4 a 0. 0. 0. 1. 0 d\n", clRow = "Cl1 Cl1- 4 b 0.5 0.5 0.5 1. 0 d";
        QTest::newRow("rutile") << "rutile.cif" << "rutile.cif" << none << none << rutile;
        QTest::newRow("a COD file, dots in the name") << "NaCl.cod-1000041.cif" << "NaCl.cod-1000041.cif" << none << none << nacl;
        QTest::newRow("tabs between values") << "rutile.cif" << "rutile.cif" << QByteArray("Ti1 Ti 0.00000 0.00000 0.00000")
                                             << QByteArray("Ti1    Ti\t0.00000\t0.00000 \t0.00000") << rutile;
        QTest::newRow("type symbol first; table with byte-order mark, comments, 4+")
            << "SrTiO3.cif" << "SrTiO3-pymatgen.cif" << none << none
            << QByteArray("\xef\xbb\xbf# perovskite\nSr0 Sr2+ 2+\nTi1 Ti4+ 4+   # titanium\n# anions\nO2 O3 O4 O2- 2-\n");
        QTest::newRow("capitals, type symbol last") << "RUTILE.CIF" << "RUTILE-VESTA.CIF" << none << none << rutile;
        QTest::newRow("comment and blank line between rows") << "nacl.cif" << "NaCl.cod-1000041.cif" << naRow
                                                             << naRow + "# Na2 Na1+ 4 a 0.5 0. 0. 1. 0 d\n\n" << nacl;
        QTest::newRow("row over two lines") << "nacl.cif" << "NaCl.cod-1000041.cif" << clRow
                                            << QByteArray("Cl1 Cl1- 4 b 0.5 0.5\n  0.5 1. 0 d") << nacl;
        QTest::newRow("text field quoting the tags") << "nacl.cif" << "NaCl.cod-1000041.cif" << QByteArray("_journal_coden_ASTM")
            << QByteArray("_publ_section_comment\n;\nloop_\n_atom_site_label\n_atom_site_type_symbol\n;\n_journal_coden_ASTM") << nacl;
        QTest::newRow("two blocks back to back") << "two.cif" << "NaCl.cod-1000041.cif rutile.cif" << none << none << nacl + rutile;
    }
    void demoJob()
    {
        QFETCH(QString, sources);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        Job job(CIF_PARSER_PATH, MORVEL_PATH);
        QByteArray input;
        for (const QString &source : sources.split(' ', Qt::SkipEmptyParts))
            input += QFile::exists(CIF_DIR "/" + source) ? readFile(CIF_DIR "/" + source) : readFile(DEMO_DIR "/" + source);
        QVERIFY(from.isEmpty() || input.contains(from));
        QFETCH(QByteArray, table);
        writeFile(job.file("oxidation.dat"), table);
        ModalDriver driver;
        driver.answerBox(QMessageBox::Ok);
        QFETCH(QString, name);
        job.choose(name, input.replace(from, to), 0);
        QVERIFY2(driver.allAnswered(), qPrintable(driver.problems.join(", ")));
        QVERIFY(job.run(60000));
        const QString result = QString::fromUtf8(job.bytes("MORVEL.OUT"));
        QVERIFY2(result.trimmed().endsWith("Normal end.") && job.text().contains("DONE !!!") && !job.shownRed(),
                 qPrintable(job.text()));
        const QMap<QString, double> expected = shortestDistances(input), listed = listedDistances(result);
        QVERIFY2(!expected.isEmpty() && listed.keys() == expected.keys(), qPrintable(result));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(qAbs(listed.value(it.key()) - it.value()) < 1e-4, qPrintable(it.key() + ": " + QString::number(it.value())));
    }

    void twoHundredJobs()
    {
        Job job(CIF_PARSER_PATH, MORVEL_PATH);
        job.choose("nacl.cif", readFile(DEMO_DIR "/nacl.cif"), 0);
        QDir(job.bin.path()).mkdir("aside");
        int firstKept = 1; // the job whose result MORVEL.OUT.old1 holds
        int descriptors = 0;
        qint64 memory = 0;
        for (int n = 1; n <= 200; ++n) {
            writeFile(job.file("morvelpartxt.txt", job.bin.path()), "load job " + QByteArray::number(n) + ";");
            QVERIFY(job.run(60000));
            QCOMPARE(jobOf(job.bytes("MORVEL.OUT")), n);
            QVERIFY2(job.text().contains("Normal end.") && !job.shownRed(), qPrintable(job.text().right(500)));
            if (n > 1)
                QVERIFY(job.lines().contains("It has been renamed as : /MORVEL.OUT.old" + QString::number(n - firstKept)));
            QCOMPARE(childProcesses(), QByteArray());
            if (n == 2) { // the first job that keeps a result has opened all there is to open
                descriptors = openDescriptors();
                memory = residentKiB();
            }
            if (n % 50 == 0) { // each kept result under its own number; then moved aside to make room
                for (int kept = 1; kept <= n - firstKept; ++kept) {
                    const QString name = "MORVEL.OUT.old" + QString::number(kept);
                    QCOMPARE(jobOf(job.bytes(name)), firstKept + kept - 1);
                    QVERIFY(QFile::rename(job.file(name), job.bin.path() + "/aside/" + QString::number(firstKept + kept - 1)));
                }
                firstKept = n;
            }
        }
        QCOMPARE(openDescriptors(), descriptors);
        const qint64 growth = residentKiB() - memory;
        qInfo("memory growth over 198 jobs: %lld KiB", growth);
#if !defined(__SANITIZE_ADDRESS__)
        QVERIFY2(growth < 5 * 1024, qPrintable(QString::number(growth))); // AddressSanitizer keeps freed memory
#endif
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
