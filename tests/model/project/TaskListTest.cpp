// The task list: its part of the project file, the task texts, the rows and
// the debug menu, and its calls into the task editor and ladder libraries.
#include "model/project/TaskList.h"
#include "model/project/ProjectPaths.h"
#include "platform/Beep.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "tests/model/project/ListFixtures.h"
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>

namespace {

// Runs the task list through its whole life against a project file and a folder of task files:
// load, edit, save, delete, show, print and reload from the ladder editor. Most tests load the
// fixture project, bring about a change through a faked editor, the box or the disk, then call the
// list and compare files, rows, marks and recorded boxes. The Modified mark of a task and the
// Modify mark of the list link the steps: taking a text back sets them, a finished save clears
// them, a failed one leaves them. A task is known by its index to the editors, the debug menu and
// the list alike, so the order of closing, renumbering and reloading matters.
class TaskListTest : public ListTest {
protected:
    // An ASSERT in here leaves just this helper, not the test that called it, so after a failed
    // load the test runs on with whatever the list holds. Tests that loop over cases call it again
    // to get the fixture's files back.
    void load()
    {
        copyFixture("LINE.PRJ");
        copyFixture("LINE.REP");
        ASSERT_TRUE(list.ReadFromFile(projectFile(), &box, &menu));
    }
    // Gives the list's own entry, not a copy: a test that sets a mark or a priority through it
    // changes what the next save sees.
    TTask* task(int i) { return list.At(i); }

    TTaskList list;
    QListWidget box;
    QMenu menu;
    // Collects the boxes for the whole test. Loops clear it before the step they measure, so a
    // count of 1 means one box from that step.
    RecordingMessages messages;
};

TEST_F(TaskListTest, LoadsTheTasksTheirTextsRowsAndDebugEntries)
{
    load();
    ASSERT_EQ(list.Count(), 4);   // [Task4] lies beyond NbTask
    struct Row { const char* name; TPriority priority; TKind kind; TActivation activation; const char* info; int size; };
    // Sizes are in bytes as the file holds them. The 16 of AXES is PROG, a line end of two bytes,
    // END PROG and another line end: 4 + 2 + 8 + 2.
    const Row expected[] = {
        {"MAIN", TPriority::Normal, TKind::Basic, TActivation::Automatic, "Main cycle", 42},
        {"AXES", TPriority::Haute, TKind::Ladder, TActivation::Manual, "Axes ladder", 16},
        {"ALARM", TPriority::Normal, TKind::Basic, TActivation::Event, "Alarme générale", 27},   // Alarm.tsk
        {"NOTEXT", TPriority::Normal, TKind::Basic, TActivation::Manual, "", 0},              // no task file
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TTask& t = *task(i);
        EXPECT_EQ(t.Name, expected[i].name);
        EXPECT_EQ(t.Priority, expected[i].priority);
        EXPECT_EQ(t.Kind, expected[i].kind);
        EXPECT_EQ(t.Activation, expected[i].activation);
        // The comment is compared as decoded characters, because this source is UTF-8; the task's
        // text is compared further down as raw bytes.
        EXPECT_EQ(t.Info, QString::fromUtf8(expected[i].info));
        EXPECT_EQ(t.Size(), expected[i].size);
        EXPECT_FALSE(t.Modified);
        // A row holds name, file date, activation and comment, parted by tabs. The second tab
        // before the comment yields an empty fourth field, hence five fields and the comment at
        // index 4.
        const QStringList fields = box.item(i)->text().split('\t');
        ASSERT_EQ(fields.size(), 5) << "two tabs before the comment after loading";
        EXPECT_EQ(fields[0], expected[i].name);
        EXPECT_EQ(fields[2], QStringList({"Automatic", "Manual", "Event", "Manual"})[i]);
        EXPECT_EQ(fields[3], "");
        EXPECT_EQ(fields[4], QString::fromUtf8(expected[i].info));
        // value() gives null for an index past the end, so a missing menu entry fails the next
        // check instead of stopping the program.
        QAction* entry = menu.actions().value(i);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->text(), expected[i].name);
        // The entry carries the task's index as a property, so it can be traced back to its task
        // without going by its text.
        EXPECT_EQ(entry->property("tag").toInt(), i);
    }
    EXPECT_EQ(task(0)->Text, readFile(inFolder("MAIN.TSK"))) << "the text's bytes as in the file (Windows-1252)";
    EXPECT_EQ(box.item(3)->text().split('\t')[1], "----/----/-------- ----:----:----");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(TaskListTest, SavesBackByteIdenticalWithOneTabBeforeTheComment)
{
    load();
    const QByteArray prj = readFile(projectFile());
    // The third file has the spelling it has on the disk, while its task is called ALARM. The
    // backups checked below are named after the task, so that one is ALARM.~TS.
    const QStringList names = {"MAIN.TSK", "AXES.TSK", "Alarm.tsk"};
    QList<QByteArray> texts;
    for (const QString& n : names)
        texts << readFile(inFolder(n));
    // Marks three tasks changed without touching their texts, so the save writes and backs up each
    // file and must still give the same bytes. NOTEXT stays unmarked, which is why no file is
    // expected for it.
    for (int i = 0; i < 3; ++i)
        task(i)->Modified = true;
    list.Modify = true;

    ASSERT_TRUE(list.WriteToFile(projectFile(), &box));

    EXPECT_EQ(firstDifference(prj, readFile(projectFile())), "");
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(firstDifference(texts[i], readFile(inFolder(names[i]))), "") << names[i].toStdString();
        EXPECT_EQ(readFile(inFolder(task(i)->Name + ".~TS")), texts[i]) << "backup of " << names[i].toStdString();
    }
    EXPECT_FALSE(QFile::exists(inFolder("NOTEXT.TSK"))) << "an unchanged task without text has no file";
    // Four fields against the five after loading: the save has rewritten the row with a single tab
    // before the comment.
    EXPECT_EQ(box.item(0)->text().split('\t').size(), 4);
    EXPECT_EQ(box.currentRow(), 0);
    EXPECT_FALSE(list.Modify);
    EXPECT_FALSE(task(0)->Modified);
}

TEST_F(TaskListTest, WritesInRowOrderAndKeepsOtherKeys)
{
    load();
    // The user has moved ALARM to the top.
    QListWidgetItem* alarm = box.takeItem(2);
    // takeItem hands the item over to the caller and insertItem gives it back to the box. Only the
    // row moves; the list is not told, so the save has to take its order from the box.
    box.insertItem(0, alarm);
    ASSERT_TRUE(list.WriteToFile(projectFile(), &box));
    IniFile ini(projectFile());
    EXPECT_EQ(ini.readString("Task0", "Name"), "ALARM");
    EXPECT_EQ(ini.readString("Task0", "Activation"), "2");
    // Left belongs to the section, not to the task: ALARM now fills Task0, yet the value that
    // stood there under MAIN remains.
    EXPECT_EQ(ini.readString("Task0", "Left"), "12") << "the editor's keys stay in place";
    EXPECT_EQ(ini.readString("Task1", "Name"), "MAIN");
    EXPECT_EQ(ini.readString("Task4", "Name"), "OLD") << "sections beyond NbTask are not removed";
    EXPECT_EQ(ini.readString("Blocks", "Block0"), "1");
}

TEST_F(TaskListTest, AMissingOrZeroTaskCountGivesAnEmptyList)
{
    // A count of 0, no count and an empty file are all sound projects without tasks, unlike a
    // negative count or one that is no number, which are refused.
    for (const QByteArray& prj : {QByteArray("[Config]\r\nNbTask=0\r\n"), QByteArray("[Config]\r\n"), QByteArray()}) {
        writeFile(projectFile(), prj);
        // The stale entry and row show that a load without tasks still clears what an earlier
        // project left in the menu and the box.
        menu.addAction("stale");
        box.addItem("stale");
        EXPECT_TRUE(list.ReadFromFile(projectFile(), &box, &menu));
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(box.count(), 0);
        EXPECT_TRUE(menu.actions().isEmpty());
    }
}

TEST_F(TaskListTest, KeysMatchWithoutRegardToCaseAndTheFirstLineWins)
{
    // Each key differs in case from the usual spelling, and name comes twice: Pump stands first,
    // so OTHER is ignored. Of the priority only the low 8 bits count: 257 - 256 = 1, which is
    // Haute.
    writeFile(projectFile(), "[CONFIG]\r\nnbtask = 1\r\n[task0]\r\nNAME = Pump\r\nname=OTHER\r\nactivation=2\r\n"
                             "PRIORITY=257\r\nkind=0\r\ninfo=\r\n");
    ASSERT_TRUE(list.ReadFromFile(projectFile(), &box, &menu));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(task(0)->Name, "Pump");
    EXPECT_EQ(task(0)->Activation, TActivation::Event);
    EXPECT_EQ(task(0)->Priority, TPriority::Haute) << "the low 8 bits of 257";
    const QByteArray before = readFile(projectFile());
    task(0)->Priority = TPriority::Normal;
    ASSERT_TRUE(list.WriteToFile(projectFile(), &box));
    // The expected file is the old one with a single value exchanged, so the spelling of the keys,
    // the spaces around the equals signs and the second name line must all survive the save.
    EXPECT_EQ(firstDifference(QByteArray(before).replace("PRIORITY=257", "PRIORITY=0"), readFile(projectFile())), "")
        << "only the changed key is rewritten";
}

TEST_F(TaskListTest, FindComparesNamesExactly)
{
    load();
    EXPECT_TRUE(list.Find("AXES"));
    EXPECT_EQ(list.GetTask()->Name, "AXES");
    // Case counts in Find, although the load refuses two tasks called A and a as the same name.
    EXPECT_FALSE(list.Find("axes"));
    EXPECT_FALSE(list.Find("AXE"));
}

TEST_F(TaskListTest, ADamagedTaskPartIsRefusedWithAMessage)
{
    // The box names the value after it is cut to 8 bits: 258 - 256 = 2, so it complains of
    // priority 2, while 257 would have passed as 1. The last case shows that a project may hold
    // one event task at most, even when the two are not neighbours.
    const struct {
        const char* what;
        QByteArray prj;
        // Rows without a detail ask for no particular wording, just for one box that names the
        // project file.
        const char* detail = "";   // in the box's text
    } cases[] = {
        {"count above 32", "[Config]\r\nNbTask=40\r\n"},
        {"negative count", "[Config]\r\nNbTask=-1\r\n"},
        {"count not a number", "[Config]\r\nNbTask=four\r\n"},
        {"missing section", "[Config]\r\nNbTask=1\r\n"},
        {"name leaving the folder", "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=..\\..\\X\r\n"},
        {"name with a full stop", "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=A.B\r\n"},
        {"activation 3", "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=A\r\nActivation=3\r\n",
         "[Task0] Activation 3 is not 0 to 2"},
        {"kind 2", "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=A\r\nKind=2\r\n", "[Task0] Kind 2 is not 0 to 1"},
        {"priority 258", "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=A\r\nPriority=258\r\n",
         "[Task0] Priority 2 is not 0 to 1"},
        {"same name twice", "[Config]\r\nNbTask=2\r\n[Task0]\r\nName=A\r\n[Task1]\r\nName=a\r\n"},
        {"two event tasks",
         "[Config]\r\nNbTask=3\r\n[Task0]\r\nName=EV1\r\nActivation=2\r\n[Task1]\r\nName=M\r\n"
         "[Task2]\r\nName=EV2\r\nActivation=2\r\n",
         "[Task0] EV1 and [Task2] EV2 are both event tasks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(projectFile(), c.prj);
        messages.clear();
        EXPECT_FALSE(list.ReadFromFile(projectFile(), &box, &menu));
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(box.count(), 0);
        // Counted before the save below, because a save after a refused load shows a box of its
        // own.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(messages.shown()[0].text.contains("LINE.PRJ"));
        EXPECT_TRUE(messages.shown()[0].text.contains(c.detail)) << messages.shown()[0].text.toStdString();
        // What could not be read is never written over.
        EXPECT_FALSE(list.WriteToFile(projectFile(), &box));
        EXPECT_EQ(readFile(projectFile()), c.prj);
    }
}

// A text that cannot be loaded refuses the whole list with one box, which
// names the text's backup when there is one; the program goes on (the main
// window is not asked to close) and the project is not opened by its caller.
TEST_F(TaskListTest, AnUnloadableTextRefusesTheListWithOneBox)
{
    QWidget mainWindow;
    mainWindow.show();
    // The window lives on this test's stack while the host belongs to the fixture and outlives it,
    // so the pointer is set back to null at the end.
    host.MainWindow = &mainWindow;
    // SMALL comes first and loads well. When BIG then fails, the task already read has to go too,
    // since a refusal leaves no part of the list behind.
    const QByteArray prj = "[Config]\r\nNbTask=2\r\n[Task0]\r\nName=SMALL\r\n[Task1]\r\nName=BIG\r\n";
    for (const bool backup : {false, true}) {
        SCOPED_TRACE(backup);
        writeFile(projectFile(), prj);
        writeFile(inFolder("BIG.TSK"), QByteArray(70000, 'x'));
        writeFile(inFolder("SMALL.TSK"), "PROG\r\nEND PROG");
        // Takes away a backup an earlier run of the loop may have left; the box must name one only
        // when this pass has written it.
        QFile::remove(inFolder("BIG.~TS"));
        if (backup)
            writeFile(inFolder("BIG.~TS"), "PROG\r\nEND PROG");
        messages.clear();
        EXPECT_FALSE(list.ReadFromFile(projectFile(), &box, &menu));
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(box.count(), 0);
        EXPECT_TRUE(menu.actions().isEmpty());
        ASSERT_EQ(messages.shown().size(), 1u);
        const QString text = messages.shown()[0].text;
        EXPECT_TRUE(text.contains("BIG.TSK")) << text.toStdString();
        EXPECT_EQ(text.contains(inFolder("BIG.~TS")), backup) << text.toStdString();
        // A request to close the window could still be waiting in the event queue, so the events
        // are run before the window is looked at.
        QApplication::processEvents();
        EXPECT_TRUE(mainWindow.isVisible());
    }
    host.MainWindow = nullptr;
}

// A text longer than 65535 bytes does not fit: refused, never cut, and its
// file is never written over.
TEST_F(TaskListTest, ATextBeyond65535BytesIsRefusedAndItsFileKept)
{
    // Tries both sides of the limit: 65535, the largest number 16 bits hold, still loads, and
    // 65536 is the first size refused.
    for (const int size : {65535, 65536, 70000}) {
        SCOPED_TRACE(size);
        const QByteArray text(size, 'a');
        writeFile(projectFile(), "[Config]\r\nNbTask=1\r\n[Task0]\r\nName=BIG\r\n");
        writeFile(inFolder("BIG.TSK"), text);
        messages.clear();
        const bool loaded = list.ReadFromFile(projectFile(), &box, &menu);
        EXPECT_EQ(loaded, size <= 65535);
        EXPECT_EQ(messages.shown().size(), size <= 65535 ? 0u : 1u);
        if (size <= 65535) {
            EXPECT_EQ(task(0)->Size(), 65535);
            continue;
        }
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_TRUE(messages.shown()[0].text.contains(QString::number(size)));
        // Nothing of the refused list is written over.
        list.Modify = true;
        // The mark set just above gives the save a reason to write. The refused load must stop it
        // all the same, and the mark must stay, as nothing was saved.
        EXPECT_FALSE(list.WriteToFile(projectFile(), &box));
        EXPECT_EQ(readFile(inFolder("BIG.TSK")), text);
        EXPECT_TRUE(list.Modify);
    }
}

// A list loaded for the compiler leaves the texts on the disk: the same tasks,
// no text read (not even one too long to load), and no task file ever
// written over from it.
TEST_F(TaskListTest, TextsLeftOnTheDiskAreNeitherReadNorWrittenOver)
{
    writeFile(projectFile(), "[Config]\r\nNbTask=2\r\n[Task0]\r\nName=SMALL\r\n[Task1]\r\nName=BIG\r\nActivation=1\r\n");
    const QByteArray small = "PROG\r\nEND PROG\r\n", big(70000, 'a');
    writeFile(inFolder("SMALL.TSK"), small);
    writeFile(inFolder("BIG.TSK"), big);
    // BIG has 70000 bytes, which an ordinary load refuses. That this load succeeds without a box
    // shows the text was not even tried.
    ASSERT_TRUE(list.ReadFromFile(projectFile(), &box, &menu, TTaskList::Texts::LeftOnDisk));
    EXPECT_TRUE(messages.shown().empty());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(task(1)->Name, "BIG");
    EXPECT_EQ(task(1)->Activation, TActivation::Manual);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(task(i)->Text.isEmpty()) << i;
        // This mark sets a text that was not read apart from one the user emptied. Both are empty
        // here, but an emptied text is written out as an empty file, and that would wipe these
        // task files.
        EXPECT_TRUE(task(i)->TextUnreadable) << i;
        task(i)->Modified = true;
    }
    list.Modify = true;
    EXPECT_FALSE(list.WriteToFile(projectFile(), &box));
    EXPECT_EQ(readFile(inFolder("SMALL.TSK")), small);
    EXPECT_EQ(readFile(inFolder("BIG.TSK")), big);
}

// A failed save says so and leaves everything marked changed.
TEST_F(TaskListTest, AFailedSaveKeepsTheChangeMarks)
{
    FakeTaskEditor editor;
    const struct {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"no project folder", [this] { QDir(folder()).removeRecursively(); }},
        {"a folder in the file's place", [this] {
             // The file has to go first, because no folder can be made where a file of that name
             // stands.
             QFile::remove(inFolder("MAIN.TSK"));
             QDir().mkpath(inFolder("MAIN.TSK"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load();
        editor.edit(0, "PROG\r\n  B = 2\r\nEND PROG\r\n");
        // Brings the edited text into the task and sets both change marks, the ones the failed
        // save must leave standing.
        list.ReadFromEditor(0);
        c.spoil();
        messages.clear();
        EXPECT_FALSE(list.WriteToFile(projectFile(), &box));
        EXPECT_TRUE(list.Modify);
        EXPECT_TRUE(task(0)->Modified);
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_TRUE(messages.shown().back().text.contains("MAIN.TSK"));
        // Clears away the spoilt folder, with the directory named MAIN.TSK in it, so the next load
        // copies its files onto clean ground.
        QDir(folder()).removeRecursively();
    }
}

// A task file another program changed since the list read it is not
// written over without a question: Yes writes the project's text over it,
// No takes the other program's text (into the open editor too), Cancel
// leaves both as they are and the save unfinished. A file nobody else
// touched is saved without a question.
TEST_F(TaskListTest, ATaskFileChangedOutsideIsNotWrittenOverWithoutAQuestion)
{
    const QByteArray mine = "PROG\r\n  B = 2\r\nEND PROG\r\n";
    const QByteArray theirs = "PROG\r\n  C = 3 ' another program\r\nEND PROG\r\n";
    // The file and text columns are what MAIN.TSK and the task hold after the save. They agree
    // after Yes and No; after Cancel the file keeps the other program's text and the task its own.
    const struct {
        const char* what;
        bool outside;        // the file changed by another program
        int answer;
        QByteArray file, text;
        bool saved, modified;
    } cases[] = {
        {"an unchanged file", false, 0, mine, mine, true, false},
        {"Yes overwrites", true, MessageResult::Yes, mine, mine, true, false},
        {"No reloads", true, MessageResult::No, theirs, theirs, true, false},
        {"Cancel leaves both", true, MessageResult::Cancel, theirs, mine, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTaskEditor editor;
        load();
        const QByteArray before = readFile(inFolder("MAIN.TSK"));
        editor.edit(0, mine);
        list.ReadFromEditor(0);
        if (c.outside) {
            writeFile(inFolder("MAIN.TSK"), theirs);
            QFile file(inFolder("MAIN.TSK"));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // Sets the time 5 seconds ahead, so it differs from the one seen at load even when
            // both writes fall within the same tick of the file system's clock.
            file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
        }
        messages.clear();
        if (c.answer)
            messages.answer(c.answer);
        EXPECT_EQ(list.WriteToFile(projectFile(), &box), c.saved);
        ASSERT_EQ(messages.shown().size(), c.outside ? 1u : 0u);
        if (c.outside) {
            EXPECT_TRUE(messages.shown()[0].text.contains("MAIN")) << messages.shown()[0].text.toStdString();
            // Compares the low four bits alone, where the choice of buttons lies, so other flags
            // in the style do not matter.
            EXPECT_EQ(messages.shown()[0].style & 0xF, MessageStyle::YesNoCancel);
        }
        EXPECT_EQ(readFile(inFolder("MAIN.TSK")), c.file);
        EXPECT_EQ(task(0)->Text, c.text);
        EXPECT_EQ(task(0)->Modified, c.modified);
        EXPECT_EQ(list.Modify, !c.saved);
        if (c.answer == MessageResult::No) {
            EXPECT_EQ(editor.windows[0].text, theirs) << "the open editor shows the other program's text";
            EXPECT_FALSE(QFile::exists(inFolder("MAIN.~TS"))) << "nothing was written";
        }
        if (!c.outside) {
            EXPECT_EQ(readFile(inFolder("MAIN.~TS")), before);
        }
        // Asked once: the next save writes without a question (after Cancel
        // the question comes again).
        messages.clear();
        // Cancel left the file newer than the text the list read, so this save asks again and
        // needs an answer ready. After Yes or No the list knows the file's present state and asks
        // nothing.
        if (c.answer == MessageResult::Cancel)
            messages.answer(MessageResult::Yes);
        editor.edit(0, mine + "' again\r\n");
        list.ReadFromEditor(0);
        EXPECT_TRUE(list.WriteToFile(projectFile(), &box));
        EXPECT_EQ(messages.shown().size(), c.answer == MessageResult::Cancel ? 1u : 0u);
        EXPECT_EQ(readFile(inFolder("MAIN.TSK")), mine + "' again\r\n");
        // Without this the backup written in the Yes pass could still lie there when the No pass
        // checks that none was made.
        QDir(folder()).removeRecursively();
    }
}

TEST_F(TaskListTest, ATextEmptiedInTheEditorIsWritten)
{
    FakeTaskEditor editor;
    load();
    // The change mark decides, not the length: this empty text is written, while NOTEXT, empty but
    // unchanged, gets no file in a save.
    editor.edit(0, QByteArray());
    list.ReadFromEditor(0);
    ASSERT_TRUE(task(0)->Modified);
    ASSERT_TRUE(list.WriteToFile(projectFile(), &box));
    EXPECT_EQ(readFile(inFolder("MAIN.TSK")), QByteArray());
    EXPECT_EQ(readFile(inFolder("MAIN.~TS")).size(), 42) << "the old text stays in the backup";
}

TEST_F(TaskListTest, ReadFromEditorTakesOnlyAChangedTextBack)
{
    FakeTaskEditor editor;
    load();
    // This window's text differs from the task's, but its last field says the user changed
    // nothing, so it must not be taken back.
    editor.windows[1] = {"AXES", "unchanged", false};
    editor.edit(2, "PROG\r\nEND PROG\r\n");
    list.ReadFromEditor(1);
    // Neither 7 nor -1 is the index of a task; both calls have to pass without effect.
    list.ReadFromEditor(7);
    list.ReadFromEditor(-1);
    EXPECT_FALSE(list.Modify);
    EXPECT_FALSE(host.MustCompile);
    list.ReadFromEditor(2);
    EXPECT_EQ(task(2)->Text, "PROG\r\nEND PROG\r\n");
    EXPECT_TRUE(task(2)->Modified);
    EXPECT_TRUE(list.Modify);
    EXPECT_TRUE(host.MustCompile);
}

// Editors are known by task index: before a delete renumbers the tasks, their
// texts come back and the editors close, so no text lands in another task.
TEST_F(TaskListTest, DeleteTakesEveryEditorBackBeforeRenumbering)
{
    FakeTaskEditor editor;
    load();
    editor.edit(2, "ALARM EDITED");
    editor.windows[3] = {"NOTEXT", "", false};
    box.setCurrentRow(1);
    // Removes AXES at index 1, so ALARM moves from 2 to 1 and NOTEXT from 3 to 2. Had the editor
    // of ALARM stayed open under number 2, its text would now go to NOTEXT.
    list.Delete(&box, false);

    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(task(1)->Name, "ALARM");
    EXPECT_EQ(task(1)->Text, "ALARM EDITED");
    EXPECT_TRUE(editor.windows.empty()) << "every editor closed";
    EXPECT_TRUE(editor.calls.contains("DeleteText 3"));
    // A late close of the editor that was task 2 finds nothing to take back.
    list.ReadFromEditor(2);
    EXPECT_EQ(task(2)->Name, "NOTEXT");
    EXPECT_EQ(task(2)->Size(), 0);
    EXPECT_EQ(rows(box).size(), 3);
    // The selection stays on row 1, which now shows the task that followed the deleted one.
    EXPECT_EQ(box.currentRow(), 1);
}

TEST_F(TaskListTest, ShowOpensTextTasksInTheEditorAndLadderTasksInTheLadderEditor)
{
    FakeTaskEditor editor;
    load();
    list.Show(0, 5);
    list.Show(3, 0);
    list.Show(1, 0);
    list.ShowDebug(1, 7);
    list.Show(9, 0);
    // Show on the ladder task leaves no call here, as it goes to the ladder editor. ShowDebug on
    // the same task opens its generated text in the text editor. Index 9 has no task and leaves no
    // trace.
    EXPECT_EQ(editor.calls, QStringList({"SetText 0 MAIN " + QString::fromLatin1(task(0)->Text), "Normal 0",
                                         "Show 0 5", "SetText 3 NOTEXT nil", "Normal 3", "Show 3 0",
                                         "SetText 1 AXES PROG\r\nEND PROG\r\n", "Manual 1", "Show 1 7"}));
    EXPECT_EQ(editor.ladderPaths, QStringList({folder() + "\\AXES"}));
    EXPECT_FALSE(list.ShowInProgress);

    CountingBeeps beeps;
    // While one show is under way a second is refused with a beep, for Show and ShowDebug alike. A
    // running ladder editor refuses another ladder task the same way, so its list of paths stays
    // at one.
    list.ShowInProgress = true;
    list.Show(0, 0);
    list.ShowDebug(0, 0);
    EXPECT_EQ(beeps.count(), 2);
    list.ShowInProgress = false;
    list.LadderRunning = true;
    list.Show(1, 0);
    EXPECT_EQ(beeps.count(), 3);
    EXPECT_EQ(editor.ladderPaths.size(), 1);
}

TEST_F(TaskListTest, ShowErrorReopensTheEditorAroundAStoppedPollThread)
{
    FakeTaskEditor editor;
    FakeCommThread thread;
    load();
    host.DebugMode = true;
    host.CommPC = 2;
    // The editor holds a change the task has not seen. GetText must come before DeleteText, or the
    // reopened window would show the old text instead of CHANGED.
    editor.edit(2, "CHANGED");
    list.ShowError("ALARM", 12, "Syntax error");
    // The thread is stopped once and started again with the port number from the host, the 2 set
    // above.
    EXPECT_EQ(thread.calls, QStringList({"Stop", "Start 2"}));
    EXPECT_EQ(editor.calls, QStringList({"GetText 2", "DeleteText 2", "SetText 2 ALARM CHANGED",
                                         "ShowError 2 12 Syntax error"}));
    editor.calls.clear();
    list.ShowError("alarm", 1, "x");
    EXPECT_TRUE(editor.calls.isEmpty());
}

TEST_F(TaskListTest, ReadFromLadderReloadsTheGeneratedText)
{
    FakeTaskEditor editor;
    load();
    // ReadFromLadder takes no index: it reloads the task the ladder editor was opened on, so Show
    // has to come first.
    list.Show(1, 0);
    writeFile(inFolder("AXES.TSK"), "PROG\r\n  Q1 = I1\r\nEND PROG\r\n");
    list.ReadFromLadder();
    EXPECT_EQ(task(1)->Text, "PROG\r\n  Q1 = I1\r\nEND PROG\r\n");
    EXPECT_TRUE(task(1)->Modified);
    EXPECT_TRUE(list.Modify);
    EXPECT_TRUE(host.MustCompile) << "the generated text changed since the last compile";
    QFile::remove(inFolder("AXES.TSK"));
    list.ReadFromLadder();
    // A generated file that has gone empties the task; the earlier text is not kept.
    EXPECT_EQ(task(1)->Size(), 0);
}

// A text the list cannot hold, come back from the ladder editor, is refused
// with a box naming its size and the limit; the program goes on, the task
// keeps the text it had, and the next save writes that text back (the long
// one kept as the backup), so the project opens again.
TEST_F(TaskListTest, ALadderTextTooLongIsRefusedWithABoxAndTheMainWindowStays)
{
    QWidget mainWindow;
    mainWindow.show();
    host.MainWindow = &mainWindow;
    load();
    const QByteArray before = task(1)->Text;
    list.Show(1, 0);
    // One byte over the limit, 65535 + 1 = 65536; the box must name both numbers.
    writeFile(inFolder("AXES.TSK"), QByteArray(TTask::kMaxText + 1, 'x'));
    list.ReadFromLadder();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.contains("65536")) << messages.shown()[0].text.toStdString();
    EXPECT_TRUE(messages.shown()[0].text.contains("65535")) << messages.shown()[0].text.toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_EQ(task(1)->Text, before);
    EXPECT_TRUE(list.WriteToFile(projectFile(), &box));
    EXPECT_EQ(readFile(inFolder("AXES.TSK")), before);
    EXPECT_EQ(readFile(inFolder("AXES.~TS")).size(), TTask::kMaxText + 1);
    TTaskList again;
    // A fresh list reads the project from the disk alone, which proves the save left it loadable.
    // Box and menu may be null for a load.
    EXPECT_TRUE(again.ReadFromFile(projectFile(), nullptr, nullptr));
    host.MainWindow = nullptr;
}

// The ladder editor stays on its own task when another is asked for, and
// outlives a project close: its close reloads the task it edits, in the
// project it belongs to.
TEST_F(TaskListTest, ReadFromLadderReloadsTheTaskTheLadderEditorEdits)
{
    load();
    const QByteArray mainText = task(0)->Text;
    writeFile(inFolder("AXES.TSK"), "PROG\r\nEND PROG\r\n");
    // Set by hand in place of a Show. The lower-case name must still find AXES, so this path is
    // matched without regard to case, unlike a name given to Find.
    host.LadderTaskPath = ProjectFolder(projectFile()) + "\\axes";
    list.ReadFromLadder();
    EXPECT_EQ(task(1)->Text, "PROG\r\nEND PROG\r\n");
    EXPECT_EQ(task(0)->Text, mainText);
    // The task has the same name but lies in another project's folder. Matching by name alone
    // would load CHANGED into this project.
    host.LadderTaskPath = "/elsewhere/OTHER.REP\\AXES";
    writeFile(inFolder("AXES.TSK"), "CHANGED");
    list.ReadFromLadder();
    EXPECT_EQ(task(1)->Text, "PROG\r\nEND PROG\r\n");
}

TEST_F(TaskListTest, PrintAndCloseAll)
{
    FakeTaskEditor editor;
    load();
    list.Print(1);   // ladder: not printed here
    list.Print(0);
    list.CloseAll();
    // Print loads the text into the editor first and then prints it. CloseAll goes through every
    // index, including tasks whose editor was never opened.
    EXPECT_EQ(editor.calls, QStringList({"SetText 0 MAIN " + QString::fromLatin1(task(0)->Text), "Print 0",
                                         "DeleteText 0", "DeleteText 1", "DeleteText 2", "DeleteText 3"}));
}

TEST_F(TaskListTest, ReadDateGivesDashesForAMissingFileAndNoTimeAtMidnight)
{
    EXPECT_EQ(TTaskList::ReadDate(projectFile(), "NONE"), "----/----/-------- ----:----:----");
    writeFile(inFolder("T.TSK"), "x");
    QFile f(inFolder("T.TSK"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(0, 0)), QFileDevice::FileModificationTime));
    f.close();
    const QString midnight = TTaskList::ReadDate(projectFile(), "T");
    // A time of exactly 00:00 is left out, so the date stands alone, without a colon.
    EXPECT_FALSE(midnight.contains(':')) << midnight.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(13, 5, 9)), QFileDevice::FileModificationTime));
    f.close();
    // Minutes and seconds are checked but not the hour, so the check does not depend on how 13 is
    // written. The lower-case name must still find T.TSK.
    EXPECT_TRUE(TTaskList::ReadDate(projectFile(), "t").contains(":05:09"));
}

} // namespace
