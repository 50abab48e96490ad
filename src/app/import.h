#ifndef MORVEL_IMPORT_H
#define MORVEL_IMPORT_H

#include <QDialog>
#include <QList>
#include <QProcess>
#include <QString>

#include <memory>

#include "oxidationentry.h"
#include "ui_import.h"

class QButtonGroup;
class QFile;
class QLockFile;

// The one dialog of the program: the job form, the two child processes and the shared job state.
class Import : public QDialog, public Ui::Import
{
    Q_OBJECT

public:
    explicit Import(QWidget *parent = nullptr);
    ~Import() override;

    // Takes fileName as the input file, exactly as if Browse had returned it: for a file given on
    // the command line or dropped on the dialog. Nothing happens while a program runs.
    void takeInputFile(const QString &fileName);

public slots:
    void getInputFile();
    void makeImport();
    void endImport(int exitCode);
    void endMorvel(int exitCode);
    void outputImport();
    void closeDialog();
    void killImport();
    void checkStart();
    void checkStartMorvel();
    void processError(QProcess::ProcessError error);
    void help();
    void openMorvelOut();

private:
    void resetForm();
    void connectSignals();
    void readToolConfiguration();
    void checkOxidationNumbers(QFile &input);
    // False when the table must not be used: a charge in it is not a number.
    bool readOxidationTable();
    void addOxidationNumbers();
    bool writeParameterFile();
    bool copyInputFile(const QString &inputPath);

    // The job's state decides the buttons, in one place: while a program runs, Run and Browse
    // are off (the run keeps its folder and files until it ends) and Kill is on. With no program
    // running the run has ended, and its folder is free again.
    bool programRuns() const;
    void updateButtons();
    // A run holds a lock in its working folder from Run to its end: the job files and the result
    // have fixed names there, so two runs in one folder, from this process or another, would take
    // each other's files. False, with a red line, when another run holds the folder.
    bool lockWorkingDir();
    // Kills the run's programs without reporting anything and frees the folder: for the end of
    // the dialog or of its process.
    void abandonRun();
    void startChild(QProcess *process, const QString &program, const QStringList &arguments);
    void reportConverterError();

    QButtonGroup *printGroup = nullptr;
    QString parserProgram;
    QString morvelProgram;
    QString workingDir;
    QString inputFile;
    QString stagedInputPath;
    QString inputBaseName;
    QString versionText;
    QProcess *importProcess = nullptr;
    QProcess *morvelProcess = nullptr;
    bool importError = false;
    QByteArray converterOutputTail; // the end of the converter's last output, see outputImport
    QList<OxidationEntry> oxidationTable;
    std::unique_ptr<QLockFile> runLock;
};

// Resizes the window, before it is first shown, to hold its whole form (a desktop font larger
// than the form was drawn for needs more room) but never beyond the available area of its screen.
void setFirstSize(QWidget &window);

#endif
