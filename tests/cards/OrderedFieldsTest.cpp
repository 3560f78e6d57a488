// Two fields of a card dialog whose values are ordered (a servo's soft
// limits while they are on): a page check between them that refuses says in
// one box which fields, the values that clash and what to do, naming the
// fields as the dialog shows them; nothing of the refused values is stored.
// A check the user's action did not meet (the window activated) says nothing.
#include "tests/cards/CardsTestSupport.h"

#include "cards/CardFrame.h"
#include "model/services/Language.h"

#include <QAbstractButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace cards;

namespace {

class OrderedFieldsTest : public CardsTest {};

// The soft limits of each servo kind, in its record and its dialog.
struct TLimits {
    TModel model;
    const char* minEdit;
    const char* maxEdit;
    const char* box;
    const char* group;   // the title the fields' captions start with
    double (*min)(const TCard&);
    double (*max)(const TCard&);
    bool (*on)(const TCard&);
    void (*set)(TCard&, double min, double max, bool on);
};

template <auto Variant>
TLimits Limits(TModel model, bool newNames, const char* group)
{
    return {model,
            newNames ? "NewServoEditMinLimit" : "MinLimitEdit",
            newNames ? "NewServoEditMaxLimit" : "MaxLimitEdit",
            newNames ? "NewServoCheckBoxLimit" : "LimitCheckBox",
            group,
            [](const TCard& c) { return double((c.*Variant).MinimalThrust); },
            [](const TCard& c) { return double((c.*Variant).MaximalThrust); },
            [](const TCard& c) { return bool((c.*Variant).ThrustsActivation); },
            [](TCard& c, double min, double max, bool on) {
                (c.*Variant).MinimalThrust = min;
                (c.*Variant).MaximalThrust = max;
                (c.*Variant).ThrustsActivation = on;
            }};
}

const TLimits kKinds[] = {
    Limits<&TCard::KXB>(TModel::KXBCard, false, "Butées softs"),
    Limits<&TCard::KXL>(TModel::KXLCard, false, "Butées softs"),
    Limits<&TCard::KXM>(TModel::KXMCard, true, "Butées softs"),
    Limits<&TCard::KXQ>(TModel::KXQCard, true, "Butées softs"),
};

// The box's text as the user reads it (French, language 0), naming the
// fields by their group and label.
QString Clash(const TLimits& k, const char* lowValue, const char* highValue)
{
    const QString low = QString::fromUtf8(k.group) + QStringLiteral(" - Mini");
    const QString high = QString::fromUtf8(k.group) + QStringLiteral(" - Maxi");
    return QStringLiteral("« %1 » (%2) doit être inférieur à « %3 » (%4) : baissez « %1 » ou augmentez « %3 ».")
        .arg(low, QString::fromLatin1(lowValue), high, QString::fromLatin1(highValue));
}

}   // namespace

// Servo kind x the field typed into x the typed value: Enter refuses a
// minimum at or above the maximum (or a maximum at or below the minimum),
// keeps the field under edit, stores nothing and says in one box both
// fields by their captions, both values and what to do; a value in order is
// stored without a word.
TEST_F(OrderedFieldsTest, EnterOnALimitOutOfOrderSaysWhichFieldsClashAndWhatToDo)
{
    struct TCase {
        bool typedMin;
        const char* typed;
        const char* lowValue;   // nullptr: in order, stored
        const char* highValue;
    };
    const TCase cases[] = {
        {true, "5", "5", "3"},  {true, "3", "3", "3"},    {true, " 2.5 ", nullptr, nullptr},
        {false, "1", "1", "1"}, {false, "-4", "1", "-4"}, {false, "7", nullptr, nullptr},
    };
    for (const TLimits& k : kKinds) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.typedMin ? k.minEdit : k.maxEdit) + " typed \"" + c.typed + "\" on model " +
                         std::to_string(int(k.model)));
            Place(0, k.model);
            k.set(list.List[0], 1, 3, true);
            TCardFrame* d = Open(0);
            auto* minEdit = Control<QLineEdit>(0, QString::fromLatin1(k.minEdit));
            auto* maxEdit = Control<QLineEdit>(0, QString::fromLatin1(k.maxEdit));
            ASSERT_NE(minEdit, nullptr);
            ASSERT_NE(maxEdit, nullptr);
            QLineEdit* edit = c.typedMin ? minEdit : maxEdit;
            ShowPageOf(edit);
            Type(edit, QString::fromLatin1(c.typed));
            messages.clear();
            Key(edit, Qt::Key_Return);
            if (c.lowValue) {
                EXPECT_TRUE(d->Busy());
                EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed));
                EXPECT_EQ(k.min(list.List[0]), 1);
                EXPECT_EQ(k.max(list.List[0]), 3);
                ASSERT_EQ(messages.shown().size(), 1u);
                EXPECT_EQ(messages.shown()[0].text, Clash(k, c.lowValue, c.highValue));
                EXPECT_EQ(FocusName(), QString::fromLatin1(c.typedMin ? k.minEdit : k.maxEdit));
                Key(edit, Qt::Key_Escape);
                EXPECT_FALSE(d->Busy());
            } else {
                EXPECT_FALSE(d->Busy());
                EXPECT_TRUE(messages.shown().empty());
                EXPECT_EQ((c.typedMin ? k.min : k.max)(list.List[0]),
                          QString::fromLatin1(c.typed).trimmed().toDouble());
            }
            library.Delete(0);
            Settle();
        }
    }
}

// Limits out of order in the record: the window's own check on activation
// says nothing; while they are off, ticking them on is refused (the box
// turns back, nothing stored) and says why; while a refused minimum is under
// edit, a click on another tab, the close and the project's hand-back say
// the same reason.
TEST_F(OrderedFieldsTest, TickingTheLimitsOnOrClosingSaysWhyWhileActivationStaysSilent)
{
    for (const TLimits& k : kKinds) {
        SCOPED_TRACE(std::to_string(int(k.model)));
        Place(0, k.model);
        MakeProjectFile();
        k.set(list.List[0], 4, 2, true);
        messages.clear();
        TCardFrame* d = Open(0);
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return d->isActiveWindow(); }));
        Settle();
        EXPECT_EQ(FocusName(), QString::fromLatin1(k.maxEdit));   // the check ran and selected the maximum
        EXPECT_TRUE(messages.shown().empty());
        library.Delete(0);
        Settle();

        k.set(list.List[0], 4, 2, false);
        d = Open(0);
        auto* box = Control<QAbstractButton>(0, QString::fromLatin1(k.box));
        ASSERT_NE(box, nullptr);
        ShowPageOf(box);
        const QString reason = Clash(k, "4", "2");
        messages.clear();
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(box->isEnabled());
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(k.on(list.List[0]));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, reason);

        // The limits on, and a minimum typed above the maximum.
        k.set(list.List[0], 1, 2, true);
        library.Delete(0);
        Settle();
        d = Open(0);
        auto* minEdit = Control<QLineEdit>(0, QString::fromLatin1(k.minEdit));
        ShowPageOf(minEdit);
        Type(minEdit, QStringLiteral("4"));
        Key(minEdit, Qt::Key_Return);
        auto* pages = d->findChild<QTabWidget*>();
        ASSERT_NE(pages, nullptr);
        const int page = pages->currentIndex();
        messages.clear();
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page == 0 ? 1 : 0).center());
        EXPECT_EQ(pages->currentIndex(), page);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, reason);
        messages.clear();
        d->close();
        Settle();
        EXPECT_EQ(library.Dialog(0), d);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, reason);
        messages.clear();
        EXPECT_FALSE(d->HandBack());
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, reason);
        EXPECT_EQ(k.min(list.List[0]), 1);
        library.Delete(0);
        Settle();
    }
}
