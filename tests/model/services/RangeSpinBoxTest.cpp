// A number field names what it refuses with the texts the library that made
// it read from its own language file, whatever file the program's texts come
// from; a refusal without its text is still said.
#include "model/services/Language.h"
#include "model/services/RangeSpinBox.h"
#include "platform/MessageService.h"
#include "tests/support/TestSupport.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

class RangeSpinBoxTest : public QuilderTest {};

TEST_F(RangeSpinBoxTest, ANumberPastTheRangeIsShownAsTypedAndNamedWithTheTextsTheFieldWasGiven)
{
    SetLanguageRessource("Quilder.STR");   // the program's texts, which hold no editor field
    const struct {
        const char* typed;
        QString format;   // the refusal's text as the making library read it
        bool refused;
        const char* said;
    } cases[] = {
        {"41", QStringLiteral("« %1 » refusé : « %2 » va de %3 à %4."), true, "« 41 » refusé : « Colonne » va de 1 à 40."},
        {"0", QStringLiteral("« %1 » refusé : « %2 » va de %3 à %4."), true, "« 0 » refusé : « Colonne » va de 1 à 40."},
        {"41", QString(), true, "\"41\" is not taken: the field \"Colonne\" takes a whole number from 1 to 40."},
        {"12", QStringLiteral("%1 %2 %3 %4"), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.format.isEmpty() ? " without a text" : ""));
        QWidget window;
        auto* field = new TRangeSpinBox(&window, 1, 40, QStringLiteral("Colonne"), c.format);
        field->setRange(1, 40);
        field->setValue(5);
        window.show();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed)) << "shown as typed";
        EXPECT_EQ(field->Refusal(), QString::fromUtf8(c.said));
        if (!c.refused) {
            EXPECT_EQ(field->value(), 12);
        }
    }
    SetLanguageRessource(QString());
}

// Every window that takes numbers asks the same question before it stores
// or sends them: the first field holding a refusal is said in a box and
// takes the focus; a window whose fields all hold numbers is let through.
TEST_F(RangeSpinBoxTest, AnActionIsRefusedWithTheFirstFieldHoldingARefusal)
{
    const struct {
        const char* first;
        const char* second;
        int refusedField;   // -1: none
    } cases[] = {
        {"12", "30", -1},
        {"70000", "30", 0},
        {"12", "0", 1},
        {"41", "70000", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " and " + c.second);
        RecordingMessages messages;
        QWidget window;
        TRangeSpinBox* fields[] = {new TRangeSpinBox(&window, 1, 40, QStringLiteral("Ligne"), QString()),
                                   new TRangeSpinBox(&window, 1, 255, QStringLiteral("Timeout"), QString())};
        window.show();
        QApplication::setActiveWindow(&window);
        for (int i = 0; i < 2; ++i) {
            fields[i]->setFocus();
            fields[i]->selectAll();
            QTest::keyClicks(fields[i], QString::fromLatin1(i == 0 ? c.first : c.second));
        }
        QWidget* other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        other->setFocus();
        EXPECT_EQ(FirstRefusedField(&window), c.refusedField < 0 ? nullptr : fields[c.refusedField]);
        EXPECT_EQ(RefuseHeldNumber(&window, QStringLiteral("Title")), c.refusedField >= 0);
        if (c.refusedField < 0) {
            EXPECT_TRUE(messages.shown().empty());
            continue;
        }
        TRangeSpinBox* refused = fields[c.refusedField];
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, refused->Refusal());
        EXPECT_TRUE(messages.shown()[0].text.contains(refused == fields[0] ? "Ligne" : "Timeout"));
        EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Title"));
        QTRY_VERIFY(refused->hasFocus());
        EXPECT_EQ(refused->text(), QString::fromLatin1(c.refusedField == 0 ? c.first : c.second)) << "as typed";
    }
}

TEST_F(RangeSpinBoxTest, ALabelsCaptionNamesItsFieldWithoutTheColonThatEndsIt)
{
    const struct {
        const char* caption;
        const char* name;
    } cases[] = {{"Timeout  :", "Timeout"}, {"Index : ", "Index"},        {"Période :", "Période"},
                 {"Ligne", "Ligne"},        {"Vitesse % :", "Vitesse %"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(FieldNameOf(QString::fromUtf8(c.caption)), QString::fromUtf8(c.name)) << c.caption;
}

}   // namespace
