// What the user types into an axis dialog is what the card record (and, in
// debug mode, the card) holds, or it is refused and named: a value refused by
// the check between the soft limits stays under edit until Escape puts it
// back, and no close stores it; a field retyped as the very text it shows is
// judged and stored by that text; live, every value a store takes reaches the
// simulator first with its own parameter (the higher limit before the lower
// when the lower rises above it), and a value whose write fails is put back,
// not stored, and named.
#include "tests/cards/LiveSupport.h"

#include "cards/CardFrame.h"
#include "model/codec/Real48.h"
#include "model/services/Language.h"
#include "platform/Beep.h"
#include "platform/NumberFormat.h"

#include <QCheckBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <type_traits>

using namespace cards;

namespace {

const TModel kAxes[] = {TModel::KXBCard, TModel::KXLCard, TModel::KXMCard, TModel::KXQCard};

// The controls of an axis model's naming (first series and SSI servo, or new
// series and stepper).
struct TAxisNames {
    // blocker: a field that must be above 0 on the page of the sinus value
    // and the speed (the default deceleration).
    const char *mini, *maxi, *limitBox, *sinval, *speed, *blocker;
};

TAxisNames NamesOf(TModel model)
{
    if (model == TModel::KXMCard || model == TModel::KXQCard)
        return {"NewServoEditMinLimit", "NewServoEditMaxLimit", "NewServoCheckBoxLimit", "NewServoEditSinval",
                "NewServoEditDefaultSpeed", "NewServoEditDefaultDec"};
    return {"MinLimitEdit", "MaxLimitEdit", "LimitCheckBox", "SinvalEdit", "DefaultSpeedEdit", "DefaultDeceEdit"};
}

// The fields every axis variant shares, by reference into the slot's record.
struct TAxisRecord {
    bool& limitsOn;
    double& mini;
    double& maxi;
    double& sinval;
    double& speed;
    double& blocker;
};

template <class V>
TAxisRecord RecordOf(V& v)
{
    if constexpr (std::is_same_v<V, TKXL>)
        return {v.ThrustsActivation, v.MinimalThrust, v.MaximalThrust, v.SinusValue, v.DefaultVelocity,
                v.DefaultDeceleration};
    else
        return {v.ThrustsActivation, v.MinimalThrust, v.MaximalThrust, v.SinusValue, v.DefaultVelocity,
                v.DefaultDeceleration};
}

TAxisRecord RecordOf(TCard& c, TModel model)
{
    switch (model) {
    case TModel::KXBCard: return RecordOf(c.KXB);
    case TModel::KXLCard: return RecordOf(c.KXL);
    case TModel::KXMCard: return RecordOf(c.KXM);
    default: return RecordOf(c.KXQ);
    }
}

// The user's typing: the field entered, its whole text selected and the keys
// typed over it (so that a text equal to the one shown is still typed).
void TypeKeys(QLineEdit* edit, const QString& text)
{
    QApplication::setActiveWindow(edit->window());
    edit->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The card with soft limits on at (mini, maxi), as the card file holds them.
void PlaceLimits(TCardList& list, TModel model, double mini, double maxi)
{
    TCard& c = list.List[0];
    const TAxisRecord r = RecordOf(c, model);
    r.limitsOn = true;
    r.mini = mini;
    r.maxi = maxi;
    readCard(cardBytes(c).constData(), c);
    list.Modified = false;
}

class TypedValuesTest : public CardsTest {};

} // namespace

// Four axis models x (a minimum typed above the maximum, then Escape or two
// closes; a field retyped as the text it shows; 8-digit limits shown at 7
// digits): the record never holds a pair the dialog's check refuses, and a
// typed value is stored as typed or refused and kept under edit.
TEST_F(TypedValuesTest, ATypedLimitIsStoredAsTypedOrRefusedWhereItWasTyped)
{
    enum class TThen : uint8_t { EscapeThenClose, TwoClosesThenEscape, Close };
    struct TCase {
        const char* name;
        double mini, maxi;
        bool typeMaxi;       // else the minimum
        const char* text;    // nullptr: the text the field shows
        bool refused;
        TThen then;
    };
    const TCase cases[] = {
        {"a minimum typed above the maximum, then Escape", 100.00001, 100.00002, false, "200", true,
         TThen::EscapeThenClose},
        {"a minimum typed above the maximum, then two closes", 100.00001, 100.00002, false, "200", true,
         TThen::TwoClosesThenEscape},
        {"a maximum retyped as shown, below the minimum", 100.00001, 100.00002, true, nullptr, true,
         TThen::EscapeThenClose},
        {"a minimum retyped as shown, below the maximum", 100.00001, 100.00002, false, nullptr, false, TThen::Close},
        {"an 8-digit maximum retyped as shown, above the minimum", 12345678, 12345679, true, nullptr, false,
         TThen::Close},
        {"an 8-digit minimum retyped as shown, above the maximum", 12345678, 12345679, false, nullptr, true,
         TThen::TwoClosesThenEscape},
    };
    for (const TModel model : kAxes) {
        const TAxisNames names = NamesOf(model);
        for (const TCase& c : cases) {
            SCOPED_TRACE(QStringLiteral("model %1: %2").arg(int(model)).arg(QLatin1String(c.name)).toStdString());
            Place(0, model);
            PlaceLimits(list, model, c.mini, c.maxi);
            const TCard loaded = list.List[0];
            TCardFrame* d = Open(0);
            ASSERT_TRUE(d);
            ASSERT_FALSE(d->Busy());
            auto* edit = Control<QLineEdit>(0, QLatin1String(c.typeMaxi ? names.maxi : names.mini));
            ShowPageOf(edit);
            const QString shown = edit->text();
            const QString typed = c.text ? QLatin1String(c.text) : shown;
            CountingBeeps beeps;
            TypeKeys(edit, typed);
            Key(edit, Qt::Key_Return);

            TCard expected = loaded;
            if (c.refused) {
                EXPECT_TRUE(d->Busy()) << "refused and kept under edit";
                EXPECT_EQ(d->EditedControl(), edit) << "the field typed in";
                EXPECT_EQ(QApplication::focusWidget(), edit);
                EXPECT_EQ(edit->text(), typed);
                EXPECT_GE(beeps.count(), 1);
            } else {
                EXPECT_FALSE(d->Busy());
                const TAxisRecord e = RecordOf(expected, model);
                (c.typeMaxi ? e.maxi : e.mini) = *parseReal(typed);
            }
            EXPECT_EQ(cardBytes(list.List[0]).toHex(), cardBytes(expected).toHex());

            if (c.then == TThen::TwoClosesThenEscape) {
                for (int i = 0; i < 2; ++i) {
                    d->close();
                    Settle();
                    ASSERT_EQ(library.Dialog(0), d) << "close " << i + 1 << " is refused";
                    EXPECT_EQ(edit->text(), typed);
                    EXPECT_EQ(cardBytes(list.List[0]).toHex(), cardBytes(expected).toHex());
                }
            }
            if (c.then != TThen::Close) {
                Key(edit, Qt::Key_Escape);
                EXPECT_FALSE(d->Busy());
                EXPECT_EQ(edit->text(), shown) << "put back";
            }
            d->close();
            Settle();
            EXPECT_EQ(library.Dialog(0), nullptr) << "the dialog closes";
            EXPECT_EQ(cardBytes(list.List[0]).toHex(), cardBytes(expected).toHex());
            const TAxisRecord held = RecordOf(list.List[0], model);
            EXPECT_LT(held.mini, held.maxi) << "never a pair the check refuses";
            library.Delete(0);
            Settle();
        }
    }
}

namespace {

// The real parameters written since frame `from`: (slot, parameter, value).
struct TRealWrite {
    int slot, param;
    double value;
    friend bool operator==(const TRealWrite&, const TRealWrite&) = default;
};

void PrintTo(const TRealWrite& w, std::ostream* out) { *out << "(" << w.slot << ", " << w.param << ", " << w.value << ")"; }

class TypedLiveTest : public LiveTest {
protected:
    QList<TRealWrite> RealWrites(qsizetype from) const
    {
        QList<TRealWrite> writes;
        const QList<TSimFrame> frames = FramesRead();
        for (qsizetype i = from; i < frames.size(); ++i) {
            const QByteArray& b = frames[i].bytes;
            if (frames[i].fromProgram && b.size() >= 14 && uint8_t(b[1]) == uint8_t(tMessagePC::msgWriteRealParam))
                writes.append({uint8_t(b[4]), uint8_t(b[5]), decodeReal48(reinterpret_cast<const uint8_t*>(b.constData() + 6))});
        }
        return writes;
    }
    // The real the simulated card holds for that parameter.
    double OnCard(int slot, int param)
    {
        return sim.withModel([&](TControllerModel& m) { return m.params[size_t(slot)][tParameterType(param)].R(); });
    }
    // The card as the dialog's record says, for the parameters a case wrote.
    void ExpectCardAgrees(TModel model, int slot)
    {
        const TAxisRecord r = RecordOf(list.List[size_t(slot)], model);
        EXPECT_EQ(OnCard(slot, 20), r.mini);
        EXPECT_EQ(OnCard(slot, 19), r.maxi);
        EXPECT_EQ(OnCard(slot, 27), r.sinval);
        EXPECT_EQ(OnCard(slot, 32), r.speed);
    }
    // The card holds what the record holds before a case starts.
    void SendRecord(TModel model, int slot)
    {
        const TAxisRecord r = RecordOf(list.List[size_t(slot)], model);
        sim.withModel([&](TControllerModel& m) {
            m.params[size_t(slot)][tParameterType(20)].setR(r.mini);
            m.params[size_t(slot)][tParameterType(19)].setR(r.maxi);
            m.params[size_t(slot)][tParameterType(27)].setR(r.sinval);
            m.params[size_t(slot)][tParameterType(32)].setR(r.speed);
        });
    }
    // A value typed into `first` and entered, left unstored by its page's
    // check, which names the record's own refused value of `blocker` (a zero
    // on the same page) and moves the edit there. The window's activation
    // meanwhile leaves the typed value under edit.
    void LeaveTyped(QLineEdit* first, const QString& text, QLineEdit* blocker)
    {
        ShowPageOf(first);
        TypeKeys(first, text);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(first->window(), &activate);
        ASSERT_EQ(QApplication::focusWidget(), first) << "the activation leaves the typed value under edit";
        messages.clear();
        Key(first, Qt::Key_Return);
        ASSERT_EQ(messages.shown().size(), 1u) << "the blocker is named";
        ASSERT_EQ(QApplication::focusWidget(), blocker);
        ASSERT_EQ(first->text(), text) << "left typed, unstored";
        messages.clear();
    }
};

} // namespace

// Live, against the simulator, on the four axis models: every value the
// record takes is in the frame log with its parameter and on the card, in an
// order the card accepts; a value refused or not sent is not stored.
TEST_F(TypedLiveTest, EveryValueStoredLiveIsSentWithItsParameterAndAValueNotSentIsNotStored)
{
    QuickWrites("msgWriteRealparam");
    for (const TModel model : kAxes) {
        SCOPED_TRACE(int(model));
        const TAxisNames names = NamesOf(model);
        const auto open = [&] {
            Place(0, model);
            PlaceLimits(list, model, 0, 100);
            RecordOf(list.List[0], model).sinval = 1;
            RecordOf(list.List[0], model).speed = 50;
            SendRecord(model, 0);
            TCardFrame* d = Open(0);
            if (d->Busy())
                Key(QApplication::focusWidget(), Qt::Key_Escape);
            return d;
        };
        const auto field = [&](const char* name) { return Control<QLineEdit>(0, QLatin1String(name)); };

        // The limits raised one at a time: the minimum above the old maximum
        // is refused and sends nothing; the maximum, then the minimum.
        TCardFrame* d = open();
        qsizetype from = FramesRead().size();
        ShowPageOf(field(names.mini));
        TypeKeys(field(names.mini), QStringLiteral("20000000"));
        Key(field(names.mini), Qt::Key_Return);
        EXPECT_TRUE(d->Busy());
        EXPECT_TRUE(RealWrites(from).isEmpty()) << "a refused value is not sent";
        Key(field(names.mini), Qt::Key_Escape);
        TypeKeys(field(names.maxi), QStringLiteral("30000000"));
        Key(field(names.maxi), Qt::Key_Return);
        TypeKeys(field(names.mini), QStringLiteral("20000000"));
        Key(field(names.mini), Qt::Key_Return);
        EXPECT_FALSE(d->Busy());
        EXPECT_EQ(RealWrites(from), (QList<TRealWrite>{{0, 19, 30000000}, {0, 20, 20000000}}));
        EXPECT_EQ(RecordOf(list.List[0], model).mini, 20000000);
        ExpectCardAgrees(model, 0);
        library.Delete(0);
        Settle();

        // A value left typed is sent with the next commit of its page: the
        // blocker's own, once it is given a value it takes.
        const auto openBlocked = [&] {
            RecordOf(list.List[0], model).blocker = 0;
            SendRecord(model, 0);
            TCardFrame* opened = Open(0);
            EXPECT_EQ(QApplication::focusWidget(), field(names.blocker)) << "the activation lands on the blocker";
            Key(field(names.blocker), Qt::Key_Escape);
            return opened;
        };
        Place(0, model);
        PlaceLimits(list, model, 0, 100);
        RecordOf(list.List[0], model).sinval = 1;
        RecordOf(list.List[0], model).speed = 50;
        d = openBlocked();
        auto* blocker = field(names.blocker);
        from = FramesRead().size();
        LeaveTyped(field(names.sinval), QStringLiteral("5"), blocker);
        TypeKeys(blocker, QStringLiteral("75"));
        Key(blocker, Qt::Key_Return);
        EXPECT_FALSE(d->Busy());
        EXPECT_EQ(RealWrites(from), (QList<TRealWrite>{{0, 27, 5}, {0, 6, 75}}));
        EXPECT_EQ(RecordOf(list.List[0], model).sinval, 5);
        EXPECT_EQ(RecordOf(list.List[0], model).blocker, 75);
        ExpectCardAgrees(model, 0);
        library.Delete(0);
        Settle();

        // The link silent: neither value is stored, the one sent beside
        // the commit is named, and the card still agrees with the record.
        d = openBlocked();
        blocker = field(names.blocker);
        const TCard before = list.List[0];
        LeaveTyped(field(names.sinval), QStringLiteral("7"), blocker);
        sim.setFaults(TSimFaults{-1});
        TypeKeys(blocker, QStringLiteral("80"));
        Key(blocker, Qt::Key_Return);
        sim.setFaults({});
        EXPECT_FALSE(d->Busy());
        EXPECT_EQ(cardBytes(list.List[0]).toHex(), cardBytes(before).toHex()) << "nothing unsent is stored";
        EXPECT_EQ(field(names.sinval)->text(), QStringLiteral("5")) << "put back";
        ASSERT_EQ(messages.shown().size(), 1u);
        ExpectCardAgrees(model, 0);

        // A close sends what it stores: the first names the record's own
        // refused value, the second leaves it and closes.
        from = FramesRead().size();
        LeaveTyped(field(names.sinval), QStringLiteral("9"), blocker);
        Key(blocker, Qt::Key_Escape);
        d->close();
        Settle();
        ASSERT_EQ(library.Dialog(0), d);
        EXPECT_TRUE(RealWrites(from).isEmpty()) << "nothing is sent by a refused close";
        d->close();
        Settle();
        EXPECT_EQ(library.Dialog(0), nullptr);
        EXPECT_EQ(RealWrites(from), (QList<TRealWrite>{{0, 27, 9}}));
        EXPECT_EQ(RecordOf(list.List[0], model).sinval, 9);
        EXPECT_EQ(RecordOf(list.List[0], model).blocker, 0);
        ExpectCardAgrees(model, 0);
        library.Delete(0);
        Settle();
    }
}

// The SSI clock divider, whose record value outside its series shows as 312
// kHz: offline and live, a store of its page (a field committed, a close)
// leaves the record's own divider until the user steps it; live, a step is
// sent as a byte of parameter 8 before the record takes it, so the record
// never holds a divider the card was not sent.
TEST_F(TypedLiveTest, TheClockDividerIsStoredOnlyOnceTheUserStepsItAndLiveOnlyOnceSent)
{
    QuickWrites("msgWriteByteparam");
    const auto byteWrites = [&](qsizetype from) {
        QList<std::pair<int, int>> writes;   // (parameter, value)
        const QList<TSimFrame> frames = FramesRead();
        for (qsizetype i = from; i < frames.size(); ++i) {
            const QByteArray& b = frames[i].bytes;
            if (frames[i].fromProgram && b.size() >= 7 && uint8_t(b[1]) == uint8_t(tMessagePC::msgWriteByteParam))
                writes.append({uint8_t(b[5]), uint8_t(b[6])});
        }
        return writes;
    };
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live ? "live" : "offline");
        Place(0, TModel::KXLCard);
        TKXL& r = list.List[0].KXL;
        r.ModuloValue = 360;
        r.EncoderBits = 13;
        r.EncoderDivisor = 0;
        TCardFrame* d = Open(0);
        if (d->Busy())
            Key(QApplication::focusWidget(), Qt::Key_Escape);
        if (!live)
            d->StatusTimer()->stop();
        ASSERT_EQ(d->Live(), live);
        auto* freq = Control<QLineEdit>(0, QStringLiteral("FreqEdit"));
        EXPECT_EQ(freq->text(), QStringLiteral("312"));

        // A field of the divider's page committed: its value goes, the divider stays.
        qsizetype from = FramesRead().size();
        auto* bits = Control<QLineEdit>(0, QStringLiteral("NbBitEdit"));
        ShowPageOf(bits);
        TypeKeys(bits, QStringLiteral("16"));
        Key(bits, Qt::Key_Return);
        EXPECT_FALSE(d->Busy());
        EXPECT_EQ(list.List[0].KXL.EncoderBits, 16);
        EXPECT_EQ(list.List[0].KXL.EncoderDivisor, 0) << "not stepped: the record's own";
        if (live) {
            EXPECT_EQ(byteWrites(from), (QList<std::pair<int, int>>{{22, 16}}));
        }

        // A step from the 312 shown: sent (live), then stored.
        from = FramesRead().size();
        Control<QToolButton>(0, QStringLiteral("FreqSpinButtonDown"))->click();
        EXPECT_EQ(freq->text(), QStringLiteral("200"));
        EXPECT_EQ(list.List[0].KXL.EncoderDivisor, 25);
        if (live) {
            EXPECT_EQ(byteWrites(from), (QList<std::pair<int, int>>{{8, 25}}));
        }
        d->close();
        Settle();
        EXPECT_EQ(library.Dialog(0), nullptr);
        EXPECT_EQ(list.List[0].KXL.EncoderDivisor, 25);

        // Opened and closed untouched: the record's own divider stays.
        list.List[0].KXL.EncoderDivisor = 0;
        Open(0)->close();
        Settle();
        EXPECT_EQ(list.List[0].KXL.EncoderDivisor, 0) << "looking leaves it";
        library.Delete(0);
        Settle();
    }
}
