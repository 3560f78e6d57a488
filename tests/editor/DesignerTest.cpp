// The terminal screen designers: Write and Read of the graphic terminal's
// objects and of the text terminal's lines as tables of cases, the move and
// size steps at the screen's edges, the 50-object limit, and the designers
// driven offscreen through their controls from the editor's Dialog button.
#include "editor/InstructionDialogs.h"
#include "editor/MenuVesk640.h"
#include "editor/MenuVesk80.h"
#include "editor/ScreenDesign.h"
#include "editor/ScreenPainter.h"
#include "model/services/Language.h"
#include "model/services/RangeSpinBox.h"
#include "platform/Beep.h"
#include "platform/MessageService.h"
#include "model/services/HelpService.h"
#include "tests/editor/EditorTestSupport.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace {

TObjet Texte(int police, int ligne, int colonne, const QString& s)
{
    TObjet o;
    o.Texte = {uint8_t(police), uint8_t(ligne), uint8_t(colonne), s};
    return o;
}
TObjet LigneH(int x1, int y, int x2, int c)
{
    TObjet o;
    o.Modele = TModele::ModeleLigneH;
    o.LigneH = {uint8_t(x1), uint8_t(x2), uint8_t(y), uint8_t(c)};
    return o;
}
TObjet LigneV(int x, int y1, int y2, int c)
{
    TObjet o;
    o.Modele = TModele::ModeleLigneV;
    o.LigneV = {uint8_t(x), uint8_t(y1), uint8_t(y2), uint8_t(c)};
    return o;
}
TObjet Rect(int x1, int y1, int x2, int y2, int cadre, int fill)
{
    TObjet o;
    o.Modele = TModele::ModeleRectangle;
    o.Rectangle = {uint8_t(x1), uint8_t(y1), uint8_t(x2), uint8_t(y2), uint8_t(cadre), uint8_t(fill)};
    return o;
}

TListeObjet Read640(const QStringList& lines, int* fond = nullptr, bool* complete = nullptr)
{
    TListeObjet l;
    int f = 0;
    const bool ok = ReadScreen640(lines, l, f);
    if (fond)
        *fond = f;
    if (complete)
        *complete = ok;
    return l;
}

std::string Describe(const TObjet& o)
{
    return WriteScreen640(TListeObjet{{o}}, 0).mid(1).join(" | ").toStdString();
}

} // namespace

// ---------------------------------------------------------------- graphic: Write and Read

// Every object kind, every font (texts not empty) and both backgrounds make
// the round trip.
TEST(Screen640, WriteThenReadGivesTheSameList)
{
    TListeObjet list;
    for (int police = 1; police <= 8; ++police)
        list.ObjetTab << Texte(police, FontRows(police), FontColumns(police) - 2, "ab");
    list.ObjetTab << Texte(8, 1, 1, "x,y;(z)")   // a "," and parentheses inside the text are the text's
                  << LigneH(1, 1, 240, 0) << LigneH(230, 128, 10, 1) << LigneV(240, 128, 1, 0) << LigneV(1, 1, 1, 1)
                  << Rect(1, 1, 240, 128, 0, 0) << Rect(130, 74, 110, 54, 1, 1) << Rect(10, 10, 20, 20, 1, 2)
                  << Texte(1, 16, 1, QString(40, 'W'));
    for (int fond : {0, 1}) {
        int back = -1;
        const QStringList lines = WriteScreen640(list, fond);
        const TListeObjet read = Read640(lines, &back);
        EXPECT_EQ(back, fond);
        ASSERT_EQ(read.Nombre(), list.Nombre()) << lines.join('\n').toStdString();
        for (int i = 0; i < list.Nombre(); ++i)
            EXPECT_TRUE(read.ObjetTab[i] == list.ObjetTab[i]) << i << ": " << Describe(list.ObjetTab[i]) << " read as "
                                                             << Describe(read.ObjetTab[i]);
    }
}

TEST(Screen640, WriteLines)
{
    EXPECT_EQ(WriteScreen640({}, 0), QStringList{" Cls B"});
    EXPECT_EQ(WriteScreen640({}, 1), QStringList{" Cls W"});
    // One Font line for two texts of one font, not repeated after a line object.
    const TListeObjet list{{Texte(2, 3, 4, "A"), LigneH(10, 64, 230, 1), Texte(2, 5, 6, "B"), Texte(3, 1, 1, "C"),
                            LigneV(120, 10, 118, 0), Rect(110, 54, 130, 74, 1, 2)}};
    EXPECT_EQ(WriteScreen640(list, 0),
              (QStringList{" Cls B", " Font=2", " Locate 3,4", " Print \"A\"", " HLine(10,64,230,1)", " Locate 5,6",
                           " Print \"B\"", " Font=3", " Locate 1,1", " Print \"C\"", " VLine(120,10,118,0)",
                           " Box(110,54,130,74,1,2)"}));
}

TEST(Screen640, ReadCases)
{
    struct Case {
        QStringList lines;
        QList<TObjet> objects;
    };
    const Case cases[] = {
        // Locate 20,50 with font 4: row 4, column 15.
        {{" Font=4", " Locate 20,50", " Print \"A\""}, {Texte(4, 4, 15, "A")}},
        // HLine 300: 300 modulo 256 = 44.
        {{" HLine(300,64,230,1)"}, {LigneH(44, 64, 230, 1)}},
        {{" HLine(250,0,230,1)"}, {LigneH(240, 1, 230, 1)}},
        // Box with fill 3, a colour 2, an unconverted number: nothing.
        {{" Box(1,1,10,10,1,3)", " HLine(1,1,10,2)", " VLine(x,1,10,1)", " Box(1,1,10,10,1)"}, {}},
        // ";" keeps the row, the next text right after the first; "," goes to
        // column 1 of the next row, back to row 1 after row 4.
        {{" Locate 2,3", " Print \"AB\";\"CD\""}, {Texte(1, 2, 3, "AB"), Texte(1, 2, 5, "CD")}},
        {{" Locate 4,3", " Print \"AB\",\"CD\""}, {Texte(1, 4, 3, "AB"), Texte(1, 1, 1, "CD")}},
        // A "," inside parentheses does not move on; texts keep their case.
        {{" print chr$(65,66);\"aB\""}, {Texte(1, 1, 1, "aB")}},
        {{"   font=9", " Font=x", " Print \"Z\""}, {Texte(1, 1, 1, "Z")}},
        {{" Print \"" + QString(45, 'L') + "\""}, {Texte(1, 1, 1, QString(40, 'L'))}},
    };
    for (const Case& c : cases) {
        const TListeObjet read = Read640(c.lines);
        ASSERT_EQ(read.Nombre(), c.objects.size()) << c.lines.join(" | ").toStdString();
        for (int i = 0; i < read.Nombre(); ++i)
            EXPECT_TRUE(read.ObjetTab[i] == c.objects[i]) << c.lines.join(" | ").toStdString() << " gave "
                                                         << Describe(read.ObjetTab[i]);
    }
    int fond = -1;
    Read640({" cls b"}, &fond);
    EXPECT_EQ(fond, 0);
    Read640({" Cls W"}, &fond);
    EXPECT_EQ(fond, 1);
}

// Read stops at 50 objects and says so (the designer beeps).
TEST(Screen640, ReadStopsAtFiftyObjects)
{
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral(" HLine(1,%1,10,1)").arg(i + 1);
    bool complete = true;
    TListeObjet list = Read640(lines, nullptr, &complete);
    EXPECT_EQ(list.Nombre(), 50);
    EXPECT_FALSE(complete);
    EXPECT_EQ(list.ObjetTab.last().LigneH.Y, 50);
    lines.resize(50);
    Read640(lines, nullptr, &complete);
    EXPECT_TRUE(complete);
}

// ---------------------------------------------------------------- graphic: move and size

TEST(Screen640, StepsAtTheEdges)
{
    struct Case {
        TObjet before;
        TStep step;
        int increment;
        TObjet after;
    };
    const Case cases[] = {
        {Texte(1, 1, 1, "A"), TStep::Up, 1, Texte(1, 1, 1, "A")},
        {Texte(1, 2, 1, "A"), TStep::Up, 1, Texte(1, 1, 1, "A")},
        {Texte(4, 4, 1, "A"), TStep::Down, 1, Texte(4, 4, 1, "A")},
        {Texte(4, 3, 1, "A"), TStep::Down, 1, Texte(4, 4, 1, "A")},
        {Texte(1, 12, 1, "A"), TStep::Down, 5, Texte(1, 12, 1, "A")},
        {Texte(1, 11, 1, "A"), TStep::Down, 5, Texte(1, 16, 1, "A")},
        {Texte(1, 1, 38, "ABC"), TStep::Right, 1, Texte(1, 1, 38, "ABC")},   // the text ends at column 40
        {Texte(1, 1, 37, "ABC"), TStep::Right, 1, Texte(1, 1, 38, "ABC")},
        {Texte(1, 1, 5, "A"), TStep::Left, 5, Texte(1, 1, 5, "A")},
        {Texte(1, 1, 6, "A"), TStep::Left, 5, Texte(1, 1, 1, "A")},
        {LigneH(1, 10, 100, 1), TStep::Left, 1, LigneH(1, 10, 100, 1)},
        {LigneH(2, 10, 240, 1), TStep::Right, 1, LigneH(2, 10, 240, 1)},
        {LigneH(2, 10, 239, 1), TStep::Right, 1, LigneH(3, 10, 240, 1)},
        {LigneH(2, 128, 239, 1), TStep::Down, 1, LigneH(2, 128, 239, 1)},
        {LigneH(2, 123, 239, 1), TStep::Down, 5, LigneH(2, 128, 239, 1)},
        {LigneV(240, 5, 9, 1), TStep::Right, 1, LigneV(240, 5, 9, 1)},
        {LigneV(10, 1, 9, 1), TStep::Up, 1, LigneV(10, 1, 9, 1)},
        {LigneV(10, 2, 128, 1), TStep::Down, 1, LigneV(10, 2, 128, 1)},
        {Rect(1, 5, 9, 9, 1, 2), TStep::Left, 1, Rect(1, 5, 9, 9, 1, 2)},
        {Rect(2, 5, 9, 9, 1, 2), TStep::Left, 1, Rect(1, 5, 8, 9, 1, 2)},
        {Rect(2, 5, 9, 128, 1, 2), TStep::Down, 1, Rect(2, 5, 9, 128, 1, 2)},
        // Sizes: the end further out moves; a line drawn right to left
        // shrinks by its X1.
        {LigneH(100, 10, 50, 1), TStep::WidthLeft, 1, LigneH(99, 10, 50, 1)},
        {LigneH(50, 10, 100, 1), TStep::WidthLeft, 1, LigneH(50, 10, 99, 1)},
        {LigneH(50, 10, 51, 1), TStep::WidthLeft, 1, LigneH(50, 10, 51, 1)},
        {LigneH(50, 10, 240, 1), TStep::WidthRight, 1, LigneH(50, 10, 240, 1)},
        {LigneH(240, 10, 50, 1), TStep::WidthRight, 1, LigneH(240, 10, 50, 1)},
        {LigneH(236, 10, 50, 1), TStep::WidthRight, 5, LigneH(236, 10, 50, 1)},
        {LigneH(235, 10, 50, 1), TStep::WidthRight, 5, LigneH(240, 10, 50, 1)},
        {LigneV(5, 10, 128, 1), TStep::HeightDown, 1, LigneV(5, 10, 128, 1)},
        {LigneV(5, 10, 127, 1), TStep::HeightDown, 1, LigneV(5, 10, 128, 1)},
        {LigneV(5, 20, 10, 1), TStep::HeightUp, 5, LigneV(5, 15, 10, 1)},
        {Rect(10, 10, 20, 15, 1, 2), TStep::HeightUp, 5, Rect(10, 10, 20, 15, 1, 2)},
        {Rect(10, 10, 20, 16, 1, 2), TStep::HeightUp, 5, Rect(10, 10, 20, 11, 1, 2)},
        {Texte(1, 5, 5, "A"), TStep::WidthRight, 1, Texte(1, 5, 5, "A")},
        {LigneH(5, 5, 50, 1), TStep::HeightDown, 1, LigneH(5, 5, 50, 1)},
    };
    for (const Case& c : cases) {
        TObjet o = c.before;
        StepObjet(o, c.step, c.increment);
        EXPECT_TRUE(o == c.after) << Describe(c.before) << " step " << int(c.step) << " x" << c.increment << " gave "
                                  << Describe(o);
    }
}

// ---------------------------------------------------------------- text terminal

TEST(Screen80, WriteLines)
{
    TTextScreen s;
    EXPECT_EQ(WriteScreen80(s), QStringList{" Cls"});
    s.Lines = {"", "   ABC  ", "  ", "X"};
    EXPECT_EQ(WriteScreen80(s), (QStringList{" Cls", " Locate 2,4", " Print \"ABC\"", " Locate 4,1", " Print \"X\""}));
}

TEST(Screen80, ReadCases)
{
    struct Case {
        std::array<QString, 4> before;
        QStringList lines;
        std::array<QString, 4> after;
    };
    const Case cases[] = {
        {{"a", "b", "c", "d"}, {" Cls"}, {"", "", "", ""}},
        // Cls 3 empties line 3 only and goes on at row 3.
        {{"a", "b", "c", "d"}, {" Cls 3", " Print \"Z\""}, {"a", "b", "Z", "d"}},
        // 25 characters from row 1, column 1: row 1 full, then row 2 (the
        // partner row) from column 1.
        {{}, {" Locate 1,1", " Print \"ABCDEFGHIJKLMNOPQRSTUVWXY\""}, {"ABCDEFGHIJKLMNOPQRST", "UVWXY", "", ""}},
        // Row 4 wraps to its partner, row 3.
        {{}, {" Locate 4,19", " Print \"123\""}, {"", "", "3", "                  12"}},
        // "," between texts: column 1 of the next row; inside a text it stays.
        {{}, {" Locate 2,5", " Print \"A,B\",\"C\""}, {"", "    A,B", "C", ""}},
        {{}, {" Locate 4,5", " Print \"A\",\"C\""}, {"C", "", "", "    A"}},
        {{}, {" Locate 2,3", " Print \"AB\";\"CD\""}, {"", "  ABCD", "", ""}},
        // Leading blanks of the screen kept: the round trip.
        {{}, WriteScreen80({{"", "   ABC", "", "X"}}), {"", "   ABC", "", "X"}},
        // Rows outside 1..4 and unconverted numbers: nothing.
        {{}, {" Locate 5,1", " Print \"A\"", " Locate x,1", " Print \"B\""}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        TTextScreen s;
        s.Lines = c.before;
        ReadScreen80(c.lines, s);
        EXPECT_EQ(s.Lines, c.after) << c.lines.join(" | ").toStdString();
    }
}

// A column of 0 or above 20 has no place in a line: its characters are
// dropped, the line keeps its 20 characters at most.
TEST(Screen80, ColumnsOutsideTheLineAreDropped)
{
    const struct {
        const char* locate;
        std::array<QString, 4> after;
    } cases[] = {
        {" Locate 1,0", {"keep", "", "", ""}},
        {" Locate 1,21", {"keep", "", "", ""}},
        {" Locate 1,300", {"keep", "", "", ""}},   // 300 modulo 256 = 44
        {" Locate 1,20", {"keep               A", "", "", ""}},
    };
    for (const auto& c : cases) {
        TTextScreen s;
        s.Lines[0] = "keep";
        ReadScreen80({c.locate, " Print \"AB\""}, s);
        if (QString(c.locate).endsWith(",20"))
            EXPECT_EQ(s.Lines[1], "B");
        else
            EXPECT_EQ(s.Lines, c.after) << c.locate;
        for (const QString& line : s.Lines)
            EXPECT_LE(line.size(), 20) << c.locate;
    }
}

// ---------------------------------------------------------------- the designer windows

class DesignerTest : public EditorTest {
protected:
    template <class T>
    static T* Child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void Click(QWidget* w, const char* name) { Child<QAbstractButton>(w, name)->click(); }
    static QStringList Lines(QPlainTextEdit* memo) { return memo->toPlainText().split('\n'); }
    static void SelectLines(QPlainTextEdit* memo, int first, int last)
    {
        QTextCursor c(memo->document()->findBlockByNumber(first));
        c.setPosition(memo->document()->findBlockByNumber(last).position() + 1, QTextCursor::KeepAnchor);
        memo->setTextCursor(c);
    }
};

TEST_F(DesignerTest, DialogButtonOpensTheProjectsDesignerWithoutBlocking)
{
    const struct {
        TVesk vesk;
        const char* name;
    } cases[] = {{TVesk::Vesk640, "MenuVesk640"}, {TVesk::Vesk80, "MenuVesk80"}, {TVesk::Vesk160, nullptr}};
    TTaskFormMain* form = Open(0, "PROG\r\nEND PROG");
    EditorTable().Show(0, 0);
    for (const auto& c : cases) {
        host.CompilerOptions.Vesk = c.vesk;
        Click(form, "TaskToolButtonDialog");
        // The click has returned: the event loop runs while the designer is open.
        QWidget* designer = form->Designer();
        if (!c.name) {
            EXPECT_EQ(designer, nullptr);
            EXPECT_FALSE(form->MenuInProgress);
            continue;
        }
        ASSERT_NE(designer, nullptr);
        EXPECT_EQ(designer->objectName(), c.name);
        EXPECT_TRUE(designer->isVisible());
        EXPECT_TRUE(form->MenuInProgress);
        Click(form, "TaskToolButtonDialog");   // ignored while one is open
        EXPECT_EQ(form->Designer(), designer);
        designer->close();
        QTest::qWait(1);
        FlushDeletes();
        EXPECT_FALSE(form->MenuInProgress);
        EXPECT_EQ(form->Designer(), nullptr);
    }
}

// The designers and the instruction dialogs open beside the editor, but
// always inside the available screen: a small editor in a corner of the
// screen neither pushes the graphic designer above the screen's top nor an
// instruction dialog past its left edge, and a dialog never overhangs the
// editor's right edge when there is room.
TEST_F(DesignerTest, DesignersAndDialogsOpenInsideTheAvailableScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    TTaskFormMain* form = Open(0, "PROG\r\n  X = Edit(1,1,1,0,0,0)\r\nEND PROG");
    EditorTable().Show(0, 1);
    const QPoint corners[] = {area.topLeft(), area.bottomRight() - QPoint(299, 199),
                              QPoint(area.center().x(), area.top())};
    for (const QPoint corner : corners) {
        SCOPED_TRACE(corner.x());
        form->setGeometry(QRect(corner, QSize(300, 200)));
        for (TVesk vesk : {TVesk::Vesk640, TVesk::Vesk80}) {
            host.CompilerOptions.Vesk = vesk;
            Click(form, "TaskToolButtonDialog");
            QWidget* designer = form->Designer();
            ASSERT_NE(designer, nullptr);
            EXPECT_TRUE(area.contains(designer->frameGeometry())) << designer->objectName().toStdString();
            designer->close();
            QTest::qWait(1);
            FlushDeletes();
        }
        QRect placed;
        QTimer::singleShot(0, [&placed] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TInstructionDialog*>(w); d && d->isVisible()) {
                    placed = d->frameGeometry();
                    d->reject();
                }
        });
        form->EditClicked();
        ASSERT_FALSE(placed.isNull());
        EXPECT_TRUE(area.contains(placed));
        EXPECT_EQ(placed.top(), std::max(form->frameGeometry().top(), area.top()));
        if (form->frameGeometry().right() - placed.width() >= area.left()) {
            EXPECT_EQ(placed.right(), std::min(form->frameGeometry().right(), area.right()))
                << "at the editor's top right";
        }
    }
}

TEST_F(DesignerTest, GraphicDesignerEditsWritesAndReads)
{
    TTaskFormMain* form = Open(0, "PROG\r\nEND PROG");
    EditorTable().Show(0, 0);
    QPlainTextEdit* memo = form->Memo();
    TMenuVesk640 menu(memo);
    menu.show();
    EXPECT_FALSE(Child<QWidget>(&menu, "GroupBox")->isVisible());
    Click(&menu, "InsertBitBtn");
    EXPECT_TRUE(Child<QWidget>(&menu, "GroupBox")->isVisible());
    ASSERT_EQ(menu.ListeObjet().Nombre(), 1);
    EXPECT_TRUE(menu.ListeObjet().ObjetTab[0] == Texte(1, 1, 1, "Texte"));
    // The page's controls change the selected object.
    Child<QSpinBox>(&menu, "PoliceSpinEdit")->setValue(3);
    Child<QSpinBox>(&menu, "LigneSpinEdit")->setValue(2);
    Child<QLineEdit>(&menu, "TexteEdit")->setText("Hello");
    EXPECT_TRUE(menu.ListeObjet().ObjetTab[0] == Texte(3, 2, 1, "Hello"));
    EXPECT_EQ(Child<QListWidget>(&menu, "ObjetListBox")->item(0)->text(), "\"Hello\"");
    // A second object, made a rectangle with its model button.
    Click(&menu, "InsertBitBtn");
    Click(&menu, "RectangleSpeedButton");
    ASSERT_EQ(menu.ListeObjet().Nombre(), 2);
    EXPECT_TRUE(menu.ListeObjet().ObjetTab[1] == Rect(110, 54, 130, 74, 1, 2));
    // The move buttons at x5.
    Click(&menu, "x5SpeedButton1");
    EXPECT_EQ(Child<QToolButton>(&menu, "x5SpeedButton1")->text(), "x5");
    Click(&menu, "RightSpeedButton");
    EXPECT_TRUE(menu.ListeObjet().ObjetTab[1] == Rect(115, 54, 135, 74, 1, 2));
    Click(&menu, "x5SpeedButton1");
    Click(&menu, "UpSpeedButton");
    EXPECT_TRUE(menu.ListeObjet().ObjetTab[1] == Rect(115, 53, 135, 73, 1, 2));
    // Drag the rectangle before the text: it is drawn first and stays selected.
    menu.ObjetListBoxDragDrop(1, 0);
    EXPECT_EQ(menu.ListeObjet().ObjetTab[0].Modele, TModele::ModeleRectangle);
    EXPECT_EQ(menu.Selected(), 0);
    // Write inserts at the caret line.
    QTextCursor c(memo->document()->findBlockByNumber(1));
    memo->setTextCursor(c);
    Click(&menu, "WriteBtn");
    EXPECT_EQ(Lines(memo), (QStringList{"PROG", " Cls B", " Box(115,53,135,73,1,2)", " Font=3", " Locate 2,1",
                                        " Print \"Hello\"", "END PROG"}));
    // Clear, then Read the selected lines back.
    Click(&menu, "ClearBitBtn");
    EXPECT_EQ(menu.ListeObjet().Nombre(), 0);
    SelectLines(memo, 1, 5);
    Click(&menu, "ReadBitBtn");
    ASSERT_EQ(menu.ListeObjet().Nombre(), 2);
    EXPECT_TRUE(menu.ListeObjet().ObjetTab[1] == Texte(3, 2, 1, "Hello"));
    EXPECT_EQ(menu.Selected(), -1);
    // Delete the first: the second moves up and is selected.
    menu.findChild<QListWidget*>("ObjetListBox")->setCurrentRow(0);
    Click(&menu, "SupprimerBitBtn");
    ASSERT_EQ(menu.ListeObjet().Nombre(), 1);
    EXPECT_EQ(menu.Selected(), 0);
    EXPECT_EQ(Child<QLineEdit>(&menu, "TexteEdit")->text(), "Hello");
}

// A 51st object beeps and is not added, through Insert, Add from the copy
// buffer and Read.
// A number typed past its field's range in the graphic designer stays as
// typed and is named there: neither Write nor a step takes the number the
// field was cut to, and each says why at the field.
TEST_F(DesignerTest, AGraphicDesignersNumberPastItsRangeIsShownAsTypedNamedAndNotWritten)
{
    const struct {
        const char* model;
        const char* field;
        const char* typed;
        int name;   // the field's name: its label's text, or
        const char* caption;   // the caption of a label without one
    } cases[] = {
        {"TexteSpeedButton", "PoliceSpinEdit", "9", 98, ""},
        {"TexteSpeedButton", "LigneSpinEdit", "70", 99, ""},
        {"TexteSpeedButton", "ColonneSpinEdit", "400", 100, ""},
        {"LigneHSpeedButton", "LigneHX1SpinEdit", "7000", 0, "X1"},
        {"LigneVSpeedButton", "LigneVY2SpinEdit", "0", 0, "Y2"},
        {"RectangleSpeedButton", "RectangleY1SpinEdit", "1280", 0, "Y1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        QPlainTextEdit memo;
        memo.setPlainText("PROG\nEND PROG");
        TMenuVesk640 menu(&memo);
        menu.show();
        QApplication::setActiveWindow(&menu);
        Click(&menu, "InsertBitBtn");
        Click(&menu, c.model);
        auto* field = Child<TRangeSpinBox>(&menu, c.field);
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed)) << "shown as typed";
        const QString name = c.name ? ReadString(uint16_t(c.name)) : QString::fromLatin1(c.caption);
        EXPECT_TRUE(field->Refusal().contains(QString::fromLatin1(c.typed)) && field->Refusal().contains(name))
            << field->Refusal().toStdString();
        const TObjet placed = menu.ListeObjet().ObjetTab[0];
        RecordingMessages messages;
        Click(&menu, "WriteBtn");
        EXPECT_EQ(memo.toPlainText(), QStringLiteral("PROG\nEND PROG")) << "nothing written";
        Click(&menu, "RightSpeedButton");
        EXPECT_TRUE(menu.ListeObjet().ObjetTab[0] == placed) << "no step from the refused number";
        ASSERT_EQ(messages.shown().size(), 2u);
        for (const ShownMessage& m : messages.shown())
            EXPECT_EQ(m.text, field->Refusal());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
    }
}

TEST_F(DesignerTest, FiftyFirstObjectBeeps)
{
    QPlainTextEdit memo;
    TMenuVesk640 menu(&memo);
    menu.show();
    for (int i = 0; i < 50; ++i)
        Click(&menu, "InsertBitBtn");
    ASSERT_EQ(menu.ListeObjet().Nombre(), 50);
    CountingBeeps beeps;
    Click(&menu, "InsertBitBtn");
    EXPECT_EQ(menu.ListeObjet().Nombre(), 50);
    menu.ListeCopier();
    EXPECT_TRUE(menu.ObjetCopie);
    menu.ListeAjouter();
    menu.ListeInserer();
    memo.setPlainText(" HLine(1,1,10,1)");
    Click(&menu, "ReadBitBtn");
    EXPECT_EQ(menu.ListeObjet().Nombre(), 50);
    EXPECT_EQ(beeps.count(), 4);
}

TEST_F(DesignerTest, TextDesignerWritesAndReads)
{
    QPlainTextEdit memo;
    memo.setPlainText("PROG\nEND PROG");
    TMenuVesk80 menu(&memo);
    menu.show();
    Child<QLineEdit>(&menu, "Line2Edit")->setText("   ABC");
    Child<QLineEdit>(&menu, "Line4Edit")->setText(QString(25, 'x'));   // 20 at most
    QTextCursor c(memo.document()->findBlockByNumber(1));
    memo.setTextCursor(c);
    Click(&menu, "WriteBtn");
    EXPECT_EQ(Lines(&memo), (QStringList{"PROG", " Cls", " Locate 2,4", " Print \"ABC\"", " Locate 4,1",
                                         " Print \"" + QString(20, 'x') + "\"", "END PROG"}));
    Click(&menu, "ClearBitBtn");
    EXPECT_TRUE(WriteScreen80(menu.Screen()) == QStringList{" Cls"});
    EXPECT_EQ(Child<QLineEdit>(&menu, "Line1Edit")->text(), QString(kTextColumns, ' ')) << "blanks across the line";
    SelectLines(&memo, 1, 5);
    Click(&menu, "ReadBitBtn");
    EXPECT_EQ(menu.Screen().Lines[1], "   ABC");
    // The caret labels.
    QLineEdit* line3 = Child<QLineEdit>(&menu, "Line3Edit");
    line3->setText("abcd");
    line3->setCursorPosition(2);
    QTest::keyClick(line3, Qt::Key_Right);
    QTest::qWait(1);
    EXPECT_EQ(Child<QLabel>(&menu, "LineLabel")->text(), "3");
    EXPECT_EQ(Child<QLabel>(&menu, "RowLabel")->text(), "4");
}

// The preview draws fonts 1 and 5 with the terminal's 6 x 8 bitmap font,
// at column x 6 and row x 8; font 1 white on black, font 5 black on white,
// the selected text green or red.
TEST_F(DesignerTest, PreviewDrawsTheBitmapFontInItsCells)
{
    writeFile(program() + "/GFX/T6963C.BMP", readFile(sourcePath("assets/GFX/T6963C.BMP")));
    ASSERT_TRUE(TT6963Font::Get().Valid());
    const uint8_t kI[7] = {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E};   // the letter I: five points a row
    const struct {
        int police, selected;
        QRgb ink, paper;
    } cases[] = {{1, -1, qRgb(255, 255, 255), qRgb(0, 0, 0)},
                 {1, 0, qRgb(0, 255, 0), qRgb(0, 0, 0)},
                 {5, -1, qRgb(0, 0, 0), qRgb(255, 255, 255)},
                 {5, 0, qRgb(255, 0, 0), qRgb(255, 255, 255)}};
    for (const auto& c : cases) {
        QImage image(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
        QPainter p(&image);
        PaintScreen640(p, TListeObjet{{Texte(c.police, 2, 3, "I")}}, c.police == 1 ? 0 : 1, c.selected);
        p.end();
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 6; ++col) {
                const bool set = row < 7 && col < 5 && (kI[row] & (0x10 >> col));
                EXPECT_EQ(image.pixel(12 + col, 8 + row), set ? c.ink : c.paper)
                    << "font " << c.police << " row " << row << " col " << col;
            }
    }
}

TEST_F(DesignerTest, GraphicDesignerButtonsRepeatAndTheMenuFollowsTheSelection)
{
    QPlainTextEdit memo;
    TMenuVesk640 menu(&memo);
    menu.show();
    Click(&menu, "InsertBitBtn");
    auto* timer = menu.findChild<QTimer*>("JoystickTimer");
    ASSERT_NE(timer, nullptr);
    auto* down = Child<QToolButton>(&menu, "DownSpeedButton");
    // Pressing starts the timer at one second; each step sets the repeat
    // (100 ms for a text, 50 for a line) and leaves it running; releasing
    // stops it.
    QTest::mousePress(down, Qt::LeftButton);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    menu.StepClick(TStep::Down);
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_TRUE(timer->isActive());
    QTest::mouseRelease(down, Qt::LeftButton);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(menu.ListeObjet().ObjetTab[0].Texte.Ligne, 3);   // the step and the click
    Click(&menu, "LigneHSpeedButton");
    menu.StepClick(TStep::Up);
    EXPECT_EQ(timer->interval(), 50);
    EXPECT_FALSE(timer->isActive());

    // The pop-up menu's items by selection and copy buffer.
    auto enabled = [&menu](const char* name) { return menu.findChild<QAction*>(name)->isEnabled(); };
    menu.ListePopupMenuPopup();
    EXPECT_TRUE(enabled("ListeCopier"));
    EXPECT_TRUE(enabled("ListeSupprimer"));
    EXPECT_FALSE(enabled("ListeAjouter"));
    menu.ListeCopier();
    menu.ListePopupMenuPopup();
    EXPECT_TRUE(enabled("ListeAjouter") && enabled("ListeInserer") && enabled("ListeRemplacer"));
    menu.ListeAjouter();
    EXPECT_EQ(menu.ListeObjet().Nombre(), 2);
    EXPECT_EQ(menu.Selected(), 1);
    // A press on the display drops the selection and hides the tools.
    QTest::mouseClick(Child<QWidget>(&menu, "PaintBox"), Qt::LeftButton);
    EXPECT_EQ(menu.Selected(), -1);
    EXPECT_FALSE(Child<QWidget>(&menu, "GroupBox")->isVisible());
    EXPECT_FALSE(Child<QWidget>(&menu, "PositionGroupBox")->isVisible());
    menu.ListePopupMenuPopup();
    EXPECT_FALSE(enabled("ListeCopier"));
    EXPECT_TRUE(enabled("ListeAjouter"));
    EXPECT_FALSE(enabled("ListeInserer"));
    // Insert with no selection appends.
    Click(&menu, "InsertBitBtn");
    EXPECT_EQ(menu.Selected(), 2);
}

// The designers' texts are written between double quotes: a double quote
// (or a character a task text cannot hold) typed into them is refused.
TEST_F(DesignerTest, TheDesignersTextsRefuseADoubleQuote)
{
    QPlainTextEdit memo;
    TMenuVesk640 graphic(&memo);
    graphic.show();
    Click(&graphic, "InsertBitBtn");
    TMenuVesk80 text(&memo);
    text.show();
    for (QLineEdit* edit : {Child<QLineEdit>(&graphic, "TexteEdit"), Child<QLineEdit>(&text, "Line1Edit")}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        edit->clear();
        TypeText(edit, QString::fromUtf8("say \"hi\" \u2192 ok"));
        EXPECT_EQ(edit->text(), "say hi  ok");
    }
    EXPECT_EQ(graphic.ListeObjet().ObjetTab[0].Texte.Chaine, "say hi  ok");
}

// A text longer than a designer's field takes (the text terminal's line of
// 20 columns, the graphic terminal's text of 40 characters), typed or
// pasted, is refused whole and named at once in a tool tip at the field, in
// the program's language, instead of cut at the field's length without a
// word. The field keeps what it held; a text of the full length is taken.
TEST_F(DesignerTest, ATextLongerThanADesignersFieldTakesIsRefusedWholeAndNamedAtTheField)
{
    const struct {
        bool graphic;
        const char* field;
        int length;   // the most the field takes
    } fields[] = {{true, "TexteEdit", kTextCapacity}, {false, "Line1Edit", kTextColumns}};
    for (const int language : {0, 1}) {
        WriteLanguage(uint8_t(language));
        for (const auto& f : fields) {
            for (const bool paste : {true, false}) {
                SCOPED_TRACE(std::string(f.field) + (paste ? " pasted" : " typed") + " in language " +
                             std::to_string(language));
                QPlainTextEdit memo;
                TMenuVesk640 graphic(&memo);
                TMenuVesk80 text(&memo);
                QWidget& menu = f.graphic ? static_cast<QWidget&>(graphic) : text;
                menu.show();
                if (f.graphic)
                    Click(&graphic, "InsertBitBtn");   // a text object, whose text the field holds
                auto* edit = Child<QLineEdit>(&menu, f.field);
                const QString full(f.length, QLatin1Char('a'));
                edit->setText(QStringLiteral("kept"));
                edit->setFocus();
                QToolTip::hideText();
                ASSERT_TRUE(runMainLoopUntil([] { return !QToolTip::isVisible(); }));
                const QString longer = full + QStringLiteral("bc");
                if (paste) {
                    edit->selectAll();
                    QGuiApplication::clipboard()->setText(longer);
                    edit->paste();
                    EXPECT_EQ(edit->text(), QStringLiteral("kept")) << "the field keeps what it held";
                } else {
                    edit->setText(full);
                    edit->end(false);
                    TypeText(edit, QStringLiteral("b"));
                    EXPECT_EQ(edit->text(), full) << "the field keeps what it held";
                }
                const int refused = paste ? f.length + 2 : f.length + 1;
                const QString said = ReadString(4361).arg(refused).arg(f.length);
                EXPECT_FALSE(said.isEmpty());
                ASSERT_TRUE(runMainLoopUntil([] { return QToolTip::isVisible(); })) << "named at the field";
                EXPECT_EQ(QToolTip::text(), said);
                // The full length is taken, pasted as it is.
                edit->selectAll();
                QGuiApplication::clipboard()->setText(full);
                edit->paste();
                EXPECT_EQ(edit->text(), full);
            }
        }
    }
    WriteLanguage(0);
}

// The object list's pop-up menu is in the user's language.
TEST_F(DesignerTest, ThePopUpMenuIsInTheUsersLanguage)
{
    const struct {
        uint8_t language;
        QStringList texts;
    } cases[] = {{0, {"Copier", "Ajouter", QString::fromUtf8("Ins\u00e9rer"), "Remplacer", "Supprimer"}},
                 {1, {"Copy", "Add", "Insert", "Replace", "Delete"}}};
    for (const auto& c : cases) {
        WriteLanguage(c.language);
        QPlainTextEdit memo;
        TMenuVesk640 menu(&memo);
        menu.show();
        QStringList texts;
        for (const char* name : {"ListeCopier", "ListeAjouter", "ListeInserer", "ListeRemplacer", "ListeSupprimer"})
            texts << menu.findChild<QAction*>(name)->text();
        EXPECT_EQ(texts, c.texts);
    }
    WriteLanguage(0);
}

TEST_F(DesignerTest, TextDesignerHelpOpensContext1517)
{
    RecordingHelp help;
    QPlainTextEdit memo;
    TMenuVesk80 menu(&memo);
    Click(&menu, "HelpBtn");
    ASSERT_EQ(help.requests().size(), 1u);
    EXPECT_EQ(help.requests()[0].context, 1517);
}
