#pragma once
// The card list: the rack configuration of the open project, one record per
// slot (0 to 9 the rack positions A to J, 10 and 11 the serial ports). The one
// list lives as long as the main window (host context field CardList); the
// libraries read and edit its records in place, the main program calls the
// methods below. The whole list is also the project's card file <project>.CFG:
// the twelve records in slot order, 62856 bytes, no header.
#include "model/project/Card.h"

#include <QString>

class QMenu;

class TCardList {
public:
    TCardArray List;
    bool Modified = false;        // the records differ from the card file
    bool ShowInProgress = false;  // a card window is being opened
    // The card file is there but could not be loaded: it is written over only
    // once the user has changed the rack (Modified), and then after its backup.
    bool LoadRefused = false;

    // An empty rack with the serial ports at their defaults.
    TCardList();

    // Makes the list an empty rack again, as created (for a new project: the
    // cards of the project open before must not stay in slots D to J). A new
    // card is then placed with its name, changeModel and InitCard.
    void Clear();

    // Loads <project>.REP/<project>.CFG. A file that is missing, unreadable,
    // short, too long or damaged is reported in a message box and the list
    // becomes an empty rack (it never keeps the cards of the previous
    // project); false then. A missing file's box says the project starts from
    // an empty rack; the box of a file that is there but could not be loaded
    // (LoadRefused) names its backup when one exists. Slots 10 and 11 get
    // their defaults when their model is not the serial port's. Modified
    // becomes false.
    bool ReadFromFile(const QString& projectFile);

    // Writes the card file after backing up the previous one to .~CF. On
    // success Modified becomes false; on failure a message box says what
    // failed, the file on disk is untouched and Modified becomes true. After
    // a refused load, while the rack is unchanged, nothing is written (true):
    // the file stays as it is for the user to mend.
    bool WriteToFile(const QString& projectFile);

    // The project window's commands on one slot; a slot outside 0 to 11 does
    // nothing. AddCard and ModifyCard open the card dialog; DeleteCard asks
    // first; ShowCard opens the slot's window in the card configuration
    // library (a beep while another is being opened).
    void AddCard(int slot);
    void ModifyCard(int slot);
    void DeleteCard(int slot);
    void ShowCard(int slot);

    // Closes every card configuration window, the serial ports' included
    // (leaving live mode).
    void CloseAll();

    // Caption of the menu's sub-item slot + 2 := the slot's card name; nothing
    // when the menu has no such sub-item.
    void UpdateCardName(uint8_t slot, QMenu* menu);

    // The defaults of the slot's model (CardDefaults.h); Modified is unchanged.
    void InitCard(int slot);

    // <project>.REP/<project>.CFG and its backup <project>.REP/<project>.~CF.
    static QString CardFile(const QString& projectFile);
    static QString BackupFile(const QString& projectFile);

private:
    void SerialDefaults(bool onlyWhenModelWrong);
    bool Load(const QByteArray& content, const QString& path, const QString& backup);
    static bool validSlot(int slot) { return slot >= 0 && slot < kCardSlotCount; }
};
