// The map readers and the resolution of map references: on the maps our
// compiler writes for a fixture project (globals of every type, the tasks'
// current-line words; task locals are not written yet, so a hand-written task
// map stands for them) and on hand-written maps for the edge cases.
#include "model/dialogs/ConstDialog.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "terminal/MapFiles.h"
#include "terminal/TermReferences.h"
#include "terminal/TermValues.h"
#include "tests/terminal/TermTestSupport.h"
#include <QComboBox>
#include <QProcess>
#include <QRegularExpression>

namespace {

class MapFilesTest : public TermTest {
protected:
    // name -> SSSS:OOOO, read from the map with a pattern of the test's own.
    QMap<QString, QString> Lines(const QString& file)
    {
        QByteArray bytes;
        EXPECT_TRUE(readWholeFile(Folder() + "/" + file, bytes));
        QMap<QString, QString> lines;
        static const QRegularExpression line(QStringLiteral("(?m)^([^\\t\\r\\n]*)\\t(2000:[0-9A-F]{4})\\r$"));
        for (const QRegularExpressionMatch& m : line.globalMatch(decode1252(bytes)))
            lines[m.captured(1)] = m.captured(2);
        return lines;
    }
};

} // namespace

TEST_F(MapFilesTest, TheCompilersProjectMapGivesEveryGlobalItsAddress)
{
    AddVar(QStringLiteral("FLAG"), 0, 1);
    AddVar(QStringLiteral("BYTES"), 1, 3);
    AddVar(QStringLiteral("LEVEL"), 2, 1);
    AddVar(QStringLiteral("ARR"), 3, 4);
    AddVar(QStringLiteral("GAIN"), 4, 2);
    AddVar(QStringLiteral("MSG"), 5, 3, false, 0, 4);
    AddVar(QStringLiteral("KEPT"), 2, 1, true, 1);
    AddTask(QStringLiteral("MAIN"));
    AddTask(QStringLiteral("SECOND"));
    CompileProject({QStringLiteral("MAIN"), QStringLiteral("SECOND")});
    const QMap<QString, QString> globals = Lines("DEMO.MAP");
    ASSERT_EQ(globals.size(), 6) << globals.keys().join(' ').toStdString();
    TTermReferences refs(context);
    for (auto it = globals.begin(); it != globals.end(); ++it) {
        EXPECT_EQ(FindMapAddress(ProjectMapFile(Prj()), it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(FindMapAddress(ProjectMapFile(Prj()), it.key().toLower()), it.value());
    }
    struct Resolved {
        const char* reference;
        QString expected;
    };
    auto plus = [&](const char* name, int bytes, const char* rest) {
        TFarAddress a = HexToAddress(globals[name]);
        a.offset = uint16_t(a.offset + bytes);
        return AddressText(a) + QLatin1String(rest);
    };
    const Resolved cases[] = {
        {"FLAG", plus("FLAG", 0, "~1")},       {"BYTES[3]", plus("BYTES", 2, "#")},
        {"BYTES", plus("BYTES", 0, "#3")},     {"LEVEL", plus("LEVEL", 0, "%1")},
        {"ARR[3]", plus("ARR", 8, "&")},       {"ARR[4]", plus("ARR", 12, "&")},
        {"GAIN[2]", plus("GAIN", 6, "!")},     {"MSG[2]", plus("MSG", 6, "$")},
    };
    for (const Resolved& c : cases) {
        QString text = QString::fromLatin1(c.reference);
        EXPECT_TRUE(refs.ResolveReference(text)) << c.reference;
        EXPECT_EQ(text, c.expected) << c.reference;
    }
    // An index outside 1 to the array's count names no element: the text
    // stays as it is and the index is reported as the reason.
    for (const char* reference : {"ARR[0]", "ARR[X]", "ARR[5]", "ARR[-1]", "LEVEL[2]", "MSG[4]"}) {
        QString text = QString::fromLatin1(reference);
        bool badIndex = false;
        EXPECT_FALSE(refs.ResolveReference(text, &badIndex)) << reference;
        EXPECT_TRUE(badIndex) << reference;
        EXPECT_EQ(text, QString::fromLatin1(reference));
    }
    QString kept = QStringLiteral("KEPT");
    EXPECT_FALSE(refs.ResolveReference(kept));   // a saved number lives in the saved table

    // Each task map gives the task's current-line word; the sub lines carry no symbol.
    for (const char* task : {"MAIN", "SECOND"}) {
        const QMap<QString, QString> lines = Lines(QString::fromLatin1(task) + ".MAP");
        QString trace = QString::fromLatin1(task) + ".TRACE";
        ASSERT_TRUE(refs.ResolveReference(trace)) << task;
        EXPECT_EQ(trace, lines["Trace"] + "%");
        QStringList names;
        for (const TMapSymbol& s : ReadMapSymbols(TaskMapFile(Prj(), task)))
            names.append(s.Name);
        EXPECT_EQ(names.first(), "Trace") << task;
        EXPECT_FALSE(names.contains("PROG")) << task;
    }
    EXPECT_NE(Lines("MAIN.MAP")["Trace"], Lines("SECOND.MAP")["Trace"]);
}

TEST_F(MapFilesTest, HandWrittenMapsCoverTheEdgeCases)
{
    WriteMap("DEMO.MAP", "\nVariable Mapping\n\nAB\t2000:0010\nA\t2000:0020\nNOCOLON\t0030\nZ:\n\n");
    WriteMap("MAIN.MAP", "Trace\t2000:FF82\n\nVariable Mapping for MAIN\n\nCOUNT%\t2000:0004\nRATE!\t2000:0008\n");
    EXPECT_EQ(FindMapAddress(ProjectMapFile(Prj()), "A"), QString("2000:0020"));   // AB does not match A
    EXPECT_EQ(FindMapAddress(ProjectMapFile(Prj()), "NOCOLON"), std::nullopt);
    EXPECT_EQ(FindMapAddress(ProjectMapFile(Prj()), "Z"), std::nullopt);
    EXPECT_EQ(FindMapAddress(path("NONE.MAP"), "A"), std::nullopt);
    TTermReferences refs(context);
    struct Resolved {
        const char* reference;
        const char* result;
        bool ok;
    };
    const Resolved cases[] = {
        {"MAIN.COUNT%", "2000:0004%", true}, {"MAIN.RATE!", "2000:0008!", true},
        {"MAIN.TRACE", "2000:FF82%", true},  {"MAIN.COUNT%[1]", "2000:0004%", true},
        {"MAIN.COUNT%[2]", "MAIN.COUNT%[2]", false},   // a local is one value
        {"MAIN.NONE", "MAIN.NONE", false},   {"OTHER.COUNT%", "OTHER.COUNT%", false},
        {"A", "2000:0020", false},           // mapped, but no project variable gives its type
        {"2000:01A0&3", "2000:01A0&3", true}, {"2000:01A0", "2000:01A0", false},
        {"20G0:0100#", "20G0:0100#", false},
    };
    for (const Resolved& c : cases) {
        QString text = QString::fromLatin1(c.reference);
        EXPECT_EQ(refs.ResolveReference(text), c.ok) << c.reference;
        EXPECT_EQ(text, QString::fromLatin1(c.result)) << c.reference;
    }
}

TEST_F(MapFilesTest, TypedValuesParseAndPrintByType)
{
    struct Parse {
        const char* text;
        int type;
        std::optional<QByteArray> bytes;
    };
    const Parse cases[] = {
        {"44", 1, QByteArray("\x2C\0\0\0\0\0", 6)},   {"65535", 2, QByteArray("\xFF\xFF\0\0\0\0", 6)},
        {" $1F", 2, QByteArray("\x1F\0\0\0\0\0", 6)}, {"0x10", 3, QByteArray("\x10\0\0\0\0\0", 6)},
        {"x10", 3, QByteArray("\x10\0\0\0\0\0", 6)},  {"-2", 3, QByteArray("\xFE\xFF\xFF\xFF\0\0", 6)},
        {"12 ", 2, QByteArray("\x0C\0\0\0\0\0", 6)},        {"1X", 1, std::nullopt},
        {"", 2, std::nullopt},                        {"1", 0, QByteArray("\1\0\0\0\0\0", 6)},
        {"2", 0, std::nullopt},                       {"1.5", 4, QByteArray("\x81\0\0\0\0\x40", 6)},
        {"1,5", 4, std::nullopt},                     {"1e40", 4, std::nullopt},
        // A real the 6-byte real would hold as 0 is refused, as in every
        // field where a real is typed.
        {"1e-45", 4, std::nullopt},                   {"0", 4, QByteArray(6, '\0')},
        // A whole number outside its type is refused, never cut to the
        // type's width: the controller would hold another number.
        {"0", 0, QByteArray(6, '\0')},                {"X", 0, std::nullopt},
        {"-1", 0, std::nullopt},                      {"255", 1, QByteArray("\xFF\0\0\0\0\0", 6)},
        {"256", 1, std::nullopt},                     {"300", 1, std::nullopt},
        {"-1", 1, std::nullopt},                      {"$100", 1, std::nullopt},
        {"0", 2, QByteArray(6, '\0')},                {"65536", 2, std::nullopt},
        {"99999", 2, std::nullopt},                   {"4294967296", 2, std::nullopt},
        {"-1", 2, std::nullopt},                      {"2147483647", 3, QByteArray("\xFF\xFF\xFF\x7F\0\0", 6)},
        {"-2147483648", 3, QByteArray("\0\0\0\x80\0\0", 6)}, {"2147483648", 3, std::nullopt},
        {"-2147483649", 3, std::nullopt},             {"4294967296", 3, std::nullopt},
    };
    for (const Parse& c : cases) {
        const std::optional<tTypeBase> v = ParseTypedValue(QString::fromLatin1(c.text), c.type);
        ASSERT_EQ(v.has_value(), c.bytes.has_value()) << c.text;
        if (v) {
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(v->bytes.data()), 6), *c.bytes) << c.text;
        }
    }
    tTypeBase v;
    v.setW(65535);
    EXPECT_EQ(FormatPrinted(v, 2), "65535");
    v.setLI(-70000);
    EXPECT_EQ(FormatPrinted(v, 3), "-70000");
    v.setR(1234567.0);
    EXPECT_EQ(FormatPrinted(v, 4), "1234567");
    v.setR(12345678.0);
    EXPECT_EQ(FormatPrinted(v, 4), "1.234568E+07");
    v.setR(0.1);
    EXPECT_EQ(FormatPrinted(v, 4), "0.1");
    EXPECT_EQ(ParseWholePrefix("3]X"), 3);
    EXPECT_EQ(ParseWholePrefix("X"), 0);
    EXPECT_EQ(HexToAddress("2000:01a0"), (TFarAddress{0x01A0, 0x2000}));
    EXPECT_EQ(HexToAddress("2G00:0100"), (TFarAddress{0x0100, 0x2000}));   // a wrong digit counts as 0
}

// A value typed for a write is judged as the Constants dialog judges the
// value of a constant of the same type: what one takes the other takes, as
// the same number, and blanks around the number (spaces or tabs, before or
// after) change neither verdict. A number in hexadecimal is the one
// difference: the terminal takes it, while the dialog reads a constant's
// value as a decimal real first and refuses it.
TEST_F(MapFilesTest, ATypedValueIsTakenByAWriteAsTheConstantsDialogTakesIt)
{
    TConstDialog dialog;
    const auto dialogTakes = [&](const QString& text, int type) {
        dialog.SizeComboBox->setCurrentIndex(type);
        return dialog.ValueValid(text);
    };
    struct Row {
        const char* text;
        const char* dialog;     // per type, bit to real: 'y' taken, '-' refused
        const char* terminal;   // the same for the write; nullptr: as the dialog
    };
    const Row rows[] = {
        {"5", "-yyyy", nullptr},      {"1", "yyyyy", nullptr},     {"0", "yyyyy", nullptr},
        {"+5", "-yyyy", nullptr},     {"-1", "---yy", nullptr},    {"5.", "----y", nullptr},
        {"1.5", "----y", nullptr},    {"1E2", "----y", nullptr},   {"256", "--yyy", nullptr},
        {"65536", "---yy", nullptr},  {"", "-----", nullptr},      {"5 5", "-----", nullptr},
        {"5X", "-----", nullptr},     {"1,5", "-----", nullptr},   {"- 5", "-----", nullptr},
        {"0x10", "-----", "-yyy-"},   {"$10", "-----", "-yyy-"},   {"x10", "-----", "-yyy-"},
    };
    const char* const blanks[][2] = {{"", ""},   {" ", ""},   {"", " "},       {"  ", "  "},
                                     {"\t", ""}, {"", "\t"}, {" \t", "\t "}};
    for (const Row& row : rows)
        for (const auto& [before, after] : blanks)
            for (int type = kTypeBit; type <= kTypeReal; ++type) {
                const QString text =
                    QString::fromLatin1(before) + QString::fromLatin1(row.text) + QString::fromLatin1(after);
                const std::string label = "\"" + text.toStdString() + "\" as type " + std::to_string(type);
                const bool dialogTaken = row.dialog[type] == 'y';
                const bool terminalTaken = (row.terminal ? row.terminal : row.dialog)[type] == 'y';
                EXPECT_EQ(dialogTakes(text, type), dialogTaken) << label;
                const std::optional<tTypeBase> written = ParseTypedValue(text, type);
                ASSERT_EQ(written.has_value(), terminalTaken) << label;
                if (written && dialogTaken) {
                    // The same number: the bytes the constant stores are the
                    // bytes the write sends.
                    const QByteArray sent(reinterpret_cast<const char*>(written->bytes.data()), TypeBytes(type));
                    EXPECT_EQ(sent, TConstDialog::ValueBytes(type, text)) << label;
                }
            }
}
