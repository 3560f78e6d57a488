#include "tests/shell/ProjectTestSupport.h"
#include "model/project/CardList.h"
#include "model/project/ProjectPaths.h"
#include "shell/MainForm.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectForm.h"
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRadioButton>

void ProjectTest::SetUp()
{
    ShellTest::SetUp();
    messages = std::make_unique<RecordingMessages>();
    beeps = std::make_unique<CountingBeeps>();
    dialogs = std::make_unique<ScriptedDialogs>();
    ProjectFileDialogs().Open = [this](QWidget*) {
        ++openShown_;
        return openAnswer_;
    };
    ProjectFileDialogs().Save = [this](QWidget*) {
        ++saveShown_;
        return saveAnswer_;
    };
    form = NewMainForm();
}

void ProjectTest::TearDown()
{
    if (form) {
        // Nothing may be asked any more: the project closes without saving.
        if (TProjectForm* project = Form()) {
            // The answer must be queued before close(), which may ask about saving while it runs.
            messages->answer(MessageResult::No);
            project->close();
        }
        form.reset();
    }
    // The hooks capture this fixture, so they are dropped here; a later call would otherwise reach
    // a destroyed object.
    ProjectFileDialogs() = TProjectFileDialogs{};
    dialogs.reset();
    beeps.reset();
    messages.reset();
    ShellTest::TearDown();
}

TProjectCommands& ProjectTest::Commands() const { return *form->findChild<TProjectCommands*>(); }
TProjectForm* ProjectTest::Form() const { return qobject_cast<TProjectForm*>(form->ProjectWindow()); }
QAction* ProjectTest::Command(const char* name) const { return form->Command(QLatin1String(name)); }

bool ProjectTest::Enabled(const char* name) const
{
    QAction* action = Command(name);
    // A missing action fails the test without a null dereference, and the result is then false.
    EXPECT_TRUE(action) << name;
    return action && action->isEnabled();
}

void ProjectTest::ExpectStates(std::initializer_list<const char*> names, bool enabled) const
{
    for (const char* name : names)
        EXPECT_EQ(Enabled(name), enabled) << name;
}

void Press(QDialog& dialog, const char* name)
{
    auto* button = dialog.findChild<QAbstractButton*>(QLatin1String(name));
    // A failed assertion returns from Press only; the calling step carries on.
    ASSERT_TRUE(button) << name;
    button->click();
}

void ProjectTest::NewProject(bool vesk640)
{
    // The step is queued for the dialog that the trigger below brings up, so vesk640 is captured
    // by value. When it is false, the dialog's preselected choice stays.
    dialogs->then([vesk640](QDialog& d) {
        if (vesk640)
            Press(d, "TvkSelectRadioButtonVesk640");
        Press(d, "TvkSelectToolButtonOk");
    });
    Command("MainMenuItemNew")->trigger();
    ASSERT_TRUE(Form());
}

void ProjectTest::OpenProject(const QString& file)
{
    AnswerOpen(file);
    Command("MainMenuItemOpen")->trigger();
    ASSERT_TRUE(Form());
}

QString ProjectTest::WriteProject(const QString& relative, const QStringList& lines)
{
    const QString file = path(relative);
    QByteArray text;
    // Every line gets CRLF, the last one too: {"a", "b"} becomes "a\r\nb\r\n", and an empty list
    // gives an empty file.
    for (const QString& line : lines)
        text += line.toLatin1() + "\r\n";
    writeFile(file, text);
    return file;
}

std::string ProjectTest::Shown() const
{
    std::string all;
    for (const ShownMessage& m : messages->shown())
        all.append("[").append(m.caption.toStdString()).append("] ").append(m.text.toStdString()).append("\n");
    return all;
}

void ProjectTest::WriteCardFile(const QString& projectFile)
{
    QDir().mkpath(ProjectFolder(projectFile));
    TCardList cards;
    ASSERT_TRUE(cards.WriteToFile(projectFile));
}

std::map<QString, QByteArray> FilesBelow(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Relative keys let snapshots of two different folders be compared directly.
        files[QDir(folder).relativeFilePath(file)] = readFile(file);
    }
    return files;
}

ToolRun QCompile(const QString& projectFile)
{
    QProcess tool;
    tool.start(QStringLiteral(QUILDER_TOOLS "/qcompile"), {projectFile});
    tool.waitForFinished(120000);
    // A crash is reported as -1, because exitCode() is valid only after a normal exit.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromLocal8Bit(tool.readAllStandardError())};
}
