#include "import.h"
#include "childprocess.h"
#include "filedrop.h"
#include "logwindow.h"
#include "runlogic.h"

#include <QButtonGroup>
#include <QDoubleValidator>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLockFile>
#include <QScreen>

namespace {
// morvel.par is read in the C locale, and a field shows what the file gets: the full stop is the
// decimal point in every locale. Where the desktop's decimal separator is a comma (the decimal
// key of a German or French keypad types one), a comma is taken as the point and shown as one;
// elsewhere a comma is a group separator, and refused like every other.
class DecimalValidator : public QDoubleValidator
{
public:
    explicit DecimalValidator(QObject *parent)
        : QDoubleValidator(0.0, 999.0, 3, parent)
        , commaIsPoint(QLocale().decimalPoint() == QLatin1String(","))
    {
        QLocale numbers = QLocale::c();
        numbers.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        setLocale(numbers);
    }

    State validate(QString &input, int &pos) const override
    {
        if (commaIsPoint)
            input.replace(QLatin1Char(','), QLatin1Char('.'));
        return QDoubleValidator::validate(input, pos);
    }

private:
    const bool commaIsPoint;
};

// Escape closes a dialog, which would end a running program with no question; while one runs,
// the key does nothing. The Close button and the window's own close button are not keys.
class EscapeGuard : public QObject
{
public:
    EscapeGuard(QObject *parent, std::function<bool()> running)
        : QObject(parent)
        , running(std::move(running))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)
               && running();
    }

private:
    std::function<bool()> running;
};
} // namespace

Import::Import(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);

    importProcess = new QProcess(this);
    morvelProcess = new QProcess(this);

    for (QLineEdit *edit : {dmaxline, toleranceline, hbondline})
        edit->setValidator(new DecimalValidator(edit));

    printGroup = new QButtonGroup(this);
    printGroup->addButton(radioprint1, 0);
    printGroup->addButton(radioprint2, 1);

    guardLogResources(importlog);
    new FileDrop(this);
    installEventFilter(new EscapeGuard(this, [this] { return programRuns(); }));
    endRunOnTerminationSignal(this, [this] { abandonRun(); });

    resetForm();
    connectSignals();
    readToolConfiguration();
}

Import::~Import()
{
    abandonRun();
    delete importProcess;
    delete printGroup;
}

void Import::abandonRun()
{
    // The programs' last signals must not reach a dialog that is going.
    importProcess->disconnect(this);
    morvelProcess->disconnect(this);
    killProgram(importProcess);
    killProgram(morvelProcess);
    importProcess->waitForFinished();
    morvelProcess->waitForFinished();
    runLock.reset();
}

void Import::resetForm()
{
    checkBoxVerbose->setChecked(false);
    radioprint1->setChecked(true);
    InputBox->setCurrentIndex(0);
    OutputBox->setCurrentIndex(0);
    inputpath->clear();
    killbutton->setEnabled(false);
    importButton->setEnabled(true);
    maxAtoms->setValue(11);
    importError = false;
}

void Import::connectSignals()
{
    // Qt reports the end of a child with its exit status. A killed or crashed child is failed
    // whatever its exit code, 0 included.
    auto judged = [](int code, QProcess::ExitStatus status) {
        return status == QProcess::CrashExit && code == 0 ? 1 : code;
    };
    connect(browseinput, &QPushButton::clicked, this, &Import::getInputFile);
    connect(cancelButton, &QPushButton::clicked, this, &Import::closeDialog);
    connect(importButton, &QPushButton::clicked, this, &Import::makeImport);
    connect(importProcess, &QProcess::finished, this,
            [this, judged](int code, QProcess::ExitStatus status) { endImport(judged(code, status)); });
    connect(morvelProcess, &QProcess::finished, this,
            [this, judged](int code, QProcess::ExitStatus status) { endMorvel(judged(code, status)); });
    connect(importProcess, &QProcess::started, this, &Import::checkStart);
    connect(morvelProcess, &QProcess::started, this, &Import::checkStartMorvel);
    connect(importProcess, &QProcess::errorOccurred, this, &Import::processError);
    connect(importProcess, &QProcess::readyReadStandardOutput, this, &Import::outputImport);
    connect(killbutton, &QPushButton::clicked, this, &Import::killImport);
    connect(helpButton, &QPushButton::clicked, this, &Import::help);
    connect(openButton, &QPushButton::clicked, this, &Import::openMorvelOut);
}

void Import::closeDialog()
{
    inputpath->clear();
    importlog->clear();
    close();
}

bool Import::programRuns() const
{
    return importProcess->state() != QProcess::NotRunning || morvelProcess->state() != QProcess::NotRunning;
}

void Import::updateButtons()
{
    const bool busy = programRuns();
    // The button turned on takes the focus from the one turned off, which Qt would otherwise
    // pass on along the chain, to About.
    QPushButton *on = busy ? killbutton : importButton;
    QPushButton *off = busy ? importButton : killbutton;
    on->setEnabled(true);
    if (focusWidget() == off)
        on->setFocus();
    off->setEnabled(false);
    browseinput->setEnabled(!busy);
    if (!busy)
        runLock.reset();
}

bool Import::lockWorkingDir()
{
    const QString path = workingDir + QStringLiteral("/MorvelGUI.lock");
    // A lock is an ordinary file: anything else under its name (a link, a FIFO that reading its
    // owner from would never answer) was put there by someone else, and goes.
    const QFileInfo planted(path);
    if (planted.isSymLink() || (planted.exists() && !planted.isFile()))
        QFile::remove(path);
    auto lock = std::make_unique<QLockFile>(path);
    // A run takes as long as its program does: only the death of the process that holds the lock
    // makes it stale, never its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock()) {
        importlog->append(folderLockedLine(workingDir, lock->error() == QLockFile::LockFailedError));
        return false;
    }
    runLock = std::move(lock);
    return true;
}

void setFirstSize(QWidget &window)
{
    // The form's sizes were drawn for a small Windows font; with a larger desktop font the window
    // grows so that no label is cut, but at a large scale factor it would outgrow the screen and
    // leave Run and Close beyond its edge.
    const QSize wanted = window.size().expandedTo(window.sizeHint());
    const QScreen *screen = window.screen();
    window.resize(screen ? wanted.boundedTo(screen->availableGeometry().size()) : wanted);
}
