// The code of the card statements and functions, read from the program
// listing of a one-statement task on a small rack: a servo card in slot C,
// a stepper card in slot D, the CANopen card in slot E. The call words are
// worked out by hand: (n + 1000) x 4 for user function n, n x 4 for system
// function n.
#include "compiler/driver/CompilerEntry.h"
#include "model/project/CardList.h"
#include "tests/compiler/front_support.h"
#include "tests/support/Oracle.h"

class CardCode : public FrontProjectTest {
protected:
    QString listing(const QByteArray& statement)
    {
        writeDebugIni("[Files]\r\nLst=1\r\n");
        writeProject({{"MAIN", "PROG\r\n  " + statement + "\r\nEND PROG\r\n"}});
        load();
        auto place = [&](int slot, TModel model, const char* name) {
            cards->List[size_t(slot)].Model = model;
            cards->List[size_t(slot)].Name = QString::fromLatin1(name);
        };
        place(2, TModel::KXBCard, "AXE1");
        place(3, TModel::KXQCard, "STEP1");
        place(4, TModel::KXNCard, "CAN1");
        TCompilerOptions options;
        options.Debug = TDebug::PasDeDebug;
        const TCompileResult r =
            RunCompiler(prj(), cards.get(), consts.get(), vars.get(), tasks.get(), "MAIN", options);
        EXPECT_EQ(r.ErrorText, "") << statement.toStdString();
        return QString::fromLatin1(readFile(folder() + "/MAIN.LST"));
    }
};

TEST_F(CardCode, StatementsPushTheirArgumentsAndCallTheRuntime)
{
    struct Case {
        const char* statement;
        const char* run;   // instructions that follow one another, "|" between them
    };
    const Case cases[] = {
        // The control word 1 after the cam box's number; system function 91.
        {"STARTCAMBOX(3)", "PUSH 00001h|INT 0EDh|DW 0016Ch ;Cambox control"},
        {"CAMBOXVAR(1, 255)", "INT 0EDh|DW 0118Ch ;WriteInternalBits"},
        {"CAMBOXSEG(1, 2, 3, 4, 5)", "INT 0EDh|DW 00164h ;CamboxSeg"},
        {"CAMBOXDELAY(1, 2, 4, 5)", "INT 0EDh|DW 00168h ;Cambox Delay"},
        // Slot C is 2; parameter 26; user function 62.
        {"POSMIN_P(AXE1) = 0.5", "PUSH 00002h|PUSH 0001Ah"},
        {"POSMIN_P(AXE1) = 0.5", "INT 0EDh|DW 01098h ;Write real param"},
        // The read writes into the first real temporary, whose address is
        // then the operand.
        {"X! = POSMIN_P(AXE1)",
         "PUSH 00002h|PUSH 0001Ah|PUSH DS|PUSH 00000h|INT 0EDh|DW 010ACh ;Read real param|PUSH DS|PUSH 00000h"},
        // The CANopen card counts its slot from 1: slot E is 5.
        {"STOPCAN(CAN1)", "PUSH 00005h|INT 0EDh|DW 010B4h ;StopCan"},
        {"STARTCAN(CAN1, 1, 2)", "PUSH 00032h|INT 0EDh|DW 010B0h ;StartCan"},
        {"L& = CANSETUP&(CAN1, 1000h, 2)", "INT 0EDh|DW 010C8h ;ReadLongSetup|PUSH DX|PUSH AX"},
        {"A$ = PDO(CAN1, 1)", "PUSH DS|PUSH 00000h|INT 0EDh|DW 0110Ch ;ReadPDO|PUSH DS|PUSH 00000h"},
        {"PLCREADINPUTS", "INT 0EDh|DW 01160h ;PlcReadInputs"},
        {"PLCWRITEOUTPUTS", "INT 0EDh|DW 01178h ;PlcWriteOutputs"},
    };
    for (const Case& c : cases) {
        const QStringList all = instructions(listing(c.statement));
        EXPECT_TRUE(containsRun(all, QString(c.run).split('|'))) << c.statement << "\n" << all.join('\n').toStdString();
    }
}

// Each compiler writes its entry and end lines in the program listing.
TEST_F(CardCode, TraceLines)
{
    struct Case {
        const char* statement;
        const char* entry;
        const char* exit;
    };
    const Case cases[] = {
        {"STARTCAMBOX(1)", "Startcambox :STARTCAMBOX", "End of Startcam"},
        {"CAMBOXDELAY(1, 2, 3, 4)", "CamboxDelay :CAMBOXDELAY", "End of CamboxDelay"},
        {"POSMIN_P(AXE1) = 1", "Posmin_p :POSMIN_P", "End of Posmin_p"},
        {"X! = POSMIN_P(AXE1)", "Posmin_P expression :POSMIN_P", "End of Posmin_P expression"},
        {"STOPCAN(CAN1)", "StopCan :STOPCAN", "End of StopCan"},
        {"I% = SDOINDEX(CAN1)", "ReadSDOIndex :SDOINDEX", "End of ReadSDOIndex"},
        {"PLCREADINPUTS", "PlcReadInputs :PLCREADINPUTS", "End of PlcReadInputs"},
    };
    for (const Case& c : cases) {
        const QStringList trace = traceLines(listing(c.statement));
        const qsizetype entry = trace.indexOf(c.entry);
        EXPECT_GE(entry, 0) << c.statement << "\n" << trace.join('\n').toStdString();
        EXPECT_GT(trace.indexOf(c.exit, entry), entry) << c.statement;
    }
}

// The bytes in the task's compiled image are those nasm gives for the same
// instructions: the pushes before the call, INT 0EDh and the call word.
TEST_F(CardCode, TheImageHoldsTheBytesNasmAssembles)
{
    struct Case {
        const char* statement;
        const char* source;   // nasm source, "|" between lines
    };
    const Case cases[] = {
        {"STARTCAMBOX(3)", "push strict word 1|int 0xED|dw 0x016C"},
        {"CAMBOXVAR(1, 255)", "int 0xED|dw 0x118C"},
        {"POSMIN_P(AXE1) = 0.5", "push strict word 2|push strict word 26"},
        {"POSMIN_P(AXE1) = 0.5", "int 0xED|dw 0x1098"},
        {"STOPCAN(CAN1)", "push strict word 5|int 0xED|dw 0x10B4"},
        {"STARTCAN(CAN1, 1, 2)", "push strict word 50|int 0xED|dw 0x10B0"},
    };
    for (const Case& c : cases) {
        listing(c.statement);
        const QByteArray image = readFile(folder() + "/MAIN.BIN");
        QString error;
        const QByteArray expected = assembleNasm(QString(c.source).replace('|', '\n'), &error);
        ASSERT_FALSE(expected.isEmpty()) << error.toStdString();
        EXPECT_TRUE(image.contains(expected)) << c.statement << ": " << toHex(expected).toStdString();
    }
}
