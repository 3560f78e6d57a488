// The listings: line format and tab rule, banners, the switches, the golden
// listing of a small task, the include file, and the program listing
// reassembled by nasm into the same bytes as the object code.
#include "compiler/base/CompileErrors.h"
#include "compiler/gen/CodeGen.h"
#include "compiler/gen/OperationCodes.h"
#include "tests/support/Oracle.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Checks the assembler listings by comparing text and bytes. Small cases fix the line format and
// the number spelling, then listings written to disk are compared with expected text, with golden
// files and with the object code itself. For that last check a TCodeGenerator fills a TObjectFile
// and a TListing together, ListingTranslator turns the listing into nasm source, and the assembled
// bytes must equal the generated ones. Tests on disk share the PROJ.REP folder made in SetUp, and
// a listing is read back only after it is closed.
class ListingTest : public QuilderTest {
protected:
    void SetUp() override
    {
        QuilderTest::SetUp();
        // The listings do not create their folder: opening one in a missing folder throws, as
        // ListingThatCannotBeCreated shows, so the folder has to exist before a test opens
        // anything.
        QDir().mkpath(path("PROJ.REP"));
    }
    // Gives the path without an extension and with a backslash before the name, the form the Open
    // calls take; they add .ASM or .LST themselves. Files are read back through file(), which
    // needs the full name.
    QString task(const QString& name) { return path("PROJ.REP") + "\\" + name; }
    QString file(const QString& name) { return path("PROJ.REP/" + name); }
};

TEST(ListingLine, TabsAfterTheOperandsByTheirLength)
{
    struct Case {
        QString o1, o2;
        int tabs;
    };
    // The tabs number 4 less one for each full 8 characters of operands, and at least 1. The comma
    // is not counted: 11 + 12 characters make 23 and give 2 tabs, though the printed text is 24
    // long, while 12 + 12 make 24 and give 1. The 40-character operand checks the lower bound.
    const Case cases[] = {{"", "", 4},
                          {"AX", "BX", 4},
                          {"1234567", "", 4},
                          {"12345678", "", 3},
                          {"1234", "5678", 3},
                          {"123456789012345", "", 3},
                          {"12345678", "12345678", 2},
                          {"12345678901", "123456789012", 2},
                          {"123456789012", "123456789012", 1},
                          {QString(40, 'x'), "", 1}};
    for (const Case& c : cases) {
        const QString line = TListing::FormatLine("", "MOV", c.o1, c.o2, "note");
        const QString ops = c.o1 + (c.o2.isEmpty() ? "" : "," + c.o2);
        EXPECT_EQ(line, "\t\tMOV\t" + ops + QString(c.tabs, '\t') + ";note") << c.o1.toStdString();
    }
    // A label line keeps the empty columns: two tabs before the mnemonic, one after it and four
    // after the operands make the seven expected here.
    EXPECT_EQ(TListing::FormatLine("Begin:", "", "", "", ""), "Begin:\t\t\t\t\t\t\t;");
}

TEST(ListingNumbers, WordsByteAndLongs)
{
    // Words and bytes get a leading zero before their fixed digits, so that a value such as FF80
    // cannot be read as a name. Longs have exactly eight digits and no extra zero, which is why
    // ListingTranslator::number needs a separate pattern for them.
    EXPECT_EQ(hexWord(0xFF80), "0FF80h");
    EXPECT_EQ(hexWord(0), "00000h");
    EXPECT_EQ(hexWord(0x1158), "01158h");
    EXPECT_EQ(hexByte(0xED), "0EDh");
    EXPECT_EQ(hexByte(0), "000h");
    EXPECT_EQ(hexLong(0xFFFFFFFF), "FFFFFFFFh");
    EXPECT_EQ(hexLong(1), "00000001h");
}

TEST_F(ListingTest, BannersGoOnlyToTheProgramListing)
{
    TListing l;
    l.AsmSwitch = l.LstSwitch = true;
    l.OpenAsmFile(task("T"));
    l.OpenListing(task("T"));
    // With the other fields empty, this text becomes a banner in the .LST, with an empty line
    // before and after it, and leaves nothing in the .ASM. The RET line that follows must be the
    // same in both files.
    l.WriteAsmLine("", "", "", "", "----GeneAsmRet----");
    l.WriteAsmLine("", "RET", "", "", "");
    l.CloseAsmFile();
    l.CloseListing();
    EXPECT_EQ(readFile(file("T.LST")), QByteArray("\r\n;----GeneAsmRet----\r\n\r\n\t\tRET\t\t\t\t\t;\r\n"));
    EXPECT_EQ(readFile(file("T.ASM")), QByteArray("\t\tRET\t\t\t\t\t;\r\n"));
}

TEST_F(ListingTest, SwitchesOffWriteNoFileAndChangeNoCode)
{
    // Runs the same generation with both switches on or off and returns the code held in memory.
    // The object file is never opened, so the two listings are the only files that can appear.
    auto generate = [&](bool on) {
        TObjectFile obj;
        TListing l;
        l.AsmSwitch = l.LstSwitch = on;
        l.OpenAsmFile(task(on ? "ON" : "OFF"));
        l.OpenListing(task(on ? "ON" : "OFF"));
        // The temporary address is constant, so the two runs cannot differ through their operands.
        TCodeGenerator g(obj, l, [](uint8_t) { return uint16_t(0x10); });
        g.GeneAsmPushWord(1);
        g.GeneAsmPushWord(2);
        g.GenerateOperation(opcode::RealPlus);
        g.GeneAsmLabel("L");
        l.CloseAsmFile();
        l.CloseListing();
        return obj.Code();
    };
    EXPECT_EQ(generate(false), generate(true));
    EXPECT_FALSE(QFile::exists(file("OFF.ASM")));
    EXPECT_FALSE(QFile::exists(file("OFF.LST")));
    EXPECT_TRUE(QFile::exists(file("ON.ASM")));
    EXPECT_TRUE(QFile::exists(file("ON.LST")));
}

TEST_F(ListingTest, ListingThatCannotBeCreated)
{
    TListing l;
    l.AsmSwitch = l.LstSwitch = true;
    // FAIL() leaves the test when nothing is thrown, so the second block runs only once the first
    // has passed. The messages give the file name with its extension and the folder separately,
    // not the joined path that was passed in.
    try {
        l.OpenAsmFile(path("NONE.REP") + "\\T");
        FAIL();
    } catch (const ESyntaxic& e) {
        EXPECT_EQ(e.message(),
                  "T.ASM could not be created (No such file or directory) in the folder " + path("NONE.REP") +
                      "; make sure the folder is there and can be written, and "
                      "compile again.");
    }
    try {
        l.OpenListing(path("NONE.REP") + "\\T");
        FAIL();
    } catch (const ESyntaxic& e) {
        EXPECT_EQ(e.message(),
                  "T.LST could not be created (No such file or directory) in the folder " + path("NONE.REP") +
                      "; make sure the folder is there and can be written, and "
                      "compile again.");
    }
}

// A small task written with both switches on, compared with listings written
// out by hand (banners, labels, the tab rule, a trace line, Windows-1252).
TEST_F(ListingTest, GoldenListingOfASmallTask)
{
    TObjectFile obj;
    TListing l;
    l.AsmSwitch = l.LstSwitch = true;
    l.OpenListing(task("MAIN"));
    l.OpenAsmFile(task("MAIN"));
    obj.ObjCreate(task("MAIN"));
    TCodeGenerator g(obj, l, [](uint8_t) { return uint16_t(0); });
    g.Task = {2, true, false};
    l.WriteTrace(";  Prog Bloc :MAIN");
    l.WriteAsmHeader("MAIN");
    g.GeneAsmLabel("MAIN");
    g.GeneAsmInit(2, 0x1000);
    // The target is kept for the backward jump near the end, whose listed name must be this
    // label's.
    const TJumpTarget begin = g.GeneAsmLabel("Begin");
    g.GeneAsmModifVarTrace(12);
    g.GeneAsmPushWord(0x1234);
    g.GeneAsmPushLocalInteger(0x0100);
    g.GeneAsmIntegerPlus();
    g.GeneAsmPushLong(0xFFFFFFFF);
    g.GeneAsmLongToInteger();
    g.GeneAsmCallSystemFunction(sysfn::AddReal, "AddReal");
    g.GeneAsmPushLongReverseFromAdress(4);
    g.GeneAsmCallscheduler();
    g.GeneAsmJmp(begin, "Begin");
    // The accented letter is there to test the encoding of the listing: it must come out as the
    // single byte E9, not as the two bytes of UTF-8.
    g.GeneAsmLabel(QString::fromUtf8("D\u00e9but"));
    l.WriteAsmTrailer();
    obj.ObjClose();
    l.CloseAsmFile();
    l.CloseListing();
    // Both listings are closed by now; reading them earlier could miss text not yet written.
    const QByteArray lst = readFile(file("MAIN.LST")), asmText = readFile(file("MAIN.ASM"));
    const QByteArray goldenLst = readFile(sourcePath("tests/compiler/gen_golden.lst"));
    const QByteArray goldenAsm = readFile(sourcePath("tests/compiler/gen_golden.asm"));
    // An empty golden listing stops the test here, before the comparisons report a misleading
    // difference.
    ASSERT_FALSE(goldenLst.isEmpty());
    EXPECT_EQ(firstDifference(goldenLst, lst), "");
    EXPECT_EQ(firstDifference(goldenAsm, asmText), "");
    // The literal is split because a hexadecimal escape takes as many digits as follow it: in
    // "\xE9but" the b would be read as part of the number.
    EXPECT_TRUE(lst.contains(QByteArray("D\xE9") + "but:"));
}

TEST_F(ListingTest, IncludeFileLines)
{
    TIncludeFile inc;
    ASSERT_TRUE(inc.Create(file("MAIN.INC")));
    inc.WritePrefix();
    const uint8_t real[6] = {0x81, 0, 0, 0, 0, 0x40};
    // The six bytes are written in memory order and with a leading zero ("DB 081h"), unlike the
    // twelve prefix bytes, which have two digits only ("DB 9Eh"). The comparison is textual, so
    // the two spellings must stay distinct.
    inc.WriteReal(real);
    inc.WriteString("HELLO");
    // An empty string still gets a line of its own, DB "", and is not skipped.
    inc.WriteString("");
    ASSERT_TRUE(inc.Close());
    const QByteArray expected = "DB 9Eh\r\nDB 00h\r\nDB 00h\r\nDB 00h\r\nDB 00h\r\nDB 80h\r\nDB 9Eh\r\n"
                                "DB 00h\r\nDB 00h\r\nDB 00h\r\nDB 00h\r\nDB 00h\r\n"
                                "DB 081h\r\nDB 000h\r\nDB 000h\r\nDB 000h\r\nDB 000h\r\nDB 040h\r\n"
                                "DB \"HELLO\"\r\nDB \"\"\r\n";
    EXPECT_EQ(firstDifference(expected, readFile(file("MAIN.INC"))), "");
}

// ---- the program listing reassembled by nasm ----

// Translates the instruction lines of a program listing into nasm source. It
// reads the listing's own dialect ("DWord", "Word Ptr", "PTR ES:[SI+..]",
// separate segment-override lines, hexadecimal with "h") and the listing lines
// that name something else than the instruction emitted, as the code
// generator documents them: IMUL EBX for MUL EBX, IDIV EBX for CDQ and IDIV,
// MUL BX,n for IMUL BX,BX,n, ADD 08H for ADD AX,8, SETcc AX for SETcc AL, CALL 0
// for a call of the next instruction, and the scheduler and next-task calls
// that have only their banners. nasm has no way to ask for the general forms
// the code generator uses where a shorter form exists (AND AX,imm16;
// CMP AL,imm8; MOV between AL or AX and a direct address; SHL AX,1): those are
// written as bytes from the Intel encoding tables.
class ListingTranslator {
public:
    // Keeps the order of the listing, since the position of each byte depends on what precedes it.
    // One listing line may give two nasm lines, so line numbers in nasm's messages do not match
    // those of the listing.
    QString Translate(const QByteArray& lst)
    {
        QStringList out;
        for (const QString& raw : QString::fromLatin1(lst).split("\r\n")) {
            const QString line = translateLine(raw);
            if (!line.isEmpty())
                out << line;
        }
        return out.join('\n');
    }

private:
    // Rewrites numbers wherever they stand in the operand: "01158h" becomes 0x01158 and
    // "FFFFFFFFh" becomes 0xFFFFFFFF. Registers such as AH and BH are left alone, as they neither
    // begin with a digit nor have eight digits.
    static QString number(QString text)
    {
        // Hexadecimal numbers begin with a digit, but for the 8-digit longs.
        static const QRegularExpression hex("\\b([0-9][0-9A-F]*|[0-9A-F]{8})[hH]\\b");
        text.replace(hex, "0x\\1");
        return text.replace("$FF80", "0xFF80");
    }

    static QString memory(QString operand)
    {
        // The segment is dropped because an override has its own listing line and would otherwise
        // be emitted twice. "[word si+" makes nasm keep a 16-bit displacement where a small offset
        // would fit in one byte.
        operand.replace("DWord Ptr ", "dword ").replace("Word Ptr ", "word ").replace("Word PTR ", "word ");
        operand.replace("PTR ", "").replace("DS:[", "[").replace("ES:[SI+", "[word si+");
        // Symbols in nasm are case-sensitive, so after lowering the case the capital of Num and
        // Numero is restored to match their equ lines.
        return number(operand).toLower().replace("num", "Num").replace("Numero", "Numero");
    }

    // Tells an immediate from a register or memory operand, so that "PUSH 01234h" gets a forced
    // size and "PUSH AX" does not.
    static bool isNumber(const QString& operand)
    {
        static const QRegularExpression n("^([0-9]+|[0-9][0-9A-F]*[hH]|[0-9A-F]{8}h)$");
        return n.match(operand).hasMatch();
    }

    // The word follows the opcode bytes low byte first: "0x81, 0xE0" with 01234h gives 81 E0 34
    // 12.
    static QString bytesAndWord(const char* bytes, const QString& value)
    {
        return QString("db ") + bytes + "\ndw " + number(value);
    }

    static QString directAddress(const QString& operand)   // "DS:[0FF80h]" -> "0FF80h"
    {
        return operand.mid(4, operand.size() - 5);
    }

    QString translateLine(const QString& raw)
    {
        if (raw.isEmpty())
            return {};
        if (raw.startsWith(';')) {
            if (raw == ";----GeneAsmCallscheduler----")
                return "int 0xEC";
            if (raw == ";----GeneAsmCallSuivant----")
                return "int 0xEB";
            return {};
        }
        // Cuts the remark off first, so that tabs or commas in it cannot be taken for fields. The
        // line then splits into label, empty column, mnemonic and operands, at indexes 0 to 3;
        // value() gives an empty string where a field is absent.
        const QStringList fields = raw.left(raw.indexOf(';')).split('\t');
        if (!fields[0].isEmpty())
            return fields[0];   // a label
        const QString m = fields.value(2);
        const QString operands = fields.value(3);
        const int comma = int(operands.indexOf(','));
        const QString o1 = comma < 0 ? operands : operands.left(comma);
        const QString o2 = comma < 0 ? QString() : operands.mid(comma + 1);
        return instruction(m, o1, o2);
    }

    // The special cases come before the general translation at the end, which would otherwise
    // accept many of these lines and let nasm choose another encoding or instruction.
    QString instruction(const QString& m, const QString& o1, const QString& o2)
    {
        // An override stands alone on its line in nasm too: it emits only the prefix byte, which
        // applies to the instruction on the next line.
        if (m == "ES:" || m == "CS:" || m == "DS:")
            return m.left(2).toLower();
        if (m == "IMUL" && o1 == "EBX")
            return "mul ebx";
        if (m == "IDIV")
            return "cdq\nidiv ebx";
        // "strict" stops nasm from shortening a small immediate to a sign-extended byte; the same
        // holds for the ADD and PUSH forms below.
        if (m == "MUL" && !o2.isEmpty())
            return "imul bx, bx, strict word " + o2;
        if (m == "ADD" && o2.isEmpty())
            return "add ax, strict word " + number(o1);
        // A near call is 3 bytes long in 16-bit code, so $+3 is the next instruction and the
        // displacement is 0.
        if (m == "CALL")
            return o1 == "0" ? "call $+3" : "call " + o1;
        // "near" forces a 16-bit displacement; without it nasm would use a short jump for close
        // targets, and all later addresses would move.
        if (m.startsWith('J'))
            return m.toLower() + " near " + o1;
        if (m.startsWith("SET"))
            return m.toLower() + " al";
        if (m == "PUSH" && isNumber(o1))
            return "push strict word " + number(o1);
        if (m == "PUSH" && o1.startsWith("DWord ") && isNumber(o1.mid(6)))
            return "push strict dword " + number(o1.mid(6));
        if (m == "PUSH" && o1.startsWith("DWord E"))
            return "push " + o1.mid(6).toLower();
        if (m == "AND" && o1 == "AX" && isNumber(o2))
            return bytesAndWord("0x81, 0xE0", o2);
        if (m == "CMP" && o1 == "AL" && isNumber(o2))
            return "db 0x80, 0xF8, " + number(o2);
        if (m == "SHL" && o1 == "AX" && o2 == "1")
            return "db 0xC1, 0xE0, 0x01";
        if (m == "MOV" && o1 == "AL" && o2.startsWith("DS:[0"))
            return bytesAndWord("0x8A, 0x06", directAddress(o2));
        if (m == "MOV" && o1.startsWith("DS:[0") && o2 == "AL")
            return bytesAndWord("0x88, 0x06", directAddress(o1));
        if (m == "MOV" && o1.startsWith("DS:[0") && o2 == "AX")
            return bytesAndWord("0x89, 0x06", directAddress(o1));
        static const QRegularExpression character("^[0-9A-F]{2}$");
        // Must come before the general case, where a character listed as 41 would be read as
        // decimal 41 instead of 0x41.
        if (m == "MOV" && o1 == "AL" && character.match(o2).hasMatch())
            return "mov al, 0x" + o2;   // a character, two hexadecimal digits
        // The operand names no size, and nasm cannot infer one if the source is an immediate, so
        // "word" is added.
        if (m == "MOV" && o1.startsWith("DS:[$"))
            return "mov word " + memory(o1) + ", " + o2;
        QString text = m.toLower();
        if (!o1.isEmpty())
            text += " " + memory(o1);
        if (!o2.isEmpty())
            text += ", " + memory(o2);
        return text;
    }
};

// The source lines that nasm's messages point at.
std::string linesNamedIn(const QString& messages, const QString& source)
{
    static const QRegularExpression at(":(\\d+):");
    const QStringList lines = source.split('\n');
    std::string out;
    for (auto it = at.globalMatch(messages); it.hasNext();) {
        // The numbers in the messages count from 1 and the list from 0; value() gives an empty
        // string for a number outside the source.
        const int n = it.next().captured(1).toInt();
        // Appended piece by piece: GCC 12's -Wrestrict misreads "\n" + std::string at -O3.
        out.append("\n").append(std::to_string(n)).append(": ").append(lines.value(n - 1).toStdString());
    }
    return out;
}

// Every GeneAsm routine once, with labels, forward and backward jumps and a
// case table, listed; the listing reassembled by nasm gives the object code.
TEST_F(ListingTest, ProgramListingReassemblesToTheObjectCode)
{
    // A missing nasm fails the test rather than skipping it, so the check cannot silently drop
    // out.
    ASSERT_TRUE(haveTool("nasm")) << "nasm is the oracle: install it (scripts/deps)";
    TObjectFile obj;
    TListing l;
    l.LstSwitch = true;
    l.OpenListing(task("ALL"));
    uint16_t nextTemp = 0x0200;
    // Hands out rising addresses, 256 bytes apart after a string and 6 after another kind, so that
    // temporaries do not overlap and the listed addresses vary.
    TCodeGenerator g(obj, l, [&](uint8_t kind) {
        const uint16_t at = nextTemp;
        nextTemp = uint16_t(nextTemp + (kind == TCodeGenerator::kKindString ? 256 : 6));
        return at;
    });
    g.Task = {3, false, false};

    const TJumpTarget begin = g.GeneAsmLabel("Begin");
    g.GeneAsmInit(3, 0xF000);
    g.GeneAsmModifVarTrace(7);
    g.GeneAsmCallDebug(42);
    for (uint8_t code = kFirstOperation; code <= kLastOperation; ++code)
        g.GenerateOperation(OperationFromByte(code));
    g.GeneAsmCallSystemFunction(sysfn::RestartTacheUrgente, "Restart tache urgente");
    g.GeneAsmCallUserFunction(userfn::Debug, "Debug");
    g.GeneAsmCallscheduler();
    g.GeneAsmCallSuivant();
    g.GeneAsmMovBL(3);
    g.GeneAsmCompareALBL();
    // A forward jump returns the place of its operand, to be patched once the label is known. The
    // listing already shows the name, so the patch must lead to the label of that same name or the
    // reassembled bytes will differ.
    const uint16_t toEnd = g.GeneAsmJc(kForward, "Ending");
    const uint16_t toSub = g.GeneAsmCall(kForward, "Routine");
    g.GeneAsmIfJmp(begin, "Begin");
    const uint16_t ifNot = g.GeneAsmIfNotJmp(kForward, "Ending");
    g.GeneAsmPushWord(0x1234);
    g.GeneAsmPushLong(0x89ABCDEF);
    g.GeneAsmPushAX();
    g.GeneAsmPushDXAX();
    g.GeneAsmPushMask();
    g.GeneAsmPushWordFromAdress(3);
    g.GeneAsmPushWordReverseFromAdress(3);
    g.GeneAsmPushLongFromAdress(5);
    g.GeneAsmPushLongReverseFromAdress(5);
    g.GeneAsmModifyCharFromString(0x0300, 4, 0x41);
    g.GeneAsmPushWordIntoString(0x0300, 1);
    g.GeneAsmPushWordReverseIntoString(0x0300, 1);
    g.GeneAsmPushLongIntoString(0x0300, 1);
    g.GeneAsmPushLongReverseIntoString(0x0300, 1);
    g.GeneAsmPushLocalBit(0x0400);
    g.GeneAsmPushLocalByte(0x0401);
    g.GeneAsmPushLocalInteger(0x0402);
    g.GeneAsmPushLocalLong(0x0404);
    g.GeneAsmPushLocalAdress(0x0408);
    g.GeneAsmPopLocalBit(0x0400);
    g.GeneAsmPopLocalByte(0x0401);
    g.GeneAsmPopLocalInteger(0x0402);
    g.GeneAsmPopLocalLong(0x0404);
    g.GeneAsmPopLocalRealAdress(0x0408);
    g.GeneAsmPopLocalStringAdress(0x0500);
    g.GeneAsmSavedIntegerVariableToLocal(0x10, 0x0402);
    g.GeneAsmSavedRealVariableToLocal(0x20, 0x0408);
    g.GeneAsmPushGlobalIntegerConstant(12);
    g.GeneAsmPushLocalRealConstantAdress(0x20);
    g.GeneAsmPushLocalStringConstantAdress(0x26);
    g.GeneAsmBitSet();
    g.GeneAsmBitReset();
    g.GeneAsmLongBitSet();
    g.GeneAsmLongBitReset();
    g.GeneAsmIntegerToByte();
    g.GeneAsmLongToBit();
    for (uint8_t k = 0; k < 4; ++k) {
        g.GeneAsmByteNumberToInteger(k);
        g.GeneAsmIntegerToByteNumber(k);
        g.GeneAsmLongToByteNumber(k);
        g.GeneAsmMaskByteNumber(k);
    }
    g.GeneAsmBitToInteger();
    g.GeneAsmBitToLong();
    g.GeneAsmByteToLong();
    g.GeneAsmIntegerToLong();
    g.GeneAsmLongToInteger();
    g.GeneAsmBitToReal(0x0600);
    g.GeneAsmByteToRealAdress(0x0600);
    g.GeneAsmIntegerToRealAdress(0x0600);
    g.GeneAsmLongToReal(0x0600);
    g.GeneAsmPushPile();
    uint16_t caseEnd = 0, caseCount = 0;
    // Receives two places to patch later: the jump to the end of the table and the word holding
    // its count. The jump generated next is the table's single entry.
    g.GeneAsmGotoCase(caseEnd, caseCount);
    const uint16_t entry = g.GeneAsmJmp(kForward, "Ending");
    g.Encoder().ObjPatchWord(caseCount, 0);   // one entry: the listing's 0h stays true
    uint16_t callEnd = 0, callCount = 0;
    g.GeneAsmCallCase(callEnd, callCount);
    g.Encoder().ObjPatchWord(callCount, 0);
    g.GeneAsmCall(begin, "Begin");
    const uint16_t callExit = g.GeneAsmJmp(kForward, "FinCase");
    const TJumpTarget finCase = g.GeneAsmLabel("FinCase");
    // Both tables and the exit of the called entry end at FinCase, so all three places are patched
    // to it.
    g.Encoder().ObjPatchJump(caseEnd, finCase);
    g.Encoder().ObjPatchJump(callEnd, finCase);
    g.Encoder().ObjPatchJump(callExit, finCase);
    const TJumpTarget routine = g.GeneAsmLabel("Routine");
    g.Encoder().ObjPatchJump(toSub, routine);
    g.GeneAsmRet();
    const TJumpTarget ending = g.GeneAsmLabel("Ending");
    // These three places were listed with the name Ending: the conditional jump, the negated one
    // and the entry of the first table.
    for (uint16_t at : {toEnd, ifNot, entry})
        g.Encoder().ObjPatchJump(at, ending);
    g.GeneAsmJmp(begin, "Begin");
    l.CloseListing();

    // The listing prints Num and Numero by name, so the source has to define them. Their values
    // repeat arguments used above, 3 for Task and GeneAsmInit and 7 for GeneAsmModifVarTrace;
    // change them together.
    const QString source = "Num equ 3\nNumero equ 7\n" + ListingTranslator().Translate(readFile(file("ALL.LST")));
    QString error;
    const QByteArray assembled = assembleNasm(source, &error);
    // The "bits 16" line is put in front here so that the numbers in nasm's messages find the
    // right source lines.
    ASSERT_FALSE(assembled.isEmpty()) << error.toStdString() << linesNamedIn(error, "bits 16\n" + source);
    EXPECT_EQ(firstDifference(assembled, obj.Code()), "");
    // Guards against a match between two pieces of code that are nearly empty.
    EXPECT_GT(obj.Code().size(), 1000);
}

}   // namespace
