/*
 * Builds the message for a refused generation from its result record. The reason comes first, then
 * the place: DescribeLadderCell puts the element there into words, and when it returns nothing the
 * message names the network alone. A name rule's reason or an overlong line is added last, when
 * the result carries one.
 */
#include "ladder/GeneReport.h"
#include "ladder/EditRules.h"
#include "ladder/LadderTexts.h"
#include "model/services/Language.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kShownName = 40;    // characters of a name shown in the message
constexpr int kShownLine = 100;   // characters of a refused line shown

// A cut text runs three characters past the limit: a 50-character name shows 40 and the dots, 43
// in all.
QString shortened(const QString& text, int length)
{
    return text.size() <= length ? text : text.left(length) + QStringLiteral("...");
}

// The leading blank belongs to the quotes, so a nameless element adds nothing after its kind.
QString quoted(const QString& name)
{
    return name.isEmpty() ? QString() : QStringLiteral(" \"") + shortened(name, kShownName) + QLatin1Char('"');
}

} // namespace

QString DescribeLadderCell(const TTable& table, const QStringList& locals, int row, int col)
{
    const TLigne* line = table.row(row);
    if (!line || col < 0 || col >= kColumns)
        return {};
    const TCellRecord& c = line->Colonne[size_t(col)];
    switch (c.CellType) {
    case TCellType::Contact:
        // The text number is a base plus the enum value, so these texts must stay consecutive and
        // in the enum's order.
        return ReadString(uint16_t(ladtext::ContactTool + int(c.ContactType))) + quoted(elementLabel(c, locals));
    case TCellType::Bobine:
        return ReadString(uint16_t(ladtext::CoilTool + int(c.BobineType))) + quoted(elementLabel(c, locals));
    case TCellType::Bloc:
        return ReadString(c.BlocTypeRecord.BlocType == TBlocType::TIMER ? ladtext::TimerTool : ladtext::CounterTool) +
               quoted(c.BlocTypeRecord.name());
    case TCellType::Extra:
        return ReadString(c.ExtraType == TExtraType::Condition ? ladtext::ConditionText : ladtext::ActionText);
    case TCellType::Lien:
        return ReadString(ladtext::LinkTool);
    default:
        return {};
    }
}

QString GenerationRefusalText(const TGeneResult& r, const TTable& table, const QStringList& locals)
{
    QString text = r.NameReason.isEmpty() ? ReadString(uint16_t(ladtext::GenerationError + r.Code))
                                          : ReadString(ladtext::NameRefused);
    // These two codes are placed by Row and Col. For an open wire the search stores the cell left
    // of the junction: junction 5 gives column 4.
    const bool atCell = r.Code == genecode::OpenWire || r.Code == genecode::NoName;
    const int row = atCell ? r.Row : r.EltRow;
    const int col = atCell ? r.Col : r.EltCol;
    const int network = atCell ? networkOfRow(r.Row) : r.Net;
    const QString element = row >= 0 ? DescribeLadderCell(table, locals, row, col) : QString();
    // The row is counted from the network's header: header in row 7, element in row 9, shown as 2.
    if (row >= 0 && !element.isEmpty())
        text += kCrLf + ReadString(ladtext::RefusedElement)
                            .arg(network)
                            .arg(element)
                            .arg(row - headerRowOf(network))
                            .arg(col);
    else
        text += kCrLf + ReadString(ladtext::RefusedNetwork).arg(network);
    if (!r.NameReason.isEmpty())
        text += kCrLf + r.NameReason;
    // The length counts the whole line, indentation included; only the excerpt is trimmed.
    if (!r.Line.isEmpty())
        text += kCrLf + ReadString(ladtext::LineTooLong).arg(r.Line.size()) + kCrLf + shortened(r.Line.trimmed(), kShownLine);
    return text;
}
