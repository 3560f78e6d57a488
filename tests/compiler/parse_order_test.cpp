// The order in which the operator chains emit the operations of one
// statement, read from the routine banners of the program listing: higher
// precedence first, equal precedence from the left, the comparison of a bit
// expression taking a whole expression as its right operand.
#include "tests/compiler/front_support.h"
#include <QRegularExpression>

namespace {

struct OrderCase {
    const char* statement;
    const char* operations;   // the operation routines, in emitted order
};

const OrderCase kOrderCases[] = {
    {"A# = B# + C# * 2", "ByteMultiply BytePlus"},
    {"A# = B# * C# + 2", "ByteMultiply BytePlus"},
    {"A# = B# - C# - D#", "ByteMinus ByteMinus"},
    {"A# = (B# - C#) * D#", "ByteMinus ByteMultiply"},
    {"B~ = C~ OR D~ AND E~", "BitAnd BitOr"},
    {"B~ = C~ = D~ AND E~", "BitAnd BitEqual"},
    {"R! = S! ^ 2 * 3", "RealPower RealMultiply"},
    {"R! = 1 + S! * 3", "RealMultiply RealPlus"},
    {"B~ = A# > 3 AND C~", "ByteAnd ByteGreater"},
    {"B~ = C~ AND A# > 3", "ByteGreater BitAnd"},
    {"B~ = (A# > 3) AND C~", "ByteGreater BitAnd"},
    {"B~ = 5 < A# + 1", "BytePlus ByteLower"},
    {"B~ = NOT C~ AND D~", "BitNot BitAnd"},
    {"I% = NOT J% + 1", "IntegerNot IntegerPlus"},
    {"L& = -M& * 2", "LongNeg LongMultiply"},
    {"L& = M& - -N&", "LongNeg LongMinus"},
    {"B~ = S$ = T$ + U$", "StringPlus StringEqual"},
    {"I% = J% << 2 + 1", "IntegerLeftShift IntegerPlus"},
    {"I% = J% OR K% XOR 3 AND 7", "IntegerOr IntegerAnd IntegerExclusiveOr"},
};

const QRegularExpression kOperation(
    "----GeneAsm((Bit|Byte|Integer|Long|Real|String)(Not|Neg|Plus|Minus|Multiply|Divide|Modulus|Power|And|Or|"
    "ExclusiveOr|LeftShift|RightShift|Equal|Different|Difference|Lower|Greater|LowerEqual|GreaterEqual));?----");

}   // namespace

class OperatorOrder : public FrontProjectTest {};

TEST_F(OperatorOrder, Table)
{
    writeDebugIni("[Files]\r\nLst=1\r\n");
    for (const OrderCase& c : kOrderCases) {
        writeProject({{"MAIN", QByteArray("PROG\r\n  ") + c.statement + "\r\nEND PROG\r\n"}});
        TCompilerOptions options;
        options.Debug = TDebug::PasDeDebug;
        ASSERT_EQ(compile("MAIN", options).ErrorText, "") << c.statement;
        QStringList emitted;
        auto it = kOperation.globalMatch(QString::fromLatin1(readFile(folder() + "/MAIN.LST")));
        while (it.hasNext())
            emitted << it.next().captured(1);
        EXPECT_EQ(emitted.join(' ').toStdString(), c.operations) << c.statement;
    }
}
