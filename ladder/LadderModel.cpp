#include "ladder/LadderModel.h"
#include "model/codec/ByteIO.h"
#include "model/codec/PString.h"
#include "model/services/Language.h"

namespace {

// ---------------------------------------------------------------- byte access
// Little-endian fields at fixed offsets of one cell image.
uint32_t getU32(const char* p)
{
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void putU32(char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

// A text writes its length byte and its characters only: the bytes after them
// keep what was there, as they do in the system's own records.
void putText(char* p, const QString& text)
{
    const QByteArray field = encodePStringCut(text, 255);
    const int used = 1 + uint8_t(field[0]);
    std::copy(field.constData(), field.constData() + used, p);
}

QString getText(const char* p) { return decodePString(p, 255); }

// Reads one enumeration byte at `offset`; false (naming it) when above `last`.
template <class E>
bool getEnum(const char* image, int offset, uint8_t last, E& value, const char* field, QString* why)
{
    const uint8_t raw = uint8_t(image[offset]);
    if (raw > last) {
        if (why)
            *why = ladderReason(180, "%1 is %2 at byte %3 of the cell").arg(QLatin1String(field)).arg(raw).arg(offset);
        return false;
    }
    value = E(raw);
    return true;
}

bool getBoolean(const char* image, int offset, bool& value, const char* field, QString* why)
{
    uint8_t raw = 0;
    if (!getEnum(image, offset, 1, raw, field, why))
        return false;
    value = raw != 0;
    return true;
}

// ---------------------------------------------------------------- variants
void writeVariant(const TCellRecord& c, char* image)
{
    using namespace cell;
    switch (c.CellType) {
    case TCellType::Aucun:
        break;
    case TCellType::Contact:
        putText(image + kNom, c.ContactNom);
        image[kKind] = char(c.ContactType);
        image[kSource] = char(c.sourceC);
        break;
    case TCellType::Bobine:
        putText(image + kNom, c.BobineNom);
        image[kKind] = char(c.BobineType);
        image[kSource] = char(c.sourceB);
        break;
    case TCellType::Lien:
        image[kLienType] = char(c.LienType);
        break;
    case TCellType::Bloc: {
        const TBlocTypeRecord& b = c.BlocTypeRecord;
        char* bloc = image + kBloc;
        bloc[kBlocType] = char(b.BlocType);
        if (b.BlocType == TBlocType::TIMER) {
            putText(bloc + kBlocName, b.TimerName);
            bloc[kBlocElt] = char(b.EltTimer);
            putU32(bloc + kBlocValue, uint32_t(b.TimerValue));
            putText(bloc + kTimerUnit, b.TimerUnit);
            putText(bloc + kTimerVar, b.TimerVar);
        } else {
            putText(bloc + kBlocName, b.CounterName);
            bloc[kBlocElt] = char(b.EltCounter);
            putU32(bloc + kBlocValue, uint32_t(b.CountValue));
            bloc[kTypeCount] = char(b.TypeCount);
            putText(bloc + kCounterVar, b.CounterVar);
        }
        break;
    }
    case TCellType::Commentaire:
        putText(image + kTexte, c.Texte);
        putU32(image + kNumeroReseau, uint32_t(c.NumeroReseau));
        image[kCaseReseau] = char(c.CaseReseau);
        break;
    case TCellType::Extra:
        image[kExtraType] = char(c.ExtraType);
        putText(image + kTextExtra, c.TextExtra);
        break;
    }
}

bool readBloc(const char* image, TBlocTypeRecord& b, QString* why)
{
    using namespace cell;
    const char* bloc = image + kBloc;
    if (!getEnum(image, kBloc + kBlocType, kLastBlocType, b.BlocType, "BlocType", why))
        return false;
    if (b.BlocType == TBlocType::TIMER) {
        b.TimerName = getText(bloc + kBlocName);
        b.TimerValue = int32_t(getU32(bloc + kBlocValue));
        b.TimerUnit = getText(bloc + kTimerUnit);
        b.TimerVar = getText(bloc + kTimerVar);
        return getEnum(image, kBloc + kBlocElt, kLastElt, b.EltTimer, "EltTimer", why);
    }
    b.CounterName = getText(bloc + kBlocName);
    b.CountValue = int32_t(getU32(bloc + kBlocValue));
    b.CounterVar = getText(bloc + kCounterVar);
    return getEnum(image, kBloc + kBlocElt, kLastElt, b.EltCounter, "EltCounter", why) &&
           getEnum(image, kBloc + kTypeCount, kLastCount, b.TypeCount, "TypeCount", why);
}

bool readVariant(const char* image, TCellRecord& c, QString* why)
{
    using namespace cell;
    switch (c.CellType) {
    case TCellType::Aucun:
        return true;
    case TCellType::Contact:
        c.ContactNom = getText(image + kNom);
        return getEnum(image, kKind, kLastContactType, c.ContactType, "ContactType", why) &&
               getEnum(image, kSource, kLastSource, c.sourceC, "sourceC", why);
    case TCellType::Bobine:
        c.BobineNom = getText(image + kNom);
        return getEnum(image, kKind, kLastBobineType, c.BobineType, "BobineType", why) &&
               getEnum(image, kSource, kLastSource, c.sourceB, "sourceB", why);
    case TCellType::Lien:
        return getEnum(image, kLienType, kLastLienType, c.LienType, "LienType", why);
    case TCellType::Bloc:
        return readBloc(image, c.BlocTypeRecord, why);
    case TCellType::Commentaire:
        c.Texte = getText(image + kTexte);
        c.NumeroReseau = int32_t(getU32(image + kNumeroReseau));
        return getEnum(image, kCaseReseau, kLastReseau, c.CaseReseau, "CaseReseau", why);
    case TCellType::Extra:
        c.TextExtra = getText(image + kTextExtra);
        return getEnum(image, kExtraType, kLastExtraType, c.ExtraType, "ExtraType", why);
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------- TCellRecord
QByteArray TCellRecord::toBytes() const
{
    using namespace cell;
    QByteArray image(kSize, '\0');
    char* p = image.data();
    std::copy(Reserved.begin(), Reserved.end(), p + kReserved);
    p[kLienparallelehaut] = Lienparallelehaut ? 1 : 0;
    p[kLienparallelebas] = Lienparallelebas ? 1 : 0;
    putU32(p + kCellBrush, CellBrush);
    putU32(p + kCellPen, CellPen);
    p[kCellType] = char(CellType);
    std::copy(Spare.begin(), Spare.end(), p + kVariant);
    writeVariant(*this, p);
    return image;
}

void TCellRecord::write(ByteWriter& out) const { out.bytes(toBytes()); }

std::optional<TCellRecord> TCellRecord::fromBytes(const char* image, QString* why)
{
    using namespace cell;
    TCellRecord c;
    std::copy(image + kReserved, image + kReserved + kReservedSize, c.Reserved.begin());
    std::copy(image + kVariant, image + kVariant + kVariantSize, c.Spare.begin());
    c.CellBrush = getU32(image + kCellBrush);
    c.CellPen = getU32(image + kCellPen);
    if (!getBoolean(image, kLienparallelehaut, c.Lienparallelehaut, "Lienparallelehaut", why) ||
        !getBoolean(image, kLienparallelebas, c.Lienparallelebas, "Lienparallelebas", why) ||
        !getEnum(image, kCellType, kLastCellType, c.CellType, "CellType", why) || !readVariant(image, c, why))
        return std::nullopt;
    return c;
}

TCellRecord freshCell() { return TCellRecord{}; }

TCellRecord headerCell(int32_t network, int column, bool current, const QString& comment)
{
    TCellRecord c;
    c.CellType = TCellType::Commentaire;
    c.CellBrush = current ? kCurrentHeaderBrush : kHeaderBrush;
    c.CellPen = current ? kCurrentHeaderPen : kHeaderPen;
    c.NumeroReseau = network;
    c.Texte = comment;
    c.CaseReseau = column == 1 ? TReseau::Debut : TReseau::Fin;
    return c;
}

// ---------------------------------------------------------------- TLigne
TLigne::TLigne() { Colonne.fill(freshCell()); }

QByteArray TLigne::toBytes() const
{
    QByteArray bytes;
    bytes.reserve(kRowSize);
    for (const TCellRecord& c : Colonne)
        bytes += c.toBytes();
    return bytes;
}

// ---------------------------------------------------------------- TTable
TTable::~TTable() { Clear(); }

void TTable::Clear()
{
    while (FirstRow) {
        TLigne* next = FirstRow->LigneSuivante;
        delete FirstRow;
        FirstRow = next;
    }
    CurrentRow = nullptr;
}

void TTable::CreateRow()
{
    auto* fresh = new TLigne;
    TLigne* last = lastRow();
    if (last) {
        last->LigneSuivante = fresh;
        fresh->LignePrecedente = last;
    } else {
        FirstRow = fresh;
    }
    CurrentRow = fresh;
}

bool TTable::InsertRow()
{
    if (!CurrentRow)
        return false;
    auto* fresh = new TLigne;
    fresh->LigneSuivante = CurrentRow;
    fresh->LignePrecedente = CurrentRow->LignePrecedente;
    if (CurrentRow->LignePrecedente)
        CurrentRow->LignePrecedente->LigneSuivante = fresh;
    else
        FirstRow = fresh;
    CurrentRow->LignePrecedente = fresh;
    return true;
}

bool TTable::DeleteRow()
{
    if (!CurrentRow)
        return false;
    TLigne* gone = CurrentRow;
    if (gone->LignePrecedente)
        gone->LignePrecedente->LigneSuivante = gone->LigneSuivante;
    else
        FirstRow = gone->LigneSuivante;
    if (gone->LigneSuivante)
        gone->LigneSuivante->LignePrecedente = gone->LignePrecedente;
    CurrentRow = gone->LignePrecedente ? gone->LignePrecedente : gone->LigneSuivante;
    delete gone;
    return true;
}

bool TTable::NextRow()
{
    if (!CurrentRow || !CurrentRow->LigneSuivante)
        return false;
    CurrentRow = CurrentRow->LigneSuivante;
    return true;
}

bool TTable::LastRow()
{
    if (!CurrentRow || !CurrentRow->LignePrecedente)
        return false;
    CurrentRow = CurrentRow->LignePrecedente;
    return true;
}

bool TTable::WriteEltofRow(int col, const TCellRecord& cellValue)
{
    if (!CurrentRow || !validColumn(col))
        return false;
    CurrentRow->Colonne[col] = cellValue;
    return true;
}

bool TTable::ReadEltofRow(int col, TCellRecord& cellValue) const
{
    if (!CurrentRow || !validColumn(col))
        return false;
    cellValue = CurrentRow->Colonne[col];
    return true;
}

bool TTable::RechercheLigne(int n)
{
    TLigne* r = row(n);
    if (!r)
        return false;
    CurrentRow = r;
    return true;
}

int32_t TTable::NbReseau() const
{
    for (const TLigne* r = lastRow(); r; r = r->LignePrecedente)
        if (r->isHeader())
            return r->Colonne[1].NumeroReseau;
    return 0;
}

int TTable::rowCount() const
{
    int n = 0;
    for (const TLigne* r = FirstRow; r; r = r->LigneSuivante)
        ++n;
    return n;
}

TLigne* TTable::row(int index) const
{
    if (index < 0)
        return nullptr;
    TLigne* r = FirstRow;
    while (r && index-- > 0)
        r = r->LigneSuivante;
    return r;
}

TLigne* TTable::lastRow() const
{
    TLigne* r = FirstRow;
    while (r && r->LigneSuivante)
        r = r->LigneSuivante;
    return r;
}

const TCellRecord* TTable::cellAt(int rowIndex, int col) const
{
    const TLigne* r = validColumn(col) ? row(rowIndex) : nullptr;
    return r ? &r->Colonne[col] : nullptr;
}

int TTable::indexOf(const TLigne* wanted) const
{
    int i = 0;
    for (const TLigne* r = FirstRow; r; r = r->LigneSuivante, ++i)
        if (r == wanted)
            return i;
    return -1;
}

// ---------------------------------------------------------------- networks
void appendNetwork(TTable& table, int32_t n, bool current, bool withRailHeader)
{
    table.CreateRow();
    for (int col = withRailHeader ? 0 : 1; col < kColumns; ++col)
        table.CurrentRow->Colonne[col] = headerCell(n, col, current);
    for (int i = 1; i < kRowsPerNetwork; ++i)
        table.CreateRow();
}

TLigne* findHeader(const TTable& table, int32_t n)
{
    for (TLigne* r = table.FirstRow; r; r = r->LigneSuivante)
        if (r->isHeader() && r->Colonne[1].NumeroReseau == n)
            return r;
    return nullptr;
}

namespace {
void paintHeader(TLigne* header, uint32_t brush, uint32_t pen)
{
    if (!header)
        return;
    for (TCellRecord& c : header->Colonne) {
        c.CellBrush = brush;
        c.CellPen = pen;
    }
}
} // namespace

void MiseAJourReseauCourant(TTable& table, int32_t previous, int32_t current)
{
    paintHeader(findHeader(table, previous), kHeaderBrush, kHeaderPen);
    paintHeader(findHeader(table, current), kCurrentHeaderBrush, kCurrentHeaderPen);
}

int32_t storedCurrentNetwork(const TTable& table)
{
    int32_t current = 0;
    for (const TLigne* r = table.FirstRow; r && r->LigneSuivante; r = r->LigneSuivante)
        if (r->isHeader() && r->Colonne[1].CellBrush == kCurrentHeaderBrush)
            current = r->Colonne[1].NumeroReseau;
    return current;
}

void clearStoredSelection(TTable& table)
{
    for (TLigne* r = table.FirstRow; r; r = r->LigneSuivante)
        for (int col = 1; col < kColumns; ++col) {
            TCellRecord& c = r->Colonne[col];
            if (c.isSelected()) {
                c.CellBrush = kOrdinaryBrush;
                c.CellPen = kOrdinaryPen;
            }
        }
}

QString ladderReason(uint16_t number, const char* english)
{
    const QString text = ReadString(number);
    return text.isEmpty() ? QString::fromLatin1(english) : text;
}

QString checkNetworks(const TTable& table)
{
    const int rows = table.rowCount();
    if (rows == 0)
        return ladderReason(186, "the diagram has no network");
    if (rows % kRowsPerNetwork != 0)
        return ladderReason(187, "%1 rows do not make whole networks of %2").arg(rows).arg(kRowsPerNetwork);
    if (rows / kRowsPerNetwork > kMaxNetworks)
        return ladderReason(188, "%1 networks, more than %2").arg(rows / kRowsPerNetwork).arg(kMaxNetworks);
    int index = 0;
    for (const TLigne* r = table.FirstRow; r; r = r->LigneSuivante, ++index) {
        const bool header = index % kRowsPerNetwork == 0;
        if (r->isHeader() != header)
            return header ? ladderReason(189, "row %1 should be a network header").arg(index)
                          : ladderReason(190, "row %1 is a header inside a network").arg(index);
        if (header && r->Colonne[1].NumeroReseau != networkOfRow(index))
            return ladderReason(191, "the header at row %1 is numbered %2").arg(index).arg(r->Colonne[1].NumeroReseau);
    }
    return {};
}

// ---------------------------------------------------------------- local names
QStringList defaultLocalNames(const QString& prefix)
{
    QStringList names;
    for (int i = 0; i < kLocalNames; ++i)
        names << prefix + QString::number(i);
    return names;
}

// ---------------------------------------------------------------- library state
TLadderState& LadderState()
{
    static TLadderState state;
    return state;
}
