// A number typed into a card dialog's field is stored as typed, or refused
// and named: Enter on a refused number says why in a box (the text as typed,
// the field's name, what the field takes), and the paths that then refuse
// while the field stays under edit (a tab, the dialog's close, the project's
// hand-back before a save) say the same reason instead of advising Enter.
#include "tests/cards/CardsTestSupport.h"

#include "cards/CardFrame.h"
#include "model/services/Language.h"
#include "platform/Beep.h"

#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

using namespace cards;

namespace {

// The refusal's text as the user reads it (French, language 0).
QString Refused(const char* typed, const char* field, const char* takes)
{
    return QStringLiteral("« %1 » n'est pas pris : le champ « %2 » prend %3.")
        .arg(QString::fromUtf8(typed), QString::fromUtf8(field), QString::fromUtf8(takes));
}

struct TTypedCase {
    TModel model;
    const char* field;
    const char* typed;
    const char* name;    // the field as the refusal names it; nullptr: the value is taken
    const char* takes;   // what the refusal says the field takes
    double stored;       // what the record holds after a number is taken
    double (*record)(const TCard&);
};

class RefusedValuesTest : public CardsTest {
protected:
    struct TTyped {
        TCardFrame* dialog;
        QLineEdit* edit;
        double before;   // the case's record value before the typing
    };
    // The case's card placed in slot 0 with the project file, its dialog
    // opened on the field's page and the case's text typed there, not yet
    // entered.
    TTyped OpenAndType(const TTypedCase& c)
    {
        Place(0, c.model);
        MakeProjectFile();
        TCardFrame* d = Open(0);
        auto* edit = Control<QLineEdit>(0, QString::fromLatin1(c.field));
        ShowPageOf(edit);
        const double before = c.record(list.List[0]);
        Type(edit, QString::fromLatin1(c.typed));
        return {d, edit, before};
    }
};

double KXCFilter(const TCard& c) { return c.KXC.Filter; }
double KXDFilter(const TCard& c) { return c.KXD.Filter; }
double KXEFilter(const TCard& c) { return c.KXE.Filter; }
double KXBSinus(const TCard& c) { return c.KXB.SinusValue; }
double KXBSpeed(const TCard& c) { return c.KXB.DefaultVelocity; }
double KXBIntegral(const TCard& c) { return c.KXB.Integral; }
double KXBProportional(const TCard& c) { return c.KXB.Proportionnal; }
double KXBMinimum(const TCard& c) { return c.KXB.MinimalThrust; }
double KXAResolution(const TCard& c) { return c.KXA.EncoderResolution; }
double KXKBits(const TCard& c) { return c.KXK.EncoderBits; }
double KXKResolution(const TCard& c) { return c.KXK.EncoderResolution; }
double KXKPerRevolution(const TCard& c) { return c.KXK.UnitPerRevolution; }
double KXLResolution(const TCard& c) { return c.KXL.EncoderResolution; }
double KXLPerRevolution(const TCard& c) { return c.KXL.UnitPerRevolution; }
double NoRecord(const TCard&) { return 0; }   // an output written live only

} // namespace

// Card kind x field x typed text: Enter stores what was typed (blanks around
// a number are no part of it), or keeps the field under edit, stores nothing
// and says in one box the text, the field's name and what it takes.
TEST_F(RefusedValuesTest, EnterStoresATypedNumberOrSaysWhyItIsRefused)
{
    const char* whole255 = "un nombre entier de 0 à 255";
    const TTypedCase cases[] = {
        {TModel::KXCCard, "FilterEdit", "300", "Filtre", whole255, 0, KXCFilter},
        {TModel::KXCCard, "FilterEdit", "12 ", nullptr, nullptr, 12, KXCFilter},
        {TModel::KXDCard, "FilterEdit", "256", "Filtre", whole255, 0, KXDFilter},
        {TModel::KXDCard, "FilterEdit", "-1", "Filtre", whole255, 0, KXDFilter},
        {TModel::KXDCard, "FilterEdit", "IH", "Filtre", whole255, 0, KXDFilter},
        {TModel::KXDCard, "FilterEdit", "12.5", "Filtre", whole255, 0, KXDFilter},
        {TModel::KXDCard, "FilterEdit", "12 ", nullptr, nullptr, 12, KXDFilter},
        {TModel::KXDCard, "FilterEdit", "\t255 ", nullptr, nullptr, 255, KXDFilter},
        {TModel::KXECard, "FilterEdit", "2e2", "Filtre", whole255, 0, KXEFilter},
        {TModel::KXBCard, "SinvalEdit", "11", "Valeur", "un nombre de 0 à 10", 0, KXBSinus},
        {TModel::KXBCard, "SinvalEdit", " 2.5 ", nullptr, nullptr, 2.5, KXBSinus},
        {TModel::KXBCard, "DefaultSpeedEdit", "0", "Vitesse par défaut", "un nombre supérieur à 0", 0, KXBSpeed},
        {TModel::KXBCard, "IntegralEdit", "12.5", "Gains - Intégrale", "un nombre entier de 0 à 65535", 0, KXBIntegral},
        {TModel::KXBCard, "ProportionnalEdit", "0", "Gains - Proportionnel",
         "un nombre entier supérieur à 0 et d'au plus 65535", 0, KXBProportional},
        {TModel::KXBCard, "MinLimitEdit", "bas", "Butées softs - Mini", "un nombre", 0, KXBMinimum},
        {TModel::KXACard, "EncoderResolutionEdit", "65536", "Codeur - Résolution",
         "un nombre entier supérieur à 0 et d'au plus 65535", 0, KXAResolution},
        {TModel::KXKCard, "NbBitEdit", "26", "Interface SSI - Nombre de bits", "un nombre entier de 1 à 25", 0,
         KXKBits},
        {TModel::KXKCard, "NbBitEdit", "13 ", nullptr, nullptr, 13, KXKBits},
        {TModel::KXKCard, "EncoderResolutionEdit", "0", "Echelle - points", "un nombre entier de 1 à 65535", 0,
         KXKResolution},
        {TModel::KXKCard, "StepPerRotationEdit", "0", "Echelle - pour mm", "un nombre supérieur à 0", 0,
         KXKPerRevolution},
        {TModel::KXLCard, "EncoderResolutionEdit", "0", "Echelle - points", "un nombre entier de 1 à 65535", 0,
         KXLResolution},
        {TModel::KXLCard, "StepPerRotationEdit", "0", "Echelle - pour mm", "un nombre supérieur à 0", 0,
         KXLPerRevolution},
        {TModel::KXJCard, "Value1Edit", "12", "Sortie 1", "un nombre de 0 à 10", 0, NoRecord},
    };
    for (const TTypedCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " typed \"" + c.typed + "\" on model " + std::to_string(int(c.model)));
        Place(0, c.model);
        TCard& card = list.List[0];
        TCardFrame* d = Open(0);
        auto* edit = Control<QLineEdit>(0, QString::fromLatin1(c.field));
        ASSERT_NE(edit, nullptr);
        ShowPageOf(edit);
        const double before = c.record(card);
        Type(edit, QString::fromLatin1(c.typed));
        messages.clear();
        Key(edit, Qt::Key_Return);
        if (c.name) {
            EXPECT_TRUE(d->Busy());
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed));
            EXPECT_EQ(c.record(card), before);
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.shown()[0].text, Refused(c.typed, c.name, c.takes));
            EXPECT_EQ(FocusName(), QString::fromLatin1(c.field));
            Key(edit, Qt::Key_Escape);
            EXPECT_FALSE(d->Busy());
        } else {
            EXPECT_FALSE(d->Busy());
            EXPECT_TRUE(messages.shown().empty());
            EXPECT_EQ(c.record(card), c.stored);
        }
        library.Delete(0);
        Settle();
    }
}

// A number written right that the card's real cannot hold is refused with
// the real's range, since the field's own bounds may not say why (2e38 is
// above 0); a whole field says its range as before.
TEST_F(RefusedValuesTest, ANumberPastWhatARealHoldsIsSaidSo)
{
    const QString past = QStringLiteral("« %1 » n'est pas pris : un réel va de 2.94e-39 à 1.7e38 en valeur absolue, ou "
                                        "vaut 0 ; le champ « %2 » prend %3.");
    const struct {
        const char* field;
        const char* typed;
        const char* name;
        const char* takes;
        bool pastTheReal;
    } cases[] = {
        {"DefaultSpeedEdit", "2e38", "Vitesse par défaut", "un nombre supérieur à 0", true},
        {"DefaultSpeedEdit", "1e-39", "Vitesse par défaut", "un nombre supérieur à 0", true},
        {"DefaultSpeedEdit", " 1e400 ", "Vitesse par défaut", "un nombre supérieur à 0", true},
        {"MinLimitEdit", "-2e38", "Butées softs - Mini", "un nombre", true},
        {"DefaultSpeedEdit", "-1", "Vitesse par défaut", "un nombre supérieur à 0", false},
        {"IntegralEdit", "1e400", "Gains - Intégrale", "un nombre entier de 0 à 65535", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " typed \"" + c.typed + "\"");
        Place(0, TModel::KXBCard);
        const TCard before = list.List[0];
        TCardFrame* d = Open(0);
        auto* edit = Control<QLineEdit>(0, QString::fromLatin1(c.field));
        ShowPageOf(edit);
        Type(edit, QString::fromLatin1(c.typed));
        messages.clear();
        Key(edit, Qt::Key_Return);
        EXPECT_TRUE(d->Busy());
        ASSERT_EQ(messages.shown().size(), 1u);
        const QString expected = c.pastTheReal ? past.arg(QString::fromLatin1(c.typed), QString::fromUtf8(c.name),
                                                          QString::fromUtf8(c.takes))
                                               : Refused(c.typed, c.name, c.takes);
        EXPECT_EQ(messages.shown()[0].text, expected);
        EXPECT_EQ(cardBytes(list.List[0]).toHex(), cardBytes(before).toHex());
        Key(edit, Qt::Key_Escape);
        library.Delete(0);
        Settle();
    }
}

// A number refused at Enter stays under edit: a click on another tab, the
// dialog's close and the project's hand-back (before a save) are refused,
// each saying the refusal Enter said, never advising Enter; Escape then
// frees the dialog, and the record never holds the refused number.
TEST_F(RefusedValuesTest, WhileARefusedNumberIsUnderEditTheTabsTheCloseAndTheSaveSayTheSameReason)
{
    const TTypedCase cases[] = {
        {TModel::KXDCard, "FilterEdit", "300", "Filtre", "un nombre entier de 0 à 255", 0, KXDFilter},
        {TModel::KXBCard, "SinvalEdit", "11", "Valeur", "un nombre de 0 à 10", 0, KXBSinus},
        {TModel::KXKCard, "NbBitEdit", "0", "Interface SSI - Nombre de bits", "un nombre entier de 1 à 25", 0, KXKBits},
    };
    for (const TTypedCase& c : cases) {
        SCOPED_TRACE(c.field);
        const auto [d, edit, before] = OpenAndType(c);
        Key(edit, Qt::Key_Return);
        const QString refusal = Refused(c.typed, c.name, c.takes);
        ASSERT_EQ(messages.shown().size(), 1u);
        ASSERT_EQ(messages.shown()[0].text, refusal);

        auto* pages = d->findChild<QTabWidget*>(QStringLiteral("TabbedNotebook"));
        ASSERT_NE(pages, nullptr);
        const int page = pages->currentIndex();
        const int other = page == 0 ? 1 : 0;
        messages.clear();
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(other).center());
        EXPECT_EQ(pages->currentIndex(), page);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, refusal);

        // The axis unit: one box for one click, none for the wheel.
        if (auto* unit = d->findChild<QComboBox*>(QStringLiteral("AxisUnitComboBox"))) {
            const int item = unit->currentIndex();
            messages.clear();
            QTest::mouseClick(unit, Qt::LeftButton);
            ASSERT_EQ(messages.shown().size(), 1u) << "a click on the unit";
            EXPECT_EQ(messages.shown()[0].text, refusal);
            messages.clear();
            QWheelEvent wheel(QPointF(5, 5), unit->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(unit, &wheel);
            EXPECT_TRUE(messages.shown().empty()) << "the wheel only beeps";
            EXPECT_EQ(unit->currentIndex(), item);
            EXPECT_EQ(QApplication::focusWidget(), edit);
        }

        messages.clear();
        d->close();
        Settle();
        EXPECT_EQ(library.Dialog(0), d);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, refusal);

        messages.clear();
        EXPECT_FALSE(d->HandBack());
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, refusal);
        EXPECT_EQ(c.record(list.List[0]), before);

        Key(edit, Qt::Key_Escape);
        messages.clear();
        EXPECT_TRUE(d->HandBack());
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(c.record(list.List[0]), before);
        library.Delete(0);
        Settle();
    }
}

// A number the field takes, typed and not yet taken with Enter: a click on
// another tab, Ctrl+Tab, the dialog's close and the project's hand-back each
// keep the field under edit and say in one box the field and the text, and
// ask to take it (Enter) or drop it (Escape); none of them takes it.
TEST_F(RefusedValuesTest, ANumberTypedAndNotYetTakenIsNamedByEveryActionItHolds)
{
    const TTypedCase cases[] = {
        {TModel::KXDCard, "FilterEdit", "12", "Filtre", nullptr, 0, KXDFilter},
        {TModel::KXBCard, "SinvalEdit", "5", "Valeur", nullptr, 0, KXBSinus},
        {TModel::KXKCard, "NbBitEdit", "17", "Interface SSI - Nombre de bits", nullptr, 0, KXKBits},
    };
    for (const TTypedCase& c : cases) {
        SCOPED_TRACE(c.field);
        const auto [d, edit, before] = OpenAndType(c);
        const QString typed = QStringLiteral("Le champ « %1 » a une valeur en cours de saisie (« %2 ») : validez-la "
                                             "(Entrée) ou annulez-la (Echap).")
                                  .arg(QString::fromUtf8(c.name), QString::fromLatin1(c.typed));
        auto* pages = d->findChild<QTabWidget*>(QStringLiteral("TabbedNotebook"));
        ASSERT_NE(pages, nullptr);
        const int page = pages->currentIndex();
        const int other = page == 0 ? 1 : 0;
        const auto expectNamed = [&](const char* action) {
            EXPECT_EQ(pages->currentIndex(), page) << action;
            ASSERT_EQ(messages.shown().size(), 1u) << action;
            EXPECT_EQ(messages.shown()[0].text, typed) << action;
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed)) << action;
            EXPECT_EQ(c.record(list.List[0]), before) << action;
            EXPECT_TRUE(d->Busy()) << action;
            messages.clear();
        };
        messages.clear();
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(other).center());
        expectNamed("a tab");
        QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
        expectNamed("Ctrl+Tab");
        // The axis unit, on the dialogs that have one: its item stays.
        if (auto* unit = d->findChild<QComboBox*>(QStringLiteral("AxisUnitComboBox"))) {
            const int item = unit->currentIndex();
            QTest::mouseClick(unit, Qt::LeftButton);
            expectNamed("a click on the unit");
            QTest::keyClick(unit, Qt::Key_Down);
            expectNamed("a key on the unit");
            QWheelEvent wheel(QPointF(5, 5), unit->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(unit, &wheel);
            EXPECT_TRUE(messages.shown().empty()) << "the wheel only beeps";
            EXPECT_EQ(unit->currentIndex(), item);
        } else {
            EXPECT_NE(c.model, TModel::KXBCard) << "the servo has its axis unit";
        }
        d->close();
        Settle();
        ASSERT_EQ(library.Dialog(0), d);
        expectNamed("the close");
        EXPECT_FALSE(d->HandBack());
        expectNamed("the hand-back");

        Key(edit, Qt::Key_Return);
        EXPECT_FALSE(d->Busy());
        EXPECT_EQ(c.record(list.List[0]), QString::fromLatin1(c.typed).toDouble());
        library.Delete(0);
        Settle();
    }
}

// A servo record whose settings are zeroed (a damaged or hand-made card
// file): the dialog opens on the first field holding a value it refuses.
// Enter on it, a click on another tab and the close each say in one box the
// field, what it holds and what it takes; a number it takes, typed there, is
// taken and the next field of the page that refuses is the one named; typed
// and not yet taken, the hand-back names the field and the text.
TEST_F(RefusedValuesTest, ARefusedValueTheRecordHoldsIsNamedByEveryActionItRefuses)
{
    const auto open = [&] {
        Place(0, TModel::KXBCard);
        TKXB& r = list.List[0].KXB;
        r.MaximalFollowingError = 0;
        r.MinimalPositionError = 0;
        r.Proportionnal = 0;
        list.Modified = false;
        MakeProjectFile();
        return Open(0);
    };
    const QString follow =
        QStringLiteral("Le champ « Contrôle - Erreur poursuite maxi » contient 0 : il prend un nombre supérieur à 0.");
    const QString position =
        QStringLiteral("Le champ « Contrôle - Erreur de position mini » contient 0 : il prend un nombre supérieur à 0.");

    TCardFrame* d = open();
    auto* followEdit = Control<QLineEdit>(0, QStringLiteral("MaxFollowErrorEdit"));
    auto* positionEdit = Control<QLineEdit>(0, QStringLiteral("MinPositionErrorEdit"));
    ASSERT_EQ(QApplication::focusWidget(), followEdit);
    ASSERT_TRUE(d->Busy());

    messages.clear();
    Key(followEdit, Qt::Key_Return);
    ASSERT_EQ(messages.shown().size(), 1u) << "Enter";
    EXPECT_EQ(messages.shown()[0].text, follow);
    EXPECT_EQ(QApplication::focusWidget(), followEdit);

    auto* pages = d->findChild<QTabWidget*>(QStringLiteral("TabbedNotebook"));
    ASSERT_NE(pages, nullptr);
    const int page = pages->currentIndex();
    messages.clear();
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page == 0 ? 1 : 0).center());
    EXPECT_EQ(pages->currentIndex(), page);
    ASSERT_EQ(messages.shown().size(), 1u) << "a tab";
    EXPECT_EQ(messages.shown()[0].text, follow);

    messages.clear();
    QTest::keyClick(followEdit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), page);
    ASSERT_EQ(messages.shown().size(), 1u) << "Ctrl+Tab";
    EXPECT_EQ(messages.shown()[0].text, follow);

    messages.clear();
    d->close();
    Settle();
    ASSERT_EQ(library.Dialog(0), d) << "the first close names the values";
    ASSERT_EQ(messages.shown().size(), 1u) << "the close";
    EXPECT_TRUE(messages.shown()[0].text.contains(follow)) << messages.shown()[0].text.toStdString();
    d->close();
    Settle();
    EXPECT_EQ(library.Dialog(0), nullptr) << "the second close leaves them as they are";
    EXPECT_FALSE(list.Modified);

    d = open();
    followEdit = Control<QLineEdit>(0, QStringLiteral("MaxFollowErrorEdit"));
    positionEdit = Control<QLineEdit>(0, QStringLiteral("MinPositionErrorEdit"));
    ASSERT_EQ(QApplication::focusWidget(), followEdit);
    followEdit->selectAll();
    QTest::keyClicks(followEdit, QStringLiteral("5"));
    messages.clear();
    Key(followEdit, Qt::Key_Return);
    ASSERT_EQ(messages.shown().size(), 1u) << "Enter on a number the field takes";
    EXPECT_EQ(messages.shown()[0].text, position);
    EXPECT_EQ(QApplication::focusWidget(), positionEdit);
    EXPECT_EQ(followEdit->text(), QStringLiteral("5"));
    library.Delete(0);
    Settle();

    // A number the field takes, typed and not yet taken: the window's
    // activation, which lands on a refused value the record holds, leaves
    // it under edit; the hand-back asks to take or drop it, naming the field
    // and what was typed.
    d = open();
    followEdit = Control<QLineEdit>(0, QStringLiteral("MaxFollowErrorEdit"));
    ASSERT_EQ(QApplication::focusWidget(), followEdit);
    followEdit->selectAll();
    QTest::keyClicks(followEdit, QStringLiteral("5"));
    messages.clear();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(d, &activate);
    EXPECT_EQ(QApplication::focusWidget(), followEdit) << "the activation";
    EXPECT_TRUE(d->Busy());
    EXPECT_EQ(followEdit->text(), QStringLiteral("5"));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(d->HandBack());
    ASSERT_EQ(messages.shown().size(), 1u) << "the hand-back";
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Le champ « Contrôle - Erreur poursuite maxi » a une valeur en "
                                                       "cours de saisie (« 5 ») : validez-la (Entrée) ou annulez-la "
                                                       "(Echap)."));
    EXPECT_EQ(list.List[0].KXB.MaximalFollowingError, 0);
    library.Delete(0);
    Settle();
}
