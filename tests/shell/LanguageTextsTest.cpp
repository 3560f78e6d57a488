// The main program's texts in both languages, 0 French and 1 English. Every
// text number the program asks for is in its language file (Str/Quilder.STR):
// the numbers are read from the code of the main program and of the project
// model it shows (the lookups by number, the named text constants, the text
// numbers of menu items, menus and controls and the tables of controls, and
// the ranges the code counts through: a tab per page, a row per card type
// ...). The splash's title fits, and Qt's own buttons speak the language.
#include "model/services/Language.h"
#include "platform/IniFile.h"
#include "shell/SplashScreen.h"
#include "shell/StartUp.h"
#include "tests/shell/ShellTestSupport.h"
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// The forms a text number takes in the code, each with the number as its
// first capture.
const char* const kForms[] = {
    // ReadString(270), ReadString(uint16_t(323 + ...))
    R"(\bReadString\(\s*(?:uint16_t\()?\s*(\d+))",
    // constexpr int kTextSaveFirst = 270; enum { kCaptionCards = 95, ... }
    R"(\bk(?:Text|Caption|Title)\w*\s*=\s*(\d+))",
    // NewItem(menu, "MainMenuItemCopy", 207), named(label, "Name", 88), the dialogs' captions
    R"(\b(?:NewItem|NewMenu|NewSubMenu|NewButton|named|item|TListDialog|TValueDialog)\([^;()]*?"[A-Z][a-z]\w*"\s*,\s*(\d+))",
    // {"ProjectLabelConstName", 88} in tables of controls (control names are
    // words in capitals and small letters, not the libraries' names)
    R"(\{\s*"[A-Z][a-z]\w*"\s*,\s*(\d+)\s*[,}])",
    // setTag(this, 144)
    R"(\bsetTag\(\s*[\w>-]+\s*,\s*(\d+)\s*\))",
    // ShowMessageBox(..., ReadString(number)) through the small helpers
    R"(\bInform\(\s*(\d+))",
    // TEntryFile kVarFile{".VAR", ".~VA", 258, 262, 266}: three texts
    R"(\bTEntryFile\s+\w+\{\s*"[^"]*"\s*,\s*"[^"]*"\s*,\s*(\d+))",
    R"(\bTEntryFile\s+\w+\{\s*"[^"]*"\s*,\s*"[^"]*"\s*,\s*\d+\s*,\s*(\d+))",
    R"(\bTEntryFile\s+\w+\{\s*"[^"]*"\s*,\s*"[^"]*"\s*,\s*\d+\s*,\s*\d+\s*,\s*(\d+))",
};

// Numbers the code counts from: the first number and how many follow it.
const struct {
    int first;
    int count;
    const char* what;
} kRanges[] = {
    {164, 4, "the project window's tabs"},
    {11, 3, "the Edition button's caption on the project window's list pages"},
    {152, 7, "the value types of variables and constants"},
    {323, 3, "the task activations"},
    {421, 5, "the card types of the peripherals panel"},
};

// The code of the main program and of the model it shows; comments left out.
std::map<int, QString> NumbersInCode()
{
    std::map<int, QString> found;   // number -> first place
    QList<QRegularExpression> forms;
    for (const char* form : kForms)
        forms << QRegularExpression(QLatin1String(form));
    const QRegularExpression lineComment(QStringLiteral("//[^\n]*"));
    for (const char* folder : {"shell", "model", "link"}) {
        QDirIterator files(sourcePath(QLatin1String(folder)), {"*.cpp", "*.h"}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                QString line = lines[i];
                line.remove(lineComment);
                for (const QRegularExpression& form : forms) {
                    auto it = form.globalMatch(line);
                    while (it.hasNext()) {
                        const int number = it.next().captured(1).toInt();
                        if (number > 0)
                            found.emplace(number, QStringLiteral("%1:%2").arg(file.section('/', -2)).arg(i + 1));
                    }
                }
            }
        }
    }
    return found;
}

} // namespace

TEST(TextNumbers, EveryNumberTheProgramAsksForIsInBothLanguages)
{
    std::map<int, QString> numbers = NumbersInCode();
    // The scan finds the forms it looks for (a check of the scan itself).
    for (const int known : {2, 88, 270, 357, 420, 421, 2000})
        EXPECT_TRUE(numbers.count(known)) << known;
    for (const auto& r : kRanges)
        for (int n = r.first; n < r.first + r.count; ++n)
            numbers.emplace(n, QString::fromLatin1(r.what));

    const IniFile texts(sourcePath(QStringLiteral("assets/Str/Quilder.STR")));
    for (const auto& [number, place] : numbers) {
        const QString section = QString::number(number);
        for (const char* language : {"0", "1"})
            EXPECT_FALSE(texts.readString(section, QLatin1String(language)).isEmpty())
                << "text " << number << " (language " << language << "), used at " << place.toStdString();
    }
}

TEST_F(ShellTest, TheSplashTitleFitsInBothLanguages)
{
    for (const uint8_t language : {0, 1}) {
        SCOPED_TRACE(language);
        WriteLanguage(language);
        TSplashScreen splash;
        splash.show();
        const QLabel* title = splash.Caption();
        EXPECT_EQ(title->text(), ReadString(332));
        const QFontMetrics metrics(title->font());
        EXPECT_LE(metrics.horizontalAdvance(title->text()), title->contentsRect().width());
        EXPECT_LE(metrics.height(), title->contentsRect().height());
        EXPECT_GE(title->font().pointSize(), 10);
    }
}

// Qt's own texts, such as the buttons of message boxes and file dialogs,
// follow the program's language.
TEST_F(ShellTest, QtsOwnButtonsSpeakTheProgramsLanguage)
{
    const struct { uint8_t language; const char* cancel; } cases[] = {{0, "Annuler"}, {1, "Cancel"}, {0, "Annuler"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        WriteLanguage(c.language);
        ASSERT_TRUE(InstallQtTranslations());
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), c.cancel);
    }
    WriteLanguage(1);
    InstallQtTranslations();
}
