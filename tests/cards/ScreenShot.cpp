// Draws every card dialog of the library into PNG files, as a user sees it
// (run under xvfb-run by hand):
//   cards-screenshot PROGRAM_FOLDER OUTPUT_FOLDER [--language N] [--offline]
// The program folder gives the texts and pictures (build/bin). Each dialog is
// shown with sample names, a sample status and the live look (--offline: the
// offline look), in the language of index N (0 French, 1 English; default:
// the user's setting), which the tool keeps in a configuration folder of its
// own; dialogs with a notebook are drawn on every page.
#include "cards/CardLibrary.h"
#include "model/project/CardList.h"
#include "model/services/Language.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

namespace {

void settle()
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int language = args.indexOf(QStringLiteral("--language"));
    const bool offline = args.contains(QStringLiteral("--offline"));
    if (args.size() != 2 + (language >= 0 ? 2 : 0) + (offline ? 1 : 0) || language == 0 || language == 1 ||
        language + 1 >= args.size()) {
        std::fprintf(stderr, "usage: cards-screenshot PROGRAM_FOLDER OUTPUT_FOLDER [--language N] [--offline]\n");
        return 2;
    }
    setProgramFolder(args[0]);
    const QString out = args[1];
    SetLanguageRessource(QStringLiteral("KRDCFG.STR"));
    QTemporaryDir home;   // the language's setting, away from the user's own
    if (language >= 0) {
        qputenv("QUILDER_HOME", home.path().toLocal8Bit());
        WriteLanguage(uint8_t(args[language + 1].toInt()));
    }

    THostContext host;
    THostContext* hostVariable = &host;
    TCardList list;
    TCardList* listVariable = &list;
    host.CardList = &list;
    const TModel models[] = {TModel::KXCCard, TModel::KXDCard, TModel::KXECard, TModel::KXFCard, TModel::KXGCard,
                             TModel::KXHCard, TModel::KXJCard, TModel::KXNCard, TModel::KXBCard, TModel::KXMCard};
    for (int slot = 0; slot < int(std::size(models)); ++slot) {
        changeModel(list.List[size_t(slot)], models[slot]);
        list.List[size_t(slot)].Name = QStringLiteral("CARD %1").arg(QChar(u'A' + slot));
        list.InitCard(slot);
    }
    // A sample status: inputs 1 and 3, outputs 2 and 8, some volts, CAN traffic.
    host.withTvkData([](TTvkData& d) {
        d.CardStatusTab[0].CardStatus.bytes[0] = 0x05;
        d.CardStatusTab[1].CardStatus.bytes = {0x05, 0x81};
        d.CardStatusTab[2].CardStatus.bytes = {0x05, 0x81, 0x10};
        d.CardStatusTab[3].CardStatus.set(TKXFStatus{0x82, false});
        d.CardStatusTab[4].CardStatus.bytes = {0x82, 0x01};
        const double volts[] = {2.5, 7.125, 0.004, 10};
        d.CardStatusTab[5].CardStatus.setReals(volts, 4);
        d.CardStatusTab[6].CardStatus.setReals(volts, 2);
        TKXNStatus can;
        can.State = 1;
        can.TxCanCounter = 1250;
        can.RxCanCounter = 1187;
        for (int i = 0; i < 8; ++i)
            can.TxPDOCounter[size_t(i)] = 100 * i;
        d.CardStatusTab[7].CardStatus.set(can);
        TKXBStatus servo;
        servo.Position = 1.5;
        servo.Fe = 0.012;
        servo.Vitesse = 250;
        servo.Voltage = 2.4;
        servo.Flags = 0x43;
        d.CardStatusTab[8].CardStatus.set(servo);
        d.CardStatusTab[9].CardStatus.set(servo);
    });
    cards::TCardLibrary& library = cards::Library();
    library.Open(&hostVariable, &listVariable);
    if (offline)
        library.Normal();
    else
        library.Manual();
    int failures = 0;
    auto shoot = [&](QWidget* w, const QString& name) {
        settle();
        if (!w->grab().save(out + QStringLiteral("/") + name + QStringLiteral(".png")))
            ++failures;
    };
    auto shootSlot = [&](int slot) {
        library.Affect(uint8_t(slot));
        library.Show(uint8_t(slot));
        cards::TCardFrame* d = library.Dialog(uint8_t(slot));
        if (!d)
            return;
        const QString name = QStringLiteral("card-slot%1-model%2").arg(slot).arg(int(list.List[size_t(slot)].Model));
        if (auto* pages = d->findChild<QTabWidget*>()) {
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                shoot(d, name + QStringLiteral("-page%1").arg(i));
            }
        } else {
            shoot(d, name);
        }
        library.Delete(uint8_t(slot));
        settle();
    };
    for (int slot : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, kSerial1Slot, kSerial2Slot})
        shootSlot(slot);
    // The encoder dialogs, in the first slots again, with a sample of their settings and status.
    const TModel encoders[] = {TModel::KXACard, TModel::KXPCard, TModel::KXKCard};
    for (int slot = 0; slot < int(std::size(encoders)); ++slot) {
        TCard& c = list.List[size_t(slot)];
        changeModel(c, encoders[slot]);
        c.Name = QStringLiteral("ENCODER %1").arg(QChar(u'A' + slot));
        list.InitCard(slot);
        c.KXA.EncoderResolution = c.KXP.EncoderResolution = c.KXK.EncoderResolution = 4096;
        c.KXA.UnitPerRevolution = c.KXP.UnitPerRevolution = c.KXK.UnitPerRevolution = 360;
        c.KXA.ModuloValue = c.KXP.ModuloValue = 360;
        c.KXK.ModuloValue = 8192;
        c.KXK.EncoderBits = 13;
        c.KXK.EncoderDivisor = 16;
        host.withTvkData([&](TTvkData& d) { d.CardStatusTab[size_t(slot)].CardStatus.set(TKXAStatus{123.456, 0x38}); });
        shootSlot(slot);
    }
    // The SSI servo and the stepper axis, with a sample status.
    const TModel axes[] = {TModel::KXLCard, TModel::KXQCard};
    for (int slot = 0; slot < int(std::size(axes)); ++slot) {
        TCard& c = list.List[size_t(slot)];
        changeModel(c, axes[slot]);
        c.Name = QStringLiteral("AXIS %1").arg(QChar(u'A' + slot));
        list.InitCard(slot);
        host.withTvkData([&](TTvkData& d) {
            if (axes[slot] == TModel::KXQCard) {
                d.CardStatusTab[size_t(slot)].CardStatus.set(TKXQStatus{12.5, 250, 0x47});
            } else {
                TKXBStatus servo;
                servo.Position = 1.5;
                servo.Fe = 0.012;
                servo.Flags = 0x11;
                d.CardStatusTab[size_t(slot)].CardStatus.set(servo);
            }
        });
        shootSlot(slot);
    }
    return failures ? 1 : 0;
}
