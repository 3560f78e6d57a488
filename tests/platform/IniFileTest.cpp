#include "platform/IniFile.h"
#include "platform/Cp1252.h"
#include "tests/platform/SocketFile.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <atomic>
#include <limits>
#include <thread>

class IniFileTest : public QuilderTest {
protected:
    QString file() const { return path("TEST.INI"); }
    IniFile ini() const { return IniFile(file()); }
};

const QByteArray kSample = "; leading comment\r\n"
                           "[Setup]\r\n"
                           "Language=1\r\n"
                           "  Spaced Key  =   padded value   \r\n"
                           "Empty=\r\n"
                           "dup=first\r\n"
                           "DUP=second\r\n"
                           "; comment in section\r\n"
                           "no equals sign\r\n"
                           "\r\n"
                           "[setup]\r\n"
                           "Language=2\r\n"
                           "Other=in second\r\n"
                           "[ Ports ]\r\n"
                           "COM1=/dev/ttyS0\r\n";

TEST_F(IniFileTest, ReadsWithTheProfileRules)
{
    writeFile(file(), kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Setup", "Language", "1"},            // first section of that name wins
        {"SETUP", "language", "1"},            // case-insensitive
        {"Setup", "spaced key", "padded value"},  // key and value trimmed
        {"Setup", "Empty", ""},
        {"Setup", "dup", "first"},             // first key wins
        {"Setup", "Other", "<def>"},           // only the first section is searched
        {"Setup", "no equals sign", "<def>"},
        {"Ports", "com1", "/dev/ttyS0"},       // blanks inside the brackets
        {"Missing", "Language", "<def>"},
        {"Setup", "Missing", "<def>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini().readString(c.section, c.key, "<def>"), QString(c.expected)) << c.section << "/" << c.key;
}

TEST_F(IniFileTest, MissingFileGivesDefaults)
{
    EXPECT_EQ(ini().readString("A", "B", "d"), QString("d"));
    EXPECT_EQ(ini().readInteger("A", "B", 7), 7);
    EXPECT_FALSE(ini().sectionExists("A"));
    EXPECT_TRUE(ini().readSections().isEmpty());
}

TEST_F(IniFileTest, ValuesAreCappedAt255Characters)
{
    writeFile(file(), "[S]\r\nK=" + QByteArray(300, 'x') + "\r\nL= " + QByteArray(255, 'y') + " \r\n");
    EXPECT_EQ(ini().readString("S", "K"), QString(255, 'x'));
    EXPECT_EQ(ini().readString("S", "L"), QString(255, 'y'));
}

TEST_F(IniFileTest, ValuesAreWindows1252)
{
    writeFile(file(), "[S]\r\nK=Op\xE9ration \x80\r\n");
    EXPECT_EQ(ini().readString("S", "K"), QString::fromUtf8("Opération €"));
    ASSERT_TRUE(ini().writeString("S", "L", QString::fromUtf8("Tâche")));
    EXPECT_TRUE(readFile(file()).contains("L=T\xE2" "che\r\n"));
}

TEST_F(IniFileTest, NumbersAndTruthValues)
{
    writeFile(file(), "[N]\r\nA=42\r\nB= -7 \r\nC=+3\r\nD=12abc\r\nE=\r\nF=0\r\nG=5\r\nH=2.5\r\nI=1,5\r\n");
    struct Case {
        const char* key;
        int integer;
        bool truth;
    } cases[] = {
        {"A", 42, true}, {"B", -7, true}, {"C", 3, true}, {"D", -1, false},
        {"E", -1, false}, {"F", 0, false}, {"G", 5, true}, {"Z", -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini().readInteger("N", c.key, -1), c.integer) << c.key;
        EXPECT_EQ(ini().readBool("N", c.key, false), c.truth) << c.key;
    }
    EXPECT_TRUE(ini().readBool("N", "D", true));
    EXPECT_DOUBLE_EQ(ini().readFloat("N", "H", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini().readFloat("N", "I", -1), -1);   // a comma is not a decimal separator
}

// A write changes its own line and nothing else, byte for byte.
TEST_F(IniFileTest, RewriteKeepsEveryOtherLine)
{
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        QByteArray expected;
    };
    QByteArray replaced = kSample;
    replaced.replace("Language=1\r\n", "Language=9\r\n");
    QByteArray spaced = kSample;
    spaced.replace("  Spaced Key  =   padded value   \r\n", "Spaced Key=v\r\n");
    QByteArray appended = kSample;
    appended.replace("no equals sign\r\n\r\n", "no equals sign\r\nNew=n\r\n\r\n");
    QByteArray inSecond = kSample;
    inSecond.replace("COM1=/dev/ttyS0\r\n", "COM1=/dev/ttyS0\r\nCOM2=x\r\n");
    QByteArray newSection = kSample + "[Modem]\r\nInit=ATZ\r\n";
    QByteArray dupKey = kSample;
    dupKey.replace("dup=first\r\n", "dup=changed\r\n");
    const Case cases[] = {
        {"setup", "LANGUAGE", "9", replaced},
        {"Setup", "spaced key", "v", spaced},
        {"Setup", "New", "n", appended},
        {"ports", "COM2", "x", inSecond},
        {"Modem", "Init", "ATZ", newSection},
        {"Setup", "Dup", "changed", dupKey},
    };
    for (const Case& c : cases) {
        writeFile(file(), kSample);
        ASSERT_TRUE(ini().writeString(c.section, c.key, c.value));
        const QByteArray got = readFile(file());
        EXPECT_EQ(firstDifference(c.expected, got), "") << c.section << "/" << c.key;
    }
}

TEST_F(IniFileTest, WritingTheSameValueKeepsTheFile)
{
    writeFile(file(), "[S]\r\nK=1\r\n");
    ASSERT_TRUE(ini().writeInteger("S", "K", 1));
    EXPECT_EQ(readFile(file()), QByteArray("[S]\r\nK=1\r\n"));
}

TEST_F(IniFileTest, LineEndsOfTheFileAreKept)
{
    // A file with LF line ends and no final line end: only the new line is CRLF
    // and the last line gets its missing line end.
    writeFile(file(), "; unix\n[S]\nA=1\nB=2");
    ASSERT_TRUE(ini().writeString("S", "A", "3"));
    EXPECT_EQ(readFile(file()), QByteArray("; unix\n[S]\nA=3\nB=2"));
    ASSERT_TRUE(ini().writeString("S", "C", "4"));
    EXPECT_EQ(readFile(file()), QByteArray("; unix\n[S]\nA=3\nB=2\r\nC=4\r\n"));
}

TEST_F(IniFileTest, NewFileIsCreatedInCrlf)
{
    ASSERT_TRUE(ini().writeString("Setup", "Language", "0"));
    ASSERT_TRUE(ini().writeBool("Setup", "Wizard", true));
    ASSERT_TRUE(ini().writeFloat("Setup", "Ratio", 0.1));
    EXPECT_EQ(readFile(file()), QByteArray("[Setup]\r\nLanguage=0\r\nWizard=1\r\nRatio=0.1\r\n"));
    EXPECT_DOUBLE_EQ(ini().readFloat("Setup", "Ratio", 0), 0.1);
}

TEST_F(IniFileTest, UnsafeNamesAndValuesAreRefused)
{
    writeFile(file(), "[S]\r\nK=1\r\n");
    EXPECT_FALSE(ini().writeString("S", "K", "1\r\nInjected=1"));
    EXPECT_FALSE(ini().writeString("S", "A=B", "1"));
    EXPECT_FALSE(ini().writeString("S]", "K", "1"));
    EXPECT_FALSE(ini().writeString("", "K", "1"));
    EXPECT_FALSE(ini().writeString("S", " ", "1"));
    EXPECT_EQ(readFile(file()), QByteArray("[S]\r\nK=1\r\n"));
}

// A value comes back from the file as it was written, or its write is
// refused and the file left as it was: through IniFile, the trace file (by
// name and by named key) and a content set in memory alike.
TEST_F(IniFileTest, AValueComesBackWholeOrIsRefusedAtTheWrite)
{
    const struct {
        const char* name;
        QString value;
        bool kept;
    } cases[] = {
        {"empty", "", true},
        {"255 characters", QString(255, u'7'), true},
        {"256 characters", QString(256, u'7'), false},
        {"a number of 250 digits and 29 dashes", QString(250, u'7') + QString(29, u'-'), false},
        {"blanks inside", "01 23 45", true},
        {"Windows-1252 letters", QString::fromUtf8("Op\xc3\xa9ration \xe2\x82\xac \xc5\x93"), true},
        {"255 Windows-1252 letters", QString(255, QChar(0xE9)), true},
        {"a letter outside Windows-1252", QString::fromUtf8("T\xc3\xa2" "che \xe4\xb8\xad"), false},
        {"a character beyond 16 bits", QString::fromUtf8("A\xf0\x9f\x98\x80"), false},
        {"a blank at the start", " 12", false},
        {"a blank at the end", "12 ", false},
        {"a tab at the end", "12\t", false},
        {"a no-break space at the end", QString("12") + QChar(0xA0), false},
        {"a line break", "1\nInjected=1", false},
        {"what looks like a comment or a section", "; [S] =", true},
    };
    const QByteArray start = "[S]\r\nK=before\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file(), start);
        EXPECT_EQ(IniFile::keepsWhole(c.value), c.kept);
        EXPECT_EQ(ini().writeString("S", "K", c.value), c.kept);
        EXPECT_EQ(ini().readString("S", "K"), c.kept ? c.value : QString("before"));
        if (!c.kept) {
            EXPECT_EQ(readFile(file()), start) << "a refused write leaves the file as it was";
        }
        const QByteArray afterWrite = readFile(file());

        writeFile(file(), start);
        IniTraceFile trace(file());
        EXPECT_EQ(trace.writeString("S", "K", c.value), c.kept);
        EXPECT_EQ(readFile(file()), afterWrite);
        if (fitsIn1252(c.value)) {
            writeFile(file(), start);
            IniTraceFile byKey(file());
            EXPECT_EQ(byKey.writeValue(byKey.keyId("S", "K"), encode1252(c.value)), c.kept);
            EXPECT_EQ(readFile(file()), afterWrite);
        }
        const auto content = iniContentWith(start, "S", {{"K", c.value}});
        EXPECT_EQ(content.has_value(), c.kept);
        if (content) {
            EXPECT_EQ(*content, afterWrite);
        }
    }
}

// What a window stores of a text the user typed, when it keeps the text rather
// than refusing it: the text as a settings file gives it back, which a write
// always takes and a read gives back equal.
TEST_F(IniFileTest, TheTextAFileGivesBackIsWrittenWholeAndReadBackEqual)
{
    const struct {
        const char* name;
        QString typed;
        QString kept;
    } cases[] = {
        {"a number", "-1.5E+3", "-1.5E+3"},
        {"empty", "", ""},
        {"blanks at both ends", "  12.5 ", "12.5"},
        {"a tab and a no-break space at the ends", QString("\t3") + QChar(0xA0), "3"},
        {"only blanks", "   ", ""},
        {"blanks inside", "1 000", "1 000"},
        {"255 characters", QString(255, u'9'), QString(255, u'9')},
        {"256 characters: the first 255", QString(256, u'9'), QString(255, u'9')},
        {"a blank where the cut falls", QString(254, u'9') + " 12", QString(254, u'9')},
        {"a line break: the first line", "12\r\nInjected=1", "12"},
        {"a character outside Windows-1252: a question mark", QString::fromUtf8("1\xe4\xb8\xad" "2"), "1?2"},
        {"Windows-1252 letters", QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xe2\x82\xac"), QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xe2\x82\xac")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IniFile::keptText(c.typed), c.kept);
        EXPECT_TRUE(IniFile::keepsWhole(IniFile::keptText(c.typed)));
        writeFile(file(), "[S]\r\nK=before\r\n");
        EXPECT_TRUE(ini().writeString("S", "K", IniFile::keptText(c.typed)));
        EXPECT_EQ(ini().readString("S", "K", "missing"), c.kept);
    }
}

// Every key the program writes to a settings or project file, with the
// values at its edges, comes back equal or is refused at the write: the
// dialer's number, commands, time-outs and place, the recent projects, the
// colours of the task texts, the scope's and the terminal's settings.
TEST_F(IniFileTest, EveryKeyTheProgramWritesComesBackEqualOrIsRefusedAtTheWrite)
{
    const QString path255 = "/" + QString(248, u'd') + "/A.PRJ";
    const struct {
        const char* section;
        const char* key;
        QString value;
        bool kept;
    } cases[] = {
        // QLN.INI [Modem] and [Dialer]
        {"Modem", "Number", QString(50, u'7') + "-----" + QString(200, u'7'), true},
        {"Modem", "Number", QString(250, u'7') + QString(29, u'-'), false},
        {"Modem", "Init1", "AT" + QString(253, u'Z'), true},
        {"Modem", "Init1", "ATZ", true},
        {"Modem", "Init2", "AT&D0&S0", true},
        {"Modem", "Dial", "ATDT", true},
        {"Modem", "Ok", "OK", true},
        {"Modem", "Connect", "CONNECT", true},
        {"Modem", "Busy", "BUSY", true},
        {"Modem", "Command", "+++", true},
        {"Modem", "Hangup", "ATH", true},
        {"Modem", "HangupOk", "NO CARRIER", true},
        {"Modem", "DialTimeOut", QString::number(std::numeric_limits<int>::max()), true},
        {"Modem", "CommandTimeOut", QString::number(std::numeric_limits<int>::min()), true},
        {"Modem", "ContinueOnError", "1", true},
        {"Dialer", "Left", "-32768", true},
        // RECENT.INI [Recent]
        {"Recent", "File1", path255, true},
        {"Recent", "File2", path255 + "X", false},
        {"Recent", "File3", QString::fromUtf8("/tmp/\xc3\xa9t\xc3\xa9/A.PRJ"), true},
        {"Recent", "File4", QString::fromUtf8("/tmp/\xe4\xb8\xad/A.PRJ"), false},
        {"Recent", "File5", "", true},
        // QLN.INI: the colours, each a 32-bit colour written as an integer
        {"Keyword", "ForeGround", QString::number(int(0xFFFFFFFFu)), true},
        {"Keyword", "BackGround", QString::number(int(0x80000000u)), true},
        {"Comment", "ForeGroundIndex", "255", true},
        {"Setup", "Assistant", "0", true},
        // The project file: the scope's settings
        {"CH1", "Calibre", "11", true},
        {"CH1", "X1000", "1", true},
        {"Trigger", "Level", "-1.5E+3", true},
        {"Trigger", "Level", QString(255, u'9'), true},
        {"Trigger", "Level", QString(256, u'9'), false},
        {"Trigger", "Level", " 2", false},
        {"Acq", "Periode", "100", true},
        {"Scope", "Top", "-1", true},
        // The project file: the terminal's watch list and place
        {"Terminal", "Number", "20", true},
        {"Terminal", "Request1", "MAIN.S$", true},
        {"Terminal", "Request2", QString(255, u'V'), true},
        {"Request1", "CardName", QString::fromUtf8("Carte \xc3\xa9" "tage 1"), true},
        {"Request1", "NumVar", "400", true},
        {"Terminal", "Left", "-5", true},
        // The project file: a card frame's place, written as the program formats it
        {"Card3", "NormPos", QString("%1,%2").arg(std::numeric_limits<int>::min()).arg(-40), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "=" + c.value.left(40).toStdString());
        writeFile(file(), "[Other]\r\nK=1\r\n");
        IniFile settings(file());
        ASSERT_TRUE(settings.writeString(c.section, c.key, "before"));
        const QByteArray before = readFile(file());
        EXPECT_EQ(settings.writeString(c.section, c.key, c.value), c.kept);
        if (c.kept) {
            EXPECT_EQ(settings.readString(c.section, c.key), c.value);
            bool number = false;
            const int n = c.value.toInt(&number);
            if (number) {
                EXPECT_EQ(settings.readInteger(c.section, c.key, n == 0 ? 1 : 0), n);
            }
        } else {
            EXPECT_EQ(readFile(file()), before);
        }
    }
}

TEST_F(IniFileTest, FailedWriteIsReported)
{
    QDir().mkpath(file());   // the file's name is taken by a folder
    EXPECT_FALSE(ini().writeString("S", "K", "1"));
}

// A file that is there but cannot be opened (a socket: not even root can) is
// not replaced by a file holding only the new key.
TEST_F(IniFileTest, UnreadableFileIsNeverRewritten)
{
    makeSocketFile(file());
    EXPECT_FALSE(ini().writeString("S", "L", "2"));
    EXPECT_FALSE(ini().eraseSection("S"));
    EXPECT_FALSE(ini().deleteKey("S", "K"));
    EXPECT_FALSE(QFileInfo(file()).isFile());
}

TEST_F(IniFileTest, SectionsKeysAndErasing)
{
    writeFile(file(), kSample);
    EXPECT_EQ(ini().readSections(), (QStringList{"Setup", "Ports"}));
    EXPECT_EQ(ini().readSection("SETUP"), (QStringList{"Language", "Spaced Key", "Empty", "dup"}));
    EXPECT_TRUE(ini().keyExists("setup", "EMPTY"));
    EXPECT_FALSE(ini().keyExists("setup", "Other"));

    ASSERT_TRUE(ini().deleteKey("Setup", "Language"));
    EXPECT_EQ(ini().readString("Setup", "Language"), QString());
    ASSERT_TRUE(ini().deleteKey("Setup", "Nothing"));

    ASSERT_TRUE(ini().eraseSection("setup"));
    // The second [setup] is now the first one.
    EXPECT_EQ(ini().readString("Setup", "Language"), QString("2"));
    QByteArray expected = kSample.mid(kSample.indexOf("[setup]"));
    expected.prepend("; leading comment\r\n");
    EXPECT_EQ(firstDifference(expected, readFile(file())), "");
}

TEST_F(IniFileTest, SectionValuesFollowTheRulesOfSingleReads)
{
    writeFile(file(), kSample + "Long=" + QByteArray(300, 'x') + "\r\n");
    using Values = QList<std::pair<QString, QString>>;
    // First section of that name, each key once with its first value, keys as
    // written in their first line, values trimmed.
    EXPECT_EQ(ini().readSectionValues("SETUP"),
              (Values{{"Language", "1"}, {"Spaced Key", "padded value"}, {"Empty", ""}, {"dup", "first"}}));
    EXPECT_EQ(ini().readSectionValues("ports"), (Values{{"COM1", "/dev/ttyS0"}, {"Long", QString(255, 'x')}}));
    EXPECT_TRUE(ini().readSectionValues("Missing").isEmpty());
    for (const QString& section : ini().readSections())
        for (const auto& [key, value] : ini().readSectionValues(section))
            EXPECT_EQ(value, ini().readString(section, key)) << qPrintable(section) << "/" << qPrintable(key);

    // Several sections at once: the same, in the order asked.
    const QStringList asked = {"ports", "Missing", "SETUP", "Setup"};
    const QList<Values> all = ini().readSectionsValues(asked);
    ASSERT_EQ(all.size(), asked.size());
    for (qsizetype i = 0; i < asked.size(); ++i)
        EXPECT_EQ(all[i], ini().readSectionValues(asked[i])) << qPrintable(asked[i]);
}

TEST_F(IniFileTest, FileNameIsFoundWhateverItsCase)
{
    writeFile(path("Projet.PRJ"), "[Project]\r\nModel=3\r\n");
    IniFile other(path("PROJET.prj"));
    EXPECT_EQ(other.readInteger("project", "model", 0), 3);
    ASSERT_TRUE(other.writeInteger("Project", "Model", 4));
    EXPECT_EQ(readFile(path("Projet.PRJ")), QByteArray("[Project]\r\nModel=4\r\n"));
    EXPECT_FALSE(QFileInfo::exists(path("PROJET.prj")));
}

// A writer thread and a reader thread on one file: the reader sees one of the
// complete versions each time, never a torn file, through IniFile and through
// plain reads of the file.
TEST_F(IniFileTest, ConcurrentReaderNeverSeesATornFile)
{
    const QString padding(200, 'p');
    QByteArray head = "; header\r\n[A]\r\n";
    for (int i = 0; i < 40; ++i)
        head += "Key" + QByteArray::number(i) + "=" + padding.toLatin1() + "\r\n";
    writeFile(file(), head + "[B]\r\nValue=0\r\n");

    constexpr int kWrites = 300;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread writer([&] {
        IniFile w(file());
        for (int i = 1; i <= kWrites; ++i)
            w.writeString("B", "Value", QString::number(i % 2 ? 123456789 : 7));
        done = true;
    });
    IniFile r(file());
    int reads = 0;
    while (!done || reads < 50) {
        const QString v = r.readString("B", "Value");
        if (v != "0" && v != "123456789" && v != "7")
            ++torn;
        const QByteArray raw = readFile(file());
        if (!raw.startsWith(head) || !raw.endsWith("\r\n"))
            ++torn;
        ++reads;
    }
    writer.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(r.readString("B", "Value"), QString("7"));
}

// Two writers on different keys of one file: every write survives.
TEST_F(IniFileTest, ConcurrentWritersLoseNothing)
{
    constexpr int kKeys = 40;
    auto writeKeys = [this](const char* section) {
        IniFile w(file());
        for (int i = 0; i < kKeys; ++i)
            w.writeInteger(section, "K" + QString::number(i), i);
    };
    std::thread a(writeKeys, "A");
    std::thread b(writeKeys, "B");
    a.join();
    b.join();
    for (int i = 0; i < kKeys; ++i) {
        EXPECT_EQ(ini().readInteger("A", "K" + QString::number(i), -1), i);
        EXPECT_EQ(ini().readInteger("B", "K" + QString::number(i), -1), i);
    }
}

// The trace file ends every write with the bytes IniFile's own rewrite gives,
// from files of every shape: longer and shorter values (the in-place write and
// its cut), new keys and sections, LF line ends without a final one, a missing
// file, key lines spaced otherwise than a write leaves them, and a file beyond
// one page (rewritten beside instead). So does a trace written through named
// keys (the values patched in place), with other keys' writes moving its
// lines in between.
TEST_F(IniFileTest, TraceFileWritesWhatIniFileWrites)
{
    const QByteArray big = "[Big]\r\n" + QByteArray(5000, 'x') + "\r\n[Test]\r\nLex=1\r\n";
    const struct Case {
        const char* name;
        QByteArray start;   // empty: no file
    } cases[] = {
        {"sample", kSample},
        {"unix without final line end", "; unix\n[Test]\nLex=1\nB=2"},
        {"missing", QByteArray()},
        {"other sections only", "[Files]\r\nLst=1\r\n"},
        {"spaced key lines", "[Files]\r\nLst=0\r\n[Test]\r\n  lex = 7 \r\nRun  =2\r\n[Test]\r\nPath=x\r\n"},
        {"beyond a page", big},
    };
    const struct Write {
        const char* section;
        const char* key;
        QString value;
    } writes[] = {
        {"Test", "Lex", "0"},   {"Test", "Lex", "12"},  {"Test", "Path", "C:\\LONG\\FOLDER\\TASK.TSK"},
        {"Test", "Lex", "3"},   {"Files", "Lst", "10"}, {"Test", "Path", "B"},
        {"Test", "Run", "4"},   {"Test", "Lex", "3"},   {"Test", "Path", ""},
        {"Files", "Lst", ""},   {"Test", "Lex", "1234"}, {"Test", "Run", QString::fromLatin1("\xe9t\xe9")},
        {"Test", "New", "1"},   {"Test", "Lex", "5"},   {"Test", "Run", "7"},
    };
    const QString named = path("NAMED.INI");
    const QString other = path("OTHER.INI");
    for (const Case& c : cases) {
        for (const QString& f : {file(), named, other}) {
            QFile::remove(f);
            if (!c.start.isEmpty())
                writeFile(f, c.start);
        }
        IniTraceFile trace(file());
        IniTraceFile byName(named);
        IniFile reference(other);
        QHash<QString, int> ids;
        for (const Write& w : writes) {
            ASSERT_TRUE(trace.writeString(w.section, w.key, w.value)) << c.name;
            ASSERT_TRUE(reference.writeString(w.section, w.key, w.value)) << c.name;
            if (QByteArray(w.section) == "Test") {
                if (!ids.contains(w.key))
                    ids.insert(w.key, byName.keyId(w.section, w.key));
                ASSERT_TRUE(byName.writeValue(ids.value(w.key), encode1252(w.value))) << c.name;
            } else {
                ASSERT_TRUE(byName.writeString(w.section, w.key, w.value)) << c.name;
            }
            const auto where = [&] { return std::string(c.name) + " after " + w.key + "=" + w.value.toStdString(); };
            ASSERT_EQ(readFile(file()), readFile(other)) << where();
            ASSERT_EQ(readFile(named), readFile(other)) << where();
            ASSERT_EQ(byName.readString(w.section, w.key), reference.readString(w.section, w.key)) << where();
        }
    }
}

// A named key refuses a value that would break its line, and leaves the file
// as it was; a key named twice writes one line.
TEST_F(IniFileTest, TraceFileNamedKeyRefusesALineBreak)
{
    writeFile(file(), "[Test]\r\nLex=1\r\n");
    IniTraceFile trace(file());
    const int lex = trace.keyId("Test", "Lex");
    EXPECT_TRUE(trace.writeValue(lex, "2"));
    EXPECT_FALSE(trace.writeValue(lex, "3\r\nInjected=1"));
    EXPECT_EQ(readFile(file()), QByteArray("[Test]\r\nLex=2\r\n"));
    // The same key named again, in another case, is the same value.
    const int again = trace.keyId("Test", "LEX");
    EXPECT_TRUE(trace.writeValue(again, "345"));
    EXPECT_TRUE(trace.writeValue(lex, "6"));
    EXPECT_TRUE(trace.writeValue(again, "78"));
    EXPECT_EQ(readFile(file()), QByteArray("[Test]\r\nLex=78\r\n"));
}

// Another writer's rewrite between two trace writes is read before the next
// one, so neither loses its line.
TEST_F(IniFileTest, TraceFileKeepsAnotherWritersChange)
{
    writeFile(file(), "[Files]\r\nLst=0\r\n");
    IniTraceFile trace(file());
    ASSERT_TRUE(trace.writeString("Test", "Run", "1"));
    ASSERT_TRUE(ini().writeString("Files", "Lst", "1"));
    ASSERT_TRUE(trace.writeString("Test", "Run", "2"));
    EXPECT_EQ(readFile(file()), QByteArray("[Files]\r\nLst=1\r\n[Test]\r\nRun=2\r\n"));
    // So is one between two writes of a named key, whose value then stands
    // elsewhere.
    const int run = trace.keyId("Test", "Run");
    ASSERT_TRUE(trace.writeValue(run, "3"));
    ASSERT_TRUE(ini().writeString("Files", "Lst", "100"));
    ASSERT_TRUE(trace.writeValue(run, "44"));
    EXPECT_EQ(readFile(file()), QByteArray("[Files]\r\nLst=100\r\n[Test]\r\nRun=44\r\n"));
}

// Names the file could not read back are refused as IniFile refuses them; a
// file taken by a folder is reported.
TEST_F(IniFileTest, TraceFileRefusesWhatIniFileRefuses)
{
    writeFile(file(), "[S]\r\nK=1\r\n");
    IniTraceFile trace(file());
    EXPECT_FALSE(trace.writeString("S", "K", "1\r\nInjected=1"));
    EXPECT_FALSE(trace.writeString("S", "A=B", "1"));
    EXPECT_EQ(readFile(file()), QByteArray("[S]\r\nK=1\r\n"));
    const QString folder = path("FOLDER.INI");
    QDir().mkpath(folder);
    IniTraceFile onFolder(folder);
    EXPECT_FALSE(onFolder.writeString("S", "K", "1"));
}

// A section's keys set in memory give the bytes the same writes leave in a
// file, whatever the file held; a name that could not be read back is refused.
TEST_F(IniFileTest, ContentWithKeysSetMatchesTheWritesToAFile)
{
    const QList<std::pair<QString, QString>> blocks = {{"Block0", "1"}, {"Block3", "0"}, {"block1", "1"}};
    for (const QByteArray& start : {kSample, QByteArray(), QByteArray("[Blocks]\nBlock3=1\n; end"),
                                    QByteArray("[A]\r\nx=1")}) {
        writeFile(file(), start);
        for (const auto& [key, value] : blocks)
            ASSERT_TRUE(ini().writeString("Blocks", key, value));
        EXPECT_EQ(iniContentWith(start, "Blocks", blocks), std::optional<QByteArray>(readFile(file())))
            << start.toStdString();
    }
    EXPECT_EQ(iniContentWith(kSample, "Blocks", {{"A=B", "1"}}), std::nullopt);
}
