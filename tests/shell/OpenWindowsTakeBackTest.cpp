// What the user typed is what the project saves, or the project refuses: the
// program with its real card and data libraries, a project on disk, and a
// card dialog or a data window left open while the project saves, compiles
// or closes. A value taken is in the file afterwards; a value refused keeps
// the project open with its window, its text and the refused field or cell
// selected, one box says why, and the files keep every byte.
#include "model/project/CardList.h"
#include "model/project/ProjectPaths.h"
#include "model/project/VarList.h"
#include "shell/LibraryBinder.h"
#include "shell/MainForm.h"
#include "shell/ProjectForm.h"
#include "tests/shell/ProjectTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTableView>
#include <QTest>

namespace {

// The shown window that holds a control of that name.
QWidget* ShownWindowWith(const char* control)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QWidget*>(QLatin1String(control)))
            return w;
    return nullptr;
}

void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A data window's grid, through the table view it is: cells by column and
// row counted from 1 (column 0 the row titles), as the window counts them.
struct Grid {
    QTableView* view;
    QModelIndex At(int column, int row) const { return view->model()->index(row - 1, column); }
    QString Cell(int column, int row) const { return At(column, row).data().toString(); }
    void SetCell(int column, int row, const QString& text) const
    {
        view->model()->setData(At(column, row), text, Qt::EditRole);
    }
    void Select(int column, int row) const { view->setCurrentIndex(At(column, row)); }
    int Col() const { return view->currentIndex().column(); }
    int Row() const { return view->currentIndex().row() + 1; }
    int Rows() const { return view->model()->rowCount(); }
};

// The step the project takes with the window open.
enum class Step { Save, Compile, Close };
const char* StepName(Step s) { return s == Step::Save ? "Save" : s == Step::Compile ? "Compile" : "Close"; }

class OpenWindowsTakeBackTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        CopyProgramTree();
        for (int i = 0; i < kLibraryCount; ++i)
            ASSERT_TRUE(form->Binder().Load(i));
        form->show();   // the libraries are given the lists when the main window first shows
    }

    void Take(Step step)
    {
        const char* command = step == Step::Save      ? "MainMenuItemSave"
                              : step == Step::Compile ? "MainMenuItemCompile"
                                                      : "MainMenuItemClose";
        Command(command)->trigger();
        Settle();
    }

    // Closes the project, No to the save question when it comes.
    void CloseWithoutSaving()
    {
        const THostContext& host = form->HostContext();
        if (host.CardList->Modified || host.VarList->Modified)
            messages->answer(MessageResult::No);
        Command("MainMenuItemClose")->trigger();
        Settle();
    }

    // Every file of the project's folder with its bytes.
    QMap<QString, QByteArray> Folder(const QString& file) const
    {
        QMap<QString, QByteArray> files;
        const QDir folder(ProjectFolder(file));
        for (const QString& name : folder.entryList(QDir::Files))
            files.insert(name, readFile(folder.filePath(name)));
        return files;
    }

    // A project with an input card (16 inputs) in slot D, its dialog shown.
    QString OpenInputCard(const QString& name)
    {
        // One task, so that a compile has a program to write.
        const QString file = WriteProject(name + ".PRJ",
                                          {"[Config]", "NbTask=1", "[Task0]", "Name=MAIN", "Priority=0", "Kind=0",
                                           "Activation=0", "Info=", "[Vesk]", "Modele=0"});
        QDir().mkpath(ProjectFolder(file));
        writeFile(path(name + ".REP/MAIN.TSK"), "PROG\r\nEND PROG\r\n");
        TCardList cards;
        changeModel(cards.List[3], TModel::KXCCard);
        cards.List[3].Name = QStringLiteral("PRESSES");
        cards.InitCard(3);
        EXPECT_TRUE(cards.WriteToFile(file));
        OpenProject(file);
        Form()->ProjectFormKeyPress(QChar(u'D'));
        Form()->ProjectMenuItemViewClick();
        return file;
    }
};

} // namespace

// A name typed in an open card dialog is in the card file after a save, a
// compile (its save question answered Yes) and a close (Yes); a filter the
// dialog refuses (left under edit) keeps the project open with the dialog and
// its text, and the card file as it was.
TEST_F(OpenWindowsTakeBackTest, ACardDialogsTypedNameIsSavedAndARefusedValueKeepsTheProjectOpen)
{
    const struct {
        Step step;
        const char* field;
        const char* typed;
        bool refused;
    } cases[] = {
        {Step::Save, "Input1Edit", "PUMP", false},  {Step::Compile, "Input1Edit", "PUMP", false},
        {Step::Close, "Input1Edit", "PUMP", false}, {Step::Save, "FilterEdit", "300", true},
        {Step::Compile, "FilterEdit", "2e2", true}, {Step::Close, "FilterEdit", "300", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(StepName(c.step)) + " " + c.typed);
        const QString file = OpenInputCard(QStringLiteral("CARD"));
        QWidget* dialog = ShownWindowWith("FilterEdit");
        ASSERT_TRUE(dialog) << "the input card's dialog is shown";
        auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(c.field));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(c.typed));
        if (c.refused)
            QTest::keyClick(edit, Qt::Key_Return);   // refused: the field stays under edit
        const QByteArray before = readFile(path("CARD.REP/CARD.CFG"));
        messages->clear();

        Take(c.step);
        TCardList saved;
        ASSERT_TRUE(saved.ReadFromFile(file));
        if (!c.refused) {
            EXPECT_EQ(saved.List[3].KXC.InputName[0], QStringLiteral("PUMP")) << Shown();
            EXPECT_EQ(messages->shown().size(), c.step == Step::Save ? 0u : 1u) << Shown();   // the save question
            if (c.step == Step::Close) {
                EXPECT_FALSE(Form()) << "the project closed";
            }
        } else {
            EXPECT_TRUE(readFile(path("CARD.REP/CARD.CFG")) == before) << "the card file is unchanged";
            ASSERT_TRUE(Form()) << "the project stays open";
            EXPECT_EQ(ShownWindowWith("FilterEdit"), dialog) << "with its dialog";
            EXPECT_EQ(edit->text(), QLatin1String(c.typed)) << "and its text";
            EXPECT_EQ(QApplication::focusWidget(), edit);
            EXPECT_EQ(messages->shown().size(), 1u) << Shown();
            QTest::keyClick(edit, Qt::Key_Escape);
        }
        if (Form())
            CloseWithoutSaving();
        ASSERT_FALSE(Form()) << Shown();
        EXPECT_FALSE(ShownWindowWith("FilterEdit"));
    }
}

// A cell that reads no value of its variable's type is never saved as
// another: a save, a compile or a close with its data window open writes
// nothing, leaves the window open on the cell, selected, and says why once.
TEST_F(OpenWindowsTakeBackTest, ARefusedCellWritesNothingAndSelectsTheCellWhateverTakesTheValues)
{
    struct Variable {
        const char* name;
        TVarType type;
        int count;
    };
    const Variable variables[] = {
        {"B", VarByte, 3}, {"I", VarInteger, 3}, {"L", VarLong, 3}, {"R", VarReal, 3}, {"C", VarCam, 4},
    };
    const struct {
        int variable;
        int column, row;
        const char* text;
    } cells[] = {
        {0, 1, 2, "257"}, {0, 1, 3, "-1"}, {1, 1, 1, "65536"}, {2, 1, 2, "2147483648"},
        {3, 1, 1, "1e39"}, {3, 1, 3, "abc"}, {4, 1, 2, "1e39"}, {4, 2, 3, "abc"},
    };
    const QString file = WriteProject("DATA.PRJ", {"[Config]", "NbTask=0", "[Vesk]", "Modele=0"});
    WriteCardFile(file);
    {
        TVarList vars;
        int address = 0;
        for (const Variable& v : variables) {
            auto* var = new TVar;
            var->Name = QLatin1String(v.name);
            var->Size = v.type;
            var->Len = uint8_t(ElementLength(v.type));
            var->Saved = true;
            var->Adress = uint16_t(address);
            address += var->Len * v.count;
            var->SetCount(v.count);
            var->Data = var->NewBlock(v.count);
            if (v.type == VarCam)
                for (int p = 0; p < v.count; ++p)
                    var->Data[p * var->Len] = char(0x81 + p);   // masters 1, 2, 4, 8: increasing
            vars.TTypedLinkList<TVar>::Add(var);
        }
        ASSERT_TRUE(vars.WriteToFile(file, nullptr));
    }
    for (const auto& cell : cells) {
        for (const Step step : {Step::Save, Step::Compile, Step::Close}) {
            SCOPED_TRACE(std::string(StepName(step)) + " " + variables[cell.variable].name + " " + cell.text);
            OpenProject(file);
            const QMap<QString, QByteArray> before = Folder(file);
            form->HostContext().VarList->Show(cell.variable);
            QWidget* window = ShownWindowWith("VarStringGrid");
            ASSERT_TRUE(window);
            const Grid grid{window->findChild<QTableView*>(QStringLiteral("VarStringGrid"))};
            const int other = cell.row == 1 ? 2 : 1;   // a valid edit beside it, which would be saved
            grid.SetCell(cell.column, other, QStringLiteral("1"));
            grid.SetCell(cell.column, cell.row, QLatin1String(cell.text));
            grid.Select(1, other);
            messages->clear();

            Take(step);
            EXPECT_TRUE(Folder(file) == before) << "nothing written";
            ASSERT_TRUE(Form()) << "the project stays open";
            EXPECT_EQ(ShownWindowWith("VarStringGrid"), window);
            EXPECT_EQ(grid.Cell(cell.column, cell.row), QLatin1String(cell.text));
            EXPECT_EQ(grid.Col(), cell.column);
            EXPECT_EQ(grid.Row(), cell.row);
            ASSERT_EQ(messages->shown().size(), 1u) << Shown();
            EXPECT_TRUE(messages->shown()[0].text.contains(QLatin1String(cell.text))) << Shown();
            EXPECT_TRUE(messages->shown()[0].text.contains(QLatin1String(variables[cell.variable].name))) << Shown();

            grid.SetCell(cell.column, cell.row, QStringLiteral("2"));
            if (variables[cell.variable].type == VarCam) {
                for (int r = 1; r <= 4; ++r)
                    grid.SetCell(1, r, QString::number(r * 10));
            }
            CloseWithoutSaving();
            ASSERT_FALSE(Form()) << Shown();
        }
    }
}

// An array takes at most 65,535 elements: grown to that count in its window
// it is saved whole; the next insertion is refused with a beep and a status
// line, and the count stays.
TEST_F(OpenWindowsTakeBackTest, AnArrayOf65535ElementsIsSavedWholeAndTheNextInsertionIsRefused)
{
    const QString file = WriteProject("BIG.PRJ", {"[Config]", "NbTask=0", "[Vesk]", "Modele=0"});
    WriteCardFile(file);
    {
        TVarList vars;
        auto* var = new TVar;
        var->Name = QStringLiteral("TABLE");
        var->Size = VarByte;
        var->Len = 1;
        var->Saved = true;
        var->SetCount(65534);
        var->Data = var->NewBlock(65534);
        vars.TTypedLinkList<TVar>::Add(var);
        ASSERT_TRUE(vars.WriteToFile(file, nullptr));
    }
    OpenProject(file);
    form->HostContext().VarList->Show(0);
    QWidget* window = ShownWindowWith("VarStringGrid");
    ASSERT_TRUE(window);
    const Grid grid{window->findChild<QTableView*>(QStringLiteral("VarStringGrid"))};
    auto* insert = window->findChild<QAction*>(QStringLiteral("AddMenu"));
    auto* status = window->findChild<QLabel*>(QStringLiteral("StatusLabel"));
    ASSERT_TRUE(insert && status);
    grid.Select(1, 1);
    insert->trigger();
    grid.SetCell(1, 1, QStringLiteral("7"));
    grid.SetCell(1, 65535, QStringLiteral("9"));
    EXPECT_EQ(beeps->count(), 0);

    Command("MainMenuItemSave")->trigger();
    EXPECT_TRUE(messages->shown().empty()) << Shown();
    {
        TVarList saved;
        ASSERT_TRUE(saved.ReadFromFile(file, nullptr));
        ASSERT_EQ(saved.Count(), 1);
        saved.First();
        const TVar* v = saved.GetVar();
        EXPECT_EQ(v->Count(), 65535);
        ASSERT_GE(v->Data.size(), 65535);
        EXPECT_EQ(v->Data[0], 7);
        EXPECT_EQ(v->Data[65534], 9);
    }

    insert->trigger();
    EXPECT_EQ(beeps->count(), 1);
    EXPECT_FALSE(status->text().isEmpty()) << "a status line says why";
    EXPECT_EQ(grid.Rows(), 65535) << "the count stays";
    const QByteArray saved = readFile(path("BIG.REP/BIG.VAR"));
    Command("MainMenuItemSave")->trigger();
    EXPECT_TRUE(readFile(path("BIG.REP/BIG.VAR")) == saved);
    CloseWithoutSaving();
    EXPECT_FALSE(Form()) << Shown();
}
