#pragma once
// What the ladder tests share: diagrams built cell by cell the way the editor
// places elements, the system bit names of both languages, and the generated
// text split into lines.
#include "ladder/GeneCodePseudoBasic.h"
#include "ladder/LadderModel.h"
#include "model/project/CardList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>

// A diagram of n networks (network 1 current, as a new diagram has it).
// Rows are counted over the whole diagram: network k's element rows are
// 6(k - 1) + 1 to 6(k - 1) + 5.
class Diagram {
public:
    explicit Diagram(int networks = 1);

    TTable& table() { return *table_; }
    QStringList locals = defaultLocalNames(QStringLiteral("Bit"));

    Diagram& comment(int network, const QString& text);
    Diagram& contact(int row, int col, const QString& name, TContactType type = TContactType::NO,
                     Tsource source = Tsource::ENTREE);
    Diagram& coil(int row, const QString& name, TBobineType type = TBobineType::SORTIE_NORM,
                  Tsource source = Tsource::SORTIE);
    Diagram& links(int row, int fromCol, int toCol);                // Lien cells fromCol..toCol
    Diagram& parallel(int row, int col);                             // from row down to row + 1 at col's left edge
    Diagram& timer(int row, int col, const QString& name, int32_t value, const QString& unit,
                   const QString& var = {});
    Diagram& counter(int row, int col, const QString& name, int32_t value, TCount direction,
                     const QString& var = {});
    Diagram& condition(int row, int col, const QString& text);
    Diagram& action(int row, const QString& text);
    TCellRecord& at(int row, int col);

private:
    Diagram& block(int row, int col, const TBlocTypeRecord& b);
    std::unique_ptr<TTable> table_;
};

// The texts 59 to 61 in both languages of Str/KRDLAD.STR (French first).
const TSystemBitNames& testSystemBits();

struct Generated {
    TGeneResult result;
    bool textStarted = false;
    QByteArray bytes;
    QStringList lines() const;   // split at CR LF, without the last empty one
    // The lines between the LOGICAL EQUATIONS banner and the WRITE OUTPUT one
    // (or the end): the networks' part.
    QStringList equations() const;
};
Generated generate(Diagram& d);

// The rack the seal-in's names live in: inputs Start and Stop on the input
// card INS, the output Motor on the output card OUTS.
TCardList sealInRack();

// Runs the event loop until pred() holds or the time is up.
bool WaitUntil(const std::function<bool()>& pred, int milliseconds = 20000);
