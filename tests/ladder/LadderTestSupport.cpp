/*
 * Builds ladder diagrams in memory by writing straight into the table's cells, and runs the
 * generator on them. The drawing methods return the diagram so that calls can be chained, and all
 * reach their cells through at() or the table's rows. Each sets just the fields of its own
 * element, so a later call on the same cell changes its type but leaves its joins. generate()
 * keeps the outcome and the bytes together, and Generated cuts them into lines.
 */
#include "tests/ladder/LadderTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

Diagram::Diagram(int networks) : table_(std::make_unique<TTable>())
{
    // Only network 1 gets the first flag and only the later ones get the second.
    for (int n = 1; n <= networks; ++n)
        appendNetwork(*table_, n, n == 1, n > 1);
}

TCellRecord& Diagram::at(int row, int col) { return table_->row(row)->Colonne[size_t(col)]; }

Diagram& Diagram::comment(int network, const QString& text)
{
    // The comment is repeated in every cell of the header row, not just in one.
    for (TCellRecord& c : table_->row(headerRowOf(network))->Colonne)
        c.Texte = text;
    return *this;
}

Diagram& Diagram::contact(int row, int col, const QString& name, TContactType type, Tsource source)
{
    TCellRecord& c = at(row, col);
    c.CellType = TCellType::Contact;
    c.ContactNom = name;
    c.ContactType = type;
    c.sourceC = source;
    return *this;
}

Diagram& Diagram::coil(int row, const QString& name, TBobineType type, Tsource source)
{
    TCellRecord& c = at(row, 11);
    c.CellType = TCellType::Bobine;
    c.BobineNom = name;
    c.BobineType = type;
    c.sourceB = source;
    return *this;
}

Diagram& Diagram::links(int row, int fromCol, int toCol)
{
    // Both ends are included: 2 to 10 makes nine links, and a start beyond the end draws nothing.
    for (int col = fromCol; col <= toCol; ++col) {
        TCellRecord& c = at(row, col);
        c.CellType = TCellType::Lien;
        c.LienType = TLienType::SERIE;
    }
    return *this;
}

Diagram& Diagram::parallel(int row, int col)
{
    // A join is stored twice, downwards in the upper cell and upwards in the lower one, and the
    // two must agree. The row below must therefore exist.
    at(row, col).Lienparallelebas = true;
    at(row + 1, col).Lienparallelehaut = true;
    return *this;
}

Diagram& Diagram::block(int row, int col, const TBlocTypeRecord& b)
{
    // Timers and counters fill two rows of three cells, so one placed at (1, 2) reaches (2, 4) and
    // the wiring goes on in column 5.
    static const TElt places[2][3] = {{TElt::HL, TElt::HM, TElt::HR}, {TElt::LL, TElt::LM, TElt::LR}};
    for (int dr = 0; dr < 2; ++dr)
        for (int dc = 0; dc < 3; ++dc) {
            TCellRecord& c = at(row + dr, col + dc);
            c.CellType = TCellType::Bloc;
            c.BlocTypeRecord = b;
            // Every cell has the whole record and differs only in its position tag, which must be
            // set after the copy or it would be overwritten.
            c.BlocTypeRecord.setElt(places[dr][dc]);
        }
    return *this;
}

Diagram& Diagram::timer(int row, int col, const QString& name, int32_t value, const QString& unit, const QString& var)
{
    // Value and unit are stored even when a variable is named; the choice between them is left to
    // the generator.
    TBlocTypeRecord b;
    b.BlocType = TBlocType::TIMER;
    b.TimerName = name;
    b.TimerValue = value;
    b.TimerUnit = unit;
    b.TimerVar = var;
    return block(row, col, b);
}

Diagram& Diagram::counter(int row, int col, const QString& name, int32_t value, TCount direction, const QString& var)
{
    TBlocTypeRecord b;
    b.BlocType = TBlocType::COUNTER;
    b.CounterName = name;
    b.CountValue = value;
    b.TypeCount = direction;
    b.CounterVar = var;
    return block(row, col, b);
}

Diagram& Diagram::condition(int row, int col, const QString& text)
{
    TCellRecord& c = at(row, col);
    c.CellType = TCellType::Extra;
    c.ExtraType = TExtraType::Condition;
    c.TextExtra = text;
    return *this;
}

Diagram& Diagram::action(int row, const QString& text)
{
    TCellRecord& c = at(row, 11);
    c.CellType = TCellType::Extra;
    c.ExtraType = TExtraType::Actionneur;
    c.TextExtra = text;
    return *this;
}

const TSystemBitNames& testSystemBits()
{
    // Each inner list holds the names of one bit, so a contact may use either language.
    static const TSystemBitNames names{{QStringList{"InitBit", "BitInit"}, QStringList{"Clock500ms", "Horloge500ms"},
                                        QStringList{"Clock1s", "Horloge1s"}}};
    return names;
}

QStringList Generated::lines() const
{
    QStringList out = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    // A text ending in CR LF splits with an empty last item. Only that one goes, so blank lines
    // before it stay; an empty text gives an empty list.
    if (!out.isEmpty() && out.back().isEmpty())
        out.pop_back();
    return out;
}

QStringList Generated::equations() const
{
    const QStringList all = lines();
    // Must match the banner's whole line, spaces included; without it the result is empty.
    const int start = all.indexOf(QLatin1Char('\'') + QString(22, QLatin1Char(' ')) + "LOGICAL EQUATIONS");
    if (start < 0)
        return {};
    int end = all.indexOf(QLatin1Char('\'') + QString(24, QLatin1Char(' ')) + "WRITE OUTPUT...");
    end = end < 0 ? int(all.size()) : end - 1;
    return all.mid(start + 2, end - start - 2);
}

Generated generate(Diagram& d)
{
    Generated g;
    g.result = TGeneCode::generate(d.table(), d.locals, testSystemBits(), &g.bytes, &g.textStarted);
    return g;
}

bool WaitUntil(const std::function<bool()>& pred, int milliseconds)
{
    return waitUntil(pred, std::chrono::milliseconds(milliseconds));
}

TCardList sealInRack()
{
    // The names must equal those in the seal-in drawing, where Start and Stop are inputs and Motor
    // is an output.
    TCardList rack;
    rack.List[0].Model = TModel::KXCCard;
    rack.List[0].Name = "INS";
    rack.List[0].KXC.InputName[0] = "Start";
    rack.List[0].KXC.InputName[1] = "Stop";
    rack.List[1].Model = TModel::KXFCard;
    rack.List[1].Name = "OUTS";
    rack.List[1].KXF.OutputName[0] = "Motor";
    return rack;
}
