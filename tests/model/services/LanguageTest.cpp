/*
 * Checks how numbered texts are found in language files and put into windows, menus and controls.
 * A lookup combines three things: the file named through SetLanguageRessource, the text number as
 * its section, and the language index kept in QLN.INI as the key. SetLanguage applies this to one
 * object from its tag, and SetLanguageTree to a window with what it contains. The named file
 * outlasts a single test, so the fixture sets it before each one and puts the program's name back
 * afterwards. The later tests turn to a separately loaded library and to the wording of the
 * program's own language files.
 */
#include "model/services/CommonServices.h"
#include "model/services/Language.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "tests/support/TestSupport.h"
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <dlfcn.h>
#include "tests/platform/SocketFile.h"

// Sets up a small language file in which a text spells out where it came from: a wrong result such
// as "401-0" in place of "402-1" shows at once whether the number or the language was mistaken.
class LanguageTest : public QuilderTest {
protected:
    void SetUp() override
    {
        QuilderTest::SetUp();
        // Texts "<number>-<language>", and an empty text 0.
        QByteArray str = "; test texts\r\n[0]\r\n0=\r\n1=\r\n";
        // Number 4 is left out on purpose, for the test of missing texts. Runs such as 400 to 403
        // and 500 to 502 serve controls that take several texts in a row, and 65535 is the largest
        // 16-bit number.
        for (int n : {1, 2, 3, 5, 6, 7, 400, 401, 402, 403, 500, 501, 502, 600, 601, 700, 800, 900, 901, 65535}) {
            str += "[" + QByteArray::number(n) + "]\r\n";
            // Only languages 0 and 1 get a key, so with any other index the section is found but
            // the text is not.
            for (int lang : {0, 1})
                str += QByteArray::number(lang) + "=" + QByteArray::number(n) + "-" + QByteArray::number(lang) + "\r\n";
        }
        writeFile(program() + "/Str/TEST.STR", str);
        SetLanguageRessource("TEST.STR");
    }
    void TearDown() override
    {
        SetLanguageRessource("Quilder.STR");
        QuilderTest::TearDown();
    }
    void setLanguageIndex(int index)
    {
        // Writes the file directly, so that a test can store indexes with no language behind them,
        // such as 2 or 256.
        IniFile(home() + "/QLN.INI").writeInteger("Setup", "Language", index);
    }
};

TEST_F(LanguageTest, LooksUpTextsInTheCurrentLanguage)
{
    EXPECT_EQ(LanguageRessource(), QString("TEST.STR"));
    // No language has been stored yet, which counts as language 0.
    EXPECT_EQ(ReadLanguage(), 0);
    EXPECT_EQ(ReadString(400), QString("400-0"));
    WriteLanguage(1);
    EXPECT_EQ(ReadLanguage(), 1);
    EXPECT_EQ(ReadString(400), QString("400-1"));   // nothing cached
    // Compares the exact bytes: one section, one key and line ends of CR LF.
    EXPECT_EQ(readFile(home() + "/QLN.INI"), QByteArray("[Setup]\r\nLanguage=1\r\n"));
}

TEST_F(LanguageTest, MissingTextsAreEmpty)
{
    EXPECT_EQ(ReadString(4), QString());              // missing section
    // Section 400 exists but has keys 0 and 1 only; there is no falling back to another language.
    setLanguageIndex(2);
    EXPECT_EQ(ReadString(400), QString());            // missing key
    SetLanguageRessource("NONE.STR");
    EXPECT_EQ(ReadString(400), QString());            // missing file
    SetLanguageRessource("");
    EXPECT_EQ(ReadString(400), QString());            // no file named
}

// The stored number is cut to one byte: 257 is 256 + 1 and gives 1, while -1 has all its low bits
// set and gives 255. Text that is no number counts as 0.
TEST_F(LanguageTest, LanguageIndexUsesTheLow8Bits)
{
    struct Case {
        const char* value;
        int index;
    } cases[] = {{"1", 1}, {"256", 0}, {"257", 1}, {"-1", 255}, {"x", 0}, {"", 0}};
    for (const Case& c : cases) {
        // Written as a string, since some of the cases are not numbers.
        IniFile(home() + "/QLN.INI").writeString("Setup", "Language", c.value);
        EXPECT_EQ(ReadLanguage(), c.index) << c.value;
    }
    // The text lookup must use the reduced index too: 256 becomes 0 and finds key 0, where a
    // search for a key "256" would find nothing.
    setLanguageIndex(256);
    EXPECT_EQ(ReadString(1), QString("1-0"));
}

// The file is written as Long.str and asked for as LONG.STR, which must match even where file
// names are case-sensitive. Its text of 300 characters comes back as the first 255.
TEST_F(LanguageTest, FileIsFoundWhateverTheCaseAndTextsAreCapped)
{
    writeFile(program() + "/Str/Long.str", "[9]\r\n0=" + QByteArray(300, 'L') + "\r\n");
    SetLanguageRessource("LONG.STR");
    EXPECT_EQ(ReadString(9), QString(255, 'L'));
}

// One window with a control of each kind, some tagged and some not, translated in a single call.
// Captions start out as "designed" or the like, so a control that was passed over can be told from
// one that was translated.
TEST_F(LanguageTest, WindowIsTranslatedFromItsTags)
{
    QDialog window;
    setTag(&window, 1);
    auto* label = new QLabel("designed", &window);
    setTag(label, 2);
    auto* untagged = new QLabel("as designed", &window);
    auto* button = new QPushButton("designed", &window);
    setTag(button, 3);
    auto* speed = new QToolButton(&window);
    speed->setText("S");
    setTag(speed, 5);

    auto* combo = new QComboBox(&window);
    combo->addItems({"a", "b", "c"});
    // Not the first item, so the check on the current index would notice a selection lost while
    // the item texts are replaced.
    combo->setCurrentIndex(2);
    auto* untaggedCombo = new QComboBox(&window);
    untaggedCombo->addItems({"x", "y"});
    untaggedCombo->setCurrentIndex(1);
    // The items take consecutive numbers starting at the tag: item 0 reads text 500 and item 2
    // reads 500 + 2 = 502.
    setTag(combo, 500);

    auto* group = new QGroupBox("group", &window);
    // The title takes the tag's own number and the radio buttons the numbers after it, in order:
    // 400 for the title, then 401 and 402. The buttons need no tags themselves.
    setTag(group, 400);
    auto* r0 = new QRadioButton("r0", group);
    auto* r1 = new QRadioButton("r1", group);

    auto* tabs = new QTabWidget(&window);
    tabs->addTab(new QWidget, "t0");
    tabs->addTab(new QWidget, "t1");
    // Here the first page takes the tag's number itself, 600, and the second 601, as with the
    // items of a combo box.
    setTag(tabs, 600);

    // The language has to be chosen before the window is translated, because the texts are put in
    // as they read at that moment.
    WriteLanguage(1);
    SetLanguageTree(&window);

    EXPECT_EQ(window.windowTitle(), QString("1-1"));
    EXPECT_EQ(label->text(), QString("2-1"));
    EXPECT_EQ(untagged->text(), QString("as designed"));
    EXPECT_EQ(button->text(), QString("3-1"));
    EXPECT_EQ(speed->text(), QString("S"));            // a speed button keeps its caption
    EXPECT_EQ(speed->toolTip(), QString("5-1"));
    EXPECT_EQ(combo->itemText(0), QString("500-1"));
    EXPECT_EQ(combo->itemText(2), QString("502-1"));
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(untaggedCombo->itemText(1), QString("y"));
    EXPECT_EQ(untaggedCombo->currentIndex(), 1);
    EXPECT_EQ(group->title(), QString("400-1"));
    EXPECT_EQ(r0->text(), QString("401-1"));
    EXPECT_EQ(r1->text(), QString("402-1"));
    EXPECT_EQ(tabs->tabText(0), QString("600-1"));
    EXPECT_EQ(tabs->tabText(1), QString("601-1"));
}

TEST_F(LanguageTest, ZeroTagLeavesControlsAsDesigned)
{
    QLabel label("designed");
    QPushButton button("designed");
    QGroupBox group("designed");
    // The element type is spelled out because the three pointers have different types, from which
    // the loop could not deduce a common one.
    for (QObject* o : std::initializer_list<QObject*>{&label, &button, &group}) {
        setTag(o, 0);
        SetLanguage(o);
        // A negative tag means no text, just as zero does; it is not wrapped to a large 16-bit
        // number and looked up.
        setTag(o, -3);
        SetLanguage(o);
    }
    EXPECT_EQ(label.text(), QString("designed"));
    EXPECT_EQ(button.text(), QString("designed"));
    EXPECT_EQ(group.title(), QString("designed"));
    // Translating reads the tag and leaves it as it was.
    EXPECT_EQ(tagOf(&label), -3);
}

// The combo gets no tag at all, which must act like zero: neither its items nor its selection
// change.
TEST_F(LanguageTest, ComboKeepsSelectionWithTagZero)
{
    QComboBox combo;
    combo.addItems({"a", "b"});
    combo.setCurrentIndex(1);
    SetLanguage(&combo);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.itemText(0), QString("a"));
}

// Toolbar actions differ from labels and buttons: one without a tag is still looked up, as text 0,
// and so loses its designed caption. The number comes from the action's tag and not from its
// place, so the third entry, after a separator, reads text 7.
TEST_F(LanguageTest, ToolBarButtonsTakeTheTextOfTheirOwnTag)
{
    QToolBar bar;
    QAction* zero = bar.addAction("designed");
    bar.addSeparator();
    QAction* seven = bar.addAction("designed");
    setTag(seven, 7);
    SetLanguage(&bar);
    EXPECT_EQ(zero->text(), QString());          // text 0, empty
    EXPECT_EQ(zero->toolTip(), QString());
    EXPECT_EQ(seven->text(), QString("7-0"));
    EXPECT_EQ(seven->toolTip(), QString("7-0"));
}

// Translation starts at a menu's action and goes down through its submenus. Unlike a toolbar
// action, a menu entry without a tag keeps its designed text.
TEST_F(LanguageTest, MenusAreTranslatedRecursively)
{
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu("File");
    setTag(file->menuAction(), 700);
    QAction* open = file->addAction("Open");
    setTag(open, 800);
    QMenu* recent = file->addMenu("Recent");
    // The tag is set on the menu itself here, but on the menu's action for "File" above; both ways
    // must work.
    setTag(recent, 900);
    QAction* first = recent->addAction("first");
    setTag(first, 901);
    QAction* plain = recent->addAction("plain");

    SetLanguage(file->menuAction());
    EXPECT_EQ(file->title(), QString("700-0"));
    EXPECT_EQ(open->text(), QString("800-0"));
    EXPECT_EQ(recent->title(), QString("900-0"));
    EXPECT_EQ(first->text(), QString("901-0"));
    EXPECT_EQ(plain->text(), QString("plain"));

    WriteLanguage(1);
    // This time the menus are reached from the main window, and texts already translated once are
    // replaced by those of the new language.
    SetLanguageTree(&window);
    EXPECT_EQ(file->title(), QString("700-1"));
    EXPECT_EQ(first->text(), QString("901-1"));
}

TEST_F(LanguageTest, FileDialogTitle)
{
    QFileDialog dialog;
    setTag(&dialog, 5);
    SetLanguage(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QString("5-0"));
}

// Item numbers are added to the tag in 16 bits: 65535 + 1 wraps to 0, whose text is empty, and
// 65535 + 2 wraps to 1.
TEST_F(LanguageTest, TagSumsWrapIn16Bits)
{
    QComboBox combo;
    combo.addItems({"a", "b", "c"});
    setTag(&combo, 65535);
    SetLanguage(&combo);
    EXPECT_EQ(combo.itemText(0), QString("65535-0"));
    EXPECT_EQ(combo.itemText(1), QString());        // text 0
    EXPECT_EQ(combo.itemText(2), QString("1-0"));
}

// Controls that number their parts from the tag must cope with having none: nothing is added, and
// the group still gets its title.
TEST_F(LanguageTest, ControlsWithoutItemsOnlyChangeTheirCaption)
{
    QGroupBox group;
    setTag(&group, 400);
    QComboBox combo;
    setTag(&combo, 500);
    QTabWidget tabs;
    setTag(&tabs, 600);
    QToolBar bar;
    for (QObject* o : std::initializer_list<QObject*>{&group, &combo, &tabs, &bar})
        SetLanguage(o);
    EXPECT_EQ(group.title(), QString("400-0"));
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_TRUE(bar.actions().isEmpty());
}

// A library names its own language file; the program's file stays the one the
// program and the core library's own texts use.
TEST_F(LanguageTest, EachLibraryKeepsItsOwnLanguageFile)
{
    writeFile(program() + "/Str/KRDCFG.STR", "[1]\r\n0=card text\r\n");
    // Both files have a text 1, so the wording shows which one was read. Text 299 is only in the
    // program's file, which lets the message box below prove its source. This replaces the file
    // written by set-up under the same name.
    writeFile(program() + "/Str/TEST.STR", "[299]\r\n0=program 299\r\n[1]\r\n0=program text\r\n");
    // RTLD_LOCAL keeps the library's symbols from being used to resolve those of libraries loaded
    // later.
    void* module = dlopen(QUILDER_LANGUAGE_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto set = reinterpret_cast<void (*)(const char*)>(dlsym(module, "ModuleSetRessource"));
    auto read = reinterpret_cast<const char* (*)(int)>(dlsym(module, "ModuleReadString"));
    ASSERT_TRUE(set && read);

    set("KRDCFG.STR");
    // The returned pointer leads into a buffer that the next read replaces, so the text is
    // compared at once and the pointer is not kept.
    EXPECT_STREQ(read(1), "card text");
    EXPECT_EQ(ReadString(1), QString("program text"));
    EXPECT_EQ(LanguageRessource(), QString("TEST.STR"));
    EXPECT_EQ(ProgramLanguageRessource(), QString("TEST.STR"));

    // Core code (here the box of a copy whose source cannot be opened) reads
    // the program's file.
    RecordingMessages boxes;
    // A socket has an entry in the folder but cannot be opened like a file, whatever the user's
    // rights, so the copy fails even when the tests run as root.
    const QString socket = makeSocketFile(path("Unreadable.TSK"));
    EXPECT_FALSE(CopyProjectFile(socket, path("Copy.TSK")));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QString("program 299"));

    // Naming the program's file again must not reach into the library, which still reads its own.
    SetLanguageRessource("TEST.STR");
    EXPECT_STREQ(read(1), "card text");
    // The two function pointers are invalid from here on, so this comes after their last use.
    dlclose(module);
}

// Every value of a language file is trimmed, so a text that must keep a blank
// at an end is written between double quotes: one pair around the whole value
// is dropped and what lies between is the text, blanks and all. A value that
// only begins or only ends with a quote is the text as it stands.
TEST_F(LanguageTest, AValueBetweenDoubleQuotesIsTheTextBetweenThemBlanksKept)
{
    // The cases mark out the rule. A lone quote cannot be both ends of a pair and stays. A value
    // that starts with "%1" but ends in a full stop keeps its quotes. One that starts with "%1"
    // and ends with "%2" loses the outer two, though they belong to different pairs, and becomes
    // %1" and "%2.
    struct Case {
        QByteArray value;
        QString text;
    } cases[] = {
        {"\"Le fichier \"", "Le fichier "},
        {"  \" blanks at both ends \"  ", " blanks at both ends "},
        {"\"no blank\"", "no blank"},
        {"\"\"", ""},
        {"\"", "\""},
        {"\"%1\" cannot go into the task text.", "\"%1\" cannot go into the task text."},
        {"Another block is already named \"%1\"", "Another block is already named \"%1\""},
        {"\"%1\" and \"%2\"", "%1\" and \"%2"},
        {"trimmed ", "trimmed"},
    };
    QByteArray str;
    // The sections are numbered from 1 in the order of the cases. The count starts again at 1
    // before the reading loop, so each case finds its own section.
    int number = 1;
    for (const Case& c : cases)
        str += "[" + QByteArray::number(number++) + "]\r\n0=" + c.value + "\r\n";
    // The file need not be made the current one, as ReadStringFrom takes its name with each call.
    writeFile(program() + "/Str/QUOTED.STR", str);
    number = 1;
    for (const Case& c : cases)
        EXPECT_EQ(ReadStringFrom("QUOTED.STR", uint16_t(number++)), c.text) << c.value.toStdString();
}

// The texts the code joins to a name or a number keep their blank at the
// join, in both languages: the whole joined text has one blank there.
TEST_F(LanguageTest, TextsJoinedToANameOrANumberHaveOneBlankAtTheJoin)
{
    // Comparing the whole joined text catches both mistakes: a trimmed blank would give "The
    // filePUMP", and a blank added twice would leave two before the name.
    struct Case {
        const char* file;
        uint16_t number;
        QString joined;      // what the code puts after the text
        QString whole[2];    // French, English
    } cases[] = {
        {"Quilder.STR", 113, "SPEED", {"Supprimer la constante SPEED", "Delete the constant SPEED"}},
        {"Quilder.STR", 116, "COUNT", {"Supprimer la variable COUNT", "Delete the variable COUNT"}},
        {"Quilder.STR", 119, "PUMP", {"Le fichier PUMP", "The file PUMP"}},
        {"Quilder.STR", 120, "DRAFT", {"Supprimer la tâche DRAFT", "Delete the task DRAFT"}},
        {"Quilder.STR", 286, "C",
         {"La carte ne correspond pas à la configuration dans l'emplacement C",
          "The card does not match the configuration in slot C"}},
        {"Quilder.STR", 302, "12", {"Adresse n° 12", "Address no. 12"}},
        {"KRDCFG.STR", 30, "100", {"Vitesse par défaut 100", "Default speed 100"}},
        {"KRDCFG.STR", 31, "100", {"Accélération par défaut 100", "Default acceleration 100"}},
        {"KRDCFG.STR", 32, "100", {"Décélération par défaut 100", "Default deceleration 100"}},
        {"KRDCFG.STR", 56, "-5", {"Mini -5", "Min -5"}},
        {"KRDCFG.STR", 57, "5", {"Maxi 5", "Max 5"}},
        {"KRDLAD.STR", 158, "PRESS.Lad",
         {"Le schéma n'a pas pu être enregistré : PRESS.Lad", "The diagram could not be saved: PRESS.Lad"}},
        {"KRDLAD.STR", 160, "PRESS.La_",
         {"Le schéma n'a pas pu être relu : PRESS.La_", "The diagram could not be read: PRESS.La_"}},
        {"KRDLAD.STR", 162, "PRESS.Lad",
         {"Le fichier du schéma est endommagé : PRESS.Lad", "The diagram file is damaged: PRESS.Lad"}},
        {"KRDLAD.STR", 163, "PRESS.TSK",
         {"Le texte de la tâche n'a pas pu être écrit : PRESS.TSK", "The task text could not be written: PRESS.TSK"}},
        {"KRDSCO.STR", 49, "5", {"Entrée 5", "Input 5"}},
        {"KRDSCO.STR", 50, "16", {"Sortie 16", "Output 16"}},
        {"KRDSCO.STR", 60, "45 %", {"Lecture : 45 %", "Reading: 45 %"}},
        {"KRDTER.STR", 13, "2", {"WATCHDOG attend 1 ou 0 : 2", "WATCHDOG wants 1 or 0: 2"}},
    };
    // The number serves both as the stored language index and as the position in the pair of
    // expected texts: 0 is French and 1 is English.
    for (int language : {0, 1}) {
        setLanguageIndex(language);
        for (const Case& c : cases)
            EXPECT_EQ(ReadStringFrom(c.file, c.number) + c.joined, c.whole[language])
                << c.file << " " << c.number << " in language " << language;
    }
}

// A value between quotes in the language files is so written for a blank at
// an end; any other would lose its quotes by mistake.
TEST_F(LanguageTest, EveryQuotedTextOfTheLanguageFilesKeepsABlankAtAnEnd)
{
    // Counts the quoted values found, for the check at the end.
    int quoted = 0;
    for (const QString& name : QDir(sourcePath("assets/Str")).entryList({"*.STR"}, QDir::Files)) {
        // Goes through the raw values of the source files, where the quotes are still in place;
        // ReadString would already have dropped them. A value needs at least two characters, so
        // that a lone quote is not taken for a pair.
        const IniFile file(sourcePath("assets/Str/") + name);
        for (const QString& section : file.readSections())
            for (const auto& [key, value] : file.readSectionValues(section))
                if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
                    ++quoted;
                    const QString text = value.mid(1, value.size() - 2);
                    // The text differs from its trimmed form only if it has a blank at one end or
                    // both. "Le fichier " in quotes passes; a value made of two quoted names, such
                    // as "%1" and "%2", is reported, since reading it would strip its outer
                    // quotes.
                    EXPECT_NE(text, text.trimmed()) << name.toStdString() << " [" << section.toStdString() << "] "
                                                     << key.toStdString();
                }
    }
    // Without a lower bound the test would also pass on an empty folder, or if the quotes, and
    // with them the blanks, were taken out of the files.
    EXPECT_GE(quoted, 38);
}
